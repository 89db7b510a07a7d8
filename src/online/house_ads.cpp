/*
 * Runs the house ads on scene nodes and the engine's scheduler. Loads take one delayed path,
 * LoadLater, which answers the video or the banner that asked. A video being shown registers
 * itself in showing_, and the hook on the card counts remaining_ down until that video ends with
 * the reward; the close button ends it without one. Both kinds of ad reach back into the service
 * for its views, so the service has to outlive the use of the ads it hands out.
 */
#include "online/house_ads.h"

#include <cmath>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace ashgrove {

// From Show to its end the video is the service's showing_. The card, the count-down and
// remaining_ exist once, so one video at a time can hold that place.
class HouseAds::Video final : public RewardedAd {
  public:
    Video(HouseAds& owner, RewardedAdEvents events) : owner_(owner), events_(std::move(events)) {}
    // Clears showing_ if it still points here; otherwise the next Tick would call End on a deleted
    // video.
    ~Video() override { Destroy(); }

    void Load() override {
        // Both reactions capture this, so the load is tied to the video's own lifetime and not to
        // the service's.
        owner_.LoadLater(
            lifetime_,
            [this] {
                loaded_ = true;
                Raise(events_.loaded);
            },
            [this](const std::string& error) {
                if (events_.failedToLoad) events_.failedToLoad(error);
            });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        Node* card = owner_.views_.card.get();
        if (!loaded_ || card == nullptr || owner_.showing_ != nullptr) {
            if (events_.failedToShow) events_.failedToShow("no house ad loaded");
            return;
        }
        loaded_ = false;  // one showing per loaded ad
        owner_.showing_ = this;
        owner_.remaining_ = videoSeconds;
        owner_.SetCountdownText(videoSeconds);
        card->SetAsLastSibling();  // above every window
        card->SetActive(true);
        Raise(events_.opening);
    }
    void Destroy() override {
        // A video that is not the one showing must leave the card alone, as it may belong to
        // another. No event is raised here, so a video destroyed while it runs neither pays nor
        // reports closed.
        if (owner_.showing_ != this) return;
        owner_.showing_ = nullptr;
        if (Node* card = owner_.views_.card.get()) card->SetActive(false);
    }

    // The end of the showing: the reward only when the count-down ran out.
    void End(bool earned) {
        // Comes before the events, so that a listener already finds the card hidden and showing_
        // empty.
        Destroy();
        // The reward is raised before closed, so a listener that settles the result on closed
        // already knows whether it was earned.
        if (earned) Raise(events_.userEarnedReward);
        Raise(events_.closed);
    }

  private:
    static void Raise(const std::function<void()>& event) {
        if (event) event();
    }

    HouseAds& owner_;
    RewardedAdEvents events_;
    bool loaded_ = false;
    Lifetime lifetime_;
};

// The strip is visible only while shown_ and loaded_ both hold, so Show and the end of the load
// may come in either order.
class HouseAds::Banner final : public BannerView {
  public:
    Banner(HouseAds& owner, BannerEvents events) : owner_(owner), events_(std::move(events)) {}
    void Load() override {
        owner_.LoadLater(
            lifetime_,
            [this] {
                loaded_ = true;
                Apply();  // a banner shown while it loaded appears now
                if (events_.loaded) events_.loaded();
            },
            [this](const std::string& error) {
                if (events_.failedToLoad) events_.failedToLoad(error);
            });
    }
    void Show() override {
        shown_ = true;
        Apply();
    }
    void Hide() override {
        shown_ = false;
        Apply();
    }
    // Only hides: loaded_ stays set, so a later Show brings the strip back without a new load.
    void Destroy() override { Hide(); }

  private:
    void Apply() {
        Node* strip = owner_.views_.banner.get();
        if (strip == nullptr) return;
        // Over the menu's own full-screen parts, as a banner of the system would be.
        if (shown_ && loaded_) strip->SetAsLastSibling();
        strip->SetActive(shown_ && loaded_);
    }

