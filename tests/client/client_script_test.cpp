// Client scripts: the harness's commands with screenshot lines in between, in the order
// written; faults name their line, and a screenshot name cannot leave its folder.
#include <gtest/gtest.h>

#include "app/client_command.h"
#include "platform/sdl/fonts.h"

namespace ashgrove {
namespace {

TEST(ClientScript, ScreenshotsTakeTheirPlaceAmongTheCommands) {
    const auto parsed = ParseClientScript(
        "wait 6   # the loading screen\n"
        "screenshot title\n"
        "\n"
        "tap GameScene/TitleScreen/Button\n"
        "screenshot main-menu.1  # after the tap\n"
        "state\n");
    ASSERT_TRUE(std::holds_alternative<std::vector<ClientStep>>(parsed));
    const auto& steps = std::get<std::vector<ClientStep>>(parsed);
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].command.kind, ScriptCommand::Kind::wait);
    EXPECT_TRUE(steps[1].screenshot);
    EXPECT_EQ(steps[1].name, "title");
    EXPECT_EQ(steps[2].command.kind, ScriptCommand::Kind::tap);
    EXPECT_EQ(steps[2].line, 4);
    EXPECT_EQ(steps[3].name, "main-menu.1");
    EXPECT_EQ(steps[4].command.kind, ScriptCommand::Kind::state);
    // Each command keeps its line as written, comment left out: a recording copies it.
    EXPECT_EQ(steps[2].text, "tap GameScene/TitleScreen/Button");
    EXPECT_EQ(steps[0].text, "wait 6   ");
}

TEST(ClientScript, FaultsNameTheirLine) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"screenshot\n", 1, "usage: screenshot <name>"},
        {"wait 1\nscreenshot a b\n", 2, "usage: screenshot <name>"},
        {"screenshot ../escape\n", 1, "a screenshot name is"},
        {"screenshot /etc/passwd\n", 1, "a screenshot name is"},
        {"screenshot ..\n", 1, "a screenshot name is"},
        {"screenshot ok\nscreenshot fine\nwait soon\n", 3, "not a number of seconds"},
        {"screenshot ok\nfly away\n", 2, "unknown command"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseClientScript(c.text);
        ASSERT_TRUE(std::holds_alternative<ScriptError>(parsed)) << c.text;
        const ScriptError& e = std::get<ScriptError>(parsed);
        EXPECT_EQ(e.line, c.line) << c.text;
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
}

TEST(ClientFonts, AMissingFontNamesItsDebianPackage) {
    std::string error;
    EXPECT_FALSE(FindFonts(error, "/nonexistent-root"));
    EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << error;
    EXPECT_NE(error.find("fonts-noto-color-emoji"), std::string::npos) << error;
    EXPECT_NE(error.find("/nonexistent-root/usr/share/fonts"), std::string::npos) << error;
    // The test machine has both (the test command installs them).
    const auto found = FindFonts(error);
    ASSERT_TRUE(found) << error;
    EXPECT_NE(found->text.find("DejaVuSans.ttf"), std::string::npos);
}

}  // namespace
}  // namespace ashgrove
