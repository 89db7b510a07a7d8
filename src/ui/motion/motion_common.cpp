#include "ui/motion/motion_common.h"

namespace ashgrove {

void SetFadedAlpha(const std::vector<NodeRef>& images, const std::vector<NodeRef>& texts,
                   const std::vector<NodeRef>& outlines, float alpha) {
    for (const NodeRef& ref : images) {
        if (Node* n = ref.get(); n && n->image()) n->image()->color.a = alpha;
    }
    for (const NodeRef& ref : texts) {
        if (Node* n = ref.get(); n && n->text()) n->text()->color.a = alpha;
    }
    for (const NodeRef& ref : outlines) {
        if (Node* n = ref.get(); n && n->outline()) n->outline()->effectColor.a = alpha;
    }
}

float AdvanceProgress(float t, float deltaTime, float duration) {
    if (!(duration > 0.0f)) return 2.0f;
    return t + deltaTime / duration;
}

std::int64_t ProgressFramesBefore(float t, float deltaTime, float duration, bool reachOne,
                                  std::int64_t horizon) {
    for (std::int64_t k = 0; k < horizon; ++k) {
        t = AdvanceProgress(t, deltaTime, duration);
        if (reachOne ? t >= 1.0f : t > 1.0f) return k;
        // Nothing moves on: the progress never passes 1 (a frame without time).
        if (k == 0 && !(deltaTime > 0.0f) && duration > 0.0f) return horizon;
    }
    return horizon;
}

float AdvanceProgressFrames(float t, float deltaTime, float duration, std::int64_t frames) {
    for (std::int64_t k = 0; k < frames; ++k) t = AdvanceProgress(t, deltaTime, duration);
    return t;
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
