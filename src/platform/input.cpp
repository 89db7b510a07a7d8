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

// `centre` and `scale` are the node's world position and scale.
bool Contains(const Node& n, Vec3 centre, Vec3 scale, Vec2 p) {
    float halfW = n.size.x * std::fabs(scale.x) * 0.5f;
    float halfH = n.size.y * std::fabs(scale.y) * 0.5f;
    return p.x >= centre.x - halfW && p.x <= centre.x + halfW && p.y >= centre.y - halfH &&
           p.y <= centre.y + halfH;
}

// Children draw over their parent and later siblings over earlier ones, so the search runs
// backwards through the draw order. Children that are inactive or hold nothing that can take
// taps are passed over unvisited. The world transform is carried down the search, one step
// per level, as Node::WorldTransform takes it.
Node* HitIn(Node& n, Vec2 p, Vec3 centre, Vec3 scale) {
    const auto& children = n.Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Node& child = **it;
        if (!child.ActiveSelf() || child.TapPartsBelow() == 0) continue;
        Vec3 childCentre = centre, childScale = scale;
        child.ApplyLocalTransform(childCentre, childScale);
        // A child that is the only part of its subtree able to take taps (a tile) is tried
        // where it stands, without a walk through its children.
        if (child.TapPartsBelow() == 1 && child.MayTakeTaps()) {
            if (TakesTaps(child) && Contains(child, childCentre, childScale, p)) return &child;
            continue;
        }
        if (Node* hit = HitIn(child, p, childCentre, childScale)) return hit;
    }
    return TakesTaps(n) && Contains(n, centre, scale, p) ? &n : nullptr;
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
    Vec3 centre, scale;
    root_.WorldTransform(centre, scale);
    return HitIn(root_, point, centre, scale);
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
