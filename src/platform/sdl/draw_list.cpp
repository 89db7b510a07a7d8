/*
 * Flattens a node tree into a list of draw items, then reduces such lists to hashes and keys so
 * that two frames can be compared cheaply. The walk is depth first and puts a node before its
 * children, so list order is paint order. Draw items only borrow their nodes, so they must be
 * hashed or summarized while the tree still stands. The summaries carry no node, and both the
 * change test and the static layer plan work on summaries alone, which lets them look back at
 * earlier frames.
 */
#include "platform/sdl/draw_list.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace ashgrove {
namespace {

struct WorldState {
    Vec3 position;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    float alpha = 1.0f;
    float rotation = 0.0f;
};

// The same composition as Node::WorldPosition / WorldScale / WorldAlpha, one step at a time.
WorldState ChildState(const WorldState& parent, const Node& n) {
    // With a parent at x 100 and scale 2, a child at local x 10 lands at 120. The parent's
    // rotation is added to the child's own but does not swing its offset round the parent.
    WorldState w;
    w.position = {parent.position.x + n.localPosition.x * parent.scale.x,
                  parent.position.y + n.localPosition.y * parent.scale.y,
                  parent.position.z + n.localPosition.z * parent.scale.z};
    w.scale = {n.localScale.x * parent.scale.x, n.localScale.y * parent.scale.y,
               n.localScale.z * parent.scale.z};
    w.alpha = parent.alpha * n.alpha;
    w.rotation = parent.rotation + n.rotation.z;
    return w;
}

constexpr const char* kButtonSprite = "button";

DrawItem ItemFor(DrawItem::Kind kind, const Node& n, const WorldState& w) {
    DrawItem item;
    item.kind = kind;
    item.node = &n;
    item.centre = {w.position.x, w.position.y};
    // A mirrored node (negative scale) keeps a positive extent; only the magnitude of the scale
    // counts here.
    item.size = {n.size.x * std::fabs(w.scale.x), n.size.y * std::fabs(w.scale.y)};
    item.rotation = w.rotation;
    item.alpha = w.alpha;
    return item;
}

// Adds the node's image, text and sparks in that order, then its children, so children paint over
// their parent. The active check is made before the call, by the loop below and by BuildDrawList
// for the root.
void Collect(const Node& n, const WorldState& w, std::vector<DrawItem>& out) {
    // A node that cannot be seen hides its whole subtree: alpha multiplies down.
    if (!(w.alpha > 0.0f)) return;
    if (const Image* img = n.image(); img && img->enabled) {
        DrawItem item = ItemFor(DrawItem::Kind::image, n, w);
        item.color = img->color * img->tint;
        // A standard button that cannot be pressed is drawn in its disabled colour, so that the
        // player sees it; tiles and other tap targets keep their own looks.
        if (const Button* b = n.button(); b && !b->interactable && img->sprite == kButtonSprite) {
            item.color = item.color * b->colors.disabledColor;
        }
        item.fillAmount = img->fillAmount;
        if (item.color.a > 0.0f) out.push_back(item);
    }
    if (const Text* txt = n.text(); txt && txt->enabled && !txt->text.empty()) {
        DrawItem item = ItemFor(DrawItem::Kind::text, n, w);
        item.color = txt->color * txt->tint;
        // Size 24 at a world scale of 0.5 gives 12; a text that shrinks below 1 is left out of the
        // list.
        item.fontSize = static_cast<float>(txt->fontSize) * std::fabs(w.scale.y);
        if (item.color.a > 0.0f && item.fontSize >= 1.0f) out.push_back(item);
    }
    if (const Particles* p = n.particles(); p && p->IsPlaying()) {
        out.push_back(ItemFor(DrawItem::Kind::sparks, n, w));
    }
    for (const auto& child : n.Children()) {
        if (child->ActiveSelf()) Collect(*child, ChildState(w, *child), out);
    }
}

class Hasher {
  public:
    void Bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    void Float(float f) { Bytes(&f, sizeof f); }
    void Text(std::string_view s) {
        // The length goes in first, so that neighbouring texts cannot run together: "ab", "c" and
        // "a", "bc" hash differently.
        const std::uint64_t size = s.size();
        Bytes(&size, sizeof size);
        Bytes(s.data(), s.size());
    }
    std::uint64_t Value() const { return h_; }

  private:
    std::uint64_t h_ = 14695981039346656037ull;
};

}  // namespace

// The root's local values serve as its world values, so it should have no parent that matters. An
// inactive root gives an empty list.
std::vector<DrawItem> BuildDrawList(const Node& root) {
    std::vector<DrawItem> out;
    if (!root.ActiveSelf()) return out;
    WorldState top;
    top.position = root.localPosition;
    top.scale = root.localScale;
    top.alpha = root.alpha;
    top.rotation = root.rotation.z;
    Collect(root, top, out);
    return out;
}

