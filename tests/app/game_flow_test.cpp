// The game flow on the headless backend: start-up through the loading screen or directly,
// the title screen into the main menu, a run's start and end, the input blocker and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_session.h"
#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/loading.h"
#include "platform/store/memory_store.h"
#include "platform/url_opener.h"
#include "ui/main_menu.h"
#include "ui/motion/fades.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

// Stands in for the system's link opener: it keeps each address in call order and reports success,
// so no browser is started.
class RecordingOpener final : public UrlOpener {
public:
    bool Open(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;
};

// Game is given plain pointers to the content, store, clock and opener, so these must outlive it.
// Declaring game last makes it the first member destroyed; keep it there.
class GameFlow : public ::testing::Test {
protected:
    void SetUp() override {
        ContentResult loaded = LoadContent(ASHGROVE_FIXTURES "/content");
        // A fatal failure in SetUp keeps the test body from running, so no test works on content
        // that did not load.
        ASSERT_TRUE(loaded.ok()) << loaded.error().Message();
        content = std::move(loaded.content());
    }

    void StartGame(bool throughLoadingScreen = true, AudioDevice* audio = nullptr) {
        GameSetup setup;
        setup.audio = audio;
        setup.content = &content;
        setup.store = &store;
        // A fixed clock keeps the season and every other date-based value independent of the day
        // the tests run.
        setup.clock = &clock;
        setup.urlOpener = &opener;
        setup.links = {"https://example.org/social", "", "https://example.org/store"};
        setup.throughLoadingScreen = throughLoadingScreen;
        game = std::make_unique<Game>(setup);
    }

    void Advance(double seconds) { game->headless().Advance(seconds); }
    Engine& engine() { return game->engine(); }
    Node* Find(const char* path) { return engine().Find(path); }

    // Loading screen done, title tapped, main menu up.
    void ReachMainMenu() {
        StartGame();
        // Six seconds are well over what the loading screen takes; it is gone before 4 s.
        Advance(6.0);
        ASSERT_EQ(engine().input.TapNode("GameScene/TitleScreen/Button").result, TapResult::ok);
        Advance(1.5);
    }

