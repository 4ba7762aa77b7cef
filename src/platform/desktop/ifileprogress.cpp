#include "platform/desktop/ifileprogress.h"

namespace vl {

namespace {

class NoProgress final : public IFileProgress
{
public:
    void begin(const QString &, qint64) override {}
    // True means go on: without a display no copy is stopped.
    bool step(qint64) override { return true; }
    void end() override {}
};

NoProgress g_noProgress;
IFileProgress *g_progress = nullptr;

} // namespace

IFileProgress &fileProgress()
{
    return g_progress ? *g_progress : g_noProgress;
}

void setFileProgress(IFileProgress *p)
{
    g_progress = p;
}

} // namespace vl
