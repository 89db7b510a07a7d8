#pragma once
// The backend without a window: it steps the engine in frames of exactly 1 / target frame rate
// (1/60 s) for tests, the bot and scripts. Advance carries the part of a frame it could not
// step over to the next call, so that many small advances add up to the same frames as one
// large one.
//
// With the time jump on, frames in which nothing the rules depend on is due are not stepped
// one by one: the engine lets them pass at once (Engine::SkipFrames) and steps the frame in
// which something is due. The frame count, the frame time and every deadline come out the
// same as when each frame is stepped; only the looks of cosmetic behaviours are coarser. Taps
// come only between the backend's calls, never inside a jump, so where a moving button is
// during the frames that pass at once cannot matter: a motion is due only where it ends.
#include <cstdint>

#include "platform/engine.h"

namespace ashgrove {

class HeadlessBackend {
  public:
    explicit HeadlessBackend(Engine& engine) : engine_(engine) {}

    // Runs every whole frame that fits in the time advanced so far; returns how many ran.
    // Stops early once a quit is requested.
    int Advance(double seconds);
    // Runs n frames of one step each.
    int RunFrames(int n);
    // Runs frames up to and including the next one in which something is due, at most
    // `maxFrames`; returns how many passed (0 only for maxFrames <= 0 or after a quit). With
    // the jump off the same frames pass, each one stepped; a single frame is always stepped.
    // With the jump on, the cosmetic behaviours are left behind (even in the frames it steps):
    // their looks catch up in the next Advance or RunFrames, or at Engine::CatchUpLooks (one
    // switched off meanwhile does not get the time it was owed).
    int RunToDue(int maxFrames);
    // Time advanced but not yet stepped (less than one frame).
    double Carry() const { return carry_; }
    float FrameStep() const;

    // Off by default, so that tests watching single frames see every one.
    bool jumpTime = false;
    // Frames stepped and frames let pass by jumps, since the backend was made.
    std::int64_t SteppedFrames() const { return stepped_; }
    std::int64_t SkippedFrames() const { return skipped_; }

  private:
    // Runs `frames` frames, stepping only those that are due when the jump is on.
    std::int64_t Run(std::int64_t frames);
    Engine& engine_;
    double carry_ = 0.0;
    std::int64_t stepped_ = 0;
    std::int64_t skipped_ = 0;
};

}  // namespace ashgrove
