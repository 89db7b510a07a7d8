/*
 * Ties each behaviour to its engine's scheduler and optional node from construction to
 * destruction, passes switch changes on through ActivityChanged, and supplies the default answers
 * to the time jump.
 */
#include "platform/behaviour.h"

#include "platform/engine.h"

namespace ashgrove {

Behaviour::Behaviour(Engine& engine, Node* node) : engine_(engine), node_(node) {
    if (node_) node_->Attach(*this);
    engine_.scheduler.Add(this);
}

Behaviour::~Behaviour() {
    lifetime_.End();
    engine_.scheduler.Remove(this);
    if (node_) node_->Detach(*this);
}

bool Behaviour::NodeActive() const {
    return node_->ActiveInHierarchy();
}

void Behaviour::ActivityChanged() {
    engine_.scheduler.Refresh(this);
}

// The switch goes off as well because IsActiveAndEnabled counts a null node as active; with the
// node cleared, the destructor skips Detach.
void Behaviour::NodeGone() {
    enabled = false;
    node_ = nullptr;
}

Behaviour::EnabledFlag& Behaviour::EnabledFlag::operator=(bool on) {
    if (on != on_) {
        on_ = on;
        owner_.ActivityChanged();
    }
    return *this;
}

void Behaviour::Update(float) {
    engine_.scheduler.StopUpdates(this);
}

std::int64_t Behaviour::FramesBeforeDue(float, std::int64_t) const {
    return cosmetic ? kNeverDue : 0;
}

void Behaviour::SkipFrames(std::int64_t, float) {}

// A hook that follows never forces a stepped frame, since SkipFrames runs its function once for
// the whole batch: 50 skipped frames make one call.
std::int64_t UpdateHook::FramesBeforeDue(float deltaTime, std::int64_t horizon) const {
    if (kind_ == Kind::follows) return kNeverDue;
    return Behaviour::FramesBeforeDue(deltaTime, horizon);
}

void UpdateHook::SkipFrames(std::int64_t frames, float deltaTime) {
    // The first skipped frame sees the state the last stepped one left; later ones repeat it.
    if (kind_ == Kind::follows && frames > 0 && step_) step_(deltaTime);
}

}  // namespace ashgrove
