// The bestiary: silhouettes for kinds never uncovered, names and the detail card for the others,
// the card's texts, and the uncovered byte surviving a restart.
#include "combat/bestiary.h"

#include <gtest/gtest.h>

#include "combat/monsters_manager.h"
#include "core/globals.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/store/memory_store.h"
#include "ui/layouts/bestiary_layout.h"
#include "ui/localization.h"

namespace ashgrove::testing {
namespace {

// Builds the bestiary window on a bare engine with two kinds, each leaving some values at their
// defaults, so the texts can be checked for both set and default values. Progress is kept in a
// memory store that lasts for one test.
class BestiaryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Globals::Reset();
        LoadSave::Install(&store);
        LocalisationInit::Init();
        // Read after the store is installed. The array is indexed by monster index less one: the
        // goblin, index 1, uses byte 0, and the bat, index 2, uses byte 1.
        Globals::playerStats.monstersRevealed = LoadSave::LoadBytesArray(10, "MonstersRevealed");
        goblin.monsterIndex = 1;
        goblin.monsterName = "Goblin";
        goblin.monsterSprite = "goblin";
        goblin.strCoef = 1.5f;
        bat.monsterIndex = 2;
        bat.monsterName = "Bat";
        bat.monsterSprite = "bat";
        bat.hpCoef = 0.8f;
        bat.minDungeon = 3;
        bat.weight = 40;
        bestiary = &BuildBestiaryLayout(engine, engine.Root());
        goblinEntry = &AddBestiaryEntry(*bestiary, goblin);
        batEntry = &AddBestiaryEntry(*bestiary, bat);
    }
    void TearDown() override {
        // The store is a member of this fixture, so it is withdrawn before it is destroyed.
        LoadSave::Install(nullptr);
        Globals::Reset();
    }
    // Needs a live node that has a text component; neither pointer is checked.
    static std::string Text(const NodeRef& ref) { return ref.get()->text()->text; }

    MemoryStore store;
    Engine engine;
    Monster goblin, bat;
    Bestiary* bestiary = nullptr;
    BestiaryEntry* goblinEntry = nullptr;
    BestiaryEntry* batEntry = nullptr;
};

TEST_F(BestiaryTest, CardStartsDisabledAndOpensWithTheWindow) {
    EXPECT_FALSE(bestiary->MonsterDetail.card.get()->ActiveSelf());
    // The card follows the window: its node becomes active with Show and inactive with Hide,
    // although no monster has been chosen.
    bestiary->Show();
    EXPECT_TRUE(bestiary->MonsterDetail.card.get()->ActiveSelf());
    bestiary->Hide();
    EXPECT_FALSE(bestiary->MonsterDetail.card.get()->ActiveSelf());
}

TEST_F(BestiaryTest, NeverUncoveredKindIsABlackSilhouetteThatIgnoresTaps) {
    bestiary->Show();
    EXPECT_EQ(goblinEntry->MainImage.get()->image()->color, Color::Black());
    EXPECT_EQ(goblinEntry->MainImage.get()->image()->sprite, "goblin");
    EXPECT_FALSE(goblinEntry->MainText.get()->ActiveSelf());
    EXPECT_FALSE(goblinEntry->BgrImage.get()->ActiveSelf());
    EXPECT_FALSE(goblinEntry->MonsterButton.get()->button()->interactable);
    // Called directly, past the disabled button, to show that the entry itself refuses the tap
    // too. The card gets no monster and its fader stays off.
    goblinEntry->IconTapped();
    EXPECT_EQ(bestiary->MonsterDetail.MonsterEntry, nullptr);
    EXPECT_FALSE(bestiary->MonsterDetail.Fader.get()->ActiveSelf());
}

TEST_F(BestiaryTest, UncoveredKindShowsItsNameAndOpensTheCard) {
    // Byte 1 belongs to the bat, so the goblin remains hidden.
    Globals::playerStats.monstersRevealed[1] = 1;
    bestiary->Show();
    EXPECT_EQ(batEntry->MainImage.get()->image()->color, Color::White());
    EXPECT_TRUE(batEntry->MainText.get()->ActiveSelf());
    EXPECT_EQ(Text(batEntry->MainText), "Bat");
    EXPECT_TRUE(batEntry->MonsterButton.get()->button()->interactable);
    batEntry->IconTapped();
    const MonsterDetail& card = bestiary->MonsterDetail;
    EXPECT_EQ(card.MonsterEntry, batEntry);
    EXPECT_EQ(Text(card.MainText), "Bat");
    EXPECT_EQ(Text(card.MonsterHP), "HP bonus: <color=#FFFF00>+-20</color>%");
    EXPECT_EQ(Text(card.MonsterMinDung), "1st dungeon: <color=#FFFF00>3</color>");
    // The weight is shown directly as a percentage: 40 here, and 100 for the goblin, which keeps
    // the default.
    EXPECT_EQ(Text(card.MonsterProbab), "Probability: <color=#FFFF00>40</color>%");
    EXPECT_TRUE(card.Fader.get()->ActiveSelf());
    // Closes the card's fader alone; the window is not hidden by this call.
    bestiary->MonsterDetail.Hide();
    EXPECT_FALSE(card.Fader.get()->ActiveSelf());
}

TEST_F(BestiaryTest, DetailOfUnchangedHPAndHalfAgainStrength) {
    // The bonus is the coefficient less one, in percent: the default gives 0, a strength
    // coefficient of 1.5 gives 50, and an HP coefficient of 1.25 gives 25.
    EXPECT_EQ(MonsterDetail::HPText(goblin), "HP bonus: <color=#FFFF00>+0</color>%");
    EXPECT_EQ(MonsterDetail::STRText(goblin), "STR bonus: <color=#FFFF00>+50</color>%");
    // Changed on a copy, so the goblin the window was built from keeps its values.
    Monster tough = goblin;
    tough.hpCoef = 1.25f;
    EXPECT_EQ(MonsterDetail::HPText(tough), "HP bonus: <color=#FFFF00>+25</color>%");
    EXPECT_EQ(MonsterDetail::ProbabilityText(goblin), "Probability: <color=#FFFF00>100</color>%");
}

TEST_F(BestiaryTest, UncoveredKindStaysShownAfterARestart) {
    // The pointer is static and could still refer to a manager from another test's engine.
    MonstersManager::instance = nullptr;
    Node& holder = engine.Root().AddChild("Monsters");
    auto& monsters = holder.AddBehaviour<MonstersManager>(engine);
    ASSERT_TRUE(monsters.RevealInBestiary(1));
    // Stands for the restart: the progress in memory is wiped while the store stays installed, so
    // the next line can get the uncovered byte only from what was saved.
    Globals::Reset();
    Globals::playerStats.monstersRevealed = LoadSave::LoadBytesArray(10, "MonstersRevealed");
    // The entries were built before the kind was uncovered, so Show has to bring them up to date
    // from the current bytes.
    bestiary->Show();
    EXPECT_TRUE(goblinEntry->MainText.get()->ActiveSelf());
    EXPECT_FALSE(batEntry->MainText.get()->ActiveSelf());
}

}  // namespace
}  // namespace ashgrove::testing
