#include "platform/widgets.h"

#include <algorithm>

namespace ashgrove {

void Particles::Play() {
    playing_ = true;
    elapsed_ = 0.0f;
    ++playCount_;
}

void Particles::Stop() {
    playing_ = false;
}

void Particles::Advance(float deltaTime) {
    if (!playing_) return;
    elapsed_ += deltaTime;
    if (!looping && elapsed_ >= duration) playing_ = false;
}

void Animator::AddState(std::string name) {
    if (HasState(name)) return;
    if (states_.empty()) current_ = name;
    states_.push_back(std::move(name));
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

bool Animator::HasState(const std::string& name) const {
    return std::find(states_.begin(), states_.end(), name) != states_.end();
}

bool Animator::Play(const std::string& state) {
    if (!HasState(state)) return false;
    current_ = state;
    return true;
}

bool Animator::SetTrigger(const std::string& trigger) {
    // A transition from the current state wins over one from any state.
    const Transition* chosen = nullptr;
    for (const auto& t : transitions_) {
        if (t.trigger != trigger) continue;
        if (t.from == current_) {
            chosen = &t;
            break;
        }
        if (t.from.empty() && !chosen) chosen = &t;
    }
    if (!chosen || !HasState(chosen->to)) return false;
    current_ = chosen->to;
    return true;
}

}  // namespace ashgrove
