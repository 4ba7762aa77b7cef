// Peak memory of the program with its longest lists open together. It starts as the program does (the same
// seams and main window, over the catalogue in its folder), then shows the recordings in the main window's
// list, opens the card of composer 1 as the program opens a card, opens the query window on all recordings,
// and prints its VmHWM after each step and again once settled:
//   vlmemwindows [seconds to settle]
// VL_SCREENSHOT names a PNG file to save the screen to once settled.
// Run it from a copy of the program folder holding the catalogue (its composer 1 with its pictures and
// documents on disk: vlgencat --attachments 1); bench/memory.sh does. A message box or other modal window
// showing up ends it with an error, naming the window, since a reading taken behind one would be false.
#include "app/programstart.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "mainwin/ui/toolboxpane.h"
#include "query/ui/frmquery.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void printPeak(const char *step)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    QByteArray peak, now;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM"))
            peak = line.simplified();
        else if (line.startsWith("VmRSS"))
            now = line.simplified();
    }
    std::printf("%s: %s (%s)\n", step, peak.constData(), now.constData());
    std::fflush(stdout);
}

// Any modal window (a "File not found!" among them) would hold the next step back: report it and stop.
void failOnModal()
{
    if (QWidget *modal = QApplication::activeModalWidget()) {
        QString text = modal->windowTitle();
        for (const QLabel *label : modal->findChildren<QLabel *>())
            if (!label->text().isEmpty())
                text += QStringLiteral(" | ") + label->text();
        std::fprintf(stderr, "a modal window holds the reading: %s\n", qPrintable(text));
        std::fflush(stderr);
        std::_Exit(1);
    }
}

bool cardShown()
{
    for (QWidget *w : QApplication::allWidgets())
        if (w->inherits("vl::frmItem") && w->isVisible())
            return true;
    return false;
}

template <typename T>
T *topLevel()
{
    for (QWidget *w : QApplication::allWidgets())
        if (auto *t = qobject_cast<T *>(w))
            return t;
    return nullptr;
}

void openWindows(int settleSeconds, int triesLeft)
{
    auto *mdi = topLevel<vl::MDI>();
    if (!mdi || !mdi->isVisible()) {
        if (triesLeft == 0) {
            std::fprintf(stderr, "no main window\n");
            QApplication::exit(1);
            return;
        }
        QTimer::singleShot(500, [=] { openWindows(settleSeconds, triesLeft - 1); });
        return;
    }
    // The start's own checks run first, as they do before a user's first click.
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    printPeak("start, composer list shown");
    mdi->toolboxPane()->chooseKind(vl::ItemKind::Recording);
    QApplication::processEvents();
    printPeak("recordings list shown");
    vl::OpenCard(1, QStringLiteral("Cps"));
    QApplication::processEvents();
    if (!cardShown()) {
        std::fprintf(stderr, "no composer card\n");
        QApplication::exit(1);
        return;
    }
    printPeak("and a composer card");
    vl::OpenFormQuery();
    QApplication::processEvents();
    if (auto *query = topLevel<vl::frmQuery>())
        query->SelectCriterion(query->node(QStringLiteral("30#C")));
    QApplication::processEvents();
    printPeak("and the query window on all recordings");
    QTimer::singleShot(settleSeconds * 1000, [] {
        printPeak("settled");
        const QString shot = qEnvironmentVariable("VL_SCREENSHOT");
        if (!shot.isEmpty() && QGuiApplication::primaryScreen())
            QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
        QApplication::exit(0);
    });
}

} // namespace

int main(int argc, char **argv)
{
    const int settle = argc > 1 ? std::atoi(argv[1]) : 5;
    return vl::RunProgram(argc, argv, [settle] {
        auto *modalWatch = new QTimer(QApplication::instance());
        QObject::connect(modalWatch, &QTimer::timeout, failOnModal);
        modalWatch->start(250);
        QTimer::singleShot(3000, [settle] { openWindows(settle, 120); });
    });
}
