#pragma once
// A per-frame behaviour: registered with the engine's scheduler while it exists, it runs
// Update once a frame while it is enabled and its node (if it has one) is active in the
// hierarchy. Every motion component and manager with a per-frame step derives from it.
#include <functional>
#include <memory>

#include "platform/lifetime.h"

namespace ashgrove {

class Engine;
class Node;

class Behaviour {
  public:
    // `node` may be null for behaviours that belong to no scene element; such a behaviour must
    // be destroyed before the engine, as node-owned ones are with their node.
    Behaviour(Engine& engine, Node* node);
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // `deltaTime` is the frame time (scaled); real time is on engine().clock.
    virtual void Update(float deltaTime) = 0;

    // Switched off behaviours do nothing per frame.
    bool enabled = true;
    bool IsActiveAndEnabled() const;

    Engine& engine() const { return engine_; }
    Node* node() const { return node_; }
    std::weak_ptr<const void> Watch() const { return lifetime_.Watch(); }

  private:
    Engine& engine_;
    Node* node_;
    Lifetime lifetime_;
};

// A behaviour made of a function, for per-frame steps that need no class of their own.
class UpdateHook final : public Behaviour {
  public:
    UpdateHook(Engine& engine, Node* node, std::function<void(float)> step)
        : Behaviour(engine, node), step_(std::move(step)) {}
    void Update(float deltaTime) override {
        if (step_) step_(deltaTime);
    }

  private:
    std::function<void(float)> step_;
};

}  // namespace ashgrove
