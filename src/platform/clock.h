#pragma once
// The device's wall clock: the current instant and the local time-zone offset. Timers that
// survive restarts (daily chest, shop restock, local quests) read it; tests inject a fixed one.
#include <cstdint>
#include <memory>

#include "platform/date_time.h"

namespace ashgrove {

class LocalClock {
public:
    virtual ~LocalClock() = default;
    // The current instant, kind utc.
    virtual DateTime UtcNow() const = 0;
    // Minutes east of UTC in force at the given UTC instant.
    virtual int UtcOffsetMinutes(DateTime utc) const = 0;

    // The current local time, kind local.
    DateTime Now() const { return ToLocal(UtcNow()); }
    DateTime ToLocal(DateTime utc) const;
    // A local time to UTC, with the offset in force at that time.
    DateTime ToUtc(DateTime local) const;

    // The clock the game reads; a system clock unless one was installed.
    static LocalClock& Current();
    // Installs a clock (nullptr restores the system clock). The caller keeps ownership.
    static void Install(LocalClock* clock);
};

// The machine's clock and time zone.
class SystemClock final : public LocalClock {
public:
    DateTime UtcNow() const override;
    int UtcOffsetMinutes(DateTime utc) const override;
};

// A clock that stands still until it is set or advanced: tests and scripts.
class FixedClock final : public LocalClock {
public:
    FixedClock(DateTime utcNow, int offsetMinutes) : now_(utcNow), offset_(offsetMinutes) {}
    DateTime UtcNow() const override { return now_; }
    int UtcOffsetMinutes(DateTime) const override { return offset_; }
    void Set(DateTime utcNow, int offsetMinutes) {
        now_ = utcNow;
        offset_ = offsetMinutes;
    }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

private:
    DateTime now_;
    int offset_;
};

}  // namespace ashgrove
