/*
 * Turns the table of contents read from a drive into blank-separated text, lead-out last; a failed
 * read returns false and keeps the earlier text.
 */
#include "cdlookup/cmci.h"

#include "platform/devices/icdrom.h"

#include <QStringList>

namespace vl {

bool cMCI::InitMediaToc(const QString &drive)
{
    const std::optional<CdToc> toc = cdRom().readToc(drive);
    if (!toc)
        return false;
    QStringList parts;
    parts.reserve(toc->trackStarts.size() + 1);
    for (int start : toc->trackStarts)
        parts.append(QString::number(start));
    parts.append(QString::number(toc->leadOut));
    m_toc = parts.join(u' ');
    return true;
}

} // namespace vl
