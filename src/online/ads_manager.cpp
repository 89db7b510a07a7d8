/*
 * Loads and shows a banner and a rewarded ad through an AdsService, and reports the outcome of a
 * watch to a callback. Start initialises the service; its answer sets Globals::AdsInitialized and
 * requests the first rewarded ad, and until then IsAdReady is false and the banner calls of
 * AdsManager do nothing. Reactions to the service's events go through the main thread queue and
 * are dropped once their receiver is gone. Spent or failed rewarded ads are replaced by a new
 * request, so one is being loaded ahead of the next watch.
 */
#include "online/ads_manager.h"

#include <utility>

#include "core/globals.h"
#include "platform/main_thread_queue.h"

namespace ashgrove {
namespace {

constexpr std::size_t kKeptLines = 50;

// Every line is kept for the state dump; a given sink sees it too.
LogLine Keeping(std::shared_ptr<std::vector<std::string>> lines, LogLine sink) {
    return [lines = std::move(lines), sink = std::move(sink)](std::string_view line) {
        // The oldest line goes first: the 51st line pushes out the 1st. The list is shared, so
        // copies of this logger all write to the same one.
        if (lines->size() == kKeptLines) lines->erase(lines->begin());
        lines->emplace_back(line);
        if (sink) sink(line);
    };
}

// A notification may arrive on any thread and after its receiver is gone: the reaction runs on
// the main thread, and only while the receiver lives.
std::function<void()> Posted(MainThreadQueue& queue, std::weak_ptr<const void> alive,
                             std::function<void()> reaction) {
    // The lifetime is checked when the queued job runs, not when it is posted, because the
    // receiver may be destroyed in between. The queue is held by reference and must outlive these
    // callbacks.
    return [&queue, alive = std::move(alive), reaction = std::move(reaction)] {
        queue.Post([alive, reaction] {
            if (!alive.expired()) reaction();
        });
    };
}

}  // namespace

AdsManagerBanner::AdsManagerBanner(AdsService& service, MainThreadQueue& queue, LogLine log)
    : service_(service), queue_(queue), log_(std::move(log)) {}

AdsManagerBanner::~AdsManagerBanner() {
    // Ending the lifetime first makes any event raised by destroying the view, or still waiting in
    // the queue, come to nothing.
    lifetime_.End();
    Destroy();
}

std::function<void()> AdsManagerBanner::OnMain(std::function<void()> reaction) {
    return Posted(queue_, lifetime_.Watch(), std::move(reaction));
}

void AdsManagerBanner::Init(const std::string& _adUnitIdBanner) {
    adUnitIdBanner = _adUnitIdBanner;
    RequestBanner();
}

void AdsManagerBanner::RequestBanner() {
    BannerEvents events;
    events.loaded = OnMain([this] { Log("HandleAdLoaded event received"); });
    events.failedToLoad = [this, alive = lifetime_.Watch()](const std::string& error) {
        // The error text is copied into the job, since the reference may no longer be valid when
        // the job runs.
        queue_.Post([this, alive, error] {
            if (!alive.expired()) Log("BANNER AD LOAD FAILED: " + error);
        });
    };
    events.opening = OnMain([this] { Log("HandleAdOpened event received"); });
    events.closed = OnMain([this] { Log("HandleAdClosed event received"); });
    // A repeated request releases the old view before making a new one. If the service returns
    // none, Show and Hide quietly do nothing.
    if (bannerView) bannerView->Destroy();
    bannerView = service_.CreateBanner(adUnitIdBanner, std::move(events));
    if (bannerView) bannerView->Load();
}

void AdsManagerBanner::Show() {
    if (bannerView) bannerView->Show();
}

void AdsManagerBanner::Hide() {
    if (bannerView) bannerView->Hide();
}

void AdsManagerBanner::Destroy() {
    if (!bannerView) return;
    bannerView->Destroy();
    bannerView.reset();
}

AdsManager::AdsManager(AdsService& service, MainThreadQueue& queue, LogLine log)
    : banner(service, queue, {}),
      service_(service),
      queue_(queue),
      lines_(std::make_shared<std::vector<std::string>>()),
      log_(Keeping(lines_, std::move(log))) {
    // The banner is constructed with an empty logger and given the shared one here, so its lines
    // join the same kept list.
    banner.log_ = log_;
    instance = this;
}

AdsManager::~AdsManager() {
    lifetime_.End();
    if (rewardedAd) rewardedAd->Destroy();
    if (instance == this) instance = nullptr;
}

void AdsManager::Log(std::string_view line) const {
    log_(line);
}

std::function<void()> AdsManager::OnMain(std::function<void()> reaction) {
    return Posted(queue_, lifetime_.Watch(), std::move(reaction));
}

std::function<void(const std::string&)> AdsManager::OnMainWithError(
    std::function<void(const std::string&)> reaction) {
    return [this, alive = lifetime_.Watch(),
            reaction = std::move(reaction)](const std::string& error) {
        queue_.Post([alive, reaction, error] {
            if (!alive.expired()) reaction(error);
        });
    };
}

void AdsManager::Start(const std::string& _adUnitIdRewarded, const std::string& _adUnitIdBanner) {
    // The id is stored before Initialize because the reaction to it requests an ad with that id.
    adUnitIdRewarded = _adUnitIdRewarded;
    service_.Initialize(OnMain([this] {
        Globals::AdsInitialized = true;
        RequestAndLoadRewardedAd();
    }));
    banner.Init(_adUnitIdBanner);
}

bool AdsManager::IsAdReady() const {
    return Globals::AdsInitialized && rewardedAd != nullptr && rewardedAd->IsLoaded();
}

void AdsManager::RequestAndLoadRewardedAd() {
    RewardedAdEvents events;
    events.loaded = OnMain([this] {
        if (onAdLoaded) onAdLoaded();
    });
    events.failedToLoad =
        OnMainWithError([this](const std::string& error) { Log("AD LOAD FAILED: " + error); });
    // An empty reaction rather than an unset one: calling an unset std::function throws.
    events.opening = [] {};
    events.failedToShow = OnMainWithError([this](const std::string& error) {
        Log("AD SHOW FAILED: " + error);
        // The next ad is requested before the failure is reported, so a callback that starts
        // another watch finds the new ad in place, not the failed one.
        RequestAndLoadRewardedAd();
        FinishAdProcess(false);
    });
    events.userEarnedReward = OnMain([this] { FinishAdProcess(true); });
    events.closed = OnMain([this] { RequestAndLoadRewardedAd(); });
    // The replaced ad is released: a provider's ad object holds its card and timers.
    if (rewardedAd) rewardedAd->Destroy();
    rewardedAd = service_.CreateRewardedAd(adUnitIdRewarded, std::move(events));
    if (rewardedAd) rewardedAd->Load();
}

void AdsManager::WatchAdd(const std::string& placement,
                          OnAdFinishedCallback _onAdFinishedCallback) {
    (void)placement;
    onAdFinishedCallback = std::move(_onAdFinishedCallback);
    addFinishResult.Success = false;
    if (IsAdReady()) {
        rewardedAd->Show();
        return;
    }
    // With no ad ready, a new one is requested for a later try and the failure is reported at
    // once, so the callback runs before WatchAdd returns.
    RequestAndLoadRewardedAd();
    FinishAdProcess(false);
}

void AdsManager::FinishAdProcess(bool result) {
    addFinishResult.Success = result;
    // A copy: the callback may start the next watch, which replaces the current one.
    OnAdFinishedCallback callback = onAdFinishedCallback;
    if (callback) callback(addFinishResult);
}

void AdsManager::ShowBannerAd() {
    if (Globals::AdsInitialized) banner.Show();
}

void AdsManager::HideBannerAd() {
    if (Globals::AdsInitialized) banner.Hide();
}

}  // namespace ashgrove
