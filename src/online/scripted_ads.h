#pragma once
// The rewarded-ad service as scripts, tests and the bot see it until the real ad provider is
// part of the game: whether an ad is ready and whether a watched ad pays. The answer of a watch
// arrives on the next frame, as a real ad's would arrive after it closed.
#include <functional>
#include <string_view>

namespace ashgrove {

class MainThreadQueue;

class ScriptedAds {
public:
    explicit ScriptedAds(MainThreadQueue& queue) : queue_(queue) {}

    enum class Answer { none, ready, succeed, fail };
    // none: no service (no ad button anywhere); ready: an ad is ready and pays when watched;
    // succeed / fail: an ad is ready and its watch reports that outcome.
    void Set(Answer answer) { answer_ = answer; }
    Answer Current() const { return answer_; }
    static bool Parse(std::string_view word, Answer& out);

    bool IsAdReady() const { return answer_ != Answer::none; }
    void WatchAd(std::function<void(bool success)> done);
    int Watched() const { return watched_; }

private:
    MainThreadQueue& queue_;
    Answer answer_ = Answer::none;
    int watched_ = 0;
};

}  // namespace ashgrove
