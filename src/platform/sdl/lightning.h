#pragma once
// The window's lightning bolts: each trigger between two scene objects draws one jagged bolt
// in the next frame. The zigzag comes from the cosmetic random stream, never the rules' one.
#include <vector>

#include "platform/bolt_effect.h"
#include "platform/vector_math.h"

namespace ashgrove {

// The points of a bolt from `from` to `to`: both ends exact, `segments` pieces, the inner
// points pushed sideways by up to a tenth of the length.
std::vector<Vec2> BoltPath(Vec2 from, Vec2 to, int segments);

class WindowBoltEffect final : public BoltEffect {
  public:
    // Where a bolt starts when it has no start object: the bottom of the canvas.
    static constexpr Vec2 kDefaultStart{0.0f, -400.0f};

    void Trigger(const Node* start, const Node* end) override;
    bool Pending() const { return !pending_.empty(); }
    // The paths of the bolts triggered since the last call, in canvas units; objects gone
    // since their trigger draw nothing.
    std::vector<std::vector<Vec2>> TakePaths();

  private:
    struct Shot {
        WeakRef<const Node> start;
        bool hasStart = false;
        WeakRef<const Node> end;
    };
    std::vector<Shot> pending_;
};

}  // namespace ashgrove
