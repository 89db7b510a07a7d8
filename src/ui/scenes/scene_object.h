#pragma once
// Ties a plain object (a window's logic, a registry) to a scene node: it is destroyed with the
// node, so unloading a scene takes its objects with it.
#include <utility>

#include "platform/behaviour.h"

namespace ashgrove {

template <class T>
class SceneObject final : public Behaviour {
public:
    template <class... Args>
    SceneObject(Engine& engine, Node* node, Args&&... args)
        : Behaviour(engine, node), value(std::forward<Args>(args)...) {
        enabled = false;
    }
    void Update(float) override {}

    T value;
};

// Creates a T owned by `node` and returns it.
template <class T, class... Args>
T& AttachObject(Engine& engine, Node& node, Args&&... args) {
    return node.AddBehaviour<SceneObject<T>>(engine, std::forward<Args>(args)...).value;
}

}  // namespace ashgrove
