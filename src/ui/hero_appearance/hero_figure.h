#pragma once
// A layered hero figure of our own: head, ears, eyes and body, three armour layers, helmet,
// main weapon, second weapon and shield, each a picture node inside a pose node. Its animator
// has the states "Stand", "Attack1H", "Shot" and "Die", which the figure plays as small motions.
#include <array>
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/node.h"

namespace ashgrove {

enum class FigureLayer : int {
    head = 0,
    ears,
    eyes,
    body,
    armorChest,
    armorShoulderFront,
    armorShoulderBack,
    helmet,
    mainWeapon,
    secondWeapon,
    shield,
};
inline constexpr int kFigureLayerCount = 11;

enum class FigureLayerGroup : int { armor = 0 };

class HeroFigure final : public Behaviour {
  public:
    static constexpr const char* standState = "Stand";
    static constexpr const char* attackState = "Attack1H";
    static constexpr const char* shotState = "Shot";
    static constexpr const char* dieState = "Die";
    static constexpr float attackSeconds = 0.35f;
    static constexpr float shotSeconds = 0.3f;
    static constexpr float dieSeconds = 0.6f;
    static constexpr float standPeriod = 1.6f;

    // Builds the pose, the layers and the animator under `node` (which gets the figure's rect).
    HeroFigure(Engine& engine, Node* node, const std::string& bodySprite);

    void Update(float deltaTime) override;

    // The kit's operations: a picture for one layer (null clears it), one picture for every
    // layer of a group, and a layer's tint.
    void SetLayerPicture(FigureLayer layer, const std::string* picture);
    void SetGroupPicture(FigureLayerGroup group, const std::string* picture);
    Color LayerTint(FigureLayer layer) const;
    void SetLayerTint(FigureLayer layer, Color color);

    Node* Layer(FigureLayer layer) const;
    // "" when the layer shows nothing.
    std::string LayerPicture(FigureLayer layer) const;
    Node* Pose() const { return pose_.get(); }
    Animator* animator() const;
    static const char* LayerName(FigureLayer layer);

  private:
    enum class Motion { stand, attack, shot, die };
    void StartMotion(const std::string& state);
    void ApplyMotion();

    NodeRef pose_;
    std::array<NodeRef, kFigureLayerCount> layers_;
    std::string motionState_;
    Motion motion_ = Motion::stand;
    // The animator's change count as last seen, so that the state's name is compared only
    // after a change.
    const Animator* seenAnimator_ = nullptr;
    std::uint32_t seenChanges_ = 0;
    float motionTime_ = 0.0f;
};

}  // namespace ashgrove
