#pragma once
// Per-frame updates and timed steps. A step chain reads top to bottom where it is written:
//
//     engine.scheduler.Steps(*node)
//         .Wait(0.5f)                          // frame time
//         .Then([&] { banner.SetActive(true); })
//         .WaitUntil([&] { return loaded; })
//         .WaitRealtime(1.0f)                  // real time, ignores the time scale
//         .Then([&] { ... });
//
// The chain starts when the builder expression ends (a named builder: when it goes out of
// scope), or at Start(), which also hands back a handle to cancel it. Steps up to the first
// wait run at once, inside that call. A wait that
// begins in frame N is first checked in frame N + 1, so every wait but Wait(<= 0) lasts at
// least one frame; Wait(s) ends in the first frame whose frame time since the wait began is
// at least s (to a microsecond), so Wait(0.5f) started before frame 1 at 60 fps ends in
// frame 30. WaitUntil and WaitWhile test their condition at once and then once per frame.
// A chain with an owner ends (without running further steps) once the owner is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/lifetime.h"

namespace ashgrove {

class Behaviour;
class FrameClock;
class Node;
class Scheduler;

namespace detail {
struct StepChain;
enum class StepKind { action, wait, waitRealtime, waitUntil, waitWhile, nextFrame };
}  // namespace detail

// Refers to a chain while it runs; once the chain ends (or its scheduler is gone) the handle
// refers to nothing, even when the scheduler reuses the chain's storage for another one.
class StepHandle {
  public:
    StepHandle() = default;
    // Ends the chain: no further step runs. Safe from inside one of its own steps.
    void Cancel();
    bool Running() const;

  private:
    friend class StepBuilder;
    explicit StepHandle(detail::LifeHandle chain) : chain_(std::move(chain)) {}
    detail::StepChain* Chain() const;
    detail::LifeHandle chain_;
};

class StepBuilder {
  public:
    StepBuilder(StepBuilder&& other) noexcept;
    StepBuilder(const StepBuilder&) = delete;
    StepBuilder& operator=(const StepBuilder&) = delete;
    StepBuilder& operator=(StepBuilder&&) = delete;
    // Starts the chain unless Start() already did.
    ~StepBuilder();

    StepBuilder& Then(std::function<void()> action);
    // Frame time (scaled); 0 or less does not wait.
    StepBuilder& Wait(float seconds);
    // Real time; 0 or less does not wait.
    StepBuilder& WaitRealtime(float seconds);
    StepBuilder& WaitUntil(std::function<bool()> condition);
    StepBuilder& WaitWhile(std::function<bool()> condition);
    StepBuilder& NextFrame();
    StepHandle Start();

  private:
    friend class Scheduler;
    StepBuilder(Scheduler& scheduler, std::unique_ptr<detail::StepChain> chain);
    StepBuilder& AddWait(detail::StepKind kind, float seconds);
    StepBuilder& AddWait(detail::StepKind kind, std::function<bool()>&& condition);
    // Start() without a handle, for the end of the builder expression.
    void Launch();
    Scheduler* scheduler_;
    // Held until the chain starts, then the scheduler's.
    std::unique_ptr<detail::StepChain> chain_;
};

class Scheduler {
  public:
    explicit Scheduler(const FrameClock& clock);
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    StepBuilder Steps();
    StepBuilder Steps(const Node& owner);
    StepBuilder Steps(const Behaviour& owner);
    StepBuilder Steps(std::weak_ptr<const void> ownerLifetime);
    // Ends every chain of the owner.
    void CancelSteps(const Node& owner);
    void CancelSteps(const Behaviour& owner);
    std::size_t RunningChains() const;

    // Behaviours call these from their constructor and destructor. One added during a frame
    // first runs in the next frame; one removed during a frame never runs again.
    void Add(Behaviour* behaviour);
    void Remove(Behaviour* behaviour);
    std::size_t BehaviourCount() const;
    // A behaviour's switch or its node's activity changed: it joins or leaves the behaviours
    // that run.
    void Refresh(Behaviour* behaviour);
    // The behaviour has no per-frame step (the default Update ran): its Update is not called
    // again. It stays in the time jump's list while it is awake.
    void StopUpdates(Behaviour* behaviour);

    // The engine's frame: updates of the active behaviours, then the step chains. With `looks`
    // false only the behaviours the rules need update; the cosmetic ones keep their time for
    // the next frame that updates them or for CatchUpLooks.
    void RunUpdates(bool looks = true);
    void RunSteps();

