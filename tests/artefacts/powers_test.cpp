// The powers that fire by chance: each fires at 100 and never at 0, with its exact effect, and
// the order and exclusions after the hero's blow.
#include <functional>
#include <string>

#include "artefacts/artefacts_fixture.h"

namespace ashgrove::testing {
namespace {

// The table's cases reach the scene through these.
class PowersTest : public ArtefactsFixture {
  public:
    using ArtefactsFixture::manager;
    using ArtefactsFixture::Monster;
    using CombatFixture::player;
    using CombatFixture::Run;
};

// One row of the table: the artefact to equip, its strength, and a scenario that drives it. The
// same scenario runs at both chances, so its checks have to cover the power acting and the power
// staying quiet.
struct ChanceCase {
    const char* name;
    ArtefactPower power;
    int strength;
    // Sets the scene up, fires the power through its hook and checks the result; `fired`
    // says whether it was expected to act.
    std::function<void(PowersTest&, MonsterLocation&, bool fired)> run;
};

// Each scenario receives a monster with 200 HP on tile (2, 2) and an artefact already equipped in
// slot 1. It picks the hook that belongs to its power, since a power answers at its own moment of
// the fight.
const ChanceCase kChanceCases[] = {
    {"critical strike multiplies the blow", ArtefactPower::p1_criticalStrike, 3,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // The power changes the strength of the coming blow in place: 7 x 3 = 21.
         Globals::actualPlayersStrength = 7;
         t.manager->CheckArtefactsBeforePlayersAttack(m);
         EXPECT_EQ(Globals::actualPlayersStrength, fired ? 21 : 7);
         EXPECT_EQ(t.manager->currentlyPlaying,
                   fired ? EffectType::lightning : EffectType::nothing);
     }},
    {"strength drain never below 1", ArtefactPower::p2_reduceEnemySTR, 5,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // Taking 5 from 3 would give -2, so this start value reaches the lower limit of 1.
         m.monsterStrength = 3;
         t.manager->CheckArtefactsBeforePlayersAttack(m);
         EXPECT_EQ(m.monsterStrength, fired ? 1 : 3);
     }},
    {"heal after attack: percent of base HP plus armour", ArtefactPower::p3_healAfterAttack, 10,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // Base HP 40 and armour 25 make the 65 that the percentage is taken from. Starting at 10
         // leaves room for the 6 points of healing.
         Globals::playerStats.HP[0] = 40;
         t.player->armorPowerTotal = [] { return 25; };
         t.player->HP = 10;
         t.manager->CheckArtefactsAfterPlayersAttack(m);
         // round(10 / 100 x 65) = round(6.5) = 6, the even neighbour.
         EXPECT_EQ(t.player->HP, fired ? 16 : 10);
     }},
    {"poison marks the monster", ArtefactPower::p4_poison, 4,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         t.manager->CheckArtefactsAfterPlayersAttack(m);
         EXPECT_EQ(m.poisoned(), fired);
     }},
    {"stun for four", ArtefactPower::p7_stun, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         t.manager->CheckArtefactsAfterPlayersAttack(m);
         EXPECT_EQ(m.stunnedFor(), fired ? 4 : 0);
     }},
    {"block", ArtefactPower::p14_block, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // Cleared first, so that a flag left set cannot pass for a block.
         t.player->attackBlocked = false;
         t.manager->CheckArtefactsBeforePlayersBeingHit(&m);
         EXPECT_EQ(t.player->attackBlocked, fired);
     }},
    {"artefact shield for three blows", ArtefactPower::p17_shield, 2,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         t.manager->CheckArtefactsBeforePlayersAttack(m);
         // Two separate values: the number of blows the shield lasts, 3, and the protection it
         // adds, which is the artefact's strength of 2.
         EXPECT_EQ(t.player->artefactShield(), fired ? 3 : 0);
         EXPECT_EQ(t.player->artefactShieldAdded, fired ? 2 : 0);
     }},
    {"double strike percentage", ArtefactPower::p8_doubleHit, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // The blow is measured by the strength held in Globals, against the monster's starting
         // HP.
         Globals::actualPlayersStrength = 10;
         t.manager->CheckArtefactsAfterPlayersBeingHit(&m);
         // round(10 / 200 x 100) + 1 = 6 % of 200 = 12.
         EXPECT_EQ(m.monsterHP, fired ? 188 : 200);
     }},
    {"reflect lands after 0.15 s", ArtefactPower::p5_reflectAttack, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         m.monsterStrength = 20;
         t.manager->CheckArtefactsAfterPlayersBeingHit(&m);
         // Nothing may have landed yet: the reflected hit is delayed, so the full 200 HP must
         // still be there right after the hook.
         EXPECT_EQ(m.monsterHP, 200);
         // Long enough to pass the delay of 0.15 s.
         t.Run(0.3f);
         // k in [1.1, 2] x 20 / 200: round(k x 100) + 1 in [12, 21] % of 200.
         if (fired) {
             // The factor varies, so a range is checked: 12 % of 200 is 24 and 21 % of 200 is 42.
             EXPECT_GE(200 - m.monsterHP, 24);
             EXPECT_LE(200 - m.monsterHP, 42);
         } else {
             EXPECT_EQ(m.monsterHP, 200);
         }
     }},
    {"mass stun", ArtefactPower::p18_massStun, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // Placed far from the target, to show that the stun reaches the whole floor and not just
         // the neighbours.
         MonsterLocation& other = t.Monster(4, 4, 50);
         t.manager->CheckArtefactsAfterPlayersAttack(m);
         EXPECT_EQ(m.stunnedFor(), fired ? 2 : 0);
         EXPECT_EQ(other.stunnedFor(), fired ? 2 : 0);
     }},
    {"hit monsters around uses the hero's strength", ArtefactPower::p10_hitMonstersAround, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         MonsterLocation& near = t.Monster(2, 3, 40);
         // This power reads the player's own strength, not the value in Globals. With 20 against
         // 40 HP the neighbour takes 26 %, which is 10 HP, and the monster in the centre takes
         // nothing.
         t.player->strength = 20;
         t.manager->CheckArtefactsAfterPlayersAttack(m);
         EXPECT_EQ(m.monsterHP, 200);
         EXPECT_EQ(near.monsterHP, fired ? 30 : 40);
     }},
    {"newly appeared monster and its lines", ArtefactPower::p11_hitNewlyAppearedMonsters, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         // One monster shares row 2 with the new one and the other shares neither its row nor its
         // column, so the line and its limits are both tested.
         MonsterLocation& sameRow = t.Monster(2, 0, 100);
         MonsterLocation& elsewhere = t.Monster(4, 4, 100);
         Globals::actualPlayersStrength = 20;
         t.manager->CheckArtefactsWhenLocationShown(*m.location);
         // 20 / 200: round(10) + 1 = 11 % of 200 on the monster; round(5) + 1 = 6 % on its row.
         EXPECT_EQ(m.monsterHP, fired ? 178 : 200);
         // Its share is worked out from the new monster's 200 HP but taken from its own 100: 6 %
         // is 6 HP.
         EXPECT_EQ(sameRow.monsterHP, fired ? 94 : 100);
         EXPECT_EQ(elsewhere.monsterHP, 100);
     }},
    {"Loki's spark gives the hero's strength once it lands", ArtefactPower::p20_lokisSpell, 1,
     [](PowersTest& t, MonsterLocation& m, bool fired) {
         t.player->strength = 9;
         t.manager->CheckArtefactsAfterMonsterDies(m);
         // The strength arrives when the spark lands, so time has to pass before the check. The
         // gain equals the hero's strength: 9 + 9 = 18.
         t.Run(2.0f);
         EXPECT_EQ(t.manager->addedStrengthToPlayer(), fired ? 9 : 0);
         EXPECT_EQ(t.player->strength, fired ? 18 : 9);
     }},
};

