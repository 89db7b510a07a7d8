#include "app/client_command.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/game_session.h"
#include "app/run_setup.h"
#include "app/script_recorder.h"
#include "app/script_runner.h"
#include "app/state_dump.h"
#include "app/system_url_opener.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_state.h"
#include "platform/clock.h"
#include "platform/headless/scene_dump.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sdl_client.h"

namespace ashgrove {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame that took longer (a stall, a dragged window) counts as this much game time.
constexpr double kLongestFrame = 0.1;
// The game steps whole frames of 1/60 s; a late loop catches up at most this many at once.
constexpr int kMostFramesAtOnce = 6;
// How long the client sleeps between checks while nothing on screen moves.
constexpr int kIdleMilliseconds = 50;

bool SafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line.substr(0, line.find('#')));
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Everything one client session needs; the members are built in the order they must be torn
// down in reverse: the window first, then the sound, then the game that plays on both.
struct Session {
    RunSetup run;
    std::unique_ptr<SdlClient> client;
    std::unique_ptr<AudioDevice> audio;
    FixedClock clock{DateTime{}, 0};
    SystemUrlOpener opener;
    std::unique_ptr<Game> game;
    // While recording: the script being written, and where the last tap landed.
    std::ofstream recordFile;
    std::unique_ptr<ScriptRecorder> recorder;
    int tapsSeen = 0;
    TapOutcome lastTap;
    std::string lastTapPath;
};

Node* ButtonOwnerOf(Node* n) {
    while (n && !n->button()) n = n->Parent();
    return n;
}

// A player's tap while recording. A tap on a button lands as a script's `tap <path>` lands it,
// on the button's centre, so that the replay repeats it exactly; the local clock first moves
// as the replay's `wait` moves it. A tap that reaches no usable button changes nothing and is
// not written.
void RecordedTap(Session& s, Vec2 point) {
    Engine& engine = s.game->engine();
    Input& input = engine.input;
    const std::int64_t frame = engine.clock.FrameCount();
    ++s.tapsSeen;
    s.lastTapPath.clear();
    Node* owner = input.Blocked() ? nullptr : ButtonOwnerOf(input.HitTest(point));
    if (!owner || !owner->button()->interactable) {
        s.lastTap = input.Tap(point);
        return;
    }
    const std::string path = owner->Path();
    const Vec3 centre = owner->WorldPosition();
    const bool repeatable =
        engine.Find(path) == owner && ButtonOwnerOf(input.HitTest({centre.x, centre.y})) == owner;
    s.clock.Advance(s.recorder->CatchUp(frame));
    s.lastTapPath = path;
    if (repeatable) {
        s.lastTap = input.TapNode(path);
        if (s.lastTap.result == TapResult::ok) s.recorder->Tap(path);
        return;
    }
    s.recorder->Unrepeatable(frame, "a tap on " + path + " where its centre is covered");
    s.lastTap = input.Tap(point);
}

// The window's events; the back key cannot be said in a script, so a recording notes it.
ClientEvents PollWindow(Session& s) {
    const ClientEvents events = s.client->Poll(s.game->engine());
    if (s.recorder && events.backPresses > 0) {
        s.recorder->Unrepeatable(s.game->engine().clock.FrameCount(), "the back key");
    }
    return events;
}

// Runs the frames that `seconds` of game time hold, drawing each one that changed.
class FrameStepper {
  public:
    explicit FrameStepper(Session& s) : s_(s) {}
    void Wait(double seconds) {
        carry_ += seconds;
        Engine& engine = s_.game->engine();
        const auto frames = static_cast<std::int64_t>(std::floor(carry_ / kFrameSeconds + 1e-6));
        carry_ -= static_cast<double>(frames) * kFrameSeconds;
        if (carry_ < 0.0) carry_ = 0.0;
        for (std::int64_t i = 0; i < frames && !engine.QuitRequested() && !closed_; ++i) {
            closed_ = PollWindow(s_).quit;
            s_.game->headless().RunFrames(1);
            s_.client->Render(engine);
        }
    }
    bool Closed() const { return closed_; }

  private:
    Session& s_;
    double carry_ = 0.0;
    bool closed_ = false;
};

bool TakeScreenshot(Session& s, const std::string& path, std::ostream& err) {
    s.client->Render(s.game->engine(), true);
    std::string why;
    if (!s.client->Screenshot(path, why)) {
        err << "ashgrove play: screenshot " << path << ": " << why << "\n";
        return false;
    }
    return true;
}

