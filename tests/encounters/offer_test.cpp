// The card offer: the deal of each kind of card and its amounts, the timing of the buttons and
// tints, exactly one card per offer with its payout, the tile used up by a pick and left
// tappable by a close, and a readable window.
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <variant>

#include "app/script.h"
#include "app/script_runner.h"
#include "core/calculations.h"
#include "offers_fixture.h"
#include "platform/random.h"
#include "ui/menu_area.h"

namespace ashgrove::testing {
namespace {

// Tests the card offer on three levels: bare slots for the amounts, the window in a running game,
// and a whole game played through script lines. OfferTest opens an offer and then advances time
// along the deal, from grey cards that are off, through buttons that are on, to white cards; where
// a payout must be known, the test overwrites a dealt card before tapping it. Payouts show as
// differences in the global player stats and in the hero. OfferScript rigs the content so that
// floors roll one kind of encounter, walks there by taps and reads the outcome from the state
// JSON.
constexpr const char* kWindow = "GameScene/SpecialOfferWindow";

std::string CardPath(int number) {
    return std::string(kWindow) + "/Panel/Card" + std::to_string(number);
}

Color FaceColor(const SpecialOfferSlot& slot) {
    return slot.cardImage.get()->image()->color;
}

class OfferTest : public OfferGame {
  protected:
    // A run whose floor has an uncovered card offer; the offer is opened and its cards dealt.
    void OpenOffer() {
        StartRun();
        offer = SpecialOffer::instance;
        ASSERT_NE(offer, nullptr);
        tile = PlaceEncounter(SpecialEncounterType::specialOffer);
        ASSERT_NE(tile, nullptr);
        ASSERT_EQ(TapTile(*tile), TapResult::ok);
        ASSERT_TRUE(offer->IsOpen());
        ASSERT_EQ(offer->slots.size(), 3u);
    }
    SpecialOfferSlot& Slot(int number) {
        // Cards are numbered from 1, as in their node names, while the vector starts at 0: card 3
        // is slots[2].
        return *offer->slots[static_cast<std::size_t>(number - 1)];
    }

    // These two are not owned; they refer to the current run and are set afresh by each OpenOffer,
    // which matters to the test that resets the game in a loop.
    SpecialOffer* offer = nullptr;
    Location* tile = nullptr;
};

TEST(OfferDeal, GemAndMaterialCardsPayByTheMenuAreaIndex) {
    ContentResult loaded = LoadContent(ASHGROVE_FIXTURES "/content");
    ASSERT_TRUE(loaded.ok());
    const Content c = std::move(loaded.content());
    const Treasure* gem = c.FindTreasure("ruby");
    const Treasure* material = c.FindTreasure("scrap_1");
    ASSERT_TRUE(gem && material);
    const struct {
        int menuIndex;
        const Treasure* kind;
        // The exact set of amounts: gems pay index + 2 or index + 3, materials up to index + 4. A
        // gem on index 2 thus pays 4 or 5, a material on index 3 pays 5, 6 or 7.
        std::set<int> amounts;
    } cases[] = {
        {1, gem, {3, 4}},
        {1, material, {3, 4, 5}},
        {2, gem, {4, 5}},
        {3, material, {5, 6, 7}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.kind->id + " on menu index " + std::to_string(k.menuIndex));
        MenuArea menu;
        menu.index = k.menuIndex;
        // The slot is given no area, so the menu area reaches GenerateAmount through this global.
        Globals::actualMenuArea = &menu;
        SpecialOfferSlot slot;
        std::set<int> seen;
        // Two hundred seeds give each amount ample chance to turn up; the sets are compared for
        // equality, so a missing amount fails just like an extra one.
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            Random::Rules().Seed(seed);
            seen.insert(slot.GenerateAmount(k.kind));
        }
        EXPECT_EQ(seen, k.amounts);
        // Cleared before menu goes out of scope, or the global would point to a destroyed object.
        Globals::actualMenuArea = nullptr;
    }
}

TEST(OfferDeal, GoldHealthAndStrengthCardsPayTwiceATilesAmount) {
    ContentResult loaded = LoadContent(ASHGROVE_FIXTURES "/content");
    ASSERT_TRUE(loaded.ok());
    const Content c = std::move(loaded.content());
    Globals::actualDungeon = 7;
    SpecialOfferSlot slot;
    for (const char* id : {"gold", "health_potion", "strength_potion"}) {
        const Treasure* kind = c.FindTreasure(id);
        ASSERT_NE(kind, nullptr) << id;
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            Random::Rules().Seed(seed);
            const int tileAmount = Calculations::GetTreasureAmount(*kind);
            // The same seed again, so the card's roll repeats the draws of the tile's roll and
            // must come to exactly double: a tile amount of 15 means a card of 30. An extra draw
            // ahead of that roll could break the match.
            Random::Rules().Seed(seed);
            EXPECT_EQ(slot.GenerateAmount(kind), 2 * tileAmount) << id << " seed " << seed;
        }
    }
    EXPECT_EQ(slot.GenerateAmount(nullptr), 1) << "a card without a treasure";
    // Globals outlive the test, so the dungeon is put back for those that follow.
    Globals::actualDungeon = 1;
}