    HouseAds& owner_;
    BannerEvents events_;
    bool loaded_ = false;
    bool shown_ = false;
    Lifetime lifetime_;
};

HouseAds::HouseAds(Engine& engine, bool enabled) : engine_(engine), enabled_(enabled) {}

HouseAds::~HouseAds() {
    // The card's hook and the close button hold a watch on this lifetime and do nothing once it
    // has ended.
    lifetime_.End();
}

void HouseAds::Attach(const HouseAdViews& views) {
    views_ = views;
    if (Node* card = views_.card.get()) {
        card->SetActive(false);
        card->AddBehaviour<UpdateHook>(engine_, [this, alive = lifetime_.Watch()](float dt) {
            if (!alive.expired()) Tick(dt);
        });
        if (Node* close = views_.close.get(); close != nullptr) {
            close->AddButton().onClick = [this, alive = lifetime_.Watch()] {
                if (!alive.expired()) CloseVideo();
            };
        }
    }
    if (Node* strip = views_.banner.get()) strip->SetActive(false);
}

bool HouseAds::VideoShowing() const {
    return showing_ != nullptr;
}

void HouseAds::CloseVideo() {
    // With no video running a press changes nothing.
    if (showing_ != nullptr) showing_->End(false);
}

void HouseAds::Tick(float deltaTime) {
    if (showing_ == nullptr) return;
    // With frames of 0.25 s the twentieth tick brings 5.0 down to 0, which is no longer above
    // zero, so the video ends with the reward on that frame.
    remaining_ -= deltaTime;
    if (remaining_ > 0.0f) {
        SetCountdownText(remaining_);
        return;
    }
    showing_->End(true);
}

void HouseAds::SetCountdownText(float remaining) {
    Node* label = views_.countdown.get();
    if (label == nullptr || label->text() == nullptr) return;
    // Rounded up, so 4.2 reads 5 and 0.3 reads 1; Tick ends the video at zero, so the label never
    // reads 0.
    const int seconds = static_cast<int>(std::ceil(remaining));
    label->text()->text = "Reward in " + std::to_string(seconds);
}

// Two lifetimes guard the answer: the steps run under the ad's watch, and the service's own is
// tested before any member is read.
void HouseAds::LoadLater(const Lifetime& owner, std::function<void()> ok,
                         std::function<void(const std::string&)> failed) {
    engine_.scheduler.Steps(owner.Watch())
        .Wait(loadSeconds)
        .Then([this, alive = lifetime_.Watch(), ok = std::move(ok), failed = std::move(failed)] {
            if (alive.expired()) return;
            // The conditions are tested after the wait, so views attached in the meantime count.
            // loadSucceeds is asked last, so a load that fails for another reason does not use up
            // one of its answers. A banner load needs the card as well, not just the strip.
            if (!enabled_) {
                failed("house ads are off");
            } else if (views_.card.get() == nullptr) {
                failed("no screen to show house ads on");
            } else if (loadSucceeds && !loadSucceeds()) {
                failed("no house ad available");
            } else {
                ok();
            }
        });
}

void HouseAds::Initialize(std::function<void()> done) {
    // Switched off, the service never becomes ready: no ad button and no banner anywhere.
    if (!enabled_ || !done) return;
    // Waits a frame so that done does not run inside the caller's own call to Initialize.
    engine_.scheduler.Steps(lifetime_.Watch()).NextFrame().Then(std::move(done));
}

std::unique_ptr<RewardedAd> HouseAds::CreateRewardedAd(const std::string&,
                                                       RewardedAdEvents events) {
    return std::make_unique<Video>(*this, std::move(events));
}

std::unique_ptr<BannerView> HouseAds::CreateBanner(const std::string&, BannerEvents events) {
    return std::make_unique<Banner>(*this, std::move(events));
}

}  // namespace ashgrove
