// Tiles in play: the entry, the locks between monsters, the reveal of each kind of contents and
// what a second tap does, the delayed switching of taps, crates, the locked-stairs message and
// where the reveal effects stand.
#include <array>
#include <bit>
#include <cstdint>

#include "dungeon/dungeon_message.h"
#include "dungeon/dungeon_state.h"
#include "dungeon/location_info.h"
#include "dungeon/treasure_markers.h"
#include "dungeon_fixture.h"
#include "progression/rewards_manager.h"

namespace ashgrove::testing {
namespace {

using C = Location::Contains;
using S = Location::State;

// The result is dereferenced at once, so `id` must name a treasure the fixture content has.
const Treasure& FindTreasure(const char* id) {
    return *FixtureContent().FindTreasure(id);
}

// A rolled floor emptied down to its entry and the entry's four tappable neighbours.
class TileTest : public DungeonTest {
  protected:
    // The fixed seed keeps the entry in the same place, with room for the tiles up to two rows
    // away that the tests use.
    void SetUp() override {
        DungeonTest::SetUp();
        Random::SeedAll(3);
        Roll(1, 1);
        entry = manager->EntryLocation();
        ForEachTile([&](Location& t) {
            if (&t == entry) return;
            // Read before Clear and the reset to hidden, which would lose it; only tiles the roll
            // had opened are enabled again.
            const bool enabled = t.state == S::enabled;
            t.Clear(true);
            t.state = S::hidden;
            if (enabled) t.EnableLocation(true);
        });
        // The rolled monsters were cleared with their tiles, so the count restarts and PutMonster
        // keeps it in step.
        manager->monstersInDungeon = 0;
    }
    // Offsets count from the entry: a positive `dr` is a higher row, which the tests call up, and
    // a positive `dc` is to the right.
    Location& Beside(int dr, int dc) { return At(entry->row + dr, entry->column + dc); }
    // The tile stays as covered as it was; only its contents change. holdsKey is written after
    // InitForGame so that the call cannot overwrite the value the test wants.
    void PutMonster(Location& t, bool holdsKey = false) {
        t.contains = C::monster;
        t.monsterLocation.InitForGame(t, true, false);
        t.monsterLocation.holdsKey = holdsKey;
        ++manager->monstersInDungeon;
    }
    // CreateTreasure gives the tile a marker and some treasure, and the wanted one then replaces
    // it. A failed ASSERT leaves only this helper, not the test that called it.
    void PutTreasure(Location& t, const Treasure& treasure) {
        t.contains = C::treasure;
        ASSERT_TRUE(t.CreateTreasure(false, false, false));
        t.treasure = &treasure;
    }
    // Calls the tile's handler directly, so the input's own refusals, such as a floor still fading
    // in, play no part.
    void Tap(Location& t) { t.LocationClicked(); }