TEST_F(PowersTest, EachChancePowerFiresAt100AndNeverAt0) {
    for (const ChanceCase& c : kChanceCases) {
        for (const float probability : {100.0f, 0.0f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(probability));
            // Rebuilt for each power and each chance, so poison, stun or a raised strength cannot
            // carry over into the next run.
            TearDown();
            SetUp();
            Equip(1, c.power, probability, c.strength);
            MonsterLocation& m = Monster(2, 2, 200);
            c.run(*this, m, probability > 0.0f);
        }
    }
}

// Slots 1 and 3 are used with slot 2 empty, so the search has to go on past a gap. Each artefact
// multiplies the result of the one before: 7 x 3 = 21, then 21 x 3 = 63.
TEST_F(PowersTest, TwoCriticalArtefactsRollAndMultiplySeparately) {
    Equip(1, ArtefactPower::p1_criticalStrike, 100.0f, 3);
    Equip(3, ArtefactPower::p1_criticalStrike, 100.0f, 3);
    MonsterLocation& m = Monster(2, 2, 200);
    Globals::actualPlayersStrength = 7;
    manager->CheckArtefactsBeforePlayersAttack(m);
    EXPECT_EQ(Globals::actualPlayersStrength, 63);
}

TEST_F(PowersTest, ProbabilityFiveFiresAboutOnceInTwenty) {
    Equip(1, ArtefactPower::p4_poison, 5.0f, 1);
    MonsterLocation& m = Monster(2, 2, 200);
    int fired = 0;
    // 4000 rolls at 5 % give 200 on average with a standard deviation of about 14. The limits lie
    // 60 to either side, more than four deviations away, so a sound roll very rarely fails.
    for (int i = 0; i < 4000; ++i) {
        // Cleared before each roll, or poison left from an earlier one would be counted as a new
        // hit.
        m.SetPoisoned(false);
        manager->FireArtefactsWithPower(ArtefactPower::p4_poison, &m);
        fired += m.poisoned() ? 1 : 0;
    }
    EXPECT_GT(fired, 140);
    EXPECT_LT(fired, 260);
}