TEST_F(OfferTest, CardsStayOffForAThirdOfASecondThenComeOnAndTurnWhite) {
    OpenOffer();
    EXPECT_TRUE(Shown("SpecialOfferWindow"));
    for (int n = 1; n <= 3; ++n) {
        EXPECT_FALSE(Slot(n).ButtonOn());
        EXPECT_FALSE(Slot(n).FaceUp());
        EXPECT_EQ(FaceColor(Slot(n)), SpecialOffer::grey);
        EXPECT_NE(Slot(n).treasure, nullptr);
    }
    // The waits add up from the deal: 0.25, 0.35 and 0.45 s. The buttons come on between the first
    // two, the white tint between the last two.
    Advance(0.25);
    EXPECT_EQ(Tap(CardPath(2)), TapResult::notInteractable);
    EXPECT_EQ(offer->selectedSlot, nullptr);
    Advance(0.1);  // 0.35 s: on, still grey
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(Slot(n).ButtonOn());
        EXPECT_EQ(FaceColor(Slot(n)), SpecialOffer::grey);
    }
    Advance(0.1);  // 0.45 s
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(FaceColor(Slot(n)), Color::White());
    ExpectWindowReadable(*Find(kWindow));
}

TEST_F(OfferTest, OnlyOneCardIsTakenAndItUsesTheTileUp) {
    OpenOffer();
    Advance(0.35);
    // Overwrites the dealt card so that the payout is known whatever the deal was.
    Slot(2).treasure = content.FindTreasure("gold");
    Slot(2).amount = 40;
    const int goldBefore = Globals::playerStats.gold;
    ASSERT_EQ(Tap(CardPath(2)), TapResult::ok);
    EXPECT_EQ(offer->selectedSlot, &Slot(2));
    // The gold is paid with the tap itself, before any time passes and before the card has turned
    // over.
    EXPECT_EQ(Globals::playerStats.gold, goldBefore + 40);
    EXPECT_FALSE(tile->TapTarget()) << "the tile's picture stops taking taps at once";
    // Taken between the buttons coming on and the white tint: the others stay grey.
    Advance(0.1);
    EXPECT_EQ(FaceColor(Slot(1)), SpecialOffer::grey);
    EXPECT_EQ(FaceColor(Slot(2)), Color::White());
    for (int n : {1, 3}) {
        EXPECT_EQ(Tap(CardPath(n)), TapResult::notInteractable);
        // Goes past the switched-off buttons and calls both flip methods directly: a second pick
        // has to be refused by the offer's own logic too.
        Slot(n).FlipCard();
        offer->FlipCard(Slot(n));
    }
    EXPECT_EQ(offer->selectedSlot, &Slot(2));
    EXPECT_EQ(Globals::playerStats.gold, goldBefore + 40) << "paid once";
    EXPECT_FALSE(tile->AnswersTaps());

    // The picked card turns with a delay: still face down 0.1 s after the pick, face up by 0.3 s.
    EXPECT_FALSE(Slot(2).FaceUp());
    Advance(0.2);  // 0.3 s after the pick
    EXPECT_TRUE(Slot(2).FaceUp());
    EXPECT_FALSE(Slot(1).FaceUp());
    EXPECT_EQ(TextOf(CardPath(2) + "/Amount"), "40");
    EXPECT_EQ(offer->rewardEffect.get()->particles()->PlayCount(), 1);
    ExpectWindowReadable(*Find(kWindow));

    // The taken card has grown. The window's nodes are used again by later deals, so closing has
    // to bring the scale back to 1.
    EXPECT_GT(Find(CardPath(2))->localScale.x, 1.0f);
    ASSERT_EQ(Tap(std::string(kWindow) + "/Panel/Close"), TapResult::ok);
    Advance(0.5);
    EXPECT_FALSE(Shown("SpecialOfferWindow"));
    EXPECT_EQ(Find(CardPath(2))->localScale.x, 1.0f) << "closing resets the taken card";
    EXPECT_NE(TapTile(*tile), TapResult::ok);
    EXPECT_FALSE(offer->IsOpen());
}

