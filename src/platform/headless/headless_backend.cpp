#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cmath>

namespace ashgrove {

float HeadlessBackend::FrameStep() const {
    int rate = engine_.clock.targetFrameRate > 0 ? engine_.clock.targetFrameRate : 60;
    return 1.0f / static_cast<float>(rate);
}

std::int64_t HeadlessBackend::Run(std::int64_t frames) {
    std::int64_t ran = 0;
    bool skippedLast = false;
    while (ran < frames && !engine_.QuitRequested()) {
        const float step = FrameStep();
        if (jumpTime) {
            const std::int64_t quiet = engine_.FramesBeforeDue(step, frames - ran);
            if (quiet > 0) {
                engine_.SkipFrames(quiet, step);
                skipped_ += quiet;
                ran += quiet;
                skippedLast = true;
                continue;
            }
        }
        engine_.Frame(step);
        ++stepped_;
        ++ran;
        skippedLast = false;
    }
    if (skippedLast) engine_.CatchUpLooks();
    return ran;
}

int HeadlessBackend::Advance(double seconds) {
    if (!(seconds > 0.0)) return 0;
    int rate = engine_.clock.targetFrameRate > 0 ? engine_.clock.targetFrameRate : 60;
    carry_ += seconds;
    // Frames are counted against the exact rate (the float step is a hair longer than 1/60),
    // so that 0.5 s at 60 fps is 30 frames.
    auto frames = static_cast<std::int64_t>(std::floor(carry_ * rate + 1e-6));
    const std::int64_t ran = Run(frames);
    carry_ -= static_cast<double>(frames) / rate;
    if (carry_ < 0.0) carry_ = 0.0;
    return static_cast<int>(ran);
}

int HeadlessBackend::RunFrames(int n) {
    return static_cast<int>(Run(n));
}

int HeadlessBackend::RunToDue(int maxFrames) {
    if (maxFrames <= 0 || engine_.QuitRequested()) return 0;
    // The same frames pass with the jump on or off, so that whoever looks at the scene between
    // calls (the bot) looks at the same frames either way; only how they pass differs.
    const float step = FrameStep();  // nothing between the question and the jump sets the rate
    // One frame passes stepped either way: asking whether it could pass at once costs more than
    // the answer saves.
    const std::int64_t quiet = maxFrames > 1 ? engine_.FramesBeforeDue(step, maxFrames) : 0;
    std::int64_t ran = 0;
    if (jumpTime && quiet > 0) {
        engine_.SkipFrames(quiet, step);
        skipped_ += quiet;
        ran = quiet;
    }
    const std::int64_t last = std::min<std::int64_t>(quiet + 1, maxFrames);
    // With the jump on, the frames it steps run only what the rules need: the bot looks at the
    // rules between calls, and the looks catch up at CatchUpLooks or the next Run.
    while (ran < last && !engine_.QuitRequested()) {
        engine_.Frame(FrameStep(), !jumpTime);
        ++stepped_;
        ++ran;
    }
    return static_cast<int>(ran);
}

}  // namespace ashgrove
