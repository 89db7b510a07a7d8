// The teleport in a whole run: its figure on the uncovered tile, its window, where accepting
// lands in normal and infinite dungeons, declining, and the floor set-up hiding the figure; the
// fountain's three ignored blows, its message, and the tile that stops answering.
#include "dungeon/encounters/teleport_window.h"
#include "dungeon/encounters/encounter_figures.h"
#include "encounters_fixture.h"
#include "ui/motion/menu_window.h"

namespace ashgrove::testing {
namespace {

// Plays the teleport and the fountain from placed tile to outcome and reads the result back from
// the game's globals, the window states and the figure's animator. The class-based tests put the
// encounter on a tile, uncover it, and only then tap for its window or effect. The last test
// reaches the same outcomes through script commands on a floor that rolled the encounter itself.
// Cases in a loop each end by dropping the game, so nothing read from one run may be kept for the
// next.
constexpr const char* kWindow = "TeleportWindow";
constexpr const char* kAccept = "GameScene/TeleportWindow/Panel/Accept";
constexpr const char* kClose = "GameScene/TeleportWindow/Panel/Close";

class TeleportTest : public EncounterGame {
  protected:
    // Looked up through the manager on each call, because the looping tests replace the whole game
    // between cases and a stored pointer would outlive its scene.
    Node* Figure() const { return SpecialEncountersManager::instance->teleportRoot.get(); }
    std::string FigureState() const {
        const Node* anim = SpecialEncountersManager::instance->teleportAnimation.get();
        return anim != nullptr && anim->animator() != nullptr ? anim->animator()->CurrentState()
                                                              : std::string("<none>");
    }
};

TEST_F(TeleportTest, AcceptingLandsWhereThePortalLeads) {
    using T = SpecialEncounterType;
    const struct {
        const char* name;
        int dungeon;
        int floor;
        bool infinite;
        T type;
        // The floor expected after accepting. In a normal dungeon 7 + 2 gives 9, while 9 + 2 = 11
        // is held at floor 10; the infinite case from the same floor 9 does land on 11.
        int landsOn;
    } cases[] = {
        {"two floors from floor 1", 2, 1, false, T::teleport2floors, 3},
        {"two floors from floor 7", 1, 7, false, T::teleport2floors, 9},
        {"two floors never passes the last floor", 1, 9, false, T::teleport2floors, 10},
        {"bottom from floor 1", 1, 1, false, T::teleportToBottom, 10},
        {"bottom from floor 5", 3, 5, false, T::teleportToBottom, 10},
        {"bottom from floor 9", 1, 9, false, T::teleportToBottom, 10},
        // The infinite dungeon has no last floor: deep in it the portal still goes two down,
        // never back up to floor 10.
        {"infinite, floor 9", 5, 9, true, T::teleport2floors, 11},
        {"infinite, floor 30", 5, 30, true, T::teleport2floors, 32},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts its own run, since accepting changes the floor and spends the portal.
        StartRun(c.dungeon, c.floor, c.infinite);
        Location* tile = PlaceEncounter(c.type);
        ASSERT_NE(tile, nullptr);
        const SpecialEncounter& encounter = *tile->specialEncounter;
        Uncover(*tile);
        ASSERT_NE(Figure(), nullptr);
        EXPECT_TRUE(Figure()->ActiveSelf()) << "the portal stands on the uncovered tile";
        EXPECT_EQ(Figure()->WorldPosition(), tile->rt->WorldPosition());
        EXPECT_EQ(FigureState(), SpecialEncountersManager::teleportAnimationState);
        EXPECT_FALSE(Shown(kWindow)) << "uncovering alone opens nothing";

        ASSERT_EQ(Resolve(*tile), TapResult::ok);
        ASSERT_TRUE(Shown(kWindow));
        EXPECT_EQ(TextOf("GameScene/TeleportWindow/Panel/Text"), encounter.description);
        EXPECT_EQ(Find("GameScene/TeleportWindow/Panel/Image")->image()->sprite,
                  encounter.specialEncounterSprite);
        ExpectWindowReadable(*Find("GameScene/TeleportWindow"), 2);

        ASSERT_EQ(Tap(kAccept), TapResult::ok);
        // Has to be checked before the wait below: a second later the next floor has been set up
        // and this tile no longer stands for the portal.
        EXPECT_FALSE(tile->TapTarget()) << "the portal is spent before the floor fades";
        Advance(1.0);
        EXPECT_EQ(Globals::actualDungeonFloor, c.landsOn);
        EXPECT_FALSE(Shown(kWindow));
        EXPECT_FALSE(Figure()->ActiveSelf()) << "the new floor's set-up hides the portal";
        EXPECT_EQ(FigureState(), SpecialEncountersManager::teleportIdleState);
        game.reset();
    }
}

// Starts on floor 4, where an accepted portal would lead to 6, so a floor that is still 4 can only
// mean that no trip took place.
TEST_F(TeleportTest, DecliningUsesThePortalUpAndStaysOnTheFloor) {
    StartRun(1, 4);
    Location* tile = PlaceEncounter(SpecialEncounterType::teleport2floors);
    ASSERT_NE(tile, nullptr);
    Uncover(*tile);
    ASSERT_EQ(Resolve(*tile), TapResult::ok);
    ASSERT_TRUE(Shown(kWindow));

    ASSERT_EQ(Tap(kClose), TapResult::ok);
    Advance(0.5);
    EXPECT_FALSE(Shown(kWindow));
    EXPECT_EQ(Globals::actualDungeonFloor, 4);
    EXPECT_EQ(FigureState(), SpecialEncountersManager::teleportIdleState);
    EXPECT_EQ(tile->contains, Location::Contains::specialEncounter) << "the tile keeps its portal";
    // The contents stay as they were, so a spent portal is told from a fresh one by its taps and
    // not by what the tile contains.
    EXPECT_FALSE(tile->AnswersTaps());
    EXPECT_NE(TapTile(*tile), TapResult::ok);
    Advance(0.5);
    EXPECT_FALSE(Shown(kWindow)) << "a used portal opens nothing";
    // Pressing accept on the closed window (a stale tap) goes nowhere either.
    SpecialEncounterTeleport::instance->TeleportPlayer();
    // The same wait in which an accepted teleport arrives in the test above, so a delayed descent
    // would be seen here.
    Advance(1.0);
    EXPECT_EQ(Globals::actualDungeonFloor, 4);

    // After declining, only the animation is required to be idle; the figure's node must be
    // inactive once another floor is rolled.
    RollFloor(5);
    EXPECT_FALSE(Figure()->ActiveSelf());
}

TEST_F(EncounterGame, FountainIgnoresThreeBlowsAndIsUsedUp) {
    StartRun(1, 2);
    Location* tile = PlaceEncounter(SpecialEncounterType::fountain);
    ASSERT_NE(tile, nullptr);
    Uncover(*tile);
    // The baseline: the three ignored blows found after the tap must come from the fountain.
    ASSERT_EQ(Player::instance->invincibleFor(), 0);

    ASSERT_EQ(TapTile(*tile), TapResult::ok);
    EXPECT_EQ(Player::instance->invincibleFor(), 3);
    EXPECT_TRUE(Played("soundInvincible"));
    EXPECT_TRUE(MessageSeen("Fruit of the tree of invulnerability"));
    EXPECT_FALSE(tile->TapTarget()) << "the picture stops taking taps at once";
    EXPECT_TRUE(tile->eventTrigger) << "the handler goes off only after a tenth of a second";
    // Steps past the tenth of a second after which the handler is switched off; the two checks
    // around this line pin that delay from both sides.
    Advance(0.15);
    EXPECT_FALSE(tile->eventTrigger);
    EXPECT_EQ(tile->contains, Location::Contains::specialEncounter);
    for (const auto& name : {"TeleportWindow", "ImpWatchAdWindow"}) EXPECT_FALSE(Shown(name));

    // Three blows of a monster do nothing; the fourth meets no invulnerability.
    MonsterLocation& slot = tile->monsterLocation;
    // The fountain tile's own monster slot serves as the attacker, so no real monster has to be
    // placed or fought.
    const int hp = Player::instance->HP;
    for (int blow = 1; blow <= 4; ++blow) {
        SCOPED_TRACE(blow);
        slot.monsterStrength = 5;
        Player::instance->WasHit(slot, [] {});
        Advance(1.0);
        // The flag outlasts the counter by one blow. After blows 1, 2 and 3 the counter reads 2, 1
        // and 0 while the flag is still set; blow 4 finds the counter at 0 and leaves the flag
        // cleared.
        EXPECT_EQ(Player::instance->isInvincible, blow <= 3);
        EXPECT_EQ(Player::instance->invincibleFor(), blow < 3 ? 3 - blow : 0);
        if (blow <= 3) {
            EXPECT_EQ(Player::instance->HP, hp);
        }
    }
    EXPECT_NE(TapTile(*tile), TapResult::ok);
    EXPECT_EQ(Player::instance->invincibleFor(), 0) << "a used fountain gives nothing more";
}

}  // namespace
}  // namespace ashgrove::testing

