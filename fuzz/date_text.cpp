// Fuzzes the date text reader: an accepted text must write back to a text that reads the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "persistence/value_encodings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ashgrove;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A zone far from UTC exercises the clamping at both ends of the calendar.
    const FixedClock far(DateTime{}, 14 * 60);
    (void)DecodeDateText(text, far);
    const FixedClock utc(DateTime{}, 0);
    const std::optional<DateTime> d = DecodeDateText(text, utc);
    if (!d) return 0;
    const std::optional<DateTime> again = DecodeDateText(EncodeDateText(*d, utc), utc);
    if (!again || again->ticks != d->ticks || again->kind != d->kind) std::abort();
    return 0;
}
