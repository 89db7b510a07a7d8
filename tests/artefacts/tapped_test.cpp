// The tapped powers: the button's count-down and readiness, a waiting target fired by a tap on
// a monster and dropped by any other tap, and the powers that act at once.
#include "artefacts/artefacts_fixture.h"

namespace ashgrove::testing {
namespace {

class TappedTest : public ArtefactsFixture {
  protected:
    // Slots are numbered from 1 as on the screen, so n must be at least 1: a 0 would wrap round to
    // a huge index.
    ArtefactSlot& Slot(int n) { return manager->artefactSlots[static_cast<std::size_t>(n) - 1]; }
    // Turns until the slot's button is ready.
    void MakeReady(int n) {
        // Passes turns outside a fight. The limit of 100 turns a slot that never gets ready into a
        // failure instead of an endless loop. The assertion below leaves only this helper, so the
        // calling test still runs on after it.
        for (int i = 0; i < 100 && !Slot(n).Ready(); ++i) manager->ActionsPerTurn(false);
        ASSERT_TRUE(Slot(n).Ready());
    }
    std::string CoolDownText(int n) { return Slot(n).artefactCoolDown.get()->text()->text; }
};

TEST_F(TappedTest, ButtonCountsThreeTwoOneThenReady) {
    // After the slot and the power come the values the state line prints as p, s and cd: here
    // 0.00, a strength of 10 and a cool-down of 3 turns.
    Equip(1, ArtefactPower::p6_fireball, 0.0f, 10, 3, true);
    EXPECT_EQ(CoolDownText(1), "3");
    EXPECT_TRUE(Slot(1).artefactCoolDown.get()->ActiveSelf());
    EXPECT_FALSE(Slot(1).Ready());
    manager->ActionsPerTurn(false);
    EXPECT_EQ(CoolDownText(1), "2");
    manager->ActionsPerTurn(false);
    EXPECT_EQ(CoolDownText(1), "1");
    // A count of 1 still means one turn to wait. The button opens on the third turn, when the
    // count would reach 0, and the number is hidden at that same moment.
    EXPECT_FALSE(Slot(1).Ready());
    EXPECT_FALSE(Slot(1).slotButton.get()->button()->interactable);
    manager->ActionsPerTurn(false);
    EXPECT_TRUE(Slot(1).Ready());
    EXPECT_TRUE(Slot(1).slotButton.get()->button()->interactable);
    EXPECT_FALSE(Slot(1).artefactCoolDown.get()->ActiveSelf());
}

// The whole path of an armed power: the tap on the slot only stores it as waiting, and the click
// on the monster's tile fires it. The damage falls on a tie, 10.5, which goes to the even 10;
// rounding halves away from zero would give 11 and leave 39 HP.
TEST_F(TappedTest, ArmedFireballHitsTheTappedMonsterByItsPercentage) {
    Equip(1, ArtefactPower::p6_fireball, 0.0f, 10, 2, true);
    MonsterLocation& m = Monster(2, 2, 50);
    MakeReady(1);
    Slot(1).TapArtefactInGame();
    ASSERT_NE(manager->artefactReadyToFire, nullptr);
    EXPECT_FALSE(Slot(1).Ready()) << "the cool-down restarts at the tap";
    EXPECT_EQ(CoolDownText(1), "2");
    At(2, 2).LocationClicked();
    // round(10 / 50 x 100) + 1 = 21 % of 50 = round(10.5) = 10.
    EXPECT_EQ(m.monsterHP, 40);
    // The waiting artefact and the slot it came from are cleared together, so a second click on a
    // monster has nothing left to fire.
    EXPECT_EQ(manager->artefactReadyToFire, nullptr);
    EXPECT_EQ(manager->tappedArtefactSlot, nullptr);
    EXPECT_FALSE(fight->fighting()) << "the tap fired the power and started no exchange";
    EXPECT_EQ(manager->currentlyPlaying, EffectType::fireball);
    // Half a second is long enough for the whole effect. The hit itself has already landed at the
    // click, so the HP does not wait for the bolts.
    Run(0.5f);
    EXPECT_EQ(fireball.Count(), ArtefactsManager::boltFrames);
    EXPECT_EQ(manager->currentlyPlaying, EffectType::nothing);
}

TEST_F(TappedTest, FireballDroppedByATapOnATreasure) {
    Equip(1, ArtefactPower::p6_fireball, 0.0f, 10, 2, true);
    MonsterLocation& m = Monster(2, 2, 50);
    Location& treasure = At(0, 0);
    treasure.contains = Location::Contains::treasure;
    treasure.state = Location::State::shown;
    MakeReady(1);
    Slot(1).TapArtefactInGame();
    treasure.LocationClicked();
    EXPECT_EQ(manager->artefactReadyToFire, nullptr);
    EXPECT_EQ(manager->tappedArtefactSlot, nullptr);
    EXPECT_EQ(m.monsterHP, 50);
    EXPECT_FALSE(Slot(1).Ready()) << "the dropped power's cool-down has already restarted";
    // Calls the firing step directly on a monster that could be hit. With nothing waiting it has
    // to do nothing: no damage and no bolts.
    manager->FireClickableArtefact(m);
    Run(0.5f);
    EXPECT_EQ(m.monsterHP, 50) << "nothing waits any more";
    EXPECT_EQ(fireball.Count(), 0);
}

TEST_F(TappedTest, InstantDeathKillsAtOneOfThreeHundred) {
    Equip(2, ArtefactPower::p22_instant_death, 0.0f, 1, 1, true);
    MonsterLocation& m = Monster(3, 1, 300);
    // One HP left of 300 is a third of a percent, which rounds to 0 %. The kill must not get lost
    // in such rounding.
    m.monsterHP = 1;
    MakeReady(2);
    Slot(2).TapArtefactInGame();
    At(3, 1).LocationClicked();
    // A dead monster shows in two places that have to agree: the location's monster pointer is
    // null and the tile no longer counts as holding one.
    EXPECT_EQ(m.monster, nullptr);
    EXPECT_EQ(At(3, 1).contains == Location::Contains::monster, false);
}

TEST_F(TappedTest, InstantDeathAlwaysKills) {
    for (const int hp : {1, 2, 7, 99, 333, 1000, 12345}) {
        // The lowest HP, just over a third, and full HP. For 7 that is 1, 3 and 7; for 333 it is
        // 1, 112 and 333. The shares are uneven on purpose of rounding, where a percentage could
        // fall short of a kill.
        for (const int now : {1, hp / 3 + 1, hp}) {
            SCOPED_TRACE(std::to_string(now) + " of " + std::to_string(hp));
            MonsterLocation& m = Monster(1, 1, hp);
            m.monsterHP = now;
            // The slot is equipped and counted down again for each case, because the tap of the
            // case before has restarted its cool-down.
            Equip(1, ArtefactPower::p22_instant_death, 0.0f, 1, 1, true);
            MakeReady(1);
            Slot(1).TapArtefactInGame();
            manager->FireClickableArtefact(m);
            EXPECT_EQ(m.monster, nullptr);
        }
    }
}

TEST_F(TappedTest, TapIgnoredDuringAFightAndBeforeReady) {
    Equip(1, ArtefactPower::p16_heal, 0.0f, 5, 2, true);
    player->HP = 10;
    // The cool-down of 2 has not run yet, so this tap must leave the HP at 10. Two turns later the
    // heal falls due by itself and adds its strength, 10 + 5 = 15.
    Slot(1).TapArtefactInGame();
    EXPECT_EQ(player->HP, 10);
    manager->ActionsPerTurn(false);
    manager->ActionsPerTurn(false);  // due: the automatic heal
    EXPECT_EQ(player->HP, 15);
    fight->SetFighting(true);
    EXPECT_FALSE(TapArtefactButton(1));
    fight->SetFighting(false);
}

TEST_F(TappedTest, HealHealsOnTapAndAutomaticallyOncePerCoolDown) {
    Equip(1, ArtefactPower::p16_heal, 0.0f, 5, 3, false, true);
    player->HP = 10;
    manager->ActionsPerTurn(false);
    manager->ActionsPerTurn(false);
    EXPECT_EQ(player->HP, 10);
    // Turns one and two only count. The third heals 5 and sets the count back to 3, so the next
    // heal needs three more turns and brings 15 to 20.
    manager->ActionsPerTurn(false);
    EXPECT_EQ(player->HP, 15);
    EXPECT_EQ(CoolDownText(1), "3") << "the counted heal starts its count again";
    for (int i = 0; i < 3; ++i) manager->ActionsPerTurn(false);
    EXPECT_EQ(player->HP, 20);
}

TEST_F(TappedTest, TappedHealDoesNotHealEveryTurnOnceReady) {
    Equip(1, ArtefactPower::p16_heal, 0.0f, 5, 2, true, true);
    player->HP = 10;
    // Six turns at a cool-down of 2 give three heals, 10 + 3 x 5 = 25. If a ready heal fired on
    // each turn from the second on, there would be five and the HP would be 35.
    for (int i = 0; i < 6; ++i) manager->ActionsPerTurn(false);
    EXPECT_EQ(player->HP, 25) << "one heal per cool-down of 2 turns";
}

TEST_F(TappedTest, DemoralizeDrainsEveryShownMonsterNeverBelowOne) {
    Equip(1, ArtefactPower::p9_demoralize, 0.0f, 4, 1, true);
    // The last argument is the monster's strength. The power takes 4 from each: 10 becomes 6,
    // while 3 would become -1 and is held at 1.
    MonsterLocation& a = Monster(0, 0, 50, 10);
    MonsterLocation& b = Monster(5, 4, 50, 3);
    MonsterLocation& covered = Monster(3, 3, 50, 10);
    // Covered after it was placed, so the power has to pass it over and its strength stays 10.
    At(3, 3).state = Location::State::hidden;
    MakeReady(1);
    ASSERT_TRUE(TapArtefactButton(1));
    EXPECT_EQ(a.monsterStrength, 6);
    EXPECT_EQ(b.monsterStrength, 1);
    EXPECT_EQ(covered.monsterStrength, 10);
}

// The percentage is worked out for each monster from its own starting HP, so one strength of 10
// costs the first monster 10 HP and the second 12.
TEST_F(TappedTest, MassAttackHitsEveryShownMonster) {
    Equip(1, ArtefactPower::p15_massAttack, 0.0f, 10, 1, true);
    MonsterLocation& a = Monster(0, 0, 50);
    MonsterLocation& b = Monster(5, 4, 200);
    MakeReady(1);
    ASSERT_TRUE(TapArtefactButton(1));
    EXPECT_EQ(a.monsterHP, 40);   // round(20) + 1 = 21 % of 50 = round(10.5) = 10
    EXPECT_EQ(b.monsterHP, 188);  // round(5) + 1 = 6 % of 200 = 12
}

TEST_F(TappedTest, SeeingEyeShowsShadowsForItsStrengthInTurns) {
    Equip(1, ArtefactPower::p12_seeingEye, 0.0f, 2, 1, true);
    MonsterLocation& hidden = Monster(4, 4, 50);
    At(4, 4).state = Location::State::hidden;
    MonsterLocation& shown = Monster(1, 1, 50);
    Node* figure = hidden.monster->figure.get();
    // The covered look is set by hand, figure and numbers both off, so that a figure seen after
    // the tap can only have been switched on by the power.
    figure->SetActive(false);
    hidden.statsRoot.get()->SetActive(false);
    MakeReady(1);
    ASSERT_TRUE(TapArtefactButton(1));
    // The strength, 2, is the number of turns the shadows last. The first turn leaves 1 and they
    // stay; the second reaches 0 and ends them.
    EXPECT_EQ(manager->seeingEyeCountDown, 2);
    EXPECT_TRUE(figure->ActiveSelf());
    EXPECT_FALSE(hidden.statsRoot.get()->ActiveSelf()) << "a shadow shows no numbers";
    EXPECT_TRUE(shown.statsRoot.get()->ActiveSelf()) << "an uncovered monster is left alone";
    manager->ActionsPerTurn(false);
    EXPECT_EQ(manager->seeingEyeCountDown, 1);
    EXPECT_FALSE(hidden.statsRoot.get()->ActiveSelf());
    manager->ActionsPerTurn(false);
    EXPECT_EQ(manager->seeingEyeCountDown, 0);
    // The shadow is put back into its tile's covered look.
    EXPECT_TRUE(hidden.statsRoot.get()->ActiveSelf());
}

TEST_F(TappedTest, StateLineShowsTheSlots) {
    Equip(1, ArtefactPower::p6_fireball, 0.0f, 10, 3, true);
    const std::string line = ArtefactsStateText();
    // Read as slot 1 holding artefact 1 at level 1, followed by its values and its readiness. An
    // empty slot prints a dash, and the three counters show 0 when nothing is waiting or running.
    EXPECT_NE(line.find(" 1:1/lv1/p0.00/s10/cd3/wait"), std::string::npos) << line;
    EXPECT_NE(line.find(" 2:-"), std::string::npos) << line;
    EXPECT_NE(line.find("waiting:0 eye:0 loki:0"), std::string::npos) << line;
}

}  // namespace
}  // namespace ashgrove::testing
