// The wizard (its gem price, the button that follows the balance, the level it sells, the
// discount a floor gives it) and the well (heal or hurt and their amounts, both answers use it
// up, a deadly drink, a drink during an exchange of blows).
#include <climits>
#include <set>

#include "combat/fight_manager.h"
#include "offers_fixture.h"
#include "platform/random.h"

namespace ashgrove::testing {
namespace {

// Checks the price and amount formulas of the two encounters as plain static functions first, then
// plays both through their windows in a whole run. The run tests share one path: an Open helper
// starts the run, sets the hero's figures, places the encounter and taps it, and the test then
// presses the window's buttons. Wizard outcomes are exact, because they follow from level, gem
// price and discount. Well outcomes depend on the rules random stream, so those tests either
// accept a range or seed the stream just before the drink.
TEST(WizardPrice, IsTheDiscountedLevelPriceInGemsRoundedHalfToEvenPlusOne) {
    const struct {
        // A factor on the price, not the part taken off: 0.55 means paying 55 %.
        float discount;
        int level;
        int gemPrice;
        // The rows fit round(level * 100 * discount / gemPrice) + 1. Level 10 at a gem price of
        // 100 gives 5.5, rounded to 6, plus 1 is 7; level 30 gives 16.5, which goes to the even
        // 16, so 17.
        int price;
    } cases[] = {
        {0.55f, 10, 100, 7},      // 5.5 goes to 6
        {0.55f, 30, 100, 17},     // 16.5 goes to 16
        {0.55f, 7, 100, 5},       // 3.85
        {0.55f, 2, 100, 2},       // 1.1
        {0.55f, 1, 10, 7},        // the fixture's gem price: 5.5
        {0.55f, 50, 10, 276},     // 275 exactly
        {0.55f, 0, 100, 1},       // a free level still costs the one gem
        {-1.0f, 10, 100, 1},      // never below one gem
        {0.55f, 10, 0, INT_MAX},  // a gem without a price cannot price a level
        {0.55f, 10, -5, INT_MAX},
    };
    for (const auto& c : cases) {
        Treasure gem;
        gem.price = c.gemPrice;
        EXPECT_EQ(SpecialEncounterWizard::UpgradePrice(c.discount, c.level, &gem), c.price)
            << c.discount << " " << c.level << " " << c.gemPrice;
    }
    // A missing gem is answered like one without a price: INT_MAX, and no dereference.
    EXPECT_EQ(SpecialEncounterWizard::UpgradePrice(0.55f, 10, nullptr), INT_MAX);
}

// The heal is the draw times the HP, rounded, with 5 as its lower limit: 0.1 of 30 is 3 and
// becomes 5, while 0.1 of 55 is 5.5 and becomes 6.
TEST(WellAmounts, HealsAtLeastFiveAndHurtsAFewPercent) {
    const struct {
        float draw;
        int hp;
        int heal;
    } heals[] = {{0.1f, 30, 5},   {0.2f, 30, 6}, {0.1f, 45, 5}, {0.1f, 55, 6},
                 {0.2f, 100, 20}, {0.1f, 50, 5}, {0.1f, 0, 5}};
    for (const auto& c : heals) {
        EXPECT_EQ(SpecialEncounterWell::HealAmount(c.draw, c.hp), c.heal) << c.draw << " " << c.hp;
    }
    const struct {
        float draw;
        int hp;
        // The hurt has no lower limit: 0.04 of 12 is 0.48 and rounds to no loss at all.
        int hurt;
    } hurts[] = {{0.04f, 30, 1}, {0.08f, 30, 2}, {0.05f, 30, 2}, {0.04f, 12, 0}, {0.08f, 200, 16}};
    for (const auto& c : hurts) {
        EXPECT_EQ(SpecialEncounterWell::HurtAmount(c.draw, c.hp), c.hurt) << c.draw << " " << c.hp;
    }
}

class WizardTest : public OfferGame {
  protected:
    // The order matters: the gem price goes into the content before the run starts, and level and
    // gems into the running game's stats before the tap, because the window shows the figures it
    // finds on opening.
    void OpenWizard(int level, int gems, int gemPrice) {
        for (Treasure& t : content.treasures) {
            // The gem is found by address, so the price changes in the very record that
            // gemTreasure points to.
            if (&t == content.gemTreasure) t.price = gemPrice;
        }
        StartRun();
        wizard = SpecialEncounterWizard::instance;
        ASSERT_NE(wizard, nullptr);
        Globals::playerStats.level[HeroIndex()] = level;
        Gems(content.gemTreasure) = gems;
        tile = PlaceEncounter(SpecialEncounterType::wizard);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(TapTile(*tile), TapResult::ok);
        ASSERT_TRUE(wizard->IsOpen());
        Advance(0.3);
    }
    SpecialEncounterWizard* wizard = nullptr;
    Location* tile = nullptr;
};

TEST_F(WizardTest, ShowsTheOfferAndSwitchesTheButtonByTheGemBalance) {
    // Level 10 at a gem price of 100 costs 7, so 6 gems are exactly one short.
    OpenWizard(10, 6, 100);
    EXPECT_TRUE(Shown("WizardWindow"));
    EXPECT_EQ(TextOf("GameScene/WizardWindow/Panel/Level"), "Your level: <color=#FF8>10</color>");
    EXPECT_EQ(TextOf("GameScene/WizardWindow/Panel/Gems"), "You have\n6 gems.");
    EXPECT_EQ(TextOf("GameScene/WizardWindow/Panel/Price"), "7");
    EXPECT_EQ(wizard->priceForUpgrade, 7);
    ExpectWindowReadable(*Find("GameScene/WizardWindow"));
    EXPECT_EQ(Tap("GameScene/WizardWindow/Panel/Upgrade"), TapResult::notInteractable);
    wizard->LevelUp();  // one gem short: a payment never refuses, so the wizard does
    EXPECT_EQ(Gems(content.gemTreasure), 6);
    EXPECT_EQ(Globals::playerStats.level[HeroIndex()], 10);

    ASSERT_EQ(Tap("GameScene/WizardWindow/Panel/Close"), TapResult::ok);
    Advance(0.5);
    EXPECT_FALSE(Shown("WizardWindow"));
    EXPECT_TRUE(tile->AnswersTaps()) << "declining keeps the wizard for later";

    // Changed while the window is closed; the next tap must read the balance afresh and enable the
    // button.
    Gems(content.gemTreasure) = 7;
    ASSERT_EQ(TapTile(*tile), TapResult::ok);
    Advance(0.3);
    EXPECT_EQ(TextOf("GameScene/WizardWindow/Panel/Gems"), "You have\n7 gems.");
    const int baseHP = Globals::playerStats.HP[HeroIndex()];
    ASSERT_EQ(Tap("GameScene/WizardWindow/Panel/Upgrade"), TapResult::ok);
    EXPECT_EQ(Gems(content.gemTreasure), 0);
    EXPECT_EQ(Globals::playerStats.level[HeroIndex()], 11);
    EXPECT_GT(Globals::playerStats.HP[HeroIndex()], baseHP) << "a real level-up";
    EXPECT_EQ(Globals::playerStats.totalRecourcesSpent, 7);
    EXPECT_FALSE(tile->TapTarget());
    EXPECT_TRUE(tile->eventTrigger) << "the tap handler goes off a tenth of a second later";
    wizard->LevelUp();  // a second press while the window fades out
    EXPECT_EQ(Globals::playerStats.level[HeroIndex()], 11);
    Advance(0.15);
    EXPECT_FALSE(tile->eventTrigger);
    Advance(0.35);
    EXPECT_FALSE(Shown("WizardWindow"));
    EXPECT_FALSE(tile->AnswersTaps());
    EXPECT_NE(TapTile(*tile), TapResult::ok);
    // The default of -1 tells a saved balance of zero from a key that was never written.
    EXPECT_EQ(store.GetInt("GemsSingleValue", -1), 0) << "the payment is saved at once";
}

TEST_F(WizardTest, AFloorThatRollsAWizardGivesItTheFloorDiscount) {
    OpenWizard(10, 50, 100);
    wizard->Hide();
    // Moved away from 0.55 first, so that the check below proves the floor's call set it.
    wizard->discount = 0.9f;
    ASSERT_TRUE(AreaManager::instance->slots.setWizardDiscount);
    AreaManager::instance->slots.setWizardDiscount();
    EXPECT_EQ(wizard->discount, 0.55f);
    wizard->discount = 1.0f;
    wizard->Refresh();
    // Refresh prices with whatever discount is set: 10 * 1.0 = 10, plus 1 is 11, where 0.55 would
    // give 7.
    EXPECT_EQ(wizard->priceForUpgrade, 11) << "the discount keeps its last value";
}

// OpenWell comes before Drink and fills both pointers, which belong to the current game and must
// not be used after it is reset. The base HP it takes sets the size of a heal or hurt; the run HP
// is what the drink changes.
class WellTest : public OfferGame {
  protected:
    // False when the seed's floor has no free tile beside the entry.
    bool OpenWell(std::uint64_t seed, int baseHP, int runHP) {
        StartRun(seed);
        // Asked before placing, because PlaceEncounter records a test failure when there is no
        // tile, and here such a seed is merely skipped.
        if (FreeEnabledTile() == nullptr) return false;
        well = SpecialEncounterWell::instance;
        Globals::playerStats.HP[HeroIndex()] = baseHP;
        Player::instance->HP = runHP;
        tile = PlaceEncounter(SpecialEncounterType::well);
        if (well == nullptr || tile == nullptr || TapTile(*tile) != TapResult::ok) return false;
        EXPECT_TRUE(well->IsOpen());
        Advance(0.3);
        return well->IsOpen();
    }
    // A seed of the rules stream whose first plain draw says hurt (or heal).
    static std::uint64_t SeedThat(bool hurts) {
        // Leaves the shared rules stream seeded and one draw on, so the seed found has to be set
        // again before use, as Drink does.
        for (std::uint64_t s = 1;; ++s) {
            Random::Rules().Seed(s);
            if ((Random::Rules().Value() > SpecialEncounterWell::hurtChance) == hurts) return s;
        }
    }
    void Drink(std::uint64_t rulesSeed) {
        // Seeded right before the press, so that the well's first draw is the one SeedThat
        // examined; a draw in between would shift the outcome.
        Random::Rules().Seed(rulesSeed);
        ASSERT_EQ(Tap("GameScene/WellWindow/Panel/Yes"), TapResult::ok);
    }
    SpecialEncounterWell* well = nullptr;
    Location* tile = nullptr;
};

TEST_F(WellTest, AHeroOfThirtyHPHealsFiveOrSixOrLosesOneOrTwo) {
    std::set<int> changes;
    int drinks = 0;
    for (std::uint64_t seed = 1; seed <= 40 && drinks < 24; ++seed) {
        SCOPED_TRACE(seed);
        // A new store for each seed, so no saved progress passes from one run to the next.
        store = MemoryStore();
        if (!OpenWell(seed, 30, 100)) {
            game.reset();
            continue;
        }
        ++drinks;
        if (seed == 1) ExpectWindowReadable(*Find("GameScene/WellWindow"));
        Drink(seed);
        EXPECT_FALSE(tile->TapTarget());
        // The result is left open; what counts is the HP below, where two heals would add up to at
        // least 10 and fail the check.
        Tap("GameScene/WellWindow/Panel/Yes");  // a second press while the window fades out
        Advance(1.5);
        changes.insert(Player::instance->HP - 100);
        EXPECT_FALSE(Shown("WellWindow"));
        EXPECT_FALSE(tile->AnswersTaps()) << "the well is used up";
        EXPECT_FALSE(FightManager::instance->fighting());
        game.reset();
    }
    for (int change : changes) {
        // From a base of 30 HP, draws of 0.04 to 0.08 take 1 or 2, and draws of 0.1 to 0.2 give 3
        // to 6, raised to at least 5.
        EXPECT_TRUE(change == -1 || change == -2 || change == 5 || change == 6) << change;
    }
    EXPECT_GE(drinks, 20);
    EXPECT_TRUE(changes.count(-1) + changes.count(-2) > 0) << "some drinks hurt";
    EXPECT_TRUE(changes.count(5) + changes.count(6) > 0) << "some drinks heal";
}

// Unlike the wizard, which stays after a refusal, the well is spent by either answer.
TEST_F(WellTest, DecliningUsesTheWellUpWithoutAnEffect) {
    ASSERT_TRUE(OpenWell(1, 30, 100));
    const int healed = Globals::playerStats.totalHPHealed;
    ASSERT_EQ(Tap("GameScene/WellWindow/Panel/No"), TapResult::ok);
    Advance(1.0);
    EXPECT_EQ(Player::instance->HP, 100);
    EXPECT_EQ(Globals::playerStats.totalHPHealed, healed);
    EXPECT_FALSE(Shown("WellWindow"));
    EXPECT_FALSE(tile->AnswersTaps());
}

TEST_F(WellTest, AHealCountsAsHealed) {
    ASSERT_TRUE(OpenWell(1, 200, 50));
    const int healed = Globals::playerStats.totalHPHealed;
    Drink(SeedThat(false));
    Advance(0.5);
    const int heal = Player::instance->HP - 50;
    // A tenth to a fifth of the 200 base HP, not of the 50 the hero has left.
    EXPECT_GE(heal, 20);
    EXPECT_LE(heal, 40);
    EXPECT_EQ(Globals::playerStats.totalHPHealed, healed + heal);
}

TEST_F(WellTest, ADeadlyDrinkEndsInTheDeathSequence) {
    // Even the smallest hurt, 0.04 of 200 = 8, exceeds the single HP left; the HP must stop at 0
    // and not go below.
    ASSERT_TRUE(OpenWell(1, 200, 1));
    Drink(SeedThat(true));
    Advance(1.5);
    EXPECT_EQ(Player::instance->HP, 0);
    EXPECT_EQ(Player::instance->lifeState, Player::LifeState::dead);
}

TEST_F(WellTest, ADrinkDuringAnExchangeOfBlowsLeavesTheExchangeToEndItself) {
    ASSERT_TRUE(OpenWell(1, 200, 100));
    // Only the flag is raised, with no monster involved, so nothing but the well's blow could
    // lower it before the check.
    FightManager::instance->SetFighting(true);
    Drink(SeedThat(true));
    Advance(1.5);
    EXPECT_LT(Player::instance->HP, 100);
    EXPECT_TRUE(FightManager::instance->fighting()) << "the well's blow does not end the exchange";
    FightManager::instance->SetFighting(false);
}

}  // namespace
}  // namespace ashgrove::testing
