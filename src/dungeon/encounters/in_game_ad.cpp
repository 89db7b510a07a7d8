/*
 * Runs one rewarded video from start to answer. WatchAdInGame stores the caller's callback and
 * starts the video, and RewardWithGold takes the answer, pays the imp's current gold amount on
 * success and then tells the caller.
 */
#include "dungeon/encounters/in_game_ad.h"

#include <utility>

#include "core/game_manager.h"
#include "dungeon/encounters/imp_watch_ad.h"
#include "progression/rewards_manager.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

InGameAd::InGameAd() {
    instance = this;
}

InGameAd::~InGameAd() {
    lifetime_.End();
    if (instance == this) instance = nullptr;
}

void InGameAd::WatchAdInGame(std::function<void(bool success)> answered) {
    startedFromShop = false;
    answered_ = std::move(answered);
    if (analyticsReady && analyticsReady() && logAnalyticsEvent) {
        logAnalyticsEvent(startedFromGameEvent);
    }
    WatchAd();
}

void InGameAd::WatchAd() {
    // Raised before the start, because an answer can arrive inside this very call and
    // RewardWithGold drops answers while the flag is down.
    waiting_ = true;
    if (!watchAdd) {
        RewardWithGold(false);
        return;
    }
    watchAdd(placement, [this, alive = lifetime_.Watch()](bool success) {
        if (!alive.expired()) RewardWithGold(success);
    });
}

void InGameAd::RewardWithGold(bool success) {
    // The ads manager calls its current callback for every answer; a second answer to one
    // video (two starts in one frame) must not pay twice.
    if (!waiting_) return;
    waiting_ = false;
    if (GameManager* game = GameManager::instance) game->EnableInput();
    if (success) {
        if (RewardsManager* rewards = RewardsManager::instance) {
            rewards->RewardGold(ImpWatchAd::goldAmount);
        }
        if (SoundManager* sound = SoundManager::instance) sound->PlaySoundPickGold();
    }
    // The member is emptied before the call, so the callback can start another video without its
    // new callback being wiped.
    if (auto answered = std::exchange(answered_, {})) answered(success);
}

}  // namespace ashgrove
