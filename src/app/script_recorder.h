#pragma once
// Writes a game played in the window as a script that `ashgrove script` replays headless to the
// same state: the seed, the start time, every tap by the path of the node it landed on, and the
// waits between them in whole frames of the fixed 1/60 s step.
#include <cstdint>
#include <iosfwd>
#include <string>

#include "platform/date_time.h"

namespace ashgrove {

// "2024-03-05T09:00:00+02:00": the local time of a UTC instant with its offset, to whole
// seconds, as a script's `now` line reads it back.
std::string LocalIsoText(DateTime utc, int offsetMinutes);

class ScriptRecorder {
  public:
    static constexpr int kFramesPerSecond = 60;

    // Writes the heading: what was recorded, how to replay it, then `seed` and `now` lines.
    // `replayNote` says which store the replay starts from.
    ScriptRecorder(std::ostream& out, std::uint64_t seed, const std::string& startTime,
                   const std::string& replayNote);

    // Writes the wait from the last line to `frame` (the engine's frame count) and returns the
    // seconds it holds, so that the game's local clock moves exactly as the replay's will.
    double CatchUp(std::int64_t frame);
    // A tap that landed on the node at `path`, after CatchUp for its frame.
    void Tap(const std::string& path);
    // A script line carried out as it stands (an ads answer, a start, a state), after CatchUp.
    void Line(const std::string& line);
    // Something a script cannot say (the back key, a tap on a node no path finds): written as a
    // comment, and the replay is no longer exact.
    void Unrepeatable(std::int64_t frame, const std::string& what);
    // The last wait and the final `state` line (unless the game ended on one); returns the
    // wait's seconds as CatchUp does.
    double Finish(std::int64_t frame);

    bool Exact() const { return exact_; }
    std::int64_t Taps() const { return taps_; }

    // The text of a wait of `frames` frames: the shortest decimal that reads back as exactly
    // frames / 60, so that the replay steps the same whole frames.
    static std::string WaitText(std::int64_t frames);

  private:
    std::ostream& out_;
    std::int64_t lastFrame_ = 0;
    std::int64_t taps_ = 0;
    bool exact_ = true;
    bool finished_ = false;
    bool endsWithState_ = false;  // the last line was a `state` with no frames after it
};

}  // namespace ashgrove
