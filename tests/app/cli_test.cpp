// The ashgrove binary as a user runs it: exit codes and what it prints.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace ashgrove {
namespace {

// The exit code stays -1 when the pipe cannot be opened or the command does not exit normally,
// which matches neither the 0 nor the 2 the tests expect.
struct CliRun {
    int exitCode = -1;
    std::string out;
};

// Runs the binary with its output and errors together.
CliRun RunAshgrove(const std::string& args) {
    // popen hands back only standard output, so the redirection is needed for error messages to
    // reach out. The line goes through a shell, which splits args at spaces.
    const std::string command = std::string(ASHGROVE_BINARY) + " " + args + " 2>&1";
    CliRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // The output is read to its end before pclose waits for the process. Appending exactly n bytes
    // matters because the buffer is not ended by a zero.
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    // The status from pclose is a wait status, not the exit code itself, and WEXITSTATUS means
    // something only after a normal exit. On Linux, exit code 2 arrives here as 512.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Each test writes a script into its own temporary folder, runs the real binary on it with the
// fixture content, and judges the run by its exit code and printed text or JSON.
class Cli : public ::testing::Test {
  protected:
    // A folder of its own for each run, so that two builds' tests may run side by side.
    void SetUp() override {
        std::string name =
            (std::filesystem::temp_directory_path() /
             ("ashgrove-cli-" +
              std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
              "-XXXXXX"))
                .string();
        // mkdtemp needs the name to end in six X characters and overwrites them in place, so name
        // must be a writable string and is copied to dir only afterwards.
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Every call writes the same test.script, so a script has to be run before the next one is
    // written. The temporary stream closes at the end of its statement, which puts the text on
    // disk before the binary opens it.
    std::string WriteScript(const std::string& text) {
        const auto path = dir / "test.script";
        std::ofstream(path) << text;
        return path.string();
    }
    // The leading space lets callers append this straight after other arguments.
    std::string Content() const { return std::string(" --content ") + ASHGROVE_FIXTURES "/content"; }

    std::filesystem::path dir;
};

TEST_F(Cli, VersionAndHelp) {
    const CliRun version = RunAshgrove("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(version.out.rfind("ashgrove ", 0), 0u) << version.out;
    const CliRun help = RunAshgrove("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* command : {"play", "script", "store"}) {
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    }
}

TEST_F(Cli, ScriptWalksTheTitleIntoTheMainMenuAndShowsANewGame) {
    // The fixed time and the seed keep the run repeatable. Six seconds get past the loading
    // screen, and 1.5 s after the tap let the title fade into the menu.
    const std::string script = WriteScript(
        "now 2024-03-05T09:00:00+02:00\n"
        "wait 6\n"
        "tap GameScene/TitleScreen/Button\n"
        "wait 1.5\n"
        "state\n");
    const CliRun run = RunAshgrove("script " + script + " --seed 7" + Content());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // The whole output must be one JSON value; a stray warning would make the parse throw and fail
    // the test.
    const nlohmann::json state = nlohmann::json::parse(run.out);
    EXPECT_EQ(state["playerStats"]["gold"], 50);
    EXPECT_EQ(state["playerStats"]["level"], nlohmann::json({1, 1, 1, 1, 1}));
    EXPECT_EQ(state["playerStats"]["HP"], nlohmann::json({45, 40, 35, 30, 30}));
    EXPECT_EQ(state["playerStats"]["unlockedCharacter"], nlohmann::json({1, 0, 0, 0, 0}));
    EXPECT_EQ(state["run"]["SeasonIndex"], 1);
    EXPECT_EQ(state["windows"]["MainMenu"], true);
    EXPECT_EQ(state["windows"]["TitleScreen"], false);
}

TEST_F(Cli, ScriptTapsTilesOfARunAndShowsTheFloor) {
    const std::string script = WriteScript(
        "wait 6\ntap GameScene/TitleScreen/Button\nwait 1.5\nstart 1\nwait 3\nstate\n");
    // This first run only finds out how the floor is laid out. The second run uses the same seed
    // and the same opening steps, so the tile chosen here is there again.
    const CliRun run = RunAshgrove("script " + script + " --seed 3" + Content());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json state = nlohmann::json::parse(run.out);
    ASSERT_TRUE(state.contains("floor")) << run.out;
    EXPECT_EQ(state["run"]["actualDungeonFloor"], 1);
    EXPECT_EQ(state["fight"]["fighting"], false);
    EXPECT_EQ(state["hero"]["HP"], 45);

    // Tap the first tile that answers taps twice: uncover it, then take what it holds.
    const nlohmann::json* reachable = nullptr;
    for (const auto& tile : state["floor"]["tiles"]) {
        if (tile["taps"] == true) {
            reachable = &tile;
            break;
        }
    }
    ASSERT_NE(reachable, nullptr);
    // For row 2, column 4 this gives "tile 2 4", followed by a wait of 2 s so that the tap can
    // take effect before the state is printed.
    const std::string tap = "tile " + std::to_string((*reachable)["row"].get<int>()) + " " +
                            std::to_string((*reachable)["column"].get<int>()) + "\nwait 2\n";
    // The last line is meant to fail: it comes after state, so one run shows both the changed
    // floor and the error for a tile outside the grid.
    const CliRun played = RunAshgrove(
        "script " +
        WriteScript("wait 6\ntap GameScene/TitleScreen/Button\nwait 1.5\nstart 1\nwait 3\n" + tap +
                    "state\ntile 9 9\n") +
        " --seed 3" + Content());
    EXPECT_EQ(played.exitCode, 2);
    EXPECT_NE(played.out.find("tile 9 9: outside the floor's grid"), std::string::npos) << played.out;
    // The state fills the first line and the error text follows it, so only the part before the
    // first line break is parsed.
    const nlohmann::json after = nlohmann::json::parse(played.out.substr(0, played.out.find('\n')));
    // Starting from false also fails the test when the tapped tile is missing from the second
    // floor.
    bool uncovered = false;
    for (const auto& tile : after["floor"]["tiles"]) {
        if (tile["row"] == (*reachable)["row"] && tile["column"] == (*reachable)["column"]) {
            uncovered = tile["state"] != "enabled";
        }
    }
    EXPECT_TRUE(uncovered) << after["floor"].dump();
}

TEST_F(Cli, BadScriptsStopWithExitCodeTwoAndNameTheLine) {
    // The first case is refused while the script is parsed and carries the line as ":2:". The
    // other two parse well and fail while running, with "line N:" in front. All must end with the
    // same exit code.
    const struct {
        const char* script;
        const char* message;
    } cases[] = {
        {"state\njump 3\n", ":2: unknown command: jump"},
        {"wait 1\ntap GameScene/Nowhere\n", "line 2: tap GameScene/Nowhere: not found"},
        {"start 1\n", "line 1: start: the main menu is not up yet"},
    };
    for (const auto& c : cases) {
        const CliRun run = RunAshgrove("script " + WriteScript(c.script) + Content());
        EXPECT_EQ(run.exitCode, 2) << c.script;
        EXPECT_NE(run.out.find(c.message), std::string::npos) << run.out;
    }
}

TEST_F(Cli, BrokenContentOrSettingsStopStartUpWithAMessage) {
    // The test's own folder holds nothing but the script, so it serves as a content folder without
    // content.
    const CliRun noContent = RunAshgrove("script " + WriteScript("state\n") + " --content " + dir.string());
    EXPECT_EQ(noContent.exitCode, 2);
    EXPECT_NE(noContent.out.find("cannot start with this content"), std::string::npos) << noContent.out;

    // Settings are read from the data folder. The link is not a web address, and the message must
    // name the key so that a user can find the entry.
    std::ofstream(dir / "settings.json") << R"({"facebookLink": "file:///etc/passwd"})";
    const CliRun badSetting = RunAshgrove("script " + WriteScript("state\n") + " --data-dir " + dir.string() + Content());
    EXPECT_EQ(badSetting.exitCode, 2);
    EXPECT_NE(badSetting.out.find("facebookLink"), std::string::npos) << badSetting.out;
}

TEST_F(Cli, AScriptOnADataFolderKeepsWhatItSaved) {
    // This folder does not exist yet; the binary has to create it.
    const std::string data = " --data-dir " + (dir / "data").string();
    const std::string script = WriteScript("wait 6\ntap GameScene/TitleScreen/Button\nwait 1.5\nstart 2\nwait 1\n");
    ASSERT_EQ(RunAshgrove("script " + script + data + Content()).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data"));
    // The script file is rewritten only after the first run has ended. Both runs share the data
    // folder, and that is all that links them.
    const CliRun again = RunAshgrove("script " + WriteScript("wait 1\nstate\n") + data + Content());
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(nlohmann::json::parse(again.out)["playerStats"]["selectedChar"], 1);
}

}  // namespace
}  // namespace ashgrove
