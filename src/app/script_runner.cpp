/*
 * Runs a parsed script against a headless game. RunScriptCommand reads and checks everything
 * first, lets the leading seed and now lines shape the setup, builds the Game and then passes the
 * remaining commands one by one to ExecuteScriptCommand. A command that fails writes its reason to
 * the stream it was given and returns false, which ends the script. The clock is owned here and
 * shared with the game, so now and wait move the time the game sees.
 */
#include "app/script_runner.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "app/game_session.h"
#include "app/run_setup.h"
#include "app/script.h"
#include "app/state_dump.h"
#include "app/system_url_opener.h"
#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "dungeon/dungeon_state.h"
#include "platform/headless/scene_dump.h"
#include "platform/random.h"

namespace ashgrove {
namespace {

bool Fail(std::ostream& err, const ScriptCommand& c, const std::string& message) {
    err << "line " << c.line << ": " << message << "\n";
    return false;
}

// The same with a message put together only for a stream that takes it: the bot tries many
// taps a run that do not land and throws the reasons away.
template <class Message>
bool FailWith(std::ostream& err, const ScriptCommand& c, const Message& message) {
    return err.good() ? Fail(err, c, message()) : false;
}

// A `tile` command that did not land, `why`. Kept out of line: the bot makes thousands of tile
// taps a run, nearly all of which land, and they need none of the message's set-up.
[[gnu::noinline]] bool TileTapFailed(std::ostream& err, const ScriptCommand& c, const char* why) {
    return FailWith(err, c, [&] {
        return "tile " + std::to_string(c.row) + " " + std::to_string(c.column) + ": " + why;
    });
}

bool Start(const ScriptCommand& c, std::ostream& err) {
    GameManager* manager = GameManager::instance;
    if (!manager || !manager->Started()) {
        return Fail(err, c, "start: the main menu is not up yet (wait for the loading screen)");
    }
    // A manager that is switched off is taken as a run in progress, so a start in the middle of
    // one is refused before any global is changed.
    if (!manager->enabled) return Fail(err, c, "start: a run is already being played");
    // As the dungeon list does when an entry is picked.
    Globals::infiniteDungeon = c.infinite;
    Globals::ActualTileSet = nullptr;
    manager->StartGame(c.dungeon);
    return true;
}

}  // namespace

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

FixedClock ScriptStartClock(const std::string& now) {
    SystemClock system;
    const DateTime utc = system.UtcNow();
    FixedClock clock(utc, system.UtcOffsetMinutes(utc));
    // An empty or unreadable text leaves the clock at the system's present time and offset.
    // RunScriptCommand refuses a malformed --now before it gets here.
    if (auto instant = ParseIsoInstant(now)) clock.Set(instant->utc, instant->offsetMinutes);
    return clock;
}

bool ExecuteScriptCommand(Game& game, FixedClock& clock, const ScriptCommand& c, std::ostream& out,
                          std::ostream& err) {
    Engine& engine = game.engine();
    switch (c.kind) {
        case ScriptCommand::Kind::now:
            clock.Set(c.instant.utc, c.instant.offsetMinutes);
            return true;
        case ScriptCommand::Kind::wait:
            // Wall-clock timers see the same time pass as the frame clock.
            clock.Advance(c.seconds);
            game.headless().Advance(c.seconds);
            return true;
        case ScriptCommand::Kind::tap:
            // Find's result goes on unchecked, as TapHeldNode reports a null node as notFound.
            return TapHeldNode(engine, engine.Find(c.path), c, err);
        case ScriptCommand::Kind::start:
            return Start(c, err);
        case ScriptCommand::Kind::state:
            out << StateToJson(engine).dump() << "\n";
            return true;
        case ScriptCommand::Kind::tile: {
            const AreaManager* area = AreaManager::instance;
            // Without an area manager the tile is null too, and gets the same message as a
            // position outside the grid.
            return TapTileNode(engine, area ? TileNode(*area, c.row, c.column) : nullptr, c, err);
        }
        case ScriptCommand::Kind::ads: {
            ScriptedAds::Answer answer{};
            // ParseCommand lets only none, ready, succeed and fail through, so a command from a
            // script holds a known word here.
            ScriptedAds::Parse(c.answer, answer);
            game.ads().Set(answer);
            return true;
        }
        case ScriptCommand::Kind::artefact: {
            const std::string path =
                "GameScene/Artefacts/ArtefactButtons/ArtefactSlot" + std::to_string(c.row);
            const TapOutcome tap = engine.input.TapNode(path);
            if (tap.result != TapResult::ok) {
                return Fail(err, c,
                            "artefact " + std::to_string(c.row) + ": " + TapResultName(tap.result));
            }
            return true;
        }
        case ScriptCommand::Kind::seed:
            // Reached by a seed line after the leading ones; it restarts the draws in the middle
            // of the game and leaves the rest of its state as it is.
            Random::SeedAll(c.seed);
            return true;
        case ScriptCommand::Kind::scene: {
            Node* node = engine.Find(c.path);
            if (!node) return Fail(err, c, "scene " + c.path + ": no such node");
            // A hidden node is an error rather than an empty dump, so a script notices that the
            // window it expected is not up.
            if (!node->ActiveInHierarchy()) return Fail(err, c, "scene " + c.path + ": hidden");
            out << DumpScene(*node) << "\n";
            return true;
        }
    }
    // Every kind in the enum returns from its case above, so only a value outside the enum comes
    // this far.
    return Fail(err, c, "unknown command");
}

bool TapTileNode(Engine& engine, Node* tile, const ScriptCommand& c, std::ostream& err) {
    if (!tile) return TileTapFailed(err, c, "outside the floor's grid");
    const TapResult result = engine.input.TapNode(*tile).result;
    // The message is put together only when the tap failed, as the right side is not evaluated
    // after ok.
    return result == TapResult::ok || TileTapFailed(err, c, TapResultName(result));
}

bool TapHeldNode(Engine& engine, Node* node, const ScriptCommand& c, std::ostream& err) {
    const TapResult result = node ? engine.input.TapNode(*node).result : TapResult::notFound;
    if (result == TapResult::ok) return true;
    return FailWith(err, c, [&] { return "tap " + c.path + ": " + TapResultName(result); });
}

// Returns false for any other kind, which tells the caller where the leading setup lines end. A
// value in the script replaces the one from the command line, and of several such lines the last
// one counts.
bool ApplySetupCommand(const ScriptCommand& command, std::uint64_t& seed, FixedClock& clock) {
    if (command.kind == ScriptCommand::Kind::seed) {
        seed = command.seed;
        return true;
    }
    if (command.kind == ScriptCommand::Kind::now) {
        clock.Set(command.instant.utc, command.instant.offsetMinutes);
        return true;
    }
    return false;
}

// Returns 0 when the script ran through or the game quit, 1 when the save could not be written at
// the end, and 2 for bad input, a failed setup or a failed command.
int RunScriptCommand(const std::string& file, std::uint64_t seed, const std::string& now,
                     const CommonOptions& options, std::ostream& out, std::ostream& err,
                     bool stepEveryFrame) {
    std::string text;
    if (!ReadTextFile(file, text)) {
        err << "ashgrove: cannot read the script " << file << "\n";
        return 2;
    }
    const ParsedScript parsed = ParseScript(text);
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
        err << file << ":" << error->line << ": " << error->message << "\n";
        return 2;
    }
    // Checked here because ScriptStartClock would quietly fall back to the system time.
    if (!now.empty() && !ParseIsoInstant(now)) {
        err << "ashgrove: --now: not an ISO-8601 time with an offset: " << now << "\n";
        return 2;
    }
    auto run = PrepareRun(options, StoreChoice::memoryUnlessDataDirGiven, err);
    if (!run) return 2;

