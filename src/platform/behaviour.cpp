#include "platform/behaviour.h"

#include "platform/engine.h"

namespace ashgrove {

Behaviour::Behaviour(Engine& engine, Node* node) : engine_(engine), node_(node) {
    engine_.scheduler.Add(this);
}

Behaviour::~Behaviour() {
    lifetime_.End();
    engine_.scheduler.Remove(this);
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled && (node_ == nullptr || node_->ActiveInHierarchy());
}

}  // namespace ashgrove
