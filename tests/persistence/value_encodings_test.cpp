/*
 * Pins the exact texts that saved arrays, dates and bytes turn into, and what is read back from
 * texts that are short, damaged or out of range. Arrays are forgiving: a block that cannot be read
 * becomes 0 and its neighbours keep their places. Dates and Base64 are strict: a bad text gives no
 * value at all. Dates also depend on the clock passed in, whose offset in minutes converts between
 * local time and UTC.
 */
#include "persistence/value_encodings.h"

#include <gtest/gtest.h>

#include <limits>

#include "persistence/base64.h"

namespace ashgrove {
namespace {

// Indexes start at 1, so index i begins at character (i - 1) * 5: 345 at index 3 fills characters
// 10 to 14 as "00345". The text length follows from the highest index and not from the vector, so
// 0 gives an empty text even with values at hand.
TEST(IndexedArray, WritesFiveDigitBlocksForEveryIndex) {
    EXPECT_EQ(EncodeIndexedArray(4, {12, 0, 345, 0}), "00012000000034500000");
    // Elements past the end of a short array are written as zero blocks.
    EXPECT_EQ(EncodeIndexedArray(3, {7}), "000070000000000");
    EXPECT_EQ(EncodeIndexedArray(0, {1, 2}), "");
}

// Six digits or a minus sign would shift all that follows, so 123456 becomes 99999 and -5 becomes
// 00000, and 42 is still found at index 3.
TEST(IndexedArray, ClampsValuesThatDoNotFitABlockSoLaterBlocksStayInPlace) {
    const std::string text = EncodeIndexedArray(3, {123456, -5, 42});
    EXPECT_EQ(text, "999990000000042");
    const std::vector<int> back = DecodeIndexedArray(text, 3, {});
    EXPECT_EQ(back, (std::vector<int>{99999, 0, 42}));
    EXPECT_EQ(EncodeIndexedArray(2, {std::numeric_limits<int>::min(), 99999}), "0000099999");
}

TEST(IndexedArray, ReadsWithTheIndexFilterAndDefaultsForWhatItCannotRead) {
    // The filter is asked with the index counted from 1; a refused index keeps its place in the
    // result and reads as 0.
    const auto noThree = [](int i) { return i != 3; };
    struct Case {
        const char* text;
        int highest;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"00012000000034500000", 4, {12, 0, 0, 0}},  // index 3 has no definition any more
        {"0001200000", 4, {12, 0, 0, 0}},            // shorter than the array
        {"000120000", 2, {12, 0}},                   // partial last block
        {"0001x00002", 2, {0, 2}},                   // a block with a non-digit
        {"-0012 00010", 2, {0, 0}},                  // a sign or a space is not a digit
        {"", 2, {0, 0}},
        {"000010000200004", 1, {1}},  // blocks past the highest index are ignored
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeIndexedArray(c.text, c.highest, noThree), c.expected) << c.text;
    }
    // A negative highest index counts as an empty array.
    EXPECT_TRUE(DecodeIndexedArray("00001", -3, noThree).empty());
}

// Here the vector's own length sets the number of blocks when writing, while reading takes the
// wanted count and fills up or cuts off to match it.
TEST(ByteArray, WritesAndReadsThreeDigitBlocks) {
    EXPECT_EQ(EncodeByteArray({1, 3, 50, 0, 0}), "001003050000000");
    EXPECT_EQ(EncodeByteArray({255}), "255");
    struct Case {
        const char* text;
        int count;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"001003050", 5, {1, 3, 50, 0, 0}},
        {"00100", 2, {1, 0}},      // partial last block
        {"256255", 2, {0, 255}},   // above a byte
        {"0a1002", 2, {0, 2}},     // not digits
        {"001002003", 2, {1, 2}},  // longer than the array
        {"", 1, {0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeByteArray(c.text, c.count), c.expected) << c.text;
    }
}

class DateTextTest : public ::testing::Test {
  protected:
    // The device is at UTC+1.
    FixedClock clock{DateTime{}, 60};
    // The date is fixed and valid, so the result can be dereferenced unchecked; tests vary the
    // hour and the kind.
    static DateTime At(int h, DateTimeKind kind) {
        return *DateTime::FromCivil({2024, 1, 15, h, 0, 0, 0}, kind);
    }
};

