#pragma once
// Moving components: panels sliding on and off screen (MenuMoveTo, Move), the tile grid
// panel (LocationsMove), treasure flying to the HUD (MoveTowardsObject), floating and swinging
// icons (FloatingMarker) and an effect that follows the hero (FX_Track_Player).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/behaviour.h"
#include "platform/color.h"
#include "platform/curve.h"
#include "platform/node.h"

namespace ashgrove {

class MenuMoveTo : public Behaviour {
  public:
    // `rt` starts as the component's own node.
    MenuMoveTo(Engine& engine, Node* node);

    // Showing slides from `offScreenPos` to `onScreenPos`, hiding the other way.
    void Go(bool show);
    bool Shown() const { return shown; }
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    Curve motionCurveX = Curve::Linear();
    Curve motionCurveY = Curve::Linear();
    NodeRef rt;
    Vec3 offScreenPos;
    Vec3 onScreenPos;
    float duration = 0.3f;
    bool DeactivateOnFinish = true;
    float t = 0.0f;
    float lerpValue = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    Vec3 startPos;
    Vec3 endPos;
    Vec3 pos;
    bool showing = false;
    bool shown = false;

  private:
    void Finish();
};

// Slides its own node to y = `inGameYPos` and back to where it was.
class Move : public Behaviour {
  public:
    Move(Engine& engine, Node* node);

    void Go(bool show, float duration);
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    Curve motionCurveX = Curve::Linear();
    Curve motionCurveY = Curve::Linear();
    float inGameYPos = 3.36f;
    Vec3 startPos;
    Vec3 endPos;
    Vec3 pos;
    Vec3 origPos;
    float t = 0.0f;
    float lerpValue = 0.0f;
    float deltaX = 0.0f;
    float deltaY = 0.0f;
    float duration = 0.0f;
    bool show = false;

  private:
    void Place(float p);
};

class MoveTowardsObject : public Behaviour {
  public:
    // `movedTransform` starts as the component's own node.
    MoveTowardsObject(Engine& engine, Node* node);

    // Flies the picture `sprite` from the source's position to the destination's at `speed`
    // units a second, then runs `callback(value)`. `sprite` goes on the image of `sprite`.
    void Go(const std::string& spriteName, const Node& source, const Node& destination, int value,
            std::function<void(int)> callback, bool fadeEffect, bool playPS, float speed);
    void Update(float deltaTime) override;
    std::int64_t FramesBeforeDue(float deltaTime, std::int64_t horizon) const override;
    void SkipFrames(std::int64_t frames, float deltaTime) override;

    NodeRef movedTransform;
    NodeRef sprite;    // the node whose image shows the flying picture
    NodeRef effectPS;  // the node whose particles trail the flight
    Vec3 startPos;
    Vec3 endPos;
    Vec3 pos;
    float t = 0.0f;
    float speedKoef = 0.0f;
    float speed = 10.0f;
    std::function<void(int)> callback;
    int value = 0;
    Color col = Color::White();
    bool fadeEffect = false;
    bool playPS = false;
    bool PSfinished = false;
    bool moveFinished = false;

  private:
    void Fly();
    bool TrailStopped();
};

class LocationsMove : public Behaviour {
  public:
    // `rt` starts as the component's own node.
    LocationsMove(Engine& engine, Node* node);

    // Slides (or jumps, without smooth motion) to `endPos`; a target within squared
    // distance 15 is ignored. Input is blocked while sliding.
    void Go(Vec3 endPos, bool smoothMotion);
    void Update(float deltaTime) override;

    // Blocks (true) or unblocks (false) input; the game wires the all-screen fader here.
    std::function<void(bool)> setInputBlocked;

    NodeRef rt;
    float duration = 0.3f;
    Vec3 startPos;
    Vec3 endPos;
    Vec3 pos;
    float step = 0.0f;
    float totalDistance = 0.0f;
    float t = 0.0f;
};

class FloatingMarker : public Behaviour {
  public:
    // `rt` starts as the component's own node. Created switched off.
    FloatingMarker(Engine& engine, Node* node);

    void Resett();
    // With `lockRotation` the icon stays put and swings now and then; otherwise it floats.
    void PlayEffect(bool lockRotation);
    void Update(float deltaTime) override;

    Curve motionCurveX = Curve::Constant(0.0f);
    Curve motionCurveY = Curve::Constant(0.0f);
    Curve rotationCurve = Curve::Constant(0.0f);
    NodeRef rt;
    float durationFloat = 1.0f;
    float durationRot = 3.0f;
    NodeRef image;
    float t = 0.0f;
    float coolDown = 0.0f;
    Vec3 origPos;
    Vec3 pos;
    bool lockRotation = false;
    Vec3 rot{0.0f, 0.0f, 0.0f};
    bool assigned = false;
};

// Keeps its node on the target's position; the target defaults to the node tagged "Player".
class FX_Track_Player : public Behaviour {
  public:
    FX_Track_Player(Engine& engine, Node* node, Node* target = nullptr);
    void Update(float deltaTime) override;

    NodeRef myTransform;
    NodeRef target;
};

}  // namespace ashgrove
