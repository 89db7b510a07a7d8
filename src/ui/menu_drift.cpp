/*
 * Moves the sand storm and the clouds behind the main menu. AddMenuDrifts builds the nodes and
 * attaches the behaviours, and their Update does the rest: the storm goes from idle to sweeping to
 * resting, and a cloud drifts right until it wraps. Each runs its own Start from its first Update,
 * so a node's position has to be set before then to count as the starting place.
 */
#include "ui/menu_drift.h"

#include <algorithm>
#include <string>

#include "platform/random.h"
#include "ui/main_menu.h"

namespace ashgrove {
namespace {

bool MenuShown() {
    return MainMenu::instance != nullptr && MainMenu::instance->isShown;
}

Particles* ParticlesOf(const NodeRef& ref) {
    Node* n = ref.get();
    return n != nullptr ? n->particles() : nullptr;
}

}  // namespace

SandStormEffect::SandStormEffect(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;
}

void SandStormEffect::Start() {
    if (started_) return;
    started_ = true;
    if (const Node* n = node()) startPos = n->localPosition;
    pos = startPos;
}

void SandStormEffect::PlayEffect() {
    Start();
    if (!MenuShown()) return;
    auto& rng = Random::Cosmetic();
    // In canvas pixels the end point lies between -192 and 28.8 across and between -216 and -134.4
    // up.
    const float x = rng.Range(-2.0f, 0.3f);
    const float y = rng.Range(-2.25f, -1.4f);
    endPos = {x * kDriftWorldUnit, y * kDriftWorldUnit, 0.0f};
    t = 0.0f;
    sweeping_ = true;
    restLeft_ = 0.0f;
    if (Particles* ps = ParticlesOf(sandStormPS)) ps->Play();
}

void SandStormEffect::Update(float deltaTime) {
    Start();
    if (sweeping_) {
        // Uses t before this frame's step, so a sweep's first frame draws the storm exactly at
        // startPos. With a frame of 0.5 seconds, t then grows by 0.05.
        const float k = std::min(1.0f, t);
        pos = startPos + (endPos - startPos) * k;
        if (Node* n = node()) n->localPosition = pos;
        t += deltaTime * speed;
        if (t > 1.0f) {
            sweeping_ = false;
            if (Particles* ps = ParticlesOf(sandStormPS)) ps->Stop();
            restLeft_ = Random::Cosmetic().Range(restFrom, restTo);
        }
        return;
    }
    if (restLeft_ > 0.0f) {
        restLeft_ -= deltaTime;
        if (restLeft_ <= 0.0f) {
            restLeft_ = 0.0f;
            // If the menu is hidden when the rest ends, PlayEffect does nothing and the storm is
            // left idle; the check at the end of Update starts it once the menu is back.
            PlayEffect();
        }
        return;
    }
    if (startWithMenu && MenuShown()) PlayEffect();
}

Cloud::Cloud(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;
}

void Cloud::NewPass(float x) {
    auto& rng = Random::Cosmetic();
    pos = {x, rng.Range(heightFrom, heightTo), pos.z};
    speed = rng.Range(speedFrom, speedTo);
    if (Node* n = node()) n->localPosition = pos;
}

void Cloud::Start() {
    if (started_) return;
    started_ = true;
    if (const Node* n = node()) pos = n->localPosition;
    // Keeps the authored x but draws a new height, so the y set on the node is replaced.
    NewPass(pos.x);
}

void Cloud::Update(float deltaTime) {
    Start();
    pos.x += deltaTime * speed;
    if (pos.x > wrapX) {
        // Restarting 800 to 1000 pixels left of wrapX makes a pass last 40 to 100 seconds at 10 to
        // 20 pixels a second.
        NewPass(Random::Cosmetic().Range(restartFrom, restartTo));
        return;
    }
    if (Node* n = node()) n->localPosition = pos;
}

void AddMenuDrifts(Engine& engine, Node& world) {
    // The storm starts right of the centre, low on the picture, and sweeps down and left.
    Node& storm = world.AddChild("SandStorm");
    // This is (153.6, -57.6), right of and above every end point PlayEffect can draw, which keeps
    // each sweep going down and left.
    storm.localPosition = {1.6f * kDriftWorldUnit, -0.6f * kDriftWorldUnit, 0.0f};
    Node& dust = storm.AddChild("SandStormPS");
    Particles& particles = dust.AddParticles();
    particles.looping = true;
    particles.duration = 2.0f;
    auto& effect = storm.AddBehaviour<SandStormEffect>(engine);
    effect.sandStormPS = dust;
    effect.startWithMenu = true;

    // The clouds cross the sky above the title art, spread out so that they never bunch.
    Node& sky = world.AddChild("Clouds");
    sky.localPosition = {0.0f, 300.0f, 0.0f};
    // Starts are 260 pixels apart and all left of wrapX, so no cloud wraps on its first frame.
    const float startX[] = {-300.0f, -40.0f, 220.0f};
    for (int i = 0; i < 3; ++i) {
        Node& cloud = sky.AddChild("Cloud" + std::to_string(i + 1));
        cloud.localPosition = {startX[i], 0.0f, 0.0f};
        cloud.size = {150.0f, 60.0f};
        Image& image = cloud.AddImage();
        image.sprite = "cloud";
        image.color = Color::White().WithAlpha(0.35f);
        cloud.AddBehaviour<Cloud>(engine);
    }
}

}  // namespace ashgrove
