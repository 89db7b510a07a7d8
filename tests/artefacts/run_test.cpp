// The artefacts in a whole run with the shipped content: the wiring fills the fight's hooks and
// the floor's slots, and a fireball armed on its button hits the monster tapped next.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/wiring_artefacts.h"
#include "combat/artefact_seams.h"
#include "combat/artefacts_manager.h"
#include "combat/bestiary.h"
#include "combat/fight_manager.h"
#include "combat/player.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/random.h"
#include "platform/store/memory_store.h"
#include "fixtures/run_scene.h"
#include "fixtures/shipped_content.h"

namespace ashgrove::testing {
namespace {

using C = Location::Contains;
using S = Location::State;

constexpr int kFireballIndex = 7;  // hero 3 carries it in slot 4

// Plays a real run on the shipped content: the scene, the wiring and the input are those of the
// game, and the headless backend moves time on. Much of the state sits in globals and instance
// pointers, so SetUp has to fill them in order and TearDown has to clear them for the next test.
class ArtefactRunTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The globals, the store, the content and the random seed are put in place before the
        // scene is built, so that nothing built below starts from what an earlier test left
        // behind.
        Globals::Reset();
        LoadSave::Install(&store);
        Content::instance = &Shipped();
        Random::SeedAll(11);
        game = &BuildRunScene(engine);
        WireArtefacts(engine, *game->node(), *game);
        PlayerStats& ps = Globals::playerStats;
        // Level 0 means locked. All artefacts start that way and only the fireball is raised to
        // level 1 below, which is why the other powers must not be found by the wiring test.
        ps.artefacts.assign(Shipped().artefacts.size(), 0);
        ps.monstersRevealed.assign(40, 0);
        // Heroes are numbered from 1 but their arrays start at 0, so hero 3 has his level, HP and
        // strength at index 2. Artefacts follow the same rule: number 7 is stored at index 6.
        ps.selectedChar = 3;
        ps.level[2] = 1;
        ps.HP[2] = 500;
        ps.strength[2] = 1;
        ps.artefacts[kFireballIndex - 1] = 1;
        // A slot is called only when it has been filled. The hero comes last, after the levels,
        // the HP and the menu area he starts with have been set.
        if (game->slots.initEquipment) game->slots.initEquipment();
        if (game->slots.initMonsters) game->slots.initMonsters();
        Globals::actualMenuArea = &Shipped().menuAreas.front();
        if (game->slots.initHero) game->slots.initHero();
        area = AreaManager::instance;
        artefacts = ArtefactsManager::instance;
        backend.Advance(1.2);
    }
    void TearDown() override {
        // The nodes go first, while the content and the store are still installed. Only then are
        // the global pointers cleared, so nothing is torn down against a null pointer.
        engine.Root().DestroyChildren();
        Content::instance = nullptr;
        LoadSave::Install(nullptr);
        Globals::Reset();
    }
    // Returns the first tile, in the order of the rows, that answers taps, has this state and does
    // or does not hold a monster. Null means there is no such tile, so callers have to check.
    Location* Find(S state, bool monster) {
        for (auto& line : area->hexaTiles) {
            for (auto& tile : line) {
                if (!tile->AnswersTaps() || tile->state != state) continue;
                // With monster false this accepts whatever is not a monster, a treasure as well as
                // an empty tile.
                if ((tile->contains == C::monster) == monster) return tile.get();
            }
        }
        return nullptr;
    }

    MemoryStore store;
    Engine engine;
    // Takes a reference to the engine, so it has to stay declared after it: members are built in
    // this order and destroyed in reverse.
    HeadlessBackend backend{engine};
    GameManager* game = nullptr;
    AreaManager* area = nullptr;
    ArtefactsManager* artefacts = nullptr;
};

TEST_F(ArtefactRunTest, WiringFillsTheHooksAndSlots) {
    ASSERT_NE(artefacts, nullptr);
    ASSERT_NE(ArtefactSeams::instance, nullptr);
    EXPECT_TRUE(ArtefactSeams::instance->beforePlayersAttack);
    EXPECT_TRUE(ArtefactSeams::instance->afterPlayersBeingHit);
    EXPECT_TRUE(area->slots.actionsPerTurn);
    EXPECT_TRUE(area->slots.fireClickableArtefact);
    EXPECT_EQ(artefacts->artefacts.size(), Shipped().artefacts.size());
    const Artefact* fireball = artefacts->FindArtefactByIndex(kFireballIndex);
    ASSERT_NE(fireball, nullptr);
    EXPECT_GT(fireball->strength, 0) << "refreshed at start-up";
    EXPECT_EQ(ArtefactSeams::Find(ArtefactPower::p6_fireball), fireball);
    EXPECT_EQ(ArtefactSeams::Find(ArtefactPower::p9_demoralize), nullptr) << "still locked";
    ASSERT_NE(Bestiary::instance, nullptr);
    EXPECT_GE(Bestiary::instance->BestiaryEntries.size(), Shipped().monsterTemplates.size());
}

TEST_F(ArtefactRunTest, ArmedFireballHitsTheNextTappedMonster) {
    // Shortened before the run starts, so that the few turns spent uncovering tiles are enough to
    // make the button ready.
    artefacts->FindArtefactByIndex(kFireballIndex)->coolDown = 1;
    game->StartGame(1);
    backend.Advance(1.0);
    ASSERT_FALSE(TapArtefactButton(4)) << "not ready before a turn";
    Location* monster = nullptr;
    // Uncovers one tile a round until a monster shows, at most 40 times. Tiles without a monster
    // are preferred, and a covered monster is tapped only when no other enabled tile is left.
    for (int i = 0; i < 40 && monster == nullptr; ++i) {
        Location* covered = Find(S::enabled, false);
        if (covered == nullptr) covered = Find(S::enabled, true);
        ASSERT_NE(covered, nullptr);
        engine.input.TapNode(*covered->rt.get());
        backend.Advance(1.5);
        monster = Find(S::shown, true);
    }
    ASSERT_NE(monster, nullptr);
    const std::string state = ArtefactsStateText();
    EXPECT_NE(state.find(" 4:7/lv1/"), std::string::npos) << state;
    EXPECT_NE(state.find("/ready"), std::string::npos) << state;
    ASSERT_TRUE(TapArtefactButton(4));
    EXPECT_NE(ArtefactsStateText().find("waiting:7"), std::string::npos);
    MonsterLocation& m = monster->monsterLocation;
    // The HP and the expected damage are both taken before the tap, since the tap changes the HP
    // they are compared with.
    const int before = m.monsterHP;
    const int s = artefacts->FindArtefactByIndex(kFireballIndex)->strength;
    // The strength as a rounded percentage of the starting HP, plus one: strength 10 against 50 HP
    // gives round(20) + 1 = 21. The HP the monster has left plays no part in it.
    const float percent =
        static_cast<float>(Calculations::Round(static_cast<float>(s) /
                                               static_cast<float>(m.monsterInitialHP) * 100.0f) +
                           1);
    const int expected = m.HitDamage(false, percent);
    engine.input.TapNode(*monster->rt.get());
    EXPECT_FALSE(FightManager::instance->fighting()) << "the tap fired the power, no exchange";
    // A monster cannot lose more than it has: an expected hit of 12 on one with 5 HP left takes 5.
    EXPECT_EQ(before - m.monsterHP, std::min(expected, before));
    EXPECT_NE(ArtefactsStateText().find("waiting:0"), std::string::npos);
}

}  // namespace
}  // namespace ashgrove::testing
