/*
 * Runs the registered benchmarks inside a widget application, with platform, program folder and
 * clean-up set in a fixed order around them.
 */
#include "widgetbenchmain.h"

#include "platform/files/programfolder.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace vl::bench {

int runWidgetBenchmarks(int argc, char **argv, const std::function<void()> &atExit)
{
    // QApplication picks its platform plugin while being constructed, so the variable must be set
    // before it.
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ProgramFolder::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atExit)
        atExit();
    return 0;
}

} // namespace vl::bench
