/*
 * Formats numbers and artefact texts for display, parses dates and floats from text and fits a
 * sprite into a square image. The formatters work on decimal digits, so rounding and grouping do
 * not depend on a locale. The parsers trim first, accept the text only if all of it matches and
 * otherwise return a fixed fallback value. Only the artefact description reads shared state: the
 * selected hero, the equipped weapon and the content.
 */
#include "core/helpers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "combat/artefact.h"
#include "core/content.h"
#include "core/globals.h"
#include "progression/equipment.h"

namespace ashgrove {
namespace {

// The search goes on behind the inserted text, so a replacement that contains the marker is not
// replaced again. The marker must not be empty, or the loop would never end.
void ReplaceAll(std::string& text, std::string_view marker, const std::string& with) {
    for (std::size_t at = text.find(marker); at != std::string::npos;
         at = text.find(marker, at + with.size())) {
        text.replace(at, marker.size(), with);
    }
}

// Adds one unit in the last place of a digit string; "999" becomes "1000".
void IncrementDigits(std::string& digits) {
    // Carries from the right: "199" turns its nines to 0 and stops at the 1, giving "200". A
    // string of nines falls through to the insert below.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// The shortest decimal text that reads back as the same float, split at the point.
void ShortestDecimal(float magnitude, std::string& whole, std::string& fraction) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::fixed);
    const std::string text(buf, res.ec == std::errc{} ? res.ptr : buf);
    const std::size_t point = text.find('.');
    whole = text.substr(0, point);
    fraction = point == std::string::npos ? std::string() : text.substr(point + 1);
}

// Moves pos and sets out only on success. Digits beyond maxDigits stay unread for the next check,
// and with the limits of 4 or less used here the value cannot overflow.
bool ParseInt(std::string_view s, std::size_t& pos, std::size_t minDigits, std::size_t maxDigits,
              int& out) {
    std::size_t n = 0;
    int value = 0;
    while (pos + n < s.size() && n < maxDigits &&
           std::isdigit(static_cast<unsigned char>(s[pos + n]))) {
        value = value * 10 + (s[pos + n] - '0');
        ++n;
    }
    if (n < minDigits) return false;
    pos += n;
    out = value;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

// "hh:mm[:ss]" starting at pos.
bool ParseClock(std::string_view s, std::size_t& pos, std::size_t minHourDigits, CivilTime& c) {
    if (!ParseInt(s, pos, minHourDigits, 2, c.hour) || !Expect(s, pos, ':') ||
        !ParseInt(s, pos, 2, 2, c.minute)) {
        return false;
    }
    if (pos < s.size() && s[pos] == ':') {
        ++pos;
        if (!ParseInt(s, pos, 2, 2, c.second)) return false;
    }
    return true;
}

// Takes "2024-03-05", alone or followed by a space or T and a clock. Only digit counts are
// checked; whether the date exists is left to FromCivil. Text after the clock, such as a zone,
// makes the parse fail.
std::optional<CivilTime> ParseIsoLike(std::string_view s) {
    CivilTime c;
    std::size_t pos = 0;
    if (!ParseInt(s, pos, 4, 4, c.year) || !Expect(s, pos, '-') ||
        !ParseInt(s, pos, 2, 2, c.month) || !Expect(s, pos, '-') ||
        !ParseInt(s, pos, 2, 2, c.day)) {
        return std::nullopt;
    }
    if (pos == s.size()) return c;
    if (s[pos] != ' ' && s[pos] != 'T') return std::nullopt;
    ++pos;
    if (!ParseClock(s, pos, 2, c) || pos != s.size()) return std::nullopt;
    return c;
}

// The month comes first: "3/5/2024 3:07 PM" is 5 March, 15:07. Without a marker the hour is taken
// as read.
std::optional<CivilTime> ParseDeviceStyle(std::string_view s) {
    CivilTime c;
    std::size_t pos = 0;
    if (!ParseInt(s, pos, 1, 2, c.month) || !Expect(s, pos, '/') ||
        !ParseInt(s, pos, 1, 2, c.day) || !Expect(s, pos, '/') || !ParseInt(s, pos, 4, 4, c.year)) {
        return std::nullopt;
    }
    if (pos == s.size()) return c;
    if (!Expect(s, pos, ' ') || !ParseClock(s, pos, 1, c)) return std::nullopt;
    if (pos == s.size()) return c;
    const std::string_view marker = s.substr(pos);
    const bool am = marker == " AM" || marker == " am";
    const bool pm = marker == " PM" || marker == " pm";
    if ((!am && !pm) || c.hour < 1 || c.hour > 12) return std::nullopt;
    // The remainder turns 12 into 0 first, so 12 AM is 0, 12 PM is 12 and 3 PM is 15.
    c.hour = (c.hour % 12) + (pm ? 12 : 0);
    return c;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

namespace {

// "000" .. "999": a number is written a group of three digits at a time.
constexpr auto kDigitGroups = [] {
    std::array<std::array<char, 3>, 1000> groups{};
    for (int i = 0; i < 1000; ++i) {
        groups[static_cast<std::size_t>(i)] = {static_cast<char>('0' + i / 100),
                                               static_cast<char>('0' + i / 10 % 10),
                                               static_cast<char>('0' + i % 10)};
    }
    return groups;
}();

}  // namespace

// Writes backwards from end and returns the first character; no terminating zero is added. 1234567
// yields 567, then 234, then the lead 1: "1,234,567". The caller must provide up to 14 characters
// before end, as -2,147,483,648 takes.
char* Helpers::WriteNumber(int number, char* end) {
    const bool negative = number < 0;
    // Unsigned, so that the lowest int has a magnitude too.
    std::uint32_t magnitude =
        negative ? 0u - static_cast<std::uint32_t>(number) : static_cast<std::uint32_t>(number);
    char* at = end;
    while (magnitude >= 1000) {
        const auto& group = kDigitGroups[magnitude % 1000];
        magnitude /= 1000;
        at -= 3;
        std::memcpy(at, group.data(), 3);
        *--at = ',';
    }
    // The leading group without its leading zeros.
    const auto& lead = kDigitGroups[magnitude];
    const int digits = magnitude >= 100 ? 3 : (magnitude >= 10 ? 2 : 1);
    at -= digits;
    for (int i = 0; i < digits; ++i) at[i] = lead[static_cast<std::size_t>(3 - digits + i)];
    if (negative) *--at = '-';
    return at;
}

std::string Helpers::NumberToString(int number) {
    // Filled from the right: the HUD writes these on every change, so no temporaries.
    char buffer[kNumberTextSize];
    char* end = buffer + sizeof(buffer);
    return std::string(WriteNumber(number, end), end);
}

// Rounds on the shortest decimal text, not on the binary value, with halves going away from zero.
// A whole part of 0 is dropped: 0.25 with one decimal gives ".3". Any count other than 0 or 1
// means two decimals, and infinity or NaN gives "0".
std::string Helpers::NumberToString(float number, int _noOfDecimals) {
    const std::size_t decimals = _noOfDecimals == 0 ? 0 : (_noOfDecimals == 1 ? 1 : 2);
    if (!std::isfinite(number)) return "0";
    std::string whole;
    std::string fraction;
    ShortestDecimal(std::fabs(number), whole, fraction);
    // Pads so that the digit after the last kept one exists, since it decides the rounding.
    fraction.resize(std::max(fraction.size(), decimals + 1), '0');
    const bool roundUp = fraction[decimals] >= '5';
    std::string digits = whole + fraction.substr(0, decimals);
    if (roundUp) IncrementDigits(digits);
    // Split from the right because rounding may add a digit: 9.96 with one decimal goes from "99"
    // to "100" and becomes "10.0".
    whole = digits.substr(0, digits.size() - decimals);
    fraction = digits.substr(digits.size() - decimals);
    if (whole.find_first_not_of('0') == std::string::npos) whole.clear();
    std::string text = decimals == 0 ? whole : whole + "." + fraction;
    // A value rounded to nothing loses its sign: -0.001 with two decimals gives ".00".
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    if (number < 0.0f && !zero) text = "-" + text;
    return text.empty() ? "0" : text;
}

std::string Helpers::ArtefactDescription(const Artefact* _artefact) {
    if (_artefact == nullptr) return "Congratulations, you found a new artefact!";
    int bonus = 0;
    const int hero = Globals::playerStats.selectedChar;
    if (Content::instance != nullptr && hero >= 1 && hero <= Globals::NumberOfCharacters &&
        _artefact->weaponBonus) {
        const int weaponIndex =
            Globals::playerStats.equippedWeapon[static_cast<std::size_t>(hero - 1)];
        if (const Equipment* weapon = Content::instance->FindEquipment(weaponIndex)) {
            bonus = BonusToArtefacts(*weapon);
        }
    }
    std::string text = _artefact->description;
    ReplaceAll(text, "%probab%", NumberToString(_artefact->probability, 1) + "%");
    // The bonus gets its own line, so it is taken out here: strength 12 with bonus 5 reads 7, with
    // "+5" below. 64 bits keep the subtraction from overflowing before the clamp.
    const std::int64_t shown = static_cast<std::int64_t>(_artefact->strength) - bonus;
    ReplaceAll(text, "%strength%",
               NumberToString(static_cast<int>(std::clamp<std::int64_t>(
                   shown, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))));
    if (bonus > 0) text += "\n<color=#0f0>spell bonus +" + NumberToString(bonus) + "</color>";
    return text;
}

// Empty or unreadable text and a date that FromCivil turns down all give MinValue, so a caller
// cannot tell them apart.
DateTime Helpers::StringToDate(std::string_view _dateAsString) {
    const std::string_view s = Trim(_dateAsString);
    if (s.empty()) return DateTime::MinValue();
    std::optional<CivilTime> civil = ParseIsoLike(s);
    if (!civil) civil = ParseDeviceStyle(s);
    if (!civil) return DateTime::MinValue();
    return DateTime::FromCivil(*civil).value_or(DateTime::MinValue());
}

float Helpers::StringToFloat(std::string_view _floatAsString) {
    constexpr float bad = std::numeric_limits<float>::lowest();
    std::string_view s = Trim(_floatAsString);
    // from_chars takes no leading plus, so one is removed first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return bad;
    float value = 0.0f;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used, so "1.5x" fails, and "inf" parses but is refused. Failure
    // returns the lowest float, since 0 is a valid result.
    if (res.ec != std::errc{} || res.ptr != s.data() + s.size() || !std::isfinite(value)) {
        return bad;
    }
    return value;
}

ImageFit Helpers::FitSpriteToImage(std::optional<SpriteSize> _sprite, float _imageSize) {
    // A sprite without area has no proportions: hide the image rather than divide by zero.
    if (!_sprite || !(_sprite->width > 0.0f) || !(_sprite->height > 0.0f) ||
        !std::isfinite(_sprite->width) || !std::isfinite(_sprite->height)) {
        return {};
    }
    // The longer side gets the full image size: 200 by 100 in an image of 50 has ratio 2 and
    // becomes 50 by 25, while 100 by 200 becomes 25 by 50.
    const float r = _sprite->width / _sprite->height;
    if (r < 1.0f) return {true, r * _imageSize, _imageSize};
    return {true, _imageSize, _imageSize / r};
}

}  // namespace ashgrove
