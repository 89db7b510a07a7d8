/*
 * Turns numbers, bytes and dates into the digit texts of the save and back. The array encoders
 * fill a text with zeros and let WriteBlock put each value's digits at the end of its block; the
 * decoders cut the text at the same widths and pass each piece to a block parser, taking 0 where
 * it refuses. Dates go through a 64-bit integer whose top two bits carry the kind, and that
 * integer is stored as decimal text.
 */
#include "persistence/value_encodings.h"

#include <algorithm>
#include <charconv>

namespace ashgrove {
namespace {

constexpr std::uint64_t localBit = std::uint64_t{1} << 63;
constexpr std::uint64_t utcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t ticksMask = utcBit - 1;

// Signs, spaces and empty text are refused here because DigitsValue subtracts '0' from each
// character without looking at it.
bool AllDigits(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Blocks are short, so the digits never overflow an int.
int DigitsValue(std::string_view s) {
    int v = 0;
    for (const char c : s) v = v * 10 + (c - '0');
    return v;
}

// The largest value of each kind of block has room in it.
constexpr bool FitsBlock(unsigned long long highest, std::size_t width) {
    unsigned long long limit = 1;
    for (std::size_t i = 0; i < width; ++i) limit *= 10;
    return highest < limit;
}
// Stops the build if a maximum outgrows its width. Five digits give a limit of 100000, just above
// 99999.
static_assert(FitsBlock(indexedBlockMax, indexedBlockWidth));
static_assert(FitsBlock(255, byteBlockWidth));

// A block is its value's digits behind leading zeros; the text starts as all zeros and the
// digits are written into the end of each block. The callers keep every value within its
// block's width, so no digit is lost.
void WriteBlock(std::string& out, std::size_t blockEnd, unsigned value) {
    // With value 42 and blockEnd 5, '2' goes to position 4 and '4' to position 3, giving 00042.
    // Zero writes nothing and relies on the prefilled text.
    std::size_t at = blockEnd;
    while (value != 0) {
        out[--at] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

std::string EncodeIndexedArray(int highestIndex, const std::vector<int>& values) {
    // Also keeps a negative index from turning into a huge unsigned block count below.
    if (highestIndex <= 0) return {};
    const std::size_t blocks = static_cast<std::size_t>(highestIndex);
    std::string out(blocks * indexedBlockWidth, '0');
    // Position i holds the value of index i + 1. With highestIndex 3, the values {7, 42} give
    // 000070004200000; values past highestIndex are dropped.
    for (std::size_t i = 0; i < blocks && i < values.size(); ++i) {
        const int v = std::clamp(values[i], 0, indexedBlockMax);
        WriteBlock(out, (i + 1) * indexedBlockWidth, static_cast<unsigned>(v));
    }
    return out;
}

std::optional<int> ParseIndexedBlock(std::string_view block) {
    if (block.size() != indexedBlockWidth || !AllDigits(block)) return std::nullopt;
    return DigitsValue(block);
}

std::vector<int> DecodeIndexedArray(std::string_view text, int highestIndex,
                                    const IndexExists& exists) {
    std::vector<int> out(static_cast<std::size_t>(std::max(highestIndex, 0)), 0);
    // The division leaves out a cut-off last block: 12 characters count as 2 blocks.
    const std::size_t blocks = text.size() / indexedBlockWidth;
    for (std::size_t k = 0; k < out.size() && k < blocks; ++k) {
        // Skipping leaves the 0 from the initial fill. An empty exists function accepts every
        // index.
        if (exists && !exists(static_cast<int>(k) + 1)) continue;
        out[k] =
            ParseIndexedBlock(text.substr(k * indexedBlockWidth, indexedBlockWidth)).value_or(0);
    }
    return out;
}

std::string EncodeByteArray(const std::vector<std::uint8_t>& values) {
    std::string out(values.size() * byteBlockWidth, '0');
    for (std::size_t i = 0; i < values.size(); ++i) {
        WriteBlock(out, (i + 1) * byteBlockWidth, values[i]);
    }
    return out;
}

std::optional<std::uint8_t> ParseByteBlock(std::string_view block) {
    if (block.size() != byteBlockWidth || !AllDigits(block)) return std::nullopt;
    const int v = DigitsValue(block);
    // Three digits reach up to 999, so the range is tested before narrowing; 300 would otherwise
    // turn into 44.
    if (v > 255) return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

std::vector<std::uint8_t> DecodeByteArray(std::string_view text, int count) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (std::size_t k = 0; k < out.size(); ++k) {
        const std::size_t at = k * byteBlockWidth;
        // substr throws for a start past the end of the text. A partial last block still gets
        // through and is refused for its size: "0120" with count 2 reads as 12 and 0.
        if (at >= text.size()) break;
        out[k] = ParseByteBlock(text.substr(at, byteBlockWidth)).value_or(0);
    }
    return out;
}

std::int64_t DateToBinary(DateTime date, const LocalClock& clock) {
    std::uint64_t bits = 0;
    switch (date.kind) {
        case DateTimeKind::local:
            // The kind bit can be joined with OR only because ticks stay below bit 62. Bit 63 is
            // also the sign, so a local date is stored as a negative number.
            bits = static_cast<std::uint64_t>(clock.ToUtc(date).ticks) | localBit;
            break;
        case DateTimeKind::utc:
            bits = static_cast<std::uint64_t>(date.ticks) | utcBit;
            break;
        case DateTimeKind::unspecified:
            bits = static_cast<std::uint64_t>(date.ticks);
            break;
    }
    return static_cast<std::int64_t>(bits);
}

std::optional<DateTime> DateFromBinary(std::int64_t binary, const LocalClock& clock) {
    const std::uint64_t bits = static_cast<std::uint64_t>(binary);
    const std::int64_t ticks = static_cast<std::int64_t>(bits & ticksMask);
    if (ticks > DateTime::maxTicks) return std::nullopt;
    const bool local = (bits & localBit) != 0;
    const bool utc = (bits & utcBit) != 0;
    if (local && utc) return std::nullopt;
    // The stored ticks are UTC, so they are labelled as such before the clock converts them.
    if (local) return clock.ToLocal(DateTime{ticks, DateTimeKind::utc});
    return DateTime{ticks, utc ? DateTimeKind::utc : DateTimeKind::unspecified};
}

std::string EncodeDateText(DateTime date, const LocalClock& clock) {
    return std::to_string(DateToBinary(date, clock));
}

std::optional<DateTime> DecodeDateText(std::string_view text, const LocalClock& clock) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars takes a leading minus, which local dates need, but no plus sign or space. It
    // stops quietly at the first other character, so "12x" is caught by ptr != end; a number too
    // large for 64 bits is caught by ec.
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return DateFromBinary(value, clock);
}

}  // namespace ashgrove