namespace ashgrove::testing {
namespace {

// Floors that roll one encounter of a kind and otherwise nothing, played by script commands
// with the windows' buttons pressed by their node paths.
TEST_F(EncounterGame, ScriptedTeleportAndFountainThroughTheirButtons) {
    using T = SpecialEncounterType;
    for (T type : {T::teleport2floors, T::teleportToBottom, T::fountain}) {
        SCOPED_TRACE(static_cast<int>(type));
        OnlyRoll(0, 100, 0, {{type, 10, 1}}, {});
        Boot();
        const nlohmann::json start = ScriptToFirstFloor();
        const nlohmann::json at = TileHolding(start, "specialEncounter");
        ASSERT_FALSE(at.is_null()) << start["floor"].dump();
        // The state dump writes the encounter's kind as the number of its enum value, unlike
        // "contains", which is a name.
        EXPECT_EQ(at["encounter"], static_cast<int>(type));
        const int row = at["row"], column = at["column"];
        // The encounter's place is read from the dump and may differ from floor to floor, so the
        // hero is walked there before the tap.
        ASSERT_TRUE(WalkTo(row, column));

        nlohmann::json state = Script(TileCommand(row, column) + "wait 0.5\nstate\n");
        if (type == T::fountain) {
            EXPECT_EQ(state["hero"]["invincibleFor"], 3);
            EXPECT_EQ(state["messages"]["showing"], "Fruit of the tree of invulnerability");
            EXPECT_EQ(TileAt(state, row, column)["taps"], false);
            EXPECT_EQ(state["windows"]["TeleportWindow"], false);
        } else {
            EXPECT_EQ(state["windows"]["TeleportWindow"], true);
            state = Script("tap GameScene/TeleportWindow/Panel/Accept\nwait 1.5\nstate\n");
            EXPECT_EQ(state["windows"]["TeleportWindow"], false);
            // From floor 1 the short portal gives 1 + 2 = 3 and the other one goes to floor 10.
            EXPECT_EQ(state["run"]["actualDungeonFloor"], type == T::teleport2floors ? 3 : 10);
        }
        game.reset();
    }
}

}  // namespace
}  // namespace ashgrove::testing