    Location* entry = nullptr;
};

TEST_F(TileTest, EntryIsUncoveredAndNeverTakesTaps) {
    EXPECT_EQ(entry->state, S::shown);
    EXPECT_FALSE(entry->AnswersTaps());
    for (auto [dr, dc] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        EXPECT_EQ(Beside(dr, dc).state, S::enabled);
        EXPECT_TRUE(Beside(dr, dc).AnswersTaps());
    }
    // Lets any delayed switch run out, to show that none turns the entry's taps on later.
    Advance(1.0);
    EXPECT_FALSE(entry->AnswersTaps());
}

// Each shown monster adds one lock to the covered tiles beside it, and a tile opens only when its
// count is back at 0. Here the middle tile goes to 2, then 1, then 0, staying locked at 1.
TEST_F(TileTest, CoveredTileBetweenTwoMonstersUnlocksOnlyAfterBoth) {
    // The entry's right neighbour is the middle tile, with a monster above and below it.
    Location& middle = Beside(0, 1);
    Location& up = Beside(1, 1);
    Location& down = Beside(-1, 1);
    PutMonster(up);
    PutMonster(down);
    // Both tiles touch the entry only at a corner, so the roll did not open them; they are enabled
    // by hand to be uncovered.
    up.state = S::enabled;
    down.state = S::enabled;
    manager->EvaluateSelectedLocation(up);
    manager->EvaluateSelectedLocation(down);
    EXPECT_EQ(up.state, S::shown);
    EXPECT_EQ(middle.state, S::locked);
    EXPECT_EQ(middle.locksCount, 2);
    EXPECT_FALSE(middle.AnswersTaps());

    // Lifts the locks as the end of a monster would, without playing a fight.
    monsters->LockUnlockLocationsAround(up, false);
    EXPECT_EQ(middle.state, S::locked);
    EXPECT_EQ(middle.locksCount, 1);
    monsters->LockUnlockLocationsAround(down, false);
    EXPECT_EQ(middle.state, S::enabled);
    EXPECT_EQ(middle.locksCount, 0);
    EXPECT_TRUE(middle.AnswersTaps());
}

TEST_F(TileTest, TileLockedOutOfReachIsReachableOnceUnlocked) {
    // A monster shown without its neighbours being enabled (as a reveal from outside the tap
    // path would) locks a covered tile that is still out of reach; then a neighbour of that
    // tile is uncovered while the lock holds.
    Location& monster = Beside(1, 1);
    PutMonster(monster);
    monster.state = S::enabled;
    monster.ShowLocation(0.0f, false);
    Location& locked = Beside(1, 0);  // enabled before the lock: comes back enabled anyway
    // The tile above the monster, two rows from the entry. It was hidden when the lock came, so
    // lastState is hidden, and going back to that on unlocking would leave it out of reach.
    Location& far = Beside(2, 1);
    ASSERT_EQ(far.state, S::locked);
    ASSERT_EQ(far.lastState, S::hidden);
    // Uncover the tile left of `far` while the lock holds.
    Location& left = Beside(2, 0);
    left.state = S::enabled;
    // Uncovering `left` makes `far` reachable, but its state must stay locked for now. The new
    // reach has to be remembered and show only when the lock goes, as checked below.
    manager->EvaluateSelectedLocation(left);
    monsters->LockUnlockLocationsAround(monster, false);
    EXPECT_EQ(far.state, S::enabled);
    EXPECT_TRUE(far.AnswersTaps());
    EXPECT_EQ(locked.state, S::enabled);
}

TEST_F(TileTest, UncoveredTilesAreNeverLocked) {
    // A lock on a shown tile must leave the count alone as well as the state.
    entry->LockLoc();
    EXPECT_EQ(entry->state, S::shown);
    EXPECT_EQ(entry->locksCount, 0);
    Location& t = Beside(1, 0);
    t.UnlockLoc();  // nothing to unlock: the count never goes below 0
    EXPECT_EQ(t.locksCount, 0);
    EXPECT_EQ(t.state, S::enabled);
    manager->LockLocation(-1, 0);  // outside the grid: ignored
    manager->UnLockLocation(99, 99);
}

TEST_F(TileTest, MonsterIsUncoveredByOneTapAndFoughtOnlyOnTheNext) {
    Location& t = Beside(1, 0);
    PutMonster(t);
    Tap(t);
    EXPECT_EQ(t.state, S::shown);
    EXPECT_FALSE(t.AnswersTaps());  // taps come back after 0.5 s
    EXPECT_EQ(At(t.row, t.column + 1).state, S::locked);
    // monsterIndex counts from 1 and the array from 0: a monster with index 3 is counted in slot
    // 2.
    EXPECT_EQ(Globals::playerStats.monstersRevealed[static_cast<std::size_t>(
                  t.monsterLocation.monster->monsterIndex - 1)],
              1);
    Advance(0.5);
    EXPECT_TRUE(t.AnswersTaps());
}

// One row of the reveal table. A tapsAfter of 0 means the tile takes taps at once, and a positive
// value is the delay in seconds; `marker` tells whether an active picture marker is expected on
// the shown tile.
struct RevealCase {
    const char* name;
    C contains;
    float tapsAfter;  // < 0: never
    bool marker;
};

// Each row runs as a test of its own, so it gets a freshly rolled and emptied floor.
class RevealTable : public TileTest, public ::testing::WithParamInterface<RevealCase> {};

TEST_P(RevealTable, UncoverShowsAndTimesTheTaps) {
    const RevealCase& rc = GetParam();
    Location& t = Beside(0, -1);
    // Each kind needs its own preparation: treasure, key and spell go through the tile's own
    // creation calls, an encounter only needs its pointer, and the rest need nothing but
    // `contains`.
    switch (rc.contains) {
        case C::treasure:
            PutTreasure(t, FindTreasure("gold"));
            break;
        case C::key:
            t.contains = C::key;
            t.CreateKey();
            break;
        case C::spell:
            t.contains = C::spell;
            ASSERT_TRUE(t.CreateSpell());
            // Set after CreateSpell, so the test has a known spell and not the one the call chose.
            t.spell = manager->FindSpell("Rage");
            break;
        case C::specialEncounter:
            t.contains = C::specialEncounter;
            t.specialEncounter = manager->FindSpecialEncounter(SpecialEncounterType::well);
            break;
        default:
            t.contains = rc.contains;
            break;
    }
    // A name no list supplies, so finding it on the button proves that uncovering put the tile's
    // own floor picture there.
    t.locationSprite = "floor_x";
    manager->EvaluateSelectedLocation(t);
    EXPECT_EQ(t.state, S::shown);
    EXPECT_EQ(t.buttonImage->image()->sprite, "floor_x");
    EXPECT_EQ(t.locTreasureMarker != nullptr && t.locTreasureMarker->Active(), rc.marker);
    // Waits twice the longest delay in the table before concluding that taps stay off.
    if (rc.tapsAfter < 0.0f) {
        Advance(1.0);
        EXPECT_FALSE(t.AnswersTaps());
        return;
    }
    if (rc.tapsAfter > 0.0f) {
        EXPECT_FALSE(t.AnswersTaps());
        // Brackets the delay: with 0.5 the tile must still refuse at 0.45 s and accept at 0.55 s.
        Advance(rc.tapsAfter - 0.05);
        EXPECT_FALSE(t.AnswersTaps());
        Advance(0.1);
    }
    EXPECT_TRUE(t.AnswersTaps());
}

// The names become part of the test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Contents, RevealTable,
                         ::testing::Values(RevealCase{"nothing", C::nothing, -1.0f, false},
                                           RevealCase{"treasure", C::treasure, 0.5f, true},
                                           RevealCase{"key", C::key, 0.0f, true},
                                           RevealCase{"spell", C::spell, 0.5f, true},
                                           RevealCase{"encounter", C::specialEncounter, 0.5f,
                                                      false},
                                           RevealCase{"imp", C::watchAd, 0.5f, false},
                                           RevealCase{"city", C::city, 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TileTest, TakingATreasureEmptiesTheTileAndPays) {
    // The payout needs a rewards manager in the scene. Adding it is enough; the reference itself
    // is not used.
    auto& rewards = engine.Root().AddChild("Rewards").AddBehaviour<RewardsManager>(engine);
    (void)rewards;
    Location& t = Beside(1, 0);
    PutTreasure(t, FindTreasure("gold"));
    Tap(t);
    // Longer than the 0.5 s for which a fresh treasure refuses taps, so the second tap takes it.
    Advance(0.6);
    const int before = Globals::playerStats.gold;
    Tap(t);
    EXPECT_EQ(t.contains, C::nothing);
    EXPECT_EQ(t.treasure, nullptr);
    EXPECT_EQ(t.locTreasureMarker, nullptr);
    EXPECT_GT(Globals::playerStats.gold, before);
    EXPECT_FALSE(t.AnswersTaps());
}

// Picks 2000 crates and counts how often another treasure takes the crate's place. The expected
// share is 0.65, so 1300 refills, with 70 either way allowed. That is a little over three standard
// deviations (about 0.0107 each), and the seed from SetUp makes the result repeatable.
TEST_F(TileTest, CrateRefillsWithTheRightChance) {
    const Treasure& crate = FindTreasure("crate");
    Location& t = Beside(1, 0);
    // PickTreasure is called without a tap, so the tile is marked as uncovered by hand.
    t.state = S::shown;
    int refilled = 0;
    const int n = 2000;
    for (int i = 0; i < n; ++i) {
        PutTreasure(t, crate);
        t.PickTreasure();
        if (t.contains == C::treasure) {
            ++refilled;
            ASSERT_NE(t.treasure, nullptr);
            // A refill is never another crate, so one pick cannot start a chain of them.
            EXPECT_NE(t.treasure->treasureType, TreasureType::crate);
            EXPECT_EQ(t.state, S::shown);
            EXPECT_TRUE(t.locTreasureMarker != nullptr && t.locTreasureMarker->Active());
        } else {
            EXPECT_EQ(t.contains, C::nothing);
            EXPECT_EQ(t.locTreasureMarker, nullptr);
        }
        // A refilled tile still holds its new treasure and marker; clearing it starts the next
        // round from an empty tile.
        t.Clear(false);
    }
    EXPECT_NEAR(static_cast<double>(refilled) / n, 0.65, 0.035);
}

// Treasure and spell are set together so that one Clear has to drop both pointers.
TEST_F(TileTest, ClearForgetsTreasureAndSpell) {
    Location& t = Beside(1, 0);
    PutTreasure(t, FindTreasure("chest_wooden"));
    t.spell = manager->FindSpell("Bomb");
    t.Clear(false);
    EXPECT_EQ(t.treasure, nullptr);
    EXPECT_EQ(t.spell, nullptr);
    EXPECT_EQ(t.contains, C::nothing);
}

TEST_F(TileTest, NoFreeMarkerLeavesTheTileEmpty) {
    while (TreasureMarker* m = TreasureMarkers::instance->GetTreasureMarker()) m->assigned = true;
    // Every marker is now assigned: the loop above ended only when none was left to hand out.
    Location& t = Beside(1, 0);
    t.contains = C::treasure;
    // Without a marker the treasure could not be seen, so creation reports failure and the tile
    // turns into an empty one.
    EXPECT_FALSE(t.CreateTreasure(false, true, false));
    EXPECT_EQ(t.contains, C::nothing);
    EXPECT_EQ(t.treasure, nullptr);
    t.contains = C::spell;
    EXPECT_FALSE(t.CreateSpell());
    EXPECT_EQ(t.contains, C::nothing);
    EXPECT_EQ(t.spell, nullptr);
    // The final chest keeps its tile even without a picture.
    t.contains = C::stairsOrChest;
    // The first argument asks for the final chest, which must succeed here although no marker is
    // free.
    EXPECT_TRUE(t.CreateTreasure(true, false, false));
    EXPECT_EQ(t.contains, C::stairsOrChest);
    ASSERT_NE(t.treasure, nullptr);
    EXPECT_EQ(t.treasure->treasureType, TreasureType::chest);
}

TEST_F(TileTest, LockedStairsMessageOncePerFloor) {
    Location& stairs = Beside(0, 1);
    // Both the manager's pointer and the tile's contents are set, so the two agree on where the
    // stairs are.
    manager->stairsOrChestLocation = &stairs;
    stairs.contains = C::stairsOrChest;
    Tap(stairs);  // uncovers
    EXPECT_TRUE(stairs.AnswersTaps());
    DungeonMessage& line = *DungeonMessage::instance;
    Tap(stairs);
    Tap(stairs);
    Tap(stairs);
    // The flag is static, shared by all tiles. The first tap on the shown stairs puts the message
    // on the line, and the next two must add nothing, hence the empty queue.
    EXPECT_TRUE(LocationInfo::alreadyShown);
    EXPECT_FALSE(line.ready);
    EXPECT_EQ(line.messageText->text()->text, "One of the monsters holds key to the door.");
    EXPECT_TRUE(line.textsQueue.empty());
    Random::SeedAll(3);
    // Rolling a floor resets the flag, so the message can appear once more there.
    Roll(1, 1);
    EXPECT_FALSE(LocationInfo::alreadyShown);
}

TEST_F(TileTest, DelayedSwitchIsNeverCancelled) {
    Location& t = Beside(1, 0);
    t.SetEventTrigger(false, 0.0f);
    t.SetEventTrigger(true, 0.5f);
    // TapTarget gives the value last asked for, here true, while eventTrigger keeps the present
    // value until the 0.5 s are over.
    EXPECT_TRUE(t.TapTarget());
    EXPECT_FALSE(t.eventTrigger);
    t.SetEventTrigger(false, 0.0f);  // switched off meanwhile
    Advance(0.6);
    // The old wait fires at 0.5 s and turns eventTrigger on, although the later call asked for
    // off. TapTarget still holds that later request, and the tile must go by it and refuse taps.
    EXPECT_TRUE(t.eventTrigger);  // the wait still ends with its own value
    EXPECT_FALSE(t.TapTarget());
    EXPECT_FALSE(t.AnswersTaps());
}

// Compares floats as raw bits, so even 0 and -0 count as different, which == would not tell apart.
std::array<std::uint32_t, 3> Bits(Vec3 v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
            std::bit_cast<std::uint32_t>(v.z)};
}

// Where Node::SetWorldPosition puts `effect` to stand on `tile`: a stand-in under the same
// parent is placed by the node's own sums.
Vec3 PlacedByTheNode(Node& effect, const Node& tile) {
    Node& standIn = effect.Parent()->AddChild("StandIn");
    standIn.localPosition = effect.localPosition;
    standIn.SetWorldPosition(tile.WorldPosition());
    const Vec3 at = standIn.localPosition;
    // Removed once its position is copied, so the next placing finds the parent as it was.
    effect.Parent()->DestroyChild(&standIn);
    return at;
}

// Offsets and scales that do not add up exactly, a flattened axis, and the second effect moved
// under another parent: both effects must stand where the node's own placing puts them, bit for
// bit.
TEST_F(TileTest, RevealEffectsStandOnTheUncoveredTile) {
    struct Case {
        Vec3 dungeonAt, dungeonScale, tilesAt;
        bool secondElsewhere;
    };
    const Case cases[] = {
        {{0.1f, -3.7f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, false},
        {{12.34f, 0.3f, -0.7f}, {0.37f, 1.9f, 0.0f}, {-0.013f, 7.77f, 0.5f}, false},
        {{-5.5f, 2.25f, 1.0f}, {0.1f, 0.3f, 3.0f}, {1.0e-3f, -0.2f, 0.0f}, true},
    };
    Node* dungeon = manager->dungeonRoot.get();
    Node* first = manager->revealPS.get();
    Node* second = manager->revealPS2.get();
    ASSERT_TRUE(dungeon != nullptr && first != nullptr && second != nullptr);
    // A parent with its own offset and scale beside the dungeon node. With the second effect under
    // it, a local position worked out for the first effect would be wrong for the second.
    Node& elsewhere = dungeon->Parent()->AddChild("Elsewhere");
    elsewhere.localPosition = {3.3f, -1.1f, 0.0f};
    elsewhere.localScale = {0.7f, 1.3f, 1.0f};
    Location& t = Beside(1, 0);
    ASSERT_TRUE(t.rt.get() != nullptr);
    Node* tiles = t.rt->Parent();
    for (const Case& c : cases) {
        // Names the failing case by its dungeon x, which differs in all three.
        SCOPED_TRACE(c.dungeonAt.x);
        dungeon->localPosition = c.dungeonAt;
        dungeon->localScale = c.dungeonScale;
        tiles->localPosition = c.tilesAt;
        if (c.secondElsewhere) {
            ASSERT_TRUE(second->SetParent(elsewhere));
        }
        first->localPosition = second->localPosition = {9.0f, 9.0f, 9.0f};  // kept on a flat axis
        // Worked out after the parents have moved and before ShowLocation moves the effects, so
        // both start from the same local position of 9, 9, 9.
        const Vec3 wantFirst = PlacedByTheNode(*first, *t.rt);
        const Vec3 wantSecond = PlacedByTheNode(*second, *t.rt);
        // The previous case left the tile shown, so it is covered again before each reveal.
        t.state = S::enabled;
        t.ShowLocation(0.0f, true);
        EXPECT_EQ(Bits(first->localPosition), Bits(wantFirst));
        EXPECT_EQ(Bits(second->localPosition), Bits(wantSecond));
        EXPECT_TRUE(first->ActiveSelf() && first->particles()->IsPlaying());
        EXPECT_TRUE(second->ActiveSelf() && second->particles()->IsPlaying());
    }
}

TEST_F(TileTest, StateDumpShowsTheFloorAndTheQueue) {
    Location& t = Beside(1, 0);
    PutMonster(t, true);
    ASSERT_EQ(TileNode(*manager, t.row, t.column), t.rt.get());
    EXPECT_EQ(TileNode(*manager, -1, 0), nullptr);
    // The same tap is refused now and accepted 0.3 s later, so a script has to wait for the floor
    // before its first tap.
    EXPECT_EQ(engine.input.TapNode(*t.rt.get()).result, TapResult::blocked);  // floor fading in
    Advance(0.3);
    EXPECT_EQ(engine.input.TapNode(*t.rt.get()).result, TapResult::ok);
    const auto floor = FloorStateToJson(*manager);
    EXPECT_EQ(floor["monstersInDungeon"], 1);
    // Tiles are listed row by row: with 5 columns, row 2 and column 3 would be entry 13.
    const auto& tile =
        floor["tiles"][static_cast<std::size_t>(t.row * manager->tileColumns + t.column)];
    EXPECT_EQ(tile["state"], "shown");
    EXPECT_EQ(tile["contains"], "monster");
    EXPECT_EQ(tile["monster"]["holdsKey"], true);
    // The dump is taken right after the reveal, before the monster's half second without taps is
    // over.
    EXPECT_EQ(tile["taps"], false);
    const auto& locked =
        floor["tiles"][static_cast<std::size_t>(t.row * manager->tileColumns + t.column + 1)];
    EXPECT_EQ(locked["state"], "locked");
    EXPECT_EQ(locked["locksCount"], 1);
    DungeonMessage& line = *DungeonMessage::instance;
    // The first message goes straight to the line and the second has to wait, so only "b" is in
    // the queue.
    line.Show("a", 0, "", false);
    line.Show("b", 5, "gold", true);
    const auto queue = MessageQueueToJson(line);
    EXPECT_EQ(queue["showing"], "a");
    ASSERT_EQ(queue["queued"].size(), 1u);
    EXPECT_EQ(queue["queued"][0]["amount"], 5);
}

}  // namespace
}  // namespace ashgrove::testing
