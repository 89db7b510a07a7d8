// The text table: the game's keys in order, lookups by language, the test language, and the
// change event.
#include "ui/localization.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/globals.h"
#include "platform/node.h"
#include "ui/hero_roster_text.h"
#include "ui/localized_text.h"

namespace ashgrove {
namespace {

// Checks text lookup through shared static state: the table in
// LocalizationManager::LocalizationEntries, the language in Globals::playerStats.Language and the
// LocalizationChanged event. SetUp resets the globals, picks language 1 and runs Init, so tests on
// this fixture start from the built-in table in English. Changing the language is a plain
// assignment that tells nobody; a LocalizedText picks it up when LocalizationChanged is raised
// afterwards. Most event tests use a local LocalizationEvent, as a subscriber left on the
// manager's own event would carry over into later tests.
class LocalizationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::Reset();
        Globals::playerStats.Language = 1;
        LocalisationInit::Init();
    }
    void TearDown() override { Globals::Reset(); }
};

// The whole key vector is compared, so inserting or moving an entry fails here even when lookups
// still work.
TEST_F(LocalizationTest, TheTableHoldsTheFourteenKeysInOrder) {
    std::vector<std::string> keys;
    for (const auto& e : LocalizationManager::LocalizationEntries) keys.push_back(e.key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Loading_screen_info", "Character_available_after", "Level", "Gold", "Gems",
                        "HP", "STR", "MinDungeon", "Probability", "ClaimReward", "Completed",
                        "New_quest_added", "Quest_desc_kill", "Quest_desc_collect"}));
    for (const auto& e : LocalizationManager::LocalizationEntries) {
        // Columns count from 1 while localisedTexts counts from 0, so column 2 is
        // localisedTexts[1] and column 10 is localisedTexts[9].
        for (int column = 2; column <= 10; ++column) {
            // The loading text is the one key with a second column filled in.
            if (e.key == "Loading_screen_info" && column == 2) continue;
            EXPECT_EQ(e.localisedTexts[column - 1], "") << e.key << " column " << column;
        }
    }
}

struct TextCase {
    const char* key;
    const char* english;
};
class EnglishTextTest : public LocalizationTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(EnglishTextTest, ColumnOneIsEnglish) {
    EXPECT_EQ(LocalizationManager::Localize(GetParam().key), GetParam().english);
}

// The %1% and %2% marks and the colour tags come back untouched: filling them in is not part of
// the lookup.
INSTANTIATE_TEST_SUITE_P(
    Keys, EnglishTextTest,
    ::testing::Values(
        TextCase{"Loading_screen_info",
                 "Game data is stored primarily on\nthe device, but you can backup your\n"
                 "progress anytime to the cloud."},
        TextCase{"Character_available_after", "Available after you beat dungeon"},
        TextCase{"Level", "Level"}, TextCase{"Gold", "Gold"}, TextCase{"Gems", "Gems"},
        TextCase{"HP", "HP bonus"}, TextCase{"STR", "STR bonus"},
        TextCase{"MinDungeon", "1st dungeon"}, TextCase{"Probability", "Probability"},
        TextCase{"ClaimReward", "Claim your reward!"}, TextCase{"Completed", "Completed!"},
        TextCase{"New_quest_added", "New quest added to your quest book!"},
        TextCase{"Quest_desc_kill", "Defeat <color=#FF8>%1%</color> %2%s."},
        TextCase{"Quest_desc_collect", "Collect <color=#FF8>%1%</color> %2%s."}));

TEST_F(LocalizationTest, ColumnTwoIsRussianWhereThereIsOne) {
    Globals::playerStats.Language = 2;
    EXPECT_EQ(LocalizationManager::Localize("Loading_screen_info"),
              "Игровые данные хранятся на устройстве,\nно вы в любой момент можете "
              "сохранить\nсвой прогресс на сервере.");
    // A known key with an empty column gives an empty text; there is no fallback to English.
    EXPECT_EQ(LocalizationManager::Localize("Level"), "");
}

TEST_F(LocalizationTest, EmptyAndUnknownKeys) {
    EXPECT_EQ(LocalizationManager::Localize(""), "");
    EXPECT_EQ(LocalizationManager::Localize("level"), "");  // keys are case-sensitive
    EXPECT_EQ(LocalizationManager::Localize("Nope"), "");
    // With the test language on, a non-empty key gives the marker whether or not the table holds
    // it, while the empty key still gives an empty text.
    Globals::playerStats.Language = LocalizationManager::TestLanguage;
    EXPECT_EQ(LocalizationManager::Localize(""), "");
    EXPECT_EQ(LocalizationManager::Localize("Level"), "-LOC. TEST-");
    EXPECT_EQ(LocalizationManager::Localize("Nope"), "-LOC. TEST-");
}

