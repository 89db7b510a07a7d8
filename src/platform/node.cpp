#include "platform/node.h"

#include <algorithm>

#include "platform/behaviour.h"

namespace ashgrove {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    lifetime_.End();
    // Behaviours go first: they may still look at the widgets and children while stopping.
    behaviours_.clear();
    children_.clear();
    // A behaviour that outlives its node (it should not) no longer runs and forgets it.
    for (Behaviour* b : attached_) b->NodeGone();
}

Node& Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return *n;
}

Node* Node::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node& Node::AddChild(std::string name) {
    auto child = std::make_unique<Node>(std::move(name));
    child->parent_ = this;
    child->activeInHierarchy_ = activeInHierarchy_;
    children_.push_back(std::move(child));
    return *children_.back();
}

bool Node::DestroyChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return false;
    // Unlink first so that nothing running in the child's destructor sees it in the tree.
    std::unique_ptr<Node> doomed = std::move(*it);
    children_.erase(it);
    tapChildrenStale_ = true;
    ChangeTapParts(-doomed->TapPartsShown());
    doomed->unlinked_ = true;
    doomed.reset();
    return true;
}

void Node::DestroyChildren() {
    std::vector<std::unique_ptr<Node>> doomed;
    doomed.swap(children_);
    tapChildrenStale_ = true;
    std::ptrdiff_t parts = 0;
    for (const auto& c : doomed) {
        parts += c->TapPartsShown();
        c->unlinked_ = true;
    }
    ChangeTapParts(-parts);
    doomed.clear();
}

bool Node::SetParent(Node& newParent) {
    if (!parent_) return false;
    for (Node* n = &newParent; n; n = n->parent_) {
        if (n == this) return false;
    }
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return false;  // already taken out to be destroyed
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    if (&newParent != parent_) ++treeMoves_;
    parent_->tapChildrenStale_ = true;
    parent_->ChangeTapParts(-TapPartsShown());
    parent_ = &newParent;
    newParent.children_.push_back(std::move(self));
    newParent.tapChildrenStale_ = true;
    newParent.ChangeTapParts(TapPartsShown());
    RefreshActiveInHierarchy();
    return true;
}

// Called on a change of the flag only. A subtree without tap parts shows none above it either
// way, which most switches are: their counts are left alone.
void Node::ChangeActive(bool active) {
    active_ = active;
    if (tapPartsBelow_ != 0 && parent_) {
        // Showing or hiding its tap parts puts it on or takes it off its parent's list.
        parent_->tapChildrenStale_ = true;
        const auto parts = static_cast<std::ptrdiff_t>(tapPartsBelow_);
        if (!unlinked_) parent_->ChangeTapParts(active ? parts : -parts);
    }
    RefreshActiveInHierarchy();
}

void Node::RefreshActiveInHierarchy() {
    const bool shown = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (shown != activeInHierarchy_) ShowInHierarchy(shown);
}

void Node::ShowInHierarchy(bool shown) {
    activeInHierarchy_ = shown;
    // A switched-off behaviour sleeps whatever its node does: only the others hear of it.
    for (Behaviour* b : attached_) {
        if (b->enabled) b->ActivityChanged();
    }
    // A hidden effect keeps no time: it takes the frames it owes and leaves the engine's list
    // until it shows again.
    if (particles_) {
        if (!shown) {
            particles_->Unlist();
        } else if (particles_->IsPlaying()) {
            particles_->List();
        }
    }
    // A child switched off itself stays out of the hierarchy either way; an active one takes
    // the state of this node. A plain leaf takes it without a call.
    for (const auto& c : children_) {
        Node& child = *c;
        if (!child.active_ || child.activeInHierarchy_ == shown) continue;
        if (child.PlainLeaf()) {
            child.activeInHierarchy_ = shown;
        } else {
            child.ShowInHierarchy(shown);
        }
    }
}

void Node::Attach(Behaviour& behaviour) {
    attached_.push_back(&behaviour);
}

void Node::Detach(Behaviour& behaviour) {
    std::erase(attached_, &behaviour);
}

// An inactive node hides its count from its parent; a subtree being destroyed was already
// taken off the counts above it.
void Node::ChangeTapParts(std::ptrdiff_t delta) {
    if (delta == 0) return;
    for (Node* n = this; n; n = n->parent_) {
        const std::size_t before = n->tapPartsBelow_;
        n->tapPartsBelow_ = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(before) + delta);
        // Any change of the count can make the node join or leave its parent's list, or start
        // or stop being a lone tap part there.
        if (n->parent_) n->parent_->tapChildrenStale_ = true;
        if (!n->active_ || n->unlinked_) break;
    }
}

void Node::GatherTapChildren() const {
    tapChildren_.clear();
    tapChildLone_.clear();
    bool allLone = true;
    for (const auto& c : children_) {
        if (c->TapPartsShown() == 0) continue;
        c->tapIndexHint_ = tapChildren_.size();
        tapChildren_.push_back(c.get());
        tapChildLone_.push_back(c->LoneTapPart());
        allLone = allLone && tapChildLone_.back();
    }
    tapChildrenAllLone_ = allLone;
    tapChildrenStale_ = false;
}