    Content content;
    MemoryStore store;
    FixedClock clock{DateTime::FromCivil({2024, 6, 5, 12, 0, 0})->AddTicks(0), 0};
    RecordingOpener opener;
    std::unique_ptr<Game> game;
};

TEST_F(GameFlow, LoadingScreenWaitsItsTimeThenHandsOverToTheGameManager) {
    // The value is stored before the game exists, so finding it in Globals later shows that the
    // save was read.
    store.SetInt("Gold", 321);
    StartGame();
    ASSERT_NE(Find("LoadingScene/LoadingScreen"), nullptr);
    EXPECT_EQ(Find("GameScene"), nullptr);

    // 0.75 s fade, then the game scene loads; the screen stays at least 2 s after that.
    Advance(0.5);
    EXPECT_EQ(Find("GameScene"), nullptr);
    EXPECT_EQ(Globals::playerStats.gold, 321);  // the loading scene loaded the save
    EXPECT_TRUE(Globals::usedLoadingScreen);
    // That makes 0.9 s, past the 0.75 s fade, so the game scene must be there now.
    Advance(0.4);
    ASSERT_NE(Find("GameScene"), nullptr);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_FALSE(GameManager::instance->enabled);  // waits for the loading screen
    // The time is now 2.9 s and will be 3.9 s after the next step. The loading screen must hand
    // over between these two, and the manager may not start before that.
    Advance(2.0);
    EXPECT_NE(Find("LoadingScene"), nullptr) << "left before its 2 s were over";
    EXPECT_FALSE(GameManager::instance->Started());
    Advance(1.0);
    EXPECT_EQ(Find("LoadingScene"), nullptr);
    EXPECT_TRUE(GameManager::instance->Started());
    EXPECT_TRUE(MainMenu::instance->isShown);
}

TEST_F(GameFlow, TheSaveIsLoadedOnceWhicheverWayTheGameStarts) {
    // Both ways into the game share the loading code's result, so each must load exactly once: too
    // few loads fail the check for 77, a second one fails the check for 5.
    for (bool throughLoading : {true, false}) {
        store.SetInt("Gold", 77);
        StartGame(throughLoading);
        Advance(0.1);
        EXPECT_EQ(Globals::playerStats.gold, 77);
        // A value changed after start-up must not be overwritten by a second load.
        Globals::playerStats.gold = 5;
        Advance(6.0);
        EXPECT_EQ(Globals::playerStats.gold, 5) << (throughLoading ? "through loading" : "direct");
        EXPECT_EQ(Globals::usedLoadingScreen, throughLoading);
        EXPECT_NE(engine().Root().Find("Immortals"), nullptr);
        // The old game has to go before the next one is built. Assigning a new one in StartGame
        // would construct it while the old one is alive, and the old one's destructor clears
        // static pointers both of them use.
        game.reset();
    }
}

TEST_F(GameFlow, StartUpRunsTheManagersInTheirFixedOrder) {
    // Without the loading screen the manager exists as soon as the game is built, yet has not run
    // its start-up. The slots must be filled in this gap, before the first Advance.
    StartGame(false);
    std::vector<std::string> order;
    GameFlowSlots& slots = GameManager::instance->slots;
    // Each recorder adds its own name to the shared list. The name is held by value and the list
    // by reference, so order must stay alive while the slots can run.
    auto record = [&order](const char* name) { return [&order, name] { order.push_back(name); }; };
    slots.startAnalytics = record("analytics");
    slots.readServerParameters = record("parameters");
    slots.initEquipment = record("equipment");
    slots.initMonsters = record("monsters");
    slots.initChests = record("chests");
    slots.initGuildQuests = record("guild quests");
    slots.initHero = record("hero");
    slots.initShop = record("shop");
    slots.initSound = record("sound");
    slots.initLocalQuests = record("local quests");
    slots.initDungeonList = record("dungeon list");
    slots.initMainMenu = record("main menu");
    slots.checkServerMessages = record("messages");
    Advance(0.05);
    const std::vector<std::string> expected = {
        "analytics", "parameters", "equipment", "monsters", "chests", "guild quests", "hero",
        "shop", "sound", "local quests", "dungeon list", "main menu"};
    EXPECT_EQ(order, expected) << "messages are checked only once a dungeon is finished";
    EXPECT_TRUE(MainMenu::instance->isShown);
    EXPECT_EQ(Globals::actualMenuArea, &content.menuAreas[0]);
}

TEST_F(GameFlow, ServerMessagesAreCheckedOnceADungeonIsFinished) {
    // One finished location is enough to turn on the check that the previous test expects to be
    // skipped.
    store.SetInt("LocationsFinished", 1);
    StartGame(false);
    int checks = 0;
    GameManager::instance->slots.checkServerMessages = [&] { ++checks; };
    Advance(0.05);
    EXPECT_EQ(checks, 1);
}

TEST_F(GameFlow, TitleScreenFadesIntoTheMainMenuAndWearsTheSeason) {
    StartGame();
    Advance(6.0);
    // The index decides both the picture and the effect, so exactly the summer one of the two
    // effects checked may be active.
    EXPECT_EQ(Globals::SeasonIndex, 2);  // 5 June
    Node* image = Find("GameScene/TitleScreen/Image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->image()->sprite, "title_summer");
    EXPECT_TRUE(Find("GameScene/TitleScreen/SeasonEffects/Summer")->ActiveSelf());
    EXPECT_FALSE(Find("GameScene/TitleScreen/SeasonEffects/Spring")->ActiveSelf());

    ASSERT_EQ(engine().input.TapNode("GameScene/TitleScreen/Button").result, TapResult::ok);
    // At 0.3 s the fade is still running, and hiding the title now would be visible. By 1.5 s it
    // has gone dark and cleared again.
    Advance(0.3);
    EXPECT_TRUE(Find("GameScene/TitleScreen")->ActiveSelf()) << "hidden only once it is dark";
    Advance(1.2);
    EXPECT_FALSE(Find("GameScene/TitleScreen")->ActiveSelf());
    EXPECT_TRUE(MainMenu::instance->isShown);
    EXPECT_FALSE(Find("GameScene/AllScreenFader")->ActiveSelf()) << "the fade out clears the screen";
}

TEST_F(GameFlow, BackKeyQuitsOnlyInTheMainMenuAndFlushesFirst) {
    ReachMainMenu();
    // A run is started first to show that the key does nothing there; the same key press is
    // repeated after the run has ended.
    GameManager::instance->StartGame(1);
    Advance(1.0);
    engine().input.PressBack();
    Advance(0.1);
    EXPECT_FALSE(engine().QuitRequested()) << "a run ignores the back key";

    GameManager::instance->FinishGame();
    Advance(1.5);
    EXPECT_TRUE(MainMenu::instance->isShown);
    store.SetInt("TotalHPHealed", 9);  // written without a flush, as some saves are
    engine().input.PressBack();
    Advance(0.1);
    EXPECT_TRUE(engine().QuitRequested());
    // Durable holds what has been flushed, while SetInt alone does not put a value there. Finding
    // the 9 therefore shows that quitting flushed the store.
    EXPECT_EQ(std::get<int>(store.Durable().at("TotalHPHealed")), 9);
}

TEST_F(GameFlow, StartingARunStoresTheHeroAndEntersOnceTheScreenIsDark) {
    ReachMainMenu();
    // The counters tell how often each slot ran, so a step that runs twice is caught as well as
    // one that never runs.
    int entered = 0, hudShown = 0, fightFlagsCleared = 0, bannerHidden = 0;
    GameFlowSlots& slots = GameManager::instance->slots;
    slots.enterDungeon = [&] { ++entered; };
    slots.showHud = [&] { ++hudShown; };
    slots.clearFightFlags = [&] { ++fightFlagsCleared; };
    slots.hideBanner = [&] { ++bannerHidden; };
    Globals::playerStats.selectedChar = 3;

    // Everything up to the first Advance must happen inside the call: the hero is stored and
    // flushed, the dungeon and its area are set and the menu is closed. Only the entry itself
    // waits for the fade.
    GameManager::instance->StartGame(4);
    EXPECT_FALSE(GameManager::instance->enabled);
    EXPECT_EQ(std::get<int>(store.Durable().at("Character")), 3);
    EXPECT_EQ(Globals::actualDungeon, 4);
    // Which area a dungeon belongs to comes from the content: in the fixture, dungeon 4 lies in
    // the third area, index 2.
    EXPECT_EQ(Globals::actualMenuArea, &content.menuAreas[2]);
    EXPECT_FALSE(MainMenu::instance->isShown);
    Advance(0.3);
    EXPECT_EQ(entered, 0) << "entered before the fade ended";
    // The total of 0.8 s is past the fade, and each of the entry steps must have run once.
    Advance(0.5);
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(hudShown, 1);
    EXPECT_EQ(fightFlagsCleared, 1);
    EXPECT_EQ(bannerHidden, 0) << "no ad service is ready";
    EXPECT_FALSE(Find("GameScene/MainMenu/Play")->ActiveSelf());

    int hudHidden = 0, floorDeactivated = 0;
    slots.hideHud = [&] { ++hudHidden; };
    slots.deactivateFloor = [&] { ++floorDeactivated; };
    // The way back is also timed by a fade, so the floor and the band are checked only after 1.5
    // s.
    GameManager::instance->FinishGame();
    Advance(1.5);
    EXPECT_EQ(hudHidden, 1);
    EXPECT_EQ(floorDeactivated, 1);
    EXPECT_TRUE(GameManager::instance->enabled);
    EXPECT_TRUE(MainMenu::instance->isShown);
    EXPECT_TRUE(Find("GameScene/MainMenu/Play")->ActiveSelf());
}

TEST_F(GameFlow, DisableInputCatchesEveryTapUntilEnabled) {
    ReachMainMenu();
    GameManager::instance->DisableInput();
    // Blocked differs from not found: the button is still there, but something in front of it
    // takes the tap.
    EXPECT_EQ(engine().input.TapNode("GameScene/MainMenu/Play").result, TapResult::blocked);
    GameManager::instance->EnableInput();
    EXPECT_EQ(engine().input.TapNode("GameScene/MainMenu/Play").result, TapResult::ok);
}

TEST_F(GameFlow, ExternalLinksOpenOnlyWhenConfigured) {
    ReachMainMenu();
    // The opener must see two addresses from three calls, in the order of the calls.
    GameManager::instance->OpenFacebook();
    GameManager::instance->OpenTwitter();  // not configured
    GameManager::instance->OpenGooglePlay();
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://example.org/social",
                                                        "https://example.org/store"}));
}

