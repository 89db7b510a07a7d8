/*
 * Builds a hero from stacked picture layers under one pose node and moves it by code. The
 * constructor creates the layers and registers the animator's states; from then on Update watches
 * the animator, picks the motion for the state it plays, and ApplyMotion works out the pose from
 * the time spent in that motion. Pictures and tints are set per layer and do not affect the
 * motion.
 */
#include "ui/hero_appearance/hero_figure.h"

#include <cmath>
#include <numbers>
#include <string_view>

namespace ashgrove {
namespace {

// The order of the table is the drawing order, while layers_ is indexed by the enum value, so rows
// can be reordered without breaking the lookup.
struct LayerPlace {
    FigureLayer layer;
    const char* name;
    Vec3 position;
    Vec2 size;
};

// Back to front: later layers draw on top. The figure faces right; the left hand carries the
// second weapon or the shield.
constexpr std::array<LayerPlace, kFigureLayerCount> kLayers{{
    {FigureLayer::shield, "Shield", {-34.0f, -12.0f, 0.0f}, {40.0f, 40.0f}},
    {FigureLayer::secondWeapon, "SecondWeapon", {-36.0f, -4.0f, 0.0f}, {36.0f, 36.0f}},
    {FigureLayer::armorShoulderBack, "ArmorShoulderBack", {-22.0f, 6.0f, 0.0f}, {20.0f, 20.0f}},
    {FigureLayer::body, "Body", {0.0f, -8.0f, 0.0f}, {64.0f, 84.0f}},
    {FigureLayer::head, "Head", {0.0f, 34.0f, 0.0f}, {34.0f, 34.0f}},
    {FigureLayer::ears, "Ears", {0.0f, 36.0f, 0.0f}, {40.0f, 14.0f}},
    {FigureLayer::eyes, "Eyes", {4.0f, 36.0f, 0.0f}, {20.0f, 8.0f}},
    {FigureLayer::armorChest, "ArmorChest", {0.0f, -14.0f, 0.0f}, {44.0f, 44.0f}},
    {FigureLayer::armorShoulderFront, "ArmorShoulderFront", {22.0f, 6.0f, 0.0f}, {20.0f, 20.0f}},
    {FigureLayer::helmet, "Helmet", {0.0f, 44.0f, 0.0f}, {40.0f, 34.0f}},
    {FigureLayer::mainWeapon, "MainWeapon", {38.0f, -4.0f, 0.0f}, {40.0f, 40.0f}},
}};

// One armour picture is put on all three of these layers.
constexpr std::array<FigureLayer, 3> kArmorLayers{
    FigureLayer::armorChest, FigureLayer::armorShoulderFront, FigureLayer::armorShoulderBack};

constexpr float kPi = std::numbers::pi_v<float>;

float Progress(float time, float duration) {
    const float p = time / duration;
    return p < 0.0f ? 0.0f : (p > 1.0f ? 1.0f : p);
}

}  // namespace

const char* HeroFigure::LayerName(FigureLayer layer) {
    for (const LayerPlace& place : kLayers) {
        if (place.layer == layer) return place.name;
    }
    return "";
}

HeroFigure::HeroFigure(Engine& engine, Node* node, const std::string& bodySprite)
    : Behaviour(engine, node) {
    cosmetic = true;  // the pose of the figure's pictures, which take no taps
    // Without a node the layers and the pose stay empty, and the methods that use them do nothing.
    if (node == nullptr) return;
    node->size = {120.0f, 120.0f};
    Node& pose = node->AddChild("Pose");
    pose_ = pose;
    for (const LayerPlace& place : kLayers) {
        Node& layer = pose.AddChild(place.name);
        layer.localPosition = place.position;
        layer.size = place.size;
        Image& image = layer.AddImage();
        // A layer stays undrawn until SetLayerPicture gives it a picture.
        image.enabled = false;
        layers_[static_cast<std::size_t>(place.layer)] = layer;
    }
    // Comes after the loop, because it finds the body through layers_.
    SetLayerPicture(FigureLayer::body, &bodySprite);
    Animator& anim = node->AddAnimator();
    for (const char* state : {standState, attackState, shotState, dieState}) anim.AddState(state);
    StartMotion(anim.CurrentState());
    // Sets the starting pose now, so the figure does not depend on a first Update.
    ApplyMotion();
}

Animator* HeroFigure::animator() const {
    return node() != nullptr ? node()->animator() : nullptr;
}

Node* HeroFigure::Layer(FigureLayer layer) const {
    const auto i = static_cast<std::size_t>(layer);
    return i < layers_.size() ? layers_[i].get() : nullptr;
}

// A null or empty picture switches the layer off, and a later one switches it on again.
void HeroFigure::SetLayerPicture(FigureLayer layer, const std::string* picture) {
    Node* n = Layer(layer);
    if (n == nullptr) return;
    Image& image = n->AddImage();
    image.sprite = picture != nullptr ? *picture : std::string();
    image.enabled = !image.sprite.empty();
}

void HeroFigure::SetGroupPicture(FigureLayerGroup group, const std::string* picture) {
    if (group != FigureLayerGroup::armor) return;
    for (FigureLayer layer : kArmorLayers) SetLayerPicture(layer, picture);
}

Color HeroFigure::LayerTint(FigureLayer layer) const {
    const Node* n = Layer(layer);
    return n != nullptr && n->image() != nullptr ? n->image()->color : Color::White();
}

void HeroFigure::SetLayerTint(FigureLayer layer, Color color) {
    if (Node* n = Layer(layer)) n->AddImage().color = color;
}

// Gives an empty text for a layer that is switched off, as well as for a missing one.
std::string HeroFigure::LayerPicture(FigureLayer layer) const {
    const Node* n = Layer(layer);
    if (n == nullptr || n->image() == nullptr || !n->image()->enabled) return {};
    return n->image()->sprite;
}

void HeroFigure::StartMotion(const std::string& state) {
    motionState_ = state;
    // Views compare lengths first: most names differ there, without a call.
    const std::string_view name = state;
    // A state with any other name falls back to standing.
    motion_ = name == attackState ? Motion::attack
              : name == shotState ? Motion::shot
              : name == dieState  ? Motion::die
                                  : Motion::stand;
    motionTime_ = 0.0f;
}

// The change counter saves comparing names each frame. The animator's address is checked too,
// since another animator could have the same count.
void HeroFigure::Update(float deltaTime) {
    const Animator* anim = animator();
    if (anim == nullptr) return;
    // Playing the state that already plays goes on with its motion; only a new name restarts.
    if (anim != seenAnimator_ || anim->StateChanges() != seenChanges_) {
        seenAnimator_ = anim;
        seenChanges_ = anim->StateChanges();
        if (anim->CurrentState() != motionState_) StartMotion(anim->CurrentState());
    }
    motionTime_ += deltaTime;
    ApplyMotion();
}

// Computes the whole pose from motionTime_ and writes every value each time, so nothing of an
// earlier motion, such as the tilt of a fall, is left behind.
void HeroFigure::ApplyMotion() {
    Node* pose = pose_.get();
    if (pose == nullptr) return;
    Vec3 offset{};
    float tilt = 0.0f;
    float swing = 0.0f;
    float alpha = 1.0f;
    switch (motion_) {
        case Motion::attack: {
            const float p = Progress(motionTime_, attackSeconds);
            // Half a sine wave, out and back: halfway the figure is 14 units forward with the
            // weapon turned by -70, and at the end both are back at about 0, where the clamped
            // progress holds them.
            offset.x = 14.0f * std::sin(kPi * p);
            swing = -70.0f * std::sin(kPi * p);
            break;
        }
        case Motion::shot:
            // The same curve in the other direction, a recoil of at most 8 units.
            offset.x = -8.0f * std::sin(kPi * Progress(motionTime_, shotSeconds));
            break;
        case Motion::die: {
            // The hero falls backwards and stays down.
            const float p = Progress(motionTime_, dieSeconds);
            // Has no way back: at full progress the tilt is 90, the figure is 20 units lower and
            // its alpha is 0.6, and it stays so until another state plays.
            tilt = 90.0f * p;
            offset.y = -20.0f * p;
            alpha = 1.0f - 0.4f * p;
            break;
        }
        case Motion::stand:
            // Uses the time without a clamp, so the bobbing repeats, up to 2 units above and below
            // the rest position.
            offset.y = 2.0f * std::sin(2.0f * kPi * motionTime_ / standPeriod);
            break;
    }
    pose->localPosition = offset;
    pose->rotation.z = tilt;
    pose->alpha = alpha;
    // The swing turns the weapon's own layer, on top of the movement of the whole pose.
    if (Node* weapon = Layer(FigureLayer::mainWeapon)) weapon->rotation.z = swing;
}

}  // namespace ashgrove
