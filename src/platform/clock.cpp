#include "platform/clock.h"

#include <chrono>
#include <ctime>

namespace ashgrove {
namespace {

LocalClock* installed = nullptr;

}  // namespace

DateTime LocalClock::ToLocal(DateTime utc) const {
    DateTime local = utc.AddTicks(static_cast<std::int64_t>(UtcOffsetMinutes(utc)) *
                                  DateTime::ticksPerMinute);
    local.kind = DateTimeKind::local;
    return local;
}

DateTime LocalClock::ToUtc(DateTime local) const {
    // The offset is looked up at the local reading taken as UTC, then once more at the
    // corrected instant, which settles every time outside a change of daylight saving.
    std::int64_t offset = UtcOffsetMinutes(local);
    DateTime guess = local.AddTicks(-offset * DateTime::ticksPerMinute);
    offset = UtcOffsetMinutes(guess);
    DateTime utc = local.AddTicks(-offset * DateTime::ticksPerMinute);
    utc.kind = DateTimeKind::utc;
    return utc;
}

LocalClock& LocalClock::Current() {
    static SystemClock system;
    return installed ? *installed : system;
}

void LocalClock::Install(LocalClock* clock) { installed = clock; }

DateTime SystemClock::UtcNow() const {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count() / 100;
    return DateTime{DateTime::unixEpochTicks, DateTimeKind::utc}.AddTicks(ticks);
}

int SystemClock::UtcOffsetMinutes(DateTime utc) const {
    const std::int64_t seconds = (utc.ticks - DateTime::unixEpochTicks) / DateTime::ticksPerSecond;
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int>(local.tm_gmtoff / 60);
}

}  // namespace ashgrove