// The node a script's tap, tile or artefact line aims at (null when there is none), and the
// words that name it in an error.
Node* TappedNode(Engine& engine, const ScriptCommand& c, std::string& what) {
    switch (c.kind) {
        case ScriptCommand::Kind::tap:
            what = "tap " + c.path;
            return engine.Find(c.path);
        case ScriptCommand::Kind::tile:
            what = "tile " + std::to_string(c.row) + " " + std::to_string(c.column);
            return AreaManager::instance ? TileNode(*AreaManager::instance, c.row, c.column)
                                         : nullptr;
        case ScriptCommand::Kind::artefact:
            what = "artefact " + std::to_string(c.row);
            return engine.Find("GameScene/Artefacts/ArtefactButtons/ArtefactSlot" +
                               std::to_string(c.row));
        default:
            return nullptr;
    }
}

bool IsTapLine(const ScriptCommand& c) {
    return c.kind == ScriptCommand::Kind::tap || c.kind == ScriptCommand::Kind::tile ||
           c.kind == ScriptCommand::Kind::artefact;
}

// While recording, a script's taps are clicks of the window's pointer on the node's centre:
// they reach the game as a player's do, and the recording sees them as it sees a player's.
bool ClickThroughWindow(Session& s, const ScriptCommand& c, std::ostream& err) {
    std::string what;
    Node* node = TappedNode(s.game->engine(), c, what);
    const auto fail = [&](const std::string& why) {
        err << "line " << c.line << ": " << what << ": " << why << "\n";
        return false;
    };
    if (!node) return fail("notFound");
    if (!node->ActiveInHierarchy()) return fail("hidden");
    const Vec3 at = node->WorldPosition();
    const int before = s.tapsSeen;
    if (!s.client->Click({at.x, at.y})) return fail("the click could not be queued");
    PollWindow(s);
    if (s.tapsSeen == before) return fail("the click did not reach the window");
    if (s.lastTap.result != TapResult::ok) return fail(TapResultName(s.lastTap.result));
    if (s.lastTapPath != node->Path()) return fail("covered by " + s.lastTapPath);
    return true;
}

bool RunScriptLine(Session& s, const ClientStep& step, FrameStepper& stepper,
                   const ClientOptions& options, std::ostream& out, std::ostream& err) {
    const ScriptCommand& c = step.command;
    if (c.kind == ScriptCommand::Kind::wait) {
        // As the headless harness: wall-clock timers see the same time pass. A recording
        // moves the clock at its lines instead, as its replay will.
        if (!s.recorder) s.clock.Advance(c.seconds);
        stepper.Wait(c.seconds);
        return true;
    }
    if (s.recorder && IsTapLine(c)) {
        std::ostringstream why;
        if (ClickThroughWindow(s, c, why)) return true;
        err << options.scriptFile << ":" << why.str();
        return false;
    }
    if (s.recorder && c.kind != ScriptCommand::Kind::scene) {
        s.clock.Advance(s.recorder->CatchUp(s.game->engine().clock.FrameCount()));
        s.recorder->Line(step.text);
    }
    std::ostringstream why;
    if (!ExecuteScriptCommand(*s.game, s.clock, c, out, why)) {
        err << options.scriptFile << ":" << why.str();
        return false;
    }
    return true;
}

int RunScript(Session& s, const std::vector<ClientStep>& steps, const ClientOptions& options,
              std::ostream& out, std::ostream& err) {
    FrameStepper stepper(s);
    s.client->Render(s.game->engine(), true);
    for (const ClientStep& step : steps) {
        if (step.screenshot) {
            const std::string path = options.screenshotDir + "/" + step.name + ".png";
            if (!TakeScreenshot(s, path, err)) return 2;
            out << "{\"screenshot\":" << JsonQuote(path) << "}\n";
            continue;
        }
        if (!RunScriptLine(s, step, stepper, options, out, err)) return 2;
        if (step.command.kind != ScriptCommand::Kind::wait) s.client->Render(s.game->engine());
        if (stepper.Closed() || s.game->engine().QuitRequested()) break;
    }
    return 0;
}

std::string ScreenshotPath(const std::string& dataDir) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string path = dataDir + "/screenshot-" + stamp;
    // Two presses in one second keep both pictures.
    std::string candidate = path + ".png";
    for (int n = 2; std::filesystem::exists(candidate); ++n) {
        candidate = path + "-" + std::to_string(n) + ".png";
    }
    return candidate;
}

