// The house ads behind the ads manager on the headless engine: the count-down video, closing it
// early, loads that fail, the banner strip and the setting that switches them off.
#include "online/house_ads.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/globals.h"
#include "online/ads_manager.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "ui/layouts/ads_layout.h"

namespace ashgrove {
namespace {

// The fixture puts an AdsManager on top of HouseAds over a headless engine. Start builds a small
// scene with the ad views and starts the manager, Advance moves the engine's time on, and the
// tests then read the manager's log lines in log and the outcome of the last watch in result.
class HouseAdsTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals::Reset(); }
    // The order matters: the manager was built on references to *house and the engine's queue, so
    // it goes first. The nodes go next, and house, which was given the views built in that scene,
    // goes last.
    void TearDown() override {
        ads.reset();
        engine.Root().DestroyChildren();
        house.reset();
        Globals::Reset();
    }

    void Start(bool enabled) {
        house = std::make_unique<HouseAds>(engine, enabled);
        Node& scene = engine.Root().AddChild("GameScene");
        scene.AddChild("Chest").size = {200.0f, 200.0f};
        // The views are attached before the manager starts, so a load or a show request finds them
        // in place.
        house->Attach(BuildHouseAdViews(engine, scene));
        ads = std::make_unique<AdsManager>(*house, engine.queue,
                                           [this](std::string_view l) { log.emplace_back(l); });
        ads->Start("rewarded-unit", "banner-unit");
    }
    void Watch() {
        // Clearing the old answer lets the callback's assertion catch a second call for the same
        // watch, while a new watch can still be answered.
        result.reset();
        ads->WatchAdd("DefaultRewardedVideo", [this](const AddFinishResult& r) {
            ASSERT_FALSE(result.has_value()) << "one answer per watch";
            result = r.Success;
        });
    }
    Node* Card() { return engine.Find("GameScene/HouseAdCard"); }
    std::string Countdown() { return engine.Find("GameScene/HouseAdCard/Countdown")->text()->text; }
    void Advance(double s) { backend.Advance(s); }

    Engine engine;
    HeadlessBackend backend{engine};
    std::unique_ptr<HouseAds> house;
    std::unique_ptr<AdsManager> ads;
    std::vector<std::string> log;
    std::optional<bool> result;
};

TEST_F(HouseAdsTest, TheVideoPaysOnlyWhenItsCountDownRunsOut) {
    Start(true);
    EXPECT_FALSE(ads->IsAdReady());
    // Half a second covers the initialisation but not the load; at 1.5 s in all the ad must be
    // ready.
    Advance(0.5);
    EXPECT_TRUE(Globals::AdsInitialized);
    EXPECT_FALSE(ads->IsAdReady()) << "loading takes a moment";
    Advance(1.0);
    ASSERT_TRUE(ads->IsAdReady());
    Watch();
    ASSERT_TRUE(Card()->ActiveSelf());
    EXPECT_EQ(Countdown(), "Reward in 5");
    EXPECT_EQ(engine.input.Tap({0.0f, 0.0f}).target, Card()) << "the card covers the screen";
    // With 0.5 s of the 5 s left the text still reads 1, so the count is rounded up. The next step
    // brings the total to 5.1 s, just past the end.
    Advance(4.5);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(Countdown(), "Reward in 1");
    Advance(0.6);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(*result);
    EXPECT_FALSE(Card()->ActiveSelf());
    Advance(1.2);
    EXPECT_TRUE(ads->IsAdReady()) << "the next ad is loaded after the close";
    EXPECT_TRUE(log.empty() || log.back().find("FAILED") == std::string::npos);
}

