#pragma once

#include <QDateTime>
#include <optional>

namespace vl {

// Dates as the Windows database engines keep them: days since 30 December 1899 as a double, the fraction
// being the time of day (also for days before that date: -1.25 is 29 December 1899, 06:00). Times carry
// no time zone; they are held as UTC so that no daylight-saving gap shifts them.
class OleDate
{
public:
    static std::optional<QDateTime> toDateTime(double days);
    static double fromDateTime(const QDateTime &dt);
};

} // namespace vl
