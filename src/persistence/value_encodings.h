#pragma once
// The text encodings of the save's values: flags, indexed arrays of 5-digit blocks, byte arrays
// of 3-digit blocks and date texts (ticks with two kind bits). Stored values are outside input:
// every decoder gives the element's default for what it cannot read, and never fails.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/date_time.h"

namespace ashgrove {

// Flags are true only for a stored 1.
constexpr int EncodeFlag(bool value) {
    return value ? 1 : 0;
}
constexpr bool DecodeFlag(int stored) {
    return stored == 1;
}

inline constexpr std::size_t indexedBlockWidth = 5;
inline constexpr int indexedBlockMax = 99999;
inline constexpr std::size_t byteBlockWidth = 3;

// Whether a definition with this 1-based index exists.
using IndexExists = std::function<bool(int index)>;

// One block per index 1..highestIndex; values missing from `values` are written as 0. A value
// outside 0..99999 is clamped into that range, so that it can never shift the later blocks.
std::string EncodeIndexedArray(int highestIndex, const std::vector<int>& values);
// highestIndex elements; an element is read from its block only when the block is complete,
// made of digits only and its index exists; otherwise it is 0.
std::vector<int> DecodeIndexedArray(std::string_view text, int highestIndex,
                                    const IndexExists& exists);
// The value of one 5-digit block, or nullopt when it is not one.
std::optional<int> ParseIndexedBlock(std::string_view block);

std::string EncodeByteArray(const std::vector<std::uint8_t>& values);
// count elements; a block that is partial, not all digits or above 255 reads as 0.
std::vector<std::uint8_t> DecodeByteArray(std::string_view text, int count);
std::optional<std::uint8_t> ParseByteBlock(std::string_view block);

// The signed 64-bit form of a date: ticks in the low 62 bits; bit 63 marks a local time, which
// is stored converted to UTC; bit 62 marks UTC; neither marks a time without a kind.
std::int64_t DateToBinary(DateTime date, const LocalClock& clock);
// Nullopt when both kind bits are set or the ticks are past the last representable instant.
// Local times come back in the device's local time as it is now.
std::optional<DateTime> DateFromBinary(std::int64_t binary, const LocalClock& clock);

std::string EncodeDateText(DateTime date, const LocalClock& clock);
// Nullopt for anything but a plain signed decimal integer that DateFromBinary accepts.
std::optional<DateTime> DecodeDateText(std::string_view text, const LocalClock& clock);

}  // namespace ashgrove
