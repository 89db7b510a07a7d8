// The monster slot: status line, mirroring, the hit step's damage, death with key or message,
// the pool and the bestiary bytes.
#include <vector>

#include "combat/combat_fixture.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/spell.h"

namespace ashgrove::testing {
namespace {

// Drives one monster slot and the shared figure pool through the combat fixture: status line,
// damage, death, resets, placement draws and encounter pictures. A test fills the slot with
// PlaceMonster or InitForGame, acts through WasHit, Die or the Show methods, then reads the slot,
// its tile, the figure nodes or the player totals. Swung blows take game time and need Run or
// single frames, while power hits and deaths are complete when the call returns. The slot points
// at an instance of the pool, and that pointer can outlive ResetMonsters, which puts the figures
// back to rest.
struct RedTextCase {
    bool poisoned;
    int stun;
    const char* expect;  // nullptr: the line is hidden
};

class RedTextTest : public CombatFixture, public ::testing::WithParamInterface<RedTextCase> {};

TEST_P(RedTextTest, StatusLine) {
    const RedTextCase& c = GetParam();
    Node& red = scene->AddChild("Red");
    // The line's node has to be in place before the setters run, since they are what writes and
    // hides it.
    slot().redText = NodeRef(red);
    slot().SetPoisoned(c.poisoned);
    slot().SetStunnedFor(c.stun);
    EXPECT_EQ(red.ActiveSelf(), c.expect != nullptr);
    if (c.expect != nullptr) {
        EXPECT_EQ(red.text()->text, c.expect);
    }
}

// The text shows one turn less than the stun counter: 3 reads "stunned 2", and 1 adds nothing, so
// a stun of 1 without poison hides the line. With both states the poison comes first, on a line of
// its own.
INSTANTIATE_TEST_SUITE_P(MonsterLocation, RedTextTest,
                         ::testing::Values(RedTextCase{true, 3, "poisoned\nstunned 2"},
                                           RedTextCase{false, 1, nullptr},
                                           RedTextCase{false, 0, nullptr},
                                           RedTextCase{true, 1, "poisoned"},
                                           RedTextCase{false, 2, "stunned 1"}));

struct PercentCase {
    int initialHP;
    float percent;
    int expectDamage;
};

class PercentHitTest : public CombatFixture, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(PercentHitTest, PowerHitIsAShareOfTheStartingHPAndAtLeastOne) {
    const PercentCase& c = GetParam();
    PlaceMonster(c.initialHP, 1);
    bool done = false;
    slot().WasHit(
        false, [&] { done = true; }, false, c.percent);
    EXPECT_TRUE(done);  // a power's hit has no waits
    // The monster was just placed, so its current HP equals its starting HP and the difference is
    // exactly this hit's damage.
    EXPECT_EQ(slot().monsterHP, c.initialHP - c.expectDamage);
    EXPECT_EQ(slot().hitCount, 1);
    EXPECT_EQ(Globals::playerStats.totalDamageDealt, c.expectDamage);
}

// Halves round to the even neighbour, which is why 2.5 gives 2 while 3.5 gives 4. The minimum of 1
// applies after rounding, so even a share of 0 percent costs 1 HP.
INSTANTIATE_TEST_SUITE_P(MonsterLocation, PercentHitTest,
                         ::testing::Values(PercentCase{3, 10.0f, 1},  // 0.3 rounds to 0
                                           PercentCase{50, 10.0f, 5},
                                           PercentCase{25, 10.0f, 2},  // 2.5 -> 2
                                           PercentCase{35, 10.0f, 4},  // 3.5 -> 4
                                           PercentCase{40, 0.0f, 1}));

using MonsterLocationTest = CombatFixture;

// A blow of 10 against 3 HP leaves 0, not -7, yet the floating number still reads the full -10.
TEST_F(MonsterLocationTest, OverkillShowsTheBlowAndStopsAtZero) {
    PlaceMonster(3, 1);
    Globals::actualPlayersStrength = 10;
    slot().WasHit(true, {}, true, 0.0f);
    Run(1.0f);
    EXPECT_EQ(slot().monsterHP, 0);
    bool shown = false;
    // Searches the whole set of floating numbers, so the test does not depend on which of them the
    // blow picked.
    for (const HitInfo& info : monsters->hitInfo) {
        if (info.hitFadeMoveText.get()->text()->text == "-10") shown = true;
    }
    EXPECT_TRUE(shown);
}

// Column 0 keeps a positive x scale and the others flip it. The list returns to 0 at the end
// because the scale must also be turned back when a mirrored figure is used again.
TEST_F(MonsterLocationTest, MirroredOffTheFirstColumn) {
    for (int column : {0, 1, 4, 0}) {
        tile->column = column;
        PlaceMonster(10, 1);
        Node* figure = slot().monster->figure.get();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->localScale.x > 0.0f, column == 0) << column;
        EXPECT_TRUE(figure->ActiveSelf());
        EXPECT_EQ(figure->animator()->CurrentState(), "idle");
    }
}

TEST_F(MonsterLocationTest, KeyHolderLeavesTheKey) {
    links->bonesSprites = {"bones1", "bones2"};
    PlaceMonster(5, 1);
    slot().holdsKey = true;
    // Die is called directly here, without a blow, so the HP is brought to zero by hand first.
    slot().monsterHP = 0;
    slot().Die();
    // The tile takes over the key in the same call that empties the slot. If holdsKey stayed set,
    // the next monster placed here could leave a second key.
    EXPECT_EQ(tile->contains, Location::Contains::key);
    EXPECT_EQ(slot().monster, nullptr);
    EXPECT_FALSE(slot().holdsKey);
    Node* bones = tile->locationFgrImage.get();
    EXPECT_TRUE(bones->ActiveSelf());
    // rfind with position 0 matches only at the start of the string, so this is a prefix check
    // that accepts either bones sprite.
    EXPECT_EQ(bones->image()->sprite.rfind("bones", 0), 0u);
}

// A slot without a monster must return early: no kill is counted and no figure is touched.
TEST_F(MonsterLocationTest, DieWithoutMonsterDoesNothing) {
    slot().Die();
    EXPECT_EQ(Globals::playerStats.totalMonstersKilled, 0);
}

// The area's counter goes 2, 1, 1, 0. Only the two ordinary kills lower it, and the message is
// queued by the one that reaches zero.
TEST_F(MonsterLocationTest, LastOrdinaryMonsterAnnouncesTheBonus) {
    Node& line = scene->AddChild("Message");
    DungeonMessage message(engine, line);
    message.ready = false;  // a message is on screen: new ones wait in the queue
    Treasure goldMany;
    goldMany.treasureType = TreasureType::gold;
    goldMany.basicAmount = 10;
    goldMany.sprite = "gold_heap";
    links->goldManyTreasure = &goldMany;
    area->monstersInDungeon = 2;
    auto kill = [this](bool boss) {
        PlaceMonster(5, 1);
        slot().boss = boss;
        slot().monsterHP = 0;
        slot().Die();
    };
    kill(false);
    EXPECT_TRUE(message.textsQueue.empty());
    kill(true);  // a boss placed by a power does not count
    EXPECT_EQ(area->monstersInDungeon, 1);
    kill(false);
    EXPECT_EQ(area->monstersInDungeon, 0);
    // Exactly one entry is required before front() is read, here and on the parallel reward
    // queues.
    ASSERT_EQ(message.textsQueue.size(), 1u);
    EXPECT_EQ(message.textsQueue.front(), "You found and defeated all monsters!");
    EXPECT_TRUE(message.doReward.front());
    EXPECT_GT(message.rewardGoldQueue.front(), 0);
    EXPECT_EQ(message.rewardSprites.front(), "gold_heap");
}

TEST_F(MonsterLocationTest, PoolGrowsWhenEveryInstanceIsOut) {
    ASSERT_EQ(monsters->monsters.size(), 3u);
    for (int i = 0; i < 4; ++i) {
        // The caller marks the instance as taken. Without that mark the pool could hand out the
        // same one again and would have no reason to grow.
        MonsterInstance& m = monsters->GetMonsterInstance(monsters->monsterTemplates[0]);
        m.assigned = true;
    }
    EXPECT_EQ(monsters->monsters.size(), 4u);
    monsters->ResetMonsters();
    for (const MonsterInstance& m : monsters->monsters) EXPECT_FALSE(m.assigned);
    // After the reset the search starts from the front again, so the first instance is reused
    // rather than a new one added.
    EXPECT_EQ(&monsters->GetMonsterInstance(monsters->monsterTemplates[0]),
              &monsters->monsters.front());
}

// Leaves three kinds of traces on the pool: a figure in its death state, a hurt one with a tinted
// and half transparent picture, and one that is merely switched on. The reset has to clear them
// all.
TEST_F(MonsterLocationTest, FloorResetBringsEveryFigureBackToRest) {
    for (int i = 0; i < 2; ++i) {
        monsters->GetMonsterInstance(monsters->monsterTemplates[0]).assigned = true;
    }
    Animator& fallen = *monsters->monsters[0].figure.get()->animator();
    Animator& hurt = *monsters->monsters[1].figure.get()->animator();
    // The triggers must be accepted, otherwise the animators would still be idle and the check
    // after the reset would prove nothing.
    ASSERT_TRUE(fallen.SetTrigger("dead"));
    ASSERT_TRUE(hurt.SetTrigger("hurt1"));
    Node& picture = monsters->monsters[1].figure.get()->AddChild("Picture");
    picture.AddImage().color = Color{1.0f, 0.2f, 0.2f, 0.5f};
    monsters->monsters[2].figure.get()->SetActive(true);

    monsters->ResetMonsters();
    for (const MonsterInstance& m : monsters->monsters) {
        EXPECT_FALSE(m.assigned);
        EXPECT_EQ(m.figure.get()->animator()->CurrentState(), "idle");
        EXPECT_FALSE(m.figure.get()->ActiveSelf());
    }
    EXPECT_EQ(picture.image()->color, Color::White());
}

// The reset passes over figures that have stayed at rest since the last one; a slot that still
// holds its monster after a reset (the way out of the dungeon) can show it again.
TEST_F(MonsterLocationTest, FigureShownAfterAPoolResetGoesBackToRestWithTheNext) {
    PlaceMonster(50, 1);
    // Taken before the reset, as the figure is examined through this instance afterwards.
    MonsterInstance* held = slot().monster;
    ASSERT_NE(held, nullptr);
    Node& figure = *held->figure.get();
    monsters->ResetMonsters();
    ASSERT_FALSE(figure.ActiveSelf());

    // Both ways of showing a figure must make the next reset visit it again. If either one failed
    // to, the figure would stay visible in its death state.
    for (const bool shadow : {false, true}) {
        if (shadow) {
            slot().ShowMonstersShadow(true);
        } else {
            slot().ShowMonster();
        }
        ASSERT_TRUE(figure.ActiveSelf());
        ASSERT_TRUE(figure.animator()->SetTrigger("dead"));
        monsters->ResetMonsters();
        EXPECT_FALSE(figure.ActiveSelf()) << "shadow " << shadow;
        EXPECT_EQ(figure.animator()->CurrentState(), "idle") << "shadow " << shadow;
    }
}

// Measured in frames of 1/60 s: the swing of 0.3 s lasts 18 frames, the follow-through of 0.25 s
// another 15, so the callback comes in frame 33.
TEST_F(MonsterLocationTest, SwungBlowLandsAfterTheSwingAndEndsAfterTheFollowThrough) {
    PlaceMonster(50, 1);
    Globals::actualPlayersStrength = 5;
    bool done = false;
    slot().WasHit(
        true, [&] { done = true; }, true, 0.0f);
    int landed = 0;
    int ended = 0;
    // The limit of 60 frames keeps the loop finite. If the blow never ends, ended stays 0 and the
    // check below fails.
    for (int frame = 1; frame <= 60 && ended == 0; ++frame) {
        engine.Frame(1.0f / 60.0f);
        if (landed == 0 && slot().monsterHP != 50) landed = frame;
        if (done) ended = frame;
    }
    EXPECT_EQ(slot().monsterHP, 45);
    EXPECT_EQ(landed, 18);  // the 0.3 s swing
    EXPECT_EQ(ended, 33);   // then the 0.25 s follow-through
    EXPECT_EQ(slot().hitCount, 1);
}

// The slot keeps the callback of its running blow: a blow started while another is under way,
// and the next blow after one ended, must each end with their own callback, once.
TEST_F(MonsterLocationTest, OverlappingAndFollowingBlowsEachEndWithTheirOwnCallback) {
    PlaceMonster(50, 1);
    Globals::actualPlayersStrength = 1;
    std::vector<int> ended;
    slot().WasHit(
        true, [&] { ended.push_back(1); }, true, 0.0f);
    // At 0.1 s the first blow is still in its 0.3 s swing, so the second one starts before the
    // first has landed.
    Run(0.1f);
    slot().WasHit(
        true, [&] { ended.push_back(2); }, true, 0.0f);
    Run(1.0f);
    EXPECT_EQ(ended, (std::vector<int>{1, 2}));
    slot().WasHit(
        true, [&] { ended.push_back(3); }, true, 0.0f);
    Run(1.0f);
    EXPECT_EQ(ended, (std::vector<int>{1, 2, 3}));
    // All three blows land for 1 each, the interrupted one included: 50 - 3 = 47.
    EXPECT_EQ(slot().monsterHP, 47);
}

// Monster numbers count from 1, so number 1 is byte 0. A repeated reveal returns false and writes
// nothing, and so do 0 and 9999, which lie outside the table.
TEST_F(MonsterLocationTest, BestiaryByteWrittenOnlyTheFirstTime) {
    ASSERT_GE(Globals::playerStats.monstersRevealed.size(), 11u);
    EXPECT_TRUE(monsters->RevealInBestiary(1));
    EXPECT_EQ(Globals::playerStats.monstersRevealed[0], 1);
    EXPECT_TRUE(store.Durable().count("MonstersRevealed"));
    const int writes = store.writeCount();
    EXPECT_FALSE(monsters->RevealInBestiary(1));
    EXPECT_EQ(store.writeCount(), writes);
    EXPECT_FALSE(monsters->RevealInBestiary(0));
    EXPECT_FALSE(monsters->RevealInBestiary(9999));
}

// Placement takes its random values in a fixed order. An extra or moved draw changes the monsters
// that follow from a given seed, so the order is part of the behaviour.
TEST_F(MonsterLocationTest, PlacementDrawsPickStrengthHPInitiative) {
    Random::SeedAll(99);
    tile->contains = Location::Contains::monster;
    slot().InitForGame(*tile, true, false);
    const int strength = slot().monsterStrength;
    const int hp = slot().monsterHP;
    EXPECT_EQ(slot().monsterInitialHP, hp);
    EXPECT_EQ(slot().hitCount, 0);
    EXPECT_TRUE(slot().monster->assigned);
    // The same draws in the same order give the same monster.
    Random::SeedAll(99);
    Location other(engine, scene->AddChild("Other"));
    other.monsterLocation.InitForGame(other, true, false);
    EXPECT_EQ(other.monsterLocation.monsterStrength, strength);
    EXPECT_EQ(other.monsterLocation.monsterHP, hp);
    // The values match but the figure must not: the first instance is still assigned, so the
    // second slot gets another one.
    EXPECT_NE(other.monsterLocation.monster, slot().monster);
}

// A well is shown as a picture in the slot, while a merchant and the ad imp are shared figures
// moved to the tile. All of them start hidden, so being active afterwards is the slot's doing.
TEST_F(MonsterLocationTest, EncounterFiguresAndPictures) {
    Node& offer = scene->AddChild("Merchant");
    Node& wizard = scene->AddChild("Wizard");
    Node& imp = scene->AddChild("Imp");
    Node& stats = scene->AddChild("Stats");
    Node& picture = scene->AddChild("SEImage");
    for (Node* n : {&offer, &wizard, &imp, &picture}) n->SetActive(false);
    monsters->specialOfferCharacter = NodeRef(offer);
    monsters->wizardCharacter = NodeRef(wizard);
    monsters->spriteWatchAdCharacter = NodeRef(imp);
    slot().statsRoot = NodeRef(stats);
    slot().SEImage = NodeRef(picture);
    tile->rt.get()->localPosition = {192.0f, 96.0f, 0.0f};

    SpecialEncounter well;
    well.type = SpecialEncounterType::well;
    well.specialEncounterSprite = "well";
    slot().ShowSpecialEncounter(well);
    EXPECT_TRUE(picture.ActiveSelf());
    EXPECT_EQ(picture.image()->sprite, "well");
    EXPECT_FALSE(stats.ActiveSelf());

    SpecialEncounter merchant;
    merchant.type = SpecialEncounterType::specialOffer;
    slot().ShowSpecialEncounter(merchant);
    EXPECT_TRUE(offer.ActiveSelf());
    EXPECT_FALSE(wizard.ActiveSelf());
    EXPECT_EQ(offer.WorldPosition(), (Vec3{192.0f, 96.0f, 0.0f}));

    slot().ShowSpriteWatchAd();
    EXPECT_TRUE(imp.ActiveSelf());
    // The imp stands half a scene unit below the tile's centre, unlike the merchant, who stands
    // right on it.
    EXPECT_EQ(imp.WorldPosition(), (Vec3{192.0f, 96.0f - 0.5f * kSceneUnit, 0.0f}));

    // The shared encounter figures are hidden along with the monsters. Otherwise they would stay
    // on screen after the reset.
    monsters->ResetMonsters();
    EXPECT_FALSE(offer.ActiveSelf());
    EXPECT_FALSE(imp.ActiveSelf());
}

TEST_F(MonsterLocationTest, SeeingEyeShowsTheFigureWithoutItsValues) {
    Node& stats = scene->AddChild("Stats");
    slot().statsRoot = NodeRef(stats);
    tile->contains = Location::Contains::monster;
    slot().InitForGame(*tile, true, false);
    Node* figure = slot().monster->figure.get();
    // Placing a monster alone leaves its figure hidden, so the shadow call below is what reveals
    // it.
    ASSERT_FALSE(figure->ActiveSelf());
    slot().ShowMonstersShadow(true);
    EXPECT_TRUE(figure->ActiveSelf());
    EXPECT_FALSE(stats.ActiveSelf());
    slot().ShowMonstersShadow(false);
    EXPECT_TRUE(stats.ActiveSelf());
}

}  // namespace
}  // namespace ashgrove::testing
