/*
 * Converts colours between rich-text notation and float channels, and blends or multiplies them.
 * Parse sends text that starts with '#' to ParseHex and looks up anything else in kNames; both
 * routes end in FromBytes, which scales bytes to [0, 1]. ToHex goes the other way through ToByte
 * and always writes the alpha.
 */
#include "platform/color.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace ashgrove {
namespace {

// Returns -1 for a character that is no hex digit, which ParseHex turns into nullopt.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length check comes first so that the loop can index both views by the size of one. Only
// ASCII letters are folded.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// The colour is packed with red in the highest byte and alpha in the lowest, the order in which
// Parse shifts it out: orange, 0xFFA500FF, gives 255, 165, 0, 255.
struct NamedColor {
    std::string_view name;
    unsigned rgba;
};

// The colour names rich-text tags accept.
constexpr std::array<NamedColor, 24> kNames = {{
    {"aqua", 0x00FFFFFF},    {"black", 0x000000FF},     {"blue", 0x0000FFFF},
    {"brown", 0xA52A2AFF},   {"cyan", 0x00FFFFFF},      {"darkblue", 0x0000A0FF},
    {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},     {"grey", 0x808080FF},
    {"gray", 0x808080FF},    {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF}, {"maroon", 0x800000FF},    {"navy", 0x000080FF},
    {"olive", 0x808000FF},   {"orange", 0xFFA500FF},    {"purple", 0x800080FF},
    {"red", 0xFF0000FF},     {"silver", 0xC0C0C0FF},    {"teal", 0x008080FF},
    {"white", 0xFFFFFFFF},   {"yellow", 0xFFFF00FF},    {"clear", 0x00000000},
}};

Color FromBytes(unsigned r, unsigned g, unsigned b, unsigned a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
            static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

std::optional<Color> ParseHex(std::string_view digits) {
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        d[i] = HexDigit(digits[i]);
        if (d[i] < 0) return std::nullopt;
    }
    auto pair = [&](std::size_t i) { return static_cast<unsigned>(d[i] * 16 + d[i + 1]); };
    // Short forms repeat each digit, and times 17 is the same as d * 16 + d: '8' becomes 0x88, or
    // 136, and 'F' becomes 255.
    auto twice = [&](std::size_t i) { return static_cast<unsigned>(d[i] * 17); };
    switch (digits.size()) {
        case 3:
            return FromBytes(twice(0), twice(1), twice(2), 255);
        case 4:
            return FromBytes(twice(0), twice(1), twice(2), twice(3));
        case 6:
            return FromBytes(pair(0), pair(2), pair(4), 255);
        case 8:
            return FromBytes(pair(0), pair(2), pair(4), pair(6));
        default:
            return std::nullopt;
    }
}

// Clamping comes before scaling, so 1.2 gives 255 and -0.1 gives 0. Halves round away from zero:
// 0.5 scales to 127.5 and becomes 128.
unsigned ToByte(float channel) {
    float c = channel < 0.0f ? 0.0f : (channel > 1.0f ? 1.0f : channel);
    return static_cast<unsigned>(std::lround(c * 255.0f));
}

}  // namespace

Color Color::Lerp(Color from, Color to, float t) {
    float c = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {from.r + (to.r - from.r) * c, from.g + (to.g - from.g) * c,
            from.b + (to.b - from.b) * c, from.a + (to.a - from.a) * c};
}

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.empty() && text.front() == '#') return ParseHex(text.substr(1));
    for (const auto& named : kNames) {
        if (EqualsNoCase(text, named.name)) {
            unsigned v = named.rgba;
            return FromBytes(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
        }
    }
    return std::nullopt;
}

std::string Color::ToHex() const {
    // Holds '#', eight digits and the terminator; ToByte's limit of 255 keeps each channel to two
    // digits.
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

// Tints channel by channel, alpha included: white leaves the other colour unchanged, and two
// alphas of 0.5 give 0.25.
Color operator*(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace ashgrove
