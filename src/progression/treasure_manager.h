#pragma once
// The chest window (one reward per tap: gems, a crafting material, gold; the doubling video
// when it closes), the gem and material kinds with the loading of their stocks, and the pool
// of treasure markers that tiles borrow for their pictures.
#include <functional>
#include <string>
#include <vector>

#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class Engine;
class FadeScaleMove;
class Location;
struct Treasure;
struct TreasureMarker;

class TreasureManager {
  public:
    static inline TreasureManager* instance = nullptr;
    static constexpr const char* keyGems = "Gems";
    static constexpr const char* keyMaterials = "Materials";
    static constexpr const char* placement = "DefaultRewardedVideo";

    explicit TreasureManager(Engine& engine);
    ~TreasureManager();
    TreasureManager(const TreasureManager&) = delete;
    TreasureManager& operator=(const TreasureManager&) = delete;

    // Content: ordered by index.
    std::vector<const Treasure*> gems, materials;
    const Treasure* goldTreasure = nullptr;
    const Treasure* dailyRewardTreasure = nullptr;
    const std::vector<const Treasure*>* arrayForLoading = nullptr;

    // Scene parts, set by the chest layout.
    NodeRef chestPickingWindow, chestPickingImage, chestPickingButton, allScreenButton;
    NodeRef chestContent, rewardImage, treasureAmountText, BonusRootGO;
    NodeRef OpenedChestPS1, OpenedChestPS2, ChestGlowRayPS, chestRewardPS, chestTapAnim;
    NodeRef dailyRewardChestImage;  // the main menu's chest, where the daily chest starts
    FadeScaleMove* chestRT = nullptr;
    FadeScaleMove* chestContentMotion = nullptr;
    std::string openedChestSprite = "chest_open", closedChestSprite = "chest_closed";
    Vec3 rewardPanelShownPos{0.0f, 150.0f, 0.0f};

    // Outside steps; an empty one is skipped, an empty question answers "no".
    std::function<bool()> isAdReady;
    std::function<void(std::function<void(bool success)>)> watchAd;
    std::function<void(int monsterIndex, const Treasure* treasure, int amount)> evaluateQuests;
    std::function<bool()> analyticsReady;
    std::function<void(const std::string& event)> logAnalyticsEvent;
    std::function<void()> finishHidingDailyChest;

    // The open chest.
    int chestTapped = 0;
    const Treasure* ClaimedGem = nullptr;
    int ClaimedGemsQ = 0;
    const Treasure* ClaimedMaterial = nullptr;
    int ClaimedMaterialQ = 0;
    int ClaimedGoldQ = 0;
    static bool dailyReward();

    void Init();
    void PickChest(Location* _location, const Treasure& _chest, Vec3 _startPos);
    void PickDailyRewardChest();
    void TapOpenedChest();
    void WatchAdChestBonus();
    void NotWatchAdChestBonus();
    void ClaimAllTreasures(int koef);

    static int FindHighestIndex(const std::vector<const Treasure*>& array);
    bool ExistTreasureIndex(int index) const;
    static const Treasure* FindTreasureByIndex(const std::vector<const Treasure*>& array,
                                               int index);
    TreasureMarker* GetTreasureMarker();
    void ResetTreasureMarkers();

    // True from the chest's arrival until the chest window is hidden again.
    bool ChestOpen() const { return open_; }
    bool ButtonsEnabled() const;
    bool BonusShown() const;

  private:
    void ChestOpened();
    void TapGems();
    void TapMaterial();
    void TapGold();
    void TapClose();
    void ShowChestTapEffect();
    void RaiseRewardPanel(const std::string& sprite, int amount);
    void ClaimRewardEffect();
    void ClaimRewardGem1();
    void ClaimRewardMaterial1();
    void ClaimRewardGold1();
    void HideChest(float _delay);
    void FinishHiding();
    void EnableButtons(bool enabled);
    void SetChestSprite(const std::string& sprite);

    Engine& engine_;
    bool open_ = false;
    bool finishing_ = false;  // the chest has paid, or is paying, and is being hidden
    // A video is under way: a second tap would start a second watch whose "no ad" answer
    // would pay the chest once before the first video could double it.
    bool watching_ = false;
    Lifetime lifetime_;
};

}  // namespace ashgrove
