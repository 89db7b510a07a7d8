// Colour parsing and the rich-text tags of the game's texts.
#include "platform/rich_text.h"

#include <gtest/gtest.h>

namespace ashgrove {
namespace {

// Checks colour parsing, the splitting of tagged text into coloured runs, and the removal of tags,
// mostly as tables of input and expected output. The later tests build on the first, since they
// take their expected colours from Color::Parse.
TEST(ColorTest, ParsesHexFormsAndNames) {
    struct Case {
        const char* text;
        const char* hex;  // nullptr: refused
    };
    // Short forms double each digit and a missing alpha becomes FF: #F008 gives FF000088 and #FF8
    // gives FFFF88FF. Five digits fit none of the accepted lengths.
    for (Case c :
         {Case{"#FF8", "#FFFF88FF"}, Case{"#0f0", "#00FF00FF"}, Case{"#12345678", "#12345678"},
          Case{"#A0B0C0", "#A0B0C0FF"}, Case{"#F008", "#FF000088"}, Case{"red", "#FF0000FF"},
          Case{"Yellow", "#FFFF00FF"}, Case{"#12345", nullptr}, Case{"#GGG", nullptr},
          Case{"#", nullptr}, Case{"", nullptr}, Case{"redd", nullptr}}) {
        auto parsed = Color::Parse(c.text);
        if (!c.hex) {
            EXPECT_FALSE(parsed) << c.text;
        } else {
            // Has to be an ASSERT, because the next line dereferences the result.
            ASSERT_TRUE(parsed) << c.text;
            EXPECT_EQ(parsed->ToHex(), c.hex) << c.text;
        }
    }
}

TEST(RichTextTest, SplitsIntoColouredRuns) {
    Color base = Color::White();
    Color yellow = *Color::Parse("#FF8");
    Color green = *Color::Parse("#0f0");
    auto runs = SplitRichText("Gold <color=#FF8>+12 <color=#0f0>x2</color>!</color> done", base);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (TextRun{"Gold ", base}));
    EXPECT_EQ(runs[1], (TextRun{"+12 ", yellow}));
    // Colours nest: closing the green tag returns to yellow, not to the base colour.
    EXPECT_EQ(runs[2], (TextRun{"x2", green}));
    EXPECT_EQ(runs[3], (TextRun{"!", yellow}));
    EXPECT_EQ(runs[4], (TextRun{" done", base}));
}

TEST(RichTextTest, StripsKnownTagsAndKeepsEverythingElse) {
    struct Case {
        const char* in;
        const char* out;
    };
    // An unknown colour leaves its opening tag in the text, yet the closing tag is still removed.
    // A tag that is never finished stays as it is.
    for (Case c :
         {Case{"<color=#FF8>{0}</color>", "{0}"}, Case{"<color=red>HP</color> 5", "HP 5"},
          Case{"<b>bold</b> <i>it</i> <size=30>big</size>", "bold it big"},
          Case{"I <3 you", "I <3 you"}, Case{"<color=nonsense>x</color>", "<color=nonsense>x"},
          Case{"open <color=#fff", "open <color=#fff"}, Case{"<color=\"#0f0\">q</color>", "q"},
          Case{"    critical", "    critical"}, Case{"", ""}}) {
        EXPECT_EQ(StripRichText(c.in), c.out) << c.in;
    }
}

}  // namespace
}  // namespace ashgrove
