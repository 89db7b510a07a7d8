// The real client end to end: a scripted game in the window on a virtual display, checked by
// its screenshots; and the message without a display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "png_reader.h"

namespace ashgrove {
namespace {

struct ShellRun {
    int exitCode = -1;
    std::string out;
};

ShellRun Shell(const std::string& command) {
    ShellRun run;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// In the sanitizer build, the X, D-Bus and GL libraries that SDL loads and unloads keep a
// few allocations to the end that the leak checker reports without a frame of ours; the
// client run checks everything else (the in-process tests keep the leak check).
constexpr const char* kNoLeakCheckOfSystemLibraries = "ASAN_OPTIONS=detect_leaks=0 ";

// Test programs run side by side: each looks for a free display from a number of its own,
// so that two of them do not race for the same one.
std::string XvfbRun() {
    return "xvfb-run -a -n " + std::to_string(100 + getpid() % 800);
}

bool HaveXvfbRun() {
    return Shell("command -v xvfb-run").exitCode == 0;
}

// A picture that shows something: many colours, and no single colour almost everywhere.
void ExpectNotBlank(const test::Picture& pic, const std::string& name) {
    std::map<std::uint32_t, std::size_t> counts;
    for (std::size_t i = 0; i + 3 < pic.rgba.size(); i += 4) {
        const std::uint32_t c =
            (std::uint32_t{pic.rgba[i]} << 16) | (pic.rgba[i + 1] << 8) | pic.rgba[i + 2];
        ++counts[c];
    }
    std::size_t most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    const std::size_t pixels = pic.rgba.size() / 4;
    EXPECT_GE(counts.size(), 16u) << name << " has almost no colours";
    EXPECT_LT(most, pixels * 95 / 100) << name << " is one colour";
}

double DifferentPixels(const test::Picture& a, const test::Picture& b) {
    std::size_t differ = 0;
    for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        int d = 0;
        for (int k = 0; k < 3; ++k) d += std::abs(int{a.rgba[i + k]} - int{b.rgba[i + k]});
        if (d > 24) ++differ;
    }
    return static_cast<double>(differ) / static_cast<double>(a.rgba.size() / 4);
}

class ClientEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("ashgrove-client-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

TEST_F(ClientEndToEnd, WithoutADisplayPlaySaysSoAndHowToRunItUnderXvfb) {
    const ShellRun run =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(ASHGROVE_CLIENT_DRIVER) +
              " --content " + ASHGROVE_CONTENT + " --data-dir " + dir.string());
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find("no display"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("xvfb-run -a ashgrove play"), std::string::npos) << run.out;
    // Nothing was started, so nothing was saved.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// The script's `state` lines, in order (screenshot lines are JSON too, and left out).
std::vector<nlohmann::json> StateLines(const std::string& out) {
    std::vector<nlohmann::json> states;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("{\"screenshot\"", 0) == 0 || line.rfind("{", 0) != 0) continue;
        states.push_back(nlohmann::json::parse(line, nullptr, false));
    }
    return states;
}

TEST_F(ClientEndToEnd, ABenchmarkIsNotRecorded) {
    const std::string record = (dir / "bench.script").string();
    for (const char* benchmark : {" --benchmark-frames 5", " --benchmark-idle 1"}) {
        const ShellRun run = Shell(std::string(ASHGROVE_CLIENT_DRIVER) + " --content " +
                                   ASHGROVE_CONTENT + " --record " + record + benchmark);
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find("--record writes a game"), std::string::npos) << run.out;
        EXPECT_FALSE(std::filesystem::exists(record)) << benchmark;
    }
}

TEST_F(ClientEndToEnd, AScriptedGameInTheWindowShowsEachStep) {
    if (!HaveXvfbRun()) GTEST_SKIP() << "xvfb-run is missing (Debian package xvfb)";
    const std::filesystem::path shots = dir / "shots";
    const std::string command = XvfbRun() +
                                " -s '-screen 0 1280x1024x24' env SDL_AUDIODRIVER=dummy "
                                "SDL_RENDER_DRIVER=software " +
                                std::string(kNoLeakCheckOfSystemLibraries) +
                                std::string(ASHGROVE_CLIENT_DRIVER) + " --script " +
                                ASHGROVE_CLIENT_TESTS + "/client_e2e_script.txt --screenshot-dir " +
                                shots.string() + " --content " + ASHGROVE_CONTENT + " --seed 7";
    const ShellRun run = Shell(command);
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // One picture per step of the walk, in the script's order.
    const std::vector<std::string> names = {"loading",   "title", "menu",    "list", "floor",
                                            "uncovered", "fight", "killed",  "key",  "stairs",
                                            "down",      "pause", "confirm", "left"};
    std::map<std::string, test::Picture> pictures;
    for (const std::string& name : names) {
        const std::string path = (shots / (name + ".png")).string();
        EXPECT_NE(run.out.find("{\"screenshot\":\"" + path + "\"}"), std::string::npos) << run.out;
        std::string error;
        const auto pic = test::ReadStoredPng(path, error);
        ASSERT_TRUE(pic) << name << ": " << error;
        EXPECT_EQ(pic->width, 540);
        EXPECT_EQ(pic->height, 960);
        ExpectNotBlank(*pic, name);
        pictures.emplace(name, *pic);
    }
    // Each step changes what the window shows: a hit number, a key or more between floor steps
    // (a whole tile is about 2 % of the canvas), far more between screens.
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        EXPECT_GT(DifferentPixels(pictures.at(names[i]), pictures.at(names[i + 1])), 0.002)
            << names[i] << " and " << names[i + 1];
    }
    const std::vector<std::string> screens = {"loading", "title", "menu", "list", "floor", "pause"};
    for (std::size_t i = 0; i < screens.size(); ++i) {
        for (std::size_t j = i + 1; j < screens.size(); ++j) {
            EXPECT_GT(DifferentPixels(pictures.at(screens[i]), pictures.at(screens[j])), 0.05)
                << screens[i] << " and " << screens[j];
        }
    }

    // The same game as the pictures: the key taken from the snake, floor 2 reached, then the
    // run left, back in the main menu with nothing finished.
    const std::vector<nlohmann::json> states = StateLines(run.out);
    ASSERT_EQ(states.size(), 3u) << run.out;
    const nlohmann::json& key = states[0];
    EXPECT_EQ(key["run"]["actualDungeonFloor"], 1) << key.dump();
    EXPECT_EQ(key["run"]["monstersKilled"], 1);
    EXPECT_EQ(key["floor"]["keyPicked"], true);
    const nlohmann::json& down = states[1];
    EXPECT_EQ(down["run"]["actualDungeonFloor"], 2) << down.dump();
    EXPECT_EQ(down["windows"]["MainMenu"], false);
    const nlohmann::json& left = states[2];
    EXPECT_EQ(left["windows"]["MainMenu"], true) << left.dump();
    EXPECT_EQ(left["windows"]["PauseMenu"], false);
    EXPECT_EQ(left["windows"]["LeaveDungeon"], false);
    EXPECT_EQ(left["playerStats"]["totalMonstersKilled"], 1);
    EXPECT_EQ(left["playerStats"]["finishedDungeon"], 0);
}

}  // namespace
}  // namespace ashgrove
