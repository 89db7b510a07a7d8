// A game played in the real window with --record replays headless to the same state: the
// recording holds the seed, the start time, each tap by node path and the frames between them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/script_runner.h"

namespace ashgrove {
namespace {

std::string RunShell(const std::string& command, int& exitCode) {
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The last line that is a state line (screenshot lines and log lines left out).
std::string LastState(const std::string& out) {
    std::string state;
    for (const std::string& line : Lines(out)) {
        if (line.rfind("{\"playerStats\"", 0) == 0 || line.rfind("{\"ads\"", 0) == 0) state = line;
    }
    return state;
}

class ClientRecording : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-record-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ClientRecording, AGamePlayedInTheWindowReplaysHeadlessToTheSameState) {
    int code = -1;
    if (RunShell("command -v xvfb-run", code), code != 0) GTEST_SKIP() << "xvfb-run is missing";
    const std::filesystem::path record = dir / "game.script";
    const std::string command =
        "xvfb-run -a -n " + std::to_string(100 + (getpid() + 400) % 800) +
        " -s '-screen 0 1280x1024x24' env SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software "
        "ASAN_OPTIONS=detect_leaks=0 " +
        std::string(ASHGROVE_CLIENT_DRIVER) + " --script " + ASHGROVE_CLIENT_TESTS +
        "/client_record_script.txt --screenshot-dir " + (dir / "shots").string() + " --content " +
        ASHGROVE_CONTENT + " --seed 7 --record " + record.string();
    const std::string played = RunShell(command, code);
    ASSERT_EQ(code, 0) << played;
    const std::string clientState = LastState(played);
    ASSERT_FALSE(clientState.empty()) << played;
    // The game went where the script took it: into a fight with the snake.
    const nlohmann::json state = nlohmann::json::parse(clientState);
    EXPECT_EQ(state["run"]["actualDungeon"], 1);
    EXPECT_LT(state["hero"]["HP"].get<int>(), state["hero"]["initialHP"].get<int>()) << clientState;

    // The recording: seed and start first, taps by the path of the node they landed on, waits
    // in whole frames, a state line last; nothing it could not repeat.
    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    const std::vector<std::string> lines = Lines(text.str());
    std::vector<std::string> commands;
    for (const std::string& line : lines) {
        if (!line.empty() && line[0] != '#') commands.push_back(line);
    }
    ASSERT_GE(commands.size(), 4u) << text.str();
    EXPECT_EQ(commands[0], "seed 7");
    EXPECT_EQ(commands[1], "now 2024-03-05T09:00:00+02:00");
    EXPECT_EQ(commands.back(), "state");
    EXPECT_EQ(text.str().find("not repeatable"), std::string::npos) << text.str();
    std::vector<std::string> taps;
    for (const std::string& line : commands) {
        if (line.rfind("tap ", 0) == 0) taps.push_back(line.substr(4));
        if (line.rfind("wait ", 0) == 0) {
            const double frames = std::stod(line.substr(5)) * 60.0;
            EXPECT_NEAR(frames, std::round(frames), 1e-6) << line;
        }
    }
    const std::vector<std::string> expected = {
        "GameScene/TitleScreen/Button",
        "GameScene/MainMenu/Play",
        "GameScene/DungeonList/Panel/Viewport/Content/Dungeon1",
        "GameScene/Dungeon/Tiles/Tile_1_2",
        "GameScene/Dungeon/Tiles/Tile_1_1",
        "GameScene/Dungeon/Tiles/Tile_1_1"};
    EXPECT_EQ(taps, expected) << text.str();

    // Headless, from the recording alone (another seed on the command line changes nothing).
    CommonOptions options;
    options.contentDir = ASHGROVE_CONTENT;
    std::ostringstream out, err;
    ASSERT_EQ(RunScriptCommand(record.string(), 99, "", options, out, err), 0) << err.str();
    EXPECT_EQ(LastState(out.str()), clientState);
}

}  // namespace
}  // namespace ashgrove
