/*
 * Converts both ways between a day count and a QDateTime by splitting off the time of day, whose
 * fraction counts forward from midnight even when the day number is negative.
 */
#include "platform/recordsets/oledate.h"

#include <cmath>

namespace vl {

namespace {

const QDate &epoch()
{
    static const QDate d(1899, 12, 30);
    return d;
}

constexpr double MsPerDay = 86400000.0;
// 1 January 100 to 31 December 9999, the range the engines accept.
constexpr double MinDays = -657434.0;
constexpr double MaxDays = 2958465.999999;

} // namespace

std::optional<QDateTime> OleDate::toDateTime(double days)
{
    // NaN fails no range comparison, so it needs its own test.
    if (!std::isfinite(days) || days < MinDays || days > MaxDays)
        return std::nullopt;
    double whole = 0;
    const double frac = std::fabs(std::modf(days, &whole));
    auto ms = static_cast<qint64>(std::llround(frac * MsPerDay));
    QDate date = epoch().addDays(static_cast<qint64>(whole));
    if (ms >= static_cast<qint64>(MsPerDay)) {
        ms -= static_cast<qint64>(MsPerDay);
        date = date.addDays(days < 0 ? -1 : 1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)), Qt::UTC);
}

double OleDate::fromDateTime(const QDateTime &dt)
{
    // Relabels the clock time as UTC without converting it, so 14:00 local stays 14:00.
    const QDateTime wall = dt.timeSpec() == Qt::UTC ? dt : QDateTime(dt.date(), dt.time(), Qt::UTC);
    const auto days = static_cast<double>(epoch().daysTo(wall.date()));
    const double frac = wall.time().msecsSinceStartOfDay() / MsPerDay;
    // Before the epoch the fraction is subtracted: day -1 at 06:00 gives -1.25.
    return days >= 0 ? days + frac : days - frac;
}

} // namespace vl
