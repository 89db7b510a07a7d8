#pragma once
// How a monster's figure moves: its animator's state ("idle", "hurt", "dead" and the monster's
// attack clip) drives a short motion of the figure's picture. The figure node itself stands at
// the monster's feet, half a tile below the tile's centre; the picture stands on it.
#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

struct Monster;

class MonsterFigureMotion final : public Behaviour {
  public:
    static constexpr float hurtSeconds = 0.3f;
    static constexpr float dieSeconds = 0.45f;
    static constexpr float attackSeconds = 0.3f;

    MonsterFigureMotion(Engine& engine, Node* figure, NodeRef picture, std::string attackState);
    void Update(float deltaTime) override;

  private:
    enum class Motion { none, hurt, dead, attack };
    // Past the longest motion every motion has come to rest.
    static constexpr float kRestAfter = std::max({hurtSeconds, dieSeconds, attackSeconds});
    // Takes in a change of the animator's state; true when a new motion starts.
    bool SeeChange(const Animator& anim);
    // The step of a frame in which the state changed or a motion plays.
    void Advance(const Animator& anim, float deltaTime);
    void Apply();

    NodeRef picture_;
    std::string attackState_;
    // The animator's state as last seen: its change count, so that the name is compared only
    // after a change, the name, and the motion it plays.
    std::uint32_t seenChanges_ = 0;
    bool seen_ = false;
    std::string state_;
    Motion motion_ = Motion::none;
    float time_ = 0.0f;
    Vec3 rest_{};
};

// The figure of a pooled monster instance: the node the monster slot moves, a "Picture" child
// with the monster's picture, its animator and its motion.
Node& BuildMonsterFigure(Engine& engine, Node& parent, const Monster& tmpl);

}  // namespace ashgrove