TEST_F(LocalizationTest, TheFirstEntryOfAKeyStaysInForce) {
    // Adding a key again neither replaces the first text nor fails: English still reads Level, not
    // Stufe.
    LocalizationManager::AddLocalization("Level", "Stufe", "Уровень");
    EXPECT_EQ(LocalizationManager::Localize("Level"), "Level");
    LocalizationManager::AddLocalization("Extra", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j");
    // The ten texts fill columns 1 to 10, so language 10 reads the last one. A limit set one too
    // low would fall back to column one and give a.
    Globals::playerStats.Language = 10;
    EXPECT_EQ(LocalizationManager::Localize("Extra"), "j");
}

TEST_F(LocalizationTest, ALanguageOutsideTheColumnsReadsColumnOne) {
    // One below the range, a negative number and one above it. Without the fallback, 0 would index
    // localisedTexts[-1] and 11 would index localisedTexts[10], both outside the ten columns.
    for (int language : {0, -3, 11}) {
        Globals::playerStats.Language = language;
        EXPECT_EQ(LocalizationManager::Localize("Gold"), "Gold") << language;
    }
}

TEST_F(LocalizationTest, InitializeEmptiesTheTable) {
    LocalizationManager::Initialize();
    EXPECT_TRUE(LocalizationManager::LocalizationEntries.empty());
    EXPECT_EQ(LocalizationManager::Localize("Level"), "");
}

TEST_F(LocalizationTest, TheNotYetLineOfTheHeroSheet) {
    // The argument is not the number printed: 2 gives dungeon 2, but 5 gives dungeon 10.
    EXPECT_EQ(HeroNotYetText(2), "Available after you beat dungeon 2");
    EXPECT_EQ(HeroNotYetText(5), "Available after you beat dungeon 10");
}

TEST(LocalizationEventTest, SubscribersRunUntilTheyUnsubscribe) {
    LocalizationEvent event;
    std::vector<int> calls;
    const auto first = event.Subscribe([&] { calls.push_back(1); });
    event.Subscribe([&] { calls.push_back(2); });
    event.Raise();
    event.Unsubscribe(first);
    // A spent token, or one that was not handed out, must leave the second handler in place. The
    // calls are then 1 and 2 from the first Raise and 2 from the second.
    event.Unsubscribe(first);
    event.Unsubscribe(12345);
    event.Raise();
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(event.SubscriberCount(), 1u);
}

TEST(LocalizationEventTest, AHandlerMayUnsubscribeItselfWhileRaised) {
    LocalizationEvent event;
    int calls = 0;
    // Declared before the handler and captured by reference, because Subscribe returns the token
    // only after the lambda exists; a copy would still hold this 0.
    LocalizationEvent::Token token = 0;
    token = event.Subscribe([&] {
        ++calls;
        event.Unsubscribe(token);
    });
    // The handler removes itself during this call, so the event must cope with its subscribers
    // changing while it is being raised.
    event.Raise();
    event.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(event.SubscriberCount(), 0u);
}

TEST(LocalizationEventTest, TheManagersEventStartsEmpty) {
    // This event is shared by the whole program, so the count also fails if an earlier test in the
    // same run left a subscriber behind.
    EXPECT_EQ(LocalizationManager::LocalizationChanged.SubscriberCount(), 0u);
    LocalizationManager::LocalizationChanged.Raise();
}

}  // namespace
}  // namespace ashgrove

namespace ashgrove {
namespace {

TEST_F(LocalizationTest, ALocalizedTextFollowsTheLanguageUntilDestroyed) {
    Node label("info");
    label.AddText().text = "placeholder";
    auto localized = std::make_unique<LocalizedText>(label, "Loading_screen_info");
    // Construction alone leaves the placeholder; Start is what first writes the text.
    EXPECT_EQ(label.text()->text, "placeholder");
    localized->Start();
    EXPECT_EQ(label.text()->text, LocalizationManager::Localize("Loading_screen_info"));
    Globals::playerStats.Language = 2;
    LocalizationManager::LocalizationChanged.Raise();
    // With a start position of 0, rfind can only match at the front, so a result of 0 means the
    // text begins with these words.
    EXPECT_EQ(label.text()->text.rfind("Игровые данные", 0), 0u);
    localized.reset();
    EXPECT_EQ(LocalizationManager::LocalizationChanged.SubscriberCount(), 0u);
    // Back in English, a component that was still subscribed would rewrite the label; the Russian
    // text staying shows that destruction ended the subscription.
    Globals::playerStats.Language = 1;
    LocalizationManager::LocalizationChanged.Raise();
    EXPECT_EQ(label.text()->text.rfind("Игровые данные", 0), 0u);
}

TEST_F(LocalizationTest, ALocalizedTextWithoutAKeyKeepsItsText) {
    Node label("plain");
    label.AddText().text = "fixed";
    LocalizedText localized(label, "");
    // Localize gives an empty text for an empty key, so writing its result blindly would wipe the
    // label, here or on the event.
    localized.Start();
    LocalizationManager::LocalizationChanged.Raise();
    EXPECT_EQ(label.text()->text, "fixed");
}

TEST_F(LocalizationTest, ALocalizedTextOutlivingItsNodeDoesNothing) {
    auto label = std::make_unique<Node>("gone");
    LocalizedText localized(*label, "Gold");
    localized.Start();
    EXPECT_EQ(label->text()->text, "Gold");
    label.reset();
    // The component is alive but its node is gone, so touching the label now would use freed
    // memory. Nothing is left to compare; getting through the call is the test.
    LocalizationManager::LocalizationChanged.Raise();
}

}  // namespace
}  // namespace ashgrove
