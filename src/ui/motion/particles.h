#pragma once
// Particle effects as pooled controllers: a ParticleController plays its effect at a point and
// switches off when it has stopped; ParticlesManager holds the pools of the dungeon's effects
// and plays the first free controller of a pool.
#include <vector>

#include "platform/behaviour.h"
#include "platform/lifetime.h"
#include "platform/node.h"

namespace ashgrove {

class ParticleController : public Behaviour {
  public:
    // `ps` is the node with the particles; the controller's own node when null. Created
    // switched off; an effect still playing one second later (one that plays when it
    // appears) is stopped.
    ParticleController(Engine& engine, Node* node, Node* ps = nullptr);

    // Moves the controller's node to `pos` (world) and plays the effect unless it is playing.
    void PlayPS(Vec3 pos);
    void StopPS();
    // Plays without switching on the per-frame check.
    void PlayPSNoUpdate();
    bool IsPlaying() const;
    void Update(float deltaTime) override;

    NodeRef ps;

  private:
    Particles* System() const;
};

using ParticlePool = std::vector<WeakRef<ParticleController>>;

class ParticlesManager : public Behaviour {
  public:
    ParticlesManager(Engine& engine, Node* node);
    ~ParticlesManager() override;
    void Update(float) override {}

    // Plays the first controller of the pool that is not playing; when all are busy nothing
    // plays. True when one played.
    static bool PlayParticle(const ParticlePool& pool, Vec3 pos);

    static ParticlesManager* instance;
    ParticlePool locationEnablePS;
    ParticlePool locationEnable2PS;
    ParticlePool monsterDeathPS;
    ParticlePool crateDestroyPS;
};

}  // namespace ashgrove