    // The time jump. How many of the coming frames, each of `realSeconds` of real time at the
    // clock's scale, can pass without a step chain or an active behaviour being due (at most
    // `horizon`). A timed wait knows the frame it ends in; WaitUntil, WaitWhile and NextFrame
    // are due at once, as is any behaviour that cannot tell.
    std::int64_t FramesBeforeDue(float realSeconds, std::int64_t horizon);
    // Lets `frames` frames of `deltaTime` go by for the active behaviours, as the updates of
    // those frames would have; the caller has ticked the clock over them.
    void SkipFrames(std::int64_t frames, float deltaTime);
    // Gives the cosmetic behaviours the time that passed at once since their last Update, so
    // that the looks are where the frames would have left them.
    void CatchUpLooks();

    const FrameClock& clock() const { return clock_; }

  private:
    friend class StepBuilder;
    void Launch(std::unique_ptr<detail::StepChain> chain);
    // A chain to fill: a spare one when there is one.
    std::unique_ptr<detail::StepChain> NewChain();
    // Makes an ended chain a spare one: its steps go, and handles to it refer to nothing.
    void Recycle(std::unique_ptr<detail::StepChain> chain);
    bool Advance(detail::StepChain& chain);
    bool StillWaiting(const detail::StepChain& chain, std::int64_t frame) const;
    void CancelOwned(const std::weak_ptr<const void>& owner);
    // The chains' part of FramesBeforeDue, from the earliest due frame of the running chains.
    std::int64_t ChainFramesBeforeDue(float scaled, float real, std::int64_t horizon);
    void FindChainsDue(float scaled, float real, std::int64_t horizon);
    void AdmitIncoming();
    // RunUpdates with looks: both awake lists merged in update order.
    void RunUpdatesWithLooks(float deltaTime);
    void SetAwake(Behaviour& behaviour, bool awake);

    struct Entry {
        Behaviour* behaviour;
        std::int64_t addedInFrame;
    };
    struct Awake {
        std::uint64_t order;
        Behaviour* behaviour;
    };
    // Calls `step` for each behaviour of the list (one of the awake lists, or both of them
    // merged) in update order, as the lists are when reached: one that wakes later in the order
    // during the pass is reached too, one that falls asleep is not. Most passes are over one
    // list, which needs no merging.
    template <class Step>
    void ForEachAwake(std::vector<Awake>& list, Step&& step);
    template <class Step>
    void ForEachAwake(std::vector<Awake>& list, std::vector<Awake>& looks, Step&& step);
    // Puts the entry in its place in the list, or takes it out.
    static void PlaceInOrder(std::vector<Awake>& list, Awake entry, bool present);
    const FrameClock& clock_;
    // Added, not yet admitted to the update order.
    std::vector<Entry> incoming_;
    std::size_t admitted_ = 0;
    std::uint64_t nextOrder_ = 0;
    // The admitted behaviours that are enabled on an active node, by update order, in two lists
    // that share no behaviour: the ones that are not cosmetic (the only ones a time jump asks
    // and hands frames to, and all that a frame without looks updates), and the cosmetic ones
    // with a per-frame step. The version changes with every change of the lists.
    std::vector<Awake> awakeRules_;
    std::vector<Awake> awakeLooks_;
    std::uint64_t awakeVersion_ = 0;
    // Frame time passed, stepped or at once, as the cosmetic behaviours are given it.
    double looksClock_ = 0.0;
    // The running chains in launch order, and the ended ones kept to be filled again (a chain's
    // storage and its longer step list are reused instead of made anew for each of the many
    // short chains).
    std::vector<std::unique_ptr<detail::StepChain>> chains_;
    std::vector<std::unique_ptr<detail::StepChain>> spare_;
    // The chains that ended in a frame's pass, until their steps are let go after it.
    std::vector<std::unique_ptr<detail::StepChain>> ended_;
    // The earliest frame in which a running chain may go on, for frames of the two steps, and
    // the chain it comes from. A time jump asks again and again between stepped frames, while
    // the chains stand still; any chain that starts, moves on or leaves the list forgets it.
    struct ChainsDue {
        bool known = false;
        float scaled = 0.0f;
        float real = 0.0f;
        std::int64_t stepChanges = -1;  // FrameClock::KeptFor when it was worked out
        std::int64_t frame = 0;
        const detail::StepChain* chain = nullptr;
        // False when `frame` is only a frame the chain's long wait does not end before.
        bool exact = true;
    };
    ChainsDue chainsDue_;
};

}  // namespace ashgrove
