#include "platform/input.h"

#include <algorithm>
#include <cmath>

namespace ashgrove {
namespace {

bool TakesTaps(const Node& n) {
    if (n.size.x <= 0.0f || n.size.y <= 0.0f) return false;
    if (n.button()) return true;
    if (const Image* img = n.image()) {
        if (img->enabled && img->raycastTarget &&
            (img->alphaHitThreshold <= 0.0f || img->color.a >= img->alphaHitThreshold)) {
            return true;
        }
    }
    const Text* txt = n.text();
    return txt && txt->enabled && txt->raycastTarget;
}

bool Contains(const Node& n, Vec2 p) {
    Vec3 c = n.WorldPosition();
    Vec3 s = n.WorldScale();
    float halfW = n.size.x * std::fabs(s.x) * 0.5f;
    float halfH = n.size.y * std::fabs(s.y) * 0.5f;
    return p.x >= c.x - halfW && p.x <= c.x + halfW && p.y >= c.y - halfH && p.y <= c.y + halfH;
}

// Children draw over their parent and later siblings over earlier ones, so the search runs
// backwards through the draw order. Children that are inactive or hold nothing that can take
// taps are passed over unvisited.
Node* HitIn(Node& n, Vec2 p) {
    const auto& children = n.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node& child = **it;
        if (!child.ActiveSelf() || child.TapPartsBelow() == 0) continue;
        if (Node* hit = HitIn(child, p)) return hit;
    }
    return TakesTaps(n) && Contains(n, p) ? &n : nullptr;
}

// The button a tap on this node reaches: its own, or the nearest one above it.
Node* ButtonOwner(Node* n) {
    for (; n; n = n->Parent()) {
        if (n->button()) return n;
    }
    return nullptr;
}

}  // namespace

const char* TapResultName(TapResult result) {
    switch (result) {
        case TapResult::ok:
            return "ok";
        case TapResult::notFound:
            return "not found";
        case TapResult::hidden:
            return "hidden";
        case TapResult::notTappable:
            return "not tappable";
        case TapResult::notInteractable:
            return "not interactable";
        case TapResult::blocked:
            return "blocked";
        case TapResult::covered:
            return "covered";
        case TapResult::missed:
            return "missed";
    }
    return "unknown";
}

Node* Input::HitTest(Vec2 point) const {
    if (!root_.ActiveInHierarchy() || root_.TapPartsBelow() == 0) return nullptr;
    return HitIn(root_, point);
}

void Input::AddBlocker(Node& node) {
    NodeRef ref(node);
    if (std::find(blockers_.begin(), blockers_.end(), ref) == blockers_.end()) {
        blockers_.push_back(ref);
    }
}

void Input::RemoveBlocker(Node& node) {
    std::erase_if(blockers_, [&](const NodeRef& r) { return r.get() == &node || !r; });
}

bool Input::Blocked() const {
    return std::any_of(blockers_.begin(), blockers_.end(), [](const NodeRef& r) {
        Node* n = r.get();
        return n && n->ActiveInHierarchy();
    });
}

TapOutcome Input::Deliver(Node& hit) {
    Node* owner = ButtonOwner(&hit);
    if (!owner) return {TapResult::ok, &hit};
    Button& button = *owner->button();
    if (!button.interactable) return {TapResult::notInteractable, owner};
    // A copy: the click may destroy the button that holds the function.
    auto onClick = button.onClick;
    if (onClick) onClick();
    return {TapResult::ok, owner};
}

TapOutcome Input::Tap(Vec2 point) {
    if (Blocked()) return {TapResult::blocked, nullptr};
    Node* hit = HitTest(point);
    if (!hit) return {TapResult::missed, nullptr};
    return Deliver(*hit);
}

TapOutcome Input::TapNode(std::string_view path) {
    Node* node = root_.Find(path);
    if (!node) return {TapResult::notFound, nullptr};
    return TapNode(*node);
}

TapOutcome Input::TapNode(Node& node) {
    if (!node.ActiveInHierarchy()) return {TapResult::hidden, &node};
    if (!TakesTaps(node)) return {TapResult::notTappable, &node};
    if (Blocked()) return {TapResult::blocked, nullptr};
    Vec3 centre = node.WorldPosition();
    Node* hit = HitTest({centre.x, centre.y});
    if (hit != &node && ButtonOwner(hit) != &node) return {TapResult::covered, hit};
    if (node.button() && !node.button()->interactable) {
        return {TapResult::notInteractable, &node};
    }
    return Deliver(*hit);
}

void Input::BeginFrame() {
    backThisFrame_ = backPending_;
    backPending_ = false;
}

}  // namespace ashgrove