TEST_F(OfferTest, EachKindPaysItsAmountWithTheLocalQuestsCountingGemsAndMaterials) {
    struct Case {
        const char* id;
        int amount;
        bool counted;
    };
    const Case cases[] = {
        {"gold", 30, false}, {"health_potion", 12, false}, {"strength_potion", 4, false},
        {"ruby", 3, true},   {"scrap_2", 5, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.id);
        // Each round starts with an empty store and an empty list of quest calls, so that neither
        // savings nor calls from the round before reach the checks.
        store = MemoryStore();
        questCalls.clear();
        OpenOffer();
        Advance(0.5);
        const Treasure* kind = content.FindTreasure(k.id);
        ASSERT_NE(kind, nullptr);
        Slot(3).treasure = kind;
        Slot(3).amount = k.amount;
        // A copy, because the global changes with the tap; now, further down, is a reference to
        // the live values.
        const PlayerStats before = Globals::playerStats;
        const int hpBefore = Player::instance->HP;
        const int strengthBefore = Player::instance->strength;
        ASSERT_EQ(Tap(CardPath(3)), TapResult::ok);
        Advance(0.5);
        const PlayerStats& now = Globals::playerStats;
        const bool gold = kind->treasureType == TreasureType::gold;
        const bool health = kind->treasureType == TreasureType::health;
        const bool strength = kind->treasureType == TreasureType::strength;
        const bool gems = kind->treasureType == TreasureType::gems;
        const bool material = kind->treasureType == TreasureType::material;
        // The stats of the other kinds are expected to grow by 0, so a card that pays into the
        // wrong one fails as well.
        EXPECT_EQ(now.gold, before.gold + (gold ? k.amount : 0));
        EXPECT_EQ(Player::instance->HP, hpBefore + (health ? k.amount : 0));
        EXPECT_EQ(Player::instance->strength, strengthBefore + (strength ? k.amount : 0));
        // A treasure's index starts at 1 and the arrays at 0. The result is used only for gems and
        // materials below.
        const std::size_t at = static_cast<std::size_t>(kind->index - 1);
        if (gems) {
            EXPECT_EQ(now.gems[at], before.gems[at] + k.amount);
        }
        if (material) {
            EXPECT_EQ(now.materials[at], before.materials[at] + k.amount);
        }
        if (k.counted) {
            // Asserted, not just expected, because the next line reads the first element.
            ASSERT_EQ(questCalls.size(), 1u);
            EXPECT_EQ(questCalls[0], std::make_tuple(-1, kind, k.amount));
        } else {
            EXPECT_TRUE(questCalls.empty());
        }
        game.reset();
    }
}

