// Peak memory of the program with its longest lists open together. It starts as the program does (the same
// seams and main window, over the catalogue in its folder), then shows the recordings in the main window's
// list, opens the query window on all recordings, and prints its VmHWM after each step and again once
// settled:
//   vlmemwindows [seconds to settle]
// Run it from a copy of the program folder holding the catalogue; bench/memory.sh does.
#include "app/programstart.h"
#include "core/itemkind.h"
#include "core/launchers.h"
#include "mainwin/ui/mdi.h"
#include "query/ui/frmquery.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void printPeak(const char *step)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM"))
            std::printf("%s: %s\n", step, line.simplified().constData());
    std::fflush(stdout);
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
    mdi->chooseKind(vl::ItemKind::Recording);
    QApplication::processEvents();
    printPeak("recordings list shown");
    vl::OpenFormQuery();
    QApplication::processEvents();
    if (auto *query = topLevel<vl::frmQuery>())
        query->SelectCriterion(query->node(QStringLiteral("30#C")));
    QApplication::processEvents();
    printPeak("and the query window on all recordings");
    QTimer::singleShot(settleSeconds * 1000, [] {
        printPeak("settled");
        QApplication::exit(0);
    });
}

} // namespace

int main(int argc, char **argv)
{
    const int settle = argc > 1 ? std::atoi(argv[1]) : 5;
    return vl::RunProgram(argc, argv, [settle] { QTimer::singleShot(3000, [settle] { openWindows(settle, 120); }); });
}
