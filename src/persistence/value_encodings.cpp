#include "persistence/value_encodings.h"

#include <algorithm>
#include <charconv>

namespace ashgrove {
namespace {

constexpr std::uint64_t localBit = std::uint64_t{1} << 63;
constexpr std::uint64_t utcBit = std::uint64_t{1} << 62;
constexpr std::uint64_t ticksMask = utcBit - 1;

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

// The digits go straight into the text: a save writes every block of its array, so building
// a string per block would cost more than the whole encoding.
void AppendPadded(std::string& out, int value, std::size_t width) {
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    const std::size_t count = ec == std::errc() ? static_cast<std::size_t>(end - digits) : 0;
    if (count < width) out.append(width - count, '0');
    out.append(digits, count);
}

}  // namespace

std::string EncodeIndexedArray(int highestIndex, const std::vector<int>& values) {
    std::string out;
    if (highestIndex <= 0) return out;
    out.reserve(static_cast<std::size_t>(highestIndex) * indexedBlockWidth);
    for (int k = 0; k < highestIndex; ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        const int v = i < values.size() ? std::clamp(values[i], 0, indexedBlockMax) : 0;
        AppendPadded(out, v, indexedBlockWidth);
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
    const std::size_t blocks = text.size() / indexedBlockWidth;
    for (std::size_t k = 0; k < out.size() && k < blocks; ++k) {
        if (exists && !exists(static_cast<int>(k) + 1)) continue;
        out[k] =
            ParseIndexedBlock(text.substr(k * indexedBlockWidth, indexedBlockWidth)).value_or(0);
    }
    return out;
}

std::string EncodeByteArray(const std::vector<std::uint8_t>& values) {
    std::string out;
    out.reserve(values.size() * byteBlockWidth);
    for (const std::uint8_t v : values) AppendPadded(out, v, byteBlockWidth);
    return out;
}

std::optional<std::uint8_t> ParseByteBlock(std::string_view block) {
    if (block.size() != byteBlockWidth || !AllDigits(block)) return std::nullopt;
    const int v = DigitsValue(block);
    if (v > 255) return std::nullopt;
    return static_cast<std::uint8_t>(v);
}

std::vector<std::uint8_t> DecodeByteArray(std::string_view text, int count) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(count, 0)), 0);
    for (std::size_t k = 0; k < out.size(); ++k) {
        const std::size_t at = k * byteBlockWidth;
        if (at >= text.size()) break;
        out[k] = ParseByteBlock(text.substr(at, byteBlockWidth)).value_or(0);
    }
    return out;
}

std::int64_t DateToBinary(DateTime date, const LocalClock& clock) {
    std::uint64_t bits = 0;
    switch (date.kind) {
        case DateTimeKind::local:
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
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return DateFromBinary(value, clock);
}

}  // namespace ashgrove
