/*
 * Formats the shown track list as tab-aligned text, assuming tab stops 6 characters apart.
 */
#include "cdlookup/trackcopy.h"

#include <algorithm>
#include <cmath>

namespace vl {

QString TabPad(qint16 longest, const QString &title)
{
    // With longest 13 and a title of 4, 9 / 6 = 1.5 rounds to 2, giving 3 tabs.
    const int k = int(std::nearbyint((longest - title.size()) / 6.0)) + 1;
    return QString(std::max(k, 1), u'\t');
}

QString CopyTracksText(const QString &discTitle, bool discChosen, const QList<ShownTrack> &rows)
{
    if (rows.isEmpty())
        return {};
    qsizetype longest = 0;
    for (const ShownTrack &r : rows)
        longest = std::max(longest, r.title.size());
    // The cap leaves room for the step below: 32766 is a multiple of 6 and becomes 32767, the
    // qint16 maximum.
    auto width = qint16(std::min<qsizetype>(longest, 32766));
    if (width % 6 == 0)
        ++width;
    QString lines;
    for (const ShownTrack &r : rows)
        lines += r.track + u'\t' + r.title + TabPad(width, r.title) + r.length + QStringLiteral("\r\n");
    if (!discChosen)
        return lines;
    return discTitle + QStringLiteral("\r\n\r\nTRACKLIST:\r\n\r\n") + lines;
}

} // namespace vl
