/*
 * Shakes a node by writing a random offset from a remembered rest pose each frame. Go restarts the
 * timer and switches the component on; Update draws offsets until t reaches time, then one last
 * frame puts the rest pose back and switches off. Offsets start from the rest pose and not from
 * the current position, so they do not add up to a drift.
 */
#include "ui/motion/shakes.h"

#include "platform/random.h"

namespace ashgrove {

TransformShake::TransformShake(Engine& engine, Node* node)
    : Behaviour(engine, node), shakeObject(node) {
    cosmetic = true;  // offsets of a fraction of a unit, from the cosmetic draws
    enabled = false;
}

void TransformShake::Go() {
    Node* n = shakeObject.get();
    if (!n) return;
    // A shake started during another one keeps the true rest position.
    if (!enabled) origPos = n->localPosition;
    modifiedStrength = strength;
    t = 0.0f;
    enabled = true;
}

void TransformShake::Update(float deltaTime) {
    Node* n = shakeObject.get();
    if (!n) {
        enabled = false;
        return;
    }
    if (t < time) {
        float m = modifiedStrength;
        RandomStream& rng = Random::Cosmetic();
        // With m = 0.05, x moves by -0.05 to 0.05 but y by -0.05 to 0.10, so the kick leans
        // towards positive y.
        float x = origPos.x + rng.Range(0.0f, 2.0f * m) - m;
        float y = origPos.y + rng.Range(0.0f, 3.0f * m) - m;
        pos = {x, y, origPos.z};
        n->localPosition = pos;
        t += deltaTime;
        // 0.05, 0.025, 0.0125: the halving goes by frames and not by time, so the offset is tiny
        // long before the default 3 seconds are over.
        modifiedStrength = m * 0.5f;
        return;
    }
    n->localPosition = origPos;
    enabled = false;
}

Shake::Shake(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // offsets from the cosmetic draws, on a figure
    enabled = false;
}

void Shake::Go() {
    if (spriteTransform.Unset() && node() && node()->ChildCount() > 0) {
        spriteTransform = NodeRef(node()->Child(0));
    }
    Node* n = spriteTransform.get();
    if (!n) return;
    // During a running shake the node is displaced; recording that pose would make the offset
    // permanent.
    if (!enabled) {
        origPos = n->localPosition;
        origRot = n->rotation;
    }
    t = 0.0f;
    enabled = true;
}

void Shake::Update(float deltaTime) {
    Node* n = spriteTransform.get();
    if (!n) {
        enabled = false;
        return;
    }
    if (t < time) {
        float s = strength;
        RandomStream& rng = Random::Cosmetic();
        float x = origPos.x + rng.Range(0.0f, 2.0f * s) - s;
        float y = origPos.y + rng.Range(0.0f, 2.0f * s) - s;
        float z = origRot.z + rng.Range(0.0f, 2.0f * s) - s;
        pos = {x, y, origPos.z};
        rot = {origRot.x, origRot.y, z};
        n->localPosition = pos;
        n->rotation = rot;
        t += deltaTime;
        return;
    }
    n->localPosition = origPos;
    n->rotation = origRot;
    enabled = false;
}

}  // namespace ashgrove