// The player's game: the rules step in whole frames of 1/60 s whatever the loop's real timing,
// as many as the real time owes (a few at most after a stall), so that they never see jitter
// and a recording replays frame for frame.
void RunInteractive(Session& s, std::ostream& out, std::ostream& err,
                    double stopAt = std::numeric_limits<double>::infinity()) {
    Engine& engine = s.game->engine();
    double last = SdlClient::Seconds();
    double owed = 0.0;
    while (!engine.QuitRequested() && last < stopAt) {
        const ClientEvents events = PollWindow(s);
        if (events.screenshot) {
            const std::string path = ScreenshotPath(s.run.dataDir.empty() ? "." : s.run.dataDir);
            if (TakeScreenshot(s, path, err)) out << "screenshot: " << path << "\n";
        }
        if (events.quit) break;
        const double now = SdlClient::Seconds();
        owed = std::min(owed + std::clamp(now - last, 0.0, kLongestFrame),
                        kMostFramesAtOnce * kFrameSeconds);
        last = now;
        const auto frames = static_cast<int>(std::floor(owed / kFrameSeconds + 1e-9));
        owed -= frames * kFrameSeconds;
        s.game->headless().RunFrames(frames);
        const bool drew = s.client->Render(engine);
        if (!drew && events.taps == 0) {
            // Nothing moved, or only decoration that is drawn at a lower rate: sleep until
            // input, its next frame or the next check instead of spinning. The frames owed
            // meanwhile are stepped when the client wakes.
            const int wait = s.client->Animating() ? s.client->MillisecondsToNextDecoration()
                                                   : kIdleMilliseconds;
            s.client->WaitForEvent(std::max(1, wait));
            continue;
        }
        // A steady 60 frames a second; input waits for the next frame, at most 16 ms.
        const double spent = SdlClient::Seconds() - now;
        const int rest = static_cast<int>((kFrameSeconds - spent) * 1000.0);
        if (rest > 0) std::this_thread::sleep_for(std::chrono::milliseconds(rest));
    }
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto i = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(i, values.size() - 1)];
}

// The benchmark's floor is kept busy: a tap on a tile this often, in an order that walks the
// whole grid, uncovers tiles, fights the monsters, takes what lies there and goes down.
constexpr int kBenchmarkTapFrames = 12;

void TapNextTile(int& next) {
    const AreaManager* area = AreaManager::instance;
    if (!area || area->totalRows < 1 || area->tileColumns < 1) return;
    const int tiles = area->totalRows * area->tileColumns;
    next = (next + 7) % tiles;
    if (Node* tile = TileNode(*area, next / area->tileColumns, next % area->tileColumns)) {
        area->engine().input.TapNode(*tile);
    }
}

// The loading screen, the title and the main menu, then a run of dungeon 1 played by taps on
// its tiles; `frames` frames, each stepped and drawn in full, timed in CPU time of this thread.
int RunBenchmark(Session& s, int frames, std::ostream& out, std::ostream& err) {
    FrameStepper stepper(s);
    Engine& engine = s.game->engine();
    stepper.Wait(6.0);
    engine.input.TapNode("GameScene/TitleScreen/Button");
    stepper.Wait(1.5);
    ScriptCommand start;
    start.kind = ScriptCommand::Kind::start;
    start.dungeon = 1;
    std::ostringstream why;
    if (!ExecuteScriptCommand(*s.game, s.clock, start, out, why)) {
        err << "ashgrove play: benchmark: " << why.str();
        return 2;
    }
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames));
    int nextTile = 0;
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        const double t0 = ThreadCpuSeconds();
        s.client->Poll(engine);
        if (i % kBenchmarkTapFrames == 0) TapNextTile(nextTile);
        s.game->headless().RunFrames(1);
        s.client->Render(engine, true);
        times.push_back((ThreadCpuSeconds() - t0) * 1000.0);
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out << "{\"frames\":" << times.size() << ",\"medianMs\":" << Percentile(times, 0.5)
        << ",\"p99Ms\":" << Percentile(times, 0.99)
        << ",\"peakMemoryMb\":" << static_cast<double>(usage.ru_maxrss) / 1024.0
        << ",\"cachedTextures\":" << s.client->CachedTextures() << "}\n";
    return 0;
}

// The `seed` and `now` lines a script starts with set up the game itself, as --seed and --now
// do (and as `ashgrove script` takes them); returns the index of the first other step.
std::size_t TakeLeadingSetup(const std::vector<ClientStep>& steps, std::uint64_t& seed,
                             FixedClock& clock) {
    std::size_t first = 0;
    while (first < steps.size() && !steps[first].screenshot &&
           ApplySetupCommand(steps[first].command, seed, clock)) {
        ++first;
    }
    return first;
}