TEST_F(OfferTest, ClosingBeforeAPickLeavesTheTileAndDealsAgain) {
    OpenOffer();
    // Takes a snapshot of treasure and amount for the three cards, so that two deals can be
    // compared as a whole.
    auto deal = [this] {
        std::vector<std::pair<const Treasure*, int>> cards;
        for (int n = 1; n <= 3; ++n) cards.emplace_back(Slot(n).treasure, Slot(n).amount);
        return cards;
    };
    const auto first = deal();
    bool dealtOther = false;
    // A new deal may equal the first by chance, so up to eight reopenings are tried and the loop
    // ends at the first that differs.
    for (int reopen = 0; reopen < 8 && !dealtOther; ++reopen) {
        // Closed before the buttons came on: their pending switch must not reach the next deal.
        Advance(0.1);
        ASSERT_EQ(Tap(std::string(kWindow) + "/Panel/Close"), TapResult::ok);
        Advance(0.5);
        EXPECT_FALSE(Shown("SpecialOfferWindow"));
        EXPECT_TRUE(tile->AnswersTaps());
        EXPECT_EQ(offer->selectedSlot, nullptr);
        ASSERT_EQ(TapTile(*tile), TapResult::ok);
        ASSERT_TRUE(offer->IsOpen());
        Advance(0.25);
        for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Slot(n).ButtonOn()) << "0.25 s after reopening";
        dealtOther = deal() != first;
    }
    EXPECT_TRUE(dealtOther);
}

TEST_F(OfferTest, TheDealComesFromTheHeroAreasListsOfItsKind) {
    OpenOffer();
    const Area& area = *Globals::actualMenuArea->area;
    auto inList = [](const std::vector<Area::TreasuresInArea>& list, const Treasure* t) {
        for (const auto& e : list) {
            if (e.treasure == t) return true;
        }
        return false;
    };
    // One slot is enough here: GenerateTreasure is called on it directly, and the cards already
    // dealt do not matter.
    SpecialOfferSlot& slot = Slot(1);
    const struct {
        int kind;
        const std::vector<Area::TreasuresInArea>* list;
    } kinds[] = {{SpecialOfferSlot::kindGoldHealthStrength, &area.goldHealthStrengthInArea},
                 {SpecialOfferSlot::kindGems, &area.gemsInArea},
                 {SpecialOfferSlot::kindMaterials, &area.materialsInArea}};
    for (const auto& k : kinds) {
        for (int i = 0; i < 20; ++i) {
            const Treasure* t = slot.GenerateTreasure(k.kind);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(inList(*k.list, t)) << t->id;
        }
    }
    // A number outside the three kinds gives no treasure.
    EXPECT_EQ(slot.GenerateTreasure(4), nullptr);
    // Over many deals all three kinds turn up.
    std::set<TreasureType> types;
    for (int i = 0; i < 60; ++i) {
        // Init deals the slot again in place, both kind and treasure, so one slot can stand for
        // many deals.
        slot.Init();
        types.insert(slot.treasure->treasureType);
    }
    // Gold shares its list with health and strength, so finding it shows that this third kind was
    // dealt.
    EXPECT_TRUE(types.count(TreasureType::gems) && types.count(TreasureType::material) &&
                types.count(TreasureType::gold));
}

// ---- through the script harness ----

