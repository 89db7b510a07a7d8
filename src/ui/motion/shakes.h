#pragma once
// Screen and sprite shakes: TransformShake jolts an object with an amplitude that halves every
// frame (a short kick); Shake jitters a sprite's position and turn at a fixed amplitude for its
// whole time. Offsets come from the cosmetic random stream.
#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

class TransformShake : public Behaviour {
  public:
    // `shakeObject` starts as the component's own node.
    TransformShake(Engine& engine, Node* node);

    void Go();
    void Update(float deltaTime) override;

    NodeRef shakeObject;
    float strength = 0.05f;
    float time = 3.0f;
    Vec3 origPos;
    Vec3 pos;
    float t = 0.0f;
    float modifiedStrength = 0.0f;
};

class Shake : public Behaviour {
  public:
    Shake(Engine& engine, Node* node);

    // Shakes `spriteTransform`, or the first child of the component's node when it is unset.
    void Go();
    void Update(float deltaTime) override;

    float strength = 0.05f;
    float time = 3.0f;
    Vec3 origPos;
    Vec3 pos;
    Vec3 rot;
    Vec3 origRot;
    float t = 0.0f;
    NodeRef spriteTransform;
};

}  // namespace ashgrove