// 10:00 at UTC+1 is 9:00 UTC, or 638409060000000000 ticks. The local mark is the top bit, which
// makes the signed number negative: 638409060000000000 - 2^63 = -8584962976854775808.
TEST_F(DateTextTest, LocalTimesAreStoredAsUtcWithTheLocalBit) {
    EXPECT_EQ(EncodeDateText(At(10, DateTimeKind::local), clock), "-8584962976854775808");
    const std::optional<DateTime> back = DecodeDateText("-8584962976854775808", clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, DateTimeKind::local);
    EXPECT_EQ(back->ticks, At(10, DateTimeKind::local).ticks);
    // Read on a device that moved to UTC-5: the same instant in its new local time.
    FixedClock moved{DateTime{}, -300};
    EXPECT_EQ(DecodeDateText("-8584962976854775808", moved)->ticks,
              At(4, DateTimeKind::local).ticks);
}

// The ticks are written without offset or mark, so 10:00 stays 10:00 whatever the clock says. One
// hour is 36000000000 ticks, the difference between the two texts here.
TEST_F(DateTextTest, TimesWithoutAKindStayAsTheyStand) {
    EXPECT_EQ(EncodeDateText(At(10, DateTimeKind::unspecified), clock), "638409096000000000");
    const std::optional<DateTime> back = DecodeDateText("638409096000000000", clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, DateTimeKind::unspecified);
    EXPECT_EQ(back->ticks, 638409096000000000);
    // Adding hours keeps the kind, so the next write is kind-less again.
    EXPECT_EQ(EncodeDateText(back->AddHours(1), clock), "638409132000000000");
}

// UTC is marked by bit 62, which leaves the number positive, and the clock's offset is not
// applied.
TEST_F(DateTextTest, UtcTimesCarryTheirOwnBit) {
    const DateTime utc = At(9, DateTimeKind::utc);
    const std::string text = EncodeDateText(utc, clock);
    EXPECT_EQ(text, std::to_string(638409060000000000 + (std::int64_t{1} << 62)));
    const std::optional<DateTime> back = DecodeDateText(text, clock);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, DateTimeKind::utc);
    EXPECT_EQ(back->ticks, utc.ticks);
}

TEST_F(DateTextTest, RefusesTextsThatAreNotADate) {
    // The ticks below the marks are a valid date, so the refusal is due to both marks being set.
    // The sum is built unsigned because 3 << 62 does not fit a signed 64-bit number.
    const std::string bothBits =
        std::to_string(static_cast<std::int64_t>((std::uint64_t{3} << 62) | 638409060000000000ull));
    const std::string pastTheEnd = std::to_string(DateTime::maxTicks + 1);
    for (const std::string& bad : {std::string(""), std::string("abc"), std::string("12 "),
                                   std::string(" 12"), std::string("+12"), std::string("1.5"),
                                   std::string("99999999999999999999"), bothBits, pastTheEnd}) {
        EXPECT_FALSE(DecodeDateText(bad, clock)) << bad;
    }
    // The limit is inclusive: the largest tick count is still a date, one more is not.
    EXPECT_TRUE(DecodeDateText(std::to_string(DateTime::maxTicks), clock));
}

// Lengths 0 to 5 leave 0, 1 or 2 bytes after the last full group of three, giving no padding, "=="
// or "=". Empty text must decode to an empty vector, which is different from a refusal.
TEST(Base64, RoundTripsEveryTailLength) {
    const std::vector<std::uint8_t> bytes = {0x00, 0xff, 0x10, 0x80, 0x7f};
    const char* expected[] = {"", "AA==", "AP8=", "AP8Q", "AP8QgA==", "AP8QgH8="};
    for (std::size_t n = 0; n <= bytes.size(); ++n) {
        const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + static_cast<long>(n));
        EXPECT_EQ(Base64Encode(head), expected[n]);
        EXPECT_EQ(Base64Decode(expected[n]), head);
    }
    // A line break inside the text is skipped and does not count towards the groups of four.
    EXPECT_EQ(Base64Decode("AP8Q\ngA=="), (std::vector<std::uint8_t>{0, 0xff, 0x10, 0x80}));
}

// Covers incomplete groups, padding in the wrong place or in excess, data after padding, and a
// character outside the alphabet.
TEST(Base64, RefusesBrokenText) {
    for (const char* bad : {"A", "AAA", "AA=A", "====", "A===", "AA==AA==", "AA*A", "AAAA="}) {
        EXPECT_FALSE(Base64Decode(bad)) << bad;
    }
}

}  // namespace
}  // namespace ashgrove
