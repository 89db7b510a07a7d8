// The game-over window: the gem price line, the ad line by the ad service, and the revivals.
#include "combat/combat_fixture.h"
#include "core/game_manager.h"

namespace ashgrove::testing {
namespace {

// Puts a dead hero in front of a hand-built game-over panel and checks the window's texts, button
// states and revivals. SetUp wires fresh nodes to the menu, initialises the menu and then the
// hero, and kills him, so a test begins at 0 HP with a stored base of 40 to return to. Tests then
// set gems in the shared Globals::playerStats or the menu's seams (adReady, watchAd, logEvent).
// Where texts, buttons or the panel height matter, they call Show before reading them through Text
// and Enabled.
class GameOverTest : public CombatFixture {
  protected:
    void SetUp() override {
        CombatFixture::SetUp();
        Node& panel = scene->AddChild("Panel");
        panel.size.y = 480.0f;
        auto make = [&](const char* name) { return NodeRef(panel.AddChild(name)); };
        gameOver->adText = make("AdText");
        gameOver->gemsText = make("GemsText");
        gameOver->adButton = make("AdButton");
        gameOver->mainMenuButton = make("MainMenuButton");
        gameOver->gemsReviveButton = make("GemsReviveButton");
        gameOver->contentRT = NodeRef(panel);
        gameOver->contentDefaultSize = 480.0f;
        gameOver->gemsNeededPerAttempt = 5;
        gameOver->InitForGame();
        // The base HP has to be stored before the hero's InitForGame: the revivals below expect
        // exactly these 40 HP back.
        Globals::playerStats.HP[0] = 40;
        player->InitForGame(false, nullptr);
        player->HP = 0;
        player->Die();
    }
    std::string Text(const NodeRef& n) { return n.get()->text()->text; }
    bool Enabled(const NodeRef& n) { return n.get()->button()->interactable; }
};

struct GemsCase {
    int balance;
    const char* expect;
    bool enabled;
};

class GemsLineTest : public GameOverTest, public ::testing::WithParamInterface<GemsCase> {};

TEST_P(GemsLineTest, PriceAndBalance) {
    Globals::playerStats.gems = {GetParam().balance};
    gameOver->Show(0.0f);
    EXPECT_EQ(Text(gameOver->gemsText), GetParam().expect);
    EXPECT_EQ(Enabled(gameOver->gemsReviveButton), GetParam().enabled);
}

// The price is 10 in each row, so only the balance decides. A balance equal to the price still
// pays (green, enabled), 9 is one short (red, disabled), and 1234 checks the thousands separator.
INSTANTIATE_TEST_SUITE_P(GameOver, GemsLineTest,
                         ::testing::Values(GemsCase{12, "10 (<color=#0F0>12</color>)", true},
                                           GemsCase{10, "10 (<color=#0F0>10</color>)", true},
                                           GemsCase{9, "10 (<color=#F00>9</color>)", false},
                                           GemsCase{1234, "10 (<color=#0F0>1,234</color>)", true}));

// With a step of 5 the prices run 10, 15, 20. From 27 gems two revivals take 10 + 15 = 25 and
// leave 2, too few for the third.
TEST_F(GameOverTest, GemRevivalsAtARisingPrice) {
    Globals::playerStats.gems = {27};
    std::vector<std::pair<std::string, int>> events;
    gameOver->logEvent = [&](const std::string& name, const std::string&, int value) {
        events.emplace_back(name, value);
    };
    for (int price : {10, 15}) {
        gameOver->Show(0.0f);
        gameOver->RevivePlayerForGems();
        EXPECT_EQ(player->HP, 40);
        EXPECT_EQ(player->lifeState, Player::LifeState::live);
        // back() on an empty vector is undefined, so a missing event has to stop the test here.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), std::make_pair(std::string("revived_by_gems"), price));
        // Back to zero, so that the 40 HP seen in the next pass can only come from the second
        // revival.
        player->HP = 0;
    }
    EXPECT_EQ(Globals::playerStats.gems[0], 2);
    EXPECT_EQ(gameOver->gemsNeededToRevive(), 20);
    EXPECT_EQ(Globals::playerStats.totalRecourcesSpent, 25);
    EXPECT_EQ(player->reviveCount, 0);  // gem revivals do not use up the ad revival
    // Too poor for the next price: the tap changes nothing.
    gameOver->RevivePlayerForGems();
    EXPECT_EQ(player->HP, 0);
    EXPECT_EQ(Globals::playerStats.gems[0], 2);
    // A new run starts the price over at 10, whatever was bought in the last one.
    gameOver->InitForGame();
    EXPECT_EQ(gameOver->gemsNeededToRevive(), 10);
}

// The balance equals the price, so the revival goes through. Taking the gems and recording the
// spending must reach the store together, as a single commit.
TEST_F(GameOverTest, GemRevivalIsOneCommit) {
    Globals::playerStats.gems = {10};
    const int before = store.commitCount();
    gameOver->RevivePlayerForGems();
    EXPECT_EQ(store.commitCount(), before + 1);
}

// adReady stays unset here. The window then drops the ad line and shrinks its content from 480 to
// 300.
TEST_F(GameOverTest, NoAdServiceHidesTheAdButton) {
    gameOver->Show(0.0f);
    EXPECT_FALSE(gameOver->adButton.get()->ActiveSelf());
    EXPECT_EQ(Text(gameOver->adText), "");
    EXPECT_EQ(gameOver->contentRT.get()->size.y, 300.0f);
}

struct AdCase {
    int reviveCount;
    const char* expect;
    bool enabled;
};

class AdLineTest : public GameOverTest, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdLineTest, OneAdRevivalPerRun) {
    gameOver->adReady = [] { return true; };
    player->reviveCount = GetParam().reviveCount;
    gameOver->Show(0.0f);
    EXPECT_TRUE(gameOver->adButton.get()->ActiveSelf());
    EXPECT_EQ(Text(gameOver->adText), GetParam().expect);
    EXPECT_EQ(Enabled(gameOver->adButton), GetParam().enabled);
    EXPECT_EQ(gameOver->contentRT.get()->size.y, 480.0f);
}

// A used-up ad revival disables the button but does not hide it: the line explains why, and the
// content keeps its full 480 height.
INSTANTIATE_TEST_SUITE_P(
    GameOver, AdLineTest,
    ::testing::Values(AdCase{0, "You can watch ad to revive with 100% of initial HP.", true},
                      AdCase{1, "Sorry, no more revives available.", false}));

TEST_F(GameOverTest, AdRevivalByTheAdsSeam) {
    gameOver->adReady = [] { return true; };
    std::function<void(bool)> pending;
    // Keeps the callback instead of answering it, which lets the test look at the hero while the
    // ad is still running.
    gameOver->watchAd = [&](std::function<void(bool)> done) { pending = std::move(done); };
    gameOver->Show(0.0f);
    gameOver->WatchAddAndRevive();
    // Calling an empty std::function throws, so the test stops here if the menu never asked for an
    // ad.
    ASSERT_TRUE(pending);
    EXPECT_EQ(player->HP, 0);  // nothing until the ad has been watched
    pending(true);
    EXPECT_EQ(player->reviveCount, 1);
    EXPECT_EQ(player->HP, 40);
    EXPECT_EQ(Globals::playerStats.totalRevived, 1);
}

TEST_F(GameOverTest, FailedAdOrGivingUpEndsTheRun) {
    Node& managerNode = scene->AddChild("GameManager");
    auto& manager = managerNode.AddBehaviour<GameManager>(engine);
    int ended = 0;
    // hideHud serves as the sign that the run has ended, counted once for the failed ad and once
    // for giving up.
    manager.slots.hideHud = [&] { ++ended; };
    gameOver->RevivePlayer(false);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(player->HP, 0);
    gameOver->GiveUp();
    EXPECT_EQ(ended, 2);
    EXPECT_FALSE(Enabled(gameOver->mainMenuButton));
}

}  // namespace
}  // namespace ashgrove::testing
