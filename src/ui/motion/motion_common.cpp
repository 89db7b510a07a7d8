#include "ui/motion/motion_common.h"

#include "platform/behaviour.h"

namespace ashgrove {

namespace {

// The frame-by-frame sums of AdvanceProgress with its step worked out once: the step is the
// same every frame, so the sums come out bit for bit the same.
template <bool reachOne>
std::int64_t FramesBeforePassing(float t, float step, bool moves, std::int64_t horizon) {
    auto passed = [](float p) { return reachOne ? p >= 1.0f : p > 1.0f; };
    t = t + step;
    if (passed(t)) return 0;
    // Nothing moves on: the progress never passes 1 (a frame without time).
    if (!moves) return horizon;
    for (std::int64_t k = 1; k < horizon; ++k) {
        t = t + step;
        if (passed(t)) return k;
    }
    return horizon;
}

}  // namespace

std::int64_t ProgressFramesBefore(float t, float deltaTime, float duration, bool reachOne,
                                  std::int64_t horizon) {
    if (horizon <= 0) return horizon;
    // No duration: the first step ends it (AdvanceProgress gives 2).
    if (!(duration > 0.0f)) return 0;
    const float step = deltaTime / duration;
    // The end is far beyond the horizon: no walk needed.
    if (SumStaysBelowOne(t, step, horizon)) return horizon;
    const bool moves = deltaTime > 0.0f;
    return reachOne ? FramesBeforePassing<true>(t, step, moves, horizon)
                    : FramesBeforePassing<false>(t, step, moves, horizon);
}

float AdvanceProgressFrames(float t, float deltaTime, float duration, std::int64_t frames) {
    if (frames <= 0) return t;
    if (!(duration > 0.0f)) return 2.0f;
    const float step = deltaTime / duration;
    for (std::int64_t k = 0; k < frames; ++k) t = t + step;
    return t;
}

namespace {

template <bool reachOne>
float StepsBeforePassing(float t, float step, std::int64_t most) {
    for (std::int64_t k = 0; k < most; ++k) {
        const float next = t + step;
        if (reachOne ? next >= 1.0f : next > 1.0f) break;
        t = next;
    }
    return t;
}

}  // namespace

float ProgressBeforeLastUpdate(float t, float deltaTime, float duration, bool reachOne,
                               std::int64_t frames) {
    // No duration: the first Update ends it.
    if (frames <= 1 || !(duration > 0.0f)) return t;
    const float step = deltaTime / duration;
    return reachOne ? StepsBeforePassing<true>(t, step, frames - 1)
                    : StepsBeforePassing<false>(t, step, frames - 1);
}

namespace {

bool Quiet(const Node& n) {
    if (n.particles() != nullptr) return false;
    for (const auto& child : n.Children()) {
        if (child->GetBehaviour<Behaviour>() != nullptr || !Quiet(*child)) return false;
    }
    return true;
}

}  // namespace

bool RunsNothingBelow(const NodeRef& ref) {
    const Node* n = ref.get();
    return n == nullptr || Quiet(*n);
}

void RunOnce(std::function<void()>& slot) {
    auto fn = std::move(slot);
    slot = nullptr;
    if (fn) fn();
}

void SetActiveIfAlive(const NodeRef& node, bool active) {
    if (Node* n = node.get()) n->SetActive(active);
}

}  // namespace ashgrove
