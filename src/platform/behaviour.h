#pragma once
// A per-frame behaviour: registered with the engine's scheduler while it exists, it runs
// Update once a frame while it is enabled and its node (if it has one) is active in the
// hierarchy. Every motion component and manager with a per-frame step derives from it.
//
// The headless time jump (headless_backend.h) steps over frames in which no update can change
// what the rules see. It asks every active behaviour how many of the coming frames it can let
// pass (FramesBeforeDue) and then hands it those frames in one SkipFrames call. A behaviour
// that says nothing forces every frame to be stepped while it is active, so a new behaviour is
// exact until it declares more.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

#include "platform/lifetime.h"

namespace ashgrove {

class Engine;
class Node;

class Behaviour {
  public:
    // No frame of this behaviour is ever due.
    static constexpr std::int64_t kNeverDue = std::numeric_limits<std::int64_t>::max();

    // `node` may be null for behaviours that belong to no scene element; such a behaviour must
    // be destroyed before the engine, as node-owned ones are with their node.
    Behaviour(Engine& engine, Node* node);
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // `deltaTime` is the frame time (scaled); real time is on engine().clock. A behaviour with
    // no per-frame step leaves this default: its first call takes the behaviour out of the
    // scheduler's per-frame list for good (the time jump still asks it as before), so it costs
    // nothing in later frames. An override must therefore not call it.
    virtual void Update(float deltaTime);

    // How many of the coming frames, each of `deltaTime`, may go by as one SkipFrames call
    // before an Update must run in a stepped frame (0: the next frame must be stepped). The
    // answer need not exceed `horizon`. Default: 0. A cosmetic behaviour is never due and is
    // not asked.
    virtual std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const;
    // Stands in for `frames` Updates of `deltaTime`, with frames <= FramesBeforeDue. Default:
    // nothing. A cosmetic behaviour is not called: the time that passed at once (or in frames
    // stepped without looks) is added to its next Update (or to the catch-up that ends a run of
    // the headless backend).
    virtual void SkipFrames(std::int64_t frames, float deltaTime);

    // Reads and assigns like a bool; a change tells the scheduler, which keeps the behaviours
    // that are enabled on an active node in a list of their own, so that a frame costs nothing
    // for the many that sleep.
    class EnabledFlag {
      public:
        explicit EnabledFlag(Behaviour& owner) : owner_(owner) {}
        EnabledFlag(const EnabledFlag&) = delete;
        EnabledFlag& operator=(const EnabledFlag& other) { return *this = bool(other); }
        EnabledFlag& operator=(bool on);
        operator bool() const { return on_; }

      private:
        Behaviour& owner_;
        bool on_ = true;
    };

    // Switched off behaviours do nothing per frame.
    EnabledFlag enabled{*this};
    // Its Update only changes how things look (positions, colours, sounds of pictures that take
    // no taps), or nothing at all: the rules and the taps never depend on it, so the time jump
    // may run it coarsely. Off by default.
    bool cosmetic = false;
    bool IsActiveAndEnabled() const { return enabled && (node_ == nullptr || NodeActive()); }

    Engine& engine() const { return engine_; }
    Node* node() const { return node_; }
    std::weak_ptr<const void> Watch() const { return lifetime_.Watch(); }

  private:
    friend class Node;
    friend class Scheduler;
    bool NodeActive() const;
    // Its node's activity or its own switch changed.
    void ActivityChanged();
    // Its node was destroyed first: it stops for good.
    void NodeGone();

    Engine& engine_;
    Node* node_;
    Lifetime lifetime_;
    // The scheduler's bookkeeping: the place in the update order once admitted, and whether it
    // is in the list of behaviours that run.
    std::uint64_t updateOrder_ = 0;
    bool awake_ = false;
    // False once the default Update ran: the behaviour is left out of the per-frame list.
    bool updates_ = true;
    // `cosmetic` as it was when admitted: which of the scheduler's lists it is in.
    bool looksOnly_ = false;
    // Cosmetic only: the scheduler's looks clock at its last Update; the next one gets the
    // time since, however many frames passed at once in between.
    double looksStamp_ = 0.0;
};

// A behaviour made of a function, for per-frame steps that need no class of their own.
class UpdateHook final : public Behaviour {
  public:
    // What the function does, for the time jump: `rules` may change what the rules see at any
    // frame; `looks` changes only how things look; `follows` copies the game's state onto the
    // scene, so that running it once after the state last changed is the same as every frame.
    enum class Kind { rules, looks, follows };

    UpdateHook(Engine& engine, Node* node, std::function<void(float)> step,
               Kind kind = Kind::rules)
        : Behaviour(engine, node), step_(std::move(step)), kind_(kind) {
        cosmetic = kind == Kind::looks;
    }
    void Update(float deltaTime) override {
        if (step_) step_(deltaTime);
    }
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

  private:
    std::function<void(float)> step_;
    Kind kind_;
};

}  // namespace ashgrove
