#pragma once
// The engine object: owns the scene root, the frame clock, the scheduler, the main-thread
// queue and input, runs one frame at a time, loads and unloads the game's scenes as named
// root nodes, and carries the quit request. Backends (headless, window) drive Frame().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/frame_clock.h"
#include "platform/input.h"
#include "platform/main_thread_queue.h"
#include "platform/node.h"
#include "platform/scheduler.h"

namespace ashgrove {

// The virtual canvas every layout is written for.
inline constexpr float kCanvasWidth = 540.0f;
inline constexpr float kCanvasHeight = 960.0f;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // One frame of `realSeconds`: the main-thread queue, the behaviours' updates, particle
    // time, the step chains, then the nodes destroyed during the frame. With `looks` false the
    // cosmetic behaviours do not update (see Scheduler::RunUpdates): a frame stepped inside a
    // time jump runs what the rules need, and the looks catch up when somebody looks.
    void Frame(float realSeconds, bool looks = true);
    bool InFrame() const { return inFrame_; }

    // The time jump (see HeadlessBackend). How many of the coming frames of `realSeconds` can
    // pass with nothing the rules depend on due: no queued task, no back key press, no step
    // chain at the end of its wait and no active behaviour that needs its frame; at most
    // `horizon`.
    std::int64_t FramesBeforeDue(float realSeconds, std::int64_t horizon);
    // Lets that many frames pass at once: the clock ticks each of them, the behaviours skip
    // them and playing particles advance through them, as stepping them would have done.
    void SkipFrames(std::int64_t frames, float realSeconds);
    // After frames passed at once or stepped without looks: brings the looks up to date (the
    // cosmetic behaviours otherwise catch up in the next frame stepped with looks).
    void CatchUpLooks();

    Node& Root() { return *root_; }
    Node* Find(std::string_view path) { return root_->Find(path); }
    // Destroys a node at the end of the current frame, or at once between frames. Until then it
    // is taken out of the tree (no look-up, tap or update sees it) but stays alive, so the step
    // or behaviour that asked for it can finish. The root itself is never destroyed.
    void Destroy(Node& node);

    // Scenes: a number, the name of its root node and the function that builds its content.
    void RegisterScene(int number, std::string name, std::function<void(Node& sceneRoot)> build);
    // Unloads every loaded scene (as Destroy does) and builds this one at once. False for an
    // unknown number.
    bool LoadScene(int number);
    // Loads the scene beside the loaded ones at the start of the next frame, then calls
    // `onLoaded`. False for an unknown number.
    bool LoadSceneAdditive(int number, std::function<void()> onLoaded = {});
    // Destroys the scene's root node (at the end of the frame when inside one).
    bool UnloadScene(int number);
    bool IsSceneLoaded(int number) const;
    Node* SceneRoot(int number) const;

    void RequestQuit(std::string reason);
    bool QuitRequested() const { return quitRequested_; }
    const std::string& QuitReason() const { return quitReason_; }

    // Window size in pixels, for letterboxing; the headless backend keeps the canvas size.
    Vec2 screenSize{kCanvasWidth, kCanvasHeight};
    // Plays the interface tap sound; empty until the sound manager installs it.
    std::function<void()> uiTapSound;

    FrameClock clock;
    Scheduler scheduler{clock};
    MainThreadQueue queue;

  private:
    struct Scene {
        int number;
        std::string name;
        std::function<void(Node&)> build;
        NodeRef root;
    };
    Scene* FindScene(int number);
    const Scene* FindScene(int number) const;
    void BuildScene(Scene& scene);
    void DestroyNow(Node& node);
    void EmptyGraveyard();
    // Lets `frames` frames of particle time pass: the effects of this engine's tree owe them.
    void AdvanceParticles(std::int64_t frames, float deltaTime);
    // Settles which listed effects owe this engine's frames, after the list, the tree or the
    // step changed.
    void ReviewParticles(float deltaTime);

    std::unique_ptr<Node> root_;
    // Nodes destroyed during the frame wait here, outside the tree, for the frame's end.
    std::unique_ptr<Node> graveyard_;
    std::vector<Scene> scenes_;
    bool inFrame_ = false;
    ParticleClock particleClock_;
    // The list entries and tree moves as of the last review of the effects.
    std::uint64_t particleListings_ = 0;
    std::uint64_t particleMoves_ = 0;
    bool quitRequested_ = false;
    std::string quitReason_;

  public:
    // Declared after the root, which it refers to.
    Input input{*root_};
};

}  // namespace ashgrove
