#pragma once
// Keeps one rewarded video loaded, shows it on request and tells the caller whether the player
// earned the reward; owns the menu banner. Every notification of the service is handled on the
// main thread, whichever thread the service raised it on.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_service.h"
#include "platform/lifetime.h"

namespace ashgrove {

class MainThreadQueue;

struct AddFinishResult {
    bool Success = false;
};

// The two ad unit ids of the installation's settings.
struct AdUnitIds {
    std::string rewarded;
    std::string banner;
};

using LogLine = std::function<void(std::string_view line)>;

// The bottom banner of the main menu: requested once, then only shown and hidden.
class AdsManagerBanner {
  public:
    AdsManagerBanner(AdsService& service, MainThreadQueue& queue, LogLine log);
    ~AdsManagerBanner();
    AdsManagerBanner(const AdsManagerBanner&) = delete;
    AdsManagerBanner& operator=(const AdsManagerBanner&) = delete;

    void Init(const std::string& _adUnitIdBanner);
    void RequestBanner();
    void Show();
    void Hide();
    void Destroy();

    std::string adUnitIdBanner;
    std::unique_ptr<BannerView> bannerView;

  private:
    friend class AdsManager;
    std::function<void()> OnMain(std::function<void()> reaction);
    void Log(std::string_view line) const {
        if (log_) log_(line);
    }

    AdsService& service_;
    MainThreadQueue& queue_;
    LogLine log_;
    Lifetime lifetime_;
};

class AdsManager {
  public:
    static inline AdsManager* instance = nullptr;
    using OnAdFinishedCallback = std::function<void(const AddFinishResult&)>;
    // Every caller's placement; the service does not use it.
    static constexpr const char* defaultPlacement = "DefaultRewardedVideo";

    // `log` receives the log lines as well; they are kept either way (LogLines).
    AdsManager(AdsService& service, MainThreadQueue& queue, LogLine log = {});
    ~AdsManager();
    AdsManager(const AdsManager&) = delete;
    AdsManager& operator=(const AdsManager&) = delete;

    // The scene's start: unit ids, the service's initialisation, the banner.
    void Start(const std::string& _adUnitIdRewarded, const std::string& _adUnitIdBanner);

    bool IsAdReady() const;
    void WatchAdd(const std::string& placement, OnAdFinishedCallback _onAdFinishedCallback);
    void RequestAndLoadRewardedAd();
    void ShowBannerAd();
    void HideBannerAd();
    // The latest log lines of the manager and the banner, oldest first.
    const std::vector<std::string>& LogLines() const { return *lines_; }

    // Lets the shop re-evaluate its ad badge when an ad has loaded.
    std::function<void()> onAdLoaded;

    std::string adUnitIdRewarded;
    std::unique_ptr<RewardedAd> rewardedAd;
    OnAdFinishedCallback onAdFinishedCallback;
    AddFinishResult addFinishResult;
    AdsManagerBanner banner;

  private:
    void FinishAdProcess(bool result);
    void Log(std::string_view line) const;
    std::function<void()> OnMain(std::function<void()> reaction);
    std::function<void(const std::string&)> OnMainWithError(
        std::function<void(const std::string&)> reaction);

    AdsService& service_;
    MainThreadQueue& queue_;
    std::shared_ptr<std::vector<std::string>> lines_;
    LogLine log_;
    Lifetime lifetime_;
};

}  // namespace ashgrove
