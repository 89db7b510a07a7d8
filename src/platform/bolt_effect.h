#pragma once
// A lightning-bolt effect drawn between two scene objects each time it is triggered; the
// headless one only records its triggers, so the game and its tests can see what was drawn.
#include <cstddef>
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

    // The recent shots kept: a game that runs for ever (the bot's) must not keep them all.
    static constexpr std::size_t kKept = 256;

    void Trigger(const Node* start, const Node* end) override {
        if (end == nullptr) return;
        if (shots.size() >= kKept) shots.erase(shots.begin(), shots.begin() + kKept / 2);
        shots.push_back({start != nullptr ? start->Path() : std::string(), end->Path()});
    }
    int Count() const { return static_cast<int>(shots.size()); }

    // The shots since the last clear, the oldest dropped beyond kKept.
    std::vector<Shot> shots;
};

}  // namespace ashgrove
