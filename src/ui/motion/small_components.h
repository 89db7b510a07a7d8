#pragma once
// Small interface components: a floating warning line, a wandering decoration, the camera
// letterbox to 9:16, the alpha threshold for taps on a picture.
#include <string>

#include "platform/behaviour.h"
#include "platform/node.h"
#include "ui/motion/moves.h"

namespace ashgrove {

class WarningNotification : public Behaviour {
  public:
    WarningNotification(Engine& engine, Node* node);
    void Update(float) override {}

    // Sets the text, shows the notification (its own node) and starts the float.
    void Show(const std::string& text);
    void Hide();

    NodeRef NotificationText;
    WeakRef<FloatingMarker> NotificationAnimation;
};

// The velocity of a wandering body; RigidWonder integrates it on its node every frame.
struct RigidBody {
    Vec3 velocity;
};

// Wanders without end: a random direction in the x-z plane for a random time, then another.
class RigidWonder : public Behaviour {
  public:
    RigidWonder(Engine& engine, Node* node);
    void Update(float deltaTime) override;

    RigidBody rigidBody;
    float wonderSpeed = 1.0f;
    float maxWonderDelay = 2.0f;

  private:
    void Pick();
    Vec3 direction_;
    double until_ = 0.0;
};

struct Viewport {
    float x = 0.0f;
    float y = 0.0f;
    float width = 1.0f;
    float height = 1.0f;
    bool operator==(const Viewport&) const = default;
};

// Letterboxes the camera to aspectX : aspectY inside the screen (fractions of the screen).
class AspectCamera : public Behaviour {
  public:
    // Computes the viewport for the engine's screen size.
    AspectCamera(Engine& engine, Node* node);
    void Update(float) override {}

    void Apply(Vec2 screenSize);

    float aspectX = 9.0f;
    float aspectY = 16.0f;
    Viewport viewport;
};

class SetAlphaThreshold : public Behaviour {
  public:
    // `image` is the node with the picture; the component's own node when null.
    SetAlphaThreshold(Engine& engine, Node* node, Node* image = nullptr);
    void Update(float) override {}

    // Applies AlphaThreshold to the image (done when created; again after changing it).
    void Apply();

    float AlphaThreshold = 0.1f;
    NodeRef image;
};

}  // namespace ashgrove
