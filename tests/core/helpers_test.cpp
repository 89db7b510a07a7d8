// Number and date texts, artefact descriptions and image fitting.
#include "core/helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>

#include "combat/artefact.h"
#include "rules_fixture.h"

namespace ashgrove {
namespace {

struct IntCase {
    int number;
    const char* text;
};
class IntTextTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntTextTest, GroupsDigitsInThrees) {
    EXPECT_EQ(Helpers::NumberToString(GetParam().number), GetParam().text);
}

// 1005 and 100020 check that zeros inside a group are kept, and -999 that no comma follows the
// sign. INT_MIN has a magnitude of 2147483648, one more than an int can hold, so negating it as an
// int would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, IntTextTest,
                         ::testing::Values(IntCase{0, "0"}, IntCase{7, "7"}, IntCase{42, "42"},
                                           IntCase{999, "999"}, IntCase{1000, "1,000"},
                                           IntCase{1005, "1,005"}, IntCase{100020, "100,020"},
                                           IntCase{1234567, "1,234,567"}, IntCase{-1234, "-1,234"},
                                           IntCase{-999, "-999"},
                                           IntCase{INT_MIN, "-2,147,483,648"}));

struct FloatCase {
    float number;
    int decimals;
    const char* text;
};
class FloatTextTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatTextTest, FixedDecimalsWithoutLeadingZero) {
    EXPECT_EQ(Helpers::NumberToString(GetParam().number, GetParam().decimals), GetParam().text)
        << GetParam().number << " with " << GetParam().decimals;
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. 2.675f is stored slightly below
// 2.675 and must still give 2.68, so rounding the exact stored value is not enough. The zero
// before the point is dropped only when decimals follow, a result of zero carries no minus sign,
// and 7 decimals are cut to two. Unlike the int version there are no commas, 1e10 must not pass
// through an int, and NaN reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FloatTextTest,
    ::testing::Values(FloatCase{0.5f, 1, ".5"}, FloatCase{0.4f, 0, "0"}, FloatCase{0.5f, 0, "1"},
                      FloatCase{2.5f, 0, "3"}, FloatCase{-2.5f, 0, "-3"}, FloatCase{0.25f, 1, ".3"},
                      FloatCase{-0.25f, 1, "-.3"}, FloatCase{2.675f, 2, "2.68"},
                      FloatCase{12.345f, 2, "12.35"}, FloatCase{3.0f, 1, "3.0"},
                      FloatCase{3.0f, 2, "3.00"}, FloatCase{5.0f, 7, "5.00"},
                      FloatCase{1234.5f, 1, "1234.5"}, FloatCase{0.999f, 2, "1.00"},
                      FloatCase{9.96f, 1, "10.0"}, FloatCase{-0.4f, 0, "0"},
                      FloatCase{0.0f, 1, ".0"}, FloatCase{0.05f, 2, ".05"},
                      FloatCase{1e10f, 0, "10000000000"},
                      FloatCase{std::numeric_limits<float>::quiet_NaN(), 1, "0"}));

using ArtefactDescriptionTest = testing::RulesTest;

TEST_F(ArtefactDescriptionTest, NoArtefactCongratulates) {
    EXPECT_EQ(Helpers::ArtefactDescription(nullptr), "Congratulations, you found a new artefact!");
}

TEST_F(ArtefactDescriptionTest, ShowsStrengthWithoutTheWeaponsShareAndAGreenBonusLine) {
    // Hero 1's weapon (index 1, addon 0.5) at level 8 adds 4.
    Globals::playerStats.equipmentLevels.assign(20, 0);
    // Element 0 belongs to item 1, and a stored 7 means level 8. The weapon therefore adds 8 * 0.5
    // = 4, and the strength of 12 is shown as 8 with the other 4 on the bonus line.
    Globals::playerStats.equipmentLevels[0] = 7;
    Artefact a;
    a.index = 1;
    a.description = "Hits %strength% at %probab% (%strength%)";
    // 12.25 is exact in binary, so the 12.3 in the text comes from rounding the half away from
    // zero.
    a.probability = 12.25f;
    a.strength = 12;
    EXPECT_EQ(Helpers::ArtefactDescription(&a),
              "Hits 8 at 12.3% (8)\n<color=#0f0>spell bonus +4</color>");
    // Without the weapon bonus nothing is split off: the text shows the full 12 and has no second
    // line.
    a.weaponBonus = false;
    EXPECT_EQ(Helpers::ArtefactDescription(&a), "Hits 12 at 12.3% (12)");
    // Only the weapon counts here, not the shield (index 4, addon 1).
    a.weaponBonus = true;
    Globals::playerStats.equipmentLevels[0] = 0;
    Globals::playerStats.equipmentLevels[3] = 9;
    EXPECT_EQ(Helpers::ArtefactDescription(&a), "Hits 12 at 12.3% (12)");
}