    // The `seed` and `now` lines a script starts with set up the game itself, as --seed and
    // --now do, so that a recording carries everything its replay needs.
    const auto& commands = std::get<std::vector<ScriptCommand>>(parsed);
    // With the lines seed, now, wait, seed this ends at 2: the first two set up the game, and the
    // last seed runs as an ordinary command in its turn.
    std::size_t first = 0;
    FixedClock clock = ScriptStartClock(now);
    while (first < commands.size() && ApplySetupCommand(commands[first], seed, clock)) ++first;
    SystemUrlOpener opener;
    GameSetup setup;
    setup.content = &run->content;
    setup.store = run->store.get();
    setup.clock = &clock;
    setup.urlOpener = &opener;
    setup.links = run->Links();
    setup.adUnits = {run->settings.adUnitIdRewarded, run->settings.adUnitIdBanner};
    setup.seed = seed;
    // Declared after run, clock and opener, so it is destroyed before them; its destructor still
    // flushes the store.
    Game game(setup);
    game.headless().jumpTime = !stepEveryFrame;

    for (std::size_t i = first; i < commands.size(); ++i) {
        // A fresh stream for each command; the text already carries the line number and the line
        // break, so only the file name is put in front.
        std::ostringstream why;
        if (!ExecuteScriptCommand(game, clock, commands[i], out, why)) {
            err << file << ":" << why.str();
            // The commands before this one have taken effect, and the game's destructor still
            // flushes what they saved.
            return 2;
        }
        // A quit ends the script early without an error: the remaining commands are skipped, and
        // the save is still flushed below.
        if (game.engine().QuitRequested()) break;
    }
    // Flushed explicitly because the destructor cannot report a failed write.
    if (!game.FlushStore()) {
        err << "ashgrove: the save could not be written to " << run->dataDir << "\n";
        return 1;
    }
    return 0;
}

}  // namespace ashgrove
