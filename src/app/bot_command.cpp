/*
 * Takes the bot command from its options to an exit code: it opens the recording, prepares content
 * and store, plays the runs one after another and prints the tally. One BotRunner plays all the
 * runs; each result goes into a BotSummary while Progress keeps a status line on err. The report
 * goes to out, so it can be piped apart from errors and progress.
 */
#include "app/bot_command.h"

#include <chrono>
#include <fstream>
#include <ostream>

#include "app/bot/bot_runner.h"
#include "app/bot/bot_summary.h"
#include "app/run_setup.h"

namespace ashgrove {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

std::string CheckOptions(const BotOptions& o) {
    if (o.runs < 1) return "--runs: at least one run";
    if (o.dungeon < 1) return "--dungeon: dungeons are numbered from 1";
    // 0 passes as well: it is the default and leaves the choice of hero to the save.
    if (o.hero < 0 || o.hero > 5) return "--hero: heroes are numbered 1 to 5";
    return {};
}

// Runs done, the rate and the time left; rewritten in place, at most four times a second.
class Progress {
  public:
    Progress(std::ostream& err, bool on, int total) : err_(err), on_(on), total_(total) {}
    void Update(int done, double seconds, bool last) {
        // shownAt_ starts at -1, so the first update passes the 0.25 s limit; the last one skips
        // the limit so that the line ends on the full count.
        if (!on_ || (!last && seconds - shownAt_ < 0.25)) return;
        shownAt_ = seconds;
        const double rate = seconds > 0.0 ? done / seconds : 0.0;
        // With 20 of 100 runs done in 4 s the rate is 5 runs/s, and 80 / 5 leaves 16 s.
        const double left = rate > 0.0 ? (total_ - done) / rate : 0.0;
        char line[128];
        // The carriage return goes back to the start of the line, and the trailing spaces cover
        // the end of a longer text shown before.
        std::snprintf(line, sizeof line, "\rbot: %d/%d runs, %.1f runs/s, %.0f s left   ", done,
                      total_, rate, left);
        err_ << line << (last ? "\n" : "") << std::flush;
    }

  private:
    std::ostream& err_;
    bool on_;
    int total_;
    double shownAt_ = -1.0;
};

}  // namespace

int RunBotCommand(const BotOptions& options, const CommonOptions& common, std::ostream& out,
                  std::ostream& err) {
    if (const std::string problem = CheckOptions(options); !problem.empty()) {
        err << "ashgrove bot: " << problem << "\n";
        return 2;
    }
    std::ofstream record;
    if (!options.record.empty()) {
        // Opened before any run is played, so that a path that cannot be written fails at once;
        // trunc empties a file already there.
        record.open(options.record, std::ios::binary | std::ios::trunc);
        if (!record) {
            err << "ashgrove bot: cannot write the recording " << options.record << "\n";
            return 2;
        }
    }
    auto run = PrepareRun(common, StoreChoice::memoryUnlessDataDirGiven, err);
    if (!run) return 2;

    BotConfig config;
    config.seed = options.seed;
    config.dungeon = options.dungeon;
    config.hero = options.hero;
    config.infinite = options.infinite;
    config.stepEveryFrame = options.stepEveryFrame;
    BotSummary summary;
    summary.seed = options.seed;
    summary.dungeon = options.dungeon;
    summary.hero = options.hero;
    summary.infinite = options.infinite;

    const Clock::time_point start = Clock::now();
    BotRunner bot(config, run->content, *run->store, run->Links());
    if (record.is_open()) bot.Record(&record, !run->dataDir.empty());
    std::string error;
    if (!bot.Begin(error)) {
        err << "ashgrove bot: " << error << "\n";
        return 2;
    }
    Progress progress(err, options.progress, options.runs);
    for (int i = 0; i < options.runs; ++i) {
        std::optional<RunResult> result = bot.PlayRun(error);
        if (!result) {
            err << "ashgrove bot: run " << i + 1 << ": " << error << "\n";
            return 2;
        }
        summary.Add(*result);
        progress.Update(i + 1, SecondsSince(start), i + 1 == options.runs);
    }
    summary.wallSeconds = SecondsSince(start);
    if (record.is_open()) {
        bot.EndRecording();
        // Writes are buffered, so a full disk may show only at this flush; the stream also
        // remembers earlier failures, so one test covers them all.
        record.flush();
        if (!record) {
            err << "ashgrove bot: the recording " << options.record << " could not be written\n";
            return 2;
        }
    }
    if (options.json) {
        out << summary.ToJson().dump() << "\n";
    } else {
        out << summary.ToTable();
    }
    // The summary is printed by now, so exit code 1 means the runs were played but their save was
    // not written.
    if (!bot.game().FlushStore()) {
        err << "ashgrove bot: the save could not be written to " << run->dataDir << "\n";
        return 1;
    }
    return 0;
}

}  // namespace ashgrove
