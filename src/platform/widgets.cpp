/*
 * Gives switches, particle effects and animation state machines their behaviour. A switch reports
 * a real change to the node that owns it. A particle effect keeps time lazily: it remembers the
 * clock frame it was last synced to, and reading its time or playing state first adds the frames
 * passed since, which is why const methods write mutable fields. Playing lists an effect that has
 * an owner; unlisting settles the owed frames and cuts it off from the clock. An animator holds
 * its current state as an index, moved by name or by trigger.
 */
#include "platform/widgets.h"

#include <algorithm>

#include "platform/node.h"

namespace ashgrove {

TapSwitch& TapSwitch::operator=(bool on) {
    if (on != on_) {
        // Stored before the node is told, so that a refresh that reads the switch finds the new
        // value.
        on_ = on;
        if (owner_) owner_->RefreshTapPart();
    }
    return *this;
}

Particles::Particles(const Particles& other)
    : duration(other.duration),
      looping(other.looping),
      playing_(other.IsPlaying()),
      elapsed_(other.Elapsed()),
      playCount_(other.playCount_) {}

Particles& Particles::operator=(const Particles& other) {
    duration = other.duration;
    looping = other.looping;
    playing_ = other.IsPlaying();
    elapsed_ = other.Elapsed();
    playCount_ = other.playCount_;
    // The state taken over replaces whatever this effect owed.
    if (clock_) syncedAt_ = clock_->frames;
    return *this;
}

Particles::~Particles() {
    // With the clock dropped first, the catch-up inside Unlist does nothing, so a dying effect
    // computes no owed frames.
    clock_ = nullptr;
    Unlist();
}

void Particles::List() {
    if (listed_ || !owner_) return;
    listed_ = true;
    ++listings_;
    Listed().push_back(this);
}

void Particles::Unlist() {
    // Comes before the listed check, because an effect outside the list has to leave the clock
    // too.
    Detach();
    if (!listed_) return;
    listed_ = false;
    std::vector<Particles*>& listed = Listed();
    if (auto it = std::find(listed.begin(), listed.end(), this); it != listed.end()) {
        *it = listed.back();
        listed.pop_back();
    }
}

void Particles::CatchUpNow() const {
    const std::int64_t frames = clock_->frames - syncedAt_;
    syncedAt_ = clock_->frames;
    AddFrames(frames, clock_->step);
}

void Particles::Detach() const {
    CatchUp();
    clock_ = nullptr;
}

void Particles::Play() {
    // The time owed from before starts again from nothing.
    if (clock_) syncedAt_ = clock_->frames;
    playing_ = true;
    elapsed_ = 0.0f;
    ++playCount_;
    List();
}

void Particles::Stop() {
    CatchUp();
    playing_ = false;
}

void Particles::AddFrames(std::int64_t frames, float deltaTime) const {
    // The same additions as one frame at a time, on a local copy of the time; four frames a
    // round, which halves the loop's own upkeep.
    if (!playing_) return;
    // Each float addition rounds, so a single frames * deltaTime could end on a slightly different
    // time.
    float elapsed = elapsed_;
    std::int64_t i = 0;
    if (looping) {
        for (; i + 4 <= frames; i += 4) {
            elapsed += deltaTime;
            elapsed += deltaTime;
            elapsed += deltaTime;
            elapsed += deltaTime;
        }
        for (; i < frames; ++i) elapsed += deltaTime;
    } else {
        // Whether the frame's addition reaches the end; the later ones of its round do not run.
        const auto ends = [&] {
            elapsed += deltaTime;
            return elapsed >= duration;
        };
        bool ended = false;
        // With duration 1, step 0.25 and 10 frames from 0, the fourth addition reaches 1.0, the
        // rest are skipped and the elapsed time stays at 1.0.
        for (; !ended && i + 4 <= frames; i += 4) ended = ends() || ends() || ends() || ends();
        for (; !ended && i < frames; ++i) ended = ends();
        if (ended) playing_ = false;
    }
    elapsed_ = elapsed;
}

std::int64_t Particles::AdvancesUntilStopped(float deltaTime, std::int64_t horizon) const {
    CatchUp();
    if (!playing_) return 0;
    if (looping) return horizon;
    float elapsed = elapsed_;
    for (std::int64_t k = 1; k <= horizon; ++k) {
        elapsed += deltaTime;
        // From 0.5 with step 0.25 and duration 1 the answer is 2. A result equal to the horizon
        // can also mean that the effect is still playing by then.
        if (elapsed >= duration) return k;
    }
    return horizon;
}

void Animator::AddState(std::string name) {
    if (HasState(name)) return;
    if (states_.empty()) current_ = 0;
    states_.push_back(std::move(name));
}

void Animator::AddTransition(std::string from, std::string trigger, std::string to) {
    transitions_.push_back({std::move(from), std::move(trigger), std::move(to)});
}

const std::string& Animator::NoState() {
    static const std::string none;
    return none;
}

std::size_t Animator::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (states_[i] == name) return i;
    }
    return kNoState;
}

bool Animator::HasState(std::string_view name) const {
    return IndexOf(name) != kNoState;
}

bool Animator::Play(std::string_view state) {
    const std::size_t i = IndexOf(state);
    if (i == kNoState) return false;
    current_ = i;
    ++stateChanges_;
    return true;
}

bool Animator::SetTrigger(std::string_view trigger) {
    // A transition from the current state wins over one from any state.
    const std::string& current = CurrentState();
    const Transition* chosen = nullptr;
    for (const auto& t : transitions_) {
        if (t.trigger != trigger) continue;
        if (t.from == current) {
            chosen = &t;
            break;
        }
        // Only remembered while the scan goes on, since a later transition from the current state
        // still replaces it. Among several any-state transitions the first added wins.
        if (t.from.empty() && !chosen) chosen = &t;
    }
    if (!chosen) return false;
    const std::size_t i = IndexOf(chosen->to);
    if (i == kNoState) return false;
    current_ = i;
    ++stateChanges_;
    return true;
}

}  // namespace ashgrove
