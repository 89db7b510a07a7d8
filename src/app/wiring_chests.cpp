/*
 * Creates the treasure manager on its own node, gives it the content's treasures, builds its
 * window and connects it to ads, quests and the rewards manager. A chest picked on the floor goes
 * from the rewards manager's pickChest to the treasure manager, and quest progress goes back
 * through evaluateQuests. RewardsManager must exist beforehand, or pickChest is left unconnected.
 */
#include "app/wiring_chests.h"

#include "core/content.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "dungeon/location.h"
#include "online/ads_manager.h"
#include "platform/engine.h"
#include "progression/rewards_manager.h"
#include "progression/treasure_manager.h"
#include "ui/layouts/chest_layout.h"
#include "ui/scenes/scene_object.h"

namespace ashgrove {
namespace {

// Without loaded content the manager keeps its own initial values.
void FillContent(TreasureManager& chests) {
    const Content* content = Content::instance;
    if (content == nullptr) return;
    chests.gems = content->gems;
    chests.materials = content->materials;
    chests.goldTreasure = content->goldTreasure;
    chests.dailyRewardTreasure = content->dailyRewardTreasure;
}

// The ads manager is looked up at each use: it may be built after the chests.
void WireChestAds(TreasureManager& chests) {
    chests.isAdReady = [] {
        return AdsManager::instance != nullptr && AdsManager::instance->IsAdReady();
    };
    chests.watchAd = [](std::function<void(bool)> done) {
        if (AdsManager::instance == nullptr) {
            // The callback is answered even without an ads manager, so the caller is not left
            // waiting for a result.
            done(false);
            return;
        }
        AdsManager::instance->WatchAdd(TreasureManager::placement,
                                       [done](const AddFinishResult& r) { done(r.Success); });
    };
    chests.analyticsReady = [] { return Globals::AnalyticsInitialized; };
}

}  // namespace

void WireChests(Engine& engine, Node& gameSceneRoot, GameManager& manager) {
    Node& holder = gameSceneRoot.AddChild("TreasureManager");
    auto& chests = AttachObject<TreasureManager>(engine, holder, engine);
    FillContent(chests);
    BuildChestWindow(engine, gameSceneRoot, chests);
    WireChestAds(chests);
    chests.evaluateQuests = [](int monsterIndex, const Treasure* treasure, int amount) {
        // Both the manager and its handler are tested at each call, so the handler may be set
        // after this wiring.
        RewardsManager* rewards = RewardsManager::instance;
        if (rewards != nullptr && rewards->evaluateQuests) {
            rewards->evaluateQuests(monsterIndex, treasure, amount);
        }
    };
    // This replaces the slot's earlier function instead of chaining to it.
    manager.slots.initChests = [&chests] { chests.Init(); };
    if (RewardsManager* rewards = RewardsManager::instance) {
        rewards->pickChest = [&chests](Location& tile, const Treasure& chest) {
            chests.PickChest(&tile, chest, {});
        };
    }
}

}  // namespace ashgrove
