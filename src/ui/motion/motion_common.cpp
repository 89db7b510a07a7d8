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

void RunOnce(std::function<void()>& slot) {
    auto fn = std::move(slot);
    slot = nullptr;
    if (fn) fn();
}

void SetActiveIfAlive(const NodeRef& node, bool active) {
    if (Node* n = node.get()) n->SetActive(active);
}

}  // namespace ashgrove
