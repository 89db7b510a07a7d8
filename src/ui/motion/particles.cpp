/*
 * Starts particle effects and watches them until they stop. PlayParticle walks a pool, skips dead
 * references and busy controllers, and passes the position to PlayPS, which moves the node, starts
 * the system and switches the controller on; Update switches it off once the system has stopped.
 * The pools belong to the manager object, but PlayParticle is static and works on whichever pool
 * it is given.
 */
#include "ui/motion/particles.h"

#include "platform/engine.h"

namespace ashgrove {

ParticleController::ParticleController(Engine& engine, Node* node, Node* system)
    : Behaviour(engine, node), ps(system ? system : node) {
    cosmetic = true;  // which effect of a pool plays is a look
    enabled = false;
    engine.scheduler.Steps(*this).Wait(1.0f).Then([this] {
        if (Particles* p = System(); p && p->IsPlaying()) p->Stop();
    });
}

Particles* ParticleController::System() const {
    Node* n = ps.get();
    return n ? &n->AddParticles() : nullptr;
}

bool ParticleController::IsPlaying() const {
    Particles* p = System();
    return p && p->IsPlaying();
}

void ParticleController::PlayPS(Vec3 pos) {
    // The node moves even when the effect is already playing; only the start is skipped.
    if (node()) node()->SetWorldPosition(pos);
    Particles* p = System();
    if (!p || p->IsPlaying()) return;
    p->Play();
    enabled = true;
}

void ParticleController::StopPS() {
    if (Particles* p = System(); p && p->IsPlaying()) p->Stop();
    enabled = false;
}

void ParticleController::PlayPSNoUpdate() {
    if (Particles* p = System()) p->Play();
}

void ParticleController::Update(float) {
    if (!IsPlaying()) enabled = false;
}

ParticlesManager* ParticlesManager::instance = nullptr;

ParticlesManager::ParticlesManager(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step
    instance = this;
}

ParticlesManager::~ParticlesManager() {
    // A newer manager may have taken the pointer; an older one must then leave it alone.
    if (instance == this) instance = nullptr;
}

bool ParticlesManager::PlayParticle(const ParticlePool& pool, Vec3 pos) {
    for (const auto& ref : pool) {
        ParticleController* c = ref.get();
        if (c && !c->IsPlaying()) {
            c->PlayPS(pos);
            return true;
        }
    }
    return false;
}

}  // namespace ashgrove