std::uint64_t HashDrawList(const std::vector<DrawItem>& items, bool withSparkTime) {
    Hasher h;
    for (const DrawItem& item : items) {
        const int kind = static_cast<int>(item.kind);
        h.Bytes(&kind, sizeof kind);
        // The node's address is part of the hash, so a result is only meaningful within the same
        // run of the program.
        h.Bytes(&item.node, sizeof item.node);
        for (float f : {item.centre.x, item.centre.y, item.size.x, item.size.y, item.rotation,
                        item.alpha, item.color.r, item.color.g, item.color.b, item.color.a,
                        item.fillAmount, item.fontSize}) {
            h.Float(f);
        }
        if (item.kind == DrawItem::Kind::image) h.Text(item.node->image()->sprite);
        if (item.kind == DrawItem::Kind::text) h.Text(item.node->text()->text);
        if (item.kind == DrawItem::Kind::sparks && withSparkTime) {
            h.Float(item.node->particles()->Elapsed());
        }
    }
    return h.Value();
}

// Place and size stay out of the key, because CompareDrawLists has to measure how far they moved
// rather than just see that they differ.
std::vector<DrawnItem> SummarizeDrawList(const std::vector<DrawItem>& items) {
    std::vector<DrawnItem> out;
    out.reserve(items.size());
    for (const DrawItem& item : items) {
        Hasher h;
        const int kind = static_cast<int>(item.kind);
        h.Bytes(&kind, sizeof kind);
        h.Bytes(&item.node, sizeof item.node);
        DrawnItem d;
        d.centre = item.centre;
        d.size = item.size;
        if (item.kind == DrawItem::Kind::sparks) {
            const Particles& p = *item.node->particles();
            // A burst (a hit, a reveal) is part of what happens and plays at the full rate;
            // a looping effect is decoration, wherever it stands.
            d.loopingSparks = p.looping;
            h.Float(p.looping ? 0.0f : p.Elapsed());
            // With a constant time in the key and a zeroed rect, a looping effect that moves about
            // never makes the frame live.
            if (p.looping) d.centre = d.size = {};
        } else {
            for (float f : {item.rotation, item.alpha, item.color.r, item.color.g, item.color.b,
                            item.color.a, item.fillAmount, item.fontSize}) {
                h.Float(f);
            }
            if (item.kind == DrawItem::Kind::image) h.Text(item.node->image()->sprite);
            if (item.kind == DrawItem::Kind::text) h.Text(item.node->text()->text);
        }
        d.key = h.Value();
        out.push_back(d);
    }
    return out;
}

DrawChange CompareDrawLists(const std::vector<DrawnItem>& drawn, const std::vector<DrawnItem>& now,
                            float drift) {
    if (drawn.size() != now.size()) return DrawChange::live;
    DrawChange change = DrawChange::none;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const DrawnItem& a = drawn[i];
        const DrawnItem& b = now[i];
        if (a.key != b.key) return DrawChange::live;
        if (b.loopingSparks) {
            change = DrawChange::decoration;
            continue;
        }
        // The largest change on a single axis, not a distance. With a drift of 1, a move of 0.4 is
        // decoration and a move of 1.0 is live. Against an unchanged `drawn` list, small moves add
        // up until they reach the limit.
        const float moved =
            std::max({std::fabs(a.centre.x - b.centre.x), std::fabs(a.centre.y - b.centre.y),
                      std::fabs(a.size.x - b.size.x), std::fabs(a.size.y - b.size.y)});
        if (moved >= drift) return DrawChange::live;
        if (moved > 0.0f) change = DrawChange::decoration;
    }
    return change;
}

namespace {

// The same picture in the same place; a looping effect's sparks are never the same.
bool StandsStill(const DrawnItem& a, const DrawnItem& b) {
    return !a.loopingSparks && !b.loopingSparks && a.key == b.key && a.centre.x == b.centre.x &&
           a.centre.y == b.centre.y && a.size.x == b.size.x && a.size.y == b.size.y;
}

std::size_t CommonRun(const std::vector<DrawnItem>& a, const std::vector<DrawnItem>& b,
                      std::size_t most) {
    std::size_t n = 0;
    while (n < most && n < a.size() && n < b.size() && StandsStill(a[n], b[n])) ++n;
    return n;
}

}  // namespace

// Call it once per frame, as each call replaces the remembered frame. For five items that never
// move: the first call finds no run, the second finds 5, the third finds 5 again and asks for a
// rebuild, and the fourth copies the layer.
StaticLayerPlan::Step StaticLayerPlan::Next(const std::vector<DrawnItem>& frame) {
    const std::size_t run = CommonRun(last_, frame, frame.size());
    stableFrames_ = run == lastRun_ ? stableFrames_ + 1 : 0;
    lastRun_ = run;
    last_ = frame;
    Step step;
    // The layer still shows the frame's first items exactly: it is copied.
    if (!layer_.empty() && CommonRun(layer_, frame, layer_.size()) == layer_.size()) {
        step.layered = layer_.size();
    } else {
        // One changed item drops the whole layer, even if its first items still match; a shorter
        // one may be built just below.
        layer_.clear();
    }
    // A longer still run, settled for a frame, is worth a new layer.
    if (run >= kFewestItems && run > step.layered && stableFrames_ >= 1) {
        layer_.assign(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(run));
        step.layered = run;
        step.rebuild = true;
    }
    return step;
}

// The run history stays, so the next call can ask for a rebuild at once if the run is still
// settled.
void StaticLayerPlan::Drop() {
    layer_.clear();
}

bool DrawListAnimates(const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
        if (item.kind == DrawItem::Kind::sparks) return true;
    }
    return false;
}

}  // namespace ashgrove
