// One exchange of blows, its end, the kill's experience and the hero's death and revival.
#include <cctype>
#include <string>

#include "combat/combat_fixture.h"

namespace ashgrove::testing {
namespace {

// One row is the state before a single exchange and the state expected after it. In the first row
// the hero's 5 takes the monster from 20 to 15 and the monster's 6 takes the hero from 40 to 34.
// Health stops at 0, as in the last row, where a blow of 5 meets 4 HP.
struct ExchangeCase {
    const char* name;
    bool heroFirst;  // what the coin says
    int stun;
    int heroHP;
    int monsterHP;
    int monsterStrength;
    int expectHeroHP;
    int expectMonsterHP;
    bool expectMonsterDead;
    int expectExp;
};

// The hero has strength 5 in every case.
const ExchangeCase kExchanges[] = {
    {"hero first, both strike", true, 0, 40, 20, 6, 34, 15, false, 0},
    {"monster first, both strike", false, 0, 40, 20, 6, 34, 15, false, 0},
    {"stunned monster never strikes, whatever the coin", false, 2, 40, 20, 6, 40, 15, false, 0},
    {"stunned for one still skips its blow", true, 1, 40, 20, 6, 40, 15, false, 0},
    {"first blow kills: no blow back, 2 x hitCount", true, 0, 40, 5, 6, 40, 0, true, 2},
    {"monster strikes first and kills: the hero never strikes", false, 0, 6, 20, 6, 0, 20, false,
     0},
    {"monster first, the hero's answer kills", false, 0, 40, 4, 6, 34, 0, true, 2},
};

class ExchangeTest : public CombatFixture, public ::testing::WithParamInterface<ExchangeCase> {};

// The coin is forced last, so placing and stunning the monster cannot spend it.
TEST_P(ExchangeTest, OneExchange) {
    const ExchangeCase& c = GetParam();
    PlaceMonster(c.monsterHP, c.monsterStrength);
    slot().SetStunnedFor(c.stun);
    player->HP = c.heroHP;
    ForceCoin(c.heroFirst);
    fight->StartAttack(*tile);
    EXPECT_TRUE(fight->fighting());
    RunUntilIdle();
    EXPECT_EQ(player->HP, c.expectHeroHP);
    EXPECT_EQ(slot().monsterHP, c.expectMonsterHP);
    // A dead monster shows as an empty slot, not only as health 0.
    EXPECT_EQ(slot().monster == nullptr, c.expectMonsterDead);
    EXPECT_EQ(Globals::playerStats.exp[0], c.expectExp);
    // The hero's death has no column of its own: an expected health of 0 stands for it.
    EXPECT_EQ(player->lifeState == Player::LifeState::dead, c.expectHeroHP == 0);
    EXPECT_FALSE(fight->fighting());
    EXPECT_EQ(fight->location, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Fight, ExchangeTest, ::testing::ValuesIn(kExchanges),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in a
                             // parameter name, and names must differ, so two rows must not become
                             // equal once other characters turn into underscores. The cast keeps
                             // isalnum defined for negative chars.
                             std::string n;
                             for (const char* p = info.param.name; *p; ++p) {
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return n;
                         });

using FightTest = CombatFixture;

// Strength 5 brings 12 HP to 7, 2 and then 0, so the third exchange kills with hitCount 3 and pays
// 2 x 3 = 6. The coin is forced anew each time because every exchange draws its own.
TEST_F(FightTest, KillInAFightPaysTwiceTheHitCount) {
    PlaceMonster(12, 1);
    player->HP = 100;
    for (int exchange = 0; exchange < 3; ++exchange) {
        ForceCoin(true);
        fight->StartAttack(*tile);
        RunUntilIdle();
    }
    ASSERT_EQ(slot().monster, nullptr);
    EXPECT_EQ(slot().hitCount, 3);
    EXPECT_EQ(Globals::playerStats.exp[0], 6);
    EXPECT_EQ(Globals::monstersKilled, 1);
    EXPECT_EQ(Globals::playerStats.totalMonstersKilled, 1);
}

// The draw count shows that the second call stopped before tossing a coin, and the final healths
// are those of one exchange, not two.
TEST_F(FightTest, TapsDuringAnExchangeAreIgnored) {
    PlaceMonster(20, 6);
    ForceCoin(true);
    fight->StartAttack(*tile);
    const auto draws = Random::Rules().Draws();
    fight->StartAttack(*tile);
    EXPECT_EQ(Random::Rules().Draws(), draws);
    RunUntilIdle();
    EXPECT_EQ(slot().monsterHP, 15);
    EXPECT_EQ(player->HP, 34);
}

// The monster's death alone must leave the fight busy until the hero's pending blow has played
// out; a tap in that gap must not start a second exchange.
TEST_F(FightTest, AMonsterDyingMidExchangeDoesNotEndTheExchange) {
    PlaceMonster(20, 6);
    ForceCoin(true);
    fight->StartAttack(*tile);
    Run(0.1f);
    // An area power kills it while the hero's blow is still on its way.
    slot().monsterHP = 0;
    slot().Die();
    EXPECT_TRUE(fight->fighting());
    const auto draws = Random::Rules().Draws();
    fight->StartAttack(*tile);
    EXPECT_EQ(Random::Rules().Draws(), draws);
    RunUntilIdle();
    EXPECT_FALSE(fight->fighting());
}

TEST_F(FightTest, StartAttackIgnoresASlotWithoutMonster) {
    PlaceMonster(20, 6);
    // The artefact turn before the exchange poisoned it to death.
    slot().monsterHP = 0;
    slot().hitCount = 2;
    slot().FinishAttackOnMonster();
    ASSERT_EQ(slot().monster, nullptr);
    // Read after the poison death has been settled, so the later check sees only what StartAttack
    // might add.
    const int exp = Globals::playerStats.exp[0];
    const auto draws = Random::Rules().Draws();
    fight->StartAttack(*tile);
    EXPECT_FALSE(fight->fighting());
    EXPECT_EQ(Random::Rules().Draws(), draws);
    RunUntilIdle();
    EXPECT_EQ(Globals::playerStats.exp[0], exp);
    EXPECT_EQ(player->HP, 40);
}

// The hero strikes first and kills, so he is still at 40 when the well takes 3. Its callback calls
// FinishAttack with no exchange under way, and experience must stay at 2.
TEST_F(FightTest, AWellAfterAKillDoesNotPayTheKillAgain) {
    PlaceMonster(5, 6);
    ForceCoin(true);
    fight->StartAttack(*tile);
    RunUntilIdle();
    ASSERT_EQ(Globals::playerStats.exp[0], 2);
    // A harmful well finishes through the fight's end.
    player->HitPlayer(
        3, [this] { fight->FinishAttack(); }, true, nullptr);
    // Plain Run, because with no fight going on RunUntilIdle would stop after its short tail.
    Run(1.0f);
    EXPECT_EQ(player->HP, 37);
    EXPECT_EQ(Globals::playerStats.exp[0], 2);
}

// The blow of 50 exceeds the hero's 40 HP, and the monster strikes first. At 0.9 seconds the blow
// has landed but the death sequence is still running, which is the window the repeated
// FinishAttack must fall into.
TEST_F(FightTest, DeathOpensTheGameOverAfterItsSequence) {
    PlaceMonster(20, 50);
    ForceCoin(false);
    fight->StartAttack(*tile);
    Run(0.9f);
    EXPECT_EQ(player->HP, 0);
    EXPECT_TRUE(fight->fighting());
    EXPECT_TRUE(fight->showingGameOver);
    // A second report of the death starts nothing new.
    fight->FinishAttack();
    RunUntilIdle();
    EXPECT_FALSE(fight->showingGameOver);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
}

// The artefact's strength is a percentage of base health, rounded, with halves going to the even
// number: 50% of 45 is 22.5 and gives 22. The result is never below 1, so 1% of 30 still revives
// the hero.
struct ReviveCase {
    int artefactStrength;
    int baseHP;
    int expectHP;
};

class ReincarnationTest : public CombatFixture, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReincarnationTest, RevivesOnceWithAShareOfFullHealth) {
    const ReviveCase& c = GetParam();
    Artefact reincarnation;
    reincarnation.index = 21;
    reincarnation.artefactPower = ArtefactPower::p21_reincarnate;
    reincarnation.strength = c.artefactStrength;
    // Answers for this one power and gives null for others. It refers to the local artefact, so it
    // is valid only while the test body runs.
    seams.doIHaveArtefact = [&](ArtefactPower p) {
        return p == ArtefactPower::p21_reincarnate ? &reincarnation : nullptr;
    };
    Globals::playerStats.HP[0] = c.baseHP;
    // SetUp already started the player from a base of 40, so the start is repeated for the new
    // base.
    player->InitForGame(false, nullptr);
    // 500 kills the hero from any base health in the table, while 200 HP outlasts his blows, so
    // the same monster serves both deaths.
    PlaceMonster(200, 500);
    ForceCoin(false);
    fight->StartAttack(*tile);
    RunUntilIdle();
    EXPECT_EQ(player->revivedByArtefact, 1);
    EXPECT_EQ(player->HP, c.expectHP);
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
    EXPECT_EQ(Globals::playerStats.totalRevived, 1);

    // The second death of the run opens the game-over window instead.
    ForceCoin(false);
    fight->StartAttack(*tile);
    RunUntilIdle();
    EXPECT_EQ(player->revivedByArtefact, 1);
    EXPECT_EQ(player->HP, 0);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
}

INSTANTIATE_TEST_SUITE_P(Fight, ReincarnationTest,
                         ::testing::Values(ReviveCase{50, 45, 22},  // round(22.5) is 22
                                           ReviveCase{100, 40, 40},
                                           ReviveCase{1, 30, 1}));  // round(0.3) would be 0

}  // namespace
}  // namespace ashgrove::testing