// Opens the record file and writes its heading. The clock starts on a whole second, written
// and read back as the replay's `now` line will read it.
bool StartRecording(Session& s, const ClientOptions& options, const CommonOptions& common,
                    std::uint64_t seed, std::ostream& err) {
    s.recordFile.open(options.recordFile, std::ios::binary | std::ios::trunc);
    if (!s.recordFile) {
        err << "ashgrove play: cannot write the recording " << options.recordFile << "\n";
        return false;
    }
    const DateTime utc = s.clock.UtcNow();
    const int offset = s.clock.UtcOffsetMinutes(utc);
    DateTime whole = utc;
    whole.ticks -= whole.ticks % DateTime::ticksPerSecond;
    const std::string start = LocalIsoText(whole, offset);
    if (const auto instant = ParseIsoInstant(start)) {
        s.clock.Set(instant->utc, instant->offsetMinutes);
    }
    const std::string note =
        common.dataDir.empty()
            ? "Replay on a fresh in-memory store: ashgrove script FILE"
            : "Replay on a copy of the data folder as it was before this game: ashgrove script "
              "FILE --data-dir COPY";
    s.recorder = std::make_unique<ScriptRecorder>(s.recordFile, seed, start, note);
    return true;
}

// The last wait and `state` line of the recording, and the same state line on the output so
// that the replay's can be compared with it.
void FinishRecording(Session& s, const ClientOptions& options, std::ostream& out,
                     std::ostream& err) {
    Engine& engine = s.game->engine();
    s.clock.Advance(s.recorder->Finish(engine.clock.FrameCount()));
    out << StateToJson(engine).dump() << "\n";
    s.recordFile.close();
    if (!s.recordFile) {
        err << "ashgrove play: the recording " << options.recordFile << " could not be written\n";
    } else if (!s.recorder->Exact()) {
        err << "ashgrove play: " << options.recordFile
            << " has steps a script cannot repeat (see its comments); its replay may differ\n";
    }
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The loading screen and the title as the frame benchmark plays them, then the player's own
// loop on the idle main menu for `seconds` of real time: the share of one core it took.
int RunIdleBenchmark(Session& s, double seconds, std::ostream& out, std::ostream& err) {
    FrameStepper stepper(s);
    stepper.Wait(6.0);
    s.game->engine().input.TapNode("GameScene/TitleScreen/Button");
    stepper.Wait(2.0);
    const double cpu0 = ProcessCpuSeconds();
    const double t0 = SdlClient::Seconds();
    RunInteractive(s, out, err, t0 + seconds);
    const double wall = SdlClient::Seconds() - t0;
    const double cpu = ProcessCpuSeconds() - cpu0;
    out << "{\"idleSeconds\":" << wall << ",\"cpuPercent\":" << 100.0 * cpu / wall << "}\n";
    return 0;
}

}  // namespace

std::variant<std::vector<ClientStep>, ScriptError> ParseClientScript(const std::string& text) {
    // Screenshot lines come out first and leave empty lines, so the rest keeps its numbers.
    std::vector<ClientStep> shots;
    std::string rest;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::vector<std::string> w = Words(line);
        if (!w.empty() && w[0] == "screenshot") {
            if (w.size() != 2) return ScriptError{number, "usage: screenshot <name>"};
            if (!SafeName(w[1])) {
                return ScriptError{
                    number, "a screenshot name is letters, digits, '-', '_' and '.': " + w[1]};
            }
            shots.push_back({number, true, w[1], {}, {}});
            line.clear();
        }
        rest += line + "\n";
    }
    ParsedScript parsed = ParseScript(rest);
    if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
    std::vector<ClientStep> steps = std::move(shots);
    std::vector<std::string> lines;
    std::istringstream again(rest);
    for (std::string line; std::getline(again, line);)
        lines.push_back(line.substr(0, line.find('#')));
    for (const ScriptCommand& c : std::get<std::vector<ScriptCommand>>(parsed)) {
        const std::size_t i = static_cast<std::size_t>(c.line - 1);
        steps.push_back({c.line, false, "", c, i < lines.size() ? lines[i] : std::string()});
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ClientStep& a, const ClientStep& b) { return a.line < b.line; });
    return steps;
}

