#pragma once
// An RGBA colour with float channels in [0, 1], as images and texts carry it, and the colour
// notation of rich-text tags ("#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" and a few names).
#include <optional>
#include <string>
#include <string_view>

namespace ashgrove {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // The blend a + (b - a) * t with t clamped to [0, 1].
    static Color Lerp(Color from, Color to, float t);
    // Nullopt for anything that is not a known name or a well-formed hex colour.
    static std::optional<Color> Parse(std::string_view text);
    // "#RRGGBBAA", channels rounded to the nearest of 256 steps.
    std::string ToHex() const;

    friend bool operator==(const Color&, const Color&) = default;
};

Color operator*(Color a, Color b);

}  // namespace ashgrove