// The fixture content with every floor rolling the one encounter kind on its first free tile,
// played through script commands: a path of taps from the entry to the encounter, the window's
// buttons by node path, and the `state` line.
class OfferScript : public ::testing::Test {
  protected:
    void Start(SpecialEncounterType kind) {
        ContentResult loaded = LoadContent(ASHGROVE_FIXTURES "/content");
        ASSERT_TRUE(loaded.ok());
        content = std::move(loaded.content());
        for (Area& area : content.areas) {
            // Nearly all of the weight goes to encounters, 1000 against 1 for an empty tile, and
            // the list of encounters is cut down to the requested kind.
            area.weightNothing = 1;
            area.weightMonster = area.weightTreasure = area.weightSpell = 0;
            area.weightSpecEncounter = 1000;
            area.specialEncounterInArea = {{kind, 1, 1}};
        }
        // Stored before the game is built; the wizard test relies on starting with these 20 gems.
        store.SetInt("GemsSingleValue", 20);
        GameSetup setup;
        setup.content = &content;
        setup.store = &store;
        setup.clock = &clock;
        setup.throughLoadingScreen = false;
        game = std::make_unique<Game>(setup);
        // Goes past the title screen and into a run, with waits that let each screen settle before
        // the next command.
        for (const char* line :
             {"wait 4", "tap GameScene/TitleScreen/Button", "wait 1.5", "start 1", "wait 2"}) {
            Run(line);
        }
    }
    void TearDown() override { game.reset(); }

    std::string Run(const std::string& line) {
        const ParsedScript parsed = ParseScript(line + "\n");
        const auto* commands = std::get_if<std::vector<ScriptCommand>>(&parsed);
        // The pointer is null when parsing gave something other than commands. An empty line or
        // several commands in one are refused too, so each call runs exactly one.
        if (commands == nullptr || commands->size() != 1) {
            ADD_FAILURE() << "bad script line " << line;
            return {};
        }
        std::ostringstream out, err;
        EXPECT_TRUE(ExecuteScriptCommand(*game, clock, commands->front(), out, err))
            << line << ": " << err.str();
        return out.str();
    }
    nlohmann::json State() { return nlohmann::json::parse(Run("state")); }
    // The result points into the state passed in, so that object must outlive it; a position
    // without a tile gives null.
    static const nlohmann::json* TileAt(const nlohmann::json& state, int row, int column) {
        for (const auto& t : state["floor"]["tiles"]) {
            if (t["row"] == row && t["column"] == column) return &t;
        }
        return nullptr;
    }

    // Uncovers a way from the entry to the encounter, around the floor's one monster, and
    // opens the encounter; its row and column.
    std::pair<int, int> OpenEncounter() {
        const nlohmann::json state = State();
        // Holds an entry for each tile the floor lists, so a position that is absent lies outside
        // the floor; a monster's tile is present but false.
        std::map<std::pair<int, int>, bool> passable;
        std::pair<int, int> goal{-1, -1};
        for (const auto& t : state["floor"]["tiles"]) {
            const std::pair<int, int> at{t["row"].get<int>(), t["column"].get<int>()};
            passable[at] = t["contains"] != "monster";
            if (!t["encounter"].is_null()) goal = at;
        }
        const std::pair<int, int> entry{state["floor"]["entry"][0].get<int>(),
                                        state["floor"]["entry"][1].get<int>()};
        EXPECT_NE(goal.first, -1) << "the floor rolled no encounter";
        // Serves as both the visited set and the way back: each tile maps to the one it was
        // reached from, and the entry to itself. The search is breadth first, so the path found is
        // a shortest one.
        std::map<std::pair<int, int>, std::pair<int, int>> from{{entry, entry}};
        std::deque<std::pair<int, int>> queue{entry};
        while (!queue.empty() && !from.count(goal)) {
            const auto at = queue.front();
            queue.pop_front();
            for (const auto& step :
                 {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const std::pair<int, int> next{at.first + step.first, at.second + step.second};
                // The count comes first because [] on the map would add a missing position.
                if (passable.count(next) && passable[next] && !from.count(next)) {
                    from[next] = at;
                    queue.push_back(next);
                }
            }
        }
        EXPECT_TRUE(from.count(goal)) << "no way to the encounter";
        std::vector<std::pair<int, int>> path;
        // Collects the path backwards from the goal and leaves the entry out. From (0,0) to (0,2)
        // it holds (0,2), (0,1), and the reverse loop below taps (0,1), then (0,2). With no way
        // found it stays empty.
        for (auto at = goal; from.count(goal) && at != entry; at = from[at]) path.push_back(at);
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            Run("tile " + std::to_string(it->first) + " " + std::to_string(it->second));
            Run("wait 0.1");
        }
        Run("wait 0.6");
        // The walk's last tap was already on the goal and uncovered it; this second tap opens the
        // encounter.
        Run("tile " + std::to_string(goal.first) + " " + std::to_string(goal.second));
        return goal;
    }