void Node::SetAsLastSibling() {
    if (parent_) SetParent(*parent_);
}

std::size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return i;
    }
    return 0;
}

namespace {

// How many levels one walk gathers; the part of a deeper chain above them takes a walk of its
// own.
constexpr std::size_t kWalkLevels = 16;

// The world transform of a node at the top of a chain too deep for one walk: a call of its own,
// so that the walk below is not copied into itself.
[[gnu::noinline]] void WorldTransformAbove(const Node& top, Vec3& position, Vec3& scale) {
    top.WorldTransform(position, scale);
}

// The chain is gathered from the node up, then summed from the top down with the values held
// in locals: the same steps in the same order as one call per level, without the calls. Each
// world function below takes it in, so that its results need not go through memory.
inline void SumWorldTransform(const Node& node, Vec3& position, Vec3& scale) {
    const Node* way[kWalkLevels];
    std::size_t depth = 0;
    const Node* top = &node;
    while (top->Parent() && depth < kWalkLevels) {
        way[depth++] = top;
        top = top->Parent();
    }
    Vec3 p = top->localPosition, s = top->localScale;
    if (top->Parent()) {
        // Kept apart from p and s, which can then stay out of memory.
        Vec3 above, aboveScale;
        WorldTransformAbove(*top, above, aboveScale);
        p = above;
        s = aboveScale;
    }
    while (depth > 0) way[--depth]->ApplyLocalTransform(p, s);
    position = p;
    scale = s;
}

}  // namespace

void Node::WorldTransform(Vec3& position, Vec3& scale) const {
    SumWorldTransform(*this, position, scale);
}

Vec3 Node::WorldPosition() const {
    Vec3 position, scale;
    SumWorldTransform(*this, position, scale);
    return position;
}

void Node::SetWorldPosition(Vec3 world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    Vec3 origin, s;
    SumWorldTransform(*parent_, origin, s);
    SetWorldPositionUnder(world, origin, s);
}

Vec3 Node::WorldScale() const {
    Vec3 position, scale;
    WorldTransform(position, scale);
    return scale;
}

float Node::WorldAlpha() const {
    float a = 1.0f;
    for (const Node* n = this; n; n = n->parent_) a *= n->alpha;
    return a;
}

Node* Node::Find(std::string_view path) {
    return const_cast<Node*>(static_cast<const Node*>(this)->Find(path));
}

const Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : n->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        n = next;
    }
    return n;
}

// Empty names at the top of the chain add nothing, not even a slash. The path is measured
// first and then written from its end, so that it is made in one piece.
std::string Node::Path() const {
    const Node* first = nullptr;  // the top-most node with a name: where the path starts
    std::size_t names = 0, levels = 0, levelsToFirst = 0;
    for (const Node* n = this; n->parent_; n = n->parent_) {
        names += n->name_.size();
        ++levels;
        if (!n->name_.empty()) {
            first = n;
            levelsToFirst = levels;
        }
    }
    if (!first) return {};
    std::string path(names + levelsToFirst - 1, '/');
    std::size_t end = path.size();
    for (const Node* n = this;; n = n->parent_) {
        end -= n->name_.size();
        std::copy(n->name_.begin(), n->name_.end(),
                  path.begin() + static_cast<std::ptrdiff_t>(end));
        if (n == first) break;
        --end;
    }
    return path;
}

Node* Node::FindWithTag(std::string_view wanted) {
    if (tag == wanted) return this;
    for (const auto& c : children_) {
        if (Node* found = c->FindWithTag(wanted)) return found;
    }
    return nullptr;
}

namespace {
template <class T>
T& Ensure(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}
}  // namespace

void Node::RefreshTapPart() {
    const bool counted = MayTakeTaps();
    if (counted == countedAsTapPart_) return;
    countedAsTapPart_ = counted;
    ChangeTapParts(counted ? 1 : -1);
}

Image& Node::AddImage() {
    Image& image = Ensure(image_);
    image.enabled.owner_ = image.raycastTarget.owner_ = this;
    RefreshTapPart();
    return image;
}
Text& Node::AddText() {
    Text& text = Ensure(text_);
    text.enabled.owner_ = text.raycastTarget.owner_ = this;
    RefreshTapPart();
    return text;
}
Outline& Node::AddOutline() {
    return Ensure(outline_);
}
Button& Node::AddButton() {
    Button& button = Ensure(button_);
    RefreshTapPart();
    return button;
}
Particles& Node::AddParticles() {
    Particles& ps = Ensure(particles_);
    ps.owner_ = this;
    return ps;
}
Animator& Node::AddAnimator() {
    return Ensure(animator_);
}

}  // namespace ashgrove
