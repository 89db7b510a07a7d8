#include "platform/headless/headless_backend.h"

#include <cmath>

namespace ashgrove {

float HeadlessBackend::FrameStep() const {
    int rate = engine_.clock.targetFrameRate > 0 ? engine_.clock.targetFrameRate : 60;
    return 1.0f / static_cast<float>(rate);
}

int HeadlessBackend::Advance(double seconds) {
    if (!(seconds > 0.0)) return 0;
    int rate = engine_.clock.targetFrameRate > 0 ? engine_.clock.targetFrameRate : 60;
    carry_ += seconds;
    // Frames are counted against the exact rate (the float step is a hair longer than 1/60),
    // so that 0.5 s at 60 fps is 30 frames.
    auto frames = static_cast<std::int64_t>(std::floor(carry_ * rate + 1e-6));
    int ran = 0;
    for (std::int64_t i = 0; i < frames && !engine_.QuitRequested(); ++i) {
        engine_.Frame(FrameStep());
        ++ran;
    }
    carry_ -= static_cast<double>(frames) / rate;
    if (carry_ < 0.0) carry_ = 0.0;
    return ran;
}

int HeadlessBackend::RunFrames(int n) {
    int ran = 0;
    for (int i = 0; i < n && !engine_.QuitRequested(); ++i) {
        engine_.Frame(FrameStep());
        ++ran;
    }
    return ran;
}

}  // namespace ashgrove
