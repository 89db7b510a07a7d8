#pragma once
// The game manager: starts the game scene in its fixed order, hands the player from the main
// menu into a dungeon and back, blocks input, opens the external links, and quits on the back
// key while the main menu is shown.
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

class Fader;
class GameInitialization;
class UrlOpener;

// The steps of start-up and of a run's start and end that belong to other managers. Each slot
// runs at its fixed place in the order; a slot whose manager is not part of the game yet is
// empty and skipped.
struct GameFlowSlots {
    // Start-up, in this order.
    std::function<void()> startAnalytics;
    std::function<void()> readServerParameters;
    std::function<void()> initEquipment;
    std::function<void()> initMonsters;
    std::function<void()> initChests;
    std::function<void()> initGuildQuests;
    std::function<void()> initHero;
    std::function<void()> initShop;
    std::function<void()> initSound;
    std::function<void()> initLocalQuests;
    std::function<void()> initDungeonList;
    std::function<void()> initMainMenu;
    std::function<void()> checkServerMessages;

    // Entering a run, once the screen is dark.
    std::function<void()> showHud;
    std::function<void()> enterDungeon;
    std::function<void()> hideBanner;
    std::function<void()> clearFightFlags;
    std::function<void()> refreshLocalQuests;

    // Ending a run from the game-over window.
    std::function<void()> hideHud;
    std::function<void()> deactivateFloor;
};

struct ExternalLinks {
    std::string facebook;
    std::string twitter;
    std::string googlePlay;  // the game's store page
};

class GameManager final : public Behaviour {
public:
    static inline GameManager* instance = nullptr;

    GameManager(Engine& engine, Node* node);
    ~GameManager() override;

    // The per-frame step: start-up on the first frame it is switched on, then the back key.
    void Update(float deltaTime) override;
    // Once started, only a back key press (which the engine steps for) is due.
    std::int64_t FramesBeforeDue(float, std::int64_t horizon) const override {
        return started_ ? horizon : 0;
    }

    void StartGame(int dungeonNumber);
    void FinishGame();
    void DisableInput();
    void EnableInput();
    void OpenFacebook();
    void OpenTwitter();
    void OpenGooglePlay();

    bool Started() const { return started_; }

    Fader* allScreenFader = nullptr;
    Fader* gameFader = nullptr;
    // Builds the persistent object group when the game scene starts without the loading scene.
    std::function<Node*()> immortalsTemplate;
    NodeRef immortals;
    ashgrove::GameInitialization* GameInitialization = nullptr;

    GameFlowSlots slots;
    ExternalLinks links;
    UrlOpener* urlOpener = nullptr;
    // Loads the whole save; used only when the game scene starts without the loading scene.
    std::function<void()> loadSave;
    // Makes every stored value durable; runs before the game quits.
    std::function<void()> flushStore;

private:
    void Start();
    void OpenLink(const std::string& url, const char* what);
    static void Run(const std::function<void()>& slot) {
        if (slot) slot();
    }

    bool started_ = false;
};

}  // namespace ashgrove
