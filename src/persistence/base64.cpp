/*
 * Converts bytes to text and back, three bytes to four characters of six bits each. Both
 * directions gather a group in a 24-bit number and share one alphabet, from which the reverse
 * table is derived at compile time. Decoding refuses malformed text as a whole and returns no
 * partial result.
 */
#include "persistence/base64.h"

#include <array>

namespace ashgrove {
namespace {

// A character's position is its six-bit value, so the order must not change.
constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::int8_t, 256> MakeReverse() {
    std::array<std::int8_t, 256> r{};
    // Zero is the value of 'A', so -1 marks characters outside the alphabet, '=' among them.
    for (auto& v : r) v = -1;
    for (int i = 0; i < 64; ++i)
        r[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return r;
}
constexpr std::array<std::int8_t, 256> reverse = MakeReverse();

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // The bytes 1, 2, 3 give 0x010203, which splits into 0, 16, 8, 3 and reads "AQID".
        const std::uint32_t n =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += alphabet[(n >> 6) & 63];
        out += alphabet[n & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // The missing low bytes count as zero: 0x4D alone gives "TQ==", and 0x4D 0x61 gives
        // "TWE=".
        std::uint32_t n = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) n |= std::uint32_t{bytes[i + 1]} << 8;
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += rest == 2 ? alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (const char c : text) {
        if (!IsSpace(c)) clean += c;
    }
    // Counted after the white space is gone, so wrapped text passes. Empty text passes too and
    // gives an empty vector, not nullopt.
    if (clean.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!clean.empty() && clean.back() == '=') ++padding;
    // Looks at this place whatever the last character is; "AB=C" counts one padding and is then
    // refused in the loop.
    if (clean.size() >= 2 && clean[clean.size() - 2] == '=') ++padding;
    std::vector<std::uint8_t> out;
    out.reserve(clean.size() / 4 * 3);
    for (std::size_t i = 0; i < clean.size(); i += 4) {
        const bool last = i + 4 == clean.size();
        std::uint32_t n = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = clean[i + j];
            const bool padSlot = last && j >= 4 - padding;
            if (padSlot) {
                if (c != '=') return std::nullopt;
                n <<= 6;
                continue;
            }
            // The cast keeps characters above 127 from becoming a negative index where char is
            // signed. A '=' outside the padding slots finds -1 and is refused.
            const std::int8_t v = reverse[static_cast<unsigned char>(c)];
            if (v < 0) return std::nullopt;
            n = (n << 6) | static_cast<std::uint32_t>(v);
        }
        out.push_back(static_cast<std::uint8_t>(n >> 16));
        // Padding shortens the last group only: "TQ==" has two and yields one byte.
        if (!last || padding < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
        if (!last || padding < 1) out.push_back(static_cast<std::uint8_t>(n));
    }
    return out;
}

}  // namespace ashgrove
