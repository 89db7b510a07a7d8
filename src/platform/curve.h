#pragma once
// An authored easing curve: keyframes joined by cubic Hermite segments, evaluated at a time
// (most curves of the game run over [0, 1]). Before the first key and after the last the
// curve holds the end value.
#include <vector>

namespace ashgrove {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class Curve {
public:
    Curve() = default;
    // Keys are sorted by time; keys at the same time keep the last one.
    explicit Curve(std::vector<Keyframe> keys);

    // The ends are answered inline: most calls are a motion's first or last frame, or a
    // constant curve, and need neither a call nor a search.
    float Evaluate(float t) const {
        if (keys_.empty()) return 0.0f;
        if (t <= keys_.front().time) return keys_.front().value;
        if (t >= keys_.back().time) return keys_.back().value;
        return Between(t);
    }
    bool Empty() const { return keys_.empty(); }
    const std::vector<Keyframe>& Keys() const { return keys_; }

    // Common shapes: value = t on [0, 1]; a smooth start and stop from 0 to 1; a constant.
    static Curve Linear(float from = 0.0f, float to = 1.0f);
    static Curve EaseInOut(float from = 0.0f, float to = 1.0f);
    static Curve Constant(float value);

private:
    // Strictly inside the keys (or NaN): the segment's Hermite value.
    float Between(float t) const;

    std::vector<Keyframe> keys_;
};

}  // namespace ashgrove
