/*
 * Converts between calendar fields and a count of ticks, and does clamped arithmetic on that
 * count. FromCivil validates the fields, turns the date into whole days through DaysFromCivil and
 * adds the time of day; ToCivil runs the same day arithmetic backwards, and ToIso8601 formats its
 * result. Both directions count years from March within 400-year eras of 146097 days, so they must
 * be changed together.
 */
#include "platform/date_time.h"

#include <cmath>
#include <cstdio>

namespace ashgrove {
namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

std::int64_t DaysFromCivil(int year, int month, int day) {
    // Howard Hinnant's days_from_civil, shifted from 1970-01-01 to 0001-01-01.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March becomes month 0 and February month 11, so a leap day falls at the end of the counted
    // year and shifts no later month. The next line then gives the days before a month: for April,
    // (153 * 1 + 2) / 5 = 31.
    const std::int64_t mp = (month + 9) % 12;
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysSinceUnix = era * 146097 + doe - 719468;
    return daysSinceUnix + DateTime::unixEpochTicks / DateTime::ticksPerDay;
}

bool IsValidCivil(const CivilTime& c) {
    // The month range must be tested before DaysInMonth, which indexes its table with month - 1.
    // Second 60 is refused, so leap seconds cannot be expressed.
    return c.year >= 1 && c.year <= 9999 && c.month >= 1 && c.month <= 12 && c.day >= 1 &&
           c.day <= DaysInMonth(c.year, c.month) && c.hour >= 0 && c.hour < 24 && c.minute >= 0 &&
           c.minute < 60 && c.second >= 0 && c.second < 60 && c.millisecond >= 0 &&
           c.millisecond < 1000;
}

std::optional<DateTime> DateTime::FromCivil(const CivilTime& c, DateTimeKind kind) {
    if (!IsValidCivil(c)) return std::nullopt;
    const std::int64_t days = DaysFromCivil(c.year, c.month, c.day);
    const std::int64_t t = days * ticksPerDay + c.hour * ticksPerHour + c.minute * ticksPerMinute +
                           c.second * ticksPerSecond + c.millisecond * ticksPerMillisecond;
    return DateTime{t, kind};
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    return DateTime{unixEpochTicks, kind}.AddTicks(seconds * ticksPerSecond);
}

CivilTime DateTime::ToCivil() const {
    CivilTime c;
    std::int64_t days = ticks / ticksPerDay;
    std::int64_t rest = ticks % ticksPerDay;
    // civil_from_days, from 0001-01-01 based days.
    std::int64_t z = days - DateTime::unixEpochTicks / ticksPerDay + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year of the era. On the era's last
    // day, 146096 - 100 + 4 - 1 = 145999 yields 399; without the last term it would yield 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = static_cast<int>(yoe + era * 400 + (c.month <= 2 ? 1 : 0));
    c.hour = static_cast<int>(rest / ticksPerHour);
    rest %= ticksPerHour;
    c.minute = static_cast<int>(rest / ticksPerMinute);
    rest %= ticksPerMinute;
    c.second = static_cast<int>(rest / ticksPerSecond);
    rest %= ticksPerSecond;
    // Ticks below a millisecond are dropped here, so a trip through CivilTime can lose them.
    c.millisecond = static_cast<int>(rest / ticksPerMillisecond);
    return c;
}

DateTime DateTime::AddTicks(std::int64_t delta) const {
    std::int64_t t = ticks;
    if (delta > 0) {
        // Compares with the room left, because adding first could overflow for a large delta.
        t = delta > maxTicks - t ? maxTicks : t + delta;
    } else if (delta < 0) {
        t = -delta > t ? 0 : t + delta;
    }
    return DateTime{t, kind};
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double delta = std::round(seconds * static_cast<double>(ticksPerSecond));
    // The limits are tested in double, since casting a value outside the int64 range is undefined.
    if (delta >= static_cast<double>(maxTicks)) return DateTime{maxTicks, kind};
    if (delta <= -static_cast<double>(maxTicks)) return DateTime{0, kind};
    return AddTicks(static_cast<std::int64_t>(delta));
}

std::string DateTime::ToIso8601() const {
    const CivilTime c = ToCivil();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", c.year, c.month, c.day,
                  c.hour, c.minute, c.second, kind == DateTimeKind::utc ? "Z" : "");
    return buf;
}

}  // namespace ashgrove
