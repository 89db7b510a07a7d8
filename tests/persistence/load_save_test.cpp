/*
 * Checks how LoadSave moves the player's progress between the global state and a key-value store,
 * using an in-memory store and a fixed clock. A test sets fields of Globals::playerStats or raw
 * keys in the store, calls the save or load functions, then looks at the other side. Many of the
 * save functions take a flag that asks for a flush, so commitCount shows how many times a group of
 * saves became durable. Heroes, shop rows and array entries count from 1 in calls and keys, but
 * from 0 in the vectors and PerHero arrays.
 */
#include "persistence/load_save.h"

#include <gtest/gtest.h>

#include "core/globals.h"
#include "persistence/local_quest_codec.h"
#include "platform/clock.h"
#include "platform/store/memory_store.h"

namespace ashgrove {
namespace {

// A fresh game on an in-memory store, with the device clock at 2024-01-15 12:00 UTC, UTC+1.
class LoadSaveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Player state is global, so values left by an earlier test would otherwise leak into this
        // one.
        Globals::Reset();
        LoadSave::Install(&store);
        LocalClock::Install(&clock);
    }
    // Runs before the fixture's own store and clock are destroyed, so no installed pointer
    // outlives the object it points to.
    void TearDown() override {
        LoadSave::Install(nullptr);
        LocalClock::Install(nullptr);
        Globals::Reset();
    }
    // The result is dereferenced unchecked, so pass only real calendar dates. It is static and
    // needs no fixture state, which lets the clock's initializer below call it.
    static DateTime Utc(int y, int mo, int d, int h) {
        return *DateTime::FromCivil({y, mo, d, h, 0, 0, 0}, DateTimeKind::utc);
    }
    PlayerStats& ps() { return Globals::playerStats; }

    MemoryStore store;
    FixedClock clock{Utc(2024, 1, 15, 12), 60};
};

