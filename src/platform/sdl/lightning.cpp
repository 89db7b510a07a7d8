/*
 * Queues bolt requests as weak references and turns them into jagged point lists when TakePaths is
 * called. Node positions are read at that moment, not at the trigger, and the queue is then
 * emptied.
 */
#include "platform/sdl/lightning.h"

#include <cmath>

#include "platform/random.h"

namespace ashgrove {

std::vector<Vec2> BoltPath(Vec2 from, Vec2 to, int segments) {
    if (segments < 1) segments = 1;
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The unit normal of the bolt's direction; a bolt of no length has none.
    const float nx = length > 0.0f ? -dy / length : 0.0f;
    const float ny = length > 0.0f ? dx / length : 0.0f;
    std::vector<Vec2> points;
    points.push_back(from);
    RandomStream& r = Random::Cosmetic();
    for (int i = 1; i < segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        // A bolt 200 units long shifts its inner points by at most 20 to either side; with 8
        // segments these are points 1 to 7.
        const float side = r.Range(-0.1f, 0.1f) * length;
        points.push_back({from.x + dx * t + nx * side, from.y + dy * t + ny * side});
    }
    points.push_back(to);
    return points;
}

void WindowBoltEffect::Trigger(const Node* start, const Node* end) {
    if (end == nullptr) return;
    Shot shot;
    shot.hasStart = start != nullptr;
    shot.start = WeakRef<const Node>(start);
    shot.end = WeakRef<const Node>(end);
    pending_.push_back(shot);
}

std::vector<std::vector<Vec2>> WindowBoltEffect::TakePaths() {
    std::vector<std::vector<Vec2>> paths;
    for (const Shot& shot : pending_) {
        const Node* end = shot.end.get();
        const Node* start = shot.start.get();
        // A start that was never given and one that has since gone both read as null; hasStart
        // tells them apart, so the first begins at kDefaultStart and the second is dropped.
        if (!end || (shot.hasStart && !start)) continue;
        const Vec3 e = end->WorldPosition();
        Vec2 from = kDefaultStart;
        if (start) from = {start->WorldPosition().x, start->WorldPosition().y};
        paths.push_back(BoltPath(from, {e.x, e.y}, 8));
    }
    pending_.clear();
    return paths;
}

}  // namespace ashgrove
