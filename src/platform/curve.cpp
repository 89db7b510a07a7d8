#include "platform/curve.h"

#include <algorithm>

namespace ashgrove {

Curve::Curve(std::vector<Keyframe> keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    for (const Keyframe& k : keys) {
        if (!keys_.empty() && keys_.back().time == k.time) {
            keys_.back() = k;
        } else {
            keys_.push_back(k);
        }
    }
}

float Curve::Between(float t) const {
    // The curves of the motions have two keys: their one segment needs no search.
    auto next = keys_.begin() + 1;
    if (keys_.size() > 2) {
        next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                [](float v, const Keyframe& k) { return v < k.time; });
    }
    // A NaN time lies in no segment: it holds the first value rather than read past the end.
    if (next == keys_.end() || !(t > keys_.front().time)) return keys_.front().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

Curve Curve::Linear(float from, float to) {
    const float slope = to - from;
    return Curve({{0.0f, from, slope, slope}, {1.0f, to, slope, slope}});
}

Curve Curve::EaseInOut(float from, float to) { return Curve({{0.0f, from, 0, 0}, {1.0f, to, 0, 0}}); }

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0, 0}}); }

}  // namespace ashgrove