int RunClientCommand(const CommonOptions& common, const ClientOptions& options, std::ostream& out,
                     std::ostream& err) {
    // The benchmarks tap the scene directly, past the window: a recording would miss them.
    if (!options.recordFile.empty() &&
        (options.benchmarkFrames > 0 || options.benchmarkIdleSeconds > 0.0)) {
        err << "ashgrove play: --record writes a game played or scripted in the window, not a "
               "benchmark\n";
        return 2;
    }
    if (!HasDisplay()) {
        err << NoDisplayMessage();
        return 2;
    }
    const bool scripted = !options.scriptFile.empty();
    std::vector<ClientStep> steps;
    if (scripted) {
        std::string text;
        if (!ReadTextFile(options.scriptFile, text)) {
            err << "ashgrove play: cannot read the script " << options.scriptFile << "\n";
            return 2;
        }
        auto parsed = ParseClientScript(text);
        if (auto* error = std::get_if<ScriptError>(&parsed)) {
            err << options.scriptFile << ":" << error->line << ": " << error->message << "\n";
            return 2;
        }
        steps = std::get<std::vector<ClientStep>>(std::move(parsed));
        if (options.screenshotDir.empty()) {
            err << "ashgrove play: --script needs --screenshot-dir for its screenshots\n";
            return 2;
        }
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (!std::filesystem::is_directory(options.screenshotDir)) {
            err << "ashgrove play: cannot make the screenshot folder " << options.screenshotDir
                << (ec ? ": " + ec.message() : std::string()) << "\n";
            return 2;
        }
    }
    if (options.benchmarkFrames < 0) {
        err << "ashgrove play: --benchmark-frames must be 1 or more\n";
        return 2;
    }
    if (!(options.benchmarkIdleSeconds >= 0.0 && options.benchmarkIdleSeconds <= 3600.0)) {
        err << "ashgrove play: --benchmark-idle takes 1 to 3600 seconds\n";
        return 2;
    }
    if (!options.now.empty() && !ParseIsoInstant(options.now)) {
        err << "ashgrove play: --now: not an ISO-8601 time with an offset: " << options.now << "\n";
        return 2;
    }
    const bool automated =
        scripted || options.benchmarkFrames > 0 || options.benchmarkIdleSeconds > 0.0;
    const bool recording = !options.recordFile.empty();
    // A recorded game plays in the world its replay will see: a store in memory unless a data
    // folder is given, the scripted ad answers and a clock that moves with the frames.
    const bool replayable = automated || recording;
    auto run = PrepareRun(
        common, replayable ? StoreChoice::memoryUnlessDataDirGiven : StoreChoice::dataFolder, err);
    if (!run) return 2;

    Session s;
    s.run = std::move(*run);
    s.clock = ScriptStartClock(options.now);
    std::uint64_t seed = automated || options.seedGiven
                             ? options.seed
                             : static_cast<std::uint64_t>(SystemClock().UtcNow().ticks);
    const std::size_t first = TakeLeadingSetup(steps, seed, s.clock);
    if (recording && !StartRecording(s, options, common, seed, err)) return 2;
    s.client = SdlClient::Open(err);
    if (!s.client) return 2;
    s.audio = OpenAudioDevice(err);
    GameSetup setup;
    setup.audio = s.audio.get();
    setup.bolts = &s.client->Bolts();
    setup.content = &s.run.content;
    setup.store = s.run.store.get();
    setup.clock = replayable ? &s.clock : nullptr;
    setup.urlOpener = &s.opener;
    setup.links = s.run.Links();
    setup.adUnits = {s.run.settings.adUnitIdRewarded, s.run.settings.adUnitIdBanner};
    // The player gets the built-in house ads (unless switched off); scripts and recordings keep
    // the scripted answers that `ads` lines set.
    if (!replayable) setup.adProvider = GameSetup::AdProvider::house;
    setup.houseAdsOn = s.run.settings.houseAds != "off";
    setup.seed = seed;
    s.game = std::make_unique<Game>(setup);
    if (s.recorder) s.client->SetTapHandler([&s](Vec2 point) { RecordedTap(s, point); });

    int code = 0;
    if (scripted) {
        code = RunScript(s, {steps.begin() + static_cast<std::ptrdiff_t>(first), steps.end()},
                         options, out, err);
    } else if (options.benchmarkFrames > 0) {
        code = RunBenchmark(s, options.benchmarkFrames, out, err);
    } else if (options.benchmarkIdleSeconds > 0.0) {
        code = RunIdleBenchmark(s, options.benchmarkIdleSeconds, out, err);
    } else {
        RunInteractive(s, out, err);
    }
    if (s.recorder) FinishRecording(s, options, out, err);
    // Closing the window or leaving through the back key: the save goes to disk first.
    if (!s.game->FlushStore()) {
        err << "ashgrove: the save could not be written to " << s.run.dataDir << "\n";
        return code != 0 ? code : 1;
    }
    s.client->SetTapHandler({});
    s.game.reset();
    return code;
}

}  // namespace ashgrove
