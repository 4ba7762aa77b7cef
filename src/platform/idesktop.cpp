#include "platform/idesktop.h"

#include <QDesktopServices>

namespace vl {

namespace {

class SystemDesktop final : public IDesktop
{
public:
    bool openUrl(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

class NoProgress final : public IFileProgress
{
public:
    void begin(const QString &, qint64) override {}
    bool step(qint64) override { return true; }
    void end() override {}
};

SystemDesktop g_systemDesktop;
IDesktop *g_desktop = nullptr;
NoProgress g_noProgress;
IFileProgress *g_progress = nullptr;

} // namespace

IDesktop &desktop()
{
    return g_desktop ? *g_desktop : g_systemDesktop;
}

void setDesktop(IDesktop *d)
{
    g_desktop = d;
}

IFileProgress &fileProgress()
{
    return g_progress ? *g_progress : g_noProgress;
}

void setFileProgress(IFileProgress *p)
{
    g_progress = p;
}

} // namespace vl