TEST_F(PowersTest, NegativeProbabilityAndLockedOrEmptySlotsNeverFire) {
    Artefact& locked = Equip(2, ArtefactPower::p4_poison, 100.0f, 1);
    // Equip unlocks what it adds, so the lock has to be put back afterwards. The artefact stays in
    // its slot with a chance of 100, which leaves the lock as the only thing that stops it.
    Globals::playerStats.artefacts[static_cast<std::size_t>(locked.index) - 1] = 0;
    Artefact& weak = Equip(3, ArtefactPower::p4_poison, -1.0f, 1);
    MonsterLocation& m = Monster(2, 2, 200);
    for (int i = 0; i < 50; ++i) manager->FireArtefactsWithPower(ArtefactPower::p4_poison, &m);
    // Slot 1 is empty, slot 2 is locked and slot 3 has a negative chance, so no slot may poison
    // the monster.
    EXPECT_FALSE(m.poisoned());
    // The first unlocked one counts; the locked one in slot 2 is passed over.
    EXPECT_EQ(manager->DoIHaveArfetact(ArtefactPower::p4_poison), &weak);
}

// The order after the hero's blow: poison, stun and mass stun exclude each other.
TEST_F(PowersTest, AfterBlowPoisonStunAndMassStunExcludeEachOther) {
    // The first two fields are the state before the blow, the last two the state after it. In the
    // second row the stun stays at 3: a new stun would have set 4.
    struct Case {
        const char* name;
        bool poisoned, stunned;
        bool expectPoisoned;
        int expectStun;
    };
    const Case cases[] = {
        {"poisoned monster is never stunned", true, false, true, 0},
        {"stunned monster is never poisoned", false, true, false, 3},
        {"a blow that poisons does not stun", false, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // All three fire at 100, so when one does not act, the exclusion is the reason and not the
        // roll.
        Equip(1, ArtefactPower::p4_poison, 100.0f, 1);
        Equip(2, ArtefactPower::p7_stun, 100.0f, 1);
        Equip(3, ArtefactPower::p18_massStun, 100.0f, 1);
        MonsterLocation& m = Monster(2, 2, 200);
        // Free of poison and stun and far from the target, so a mass stun would show on it.
        MonsterLocation& other = Monster(5, 4, 200);
        m.SetPoisoned(c.poisoned);
        if (c.stunned) m.SetStunnedFor(3);
        manager->CheckArtefactsAfterPlayersAttack(m);
        EXPECT_EQ(m.poisoned(), c.expectPoisoned);
        EXPECT_EQ(m.stunnedFor(), c.expectStun);
        EXPECT_EQ(other.stunnedFor(), 0) << "no mass stun after a poison or on a stunned target";
    }
}

TEST_F(PowersTest, StunWithoutPoisonSkipsMassStun) {
    Equip(1, ArtefactPower::p7_stun, 100.0f, 1);
    Equip(2, ArtefactPower::p18_massStun, 100.0f, 1);
    MonsterLocation& m = Monster(2, 2, 200);
    MonsterLocation& other = Monster(5, 4, 200);
    manager->CheckArtefactsAfterPlayersAttack(m);
    // The single stun gives 4 and the mass stun gives 2, so the value tells which of them acted.
    EXPECT_EQ(m.stunnedFor(), 4);
    EXPECT_EQ(other.stunnedFor(), 0);
}

TEST_F(PowersTest, MassStunOnlyStunsUnstunnedMonsters) {
    Equip(1, ArtefactPower::p18_massStun, 100.0f, 1);
    MonsterLocation& m = Monster(2, 2, 200);
    MonsterLocation& stunned = Monster(4, 4, 200);
    stunned.SetStunnedFor(3);
    manager->CheckArtefactsAfterPlayersAttack(m);
    EXPECT_EQ(m.stunnedFor(), 2);
    // A mass stun that also reached stunned monsters would shorten this one from 3 to 2.
    EXPECT_EQ(stunned.stunnedFor(), 3);
}

// Powers that need their monster do nothing to an emptied slot.
TEST_F(PowersTest, MonsterKilledMidSequenceGetsNoReflectDoubleStrikeOrSpark) {
    // Three powers for three moments: the double strike lands at once, the reflect after a delay,
    // and the spark when a monster dies.
    Equip(1, ArtefactPower::p5_reflectAttack, 100.0f, 1);
    Equip(2, ArtefactPower::p8_doubleHit, 100.0f, 1);
    Equip(3, ArtefactPower::p20_lokisSpell, 100.0f, 1);
    MonsterLocation& m = Monster(2, 2, 200, 20);
    Globals::actualPlayersStrength = 10;
    manager->CheckArtefactsAfterPlayersBeingHit(&m);
    // Kept from before the kill, to prove further down that the hook did act while the monster was
    // alive.
    const int afterDouble = m.monsterHP;
    m.monsterHP = 0;
    m.FinishAttackOnMonster();  // an area power kills it before the reflect lands
    // The rest of the test means something only if the slot is really empty, so it stops here
    // otherwise.
    ASSERT_EQ(m.monster, nullptr);
    // Lets the delay of the pending reflect run out; it has to notice that its monster is gone.
    Run(0.5f);
    EXPECT_EQ(m.monsterHP, 0);
    EXPECT_LT(afterDouble, 200);
    // The hook is called for the emptied slot, and even after two seconds no spark may have given
    // the hero strength.
    manager->CheckArtefactsAfterMonsterDies(m);
    Run(2.0f);
    EXPECT_EQ(manager->addedStrengthToPlayer(), 0);
    // Called once more with the slot already empty from the start, unlike the first call, where
    // the monster died in between.
    manager->CheckArtefactsAfterPlayersBeingHit(&m);
    EXPECT_EQ(m.monsterHP, 0);
}

TEST_F(PowersTest, ZeroStartingHPNeverDividesByZero) {
    Equip(1, ArtefactPower::p8_doubleHit, 100.0f, 1);
    Equip(2, ArtefactPower::p5_reflectAttack, 100.0f, 1);
    MonsterLocation& m = Monster(2, 2, 5);
    // Set after the helper, which gives the starting HP the same value as the current HP. The
    // monster still has 5 HP to lose while the divisor is 0.
    m.monsterInitialHP = 0;
    Globals::actualPlayersStrength = 10;
    manager->CheckArtefactsAfterPlayersBeingHit(&m);
    // The double strike has already landed; this gives the delayed reflect time to land as well,
    // so both hits count: 5 - 1 - 1 = 3.
    Run(0.5f);
    EXPECT_EQ(m.monsterHP, 3);  // counted as 1: each of the two hits takes at least 1 HP
}

}  // namespace
}  // namespace ashgrove::testing
