// Reward operations: balances, lifetime statistics, exactly the keys of their save operations,
// one commit per operation; the HP text; the pay-out of a treasure tile.
#include <functional>
#include <string>

#include "combat/combat_fixture.h"
#include "progression/equipment.h"
#include "ui/motion/moves.h"

namespace ashgrove::testing {
namespace {

// Runs reward operations on a CombatFixture and checks the player record, the saved keys, the
// commits and the HUD texts. Expected() predicts the durable content by making the same change by
// hand and calling the LoadSave functions on a scratch store; tests of saving compare that map
// with store.Durable(). It starts from the current record, so it is called before the real
// operation, except in the crash test, which passes an empty change afterwards. PickTreasureTest
// adds a treasure on a tile and a pool of one icon, and fixes the random amount by reseeding.
class RewardsTest : public CombatFixture {
  protected:
    // What the store holds after `change` and then `saves` on a fresh store from the same
    // starting record: the keys and values the operation must write, no more.
    std::map<std::string, StoreValue, std::less<>> Expected(const std::function<void()>& change,
                                                            const std::function<void()>& saves) {
        MemoryStore reference;
        // The record and the installed store are shared state, so both are put back below.
        // Otherwise the real operation would start from an already changed balance and save into a
        // store that ends with this call.
        const PlayerStats saved = Globals::playerStats;
        LoadSave::Install(&reference);
        change();
        // Runs after change(), because the saves write what the record holds at that moment.
        saves();
        Globals::playerStats = saved;
        LoadSave::Install(&store);
        return reference.Durable();
    }
};

TEST_F(RewardsTest, PaymentOfGoldCountsAsSpentAndSavesBoth) {
    Globals::playerStats.gold = 500;
    const auto expected = Expected(
        [] {
            Globals::playerStats.totalGoldSpent += 150;
            Globals::playerStats.gold -= 150;
        },
        [] {
            LoadSave::SaveStatistics(true);
            LoadSave::SaveGold(true);
        });
    // Read after Expected(), whose two saves went to the scratch store and add nothing to this
    // count.
    const int commits = store.commitCount();
    // A negative reward is a payment: 500 - 150 leaves 350, and the spent total grows by the
    // positive 150 while the collected total stays at 0.
    rewards->RewardGold(-150);
    EXPECT_EQ(Globals::playerStats.gold, 350);
    EXPECT_EQ(Globals::playerStats.totalGoldSpent, 150);
    EXPECT_EQ(Globals::playerStats.totalGoldCollected, 0);
    EXPECT_EQ(store.Durable(), expected);
    EXPECT_EQ(store.commitCount(), commits + 1);
}

TEST_F(RewardsTest, WithoutTheBatchStatisticsAndBalanceWouldBeTwoCommits) {
    const int commits = store.commitCount();
    // Called directly with true, each save makes its own commit, which gives +2. RewardGold then
    // puts balance and statistics into one commit, so the count from the same start is +3, not +4.
    LoadSave::SaveStatistics(true);
    LoadSave::SaveGold(true);
    EXPECT_EQ(store.commitCount(), commits + 2);
    rewards->RewardGold(10);
    EXPECT_EQ(store.commitCount(), commits + 3);
}

TEST_F(RewardsTest, BatchedGoldSurvivesACrashAsAWhole) {
    rewards->RewardGold(40);
    store.SimulateCrash();
    // Both the balance and its statistic were committed together.
    const auto expected = Expected([] {},
                                   [] {
                                       // The change above is empty because the record in memory
                                       // already includes the 40 gold. The saves just write that
                                       // current state to the scratch store; adding 40 again would
                                       // predict a balance that was never reached.
                                       LoadSave::SaveStatistics(true);
                                       LoadSave::SaveGold(true);
                                   });
    EXPECT_EQ(store.Durable(), expected);
}

// One row of the gem test. The amount is signed, but the two expected totals are zero or positive:
// -10 counts as 0 collected and 10 spent.
struct GemCase {
    int amount;
    int expectCollected;
    int expectSpent;
};

class GemRewardTest : public RewardsTest, public ::testing::WithParamInterface<GemCase> {};

TEST_P(GemRewardTest, GemsAreResources) {
    const GemCase& c = GetParam();
    // From 20 the three rows end at 27, 10 and 20, so no balance drops below zero.
    Globals::playerStats.gems = {20};
    const auto expected = Expected(
        [&] {
            Globals::playerStats.gems[0] += c.amount;
            Globals::playerStats.totalRecourcesCollected += c.expectCollected;
            Globals::playerStats.totalRecourcesSpent += c.expectSpent;
        },
        [] {
            LoadSave::SaveStatistics(true);
            // The prediction makes both saves for an amount of 0 too, so RewardGems must leave the
            // same stored content even when no number changes.
            LoadSave::SaveGemsSingleValue(true);
        });
    rewards->RewardGems(gem, c.amount);
    EXPECT_EQ(Globals::playerStats.gems[0], 20 + c.amount);
    EXPECT_EQ(Globals::playerStats.totalRecourcesCollected, c.expectCollected);
    EXPECT_EQ(Globals::playerStats.totalRecourcesSpent, c.expectSpent);
    EXPECT_EQ(store.Durable(), expected);
}

INSTANTIATE_TEST_SUITE_P(Rewards, GemRewardTest,
                         ::testing::Values(GemCase{7, 7, 0}, GemCase{-10, 0, 10},
                                           GemCase{0, 0, 0}));

TEST_F(RewardsTest, MaterialsSaveTheWholeArray) {
    Treasure iron;
    // Indexes count from 1, so material 3 is slot 2 of the array, where 3 + 5 gives 8.
    iron.index = 3;
    iron.treasureType = TreasureType::material;
    Globals::playerStats.materials = {1, 2, 3, 4};
    const auto expected = Expected(
        [] {
            Globals::playerStats.materials[2] += 5;
            Globals::playerStats.totalRecourcesCollected += 5;
        },
        [] {
            LoadSave::SaveStatistics(true);
            // Saves all four entries although one changed, so the stored content has to cover the
            // unchanged ones as well.
            LoadSave::SaveIndexedArray(4, Globals::playerStats.materials, "Materials", true);
        });
    rewards->RewardMaterials(iron, 5);
    EXPECT_EQ(Globals::playerStats.materials[2], 8);
    EXPECT_EQ(store.Durable(), expected);
}

TEST_F(RewardsTest, EquipmentFoundOrUpgradedChangesNoStatistic) {
    Equipment sword;
    sword.index = 2;
    // Item 2 is slot 1, whose level rises from 4 to 5.
    Globals::playerStats.equipmentLevels = {0, 4, 0};
    const auto expected =
        Expected([] { Globals::playerStats.equipmentLevels[1] += 1; },
                 [] {
                     // SaveStatistics is left out on purpose of the comparison: if RewardEquipment
                     // wrote statistics too, the extra keys would make the two maps differ.
                     LoadSave::SaveIndexedArray(3, Globals::playerStats.equipmentLevels,
                                                "EquipmentLevels", true);
                 });
    rewards->RewardEquipment(sword);
    EXPECT_EQ(Globals::playerStats.equipmentLevels[1], 5);
    EXPECT_EQ(store.Durable(), expected);
}

TEST_F(RewardsTest, HealingMayExceedTheStartingHP) {
    // The hero starts with 40 HP, so 15 more gives 55 and nothing is cut off at the starting
    // value.
    rewards->RewardHP(15);
    EXPECT_EQ(player->HP, 55);
    EXPECT_EQ(Globals::playerStats.totalHPHealed, 15);
    rewards->RewardHP(-5);  // never counted as healing
    EXPECT_EQ(Globals::playerStats.totalHPHealed, 15);
}

TEST_F(RewardsTest, HudTexts) {
    Node& hp = scene->AddChild("HP");
    Node& base = scene->AddChild("BaseHP");
    Node& gold = scene->AddChild("Gold");
    Node& exp = scene->AddChild("Exp");
    // The order matters: the first entry shows the current HP, the second the base HP, which later
    // carries the armour bonus.
    links->HPIconsText = {NodeRef(hp), NodeRef(base)};
    links->goldIconsText = {NodeRef(gold)};
    links->expStatText = NodeRef(exp);
    Globals::playerStats.gold = 1234567;
    Globals::playerStats.exp[0] = 12;
    rewards->RefreshAll(false);
    EXPECT_EQ(hp.text()->text, "40");
    EXPECT_EQ(base.text()->text, "40");
    EXPECT_EQ(gold.text()->text, "1,234,567");
    EXPECT_EQ(exp.text()->text, "12 / 24");
    // The armour bonus comes from this callback when the text is refreshed. With 5 the base text
    // gains a coloured suffix; with 0, further down, it must return to a plain 40 with nothing
    // left of the longer text.
    player->armorPowerTotal = [] { return 5; };
    rewards->RefreshHP(true);
    EXPECT_EQ(base.text()->text, "40 + <color=#0F0>5</color>");

    // Texts are rewritten in place: a number of the same length, a shorter and a longer text.
    Globals::playerStats.gold = 7654321;
    Globals::playerStats.exp[0] = 9;
    player->armorPowerTotal = [] { return 0; };
    rewards->RefreshAll(false);
    EXPECT_EQ(gold.text()->text, "7,654,321");
    EXPECT_EQ(exp.text()->text, "9 / 24");
    EXPECT_EQ(base.text()->text, "40");
    // A balance below zero keeps its sign and, with fewer than four digits, gets no separator.
    Globals::playerStats.gold = -50;
    rewards->RefreshGold(false);
    EXPECT_EQ(gold.text()->text, "-50");
}

TEST_F(RewardsTest, OnlyAnimatedHudChangesPulse) {
    Node& gold = scene->AddChild("Gold");
    Animator& pulse = gold.AddAnimator();
    // The first state added is current without a call to Play, which gives the test a known start.
    pulse.AddState("idle");
    pulse.AddState("pulse");
    links->goldIconsText = {NodeRef(gold)};
    rewards->RefreshGold(false);
    EXPECT_EQ(pulse.CurrentState(), "idle");
    // The gold is the same as in the refresh before, so the pulse follows from the flag and not
    // from a changed number.
    rewards->RefreshGold(true);
    EXPECT_EQ(pulse.CurrentState(), "pulse");
}

// With a single icon in the pool, the active state of one node decides whether a pick of gold
// flies to the counter or finds the pool exhausted.
class PickTreasureTest : public RewardsTest {
  protected:
    void SetUp() override {
        // The base set-up comes first, because the lines below already use fixture objects such as
        // scene, links, rewards and tile.
        RewardsTest::SetUp();
        goldText = &scene->AddChild("GoldText");
        links->goldIconsText = {NodeRef(*goldText)};
        Node& iconNode = scene->AddChild("Icon");
        Node& moved = iconNode.AddChild("Moved");
        // An inactive node marks the icon as free; an active one counts as in flight.
        moved.SetActive(false);
        icon = &iconNode.AddBehaviour<MoveTowardsObject>(engine);
        icon->movedTransform = NodeRef(moved);
        icon->sprite = NodeRef(moved);
        rewards->pickTreasureIcons = {icon};
        goldTreasure.treasureType = TreasureType::gold;
        goldTreasure.basicAmount = 2;
        tile->contains = Location::Contains::treasure;
        tile->treasure = &goldTreasure;
        tile->rt.get()->localPosition = {100.0f, 0.0f, 0.0f};
    }
    // Tells in advance what the next pick will pay. It seeds the generator, draws once and seeds
    // it again with the same value, so the draw inside PickTreasure repeats the amount. Any other
    // draw in between would break the match, so call it just before the pick.
    int AmountOfNextDraw(const Treasure& t) {
        Random::SeedAll(5);
        const int amount = Calculations::GetTreasureAmount(t);
        Random::SeedAll(5);
        return amount;
    }
    Node* goldText = nullptr;
    MoveTowardsObject* icon = nullptr;
    Treasure goldTreasure;
};

TEST_F(PickTreasureTest, GoldArrivesWithItsIcon) {
    const int amount = AmountOfNextDraw(goldTreasure);
    const int before = Globals::playerStats.gold;
    rewards->PickTreasure(*tile, goldTreasure);
    EXPECT_EQ(tile->contains, Location::Contains::nothing);
    EXPECT_EQ(Globals::playerStats.gold, before);  // still flying
    // Two seconds of simulated time are enough for the icon to arrive and credit the gold. The
    // tile, in contrast, was emptied at the moment of the pick.
    Run(2.0f);
    EXPECT_EQ(Globals::playerStats.gold, before + amount);
}

TEST_F(PickTreasureTest, WithEveryIconInFlightGoldIsPaidAtOnce) {
    // Takes the only icon out of use, so nothing can carry the gold and it must be in the balance
    // before a single frame runs.
    icon->movedTransform.get()->SetActive(true);
    const int amount = AmountOfNextDraw(goldTreasure);
    const int before = Globals::playerStats.gold;
    rewards->PickTreasure(*tile, goldTreasure);
    EXPECT_EQ(Globals::playerStats.gold, before + amount);
}

TEST_F(PickTreasureTest, GemsAreCreditedAndCountedOnceForQuests) {
    const int amount = AmountOfNextDraw(gem);
    std::vector<int> quests;
    rewards->evaluateQuests = [&](int monster, const Treasure* t, int n) {
        EXPECT_EQ(monster, -1);
        EXPECT_EQ(t, &gem);
        quests.push_back(n);
    };
    rewards->PickTreasure(*tile, gem);
    EXPECT_EQ(Globals::playerStats.gems[0], amount);
    EXPECT_EQ(Globals::playerStats.totalRecourcesCollected, amount);
    // One call with a count of 1: quests count the pick itself, whatever amount was drawn.
    EXPECT_EQ(quests, std::vector<int>{1});
}

TEST_F(PickTreasureTest, AnAmountOfOneShowsNoNumber) {
    Treasure potion;
    potion.treasureType = TreasureType::strength;
    potion.basicAmount = 1;
    // Stops the test if the draw is not 1, since the check for hidden numbers would then prove
    // nothing.
    ASSERT_EQ(AmountOfNextDraw(potion), 1);
    rewards->PickTreasure(*tile, potion);
    for (const HitInfo& info : monsters->hitInfo) EXPECT_FALSE(info.Showing());
    rewards->PickTreasure(*tile, gem);
    bool shown = false;
    for (const HitInfo& info : monsters->hitInfo) shown = shown || info.Showing();
    // The gem amount is left to the draw, so the check works both ways: a number must show if the
    // amount differs from 1 and stay hidden if it is 1. gems[0] can stand for that amount because
    // this pick is the only one that paid gems.
    EXPECT_EQ(shown, Globals::playerStats.gems[0] != 1);
}

TEST_F(PickTreasureTest, CrateAndChestPayNothingHere) {
    Treasure crate;
    crate.treasureType = TreasureType::crate;
    Treasure chest;
    chest.treasureType = TreasureType::chest;
    int chests = 0;
    // A chest is handed on through this callback as the same object. If the crate came this way
    // too, the address check would fail and the count would be 2.
    rewards->pickChest = [&](Location&, const Treasure& t) {
        EXPECT_EQ(&t, &chest);
        ++chests;
    };
    const PlayerStats before = Globals::playerStats;
    rewards->PickTreasure(*tile, crate);
    rewards->PickTreasure(*tile, chest);
    EXPECT_EQ(chests, 1);
    EXPECT_EQ(Globals::playerStats.gold, before.gold);
    EXPECT_EQ(Globals::playerStats.gems, before.gems);
    for (const HitInfo& info : monsters->hitInfo) EXPECT_FALSE(info.Showing());
}

}  // namespace
}  // namespace ashgrove::testing
