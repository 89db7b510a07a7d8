/*
 * Tests AdsManager against a hand-driven service and against ScriptedAds. FakeService stores the
 * callbacks it is given, and a test raises them itself; the manager's reactions are expected only
 * once the MainThreadQueue is drained, so most tests go start, event, drain, check. The checks
 * cover when an ad is ready, what a watch reports, when the next ad is requested and what is
 * logged. Globals and AdsManager::instance are shared by the whole process, so the tests reset
 * Globals around themselves.
 */
#include "online/ads_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "core/globals.h"
#include "online/scripted_ads.h"
#include "platform/main_thread_queue.h"

namespace ashgrove {
namespace {

// A service whose notifications the test raises by hand, on any thread.
class FakeService final : public AdsService {
  public:
    // Records calls without reacting to them: Load does not set `loaded` and Show raises no event,
    // so each test decides when and in what order these happen.
    struct Ad final : RewardedAd {
        Ad(RewardedAdEvents e, int& destroyedAds) : events(std::move(e)), destroyed(destroyedAds) {}
        void Load() override { ++loads; }
        bool IsLoaded() const override { return loaded; }
        void Show() override { ++shows; }
        void Destroy() override { ++destroyed; }
        RewardedAdEvents events;
        bool loaded = false;
        // Refers to the service's counter, so the count can still be read after the ad itself is
        // gone.
        int& destroyed;
        int loads = 0;
        int shows = 0;
    };
    struct Banner final : BannerView {
        explicit Banner(BannerEvents e) : events(std::move(e)) {}
        void Load() override { ++loads; }
        void Show() override { shown = true; }
        void Hide() override { shown = false; }
        void Destroy() override {}
        BannerEvents events;
        int loads = 0;
        bool shown = false;
    };

    // Only keeps the callback; initialisation counts as finished when the test calls initDone.
    void Initialize(std::function<void()> done) override { initDone = std::move(done); }
    std::unique_ptr<RewardedAd> CreateRewardedAd(const std::string& id,
                                                 RewardedAdEvents events) override {
        unitIds.push_back(id);
        auto ad = std::make_unique<Ad>(std::move(events), destroyedAds);
        // Ownership goes to the caller and only a raw pointer stays here, so an entry dangles once
        // the manager replaces that ad.
        ads.push_back(ad.get());
        return ad;
    }
    std::unique_ptr<BannerView> CreateBanner(const std::string& id, BannerEvents events) override {
        bannerId = id;
        auto b = std::make_unique<Banner>(std::move(events));
        banner = b.get();
        return b;
    }

    std::function<void()> initDone;
    std::vector<std::string> unitIds;
    std::vector<Ad*> ads;  // every ad ever created; only the last one is alive
    int destroyedAds = 0;
    std::string bannerId;
    Banner* banner = nullptr;
};

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override { Globals::Reset(); }
    void TearDown() override { Globals::Reset(); }

    // Starts the manager and lets the service finish its initialisation with one loaded ad.
    void StartWithLoadedAd() {
        // Two drains are needed: the first handles the completion, which creates the ad, and the
        // second handles that ad's loaded event. A failed ASSERT in this helper leaves only the
        // helper, not the test that called it.
        ads.Start("rewarded-unit", "banner-unit");
        service.initDone();
        queue.Drain();
        ASSERT_EQ(service.ads.size(), 1u);
        Last().loaded = true;
        Last().events.loaded();
        queue.Drain();
    }
    FakeService::Ad& Last() { return *service.ads.back(); }
    // Stores the thread along with the result, so a test can check where the callback ran as well
    // as what it said.
    void Watch() {
        ads.WatchAdd("DefaultRewardedVideo", [this](const AddFinishResult& r) {
            results.push_back(r.Success);
            threads.push_back(std::this_thread::get_id());
        });
    }

