#pragma once
// The game's own advertising service for the desktop: a rewarded "video" is a full-screen card
// with a five-second count-down that pays when it runs out and pays nothing when it is closed
// early; the banner is a strip at the bottom of the main menu. Switched off, it never starts,
// so no ad is ever ready and no banner shows.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_service.h"
#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class Engine;

// The scene parts of the house ads, built by the ads layout.
struct HouseAdViews {
    NodeRef card;       // full screen; shown while a video runs
    NodeRef countdown;  // text on the card
    NodeRef close;      // button on the card: ends the video early
    NodeRef banner;     // the strip at the bottom of the screen
};

class HouseAds final : public AdsService {
  public:
    static constexpr float videoSeconds = 5.0f;

    HouseAds(Engine& engine, bool enabled);
    ~HouseAds() override;
    HouseAds(const HouseAds&) = delete;
    HouseAds& operator=(const HouseAds&) = delete;

    // Until the views are attached every load fails: there is nothing to show an ad on.
    void Attach(const HouseAdViews& views);

    // The moment a load takes, in frame seconds.
    float loadSeconds = 1.0f;
    // Whether the next load succeeds; empty: every load succeeds.
    std::function<bool()> loadSucceeds;

    bool Enabled() const { return enabled_; }
    bool VideoShowing() const;
    // Ends the running video early (the card's close button).
    void CloseVideo();

    void Initialize(std::function<void()> done) override;
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& adUnitId,
                                                 RewardedAdEvents events) override;
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                             BannerEvents events) override;

    class Video;
    class Banner;

  private:
    friend class Video;
    friend class Banner;
    void Tick(float deltaTime);
    // Starts a load that answers after `loadSeconds`: `ok` on success, `failed` with a reason.
    void LoadLater(const Lifetime& owner, std::function<void()> ok,
                   std::function<void(const std::string&)> failed);
    void SetCountdownText(float remaining);

    Engine& engine_;
    bool enabled_;
    HouseAdViews views_;
    Video* showing_ = nullptr;
    float remaining_ = 0.0f;
    Lifetime lifetime_;
};

}  // namespace ashgrove
