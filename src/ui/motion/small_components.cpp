/*
 * Drives four small components that share no state. The warning acts when called, the camera and
 * the alpha threshold are applied on construction and again on request, and only the wanderer does
 * work each frame: it moves its node along a random direction until a clock time passes, then
 * picks anew.
 */
#include "ui/motion/small_components.h"

#include "platform/engine.h"
#include "platform/random.h"

namespace ashgrove {

WarningNotification::WarningNotification(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    enabled = false;
}

void WarningNotification::Show(const std::string& text) {
    if (Node* t = NotificationText.get()) t->AddText().text = text;
    if (node()) node()->SetActive(true);
    if (auto* marker = NotificationAnimation.get()) marker->PlayEffect(false);
}

void WarningNotification::Hide() {
    if (auto* marker = NotificationAnimation.get()) marker->Resett();
    if (node()) node()->SetActive(false);
}

RigidWonder::RigidWonder(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // a decoration drifting
    Pick();
}

void RigidWonder::Pick() {
    RandomStream& rng = Random::Cosmetic();
    float x = rng.Range(-1.0f, 1.0f);
    float z = rng.Range(-1.0f, 1.0f);
    // The vector is not normalised, so the speed varies with each pick, from 0 up to about 1.41
    // times wonderSpeed near a corner such as (1, 0, 1).
    direction_ = {x, 0.0f, z};
    until_ = engine().clock.Time() + static_cast<double>(rng.Range(0.0f, maxWonderDelay));
}

void RigidWonder::Update(float deltaTime) {
    if (engine().clock.Time() >= until_) Pick();
    rigidBody.velocity = direction_ * wonderSpeed;
    if (node()) node()->localPosition = node()->localPosition + rigidBody.velocity * deltaTime;
}

AspectCamera::AspectCamera(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    enabled = false;
    Apply(engine.screenSize);
}

void AspectCamera::Apply(Vec2 screen) {
    // A screen or aspect without size keeps the full view instead of dividing by zero.
    if (!(screen.x > 0.0f && screen.y > 0.0f && aspectX > 0.0f && aspectY > 0.0f)) {
        viewport = {};
        return;
    }
    // r compares the screen's shape with the wanted one. A 1080 x 2400 screen gives 0.45 / 0.5625
    // = 0.8, too tall: full width, height 0.8, y = 0.1. A 3:4 screen gives 0.75 / 0.5625 = 1.33,
    // too wide: full height, width 0.75, x = 0.125.
    float r = (screen.x / screen.y) / (aspectX / aspectY);
    if (r < 1.0f) {
        viewport = {0.0f, (1.0f - r) / 2.0f, 1.0f, r};
    } else {
        float w = 1.0f / r;
        viewport = {(1.0f - w) / 2.0f, 0.0f, w, 1.0f};
    }
}

SetAlphaThreshold::SetAlphaThreshold(Engine& engine, Node* node, Node* picture)
    : Behaviour(engine, node), image(picture ? picture : node) {
    cosmetic = true;  // no per-frame step
    enabled = false;
    Apply();
}

void SetAlphaThreshold::Apply() {
    if (Node* n = image.get()) n->AddImage().alphaHitThreshold = AlphaThreshold;
}

}  // namespace ashgrove
