/*
 * Measures how far a callback pushes up resident memory by resetting the kernel's peak mark,
 * reading current usage, running the work and then reading the peak.
 */
#include "support/peakmemory.h"

#include <QByteArray>
#include <QFile>
#include <malloc.h>

namespace vl::test {

namespace {

qint64 statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The field is passed with its colon, so a line such as "VmRSS:   2048 kB" is cut after
        // it, trimmed and split to give 2048.
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

qint64 PeakMemory::riseMb(const std::function<void()> &work)
{
    // Free heap pages go back to the kernel first; left resident, they would raise the starting
    // figure and hide growth.
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return -1;
    clear.close();
    const qint64 before = statusKb("VmRSS:");
    work();
    const qint64 peak = statusKb("VmHWM:");
    if (before < 0 || peak < 0)
        return -1;
    return (peak - before) / 1024;
}

} // namespace vl::test
