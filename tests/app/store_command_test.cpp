/*
 * Runs the store command in-process on a fresh temporary folder and checks its exit codes, its
 * output and its JSON dumps. Values are mostly written with set and read back with get or dump, so
 * they have to survive from one run of the command to the next. Two tests also open the folder's
 * store directly: one to read a value through the protected view, the other to hold the folder
 * while the command tries to use it. A fixed clock stays installed throughout, so local times do
 * not depend on the machine.
 */
#include "app/store_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "persistence/local_quest_codec.h"
#include "platform/clock.h"
#include "platform/sqlite/sqlite_store.h"
#include "platform/store/protected_store.h"

namespace ashgrove {
namespace {

namespace fs = std::filesystem;

class StoreCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "ashgrove-cmd-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so dir is taken from the buffer only
        // afterwards. If it fails, the test body is skipped but TearDown still runs, with an empty
        // dir that removes nothing.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        LocalClock::Install(&clock);
    }
    void TearDown() override {
        // The installed pointer refers to a member of this fixture and must be withdrawn before
        // that member is destroyed.
        LocalClock::Install(nullptr);
        // With an error code, a failed cleanup does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Runs the command; the output goes to out and err.
    int Run(std::vector<std::string> args) {
        // Both streams are emptied first, so after a call they hold the text of that run alone.
        out.str("");
        err.str("");
        return RunStoreCommand(args, dir.string(), out, err);
    }
    // The dump's text stays in out after parsing, so a caller can parse it again in another way.
    // Empty output makes parse throw, which also fails the test.
    nlohmann::json Dump() {
        EXPECT_EQ(Run({"dump"}), 0) << err.str();
        return nlohmann::json::parse(out.str());
    }

    fs::path dir;
    std::ostringstream out, err;
    // The device is at UTC+1.
    FixedClock clock{*DateTime::FromCivil({2024, 1, 15, 12, 0, 0, 0}, DateTimeKind::utc), 60};
};

TEST_F(StoreCommandTest, SetThenGetPrintsTheValue) {
    ASSERT_EQ(Run({"set", "Gold", "120"}), 0) << err.str();
    ASSERT_EQ(Run({"get", "Gold"}), 0) << err.str();
    EXPECT_EQ(out.str(), "120\n");
    // This second opening works only because the command has already let go of the folder.
    auto opened = OpenDataFolderStore(dir, {});
    ASSERT_TRUE(opened.store);
    EXPECT_EQ(ProtectedStore(*opened.store).GetInt("Gold", 0), 120);  // through the view
}

TEST_F(StoreCommandTest, DumpOfAFreshFolderShowsTheFirstStartValues) {
    const nlohmann::json d = Dump();
    EXPECT_EQ(d["Gold"], 50);
    // Keys with nothing to show are still listed: null for a single value, an empty array for a
    // list.
    EXPECT_TRUE(d["GemsSingleValue"].is_null());
    EXPECT_EQ(d["Gems"], nlohmann::json::array());
    EXPECT_EQ(d["Level1"], 1);
    EXPECT_EQ(d["HP1"], 45);
    EXPECT_EQ(d["HP5"], 30);
    EXPECT_EQ(d["STR3"], 3);
    EXPECT_EQ(d["INI2"], 1);
    EXPECT_EQ(d["UnlockedCharacter1"], 1);  // hero 1 is always unlocked
    EXPECT_EQ(d["UnlockedCharacter2"], 0);
    EXPECT_EQ(d["Character"], 1);
    EXPECT_EQ(d["Sounds"], true);
    EXPECT_EQ(d["Music"], true);
    EXPECT_EQ(d["Reviewed"], false);
    EXPECT_EQ(d["TotalRecourcesCollected"], 0);
    EXPECT_EQ(d["LastTreasureGeneration"], "0001-01-01T00:00:00");
    // The plain json type sorts its keys, so the order in the output can only be seen by parsing
    // into the ordered type.
    const auto ordered = nlohmann::ordered_json::parse(out.str());
    EXPECT_EQ(ordered.begin().key(), "Gold");  // the key table's order
    EXPECT_EQ(ordered.size(), d.size());
}

TEST_F(StoreCommandTest, DumpDecodesEveryEncodingAndKeepsUnknownKeys) {
    LocalQuest q;
    q.type = LocalQuestType::collect;
    q._active = true;
    q._amount = 6;
    q._expires = *DateTime::FromCivil({2024, 1, 15, 19, 0, 0, 0}, DateTimeKind::local);
    // Lists are cut into fixed widths, and a piece that is no number becomes null. Materials uses
    // five characters: 00012, x0003, 00007 gives 12, null, 7. Artefacts uses three: 001, 003 and
    // the short rest 05 gives 1, 3, null.
    const std::pair<const char*, const char*> sets[] = {
        {"Materials", "00012x000300007"},
        {"Artefacts", "00100305"},
        {"Sounds", "2"},
        {"LastTreasureGeneration", "-8584962976854775808"},
        {"NextShopRefresh", "soon"},
        {"ModNote", "hello"},
        {"ModCount", "42"},
        {"ServerMessageShown3", "1"},
        {"Character", "9"},
        {"LocalQuest2", "!!!"},
    };
    for (const auto& [k, v] : sets) ASSERT_EQ(Run({"set", k, v}), 0) << k << err.str();
    ASSERT_EQ(Run({"set", "LocalQuest1", EncodeLocalQuest(q)}), 0) << err.str();
    const nlohmann::json d = Dump();
    EXPECT_EQ(d["Materials"], nlohmann::json::parse("[12, null, 7]"));
    EXPECT_EQ(d["Artefacts"], nlohmann::json::parse("[1, 3, null]"));
    EXPECT_EQ(d["Sounds"], false);
    EXPECT_EQ(d["LastTreasureGeneration"], "2024-01-15T10:00:00");
    // A known key whose text cannot be decoded keeps that text in a small object, so nothing
    // stored is lost from the dump.
    EXPECT_EQ(d["NextShopRefresh"], nlohmann::json::parse(R"({"unreadable": "soon"})"));
    EXPECT_EQ(d["ModNote"], "hello");
    // An unknown key has no declared type: text that reads as a number is dumped as a number,
    // other text as a string.
    EXPECT_EQ(d["ModCount"], 42);
    EXPECT_EQ(d["ServerMessageShown3"], 1);
    EXPECT_EQ(d["Character"], 1);  // no hero 9: the game plays hero 1
    EXPECT_EQ(d["LocalQuest1"]["type"], "collect");
    EXPECT_EQ(d["LocalQuest1"]["_amount"], 6);
    EXPECT_EQ(d["LocalQuest1"]["_expires"], "2024-01-15T19:00:00");
    EXPECT_EQ(d["LocalQuest2"], nlohmann::json::parse(R"({"unreadable": "!!!"})"));

    ASSERT_EQ(Run({"dump", "--raw"}), 0);
    const nlohmann::json raw = nlohmann::json::parse(out.str());
    EXPECT_EQ(raw["Materials"], "00012x000300007");
    // The raw dump keeps the stored 2, which the decoded dump above turns into false.
    EXPECT_EQ(raw["Sounds"], 2);
    EXPECT_FALSE(raw.contains("Gold"));  // raw shows only what is stored
}

TEST_F(StoreCommandTest, RefusesWhatItCannotDo) {
    // Code 2 means the arguments have the wrong shape; code 1 means a well-formed command that
    // could not be carried out. The rows share one folder, and reading Gold fails there although a
    // dump would show its first-start value.
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {{}, 2, "usage"},
        {{"dump", "--cooked"}, 2, "usage"},
        {{"get"}, 2, "usage"},
        {{"set", "Gold"}, 2, "usage"},
        {{"erase", "Gold"}, 2, "usage"},
        {{"get", "Gold"}, 1, "nothing is stored under Gold"},
        {{"set", "Gold", "lots"}, 1, "not one"},
        {{"set", "Sounds", "1.5"}, 1, "not one"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.args), c.code) << c.message;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
        // Refusals go to the error stream alone, so a script reading the output gets nothing to
        // mistake for a value.
        EXPECT_TRUE(out.str().empty());
    }
}

TEST_F(StoreCommandTest, NamesAFolderItCannotUseOrThatIsInUse) {
    // A plain file stands where a parent folder is needed, so the path below it cannot be created
    // whatever rights the user has.
    std::ofstream(dir / "file") << "x";
    std::ostringstream o, e;
    EXPECT_EQ(RunStoreCommand({"dump"}, (dir / "file" / "sub").string(), o, e), 1);
    EXPECT_NE(e.str().find((dir / "file" / "sub").string()), std::string::npos) << e.str();

    // This store stays open until the test body ends, so it still holds the folder while the
    // command runs.
    auto running = OpenDataFolderStore(dir, {});
    ASSERT_TRUE(running.store);
    EXPECT_EQ(Run({"set", "Gold", "1"}), 1);
    EXPECT_NE(err.str().find("in use by another copy of the game"), std::string::npos);
}

}  // namespace
}  // namespace ashgrove
