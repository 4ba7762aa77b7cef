#include "support/testxserver.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDrag>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vl::test {

namespace {
constexpr const char *OwnerArgument = "--vl-own-clipboard";
constexpr const char *DragArgument = "--vl-drag-text";

bool holdsData(QClipboard::Mode mode)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData(mode);
    return data && !data->formats().isEmpty();
}

bool ownsClipboard(ForeignClipboardOwner::Holds what)
{
    return what != ForeignClipboardOwner::Holds::SelectionOnly;
}

bool ownsSelection(ForeignClipboardOwner::Holds what)
{
    return what != ForeignClipboardOwner::Holds::ClipboardOnly;
}

// This program learns of a new owner from the X server's notes, which come with its events. With `text`, the
// owner must also have handed over the text itself: a paste asks for that, not only for the formats.
bool waitUntil(bool clipboard, bool selection, const QString &text = {})
{
    const auto served = [&text](bool owned, QClipboard::Mode mode) {
        return holdsData(mode) == owned
            && (!owned || text.isEmpty() || QGuiApplication::clipboard()->text(mode) == text);
    };
    for (int i = 0; i < 500; ++i) {
        if (served(clipboard, QClipboard::Clipboard) && served(selection, QClipboard::Selection))
            return true;
        QTest::qWait(10);
    }
    return false;
}
} // namespace

bool CrashOnPurpose::isAsked(int argc, char **argv)
{
    return argc == 2 && std::strcmp(argv[1], Argument) == 0;
}

void CrashOnPurpose::run()
{
    const TestXProcesses pids = testXProcesses();
    std::printf("x %d %d\n", int(pids.server), int(pids.windowManager));
    std::fflush(stdout);
    std::abort();
}

bool ForeignClipboardOwner::isAsked(int argc, char **argv)
{
    return (argc == 4 && std::strcmp(argv[1], OwnerArgument) == 0)
        || (argc >= 5 && argc % 2 == 1 && std::strcmp(argv[1], DragArgument) == 0);
}

int ForeignClipboardOwner::run(int argc, char **argv)
{
    if (std::strcmp(argv[1], DragArgument) == 0)
        return ForeignTextDrag::run(argc, argv);
    const QString text = QString::fromUtf8(argv[2]);
    const auto what = Holds(std::atoi(argv[3]));
    QApplication app(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (ownsClipboard(what))
        clipboard->setText(text, QClipboard::Clipboard);
    if (ownsSelection(what))
        clipboard->setText(text, QClipboard::Selection);
    // Said once the X server has both: the other side reads them only then.
    QTimer::singleShot(0, [] {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
    });
    return QApplication::exec();
}

ForeignClipboardOwner::ForeignClipboardOwner(const QString &text, Holds holds)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(OwnerArgument), text, QString::number(int(holds))});
    while (m_process.waitForReadyRead(10000))
        if (m_process.readAll().contains("held\n")) {
            m_holds = waitUntil(ownsClipboard(holds), ownsSelection(holds), text);
            break;
        }
}

ForeignClipboardOwner::~ForeignClipboardOwner()
{
    m_process.kill();
    m_process.waitForFinished(10000);
    // The owner is gone: nobody owns the clipboard or the selection now.
    waitUntil(false, false);
}

ForeignTextDrag::ForeignTextDrag(const QString &text, const QList<QPoint> &way)
{
    QStringList arguments = {QString::fromLatin1(DragArgument), text};
    for (const QPoint &p : way)
        arguments << QString::number(p.x()) << QString::number(p.y());
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), arguments);
    QByteArray said;
    for (int i = 0; i < 3000 && !said.contains('\n'); ++i) {
        QTest::qWait(10);
        said += m_process.readAllStandardOutput();
    }
    bool read = false;
    const int action = said.trimmed().toInt(&read);
    if (read)
        m_action = Qt::DropAction(action);
}

ForeignTextDrag::~ForeignTextDrag()
{
    m_process.kill();
    m_process.waitForFinished(10000);
}

int ForeignTextDrag::run(int argc, char **argv)
{
    const QString text = QString::fromUtf8(argv[2]);
    QList<QPoint> way;
    for (int i = 3; i + 1 < argc; i += 2)
        way << QPoint(std::atoi(argv[i]), std::atoi(argv[i + 1]));
    QApplication app(argc, argv);
    // A small window in the screen's corner, clear of the program's windows.
    QWidget box;
    box.setGeometry(0, 0, 60, 30);
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return 1;
    QWindow *window = box.windowHandle();
    // The drag starts where the pointer is, which must be over this window, not wherever the last test left it.
    QCursor::setPos(window->mapToGlobal(QPoint(10, 10)));
    QTimer::singleShot(0, &box, [&] {
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(10, 10));
        auto *drag = new QDrag(&box);
        auto *data = new QMimeData;
        data->setText(text);
        drag->setMimeData(data);
        // The pointer stops over each point for a few moves, so that the window there has answered the drag
        // before it goes on, and is let go over the last.
        QList<QPoint> moves;
        for (const QPoint &p : way)
            for (int i = 1; i <= 4; ++i)
                moves << p - window->mapToGlobal(QPoint(0, 0)) + QPoint(i % 2, 0);
        auto *mover = new QTimer(&box);
        QObject::connect(mover, &QTimer::timeout, &box, [=]() mutable {
            if (!moves.isEmpty()) {
                QTest::mouseMove(window, moves.takeFirst());
            } else {
                mover->stop();
                QTest::mouseRelease(window, Qt::LeftButton, {}, way.last() - window->mapToGlobal(QPoint(0, 0)));
            }
        });
        mover->start(150);
        const Qt::DropAction action = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
        // The target reads the text from here after the drop: this program stays until it is ended.
        std::printf("%d\n", int(action));
        std::fflush(stdout);
    });
    return QApplication::exec();
}

} // namespace vl::test
