/*
 * Works out where the sparks of each playing effect are in the current frame. Sparks rolls random
 * seeds once per play, then derives position, size and alpha from the effect's elapsed time alone,
 * so a skipped frame causes no drift. EndFrame belongs after all of a frame's Sparks calls: it
 * drops the bursts that were not asked for and clears the marks of the rest.
 */
#include "platform/sdl/sparks.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/random.h"

namespace ashgrove {
namespace {

constexpr std::array<Color, 5> kSparkColours = {
    Color{1.0f, 0.85f, 0.3f, 1.0f}, Color{1.0f, 0.55f, 0.15f, 1.0f}, Color{1.0f, 1.0f, 0.8f, 1.0f},
    Color{0.6f, 0.85f, 1.0f, 1.0f}, Color{1.0f, 0.4f, 0.4f, 1.0f},
};
constexpr float kPi = 3.14159265f;
constexpr float kGravity = 160.0f;  // canvas units per second squared

}  // namespace

void SparkField::Roll(Burst& burst) {
    RandomStream& r = Random::Cosmetic();
    burst.seeds.clear();
    for (int i = 0; i < kSparksPerBurst; ++i) {
        Seed s;
        s.angle = r.Range(0.0f, 2.0f * kPi);
        s.speed = r.Range(60.0f, 220.0f);
        s.size = r.Range(3.0f, 7.0f);
        s.color = kSparkColours[static_cast<std::size_t>(
            r.Range(0, static_cast<int>(kSparkColours.size())))];
        burst.seeds.push_back(s);
    }
}

void SparkField::Sparks(const DrawItem& item, std::vector<Spark>& out) {
    const Particles* p = item.node ? item.node->particles() : nullptr;
    if (!p) return;
    // A first sight inserts an empty burst whose weak pointer counts as expired, so the test below
    // rolls it.
    Burst& burst = bursts_[item.node];
    // A node freed and another made at the same address is a new effect.
    if (burst.node.expired() || burst.playCount != p->PlayCount()) {
        burst.node = item.node->Watch();
        burst.playCount = p->PlayCount();
        Roll(burst);
    }
    burst.seen = true;
    const float duration = p->duration > 0.0f ? p->duration : 1.0f;
    // A loop wraps round and reuses its seeds; a single play stays at its end, where life is 0 and
    // the sparks are fully transparent.
    const float t =
        p->looping ? std::fmod(p->Elapsed(), duration) : std::min(p->Elapsed(), duration);
    const float life = 1.0f - t / duration;
    // Sparks slow down as they fly: distance grows with the square root of time.
    const float travel = std::sqrt(t / duration) * duration;
    for (const Seed& s : burst.seeds) {
        Spark spark;
        spark.position = {
            item.centre.x + std::cos(s.angle) * s.speed * travel,
            item.centre.y + std::sin(s.angle) * s.speed * travel - 0.5f * kGravity * t * t};
        // Sparks shrink to half their size, not to nothing; the fade hides them.
        spark.size = s.size * (0.5f + 0.5f * life);
        spark.color = s.color.WithAlpha(s.color.a * life * item.alpha);
        out.push_back(spark);
    }
}

void SparkField::EndFrame() {
    for (auto it = bursts_.begin(); it != bursts_.end();) {
        if (!it->second.seen) {
            // erase returns the next entry, so only the other branch steps forward.
            it = bursts_.erase(it);
        } else {
            it->second.seen = false;
            ++it;
        }
    }
}

}  // namespace ashgrove