struct DateCase {
    const char* text;
    int year, month, day, hour, minute, second;  // year 0: the smallest date
};
// Year 0 can serve as the mark for a refused text because no accepted case uses it; even
// 0000-01-01 is expected to be refused.
constexpr DateCase Bad(const char* text) {
    return {text, 0, 0, 0, 0, 0, 0};
}
class StringToDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(StringToDateTest, ParsesIsoAndDeviceTexts) {
    const DateCase c = GetParam();
    const DateTime parsed = Helpers::StringToDate(c.text);
    if (c.year == 0) {
        EXPECT_EQ(parsed, DateTime::MinValue()) << c.text;
        // Leaving here keeps year 0 away from FromCivil, whose result is dereferenced without a
        // check.
        return;
    }
    const DateTime expected =
        *DateTime::FromCivil({c.year, c.month, c.day, c.hour, c.minute, c.second, 0});
    EXPECT_EQ(parsed, expected) << c.text << " read as " << parsed.ToIso8601();
}

// Dashed dates need two-digit months and days and may carry a time after a blank or a T. Slashed
// dates put the month first and need no padding. With AM or PM the hour must be 1 to 12, so 12 AM
// becomes 0, 12 PM stays 12, and 13 PM and 0 AM are refused; without them the hour is read on the
// 24-hour clock. Blanks around the text are ignored, but other trailing characters are not.
INSTANTIATE_TEST_SUITE_P(
    Cases, StringToDateTest,
    ::testing::Values(DateCase{"2024-03-05", 2024, 3, 5, 0, 0, 0},
                      DateCase{"2024-03-05 14:30", 2024, 3, 5, 14, 30, 0},
                      DateCase{"2024-03-05T14:30:15", 2024, 3, 5, 14, 30, 15},
                      DateCase{"  2024-02-29 23:59:59 ", 2024, 2, 29, 23, 59, 59},
                      DateCase{"3/5/2024 2:30:15 PM", 2024, 3, 5, 14, 30, 15},
                      DateCase{"12/31/2023 12:00:00 AM", 2023, 12, 31, 0, 0, 0},
                      DateCase{"12/31/2023 12:00:00 PM", 2023, 12, 31, 12, 0, 0},
                      DateCase{"3/5/2024 14:30:00", 2024, 3, 5, 14, 30, 0},
                      DateCase{"11/20/2025", 2025, 11, 20, 0, 0, 0}, Bad(""), Bad("2023-02-29"),
                      Bad("2024-13-01"), Bad("hello"), Bad("3/5/2024 13:00:00 PM"),
                      Bad("3/5/2024 0:10:00 AM"), Bad("2024-03-05 25:00"), Bad("2024-03-05x"),
                      Bad("2024-3-5"), Bad("0000-01-01")));

struct FloatParseCase {
    const char* text;
    float value;
};
class StringToFloatTest : public ::testing::TestWithParam<FloatParseCase> {};

TEST_P(StringToFloatTest, ParsesOrGivesTheLowestFloat) {
    EXPECT_EQ(Helpers::StringToFloat(GetParam().text), GetParam().value) << GetParam().text;
}

// The lowest float marks a text that could not be read. 1e39 is refused because the largest float
// is about 3.4e38. The words nan and inf are refused too, although common number parsers accept
// them; a NaN result would also fail EXPECT_EQ, since NaN is unequal to itself.
constexpr float kLowest = std::numeric_limits<float>::lowest();
INSTANTIATE_TEST_SUITE_P(
    Cases, StringToFloatTest,
    ::testing::Values(FloatParseCase{"1.5", 1.5f}, FloatParseCase{" -2.25 ", -2.25f},
                      FloatParseCase{"+3", 3.0f}, FloatParseCase{"1e-3", 0.001f},
                      FloatParseCase{"abc", kLowest}, FloatParseCase{"", kLowest},
                      FloatParseCase{"1.5x", kLowest}, FloatParseCase{"1e39", kLowest},
                      FloatParseCase{"nan", kLowest}, FloatParseCase{"inf", kLowest},
                      FloatParseCase{"++1", kLowest}, FloatParseCase{"1,5", kLowest}));

// One factor scales both sides, which keeps the proportions: 50 by 100 fitted to 80 uses 80 / 100
// = 0.8 and gives 40 by 80, while 200 by 100 uses 0.4 and gives 80 by 40. No sprite at all means
// nothing is shown.
TEST(FitSpriteToImageTest, TheLongerSideBecomesTheImageSize) {
    EXPECT_FALSE(Helpers::FitSpriteToImage(std::nullopt, 80.0f).shown);
    const ImageFit tall = Helpers::FitSpriteToImage(SpriteSize{50, 100}, 80.0f);
    EXPECT_TRUE(tall.shown);
    EXPECT_FLOAT_EQ(tall.width, 40.0f);
    EXPECT_FLOAT_EQ(tall.height, 80.0f);
    const ImageFit wide = Helpers::FitSpriteToImage(SpriteSize{200, 100}, 80.0f);
    EXPECT_FLOAT_EQ(wide.width, 80.0f);
    EXPECT_FLOAT_EQ(wide.height, 40.0f);
    const ImageFit square = Helpers::FitSpriteToImage(SpriteSize{30, 30}, 80.0f);
    EXPECT_FLOAT_EQ(square.width, 80.0f);
    EXPECT_FLOAT_EQ(square.height, 80.0f);
    // A sprite without area has no proportions: hidden instead of a division by zero.
    EXPECT_FALSE(Helpers::FitSpriteToImage(SpriteSize{0, 100}, 80.0f).shown);
    EXPECT_FALSE(Helpers::FitSpriteToImage(SpriteSize{100, 0}, 80.0f).shown);
}

}  // namespace
}  // namespace ashgrove
