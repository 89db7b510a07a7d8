// The formulas: monster values, spells, treasure amounts, chests, progression and artefacts.
#include "core/calculations.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "combat/artefact.h"
#include "combat/monster.h"
#include "progression/equipment.h"
#include "progression/treasure.h"
#include "rules_fixture.h"

namespace ashgrove {
namespace {

using testing::RulesTest;

// Collects the distinct results of repeated draws. Comparing the whole set checks both ends of a
// range and every value between them, but only if `times` is large enough for the rarest result to
// turn up; wide ranges need more than the default.
std::set<int> Outcomes(const std::function<int()>& draw, int times = 3000) {
    std::set<int> seen;
    for (int i = 0; i < times; ++i) seen.insert(draw());
    return seen;
}

// Sets just the fields that these formulas are tested against; the rest of the monster keeps its
// defaults.
Monster MonsterWith(float strCoef, float hpCoef, bool boss = false) {
    Monster m;
    m.strCoef = strCoef;
    m.hpCoef = hpCoef;
    m.boss = boss;
    return m;
}

Treasure TreasureOf(TreasureType type, int basicAmount) {
    Treasure t;
    t.treasureType = type;
    t.basicAmount = basicAmount;
    return t;
}

using CalculationsTest = RulesTest;

// A tie goes to the even neighbour, so 6.5 gives 6 while 7.5 gives 8. Values beyond the int range
// stop at its ends and NaN gives 0, since a plain cast of either would be undefined behaviour.
// Trunc drops the fraction towards zero, so -2.9 gives -2, not -3.
TEST_F(CalculationsTest, RoundSendsHalvesToTheEvenNeighbourAndSaturates) {
    EXPECT_EQ(Calculations::Round(6.5f), 6);
    EXPECT_EQ(Calculations::Round(7.5f), 8);
    EXPECT_EQ(Calculations::Round(2.5f), 2);
    EXPECT_EQ(Calculations::Round(-2.5f), -2);
    EXPECT_EQ(Calculations::Round(3e9f), INT_MAX);
    EXPECT_EQ(Calculations::Round(-3e9f), INT_MIN);
    EXPECT_EQ(Calculations::Round(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(Calculations::Trunc(-2.9f), -2);
}

TEST_F(CalculationsTest, EnemyHpInTheFirstDungeonIsFiveToEight) {
    Run(1, 1);
    const Monster m = MonsterWith(1.0f, 1.0f);
    EXPECT_EQ(Outcomes([&] { return Calculations::EnemyHP(m, 0, 0, false); }),
              (std::set<int>{5, 6, 7, 8}));
}

// With a coefficient of 0.01 the values of 5 to 8 from the test above shrink to well under one
// half, so the lower bound alone decides the result.
TEST_F(CalculationsTest, EnemyHpIsAtLeastOneForATinyHpCoef) {
    Run(1, 1);
    const Monster m = MonsterWith(1.0f, 0.01f);
    // Unmended, every draw here would round to 0 and later percentage hits divide by it.
    EXPECT_EQ(Outcomes([&] { return Calculations::EnemyHP(m, 0, 0, false); }), (std::set<int>{1}));
}

// Cases where the float computation lands on an exact half that double arithmetic misses:
// 62.5 goes to 62 (double: 62.5000046 -> 63), 93.5 goes to 94 (double: 93.4999989 -> 93).
struct HpCase {
    int dungeon, floor;
    unsigned seed;
    int hp;
};
// Each case pins one seed whose draw lands on a rounding tie. Reordering the float operations or
// widening them to double moves the value off the tie and changes the HP by one.
class EnemyHpFloatTest : public RulesTest, public ::testing::WithParamInterface<HpCase> {};

TEST_P(EnemyHpFloatTest, UsesThirtyTwoBitFloatsInTheWrittenOrder) {
    const HpCase c = GetParam();
    Run(c.dungeon, c.floor);
    // Seeding right before the call makes its draw the first of that stream. The count of 1
    // checked below matters too: an extra draw would shift every later result of a seeded run.
    Random::Rules().Seed(c.seed);
    EXPECT_EQ(Calculations::EnemyHP(MonsterWith(1.0f, 1.0f), 0, 0, false), c.hp);
    EXPECT_EQ(Random::Rules().Draws(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, EnemyHpFloatTest,
                         ::testing::Values(HpCase{12, 8, 373, 62}, HpCase{20, 6, 6, 94}));

// The weak monster's coefficient of 0.05 would bring the strength close to 0, so the single
// outcome 1 shows the lower bound at work.
TEST_F(CalculationsTest, EnemyStrengthIsOneOrTwoInTheFirstDungeonAndNeverZero) {
    Run(1, 1);
    const Monster normal = MonsterWith(1.0f, 1.0f);
    EXPECT_EQ(Outcomes([&] { return Calculations::EnemyStrength(normal, 0, 0, false); }),
              (std::set<int>{1, 2}));
    const Monster weak = MonsterWith(0.05f, 1.0f);
    EXPECT_EQ(Outcomes([&] { return Calculations::EnemyStrength(weak, 0, 0, false); }),
              (std::set<int>{1}));
}

// The ends of the interval are 0.75 and 1.25 times s. They round to 2 and 4, and 3 lies between,
// which gives the three outcomes.
TEST_F(CalculationsTest, EnemyStrengthBaseDependsOnTheDungeon) {
    // Dungeon 2, floor 2: s = 0.85 + (1.8 + 0.18) = 2.83, draws in [2.1225, 3.5375].
    Run(2, 2);
    const Monster m = MonsterWith(1.0f, 1.0f);
    EXPECT_EQ(Outcomes([&] { return Calculations::EnemyStrength(m, 0, 0, false); }),
              (std::set<int>{2, 3, 4}));
}

// Floor 10 is used so that a rise by floor would show up; the value still stays at 1. In dungeon
// 10 the ends are 0.6 and 1.4 times a, and 1.8 and 4.2 round to 2 and 4.
TEST_F(CalculationsTest, EnemyInitiativeIsOneInTheFirstThreeDungeons) {
    const Monster m = MonsterWith(1.0f, 1.0f);
    for (int d = 1; d <= 3; ++d) {
        Run(d, 10);
        EXPECT_EQ(Outcomes([&] { return Calculations::EnemyInitiative(m, 0, 0, false); }),
                  (std::set<int>{1}))
            << "dungeon " << d;
    }
    Run(10, 1);  // a = 3: draws in [1.8, 4.2]
    EXPECT_EQ(Outcomes([&] { return Calculations::EnemyInitiative(m, 0, 0, false); }),
              (std::set<int>{2, 3, 4}));
}

// The ends are 0.85 and 1.3 times x: 4.78 rounds to 5 and 7.31 rounds to 7.
TEST_F(CalculationsTest, BombPowerGrowsWithDungeonAndFloor) {
    Run(1, 1);  // x = 5.625: draws in [4.78125, 7.3125]
    EXPECT_EQ(Outcomes([] { return Calculations::BombPower(); }), (std::set<int>{5, 6, 7}));
}

// A boss is decided before the random stream is touched, so its draw count stays 0. Each other
// monster uses exactly one draw, whichever way it falls.
TEST_F(CalculationsTest, ABossAlwaysLeavesTreasureWithoutADraw) {
    EXPECT_TRUE(Calculations::MonsterDiedShowTreasure(MonsterWith(1, 1, true)));
    EXPECT_EQ(Random::Rules().Draws(), 0u);
    int shown = 0;
    for (int i = 0; i < 10000; ++i) {
        shown += Calculations::MonsterDiedShowTreasure(MonsterWith(1, 1, false)) ? 1 : 0;
    }
    EXPECT_EQ(Random::Rules().Draws(), 10000u);
    // The standard error of a 0.19 share over 10000 draws is about 0.004, so the tolerance of
    // 0.015 leaves room for chance yet catches a changed probability.
    EXPECT_NEAR(shown / 10000.0, 0.19, 0.015);
}

// One expected value per dungeon, starting with dungeon 1: the shield is 2 up to dungeon 5, 3 in
// dungeons 6 and 7, and 4 in dungeon 8.
TEST_F(CalculationsTest, ShieldByDungeon) {
    const int expected[] = {2, 2, 2, 2, 2, 3, 3, 4};
    for (int d = 1; d <= 8; ++d) {
        Run(d, 1);
        EXPECT_EQ(Calculations::Shield(), expected[d - 1]) << "dungeon " << d;
    }
}

// With a basic amount of 10 the pay runs from 10 to 12. Dungeon 5 and floor 3 are set, yet they do
// not raise it.
TEST_F(CalculationsTest, GemsPayTheBasicAmountToOnePointTwoTimesIt) {
    Run(5, 3);
    const Treasure gem = TreasureOf(TreasureType::gems, 10);
    EXPECT_EQ(Outcomes([&] { return Calculations::GetTreasureAmount(gem); }),
              (std::set<int>{10, 11, 12}));
}

// The factor d is drawn between 0.8 and 1.5 times dungeon / 20 and then raised to at least 1. In
// dungeon 14 a top draw of 1.05 gives 20 x 1.05 = 21, while draws below 1 still pay 20. In dungeon
// 40 the bound no longer matters, and 3.2 to 6 rounds to 3 up to 6.
TEST_F(CalculationsTest, AStrengthPotionPaysExactlyItsBasicAmountUpToDungeonThirteen) {
    const Treasure potion = TreasureOf(TreasureType::strength, 20);
    Run(13, 1);  // 13 / 20 x 1.5 = 0.975: floored at 1
    EXPECT_EQ(Outcomes([&] { return Calculations::GetTreasureAmount(potion); }),
              (std::set<int>{20}));
    Run(14, 1);  // 14 / 20 x 1.5 = 1.05: the top draws pay 21
    EXPECT_EQ(Outcomes([&] { return Calculations::GetTreasureAmount(potion); }),
              (std::set<int>{20, 21}));
    Run(40, 1);  // d in [1.6, 3]: 2 x d from 3.2 to 6
    const Treasure small = TreasureOf(TreasureType::strength, 2);
    EXPECT_EQ(Outcomes([&] { return Calculations::GetTreasureAmount(small); }),
              (std::set<int>{3, 4, 5, 6}));
}

// Health adds 3 after rounding, so 4 gives 3 + 4 = 7 and 5.4 gives 3 + 5 = 8. The fixed kinds pay
// the basic amount unchanged.
TEST_F(CalculationsTest, HealthAndFixedKindsPayAtLeastTheirFloor) {
    Run(1, 1);
    const Treasure health = TreasureOf(TreasureType::health, 4);
    // d = uniform(0.85, 1.35) x 1, floored at 1: 3 + round(4 .. 5.4).
    EXPECT_EQ(Outcomes([&] { return Calculations::GetTreasureAmount(health); }),
              (std::set<int>{7, 8}));
    for (TreasureType fixed : {TreasureType::chest, TreasureType::material, TreasureType::crate}) {
        // Seeding sets the draw count back to 0, so the check below covers this kind alone.
        Random::Rules().Seed(3);
        EXPECT_EQ(Calculations::GetTreasureAmount(TreasureOf(fixed, 7)), 7);
        EXPECT_EQ(Random::Rules().Draws(), 0u);
    }
}

// Only an infinite dungeon applies the floor factor b, which is 1.225 on floor 3. For a draw of
// 1.4, d is 5.6 and 2 x (5.6 x 5) is 56: a normal run pays 3 + 56 = 59, an infinite one 3 +
// round(68.6) = 72.
TEST_F(CalculationsTest, GoldOnFloorThreeOfAnInfiniteDungeon) {
    const Treasure gold = TreasureOf(TreasureType::gold, 5);
    const float b = 1.0f + 3.0f * 0.075f;
    for (unsigned seed = 1; seed <= 50; ++seed) {
        // A second stream with the same seed yields the same first draw, so the test can work out
        // the exact amount instead of a range.
        RandomStream replica(seed);
        const float d = replica.Range(1.35f, 1.65f) * 4.0f;
        Run(4, 3, true);
        Random::Rules().Seed(seed);
        // The brackets matter: float multiplication is not associative, and another grouping could
        // round to a different amount for some seeds.
        EXPECT_EQ(Calculations::GetTreasureAmount(gold),
                  3 + static_cast<int>(std::nearbyint(b * (2.0f * (d * 5.0f)))));
        Run(4, 3, false);
        Random::Rules().Seed(seed);
        EXPECT_EQ(Calculations::GetTreasureAmount(gold),
                  3 + static_cast<int>(std::nearbyint(2.0f * (d * 5.0f))));
    }
}

// One chest situation with the smallest and largest reward expected of each kind. `finished` is
// the number of dungeons already completed, which decides whether `dungeon` counts as new.
struct ChestCase {
    const char* name;
    int dungeon, finished;
    bool daily;
    int goldMin, goldMax, materialMin, materialMax, gemsMin, gemsMax;
};
class ChestTest : public RulesTest, public ::testing::WithParamInterface<ChestCase> {};

// Just the extremes are compared, so both must turn up among the draws. Gold has up to 100 equally
// likely values; in 6000 draws the chance of missing a given one is about e^-60.
TEST_P(ChestTest, RewardsDependOnNewDungeonAndDailyChest) {
    const ChestCase c = GetParam();
    Run(c.dungeon, 10);
    Globals::playerStats.finishedDungeon = c.finished;
    TreasureManagerState::dailyReward = c.daily;
    const std::set<int> gold = Outcomes([] { return Calculations::GoldFromChest(); }, 6000);
    EXPECT_EQ(*gold.begin(), c.goldMin);
    EXPECT_EQ(*gold.rbegin(), c.goldMax);
    const std::set<int> material = Outcomes([] { return Calculations::MaterialFromChest(); });
    EXPECT_EQ(*material.begin(), c.materialMin);
    EXPECT_EQ(*material.rbegin(), c.materialMax);
    const std::set<int> gems = Outcomes([] { return Calculations::GemsFromChest(); });
    EXPECT_EQ(*gems.begin(), c.gemsMin);
    EXPECT_EQ(*gems.rbegin(), c.gemsMax);
}

// The upper bound of each randint is exclusive, hence 41, 209 and 349 in the maxima. For the new
// dungeon the range is 50 x 3 to 70 x 3. The daily case plays dungeon 1 but is paid for n = 4 + 1
// = 5, so the chest follows the finished count and not the current dungeon.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChestTest,
    ::testing::Values(
        // Finished before: 2 x (randint(10 D, 14 D) + 20), one material, one gem.
        ChestCase{"finished", 3, 5, false, 100, 2 * (41 + 20), 1, 1, 1, 1},
        // New dungeon 3: (randint(150, 210) + 20) x 2.
        ChestCase{"new", 3, 2, false, 340, 2 * (209 + 20), 3, 5, 5, 7},
        // Daily chest after 4 finished: n = 5, (randint(250, 350) + 20) x 2.
        ChestCase{"daily", 1, 4, true, 540, 2 * (349 + 20), 3, 5, 3, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// In dungeon 2, floor 4 the draw covers 180 to 359, and 20 is added before doubling: 400 at least,
// 758 at most. With 180 possible values, 6000 draws make a missed end practically impossible.
TEST_F(CalculationsTest, WatchAdInGameGold) {
    Run(2, 4);
    const std::set<int> gold = Outcomes([] { return Calculations::WatchAdInGameGold(); }, 6000);
    EXPECT_EQ(*gold.begin(), (180 + 20) * 2);
    EXPECT_EQ(*gold.rbegin(), (359 + 20) * 2);
}

// Three finished dungeons give 15 percent, so 1000 gold earns 150. The result is truncated: 5
// percent of 19 is 0.95 and pays 0. A bonus too large for an int stops at INT_MAX instead of
// overflowing.
TEST_F(CalculationsTest, BonusForGoldInapsIsFivePercentPerFinishedDungeon) {
    Globals::playerStats.finishedDungeon = 3;
    EXPECT_EQ(Calculations::BonusForGoldInaps(1000), 150);
    Globals::playerStats.finishedDungeon = 1;
    EXPECT_EQ(Calculations::BonusForGoldInaps(19), 0);
    Globals::playerStats.finishedDungeon = 1000;
    EXPECT_EQ(Calculations::BonusForGoldInaps(INT_MAX), INT_MAX);
}

// Experience is looked up by hero, not by level: hero 1 is at level 1 and hero 2 at level 10. The
// three results fit 15 + 9 x level, that is 24, 105 and, for level 0, 15.
TEST_F(CalculationsTest, ExperienceAndLevelGains) {
    Globals::playerStats.level = {1, 10, 0, 0, 0};
    EXPECT_EQ(Calculations::ExperienceForNextLevel(1), 24);
    EXPECT_EQ(Calculations::ExperienceForNextLevel(2), 105);
    EXPECT_EQ(Calculations::ExperienceForNextLevel(6), 15);  // no such hero: level 0
    // The fixture's heroes gain 3, 4, 5, 6 and 7 HP per level.
    for (int hero = 1; hero <= 5; ++hero) {
        EXPECT_EQ(Calculations::GainPerLevelHP(hero, 99), hero + 2);
    }
    // The formulas must still answer when no content is loaded, without following the null
    // pointer; the HP gain is then 3.
    Content::instance = nullptr;
    EXPECT_EQ(Calculations::GainPerLevelHP(1, 1), 3);
    EXPECT_EQ(Calculations::GainPerLevelInitiative(1, 1), 1);
    EXPECT_EQ(Calculations::CharacterUpgradePrice(7), 700);
}

// `level` is the level the gain starts from and `byHowMuch` the number of levels gained; `gain` is
// the strength expected for them.
struct StrengthCase {
    int hero, level, byHowMuch, gain;
};
class StrengthGainTest : public RulesTest, public ::testing::WithParamInterface<StrengthCase> {};

// The expected gains fit a count of the multiples of the step from `level` up to, but not
// including, level + byHowMuch. Hero 1 from level 3 by 7 covers 3 to 9 and gains at 3, 6 and 9.
// From level 5 by 3 it covers 5, 6 and 7 and gains once. Level 0 counts as a multiple, and a zero
// or negative number of levels gains nothing.
TEST_P(StrengthGainTest, CountsMultiplesOfTheHerosStep) {
    const StrengthCase c = GetParam();
    EXPECT_EQ(Calculations::GainPerLevelStrength(c.hero, c.level, c.byHowMuch), c.gain);
}

// Fixture steps: hero 1 every 3rd level, hero 3 every 4th, hero 4 every 2nd.
INSTANTIATE_TEST_SUITE_P(Cases, StrengthGainTest,
                         ::testing::Values(StrengthCase{1, 6, 1, 1}, StrengthCase{1, 7, 1, 0},
                                           StrengthCase{1, 5, 3, 1}, StrengthCase{1, 3, 7, 3},
                                           StrengthCase{1, 6, 0, 0}, StrengthCase{1, 6, -2, 0},
                                           StrengthCase{3, 8, 1, 1}, StrengthCase{3, 6, 1, 0},
                                           StrengthCase{4, 1, 10, 5}, StrengthCase{1, 0, 1, 1}));

// The table fits 6 + (stored + 1) / 4. Its ties show the rounding: stored level 1 gives 6.5 and
// needs 6, level 5 gives 7.5 and needs 8, level 9 gives 8.5 and needs 8. Rounding halves upwards
// would break the first and the last of these.
TEST_F(CalculationsTest, MaterialForTheNextUpgradeRoundsHalvesToEven) {
    const int expected[] = {6, 6, 7, 7, 7, 8, 8, 8, 8, 8, 9, 9, 9};
    const Equipment piece;
    for (int stored = 0; stored <= 12; ++stored) {
        EXPECT_EQ(Calculations::EquipUpgradeRequiredMaterial(piece, stored), expected[stored])
            << "stored level " << stored;
    }
    EXPECT_EQ(Calculations::EquipUpgradeRequiredGems(piece, 3), 0);
    EXPECT_EQ(Calculations::EquipUpgradeRequiredGold(piece, 3), 0);
}

// Starts each test with 20 artefacts and 20 pieces at stored level 0, so a bonus appears only
// where a test raises a level.
class ArtefactFormulaTest : public RulesTest {
  protected:
    void SetUp() override {
        // The base set-up runs first, so the zeroed lists below are what the tests see, whatever
        // it stored there.
        RulesTest::SetUp();
        Globals::playerStats.artefacts.assign(20, 0);
        Globals::playerStats.equipmentLevels.assign(20, 0);
    }
    // The probability limit is fixed at 20 for every artefact made here; the expected
    // probabilities below rely on it.
    static Artefact Make(int index, int defaultStrength, float coef, bool weaponBonus) {
        Artefact a;
        a.index = index;
        a.defaultStrength = defaultStrength;
        a.strengthUpgradeCoef = coef;
        a.weaponBonus = weaponBonus;
        a.maxProbab = 20;
        return a;
    }
    // Artefact indexes start at 1 and the list at 0, hence the subtraction; `index` must lie
    // within 1 to 20. Levels are stored in one byte, so a value above 255 would wrap.
    static void SetLevel(int index, int level) {
        Globals::playerStats.artefacts[static_cast<std::size_t>(index - 1)] =
            static_cast<std::uint8_t>(level);
    }
};

// The base price is what level 1 costs; level 4 adds three steps of 100: 250 + 300 = 550.
TEST_F(ArtefactFormulaTest, UpgradeGoldGrowsByAHundredPerLevel) {
    Artefact a = Make(3, 2, 1.0f, true);
    a.upgradeBasePrice = 250;
    SetLevel(3, 1);
    EXPECT_EQ(Calculations::ArtefactUpgradeRequiredGold(a), 250);
    SetLevel(3, 4);
    EXPECT_EQ(Calculations::ArtefactUpgradeRequiredGold(a), 550);
}

// Levels 0 and 1, like a missing artefact, give the base of 5. From level 2 the expected values
// fit a curve input of (level - 1) / 50: level 2 reads 0.02 and gives 5.4, level 50 reads 0.98 and
// gives 24.6.
TEST_F(ArtefactFormulaTest, ProbabilityFollowsTheCurveFromLevelTwo) {
    // The fixture's curve is the identity on [0, 1].
    const Artefact a = Make(2, 1, 1.0f, true);
    EXPECT_EQ(Calculations::ArtefactProbability(nullptr), 5.0f);
    for (int level : {0, 1}) {
        SetLevel(2, level);
        EXPECT_EQ(Calculations::ArtefactProbability(&a), 5.0f) << "level " << level;
    }
    SetLevel(2, 2);
    EXPECT_FLOAT_EQ(Calculations::ArtefactProbability(&a), 0.02f * 20.0f + 5.0f);
    SetLevel(2, 50);
    const float top = Calculations::ArtefactProbability(&a);
    EXPECT_FLOAT_EQ(top, 0.98f * 20.0f + 5.0f);
    // Levels above 50 are treated as 50, so the result equals the top one exactly.
    SetLevel(2, 200);
    EXPECT_EQ(Calculations::ArtefactProbability(&a), top);
}

// A curve value of 3 is cut to 0.99999, which keeps the result just under 25. A value of -1 counts
// as 0 and leaves the base of 5.
TEST_F(ArtefactFormulaTest, ProbabilityClampsTheCurveBelowOne) {
    ContentResult loaded = LoadContent(ASHGROVE_FIXTURES "/content");
    ASSERT_TRUE(loaded.ok());
    Content steep = std::move(loaded.content());
    steep.upgradeCurve = Curve::Constant(3.0f);
    Content::instance = &steep;
    const Artefact a = Make(2, 1, 1.0f, true);
    SetLevel(2, 10);
    EXPECT_FLOAT_EQ(Calculations::ArtefactProbability(&a), 0.99999f * 20.0f + 5.0f);
    steep.upgradeCurve = Curve::Constant(-1.0f);
    EXPECT_EQ(Calculations::ArtefactProbability(&a), 5.0f);
    // The global pointer must leave `steep` before that local object is destroyed at the end of
    // the test.
    Content::instance = &testing::FixtureContent();
}

// Index 300 lies past the 20 stored levels, and index 0 would address the element before the
// first. Both must be caught before the list is read, as must any index once the list is empty.
TEST_F(ArtefactFormulaTest, AnIndexOutsideTheLoadedLevelsCountsAsLevelZero) {
    const Artefact far = Make(300, 0, 1.0f, true);
    const Artefact none = Make(0, 0, 1.0f, true);
    EXPECT_EQ(Calculations::ArtefactProbability(&far), 5.0f);
    EXPECT_EQ(Calculations::ArtefactStrength(far), 1);
    EXPECT_EQ(Calculations::ArtefactUpgradeRequiredGold(none), 100);
    Globals::playerStats.artefacts.clear();
    EXPECT_EQ(Calculations::ArtefactStrength(Make(1, 4, 1.0f, true)), 4);
}

// At stored level 0 the upgrade adds nothing, so the default strength is the result, raised to 1
// when it is 0.
TEST_F(ArtefactFormulaTest, StrengthIsAtLeastOne) {
    EXPECT_EQ(Calculations::ArtefactStrength(Make(2, 0, 1.0f, true)), 1);
    EXPECT_EQ(Calculations::ArtefactStrength(Make(2, 1, 1.0f, true)), 1);
    EXPECT_EQ(Calculations::ArtefactStrength(Make(2, 2, 1.0f, true)), 2);
}

// At level 5 the artefact's own part is trunc(0.5 x 5) = 2, and weapon and shield add 2 each.
// ArtefactStrengthByLevel returns these 6 without the default strength; ArtefactStrength adds the
// default 2 and gives 8. Without weaponBonus the carrier's equipment is ignored and 4 remains.
TEST_F(ArtefactFormulaTest, TheCarriersWeaponAndShieldAddToStrength) {
    // Artefact 1 is carried by hero 1, who wears weapon 1 (addon 0.5) and shield 4 (addon 1).
    Globals::playerStats.equipmentLevels[0] = 3;  // level 4: trunc(0.5 x 4) = 2
    Globals::playerStats.equipmentLevels[3] = 1;  // level 2: trunc(1 x 2) = 2
    SetLevel(1, 5);
    EXPECT_EQ(Calculations::ArtefactStrengthByLevel(5, Make(1, 2, 0.5f, true)), 2 + 2 + 2);
    EXPECT_EQ(Calculations::ArtefactStrength(Make(1, 2, 0.5f, true)), 2 + 6);
    EXPECT_EQ(Calculations::ArtefactStrength(Make(1, 2, 0.5f, false)), 2 + 2);
    SetLevel(1, 60);  // capped at 50: trunc(0.5 x 50) = 25
    EXPECT_EQ(Calculations::ArtefactStrength(Make(1, 2, 0.5f, false)), 2 + 25);
    // Nobody carries artefact 20's index here once hero 5's slot is emptied.
    Globals::playerStats.equippedArtefact4[4] = 0;
    SetLevel(20, 5);
    EXPECT_EQ(Calculations::ArtefactStrength(Make(20, 2, 0.5f, true)), 2 + 2);
}

// The result is the hero's position counted from 0, or -1 when nobody carries the artefact. Once
// hero 4 holds artefact 4 in slot 1 the answer is 3, although hero 1 comes earlier in the hero
// order.
TEST_F(ArtefactFormulaTest, CarrierSearchGoesSlotBySlotThenHeroByHero) {
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(Make(13, 0, 0, true)), 0);
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(Make(2, 0, 0, true)), 1);
    // Hero 1 carries 4 in slot 2, but slot 1 of every hero is searched first.
    Globals::playerStats.equippedArtefact1[3] = 4;
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(Make(4, 0, 0, true)), 3);
    EXPECT_EQ(Calculations::GetCharacterWithArtefact(Make(99, 0, 0, true)), -1);
}

// Stored levels start at 0, so the level used is the stored one plus 1. For the piece that is not
// loaded, 0.7 x 1 truncates to 0 and 1.5 x 1 to 1.
TEST_F(ArtefactFormulaTest, BonusToArtefactsTruncatesAddonTimesLevel) {
    Equipment piece;
    piece.index = 2;
    piece.weaponAddonToArtefact = 0.7f;
    Globals::playerStats.equipmentLevels[1] = 2;  // level 3: 2.1
    EXPECT_EQ(BonusToArtefacts(piece), 2);
    piece.index = 77;  // not loaded: level 1
    EXPECT_EQ(BonusToArtefacts(piece), 0);
    piece.weaponAddonToArtefact = 1.5f;
    EXPECT_EQ(BonusToArtefacts(piece), 1);
}

TEST_F(CalculationsTest, UncalledFormulas) {
    Globals::actualPlayersStrength = 17;
    EXPECT_EQ(Calculations::PlayerHitStrength(), 17);
    EXPECT_EQ(Calculations::FoundEquipment(), 1);
    EXPECT_EQ(Calculations::MonsterHitStrength(9), 9);
    int first = 0;
    for (int i = 0; i < 4000; ++i) first += Calculations::PlayerAttacksFirst() ? 1 : 0;
    // The standard error for 4000 even draws is about 0.008, so 0.03 is wide enough not to fail by
    // chance.
    EXPECT_NEAR(first / 4000.0, 0.5, 0.03);
}

struct StarsCase {
    int killed, total, stars;
};
class StarsTest : public ::testing::TestWithParam<StarsCase> {};

TEST_P(StarsTest, ByPercentKilled) {
    EXPECT_EQ(Calculations::EvaluateNumberOfStars(GetParam().killed, GetParam().total),
              GetParam().stars);
}

// The cases sit on both sides of the limits: 60 percent earns two stars and 85 percent three. Two
// of three killed is 66.7 percent and gives two stars. A total of 0 must also work: no kills give
// one star, while any kills counted against it give three.
INSTANTIATE_TEST_SUITE_P(Cases, StarsTest,
                         ::testing::Values(StarsCase{0, 0, 1}, StarsCase{5, 0, 3},
                                           StarsCase{59, 100, 1}, StarsCase{60, 100, 2},
                                           StarsCase{84, 100, 2}, StarsCase{85, 100, 3},
                                           StarsCase{2, 3, 2}, StarsCase{1, 3, 1}));

}  // namespace
}  // namespace ashgrove
