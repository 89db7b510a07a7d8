#pragma once
// The advertising service of scripts, tests and the bot: whether an ad is ready and whether a
// watched ad pays is set by hand (`ads none|ready|succeed|fail`). Its answers arrive on the next
// frame, as a real service's would arrive after the ad closed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ads_service.h"

namespace ashgrove {

class MainThreadQueue;

class ScriptedAds final : public AdsService {
  public:
    explicit ScriptedAds(MainThreadQueue& queue);
    ~ScriptedAds() override;

    enum class Answer { none, ready, succeed, fail };
    // none: no ad is ever ready (the service starts, and loads are answered, only once an
    // answer with an ad is set);
    // ready / succeed: an ad is ready and pays when watched; fail: an ad is ready and its
    // showing fails.
    void Set(Answer answer);
    Answer Current() const { return answer_; }
    static bool Parse(std::string_view word, Answer& out);

    // The service on its own, without the ads manager.
    bool IsAdReady() const { return answer_ != Answer::none; }
    void WatchAd(std::function<void(bool success)> done);
    int Watched() const { return watched_; }
    int BannerShows() const { return bannerShows_; }
    bool BannerShown() const { return bannerShown_; }

    void Initialize(std::function<void()> done) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId,
                                                 RewardedAdEvents events) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                             BannerEvents events) override;

    class Ad;
    class Banner;

  private:
    friend class Ad;
    friend class Banner;
    void Post(std::function<void()> task);

    MainThreadQueue& queue_;
    Answer answer_ = Answer::none;
    int watched_ = 0;
    int bannerShows_ = 0;
    bool bannerShown_ = false;
    std::function<void()> pendingInit_;
    Ad* current_ = nullptr;  // the ad whose load waits for an answer
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);
};

}  // namespace ashgrove
