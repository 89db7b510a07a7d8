// The floor-wide operations: hits around a tile at one and two tiles, along a row and column,
// on every shown monster, and Thor's hammer with 0 to 3 other monsters.
#include "artefacts/artefacts_fixture.h"
#include "core/game_manager.h"
#include "ui/motion/fades.h"

namespace ashgrove::testing {
namespace {

class AreaTest : public ArtefactsFixture {};

TEST_F(AreaTest, HitMonstersAroundAtOneAndTwoTiles) {
    // The larger of the row and column distances decides: (0, 1) is two rows and one column away
    // and takes the weaker hit. Of 40 HP, 26 % is 10.4, taken as 10, and 13 % is 5.2, taken as 5.
    // The centre tile itself is spared.
    struct Case {
        int row, column;
        int expectedHP;  // of 40
    };
    // Strength 20 from (2, 2): round(25) + 1 = 26 % (10 HP) next to it, round(12.5) + 1 = 13 %
    // (5 HP) when exactly two rows or columns away, nothing further out.
    const Case cases[] = {{2, 3, 30}, {1, 1, 30}, {3, 2, 30}, {2, 4, 35}, {0, 1, 35},
                          {4, 4, 35}, {2, 0, 35}, {5, 2, 40}, {2, 2, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
        // The test framework has already run SetUp and will run TearDown at the end, so this order
        // keeps the calls paired. Without a fresh scene, monsters of earlier rows would still
        // stand on the floor.
        TearDown();
        SetUp();
        MonsterLocation& m = Monster(c.row, c.column, 40);
        area->HitMonstersAround(At(2, 2), 20);
        EXPECT_EQ(m.monsterHP, c.expectedHP);
    }
}

TEST_F(AreaTest, HitMonstersAroundSkipsCoveredTiles) {
    MonsterLocation& m = Monster(2, 3, 40);
    // Covered only after the monster is placed, because the helper leaves its tile shown.
    At(2, 3).state = Location::State::enabled;
    area->HitMonstersAround(At(2, 2), 20);
    EXPECT_EQ(m.monsterHP, 40);
}

TEST_F(AreaTest, HitMonstersInLineHitsRowAndColumnOnly) {
    MonsterLocation& self = Monster(2, 2, 100);
    MonsterLocation& row = Monster(2, 4, 100);
    MonsterLocation& column = Monster(0, 2, 100);
    MonsterLocation& diagonal = Monster(3, 3, 100);
    // From the centre (2, 2), 7.4 takes 7 HP off 100, without the extra percent that the hit
    // around a tile adds.
    area->HitMonstersInLine(At(2, 2), nullptr, 7.4f);
    EXPECT_EQ(self.monsterHP, 100);
    EXPECT_EQ(row.monsterHP, 93);
    EXPECT_EQ(column.monsterHP, 93);
    EXPECT_EQ(diagonal.monsterHP, 100);
}

TEST_F(AreaTest, HitAllMonstersWithoutArtefactHitsThePercentage) {
    MonsterLocation& a = Monster(0, 0, 50);
    MonsterLocation& b = Monster(5, 4, 100);
    area->HitAllMOnsters(30, nullptr);
    // The hit is a share of each monster's own HP, not a flat amount: 30 % of 50 is 15, and 30 %
    // of 100 is 30.
    EXPECT_EQ(a.monsterHP, 35);
    EXPECT_EQ(b.monsterHP, 70);
}

TEST_F(AreaTest, HitAllMonstersWithAnotherPowerDoesNothing) {
    Artefact& other = Equip(1, ArtefactPower::p1_criticalStrike, 0.0f, 10);
    MonsterLocation& a = Monster(0, 0, 50);
    // The artefact argument acts as a filter: null lets the hit through, as in the test above,
    // while a critical strike stops it.
    area->HitAllMOnsters(30, &other);
    EXPECT_EQ(a.monsterHP, 50);
}

TEST_F(AreaTest, ThorsHammerStrikesUpToThreeOtherMonsters) {
    // The loop goes on to four others so that the limit of three is really exceeded.
    for (int others = 0; others <= 4; ++others) {
        SCOPED_TRACE(others);
        TearDown();
        SetUp();
        Equip(1, ArtefactPower::p19_thorsHammer, 100.0f, 50);
        MonsterLocation& m = Monster(2, 2, 100);
        std::vector<MonsterLocation*> rest;
        const int spots[4][2] = {{0, 0}, {1, 4}, {4, 1}, {5, 3}};
        for (int i = 0; i < others; ++i) rest.push_back(&Monster(spots[i][0], spots[i][1], 100));
        Globals::actualPlayersStrength = 20;
        manager->CheckArtefactsBeforePlayersAttack(m);
        // x = 50 x 0.01 x 20 = 10: round(10) + 1 = 11 % of 100.
        int struck = 0;
        // Counts the monsters at 89 HP instead of naming them, so the test does not depend on
        // which three are chosen.
        for (MonsterLocation* r : rest) struck += r->monsterHP == 89 ? 1 : 0;
        EXPECT_EQ(struck, others < 3 ? others : 3);
        EXPECT_EQ(m.monsterHP, 100);
        EXPECT_EQ(manager->currentlyPlaying, EffectType::thorsHammer);
        // The damage is checked before this point; the half second is for the bolts, which draw
        // over several frames. Each struck monster accounts for one full set of bolt frames.
        Run(0.5f);
        const int bolts = bolt1.Count() + bolt2.Count() + bolt3.Count();
        EXPECT_EQ(bolts, (others < 3 ? others : 3) * ArtefactsManager::boltFrames);
    }
}

TEST_F(AreaTest, StrengthDrainAndStunCountDownOnShownMonstersOnly) {
    Artefact& drain = Equip(1, ArtefactPower::p9_demoralize, 0.0f, 2, 1, true);
    MonsterLocation& a = Monster(0, 0, 50, 5);
    MonsterLocation& covered = Monster(4, 4, 50, 5);
    At(4, 4).state = Location::State::enabled;
    a.SetStunnedFor(2);
    covered.SetStunnedFor(2);
    // Between them the two calls take the artefact's strength of 2 off the shown monster, from 5
    // to 3, and one off its stun, from 2 to 1. The covered monster keeps both values.
    area->DoSomethingWithAllEnemies(&drain, 2);
    area->DoSomethingWithAllEnemies(&drain, 1);
    EXPECT_EQ(a.monsterStrength, 3);
    EXPECT_EQ(a.stunnedFor(), 1);
    EXPECT_EQ(covered.monsterStrength, 5);
    EXPECT_EQ(covered.stunnedFor(), 2);
}

// Taps are blocked while the hits of a floor-wide power land, and allowed again afterwards.
TEST_F(AreaTest, HitAllAndInLineBlockInputWhileTheirHitsLand) {
    // The block is read from whether this node is active; the game manager reaches it through the
    // fader.
    Node& screen = scene->AddChild("AllScreenFader");
    screen.AddImage();
    auto& game = scene->AddBehaviour<GameManager>(engine);
    game.allScreenFader = &screen.AddBehaviour<Fader>(engine);
    int blockedDeaths = 0;
    // This hook runs while a death is being handled. A check after the call would come too late,
    // since the block is lifted again by then.
    monsters->evaluateQuests = [&](int, const Treasure*, int) {
        if (screen.ActiveSelf()) ++blockedDeaths;
    };
    Monster(0, 0, 1);
    Monster(0, 3, 1);
    area->HitAllMOnsters(50, nullptr);
    EXPECT_EQ(blockedDeaths, 2);
    EXPECT_FALSE(screen.ActiveSelf());
    // The monster in the centre is not hit, so only the one on its row dies and the count goes
    // from 2 to 3.
    Monster(1, 1, 100);
    Monster(1, 3, 1);
    area->HitMonstersInLine(At(1, 1), nullptr, 50.0f);
    EXPECT_EQ(blockedDeaths, 3);
    EXPECT_FALSE(screen.ActiveSelf());
    // Next to the centre with 1 HP, so this hit kills it while the screen is free, and the count
    // must not move.
    Monster(3, 3, 1);
    area->HitMonstersAround(At(3, 2), 20);
    EXPECT_EQ(blockedDeaths, 3) << "the hit around a tile leaves input alone";
}

}  // namespace
}  // namespace ashgrove::testing
