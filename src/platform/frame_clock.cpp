#include "platform/frame_clock.h"

namespace ashgrove {

void FrameClock::TickFrames(std::int64_t frames, float realSeconds) {
    if (frames <= 0) return;
    SetSteps(RealStep(realSeconds), ScaledStep(realSeconds));
    // One addition per frame, as Tick does: a product would round differently. Four frames a
    // round, which halves the loop's own upkeep.
    double time = time_, realTime = realTime_;
    std::int64_t i = 0;
    for (; i + 4 <= frames; i += 4) {
        time += deltaTime_;
        time += deltaTime_;
        time += deltaTime_;
        time += deltaTime_;
        realTime += unscaledDeltaTime_;
        realTime += unscaledDeltaTime_;
        realTime += unscaledDeltaTime_;
        realTime += unscaledDeltaTime_;
    }
    for (; i < frames; ++i) {
        time += deltaTime_;
        realTime += unscaledDeltaTime_;
    }
    time_ = time;
    realTime_ = realTime;
    frameCount_ += frames;
}

}  // namespace ashgrove
