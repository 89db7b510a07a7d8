// The floors tool over the shipped content: every floor it prints obeys the floor rules, the
// same seed prints the same floors, and bad words are refused.
#include "app/floors_command.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

namespace ashgrove::testing {
namespace {

using Json = nlohmann::json;

// The tool prints one JSON object on each line, so the lines are parsed one by one and the index
// in the result is the order of rolling.
std::vector<Json> RunFloors(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int rc = RunFloorsCommand(args, ASHGROVE_CONTENT, out, err);
    // ASSERT cannot be used here because it needs a function that returns void.
    EXPECT_EQ(rc, 0) << err.str();
    std::vector<Json> floors;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) floors.push_back(Json::parse(line));
    return floors;
}

void CheckFloor(const Json& f) {
    const int rows = f["rows"], columns = f["columns"];
    const int er = f["entry"][0], ec = f["entry"][1];
    const int sr = f["stairs"][0], sc = f["stairs"][1];
    // Rows and columns count from 0, so this keeps the entry off the border: with 7 rows it lies
    // in rows 1 to 5.
    EXPECT_TRUE(er >= 1 && er <= rows - 2 && ec >= 1 && ec <= columns - 2) << f.dump();
    // Both distances must be at least 2. From an entry at 3,3 the stairs may be at 5,1, but not at
    // 3,6 in the same row.
    EXPECT_GE(std::abs(sr - er), 2);
    EXPECT_GE(std::abs(sc - ec), 2);
    EXPECT_NE(sr, 0);
    int monsters = 0, keys = 0, encounters = 0, imps = 0;
    // Floor 10 ends a normal run with a chest in place of the stairs; an infinite run has stairs
    // there too.
    const bool chestFloor = f["floor"] == 10 && !f["infinite"].get<bool>();
    for (const Json& t : f["tiles"]) {
        const std::string contains = t["contains"];
        monsters += contains == "monster";
        keys += t["holdsKey"].get<bool>();
        encounters += contains == "specialEncounter";
        imps += contains == "watchAd";
        EXPECT_EQ(contains == "monster", !t["monster"].is_null());
        if (contains == "stairsOrChest") {
            EXPECT_EQ(t["row"], sr);
            // Only the chest has a treasure type, so the field is null on a floor with stairs.
            EXPECT_EQ(t["treasureType"].is_null(), !chestFloor);
        }
        if (!t["encounter"].is_null()) {
            const std::string e = t["encounter"];
            const int floor = f["floor"];
            const bool infinite = f["infinite"];
            // In a normal run neither teleport may make the jump pointless or too long. From floor
            // 7 two floors down is 9, still before the last floor, while from 8 it would be 10. An
            // infinite run has no bottom, so teleportToBottom is not allowed there at all.
            EXPECT_TRUE(e != "teleportToBottom" || (!infinite && floor < 10)) << f.dump();
            EXPECT_TRUE(e != "teleport2floors" || infinite || floor < 8) << f.dump();
        }
    }
    EXPECT_GE(monsters, 1);
    EXPECT_EQ(keys, 1);
    EXPECT_LE(encounters, 1);
    EXPECT_LE(imps, 1);
}

TEST(FloorsCommand, EveryFloorObeysTheRules) {
    const auto floors = RunFloors({"--seed", "1", "--count", "2000", "--dungeon", "3"});
    ASSERT_EQ(floors.size(), 2000u);
    for (const Json& f : floors) CheckFloor(f);
    // Without a start floor the tool begins at 1, and after floor 10 it starts again at 1.
    EXPECT_EQ(floors[9]["floor"], 10);
    EXPECT_EQ(floors[10]["floor"], 1);
}

// The two runs differ only in the ads word. The fixed seed makes the count repeatable, so
// expecting at least one imp in 500 floors does not depend on luck.
TEST(FloorsCommand, ImpsOnlyWithAReadyAd) {
    int without = 0, with = 0;
    for (const Json& f : RunFloors({"--seed", "2", "--count", "500", "--dungeon", "1"})) {
        for (const Json& t : f["tiles"]) without += t["contains"] == "watchAd";
    }
    for (const Json& f :
         RunFloors({"--seed", "2", "--count", "500", "--dungeon", "1", "--ads-ready"})) {
        CheckFloor(f);
        for (const Json& t : f["tiles"]) with += t["contains"] == "watchAd";
    }
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 0);
}

TEST(FloorsCommand, InfiniteFloorsGoOnWithStairs) {
    const auto floors =
        RunFloors({"--seed", "5", "--count", "30", "--dungeon", "6", "--infinite", "--hero", "2"});
    ASSERT_EQ(floors.size(), 30u);
    // Here the number does not go back to 1 after floor 10: the thirtieth floor is floor 30.
    EXPECT_EQ(floors[29]["floor"], 30);
    for (const Json& f : floors) CheckFloor(f);
}

TEST(FloorsCommand, SameSeedSameFloors) {
    const std::vector<std::string> args = {"--seed",    "9", "--count", "20",
                                           "--dungeon", "4", "--floor", "10"};
    // Both runs happen in one process, so random state left over from the first would show up as a
    // difference.
    EXPECT_EQ(RunFloors(args), RunFloors(args));
}

TEST(FloorsCommand, RefusesBadWords) {
    // In order: no words, no dungeon, a seed that is not a number, a hero above 5, an unknown word
    // and a negative count. Each gives code 2 with a message and no floor printed.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--seed", "1", "--count", "2"},
        {"--seed", "x", "--count", "2", "--dungeon", "1"},
        {"--seed", "1", "--count", "2", "--dungeon", "1", "--hero", "9"},
        {"--seed", "1", "--count", "2", "--dungeon", "1", "--wat"},
        {"--seed", "1", "--count", "-3", "--dungeon", "1"},
    };
    for (const auto& args : bad) {
        std::ostringstream out, err;
        EXPECT_EQ(RunFloorsCommand(args, ASHGROVE_CONTENT, out, err), 2);
        EXPECT_TRUE(out.str().empty());
        EXPECT_FALSE(err.str().empty());
    }
    std::ostringstream out, err;
    // The words are fine but the content folder is not there, which gives code 1 and so can be
    // told from bad words.
    EXPECT_EQ(RunFloorsCommand({"--seed", "1", "--count", "1", "--dungeon", "1"}, "/nonexistent",
                               out, err),
              1);
}

}  // namespace
}  // namespace ashgrove::testing