TEST_F(GameFlow, MusicStartsAfterStartUpAndItsSwitchIsSaved) {
    RecordingAudioDevice audio;
    StartGame(false, &audio);
    Advance(3.5);
    ASSERT_NE(SoundManager::instance, nullptr);
    const auto plays = audio.Calls(AudioCall::Kind::play);
    // Exactly one play call also means that the music is not restarted during the 3.5 s.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].channel, "music");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.6f);

    // One switch has three effects that must agree: the flag in Globals, the flushed setting and
    // the channel, which stops at once.
    SoundManager::instance->ToggleMusic();
    EXPECT_FALSE(Globals::playerStats.music);
    EXPECT_EQ(std::get<int>(store.Durable().at("Music")), 0);
    EXPECT_FALSE(audio.Find("music")->IsPlaying());

    // Calling an empty std::function throws, so the test stops here if no sound was hooked up to
    // taps.
    ASSERT_TRUE(engine().uiTapSound);
    engine().uiTapSound();
    EXPECT_EQ(audio.Calls(AudioCall::Kind::playOneShot).back().clip, "UItap");
}

TEST_F(GameFlow, DestroyingTheGameClearsItsSlots) {
    ReachMainMenu();
    // These static pointers outlive the game, so its destruction must null them; otherwise the
    // next game or test could follow a pointer to a dead object.
    game.reset();
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(MainMenu::instance, nullptr);
    EXPECT_EQ(Content::instance, nullptr);
    EXPECT_EQ(SoundManager::instance, nullptr);
}

}  // namespace
}  // namespace ashgrove
