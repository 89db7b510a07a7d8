#pragma once
// The shop's rewarded-video path for the imp's gold: starts the video, and on its answer gives
// input back and pays the offer only on success. Stands alone until the shop owns it.
#include <functional>
#include <string>

#include "platform/lifetime.h"

namespace ashgrove {

class InGameAd {
  public:
    static inline InGameAd* instance = nullptr;
    static constexpr const char* placement = "DefaultRewardedVideo";
    static constexpr const char* startedFromGameEvent = "ad_started_from_game";

    InGameAd();
    ~InGameAd();
    InGameAd(const InGameAd&) = delete;
    InGameAd& operator=(const InGameAd&) = delete;

    // Outside steps. An empty `watchAdd` answers "no video" at once.
    std::function<void(const std::string& placement, std::function<void(bool success)> done)>
        watchAdd;
    std::function<bool()> analyticsReady;
    // There is no analytics service in the game yet: the scene leaves this empty and the
    // event is dropped, as it is whenever the service is not ready.
    std::function<void(const std::string& event)> logAnalyticsEvent;

    // False: the video was started from a dungeon, not from the shop.
    bool startedFromShop = false;

    // `answered` runs after the reward step, whatever the result; a video closed before its
    // end calls back nothing.
    void WatchAdInGame(std::function<void(bool success)> answered = {});
    void WatchAd();
    void RewardWithGold(bool success);

    // A video is under way and has not answered yet.
    bool Waiting() const { return waiting_; }

  private:
    std::function<void(bool)> answered_;
    bool waiting_ = false;
    Lifetime lifetime_;  // a video may answer after the scene is gone
};

}  // namespace ashgrove
