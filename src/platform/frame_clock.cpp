#include "platform/frame_clock.h"

namespace ashgrove {

void FrameClock::Tick(float realSeconds) {
    float real = realSeconds > 0.0f ? realSeconds : 0.0f;
    float scale = timeScale > 0.0f ? timeScale : 0.0f;
    unscaledDeltaTime_ = real;
    deltaTime_ = real * scale;
    time_ += deltaTime_;
    realTime_ += unscaledDeltaTime_;
    ++frameCount_;
}

}  // namespace ashgrove
