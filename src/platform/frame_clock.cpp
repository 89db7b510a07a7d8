#include "platform/frame_clock.h"

namespace ashgrove {

float FrameClock::ScaledStep(float realSeconds) const {
    float scale = timeScale > 0.0f ? timeScale : 0.0f;
    return RealStep(realSeconds) * scale;
}

void FrameClock::Tick(float realSeconds) {
    unscaledDeltaTime_ = RealStep(realSeconds);
    deltaTime_ = ScaledStep(realSeconds);
    time_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

}  // namespace ashgrove
