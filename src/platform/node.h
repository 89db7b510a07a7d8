#pragma once
// A node of the scene graph: a named element with a parent, owned children (creation order is
// draw order, later on top), an active flag, a local transform, an alpha, a rect size, the
// widgets it carries and the behaviours it owns. Backends draw it; tests read it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/lifetime.h"
#include "platform/vector_math.h"
#include "platform/widgets.h"

namespace ashgrove {

class Behaviour;
class Engine;
class Node;

using NodeRef = WeakRef<Node>;

class Node {
  public:
    explicit Node(std::string name);
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Node* Parent() const { return parent_; }
    // The top of this node's tree.
    Node& Root();

    // Children in draw order.
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const;
    Node& AddChild(std::string name);
    // Destroys the child and its subtree at once; false when it is not a child of this node.
    // Use Engine::Destroy from inside a frame when the child's own behaviours may be running.
    bool DestroyChild(Node* child);
    void DestroyChildren();
    // Moves this node under another parent, on top of its children. Refused (false) for the
    // node itself, one of its descendants, a node without a parent (a root), or one being
    // destroyed.
    bool SetParent(Node& newParent);
    // Counts the moves of nodes to another parent, the only change of a node's tree: what was
    // found at the top of a tree holds while this stays the same. Starts at 1.
    static std::uint64_t TreeMoves() { return treeMoves_; }
    void SetAsLastSibling();
    std::size_t SiblingIndex() const;

    bool ActiveSelf() const { return active_; }
    // Most calls leave the flag as it is; those cost no call.
    void SetActive(bool active) {
        if (active != active_) ChangeActive(active);
    }
    // Active itself and every ancestor active. Kept up to date as flags and parents change,
    // so the per-frame checks of every behaviour cost no walk up the tree.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }

    // Local transform in canvas units relative to the parent; rotation in euler degrees.
    Vec3 localPosition;
    Vec3 localScale{1.0f, 1.0f, 1.0f};
    Vec3 rotation;
    // Multiplies into every picture and text of the subtree when drawn.
    float alpha = 1.0f;
    // The rect of the node's widgets, centred on its position, in local units.
    Vec2 size;
    // A free label for look-ups by kind ("Player").
    std::string tag;

    // World transform: rotation is not applied to positions (the game only turns leaf pictures).
    Vec3 WorldPosition() const;
    // Both at once, from the root down: one step per level.
    void WorldTransform(Vec3& position, Vec3& scale) const;
    // Turns the parent's world position and scale into this node's.
    void ApplyLocalTransform(Vec3& position, Vec3& scale) const {
        position = {position.x + localPosition.x * scale.x, position.y + localPosition.y * scale.y,
                    position.z + localPosition.z * scale.z};
        scale = {scale.x * localScale.x, scale.y * localScale.y, scale.z * localScale.z};
    }
    void SetWorldPosition(Vec3 world);
    // The same for a caller that already has the parent's world transform (placing several
    // children of one parent walks up to the root once). Inline: moving effects place many
    // nodes a frame.
    void SetWorldPositionUnder(Vec3 world, Vec3 parentOrigin, Vec3 parentScale) {
        // A zero scale flattens the axis; keep the local value rather than divide by zero.
        auto local = [](float w, float o, float sc, float keep) {
            return sc != 0.0f ? (w - o) / sc : keep;
        };
        localPosition = {local(world.x, parentOrigin.x, parentScale.x, localPosition.x),
                         local(world.y, parentOrigin.y, parentScale.y, localPosition.y),
                         local(world.z, parentOrigin.z, parentScale.z, localPosition.z)};
    }
    Vec3 WorldScale() const;
    float WorldAlpha() const;

    // A path of child names below this node: "Menu/Options/Close". "" is this node itself.
    Node* Find(std::string_view path);
    const Node* Find(std::string_view path) const;
    // The names from below the top root down to this node, joined by "/"; "" for the root.
    std::string Path() const;
    // The first node of the subtree (this one included) with the tag, in draw order.
    Node* FindWithTag(std::string_view tag);

    // Widgets: Add* creates the part, or returns the one the node already has.
    Image* image() const { return image_.get(); }
    Text* text() const { return text_.get(); }
    Outline* outline() const { return outline_.get(); }
    Button* button() const { return button_.get(); }
    Particles* particles() const { return particles_.get(); }
    Animator* animator() const { return animator_.get(); }
    Image& AddImage();
    Text& AddText();
    Outline& AddOutline();
    Button& AddButton();
    Particles& AddParticles();
    Animator& AddAnimator();

