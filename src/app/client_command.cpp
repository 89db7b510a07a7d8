#include "app/client_command.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include "app/game_session.h"
#include "app/run_setup.h"
#include "app/script_runner.h"
#include "app/system_url_opener.h"
#include "platform/clock.h"
#include "platform/headless/scene_dump.h"
#include "platform/sdl/mixer_audio.h"
#include "platform/sdl/sdl_client.h"

namespace ashgrove {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// A frame that took longer (a stall, a dragged window) counts as this much game time.
constexpr double kLongestFrame = 0.1;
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
};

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
            closed_ = s_.client->Poll(engine).quit;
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
        if (step.command.kind == ScriptCommand::Kind::wait) {
            // As the headless harness: wall-clock timers see the same time pass.
            s.clock.Advance(step.command.seconds);
            stepper.Wait(step.command.seconds);
        } else {
            std::ostringstream why;
            if (!ExecuteScriptCommand(*s.game, s.clock, step.command, out, why)) {
                err << options.scriptFile << ":" << why.str();
                return 2;
            }
            s.client->Render(s.game->engine());
        }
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

void RunInteractive(Session& s, std::ostream& out, std::ostream& err) {
    Engine& engine = s.game->engine();
    double last = SdlClient::Seconds();
    while (!engine.QuitRequested()) {
        const ClientEvents events = s.client->Poll(engine);
        if (events.screenshot) {
            const std::string path = ScreenshotPath(s.run.dataDir.empty() ? "." : s.run.dataDir);
            if (TakeScreenshot(s, path, err)) out << "screenshot: " << path << "\n";
        }
        if (events.quit) break;
        const double now = SdlClient::Seconds();
        const double dt = std::clamp(now - last, 0.0, kLongestFrame);
        last = now;
        engine.Frame(static_cast<float>(dt));
        const bool drew = s.client->Render(engine);
        if (!drew && !s.client->Animating() && events.taps == 0) {
            // Nothing moved: sleep until input or the next check instead of spinning.
            s.client->WaitForEvent(kIdleMilliseconds);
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

// The loading screen, the title and the main menu, then a run of dungeon 1; then `frames`
// frames, each stepped and drawn in full, timed in CPU time of this thread.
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
    for (int i = 0; i < frames && !engine.QuitRequested(); ++i) {
        const double t0 = ThreadCpuSeconds();
        s.client->Poll(engine);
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
            shots.push_back({number, true, w[1], {}});
            line.clear();
        }
        rest += line + "\n";
    }
    ParsedScript parsed = ParseScript(rest);
    if (auto* error = std::get_if<ScriptError>(&parsed)) return *error;
    std::vector<ClientStep> steps = std::move(shots);
    for (const ScriptCommand& c : std::get<std::vector<ScriptCommand>>(parsed)) {
        steps.push_back({c.line, false, "", c});
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const ClientStep& a, const ClientStep& b) { return a.line < b.line; });
    return steps;
}

int RunClientCommand(const CommonOptions& common, const ClientOptions& options, std::ostream& out,
                     std::ostream& err) {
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
    if (!options.now.empty() && !ParseIsoInstant(options.now)) {
        err << "ashgrove play: --now: not an ISO-8601 time with an offset: " << options.now << "\n";
        return 2;
    }
    const bool automated = scripted || options.benchmarkFrames > 0;
    auto run = PrepareRun(
        common, automated ? StoreChoice::memoryUnlessDataDirGiven : StoreChoice::dataFolder, err);
    if (!run) return 2;

    Session s{std::move(*run), nullptr, nullptr, ScriptStartClock(options.now), {}, nullptr};
    s.client = SdlClient::Open(err);
    if (!s.client) return 2;
    s.audio = OpenAudioDevice(err);
    GameSetup setup;
    setup.audio = s.audio.get();
    setup.bolts = &s.client->Bolts();
    setup.content = &s.run.content;
    setup.store = s.run.store.get();
    setup.clock = automated ? &s.clock : nullptr;
    setup.urlOpener = &s.opener;
    setup.links = s.run.Links();
    setup.adUnits = {s.run.settings.adUnitIdRewarded, s.run.settings.adUnitIdBanner};
    // The player gets the built-in house ads (unless switched off); scripts keep the scripted
    // answers that their `ads` lines set.
    if (!automated) setup.adProvider = GameSetup::AdProvider::house;
    setup.houseAdsOn = s.run.settings.houseAds != "off";
    setup.seed =
        automated ? options.seed : static_cast<std::uint64_t>(SystemClock().UtcNow().ticks);
    s.game = std::make_unique<Game>(setup);

    int code = 0;
    if (scripted) {
        code = RunScript(s, steps, options, out, err);
    } else if (options.benchmarkFrames > 0) {
        code = RunBenchmark(s, options.benchmarkFrames, out, err);
    } else {
        RunInteractive(s, out, err);
    }
    // Closing the window or leaving through the back key: the save goes to disk first.
    if (!s.game->FlushStore()) {
        err << "ashgrove: the save could not be written to " << s.run.dataDir << "\n";
        return code != 0 ? code : 1;
    }
    s.game.reset();
    return code;
}

}  // namespace ashgrove
