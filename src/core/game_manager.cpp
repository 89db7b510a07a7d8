/*
 * Starts the game scene on the manager's first update, then moves the player between the main menu
 * and a dungeon. Work of other managers is reached through slots, run in a fixed order and skipped
 * when empty. The enabled flag ties the parts together: it is off during a run and on again in the
 * menu, so that the back key quits only there.
 */
#include "core/game_manager.h"

#include <cstdio>

#include "core/globals.h"
#include "core/title_screen.h"
#include "persistence/load_save.h"
#include "platform/engine.h"
#include "platform/url_opener.h"
#include "ui/main_menu.h"
#include "ui/motion/fades.h"

namespace ashgrove {

GameManager::GameManager(Engine& engine, Node* node) : Behaviour(engine, node) {
    engine.clock.targetFrameRate = 60;
    instance = this;
    // Through the loading screen the manager waits until that screen switches it on.
    enabled = !Globals::usedLoadingScreen;
}

GameManager::~GameManager() {
    // Clears the pointer only if it is still this manager's, so a later manager stays reachable.
    if (instance == this) instance = nullptr;
}

void GameManager::Update(float) {
    if (!started_) {
        // Set before Start runs, so that an Update reached from inside it cannot start the game
        // twice.
        started_ = true;
        Start();
    }
    if (engine().input.BackPressedThisFrame()) {
        // Every change is stored when it happens, but a few values wait in memory for the
        // next flush: quitting flushes first so that nothing is lost.
        if (flushStore) flushStore();
        engine().RequestQuit("back key");
    }
}

void GameManager::Start() {
    // The save comes first because the selected hero and the finished dungeons are read from
    // playerStats below.
    if (!Globals::usedLoadingScreen) {
        if (loadSave) loadSave();
        if (immortalsTemplate) immortals = immortalsTemplate();
    }
    Run(slots.startAnalytics);
    Run(slots.readServerParameters);
    if (GameInitialization) GameInitialization->Initialize();
    if (allScreenFader) allScreenFader->Go(false, 1.0f, 1.0f);

    MainMenu* menu = MainMenu::instance;
    const int hero = Globals::playerStats.selectedChar;
    // Heroes count from 1 and menu areas from 0: hero 1 takes menuAreas[0]. Outside the list the
    // area stays as it was.
    if (menu && hero >= 1 && hero <= static_cast<int>(menu->menuAreas.size())) {
        Globals::actualMenuArea = menu->menuAreas[hero - 1];
    }
    Run(slots.initEquipment);
    Run(slots.initMonsters);
    Run(slots.initChests);
    Run(slots.initGuildQuests);
    Run(slots.initHero);
    Run(slots.initShop);
    Run(slots.initSound);
    Run(slots.initLocalQuests);
    Run(slots.initDungeonList);
    Run(slots.initMainMenu);
    if (menu) menu->Show();
    if (Globals::playerStats.finishedDungeon > 0) Run(slots.checkServerMessages);
}

void GameManager::StartGame(int dungeonNumber) {
    enabled = false;
    LoadSave::SaveSelectedCharacter(true);
    MainMenu* menu = MainMenu::instance;
    const int hero = Globals::playerStats.selectedChar;
    if (menu && hero >= 1 && hero <= static_cast<int>(menu->menuAreas.size())) {
        Globals::actualMenuArea = menu->menuAreas[hero - 1];
    }
    Globals::actualDungeon = dungeonNumber;
    if (menu) menu->Hide();
    // Handed to the fader to run in the dark, or run at once without one. The menu is looked up
    // again because it may have changed during the fade.
    auto enter = [this] {
        Run(slots.showHud);
        if (MainMenu::instance) MainMenu::instance->HideItemsInDark();
        Run(slots.enterDungeon);
        if (Globals::AdsInitialized) Run(slots.hideBanner);
        Run(slots.clearFightFlags);
        Run(slots.refreshLocalQuests);
    };
    if (gameFader) {
        gameFader->Go(true, 1.0f, 0.5f, enter);
    } else {
        enter();
    }
}

void GameManager::FinishGame() {
    auto leave = [this] {
        Run(slots.hideHud);
        Run(slots.deactivateFloor);
        if (gameFader) gameFader->Go(false, 1.0f, 0.5f);
        // Undoes the switch-off in StartGame, so Update handles the back key again.
        enabled = true;
        if (MainMenu::instance) MainMenu::instance->Show();
    };
    if (gameFader) {
        gameFader->Go(true, 1.0f, 0.5f, leave);
    } else {
        leave();
    }
}

void GameManager::DisableInput() {
    if (allScreenFader) allScreenFader->BlockInput();
}

void GameManager::EnableInput() {
    if (allScreenFader) allScreenFader->UnblockInput();
}

void GameManager::OpenFacebook() { OpenLink(links.facebook, "facebookLink"); }
void GameManager::OpenTwitter() { OpenLink(links.twitter, "twitterLink"); }
void GameManager::OpenGooglePlay() { OpenLink(links.googlePlay, "storePageLink"); }

// An empty link is reported by its setting name and nothing opens; without an opener the call does
// nothing.
void GameManager::OpenLink(const std::string& url, const char* what) {
    if (url.empty()) {
        std::fprintf(stderr, "No link configured (setting %s)\n", what);
        return;
    }
    if (urlOpener) urlOpener->Open(url);
}

}  // namespace ashgrove
