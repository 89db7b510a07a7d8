#pragma once
// The world transforms of a few parents, worked out once for a pass in which nothing above the
// nodes it handles moves (a floor's roll places figures and markers over tiles within one call):
// nodes below those parents are read and placed with the very sums of Node::WorldPosition and
// Node::SetWorldPosition, without a walk up to the root for every one of them.
#include <array>
#include <cstddef>

#include "platform/node.h"

namespace ashgrove {

class ParentFrames {
  public:
    // The same bits as node.WorldPosition().
    Vec3 WorldPositionOf(const Node& node) {
        const Node* parent = node.Parent();
        if (parent == nullptr) return node.localPosition;
        Frame frame = FrameOf(*parent);
        node.ApplyLocalTransform(frame.origin, frame.scale);
        return frame.origin;
    }

    // The same as node.SetWorldPosition(world). A node placed here that is itself a parent
    // known to the pass is forgotten as one, so that nodes below it are placed afresh.
    void SetWorldPosition(Node& node, Vec3 world) {
        Forget(node);
        Node* parent = node.Parent();
        if (parent == nullptr) {
            node.localPosition = world;
            return;
        }
        const Frame frame = FrameOf(*parent);
        node.SetWorldPositionUnder(world, frame.origin, frame.scale);
    }

  private:
    struct Frame {
        const Node* parent = nullptr;
        Vec3 origin;
        Vec3 scale;
    };
    // A roll meets three parents (the tiles', the figures' and the markers'); any further one
    // is worked out each time.
    static constexpr std::size_t kFrames = 4;

    Frame FrameOf(const Node& parent) {
        for (std::size_t i = 0; i < used_; ++i) {
            if (frames_[i].parent == &parent) return frames_[i];
        }
        Frame frame{&parent, {}, {}};
        parent.WorldTransform(frame.origin, frame.scale);
        if (used_ < kFrames) frames_[used_++] = frame;
        return frame;
    }

    void Forget(const Node& node) {
        for (std::size_t i = 0; i < used_; ++i) {
            if (frames_[i].parent != &node) continue;
            frames_[i] = frames_[--used_];
            return;
        }
    }

    std::array<Frame, kFrames> frames_{};
    std::size_t used_ = 0;
};

}  // namespace ashgrove
