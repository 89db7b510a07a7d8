#include "platform/frame_clock.h"

namespace ashgrove {

void FrameClock::TickFrames(std::int64_t frames, float realSeconds) {
    if (frames <= 0) return;
    unscaledDeltaTime_ = RealStep(realSeconds);
    deltaTime_ = ScaledStep(realSeconds);
    // One addition per frame, as Tick does: a product would round differently.
    double time = time_, realTime = realTime_;
    for (std::int64_t i = 0; i < frames; ++i) {
        time += deltaTime_;
        realTime += unscaledDeltaTime_;
    }
    time_ = time;
    realTime_ = realTime;
    frameCount_ += frames;
}

}  // namespace ashgrove
