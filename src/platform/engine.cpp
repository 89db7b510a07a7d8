#include "platform/engine.h"

#include <algorithm>

namespace ashgrove {

void Engine::ReviewParticles(float deltaTime) {
    // Effects of other engines' trees stay listed for them; stopped ones leave the list (a new
    // Play lists them again), and so do hidden ones (their node lists them again when it
    // shows). Every listed effect has a node. Frames owed at the old step are added before the
    // step changes. An effect may be destroyed only between frames, and nothing shows, hides or
    // moves in this pass, so the list changes only where an effect leaves it.
    const bool newStep = deltaTime != particleClock_.step;
    std::vector<Particles*>& listed = Particles::Listed();
    const std::uint64_t moves = Node::TreeMoves();
    const Node* const root = root_.get();
    Particles* const* effects = listed.data();
    std::size_t count = listed.size();
    for (std::size_t i = 0; i < count;) {
        Particles& ps = *effects[i];
        const bool mine = ps.clock_ == &particleClock_;
        if (mine && newStep) ps.CatchUp();
        if (!ps.playing_ || !ps.owner_->ActiveInHierarchy()) {
            ps.Unlist();
            effects = listed.data();
            count = listed.size();
            continue;
        }
        ++i;
        // The top of the effect's tree is kept on it until a node moves.
        if (ps.rootStamp_ != moves) {
            ps.root_ = &ps.owner_->Root();
            ps.rootStamp_ = moves;
        }
        if (ps.root_ == root && !mine) {
            ps.Detach();
            ps.clock_ = &particleClock_;
            ps.syncedAt_ = particleClock_.frames;
        } else if (ps.root_ != root && mine) {
            ps.Detach();
        }
    }
    particleClock_.step = deltaTime;
    particleListings_ = Particles::Listings();
    particleMoves_ = moves;
}

void Engine::AdvanceParticles(std::int64_t frames, float deltaTime) {
    // Most frames change nothing of which effects play where, nor the step: they only count.
    if (deltaTime != particleClock_.step || Particles::Listings() != particleListings_ ||
        Node::TreeMoves() != particleMoves_) {
        ReviewParticles(deltaTime);
    }
    particleClock_.frames += frames;
}

Engine::Engine()
    : root_(std::make_unique<Node>("")), graveyard_(std::make_unique<Node>("destroyed")) {}

Engine::~Engine() {
    // Effects moved out of this engine's tree may still owe its frames: they take them now.
    for (Particles* ps : Particles::Listed()) {
        if (ps->clock_ == &particleClock_) ps->Detach();
    }
    // Behaviours unregister from the scheduler as the tree goes, so the tree goes first.
    graveyard_->DestroyChildren();
    root_->DestroyChildren();
}

void Engine::Frame(float realSeconds, bool looks) {
    clock.Tick(realSeconds);
    input.BeginFrame();
    inFrame_ = true;
    queue.Drain();
    scheduler.RunUpdates(looks);
    AdvanceParticles(1, clock.DeltaTime());
    scheduler.RunSteps();
    inFrame_ = false;
    EmptyGraveyard();
}

std::int64_t Engine::FramesBeforeDue(float realSeconds, std::int64_t horizon) {
    if (horizon <= 0 || queue.Pending() > 0 || input.BackPending() || quitRequested_) return 0;
    return scheduler.FramesBeforeDue(realSeconds, horizon);
}

void Engine::SkipFrames(std::int64_t frames, float realSeconds) {
    if (frames <= 0) return;
    clock.TickFrames(frames, realSeconds);
    input.BeginFrame();
    inFrame_ = true;
    const float deltaTime = clock.DeltaTime();
    scheduler.SkipFrames(frames, deltaTime);
    AdvanceParticles(frames, deltaTime);
    inFrame_ = false;
    EmptyGraveyard();
}

void Engine::CatchUpLooks() {
    inFrame_ = true;
    scheduler.CatchUpLooks();
    inFrame_ = false;
    EmptyGraveyard();
}

void Engine::EmptyGraveyard() {
    // Most frames destroy nothing.
    if (graveyard_->ChildCount() > 0) graveyard_->DestroyChildren();
}

void Engine::Destroy(Node& node) {
    if (&node == root_.get()) return;
    if (!inFrame_) {
        DestroyNow(node);
        return;
    }
    node.SetActive(false);
    node.SetParent(*graveyard_);
}

void Engine::DestroyNow(Node& node) {
    if (Node* parent = node.Parent()) parent->DestroyChild(&node);
}

void Engine::RegisterScene(int number, std::string name, std::function<void(Node&)> build) {
    if (Scene* existing = FindScene(number)) {
        existing->name = std::move(name);
        existing->build = std::move(build);
        return;
    }
    scenes_.push_back({number, std::move(name), std::move(build), {}});
}

Engine::Scene* Engine::FindScene(int number) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(),
                           [&](const Scene& s) { return s.number == number; });
    return it == scenes_.end() ? nullptr : &*it;
}

const Engine::Scene* Engine::FindScene(int number) const {
    return const_cast<Engine*>(this)->FindScene(number);
}

void Engine::BuildScene(Scene& scene) {
    Node& root = root_->AddChild(scene.name);
    scene.root = NodeRef(root);
    if (scene.build) scene.build(root);
}

bool Engine::LoadScene(int number) {
    Scene* scene = FindScene(number);
    if (!scene) return false;
    for (Scene& s : scenes_) {
        if (Node* r = s.root.get()) Destroy(*r);
        s.root = {};
    }
    BuildScene(*scene);
    return true;
}

bool Engine::LoadSceneAdditive(int number, std::function<void()> onLoaded) {
    if (!FindScene(number)) return false;
    queue.Post([this, number, onLoaded = std::move(onLoaded)] {
        Scene* scene = FindScene(number);
        if (!scene) return;
        if (!scene->root) BuildScene(*scene);
        if (onLoaded) onLoaded();
    });
    return true;
}

bool Engine::UnloadScene(int number) {
    Scene* scene = FindScene(number);
    if (!scene || !scene->root) return false;
    Node* r = scene->root.get();
    scene->root = {};
    Destroy(*r);
    return true;
}

bool Engine::IsSceneLoaded(int number) const {
    const Scene* scene = FindScene(number);
    return scene && scene->root;
}

Node* Engine::SceneRoot(int number) const {
    const Scene* scene = FindScene(number);
    return scene ? scene->root.get() : nullptr;
}

void Engine::RequestQuit(std::string reason) {
    if (quitRequested_) return;
    quitRequested_ = true;
    quitReason_ = std::move(reason);
}

}  // namespace ashgrove
