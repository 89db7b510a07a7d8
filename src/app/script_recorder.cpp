/*
 * Writes script lines as a game is played, measuring time in frames. lastFrame_ is the frame up to
 * which waits have been written; a caller runs CatchUp first and then Tap or Line, so that the
 * wait stands ahead of the action. Finish closes the script, and later calls write nothing.
 */
#include "app/script_recorder.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace ashgrove {

std::string LocalIsoText(DateTime utc, int offsetMinutes) {
    DateTime local =
        utc.AddTicks(static_cast<std::int64_t>(offsetMinutes) * DateTime::ticksPerMinute);
    local.kind = DateTimeKind::unspecified;
    // The sign is written separately, so hours and minutes come from the absolute value: -90 gives
    // "-01:30".
    const int minutes = std::abs(offsetMinutes);
    char zone[16];
    std::snprintf(zone, sizeof zone, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return local.ToIso8601() + zone;
}

ScriptRecorder::ScriptRecorder(std::ostream& out, std::uint64_t seed, const std::string& startTime,
                               const std::string& replayNote)
    : out_(out) {
    out_ << "# A game of ashgrove played in the window, recorded as it was played: every tap on\n"
         << "# the node it landed on, after the frames (1/60 s each) since the line before.\n"
         << "# " << replayNote << "\n"
         << "seed " << seed << "\n"
         << "now " << startTime << "\n";
}

std::string ScriptRecorder::WaitText(std::int64_t frames) {
    const double seconds = static_cast<double>(frames) / kFramesPerSecond;
    char text[32];
    // Without a precision to_chars gives the shortest text that reads back as the same double,
    // such as "1.5" for 90 frames.
    const auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);
    return ec == std::errc() ? std::string(text, end) : std::to_string(seconds);
}

double ScriptRecorder::CatchUp(std::int64_t frame) {
    // A second action in the same frame gets no wait line, and the caller's clock is not to move.
    if (finished_ || frame <= lastFrame_) return 0.0;
    const std::int64_t frames = frame - lastFrame_;
    lastFrame_ = frame;
    endsWithState_ = false;
    out_ << "wait " << WaitText(frames) << "\n";
    // The value the replay reads from the text, which is exactly this quotient.
    return static_cast<double>(frames) / kFramesPerSecond;
}

void ScriptRecorder::Tap(const std::string& path) {
    if (finished_) return;
    // Each tap goes to the file at once: a game that ends badly keeps what was played.
    out_ << "tap " << path << std::endl;
    endsWithState_ = false;
    ++taps_;
}

void ScriptRecorder::Line(const std::string& line) {
    if (finished_) return;
    out_ << line << "\n";
    // Only the first five characters of the first word are compared. The npos test comes first
    // because substr would throw on a blank line.
    endsWithState_ = line.find_first_not_of(' ') != std::string::npos &&
                     line.substr(line.find_first_not_of(' '), 5) == "state";
}

void ScriptRecorder::Unrepeatable(std::int64_t frame, const std::string& what) {
    if (finished_) return;
    // lastFrame_ is left alone, so the frames before this note are still written by the next
    // CatchUp.
    out_ << "# not repeatable, after frame " << frame << ": " << what << "\n";
    exact_ = false;
}

double ScriptRecorder::Finish(std::int64_t frame) {
    if (finished_) return 0.0;
    const double seconds = CatchUp(frame);
    // CatchUp has just cleared the flag if frames passed since the last state line, so that line
    // is repeated only when it is out of date.
    if (!endsWithState_) out_ << "state\n";
    out_.flush();
    finished_ = true;
    return seconds;
}

}  // namespace ashgrove
