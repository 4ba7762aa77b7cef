/*
 * Small helpers without state of their own that format numbers, times and captions and sort typed
 * keys.
 */
#include "core/texthelpers.h"

#include "core/globals.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace vl {

QString DecimalSeparator()
{
    // Formats 1.1 with one decimal and strips the ones, so "1,1" leaves ",".
    QString s = QLocale().toString(1.1, 'f', 1);
    s.remove(QLatin1Char('1'));
    return s;
}

QString Indent(int level)
{
    return level > 0 ? QString(level * 3, QLatin1Char(' ')) : QString();
}

QString TimeStamp(const QDateTime &start, const QDateTime &now)
{
    qint64 secs = start.secsTo(now);
    if (secs < 0)
        secs = 0;
    // Whole days drop out: 90061 seconds, a day and 3661 seconds, print as 01.01.01.
    secs %= 24 * 3600;
    return QStringLiteral("%1.%2.%3")
        .arg(secs / 3600, 2, 10, QLatin1Char('0'))
        .arg((secs / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

qint32 RoundUp(double x)
{
    // The limits are tested on the double, since casting NaN or an out-of-range value to an
    // integer is undefined. Rounding goes towards the larger number: 2.1 gives 3, -2.1 gives -2.
    const double c = std::ceil(x);
    if (std::isnan(c))
        return 0;
    if (c >= static_cast<double>(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (c <= static_cast<double>(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(c);
}

QString EscapeAmpersand(const QString &s)
{
    QString r = s;
    r.replace(QLatin1Char('&'), QLatin1String("&&"));
    return r;
}

QString VersionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision, 4, 10, QLatin1Char('0'));
}

QString VersionText()
{
    return VersionText(ProgramVersionMajor(), ProgramVersionMinor(), ProgramVersionRevision());
}

bool IsNonNumericKey(int keyCode)
{
    return !((keyCode >= '0' && keyCode <= '9') || keyCode == 13 || keyCode == 9 || keyCode == 8);
}

} // namespace vl
