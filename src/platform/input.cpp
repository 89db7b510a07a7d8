#include "platform/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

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

// A node's world position and scale in the plane of the canvas. A tap has no depth, and the x
// and y of a world transform never depend on z, so the hit test carries these four only.
struct Place {
    float x, y, scaleX, scaleY;
};

// The same step as Node::ApplyLocalTransform, in x and y.
Place Below(Place parent, const Node& child) {
    return {parent.x + child.localPosition.x * parent.scaleX,
            parent.y + child.localPosition.y * parent.scaleY, parent.scaleX * child.localScale.x,
            parent.scaleY * child.localScale.y};
}

// Where the search starts: the input's root is the top of its tree, but for a subtree handed
// to it, whose place is taken as Node::WorldTransform takes it.
Place PlaceOfRoot(const Node& root) {
    if (!root.Parent()) {
        return {root.localPosition.x, root.localPosition.y, root.localScale.x, root.localScale.y};
    }
    Vec3 origin, scale;
    root.WorldTransform(origin, scale);
    return {origin.x, origin.y, scale.x, scale.y};
}

// Whether the node's rect, placed at `at`, holds the point. Most rects miss on x already, so
// y is only worked out after that.
bool Covers(const Node& n, Place at, Vec2 p) {
    const float halfW = n.size.x * std::fabs(at.scaleX) * 0.5f;
    if (!(p.x >= at.x - halfW && p.x <= at.x + halfW)) return false;
    const float halfH = n.size.y * std::fabs(at.scaleY) * 0.5f;
    return p.y >= at.y - halfH && p.y <= at.y + halfH;
}

// Covers(n, Below(parent, n), p) for a node tried on its own: most of them miss on x, so the
// place in y is only worked out for those that do not. Tried for most entries of a search, so
// the call would cost more than the test.
[[gnu::always_inline]] inline bool CoversLeaf(const Node& n, const Place& parent, const Vec2& p) {
    const float x = parent.x + n.localPosition.x * parent.scaleX;
    const float halfW = n.size.x * std::fabs(parent.scaleX * n.localScale.x) * 0.5f;
    if (!(p.x >= x - halfW && p.x <= x + halfW)) return false;
    const float y = parent.y + n.localPosition.y * parent.scaleY;
    const float halfH = n.size.y * std::fabs(parent.scaleY * n.localScale.y) * 0.5f;
    return p.y >= y - halfH && p.y <= y + halfH;
}

Node* HitIn(Node& from, const Vec2& p, Place at);

// Searches the tap children of `parent` (placed at `at`) from `begin` on, latest drawn first:
// a lone part is tried where it stands, any other child searched with its subtree. Most
// entries are lone parts that miss, so the lists and the place are read once into locals and
// each such entry costs its test alone; a list of lone parts only (a grid of tiles) is not even
// asked which kind each one is.
[[gnu::always_inline]] inline Node* HitAmong(const Node& parent, std::size_t begin, const Place& at,
                                             const Vec2& p) {
    const auto& list = parent.TapChildren();
    Node* const* children = list.data();
    const std::size_t end = list.size();
    const Place place = at;
    const Vec2 point = p;
    if (parent.TapChildrenAllLone()) {
        for (std::size_t i = end; i-- > begin;) {
            Node& child = *children[i];
            if (CoversLeaf(child, place, point) && TakesTaps(child)) return &child;
        }
        return nullptr;
    }
    const char* lone = parent.TapChildrenLone().data();
    for (std::size_t i = end; i-- > begin;) {
        Node& child = *children[i];
        if (lone[i]) {
            if (CoversLeaf(child, place, point) && TakesTaps(child)) return &child;
        } else if (Node* hit = HitIn(child, point, Below(place, child))) {
            return hit;
        }
    }
    return nullptr;
}

// Children draw over their parent and later siblings over earlier ones, so the search runs
// backwards through the draw order. Only the children that hold something able to take taps
// are visited. The place is carried down the search, one step per level, as
// Node::WorldTransform takes it. Both tests are free of side effects, so the cheap one that
// rejects most nodes (the rect) goes first.
Node* HitIn(Node& from, const Vec2& p, Place at) {
    // A node that takes no taps itself, over a single child that is not a lone part, answers
    // what that child answers: the search goes straight down such chains without a call.
    Node* n = &from;
    for (const std::vector<Node*>* only = &n->TapChildren();
         only->size() == 1 && !n->TapChildrenLone()[0] && !n->CountedAsTapPart();
         only = &n->TapChildren()) {
        n = only->front();
        at = Below(at, *n);
    }
    if (Node* hit = HitAmong(*n, 0, at, p)) return hit;
    // A node able to take taps is counted as such, and most nodes on the way are not.
    return n->CountedAsTapPart() && Covers(*n, at, p) && TakesTaps(*n) ? n : nullptr;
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
    return HitIn(root_, point, PlaceOfRoot(root_));
}

// What the full search visits before it comes to the node is what is drawn over it: the node's
// own subtree, and at every level of its chain below the root the siblings drawn after the
// chain. Those are searched in the full search's order, with the places it would carry, so a
// hit among them is its answer. Without one, the answer lies under the node unless the node
// takes the tap itself, and the full search finds it. The centre comes from the same places,
// so it costs no walk of its own to the root.
Node* Input::HitTestCentreOf(Node& node) const {
    if (!root_.ActiveInHierarchy() || root_.TapPartsBelow() == 0) return nullptr;
    // The node's chain up to the root, which is chain[depth]; a scene is far shallower.
    constexpr std::size_t kMaxDepth = 32;
    std::array<const Node*, kMaxDepth + 1> chain;
    std::size_t depth = 0;
    for (const Node* n = &node; n != &root_; n = n->Parent()) {
        if (!n || depth == kMaxDepth) {
            const Vec3 centre = node.WorldPosition();
            return HitTest({centre.x, centre.y});
        }
        chain[depth++] = n;
    }
    chain[depth] = &root_;
    // places[i] is where chain[i] stands: taken from the root down, as the full search and
    // Node::WorldPosition take them, so the centre is the same point.
    std::array<Place, kMaxDepth + 1> places;
    places[depth] = PlaceOfRoot(root_);
    for (std::size_t i = depth; i-- > 0;) places[i] = Below(places[i + 1], *chain[i]);
    const Vec2 centre{places[0].x, places[0].y};
    if (depth == 0) return HitTest(centre);

    bool nodeLone = false;
    for (std::size_t i = depth; i-- > 0;) {
        const auto& children = chain[i + 1]->TapChildren();
        const auto& lone = chain[i + 1]->TapChildrenLone();
        const std::size_t k = chain[i]->TapIndexHint();
        // Off the list, or inside a part the full search tries on its own: it never comes to
        // the node.
        if (k >= children.size() || children[k] != chain[i]) return HitTest(centre);
        nodeLone = lone[k];
        if (nodeLone && i > 0) return HitTest(centre);
        // Most levels of a chain have nothing drawn after it.
        if (k + 1 == children.size()) continue;
        if (Node* hit = HitAmong(*chain[i + 1], k + 1, places[i + 1], centre)) return hit;
    }
    // The node itself, tried as the full search tries it.
    Node* hit = nodeLone
                    ? (CoversLeaf(node, places[1], centre) && TakesTaps(node) ? &node : nullptr)
                    : HitIn(node, centre, places[0]);
    return hit ? hit : HitTest(centre);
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
    for (const NodeRef& r : blockers_) {
        if (const Node* n = r.get(); n && n->ActiveInHierarchy()) return true;
    }
    return false;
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
    Node* hit = HitTestCentreOf(node);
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
