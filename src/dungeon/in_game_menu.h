#pragma once
// The frame around a floor during a run: the stats and info panels and the two bands that
// slide in and out, the floor progress, the dungeon background dressed for the season, the
// infinite dungeon and the tile set, the floor banner, and the two warning marks.
#include <array>
#include <functional>
#include <string>

#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class Engine;
class FadeScaleMove;
class MenuMoveTo;

class InGameMenu {
  public:
    static inline InGameMenu* instance = nullptr;
    static constexpr float bannerDelay = 0.3f;
    static constexpr float bannerShown = 1.0f;

    explicit InGameMenu(Engine& engine);
    ~InGameMenu();
    InGameMenu(const InGameMenu&) = delete;
    InGameMenu& operator=(const InGameMenu&) = delete;

    MenuMoveTo* inGameStats = nullptr;
    MenuMoveTo* gameInfoPanel = nullptr;
    MenuMoveTo* bottomBgr = nullptr;
    MenuMoveTo* topBgr = nullptr;
    FadeScaleMove* dungeonFloorInfo = nullptr;
    NodeRef dungeonFloorInfoText;
    NodeRef dungeonInfo;  // image whose fill is the floor progress
    NodeRef questsInGame, topBgrImage, floorText, floorDivision;
    std::string FloorStepsDefault;
    NodeRef dungBgr, progressBar, closeCross, upperBgr;
    NodeRef ArtefactRT, LvlExpBarRT;  // set when the scene has those bars
    Vec3 ArtefactPosition{-209.0f, 199.0f, 0.0f};
    Vec3 LvlExpBarRTPosition{307.0f, 85.0f, 0.0f};
    std::string progressNormal, progressInfinite, closeNormal, closeInfinite;
    std::array<std::string, 4> bgrNormal, bgrInfinite, upperBgrNormal, upperBgrInfinite;

    // Parts of other windows: the hero's figure shifted by a tile set's offset, and the two
    // questions behind the warning marks. Empty slots do nothing or answer "no".
    std::function<void(Vec2 offset)> placeHero;
    std::function<bool()> someEquipmentUpgradable;
    std::function<bool()> claimableQuestExists;
    NodeRef equipmentWarning, questsWarning;

    // The banner hidden at (0, 50), the run's quest strip hidden.
    void Start();
    void ToggleInGameMenu(bool show);
    void Refresh();
    void ShowDungeonFloorInfo();
    void RefreshButtonsStatus();

  private:
    Engine& engine_;
    Lifetime lifetime_;
};

}  // namespace ashgrove
