#pragma once
// The two drifting decorations of the main menu's background: a sand storm that sweeps across
// now and then while the menu is up, and clouds that cross the sky and come round again.
#include "platform/behaviour.h"
#include "platform/node.h"
#include "platform/vector_math.h"

namespace ashgrove {

// The storm's end points are authored in world units of one tile; the menu's canvas draws a
// tile 96 pixels wide, so one world unit is 96 canvas pixels.
inline constexpr float kDriftWorldUnit = 96.0f;

// Cosmetic (the flag is set): draws from the cosmetic stream only and changes nothing the rules
// read, so the headless time jump may run it coarsely.
class SandStormEffect final : public Behaviour {
  public:
    static constexpr float speed = 0.1f;  // of the way a second: ten seconds a sweep
    static constexpr float restFrom = 4.0f, restTo = 9.0f;

    SandStormEffect(Engine& engine, Node* node);
    void Update(float deltaTime) override;

    // Starts a sweep from where the storm stood at the start to a new end point; nothing while
    // the main menu is not shown.
    void PlayEffect();

    NodeRef sandStormPS;  // node with particles
    Vec3 startPos;        // canvas pixels, the node's own position when it starts
    Vec3 endPos;          // canvas pixels
    Vec3 pos;             // where the storm is now
    float t = 0.0f;
    // What starts the first sweep: with this on, an idle storm sweeps whenever the menu is up.
    bool startWithMenu = false;

    bool Sweeping() const { return sweeping_; }
    bool Resting() const { return restLeft_ > 0.0f; }

  private:
    void Start();
    bool started_ = false;
    bool sweeping_ = false;
    float restLeft_ = 0.0f;
};

// Cosmetic (the flag is set), as the storm. Its numbers are canvas pixels of the parent's
// space: it wraps once past x 400.
class Cloud final : public Behaviour {
  public:
    static constexpr float wrapX = 400.0f;
    static constexpr float restartFrom = -600.0f, restartTo = -400.0f;
    static constexpr float heightFrom = 0.0f, heightTo = 30.0f;

    Cloud(Engine& engine, Node* node);
    void Update(float deltaTime) override;

    Vec3 pos;
    float speed = 0.0f;  // pixels a second
    float speedFrom = 10.0f;
    float speedTo = 20.0f;

  private:
    void Start();
    void NewPass(float x);
    bool started_ = false;
};

// Puts a sand storm and three clouds on the menu's world picture (centred on the canvas). The
// storm sweeps whenever the menu is up and it is not already sweeping or resting.
void AddMenuDrifts(Engine& engine, Node& world);

}  // namespace ashgrove
