#pragma once
// Frame time as the game reads it: the scaled step of this frame (deltaTime), the time since
// start in frame time and in real (unscaled) time, and the number of frames run.
#include <cstdint>

namespace ashgrove {

class FrameClock {
  public:
    // Starts a frame that took `realSeconds` of real time (negative counts as 0). Kept here,
    // with the steps, so that the frame loops of the backends inline them.
    void Tick(float realSeconds) {
        SetSteps(RealStep(realSeconds), ScaledStep(realSeconds));
        time_ += deltaTime_;
        realTime_ += unscaledDeltaTime_;
        ++frameCount_;
    }
    // `frames` Ticks of the same step, with the same sums bit for bit.
    void TickFrames(std::int64_t frames, float realSeconds);
    // The frame time and real time a Tick(realSeconds) would give, as Tick computes them.
    float ScaledStep(float realSeconds) const {
        const float scale = timeScale > 0.0f ? timeScale : 0.0f;
        return RealStep(realSeconds) * scale;
    }
    static float RealStep(float realSeconds) { return realSeconds > 0.0f ? realSeconds : 0.0f; }

    float DeltaTime() const { return deltaTime_; }
    float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    // Sum of the frame times so far; kept in double so that long sessions do not drift.
    double Time() const { return time_; }
    double RealTime() const { return realTime_; }
    std::int64_t FrameCount() const { return frameCount_; }
    // How often a frame's steps differed from the frame's before. An answer worked out for
    // frames of one step holds while the count stays at KeptFor's: every frame since had it.
    std::int64_t StepChanges() const { return stepChanges_; }
    std::int64_t KeptFor(float scaled, float real) const {
        return deltaTime_ == scaled && unscaledDeltaTime_ == real ? stepChanges_ : -1;
    }

    // Frame time = real time x scale; 0 pauses everything measured in frame time.
    float timeScale = 1.0f;
    // The frame rate the backend aims for; the headless backend steps exactly 1 / this.
    int targetFrameRate = 60;

  private:
    void SetSteps(float real, float scaled) {
        if (real != unscaledDeltaTime_ || scaled != deltaTime_) ++stepChanges_;
        unscaledDeltaTime_ = real;
        deltaTime_ = scaled;
    }

    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    double time_ = 0.0;
    double realTime_ = 0.0;
    std::int64_t frameCount_ = 0;
    std::int64_t stepChanges_ = 0;
};

}  // namespace ashgrove
