#pragma once
// A calendar date and time as the game stores it: a count of 100-nanosecond ticks since
// 0001-01-01 00:00:00 and a kind (no kind, UTC or local), so that saved dates keep their meaning.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace ashgrove {

enum class DateTimeKind : std::uint8_t { unspecified = 0, utc = 1, local = 2 };

struct CivilTime {
    int year = 1;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

struct DateTime {
    static constexpr std::int64_t ticksPerMillisecond = 10'000;
    static constexpr std::int64_t ticksPerSecond = 10'000'000;
    static constexpr std::int64_t ticksPerMinute = 60 * ticksPerSecond;
    static constexpr std::int64_t ticksPerHour = 60 * ticksPerMinute;
    static constexpr std::int64_t ticksPerDay = 24 * ticksPerHour;
    // 9999-12-31 23:59:59.9999999, the last representable instant.
    static constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;
    // Ticks of 1970-01-01 00:00:00, for converting to and from Unix time.
    static constexpr std::int64_t unixEpochTicks = 621'355'968'000'000'000;

    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::unspecified;

    // The smallest date, 0001-01-01 00:00:00 without a kind: "long ago" for every timer.
    static constexpr DateTime MinValue() { return {}; }
    // Nullopt when a field is out of range (month 13, 31 February, year 0 or 10000, ...).
    static std::optional<DateTime> FromCivil(const CivilTime& c,
                                             DateTimeKind kind = DateTimeKind::unspecified);
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind);

    CivilTime ToCivil() const;
    int Month() const { return ToCivil().month; }
    int Day() const { return ToCivil().day; }

    // Adding keeps the kind; the result is clamped to the representable range.
    DateTime AddTicks(std::int64_t delta) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddHours(double hours) const { return AddSeconds(hours * 3600.0); }

    // "2024-01-15T09:00:00" with "Z" for UTC; local and kind-less times carry no suffix.
    std::string ToIso8601() const;

    // Instants are compared by their ticks, as the game's timers do; the kind is not compared.
    friend constexpr bool operator==(const DateTime& a, const DateTime& b) { return a.ticks == b.ticks; }
    friend constexpr auto operator<=>(const DateTime& a, const DateTime& b) { return a.ticks <=> b.ticks; }
};

// Days since 0001-01-01 of a proleptic Gregorian date; no range checks.
std::int64_t DaysFromCivil(int year, int month, int day);
bool IsValidCivil(const CivilTime& c);

}  // namespace ashgrove
