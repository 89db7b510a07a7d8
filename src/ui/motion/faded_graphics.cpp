/*
 * Overwrites alpha in place and keeps no earlier value, so a caller that wants the old one back
 * must remember it.
 */
#include "ui/motion/faded_graphics.h"

namespace ashgrove {

void SetFadedAlpha(const std::vector<NodeRef>& images, const std::vector<NodeRef>& texts,
                   const std::vector<NodeRef>& outlines, float alpha) {
    for (const NodeRef& ref : images) {
        // Alpha is set, not multiplied: passing 0.5 twice still leaves 0.5.
        if (Node* n = ref.get(); n && n->image()) n->image()->color.a = alpha;
    }
    for (const NodeRef& ref : texts) {
        if (Node* n = ref.get(); n && n->text()) n->text()->color.a = alpha;
    }
    for (const NodeRef& ref : outlines) {
        if (Node* n = ref.get(); n && n->outline()) n->outline()->effectColor.a = alpha;
    }
}

void SetActiveIfAlive(const NodeRef& node, bool active) {
    if (Node* n = node.get()) n->SetActive(active);
}

}  // namespace ashgrove
