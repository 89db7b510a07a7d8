#pragma once
// A lightning-bolt effect drawn between two scene objects each time it is triggered; the
// headless one only records its triggers, so the game and its tests can see what was drawn.
#include <string>
#include <vector>

#include "platform/node.h"

namespace ashgrove {

class BoltEffect {
  public:
    virtual ~BoltEffect() = default;
    // Draws one bolt frame from `start` to `end`; a missing end draws nothing.
    virtual void Trigger(const Node* start, const Node* end) = 0;
};

class HeadlessBoltEffect final : public BoltEffect {
  public:
    struct Shot {
        std::string start;  // node paths, empty when unset
        std::string end;
    };

    void Trigger(const Node* start, const Node* end) override {
        if (end == nullptr) return;
        shots.push_back({start != nullptr ? start->Path() : std::string(), end->Path()});
    }
    int Count() const { return static_cast<int>(shots.size()); }

    std::vector<Shot> shots;
};

}  // namespace ashgrove