TEST_F(HouseAdsTest, ClosingTheVideoEarlyPaysNothing) {
    Start(true);
    Advance(1.5);
    ASSERT_TRUE(ads->IsAdReady());
    Watch();
    // The close comes at 4 s, one second before the reward. The 2 s wait afterwards passes the
    // moment the count-down would have ended, so a timer still running would show up in result,
    // and it also leaves time for the next load.
    Advance(4.0);
    ASSERT_EQ(engine.input.TapNode("GameScene/HouseAdCard/Close").result, TapResult::ok);
    Advance(2.0);
    EXPECT_FALSE(result.has_value()) << "an ad closed before its reward calls back nothing";
    EXPECT_FALSE(Card()->ActiveSelf());
    EXPECT_TRUE(ads->IsAdReady());
    Watch();
    Advance(HouseAds::videoSeconds + 0.1);
    EXPECT_EQ(result, std::optional<bool>(true)) << "the next video pays in full";
}

TEST_F(HouseAdsTest, SwitchedOffNoAdIsEverReadyAndNoBannerShows) {
    Start(false);
    Advance(5.0);
    EXPECT_FALSE(Globals::AdsInitialized);
    EXPECT_FALSE(ads->IsAdReady());
    // Asking for a load by hand must not get round the switch either.
    ads->RequestAndLoadRewardedAd();
    Advance(5.0);
    EXPECT_FALSE(ads->IsAdReady());
    // No time passes between the call and the check, so the false answer has to come from inside
    // WatchAdd. This differs from a video closed early, which gives no answer.
    Watch();
    EXPECT_EQ(result, std::optional<bool>(false)) << "answered at once";
    EXPECT_FALSE(Card()->ActiveSelf());
    ads->ShowBannerAd();
    EXPECT_FALSE(engine.Find("GameScene/HouseAdBanner")->ActiveSelf());
}

TEST_F(HouseAdsTest, AFailedLoadIsLoggedAndLeavesNoAdReady) {
    Start(true);
    bool fill = false;
    // The lambda holds fill by reference, so the test can change the outcome later without
    // replacing the function. It is set before the first Advance, in time for the first loads.
    house->loadSucceeds = [&fill] { return fill; };
    Advance(1.5);
    EXPECT_FALSE(ads->IsAdReady());
    // The whole vector is compared, so the banner must fail first and each failure may be logged
    // only once.
    EXPECT_EQ(log, (std::vector<std::string>{"BANNER AD LOAD FAILED: no house ad available",
                                             "AD LOAD FAILED: no house ad available"}));
    fill = true;
    // Three seconds is twice what the first attempt needed, so an automatic retry would have
    // succeeded by now.
    Advance(3.0);
    EXPECT_FALSE(ads->IsAdReady()) << "a failed load is not retried by itself";
    ads->RequestAndLoadRewardedAd();
    Advance(1.5);
    EXPECT_TRUE(ads->IsAdReady());
}

TEST_F(HouseAdsTest, TheBannerStripShowsAndHidesAtTheBottom) {
    Start(true);
    Advance(0.5);
    Node* strip = engine.Find("GameScene/HouseAdBanner");
    ASSERT_NE(strip, nullptr);
    // The request comes before the banner has loaded and has to be remembered, because nothing
    // asks for it again before the strip appears.
    ads->ShowBannerAd();
    EXPECT_FALSE(strip->ActiveSelf()) << "still loading";
    Advance(1.0);
    EXPECT_TRUE(strip->ActiveSelf()) << "shown as soon as it has loaded";
    ads->HideBannerAd();
    EXPECT_FALSE(strip->ActiveSelf());
    // The canvas is centred on the origin, so its bottom edge is at minus half its height. A strip
    // 100 high must sit less than 100 above that edge.
    EXPECT_LT(strip->WorldPosition().y, -kCanvasHeight / 2 + strip->size.y);
    ads->ShowBannerAd();
    EXPECT_TRUE(strip->ActiveSelf());
    ads->HideBannerAd();
    EXPECT_FALSE(strip->ActiveSelf());
    // One line in all: showing and hiding the strip twice must log nothing more.
    EXPECT_EQ(log, std::vector<std::string>{"HandleAdLoaded event received"});
}

}  // namespace
}  // namespace ashgrove
