/*
 * Plays an advertising service whose behaviour follows answer_. Moving away from none in Set
 * releases a waiting initialisation and completes the load of current_, the ad that last asked for
 * one. Events go to the listeners through the main thread queue, not by direct call. Ads and
 * queued tasks watch alive_ through weak pointers to learn whether the service still exists.
 */
#include "online/scripted_ads.h"

#include "platform/main_thread_queue.h"

namespace ashgrove {

class ScriptedAds::Ad final : public RewardedAd {
  public:
    Ad(ScriptedAds& owner, RewardedAdEvents events)
        : owner_(owner), ownerAlive_(owner.alive_), events_(std::move(events)) {}
    ~Ad() override { Forget(); }

    void Load() override {
        if (ownerAlive_.expired()) return;
        // Registered even when the answer is none, so that Set can complete the load later. A
        // newer ad's load takes the place of an older one.
        owner_.current_ = this;
        if (owner_.answer_ != Answer::none) Answered();
    }
    bool IsLoaded() const override {
        // Going back to none makes a loaded ad unready without unloading it; with the next other
        // answer it is ready again.
        return loaded_ && !ownerAlive_.expired() && owner_.answer_ != Answer::none;
    }
    void Show() override {
        if (!IsLoaded()) {
            Raise(events_.failedToShow, "no ad loaded");
            return;
        }
        // Counts the scripted failure below too, but not a request refused for want of a loaded
        // ad.
        ++owner_.watched_;
        loaded_ = false;
        Raise(events_.opening);
        // The answer is read at the showing, not at the load: an ad loaded under ready fails if
        // fail was set since. A failure raises neither the reward nor closed.
        if (owner_.answer_ == Answer::fail) {
            Raise(events_.failedToShow, "scripted failure");
            return;
        }
        Raise(events_.userEarnedReward);
        Raise(events_.closed);
    }
    void Destroy() override {
        destroyed_ = true;
        Forget();
    }

    // A load that waited for an answer with an ad completes now.
    void Answered() {
        // Set calls this on every answer with an ad, so an ad that is already loaded must not
        // raise loaded again.
        if (destroyed_ || loaded_) return;
        loaded_ = true;
        Raise(events_.loaded);
    }

  private:
    // The game may release its ad after the service is gone.
    void Forget() {
        // The comparison keeps the release of an old ad from dropping a newer one that has
        // registered since.
        if (!ownerAlive_.expired() && owner_.current_ == this) owner_.current_ = nullptr;
    }
    void Raise(const std::function<void()>& event) {
        if (event) owner_.Post(event);
    }
    void Raise(const std::function<void(const std::string&)>& event, std::string error) {
        // Event and text are copied into the task, as the ad may be deleted before the queue runs
        // it.
        if (event) owner_.Post([event, error] { event(error); });
    }

    ScriptedAds& owner_;
    std::weak_ptr<char> ownerAlive_;
    RewardedAdEvents events_;
    bool loaded_ = false;
    bool destroyed_ = false;
};

class ScriptedAds::Banner final : public BannerView {
  public:
    Banner(ScriptedAds& owner, BannerEvents events)
        : owner_(owner), ownerAlive_(owner.alive_), events_(std::move(events)) {}
    void Load() override {
        if (events_.loaded && Alive()) owner_.Post(events_.loaded);
    }
    void Show() override {
        if (!Alive()) return;
        // Counts calls, so showing a banner that is already visible adds one too.
        ++owner_.bannerShows_;
        owner_.bannerShown_ = true;
    }
    void Hide() override {
        if (Alive()) owner_.bannerShown_ = false;
    }
    void Destroy() override { Hide(); }

  private:
    bool Alive() const { return !ownerAlive_.expired(); }

    ScriptedAds& owner_;
    std::weak_ptr<char> ownerAlive_;
    BannerEvents events_;
};

ScriptedAds::ScriptedAds(MainThreadQueue& queue) : queue_(queue) {}

ScriptedAds::~ScriptedAds() {
    alive_.reset();
}

// An unknown word returns false and leaves out as it was; the match is case-sensitive.
bool ScriptedAds::Parse(std::string_view word, Answer& out) {
    if (word == "none")
        out = Answer::none;
    else if (word == "ready")
        out = Answer::ready;
    else if (word == "succeed")
        out = Answer::succeed;
    else if (word == "fail")
        out = Answer::fail;
    else
        return false;
    return true;
}

void ScriptedAds::Set(Answer answer) {
    answer_ = answer;
    if (answer_ != Answer::none && pendingInit_) {
        // Posted before the ad's loaded event below, so the listener hears of the service first.
        Post(std::move(pendingInit_));
        // A moved-from function has no specified content; without the reset a later Set could post
        // it again.
        pendingInit_ = nullptr;
    }
    if (answer_ != Answer::none && current_ != nullptr) current_->Answered();
}

void ScriptedAds::Post(std::function<void()> task) {
    // The weak pointer drops tasks still queued when the service is destroyed.
    queue_.Post([alive = std::weak_ptr<char>(alive_), task = std::move(task)] {
        if (!alive.expired()) task();
    });
}

void ScriptedAds::WatchAd(std::function<void(bool success)> done) {
    if (!done) return;
    ++watched_;
    const bool success = answer_ == Answer::ready || answer_ == Answer::succeed;
    // Goes to the queue directly, not through Post: the task needs nothing from the service, so
    // done is answered even if the service is gone by then. The result is fixed at the call, and a
    // later Set does not change it.
    queue_.Post([done = std::move(done), success] { done(success); });
}

void ScriptedAds::Initialize(std::function<void()> done) {
    if (!done) return;
    // Without an answer there is no service yet: it becomes ready with the first answer.
    if (answer_ == Answer::none) {
        // One place only: a second call before the first answer replaces the earlier done.
        pendingInit_ = std::move(done);
        return;
    }
    Post(std::move(done));
}

std::unique_ptr<RewardedAd> ScriptedAds::CreateRewardedAd(const std::string&,
                                                          RewardedAdEvents events) {
    return std::make_unique<Ad>(*this, std::move(events));
}

std::unique_ptr<BannerView> ScriptedAds::CreateBanner(const std::string&, BannerEvents events) {
    return std::make_unique<Banner>(*this, std::move(events));
}

}  // namespace ashgrove
