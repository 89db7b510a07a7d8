#include "online/scripted_ads.h"

#include "platform/main_thread_queue.h"

namespace ashgrove {

bool ScriptedAds::Parse(std::string_view word, Answer& out) {
    if (word == "none") out = Answer::none;
    else if (word == "ready") out = Answer::ready;
    else if (word == "succeed") out = Answer::succeed;
    else if (word == "fail") out = Answer::fail;
    else return false;
    return true;
}

void ScriptedAds::WatchAd(std::function<void(bool success)> done) {
    if (!done) return;
    ++watched_;
    const bool success = answer_ == Answer::ready || answer_ == Answer::succeed;
    queue_.Post([done = std::move(done), success] { done(success); });
}

}  // namespace ashgrove
