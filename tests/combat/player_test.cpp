// The hero's received blow, shields, invincibility, rages, experience and level-up.
#include "combat/combat_fixture.h"

namespace ashgrove::testing {
namespace {

// Runs the fixture's hero, who has 40 HP, through blows, shields, rages and level-ups. WasHit
// takes its strength from the monster in the slot and HitPlayer is given an amount; both need Run
// before the HP is read. Shields, rages and invincibility live on the player as counters with the
// amount they add, while level, experience and artefacts are in the shared Globals::playerStats.
// Seams stand in for the artefact lookup, the hook before a blow and the redraw of the artefact
// slots.
struct BlowCase {
    int monsterStrength;
    bool spellShield;  // 2 in dungeon 1
    int artefactShield;
    int expectDamage;
};

class BlowTest : public CombatFixture, public ::testing::WithParamInterface<BlowCase> {};

TEST_P(BlowTest, ShieldsAbsorbButABlowDealsAtLeastOne) {
    const BlowCase& c = GetParam();
    if (c.spellShield) player->SetShield1(15);
    Artefact shield;
    shield.strength = c.artefactShield;
    if (c.artefactShield > 0) player->SetArtefactShield(shield);
    PlaceMonster(20, c.monsterStrength);
    player->WasHit(slot(), {});
    Run(1.0f);
    EXPECT_EQ(player->HP, 40 - c.expectDamage);
    // A blow uses up one charge of the artefact shield, even when the shields together take more
    // than the blow's strength.
    if (c.artefactShield > 0) {
        EXPECT_EQ(player->artefactShield(), Player::artefactShieldBlows - 1);
    }
}

// Both shields are subtracted, then the result is raised to at least 1: 5 - 2 - 4 is -1 and deals
// 1, while 9 - 2 - 3 deals 4. Even a monster of strength 0 deals 1.
INSTANTIATE_TEST_SUITE_P(Player, BlowTest,
                         ::testing::Values(BlowCase{5, true, 4, 1}, BlowCase{10, true, 0, 8},
                                           BlowCase{10, false, 3, 7}, BlowCase{1, false, 0, 1},
                                           BlowCase{0, false, 0, 1}, BlowCase{1, true, 0, 1},
                                           BlowCase{9, true, 3, 4}));

using PlayerTest = CombatFixture;

TEST_F(PlayerTest, ArtefactShieldWearsOutAfterThreeBlows) {
    Artefact shield;
    shield.strength = 4;
    player->SetArtefactShield(shield);
    PlaceMonster(20, 10);
    for (int blow = 0; blow < 4; ++blow) {
        player->WasHit(slot(), {});
        Run(1.0f);
    }
    // 6 + 6 + 6 with the shield, then 10.
    EXPECT_EQ(player->HP, 40 - 28);
    // Once the charges are gone the added strength is cleared as well, which is why the fourth
    // blow lands with all 10.
    EXPECT_EQ(player->artefactShield(), 0);
    EXPECT_EQ(player->artefactShieldAdded, 0);
}

// An ignored blow still uses up a charge. With the only one spent, the label is hidden, and the
// floating text names the reason instead of a number.
TEST_F(PlayerTest, InvincibilityIgnoresTheBlowAndEnds) {
    player->SetInvincibleFor(1);
    ASSERT_TRUE(player->invincibleText.get()->ActiveSelf());
    EXPECT_EQ(player->invincibleText.get()->text()->text, "invincible 1x");
    PlaceMonster(20, 10);
    player->WasHit(slot(), {});
    Run(0.4f);
    EXPECT_EQ(player->HP, 40);
    EXPECT_EQ(player->invincibleFor(), 0);
    EXPECT_FALSE(player->invincibleText.get()->ActiveSelf());
    EXPECT_EQ(heroHit.hitFadeMoveText.get()->text()->text, "     invincible");
}

TEST_F(PlayerTest, BlockedBlowShowsBlocked) {
    // The block is set from inside the blow, so WasHit has to call this seam before it looks at
    // attackBlocked.
    seams.beforePlayersBeingHit = [this](MonsterLocation&) { player->attackBlocked = true; };
    PlaceMonster(20, 10);
    player->WasHit(slot(), {});
    Run(0.4f);
    EXPECT_EQ(player->HP, 40);
    EXPECT_EQ(heroHit.hitFadeMoveText.get()->text()->text, "     blocked");
}

TEST_F(PlayerTest, PoisonTrapIgnoresShieldsAndInvincibility) {
    player->SetInvincibleFor(3);
    player->SetShield1(15);
    bool finished = false;
    // The third argument marks the hit as poison. The full 5 HP are lost although the spell shield
    // alone would take off 2, and no charge of invincibility is spent.
    player->HitPlayer(
        5, [&] { finished = true; }, true, nullptr);
    Run(1.0f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(player->HP, 35);
    EXPECT_EQ(player->invincibleFor(), 3);
}

TEST_F(PlayerTest, HPNeverBelowZero) {
    player->HitPlayer(500, {}, false, nullptr);
    Run(1.0f);
    EXPECT_EQ(player->HP, 0);
}

struct RageCase {
    int strength;
    int kind;
    int expectAdded;
};

class RageTest : public CombatFixture, public ::testing::WithParamInterface<RageCase> {};

// The first rage adds half the strength and the second three quarters, rounded with halves to
// even. The amount is remembered because it can't be worked out again later: 7 grows by 4 to 11,
// and half of 11 rounds to 6, which would leave 5 instead of 7.
TEST_P(RageTest, AddsARoundedShareAndTakesExactlyThatAway) {
    const RageCase& c = GetParam();
    player->strength = c.strength;
    if (c.kind == 1) {
        player->SetRage1(10);
        EXPECT_EQ(player->rage1AddedStrength, c.expectAdded);
    } else {
        player->SetRage2(20);
        EXPECT_EQ(player->rage2AddedStrength, c.expectAdded);
    }
    EXPECT_EQ(player->strength, c.strength + c.expectAdded);
    // A running rage counting down changes nothing but its counter.
    if (c.kind == 1) {
        player->SetRage1(9);
    } else {
        player->SetRage2(19);
    }
    EXPECT_EQ(player->strength, c.strength + c.expectAdded);
    if (c.kind == 1) {
        player->SetRage1(0);
    } else {
        player->SetRage2(0);
    }
    EXPECT_EQ(player->strength, c.strength);
}

INSTANTIATE_TEST_SUITE_P(Player, RageTest,
                         ::testing::Values(RageCase{7, 1, 4},                     // round(3.5) is 4
                                           RageCase{5, 1, 2},                     // round(2.5) is 2
                                           RageCase{4, 2, 3}, RageCase{6, 2, 4},  // 4.5 -> 4
                                           RageCase{10, 2, 8}));                  // 7.5 -> 8

// The second rage takes its share of the strength already raised. From the base of 8 alone it
// would add 6 and end at 18.
TEST_F(PlayerTest, SecondRageCountsTheFirst) {
    player->strength = 8;
    player->SetRage1(10);  // +4
    player->SetRage2(20);  // 0.75 x 12 = 9
    EXPECT_EQ(player->rage2AddedStrength, 9);
    EXPECT_EQ(player->strength, 21);
}

// A quarter of 40 is 10 and the comparison is strict: 9 HP switches the shield on, and healing to
// 10 takes away both its strength and its remaining blows.
TEST_F(PlayerTest, ShieldUnderAQuarterFollowsTheHP) {
    Artefact underHP;
    underHP.artefactPower = ArtefactPower::p23_shield_when_under;
    underHP.strength = 3;
    seams.doIHaveArtefact = [&](ArtefactPower p) {
        return p == ArtefactPower::p23_shield_when_under ? &underHP : nullptr;
    };
    player->HitPlayer(31, {}, false, nullptr);  // 40 -> 9
    Run(1.0f);
    EXPECT_EQ(player->artefactShieldAdded, 3);
    EXPECT_EQ(player->artefactShield(), Player::shieldUnderHPBlows);
    rewards->RewardHP(1);  // 10 of 40 is not below a quarter
    EXPECT_EQ(player->artefactShieldAdded, 0);
    EXPECT_EQ(player->artefactShield(), 0);
}

// 20 + 10 = 30 experience pays the 24 for level 2 and carries 6 over, and the next threshold rises
// to 33.
TEST_F(PlayerTest, LevelUpAt24Experience) {
    Globals::playerStats.exp[0] = 20;
    ASSERT_EQ(player->expForNextLevel, 24);
    player->GainExperience(10);
    EXPECT_EQ(Globals::playerStats.level[0], 2);
    EXPECT_EQ(Globals::playerStats.exp[0], 6);
    EXPECT_EQ(player->expForNextLevel, 33);
    // The run values grow with the base values.
    EXPECT_EQ(player->HP, 40 + (Globals::playerStats.HP[0] - 40));
}

// The 76 left over would already cover the next threshold of 33, but it stays in store: one gain
// raises the level once.
TEST_F(PlayerTest, OneLevelPerGainAtMost) {
    Globals::playerStats.exp[0] = 0;
    player->GainExperience(100);
    EXPECT_EQ(Globals::playerStats.level[0], 2);
    EXPECT_EQ(Globals::playerStats.exp[0], 76);
}

TEST_F(PlayerTest, ALevelUpIsOneCommit) {
    const int before = store.commitCount();
    // One short of the threshold, so the gain reaches exactly 24, which is enough to level up.
    Globals::playerStats.exp[0] = 23;
    player->GainExperience(1);
    EXPECT_EQ(store.commitCount(), before + 1);
}

struct UnlockCase {
    int levelBefore;
    int slot;
    int artefactIndex;
    int expectByte;
};

class UnlockTest : public CombatFixture, public ::testing::WithParamInterface<UnlockCase> {};

// Slot 1 opens its artefact on reaching level 5 and slot 2 on reaching level 15. The rows starting
// at 3 and 13 stop one level short, so their byte stays 0.
TEST_P(UnlockTest, ReachingTheSlotLevelUnlocksItsArtefact) {
    const UnlockCase& c = GetParam();
    PlayerStats& ps = Globals::playerStats;
    ps.level[0] = c.levelBefore;
    // Every other artefact is owned already: only the tested one can open.
    ps.artefacts.assign(30, 1);
    // Artefact numbers count from 1 and the bytes from 0, hence the - 1 here and in the check
    // below.
    ps.artefacts[static_cast<std::size_t>(c.artefactIndex) - 1] = 0;
    // A reference, not a copy: the assignment below has to change the player's stats themselves.
    auto& slotField = c.slot == 1 ? ps.equippedArtefact1 : ps.equippedArtefact2;
    slotField[0] = static_cast<std::uint8_t>(c.artefactIndex);
    int redraws = 0;
    seams.refreshArtefactSlots = [&] { ++redraws; };
    player->IncreaseLevel(false, 1);
    EXPECT_EQ(ps.artefacts[static_cast<std::size_t>(c.artefactIndex) - 1], c.expectByte);
    EXPECT_EQ(redraws, c.expectByte != 0 ? 1 : 0);
    // Without an unlock the artefacts are not written at all, so the key must be missing from the
    // store.
    EXPECT_EQ(store.HasKey("Artefacts"), c.expectByte != 0);
}

INSTANTIATE_TEST_SUITE_P(Player, UnlockTest,
                         ::testing::Values(UnlockCase{14, 2, 4, 1}, UnlockCase{4, 1, 20, 50},
                                           UnlockCase{13, 2, 4, 0}, UnlockCase{3, 1, 7, 0}));

}  // namespace
}  // namespace ashgrove::testing
