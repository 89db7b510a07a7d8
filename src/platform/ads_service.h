#pragma once
// The advertising service the game shows rewarded videos and the menu banner through. A
// provider may raise its notifications on any thread; the ads manager moves them to the main
// thread before the game sees them.
#include <functional>
#include <memory>
#include <string>

namespace ashgrove {

struct RewardedAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& error)> failedToShow;
    std::function<void()> userEarnedReward;
    std::function<void()> closed;
};

struct BannerEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> closed;
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    // Raises loaded or failedToLoad.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Raises opening, then userEarnedReward and closed, or failedToShow.
    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

class AdsService {
  public:
    virtual ~AdsService() = default;
    // `done` is called once when the service is ready.
    virtual void Initialize(std::function<void()> done) = 0;
    virtual std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId,
                                                         RewardedAdEvents events) = 0;
    // A banner as wide as the screen, at its bottom.
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                                     BannerEvents events) = 0;
};

}  // namespace ashgrove
