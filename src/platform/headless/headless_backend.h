#pragma once
// The backend without a window: it steps the engine in frames of exactly 1 / target frame rate
// (1/60 s) for tests, the bot and scripts. Advance carries the part of a frame it could not
// step over to the next call, so that many small advances add up to the same frames as one
// large one.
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
    // Time advanced but not yet stepped (less than one frame).
    double Carry() const { return carry_; }
    float FrameStep() const;

  private:
    Engine& engine_;
    double carry_ = 0.0;
};

}  // namespace ashgrove