TEST_F(LoadSaveTest, AnEmptyStoreGivesTheFirstStartValues) {
    LoadSave::LoadAll();
    EXPECT_EQ(ps().Language, 1);
    EXPECT_EQ(ps().gold, 50);
    EXPECT_EQ(ps().selectedChar, 1);
    EXPECT_EQ(ps().unlockedCharacter, (PerHero<int>{1, 0, 0, 0, 0}));
    EXPECT_EQ(ps().level, (PerHero<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(ps().HP, (PerHero<int>{45, 40, 35, 30, 30}));
    EXPECT_EQ(ps().strength, (PerHero<int>{3, 3, 3, 3, 3}));
    EXPECT_EQ(ps().initiative, (PerHero<int>{1, 1, 1, 1, 1}));
    EXPECT_EQ(ps().exp, (PerHero<int>{}));
    EXPECT_EQ(ps().finishedDungeon, 0);
    EXPECT_TRUE(ps().sounds);
    EXPECT_TRUE(ps().music);
    EXPECT_FALSE(ps().reviewed);
    EXPECT_FALSE(ps().watchedAdInShop);
    EXPECT_FALSE(ps().watchedAdGemsInShop);
    EXPECT_EQ(ps().totalGoldCollected + ps().totalUpgradesPerformed + ps().questRevivedTimes, 0);
    EXPECT_EQ(ps().lastTreasureGeneration, DateTime::MinValue());
    EXPECT_EQ(ps().nextShopRefresh, DateTime::MinValue());
    EXPECT_EQ(Globals::SeasonIndex, 4);  // 15 January
    // The counts 3 and 2 decide the lengths of the two vectors; with nothing stored, every entry
    // reads as 0.
    LoadSave::LoadGemsAndMaterials(
        3, [](int) { return true; }, 2, [](int) { return true; });
    EXPECT_EQ(ps().gems, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ps().materials, (std::vector<int>{0, 0}));
    EXPECT_EQ(store.writeCount(), 0);  // loading writes nothing
}

TEST_F(LoadSaveTest, EverySavedGroupReadsBack) {
    ps().gold = 1234;
    ps().finishedDungeon = 7;
    ps().selectedChar = 3;
    ps().sounds = false;
    ps().reviewed = true;
    ps().watchedAdInShop = true;
    ps().totalRecourcesSpent = 99;
    ps().questRevivedTimes = 4;
    // Apart from the unlocked flag, each hero gets different numbers, so a key or index that is
    // off by one shows up. Hero 4 has HP 100 + 4 = 104 at index 3, stored under HP4.
    for (int n = 1; n <= 5; ++n) {
        const std::size_t i = static_cast<std::size_t>(n - 1);
        ps().exp[i] = 10 * n;
        ps().level[i] = n + 1;
        ps().HP[i] = 100 + n;
        ps().strength[i] = 20 + n;
        ps().initiative[i] = 30 + n;
        ps().unlockedCharacter[i] = 1;
        LoadSave::SaveExp(n, false);
        LoadSave::SaveLevel(n, false);
        LoadSave::SaveHP(n, false);
        LoadSave::SaveStrength(n, false);
        LoadSave::SaveInitiative(n, false);
        LoadSave::SaveUnlockedCharacter(n, false);
    }
    LoadSave::SaveGold(false);
    LoadSave::SaveFinishedDungeon(false);
    LoadSave::SaveSelectedCharacter(false);
    LoadSave::SaveOptions(false);
    LoadSave::SaveReviewed(false);
    LoadSave::SaveWatchedAdInShop(false);
    LoadSave::SaveStatistics(false);
    // Only this last save asks for a flush, and that one flush carries the writes of all the saves
    // before it.
    LoadSave::SaveQuests(true);
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_EQ(store.GetInt("HP4"), 104);
    // The fallback 7 tells a stored 0 apart from a missing key.
    EXPECT_EQ(store.GetInt("Sounds", 7), 0);
    // Copied before the reset wipes the globals. Without the reset, the comparisons below would
    // pass even if loading did nothing.
    const PlayerStats saved = ps();
    Globals::Reset();
    LoadSave::LoadAll();
    EXPECT_EQ(ps().gold, 1234);
    EXPECT_EQ(ps().finishedDungeon, 7);
    EXPECT_EQ(ps().selectedChar, 3);
    EXPECT_FALSE(ps().sounds);
    EXPECT_TRUE(ps().music);
    EXPECT_TRUE(ps().reviewed);
    EXPECT_TRUE(ps().watchedAdInShop);
    EXPECT_EQ(ps().totalRecourcesSpent, 99);
    EXPECT_EQ(ps().questRevivedTimes, 4);
    EXPECT_EQ(ps().exp, saved.exp);
    EXPECT_EQ(ps().level, saved.level);
    EXPECT_EQ(ps().HP, saved.HP);
    EXPECT_EQ(ps().strength, saved.strength);
    EXPECT_EQ(ps().initiative, saved.initiative);
    EXPECT_EQ(ps().unlockedCharacter, saved.unlockedCharacter);
}

TEST_F(LoadSaveTest, StoredValuesThatDoNotParseGiveTheDefaults) {
    struct Case {
        const char* key;
        StoreValue stored;
    };
    const Case cases[] = {
        {"Character", 0},
        {"Character", 6},
        {"Character", -1},
        {"Gold", std::string("12")},
        {"Sounds", 2},
        {"Music", std::string("0")},
        {"UnlockedCharacter1", 0},
        {"LastTreasureGeneration", std::string("yesterday")},
        {"NextShopRefresh", std::string("-1")},  // both kind bits set
    };
    // Each round puts one bad value alone into a new store. Checking all the fields every time
    // also shows that a bad value does not disturb the others.
    for (const Case& c : cases) {
        Globals::Reset();
        MemoryStore fresh;
        fresh.Set(c.key, c.stored);
        LoadSave::Install(&fresh);
        LoadSave::LoadAll();
        EXPECT_EQ(ps().selectedChar, 1) << c.key;
        EXPECT_EQ(ps().gold, 50) << c.key;
        // A stored 0 cannot lock hero 1, who still reads as unlocked.
        EXPECT_EQ(ps().unlockedCharacter[0], 1) << c.key;
        EXPECT_TRUE(ps().music) << c.key;
        EXPECT_EQ(ps().lastTreasureGeneration, DateTime::MinValue()) << c.key;
        EXPECT_EQ(ps().nextShopRefresh, DateTime::MinValue()) << c.key;
        // Sounds is the exception: a stored integer 2 reads as false, not as the default true. The
        // std::string makes this a comparison of text and not of pointers.
        EXPECT_EQ(ps().sounds, std::string(c.key) != "Sounds") << c.key;
    }
}

TEST_F(LoadSaveTest, DatesReadInTheDevicesLocalTime) {
    // The top two bits of the stored 64-bit number hold the kind, the rest the ticks. This text is
    // negative because bit 63 is set; adding 2^63 gives 638409060000000000 ticks, 09:00 UTC, which
    // loading shifts to 10:00 local. The second value has neither bit set, so it stays at 10:00
    // with kind unspecified.
    store.SetString("LastTreasureGeneration", "-8584962976854775808");
    store.SetString("NextShopRefresh", "638409096000000000");
    LoadSave::LoadAll();
    const DateTime chest = ps().lastTreasureGeneration;
    EXPECT_EQ(chest.kind, DateTimeKind::local);
    EXPECT_EQ(chest.ToIso8601(), "2024-01-15T10:00:00");  // 09:00 UTC at UTC+1
    EXPECT_EQ(ps().nextShopRefresh.kind, DateTimeKind::unspecified);
    EXPECT_EQ(ps().nextShopRefresh.ToIso8601(), "2024-01-15T10:00:00");

    // Stamps the current time instead of storing the loaded field: the clock's 12:00 UTC becomes
    // 13:00 local in memory, while the store receives the UTC ticks with bit 63 set.
    LoadSave::SaveLastTreasureGeneration(true);
    EXPECT_EQ(ps().lastTreasureGeneration.ToIso8601(), "2024-01-15T13:00:00");
    EXPECT_EQ(store.GetString("LastTreasureGeneration"),
              std::to_string(static_cast<std::int64_t>(
                  static_cast<std::uint64_t>(Utc(2024, 1, 15, 12).ticks) | (1ull << 63))));
    // One hour is 36000000000 ticks, which turns 638409096000000000 into 638409132000000000.
    // Unlike the treasure time, this field is saved as it stands, not replaced by the current
    // time.
    ps().nextShopRefresh = ps().nextShopRefresh.AddHours(1);
    LoadSave::SaveLastShopRefresh(false);
    EXPECT_EQ(store.GetString("NextShopRefresh"), "638409132000000000");
}

TEST_F(LoadSaveTest, SeasonFollowsTodaysDate) {
    clock.Set(Utc(2024, 6, 4, 23), 60);  // already 5 June locally
    LoadSave::LoadAll();
    EXPECT_EQ(Globals::SeasonIndex, 2);
}

TEST_F(LoadSaveTest, MaterialsFollowTheIndexFilter) {
    const auto exists = [](int i) { return i == 1 || i == 2 || i == 4; };
    // Five digits per entry: 12, 0, 345, 0. The filter rejects index 3, so its 345 loads as 0, yet
    // the entry keeps its place and index 4 does not move up.
    store.SetString("Materials", "00012000000034500000");
    LoadSave::LoadGemsAndMaterials(0, exists, 4, exists);
    EXPECT_EQ(ps().materials, (std::vector<int>{12, 0, 0, 0}));
    // Saving writes what is in memory, so the 345 that the filter dropped is now gone from the
    // store too.
    LoadSave::SaveIndexedArray(4, ps().materials, "Materials", true);
    EXPECT_EQ(store.GetString("Materials"), "00012000000000000000");

    // Only two groups for four entries. The missing ones read as 0, and the next save writes the
    // full length again, 4 * 5 = 20 characters.
    store.SetString("Materials", "0001200000");
    LoadSave::LoadIndexedArray(
        4, [](int) { return true; }, ps().materials, "Materials");
    EXPECT_EQ(ps().materials, (std::vector<int>{12, 0, 0, 0}));
    LoadSave::SaveIndexedArray(4, ps().materials, "Materials", false);
    EXPECT_EQ(store.GetString("Materials").size(), 20u);
}

TEST_F(LoadSaveTest, GemsSingleValueOverridesTheGemsArray) {
    const auto all = [](int) { return true; };
    store.SetString("Gems", "00012");
    LoadSave::LoadGemsAndMaterials(1, all, 0, all);
    EXPECT_EQ(ps().gems, (std::vector<int>{12}));
    // Once both keys exist, the single value 7 wins over the 12 in the array text.
    store.SetInt("GemsSingleValue", 7);
    LoadSave::LoadGemsAndMaterials(1, all, 0, all);
    EXPECT_EQ(ps().gems, (std::vector<int>{7}));
    ps().gems[0] = 9;
    LoadSave::SaveGemsSingleValue(true);
    EXPECT_EQ(store.GetInt("GemsSingleValue"), 9);
    EXPECT_EQ(store.GetString("Gems"), "00012");  // nothing writes the old key
}

TEST_F(LoadSaveTest, ByteArraysLoadAndSaveWholeStrings) {
    // Three digits per entry here: 1, 3, 50. Five entries are asked for, so the last two are
    // filled with 0.
    store.SetString("Artefacts", "001003050");
    ps().artefacts = LoadSave::LoadBytesArray(5, "Artefacts");
    EXPECT_EQ(ps().artefacts, (std::vector<std::uint8_t>{1, 3, 50, 0, 0}));
    // Sets entry 4, index 3, to 2 and writes the whole array back. The last two arguments ask for
    // a flush and switch off the rule that only a higher value may replace the old one.
    LoadSave::SaveBytesArray(ps().artefacts, "Artefacts", 4, 2, true, false);
    EXPECT_EQ(store.GetString("Artefacts"), "001003050002000");
    // Lowering is allowed when only higher values are not asked for.
    LoadSave::SaveBytesArray(ps().artefacts, "Artefacts", 3, 49, true, false);
    EXPECT_EQ(store.GetString("Artefacts"), "001003049002000");
    EXPECT_EQ(store.commitCount(), 2);
}

TEST_F(LoadSaveTest, ARevealedMonsterIsNotWrittenOrFlushedAgain) {
    ps().monstersRevealed = LoadSave::LoadBytesArray(4, "MonstersRevealed");
    LoadSave::SaveBytesArray(ps().monstersRevealed, "MonstersRevealed", 2, 1, true, true);
    EXPECT_EQ(store.GetString("MonstersRevealed"), "000001000000");
    // The first reveal raised entry 2 from 0 to 1 and was written. From here on the counters must
    // stand still: with the only-higher rule on, an equal or lower value skips the write and also
    // the flush that was asked for.
    const int writes = store.writeCount();
    const int commits = store.commitCount();
    LoadSave::SaveBytesArray(ps().monstersRevealed, "MonstersRevealed", 2, 1, true, true);
    LoadSave::SaveBytesArray(ps().monstersRevealed, "MonstersRevealed", 2, 0, true, true);
    // Entries outside the array change nothing either.
    LoadSave::SaveBytesArray(ps().monstersRevealed, "MonstersRevealed", 0, 1, true, false);
    // The only-higher rule is off in these two calls, so it is the range check, entries 1 to 4,
    // that stops them.
    LoadSave::SaveBytesArray(ps().monstersRevealed, "MonstersRevealed", 5, 1, true, false);
    EXPECT_EQ(store.writeCount(), writes);
    EXPECT_EQ(store.commitCount(), commits);
}

TEST_F(LoadSaveTest, ShopOfferWritesEveryRowAndOneFlushCoversARestock) {
    ps().shopMaterialsTypes = {3, 5};
    ps().shopMaterialsQuantities = {10, 20};
    ps().shopSlotInSale = 2;
    ps().nextShopRefresh = DateTime::MinValue().AddHours(5);
    LoadSave::SaveShopOffer(false);
    LoadSave::SaveLastShopRefresh(false);
    LoadSave::SaveWatchedAdInShop(false);
    LoadSave::SaveWatchedAdGemsInShop(true);
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_EQ(store.GetInt("ShopMaterialsTypes2"), 5);
    EXPECT_EQ(store.GetInt("ShopMaterialsQuantities1"), 10);
    // Three slots in memory against two stored rows: the third slot ends up as 0.
    ps().shopMaterialsTypes = {0, 0, 0};
    ps().shopMaterialsQuantities = {0, 0, 0};
    LoadSave::LoadShopOffer();
    EXPECT_EQ(ps().shopMaterialsTypes, (std::vector<int>{3, 5, 0}));
    EXPECT_EQ(ps().shopMaterialsQuantities, (std::vector<int>{10, 20, 0}));
    EXPECT_EQ(ps().shopSlotInSale, 2);
}

TEST_F(LoadSaveTest, LocalQuestsRoundTripAndBadValuesReadAsNone) {
    EXPECT_FALSE(LoadSave::LoadLocalQuest(1));
    LocalQuest q;
    q.type = LocalQuestType::kill;
    q._active = true;
    q._expires = clock.Now().AddHours(6);
    q._monsterToKillIndex = 4;
    q._amount = 3;
    q._rewardAmount = 60;
    LoadSave::SaveLocalQuest(q, 2);
    // SaveLocalQuest takes no flush flag; it commits by itself.
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_EQ(LoadSave::LoadLocalQuest(2), q);
    store.SetString("LocalQuest1", "%%% not base64 %%%");
    EXPECT_FALSE(LoadSave::LoadLocalQuest(1));
    EXPECT_EQ(store.GetString("LocalQuest1"), "%%% not base64 %%%");  // left as it was
}

TEST_F(LoadSaveTest, HeroSavesOutsideTheRosterChangeNothing) {
    // Valid hero numbers run from 1 to 5. Outside them a save returns without writing a key, and
    // without flushing although the flag is true.
    LoadSave::SaveExp(0, true);
    LoadSave::SaveLevel(6, true);
    LoadSave::SaveUnlockedCharacter(-1, true);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_EQ(store.commitCount(), 0);
}

TEST_F(LoadSaveTest, AStoreBatchMakesTwoGroupsOneCommit) {
    ps().totalGoldCollected = 30;
    ps().gold = 80;
    {
        // While the batch is alive, saves that ask for a flush do not commit. The single commit
        // comes when the batch leaves its scope.
        StoreBatch reward(LoadSave::Store());
        LoadSave::SaveStatistics(true);
        // A crash here loses both halves, never one.
        store.SimulateCrash();
        EXPECT_FALSE(store.HasKey("TotalGoldCollected"));
        // The crash threw away the uncommitted statistics, so they have to be saved again to be
        // part of the commit.
        LoadSave::SaveStatistics(true);
        LoadSave::SaveGold(true);
        EXPECT_EQ(store.commitCount(), 0);
    }
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_EQ(std::get<int>(store.Durable().at("TotalGoldCollected")), 30);
    EXPECT_EQ(std::get<int>(store.Durable().at("Gold")), 80);
}

TEST_F(LoadSaveTest, AFailingFlushLosesNothingOnceTheFaultClears) {
    ps().gold = 70;
    store.SetFailCommits(true);
    LoadSave::SaveGold(true);
    EXPECT_EQ(store.failedCommitCount(), 1);
    EXPECT_TRUE(store.Durable().empty());
    EXPECT_EQ(LoadSave::Store().GetInt("Gold"), 70);  // the game goes on with its value
    store.SetFailCommits(false);
    ps().totalGoldCollected = 20;
    // Gold is not saved again. Its write stayed pending after the failed flush, and this flush
    // carries it along with the statistics.
    LoadSave::SaveStatistics(true);
    EXPECT_EQ(std::get<int>(store.Durable().at("Gold")), 70);
    EXPECT_EQ(std::get<int>(store.Durable().at("TotalGoldCollected")), 20);
}

}  // namespace
}  // namespace ashgrove