    // The game is given pointers to content, store and clock, so they stand before it: members are
    // destroyed in reverse order, and TearDown drops the game earlier still.
    Content content;
    MemoryStore store;
    FixedClock clock{DateTime::FromCivil({2024, 6, 5, 12, 0, 0})->AddTicks(0), 0};
    std::unique_ptr<Game> game;
};

TEST_F(OfferScript, ACardIsTakenByItsNodePath) {
    Start(SpecialEncounterType::specialOffer);
    const auto [row, column] = OpenEncounter();
    nlohmann::json state = State();
    EXPECT_EQ(state["windows"]["SpecialOfferWindow"], true);
    const nlohmann::json before = state["playerStats"];
    const int hpBefore = state["hero"]["HP"], strengthBefore = state["hero"]["strength"];
    // Long enough for the card buttons, which stay off for the first third of a second.
    Run("wait 0.5");
    Run("tap GameScene/SpecialOfferWindow/Panel/Card1");
    Run("wait 0.5");
    EXPECT_NE(Run("scene GameScene/SpecialOfferWindow/Panel/Card1/Amount").find("\"text\""),
              std::string::npos)
        << "the taken card shows its amount";
    state = State();
    const nlohmann::json& now = state["playerStats"];
    // The deal is random, so a change in any of the five things a card can pay into counts as
    // paid.
    const bool paid = now["gold"] != before["gold"] || now["gems"] != before["gems"] ||
                      now["materials"] != before["materials"] || state["hero"]["HP"] != hpBefore ||
                      state["hero"]["strength"] != strengthBefore;
    EXPECT_TRUE(paid);
    // Checked while the window is still open: the pick uses up the tile, not the close that
    // follows.
    EXPECT_EQ((*TileAt(state, row, column))["taps"], false);
    Run("tap GameScene/SpecialOfferWindow/Panel/Close");
    Run("wait 0.5");
    state = State();
    EXPECT_EQ(state["windows"]["SpecialOfferWindow"], false);
}

TEST_F(OfferScript, TheWizardSellsALevelAndTheWellIsDrunk) {
    Start(SpecialEncounterType::wizard);
    auto [row, column] = OpenEncounter();
    nlohmann::json state = State();
    EXPECT_EQ(state["windows"]["WizardWindow"], true);
    ASSERT_EQ(state["playerStats"]["gems"][0], 20);
    Run("wait 0.3");
    Run("tap GameScene/WizardWindow/Panel/Upgrade");
    Run("wait 0.5");
    state = State();
    EXPECT_EQ(state["windows"]["WizardWindow"], false);
    // 20 gems from Start less the price of 7 leaves 13.
    EXPECT_EQ(state["playerStats"]["gems"][0], 13) << "a first-level hero pays seven gems";
    EXPECT_EQ(state["playerStats"]["level"][0], 2);
    EXPECT_EQ((*TileAt(state, row, column))["taps"], false);
    // The first game must be gone before Start replaces the content it was given a pointer to.
    game.reset();

    Start(SpecialEncounterType::well);
    std::tie(row, column) = OpenEncounter();
    state = State();
    EXPECT_EQ(state["windows"]["WellWindow"], true);
    const int hpBefore = state["hero"]["HP"];
    Run("wait 0.3");
    Run("tap GameScene/WellWindow/Panel/Yes");
    Run("wait 1.5");
    state = State();
    EXPECT_EQ(state["windows"]["WellWindow"], false);
    // Looks only for a change in health, in either direction.
    EXPECT_NE(state["hero"]["HP"], hpBefore);
    EXPECT_EQ((*TileAt(state, row, column))["taps"], false);
}

}  // namespace
}  // namespace ashgrove::testing