    // Creates a behaviour owned by this node: T(engine, this, args...). It lives until the node
    // is destroyed.
    template <class T, class... Args>
    T& AddBehaviour(Engine& engine, Args&&... args) {
        auto owned = std::make_unique<T>(engine, this, std::forward<Args>(args)...);
        T& ref = *owned;
        behaviours_.push_back(std::move(owned));
        return ref;
    }
    template <class T>
    T* GetBehaviour() const {
        for (const auto& b : behaviours_) {
            if (auto* typed = dynamic_cast<T*>(b.get())) return typed;
        }
        return nullptr;
    }

    std::weak_ptr<const void> Watch() const { return lifetime_.Watch(); }
    // What node references hold (see WeakRef).
    const Lifetime& OwnLifetime() const { return lifetime_; }

    // How many nodes of this subtree (this one included, its own active flag aside) carry a
    // button, or an enabled image or text with its tap flag, the only parts that can take
    // taps, counting none below an inactive child. The hit test passes over subtrees with none.
    std::size_t TapPartsBelow() const { return tapPartsBelow_; }
    // The children that hold something able to take taps (active, with a count above zero), in
    // draw order: the hit test walks these only, so that the many plain or hidden children of
    // a scene cost it nothing. Gathered again on first use after a child came, went, moved,
    // switched on or off, or its count reached or left zero.
    const std::vector<Node*>& TapChildren() const {
        if (tapChildrenStale_) GatherTapChildren();
        return tapChildren_;
    }
    // LoneTapPart() of each of TapChildren(), in the same order (ask for the list first): the
    // hit test reads it with the list instead of from every child.
    const std::vector<char>& TapChildrenLone() const { return tapChildLone_; }
    // Every one of TapChildren() is a lone tap part (a grid of tiles), as last gathered.
    bool TapChildrenAllLone() const { return tapChildrenAllLone_; }
    // Where this node stood in its parent's TapChildren() when that list was last gathered: a
    // hint for finding it there without a search, to be checked against the list.
    std::size_t TapIndexHint() const { return tapIndexHint_; }
    // The node itself is the only part of its subtree able to take taps (a tile): the hit
    // test tries it where it stands, without a look at its children. Its own count follows
    // MayTakeTaps() through every change of a part.
    bool LoneTapPart() const { return tapPartsBelow_ == 1 && countedAsTapPart_; }
    // Counted as one of the parts able to take taps (see MayTakeTaps).
    bool CountedAsTapPart() const { return countedAsTapPart_; }
    // Counted there itself: it has a button, or an enabled image or text with its tap flag.
    bool MayTakeTaps() const {
        return button_ || (image_ && image_->enabled && image_->raycastTarget) ||
               (text_ && text_->enabled && text_->raycastTarget);
    }

    // Behaviours whose node this is call these, so that a change of the node's activity in the
    // hierarchy reaches them.
    void Attach(Behaviour& behaviour);
    void Detach(Behaviour& behaviour);

  private:
    // Changes the tap part count of this node and of the ancestors it reaches through active
    // nodes.
    void ChangeTapParts(std::ptrdiff_t delta);
    // What this node adds to its parent's count.
    std::ptrdiff_t TapPartsShown() const {
        return active_ ? static_cast<std::ptrdiff_t>(tapPartsBelow_) : 0;
    }
    // Counts this node in again after one of its parts changed.
    friend class TapSwitch;
    void RefreshTapPart();
    void GatherTapChildren() const;
    void ChangeActive(bool active);
    // Sets the cached hierarchy activity of this subtree from the parent's, stopping where
    // nothing changes.
    void RefreshActiveInHierarchy();
    // Gives this subtree the new hierarchy state, down to where it already holds.
    void ShowInHierarchy(bool shown);
    // No children, behaviours or effect to tell: a change of its hierarchy state is the flag
    // alone.
    bool PlainLeaf() const { return children_.empty() && attached_.empty() && !particles_; }

    static inline std::uint64_t treeMoves_ = 1;
    std::string name_;
    Node* parent_ = nullptr;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<Image> image_;
    std::unique_ptr<Text> text_;
    std::unique_ptr<Outline> outline_;
    std::unique_ptr<Button> button_;
    std::unique_ptr<Particles> particles_;
    std::unique_ptr<Animator> animator_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    // Every behaviour that runs on this node, owned here or not.
    std::vector<Behaviour*> attached_;
    Lifetime lifetime_;
    std::size_t tapPartsBelow_ = 0;
    bool countedAsTapPart_ = false;
    // The children of TapChildren() as last gathered, unless stale; a new node has no
    // children, so its empty list is right.
    mutable std::vector<Node*> tapChildren_;
    mutable std::vector<char> tapChildLone_;
    mutable bool tapChildrenStale_ = false;
    mutable bool tapChildrenAllLone_ = true;
    mutable std::size_t tapIndexHint_ = 0;
    // Set once the node is taken out of its parent to be destroyed: what its subtree does
    // while it is torn down no longer counts above it.
    bool unlinked_ = false;
};

}  // namespace ashgrove
