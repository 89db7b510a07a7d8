// The per-turn actions (poison ticks, stun count-down, rages and shields, the Loki bonus), the
// equipped flags, the reincarnation revival and the fight's guard under area kills.
#include "artefacts/artefacts_fixture.h"

namespace ashgrove::testing {
namespace {

// The tests drive the manager one turn at a time through ActionsPerTurn, with true for a turn that
// belongs to an exchange and false for any other.
class TurnsTest : public ArtefactsFixture {};

TEST_F(TurnsTest, PoisonTickIsAPercentOfStartingHPRaisedToOneHP) {
    struct Case {
        int startingHP;
        int expectedLoss;
    };
    // Strength 4: round(4 x 100 / 50) = 8 % of 50 = 4; round(0.4) = 0 % of 1000 raised to 1.
    for (const Case c : {Case{50, 4}, Case{1000, 1}, Case{400, 4}}) {
        SCOPED_TRACE(c.startingHP);
        // Rebuilds the fixture by hand for each case, so no artefact or poisoned monster carries
        // over. The calls stay balanced: the first TearDown closes the framework's own SetUp, and
        // the last SetUp is closed by the framework at the end.
        TearDown();
        SetUp();
        Equip(1, ArtefactPower::p4_poison, 0.0f, 4);
        MonsterLocation& poisoned = Monster(2, 2, c.startingHP);
        // Stands next to the poisoned one to show that the tick reaches only monsters marked as
        // poisoned.
        MonsterLocation& healthy = Monster(3, 3, c.startingHP);
        poisoned.SetPoisoned(true);
        manager->ActionsPerTurn(false);
        EXPECT_EQ(c.startingHP - poisoned.monsterHP, c.expectedLoss);
        EXPECT_EQ(healthy.monsterHP, c.startingHP);
    }
}

TEST_F(TurnsTest, TwoPoisonArtefactsTickTwice) {
    Equip(1, ArtefactPower::p4_poison, 0.0f, 4);
    Equip(2, ArtefactPower::p4_poison, 0.0f, 4);
    MonsterLocation& m = Monster(2, 2, 50);
    m.SetPoisoned(true);
    // Each artefact ticks on its own for 8 % of 50 = 4, so one turn takes 8 and leaves 42.
    manager->ActionsPerTurn(false);
    EXPECT_EQ(m.monsterHP, 42);
}

TEST_F(TurnsTest, StunCountsDownOncePerStunArtefactAndTurn) {
    Equip(1, ArtefactPower::p7_stun, 0.0f, 1);
    Equip(2, ArtefactPower::p18_massStun, 0.0f, 1);
    MonsterLocation& m = Monster(2, 2, 50);
    // Both kinds of stun artefact take one off each turn, so 4 goes to 2 and then to 0. The third
    // turn checks that the count stops at 0 and does not turn negative.
    m.SetStunnedFor(4);
    manager->ActionsPerTurn(false);
    EXPECT_EQ(m.stunnedFor(), 2);
    manager->ActionsPerTurn(false);
    EXPECT_EQ(m.stunnedFor(), 0);
    manager->ActionsPerTurn(false);
    EXPECT_EQ(m.stunnedFor(), 0);
}

TEST_F(TurnsTest, WithoutStunArtefactStunsStayAndRagesStillCountDown) {
    MonsterLocation& m = Monster(2, 2, 50);
    m.SetStunnedFor(4);
    player->SetRage1(2);
    player->SetShield1(1);
    // The stun count is moved by the equipped artefacts and stays at 4 without one. The player's
    // rage and shield need none: 2 goes to 1 and 1 goes to 0.
    manager->ActionsPerTurn(false);
    EXPECT_EQ(m.stunnedFor(), 4);
    EXPECT_EQ(player->rage1(), 1);
    EXPECT_EQ(player->shield1(), 0);
}

TEST_F(TurnsTest, EquippedFlagsFollowTheUnlockedSlots) {
    Equip(1, ArtefactPower::p4_poison, 0.0f, 1);
    Equip(2, ArtefactPower::p11_hitNewlyAppearedMonsters, 0.0f, 1);
    Artefact& eye = Equip(3, ArtefactPower::p12_seeingEye, 0.0f, 1, 5, true);
    // Locks the artefact while it still sits in its slot. The flags are worked out again only by
    // the refresh below, and a locked artefact must set neither its own flag nor the clickable
    // one.
    Globals::playerStats.artefacts[static_cast<std::size_t>(eye.index) - 1] = 0;
    manager->RefreshArtefactsStates();
    EXPECT_TRUE(manager->poisonArtefactEquipped);
    EXPECT_TRUE(manager->hitNewlyAppearedEquipped);
    EXPECT_FALSE(manager->seeingEyeEquipped);
    EXPECT_FALSE(manager->clickableArtefactEquipped);
    EXPECT_FALSE(manager->stunArtefactEquipped);
    EXPECT_FALSE(area->slots.hitNewlyAppearedEquipped == nullptr);
    EXPECT_TRUE(area->slots.hitNewlyAppearedEquipped());
}

// CheckAddedStrength removes the bonus only once a fight turn has begun with it. The exchange
// whose kill earned the bonus therefore ends with 16 still in place, and the one after it ends
// back at 8.
TEST_F(TurnsTest, LokiBonusLastsForTheNextExchangeOnly) {
    player->strength = 8;
    manager->SetAddedStrengthToPlayer(8);
    EXPECT_EQ(player->strength, 16);
    manager->SetAddedStrengthToPlayer(5);  // a second boost does not stack
    EXPECT_EQ(player->strength, 16);
    manager->CheckAddedStrength();  // the end of the exchange that saw the kill
    EXPECT_EQ(player->strength, 16);
    manager->ActionsPerTurn(true);  // the next exchange starts with the bonus
    manager->CheckAddedStrength();
    EXPECT_EQ(player->strength, 8);
    EXPECT_EQ(manager->addedStrengthToPlayer(), 0);
}

TEST_F(TurnsTest, LokiBonusEndsAtATurnThatIsNotAFightAndOnEnteringADungeon) {
    player->strength = 8;
    manager->SetAddedStrengthToPlayer(8);
    // A turn outside a fight takes the bonus away without any CheckAddedStrength, and so does the
    // refresh further down. Each time the strength must return to exactly 8.
    manager->ActionsPerTurn(false);
    EXPECT_EQ(player->strength, 8);
    manager->SetAddedStrengthToPlayer(8);
    manager->RefreshArtefactsStates();
    EXPECT_EQ(player->strength, 8);
}

TEST_F(TurnsTest, ArtefactCanBeUpgradedWithEnoughGoldBelowLevelFifty) {
    Artefact& a = Equip(1, ArtefactPower::p1_criticalStrike, 0.0f, 2);
    a.upgradeBasePrice = 200;
    // The price comes from the same calculation the manager is measured against, so the test pins
    // the border and not an amount: exactly the price is enough, one gold less is not.
    const int price = Calculations::ArtefactUpgradeRequiredGold(a);
    ASSERT_GT(price, 0);
    Globals::playerStats.gold = price;
    EXPECT_TRUE(manager->CanArtefactBeUpgraded(a));
    Globals::playerStats.gold = price - 1;
    EXPECT_FALSE(manager->CanArtefactBeUpgraded(a));
    Globals::playerStats.artefacts[static_cast<std::size_t>(a.index) - 1] = 50;
    // Far more gold than needed and still within a 32-bit int, so the refusal can only come from
    // level 50.
    Globals::playerStats.gold = 1 << 30;
    EXPECT_FALSE(manager->CanArtefactBeUpgraded(a));
}

TEST_F(TurnsTest, ReincarnationRevivesOncePerRun) {
    Artefact& r = Equip(1, ArtefactPower::p21_reincarnate, 0.0f, 50);
    (void)r;
    MonsterLocation& m = Monster(2, 2, 500, 1000);
    player->HP = 1;
    // Fixes the coin before each attack, so that the blow against a hero with 1 HP does not depend
    // on chance. It is set again for the second fight.
    ForceCoin(false);
    fight->StartAttack(At(2, 2));
    RunUntilIdle();
    // The revival comes after the exchange has ended, so time has to pass before the hero's state
    // is read.
    Run(1.5f);
    EXPECT_EQ(player->revivedByArtefact, 1);
    EXPECT_EQ(player->lifeState, Player::LifeState::live);
    EXPECT_EQ(player->HP, 20);  // 50 % of 40
    player->HP = 1;
    ForceCoin(false);
    fight->StartAttack(At(2, 2));
    RunUntilIdle();
    Run(1.5f);
    EXPECT_EQ(player->lifeState, Player::LifeState::dead);
    // The count stays at 1 after the second death: the artefact is still equipped, but its one
    // revival in this run is used up.
    EXPECT_EQ(player->revivedByArtefact, 1);
    EXPECT_GT(m.monsterHP, 0);
}

TEST_F(TurnsTest, AreaKillDuringAnExchangeKeepsTheFightGuard) {
    Equip(1, ArtefactPower::p10_hitMonstersAround, 100.0f, 1);
    MonsterLocation& fought = Monster(2, 2, 500, 1);
    MonsterLocation& near = Monster(2, 3, 2, 1);
    player->strength = 50;
    ForceCoin(true);
    fight->StartAttack(At(2, 2));
    bool guardHeld = true;
    // Goes frame by frame to read the guard in the very frame the neighbour disappears; later the
    // exchange may have ended by itself. The loop stops after 120 frames, two seconds, and the
    // check below then reports a neighbour that never died.
    for (int i = 0; i < 120 && near.monster != nullptr; ++i) {
        engine.Frame(1.0f / 60.0f);
        if (near.monster == nullptr) guardHeld = fight->fighting();
    }
    EXPECT_EQ(near.monster, nullptr) << "the blow's area hit killed the neighbour";
    EXPECT_TRUE(guardHeld) << "its death did not end the running exchange";
    RunUntilIdle();
    EXPECT_FALSE(fight->fighting());
    EXPECT_LT(fought.monsterHP, 500);
}

// The manager sleeps between effects: each start must wake it, or the bolts would never end.
TEST_F(TurnsTest, BoltsWakeTheManagerAndItSleepsWhenTheyEnd) {
    // The second round is the one that matters: it starts from a manager that has already gone to
    // sleep once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        manager->SwitchOn();
        EXPECT_TRUE(manager->enabled);
        // Two frames short of the end the manager must still be on. The four frames that follow
        // carry it past the end, which leaves a margin of two on either side.
        Run((ArtefactsManager::boltFrames - 2) / 60.0f);
        EXPECT_TRUE(manager->SwitchedOn());
        Run(4 / 60.0f);
        EXPECT_FALSE(manager->SwitchedOn());
        EXPECT_FALSE(manager->enabled);
    }
}

}  // namespace
}  // namespace ashgrove::testing
