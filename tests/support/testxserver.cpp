#include "support/testxserver.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <cstring>

namespace vl::test {

namespace {
constexpr const char *OwnerArgument = "--vl-own-clipboard";

bool bothHoldData()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
        const QMimeData *data = clipboard->mimeData(mode);
        if (!data || data->formats().isEmpty())
            return false;
    }
    return true;
}

// This program learns of a new owner from the X server's notes, which come with its events.
bool waitUntil(bool wanted)
{
    for (int i = 0; i < 500; ++i) {
        if (bothHoldData() == wanted)
            return true;
        QTest::qWait(10);
    }
    return false;
}
} // namespace

bool ForeignClipboardOwner::isAsked(int argc, char **argv)
{
    return argc == 3 && std::strcmp(argv[1], OwnerArgument) == 0;
}

int ForeignClipboardOwner::run(int argc, char **argv)
{
    const QString text = QString::fromUtf8(argv[2]);
    QApplication app(argc, argv);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    clipboard->setText(text, QClipboard::Selection);
    // Said once the X server has both: the other side reads them only then.
    QTimer::singleShot(0, [] {
        std::fputs("held\n", stdout);
        std::fflush(stdout);
    });
    return QApplication::exec();
}

ForeignClipboardOwner::ForeignClipboardOwner(const QString &text)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(OwnerArgument), text});
    while (m_process.waitForReadyRead(10000))
        if (m_process.readAll().contains("held\n")) {
            m_holds = waitUntil(true);
            break;
        }
}

ForeignClipboardOwner::~ForeignClipboardOwner()
{
    m_process.kill();
    m_process.waitForFinished(10000);
    // The owner is gone: nobody owns the clipboard or the selection now.
    waitUntil(false);
}

} // namespace vl::test