    MainThreadQueue queue;
    FakeService service;
    std::vector<std::string> log;
    // Built from references to the service and the queue, so both must be declared above it;
    // members are constructed in that order and destroyed in reverse.
    AdsManager ads{service, queue, [this](std::string_view line) { log.emplace_back(line); }};
    std::vector<bool> results;
    std::vector<std::thread::id> threads;
};

TEST_F(AdsManagerTest, NothingIsReadyBeforeTheServiceHasStarted) {
    ads.Start("rewarded-unit", "banner-unit");
    EXPECT_FALSE(ads.IsAdReady());
    EXPECT_TRUE(service.ads.empty()) << "the first ad is requested by the initialisation";
    service.initDone();
    EXPECT_FALSE(Globals::AdsInitialized) << "the completion is handled on the next drain";
    queue.Drain();
    EXPECT_TRUE(Globals::AdsInitialized);
    ASSERT_EQ(service.unitIds, std::vector<std::string>{"rewarded-unit"});
    EXPECT_EQ(Last().loads, 1);
    EXPECT_FALSE(ads.IsAdReady()) << "created but not loaded";
    // Setting the flag alone is enough, with no event and no drain: readiness is expected to
    // follow the ad's own IsLoaded.
    Last().loaded = true;
    EXPECT_TRUE(ads.IsAdReady());
}

TEST_F(AdsManagerTest, WatchWithNoAdAnswersFalseAtOnceAndStartsALoad) {
    ads.Start("rewarded-unit", "banner-unit");
    service.initDone();
    queue.Drain();
    // The ad exists but its flag is still false, so this watch finds nothing to show. No drain
    // follows, which is what proves that the answer is immediate.
    Watch();
    EXPECT_EQ(results, std::vector<bool>{false}) << "before WatchAdd returns";
    ASSERT_EQ(service.ads.size(), 2u);
    EXPECT_EQ(Last().loads, 1);
    EXPECT_EQ(service.destroyedAds, 1) << "the replaced ad is released";
}

TEST_F(AdsManagerTest, EarnedRewardPaysOnceAndTheCloseLoadsTheNextAd) {
    StartWithLoadedAd();
    Watch();
    EXPECT_EQ(Last().shows, 1);
    EXPECT_TRUE(results.empty());
    Last().events.opening();
    Last().events.userEarnedReward();
    // The reward and the close arrive in the same drain. The single `true` expected below shows
    // that closing adds no second answer.
    Last().events.closed();
    queue.Drain();
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(service.ads.size(), 2u) << "a new ad after the close";
    EXPECT_TRUE(log.empty());
}

TEST_F(AdsManagerTest, ShowFailureLogsLoadsAgainAndAnswersFalse) {
    StartWithLoadedAd();
    Watch();
    // Unlike a failed load, a failed show is expected to request a replacement ad.
    Last().events.failedToShow("no fill");
    queue.Drain();
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(service.ads.size(), 2u);
    EXPECT_EQ(log, std::vector<std::string>{"AD SHOW FAILED: no fill"});
}

TEST_F(AdsManagerTest, ClosingBeforeTheRewardCallsBackNothing) {
    StartWithLoadedAd();
    Watch();
    Last().events.closed();
    queue.Drain();
    // The callback gets neither true nor false here, so code that waits for an answer cannot rely
    // on one after an early close.
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(service.ads.size(), 2u);
}

TEST_F(AdsManagerTest, LoadFailureIsLoggedAndNotRetried) {
    ads.Start("rewarded-unit", "banner-unit");
    service.initDone();
    queue.Drain();
    Last().events.failedToLoad("timeout");
    queue.Drain();
    EXPECT_EQ(log, std::vector<std::string>{"AD LOAD FAILED: timeout"});
    // The count stays at one, so after a failed load no new request is made until something else
    // asks, such as a watch.
    EXPECT_EQ(service.ads.size(), 1u);
    EXPECT_FALSE(ads.IsAdReady());
}

TEST_F(AdsManagerTest, NotificationsFromAnotherThreadReachTheGameOnTheMainThread) {
    StartWithLoadedAd();
    int loadedSeen = 0;
    std::thread::id loadedThread;
    // Set after the helper has run, so the first ad's load is not counted.
    ads.onAdLoaded = [&] {
        ++loadedSeen;
        loadedThread = std::this_thread::get_id();
    };
    Watch();
    // Looked up before the thread starts, so the thread touches only this ad's events and not the
    // service's list.
    FakeService::Ad& shown = Last();
    std::thread sdk([&shown] {
        shown.events.opening();
        shown.events.userEarnedReward();
        shown.events.closed();
    });
    // Joining first makes the check below meaningful: all three events have been raised by then,
    // and still nothing has run.
    sdk.join();
    EXPECT_TRUE(results.empty()) << "nothing runs on the service's thread";
    queue.Drain();
    ASSERT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(threads.front(), std::this_thread::get_id());
    // The drained close has replaced the ad, so `shown` now dangles and the new ad must be
    // fetched.
    FakeService::Ad& next = Last();
    std::thread worker([&next] {
        next.events.loaded();
        next.events.failedToLoad("late");
    });
    worker.join();
    EXPECT_EQ(loadedSeen, 0);
    EXPECT_TRUE(log.empty());
    queue.Drain();
    EXPECT_EQ(loadedSeen, 1);
    EXPECT_EQ(loadedThread, std::this_thread::get_id());
    EXPECT_EQ(log, std::vector<std::string>{"AD LOAD FAILED: late"});
}

TEST_F(AdsManagerTest, BannerIsRequestedAtStartAndShownOnlyOnceTheServiceIsReady) {
    ads.Start("rewarded-unit", "banner-unit");
    ASSERT_NE(service.banner, nullptr) << "without waiting for the initialisation";
    EXPECT_EQ(service.bannerId, "banner-unit");
    EXPECT_EQ(service.banner->loads, 1);
    // Called too early on purpose; the same call is repeated after the drain, when it is expected
    // to work.
    ads.ShowBannerAd();
    EXPECT_FALSE(service.banner->shown);
    service.initDone();
    queue.Drain();
    ads.ShowBannerAd();
    EXPECT_TRUE(service.banner->shown);
    ads.HideBannerAd();
    EXPECT_FALSE(service.banner->shown);
    // Banner events are expected to do nothing but log, one line each and in the order raised.
    const BannerEvents& e = service.banner->events;
    e.loaded();
    e.failedToLoad("offline");
    e.opening();
    e.closed();
    queue.Drain();
    EXPECT_EQ(log, (std::vector<std::string>{
                       "HandleAdLoaded event received", "BANNER AD LOAD FAILED: offline",
                       "HandleAdOpened event received", "HandleAdClosed event received"}));
}

TEST(AdsManagerLifetime, NotificationsAfterTheManagerIsGoneDoNothing) {
    Globals::Reset();
    MainThreadQueue queue;
    FakeService service;
    int calls = 0;
    RewardedAdEvents events;
    {
        AdsManager ads(service, queue, [](std::string_view) {});
        ads.Start("r", "b");
        service.initDone();
        queue.Drain();
        service.ads.back()->loaded = true;
        // A copy, because the ad and its own events go away with the manager while the test still
        // has to raise one.
        events = service.ads.back()->events;
        ads.WatchAdd("DefaultRewardedVideo", [&](const AddFinishResult&) { ++calls; });
        EXPECT_EQ(AdsManager::instance, &ads);
        // Queued while the manager is alive but not drained until it is gone; the call after the
        // block is queued with no manager at all.
        events.userEarnedReward();
    }
    EXPECT_EQ(AdsManager::instance, nullptr);
    events.userEarnedReward();
    // Both queued entries still run and are counted, so the protection has to lie in the callbacks
    // themselves, not in emptying the queue.
    EXPECT_EQ(queue.Drain(), 2u);
    EXPECT_EQ(calls, 0) << "a reward that arrives after the manager is gone pays nobody";
    Globals::Reset();
}

TEST(ScriptedAdsService, AnswersThroughTheAdsManager) {
    // `ready` is expected both before and after the watch. In the `none` row the service never
    // finishes initialising, yet the watch still answers false.
    const struct {
        ScriptedAds::Answer answer;
        bool ready;
        std::vector<bool> results;
    } cases[] = {
        {ScriptedAds::Answer::none, false, {false}},
        {ScriptedAds::Answer::ready, true, {true}},
        {ScriptedAds::Answer::succeed, true, {true}},
        {ScriptedAds::Answer::fail, true, {false}},
    };
    // Each case gets its own queue, service and manager, so no queued work carries over to the
    // next.
    for (const auto& c : cases) {
        Globals::Reset();
        MainThreadQueue queue;
        ScriptedAds scripted(queue);
        std::vector<std::string> log;
        AdsManager ads(scripted, queue, [&](std::string_view l) { log.emplace_back(l); });
        ads.Start("r", "b");
        // Set after Start here, so the answer reaches requests that are already waiting; the next
        // test sets it before Start.
        scripted.Set(c.answer);
        queue.Drain();  // the service's answer, then the manager's reaction to it
        queue.Drain();
        EXPECT_EQ(Globals::AdsInitialized, c.ready) << "none: no service at all";
        EXPECT_EQ(ads.IsAdReady(), c.ready) << static_cast<int>(c.answer);
        std::vector<bool> results;
        ads.WatchAdd("DefaultRewardedVideo",
                     [&](const AddFinishResult& r) { results.push_back(r.Success); });
        // Two drains again, one for the scripted outcome of the show and one for the manager's
        // handling of it, including the next load.
        queue.Drain();
        queue.Drain();
        EXPECT_EQ(results, c.results) << static_cast<int>(c.answer);
        EXPECT_EQ(ads.IsAdReady(), c.ready) << "a new ad is ready again after the watch";
        if (c.answer == ScriptedAds::Answer::fail) {
            EXPECT_EQ(log.back(), "AD SHOW FAILED: scripted failure");
            EXPECT_EQ(ads.LogLines(), log);
        }
    }
    Globals::Reset();
}

TEST(ScriptedAdsService, ALoadWaitingForAnAnswerCompletesWhenAnAdIsScripted) {
    Globals::Reset();
    MainThreadQueue queue;
    ScriptedAds scripted(queue);
    AdsManager ads(scripted, queue, [](std::string_view) {});
    scripted.Set(ScriptedAds::Answer::ready);
    ads.Start("r", "b");
    queue.Drain();
    queue.Drain();
    EXPECT_TRUE(ads.IsAdReady());
    // Takes effect at once, even for an ad that had already loaded.
    scripted.Set(ScriptedAds::Answer::none);
    EXPECT_FALSE(ads.IsAdReady()) << "none: no ad is ever ready";
    // Starts as true so that a false afterwards proves the callback ran, and ran without a drain.
    bool success = true;
    ads.WatchAdd("DefaultRewardedVideo", [&](const AddFinishResult& r) { success = r.Success; });
    EXPECT_FALSE(success);
    scripted.Set(ScriptedAds::Answer::succeed);
    // No drain comes between Set and this check, so the waiting load must be completed inside Set
    // or by the time readiness is asked for.
    EXPECT_TRUE(ads.IsAdReady()) << "the load started by the watch is answered now";
    Globals::Reset();
}

}  // namespace
}  // namespace ashgrove
