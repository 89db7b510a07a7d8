#pragma once
// The bot at the controls of one game: whole runs one after another with a player's taps, each
// through the script harness, so that a recording of them replays to the same end state.
#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/bot/bot_strategy.h"
#include "app/game_session.h"
#include "app/script.h"
#include "platform/clock.h"
#include "platform/date_time.h"

namespace ashgrove {

struct BotConfig {
    std::uint64_t seed = 1;
    int dungeon = 1;
    int hero = 0;  // 0: the hero the save has selected
    bool infinite = false;
    // The local clock at the start: a fixed instant, so that runs repeat.
    std::string startTime = "2024-06-05T12:00:00Z";
    // Step all 60 frames of every second instead of jumping over those in which nothing is
    // due; the runs come out the same, only slower.
    bool stepEveryFrame = false;
};

enum class RunOutcome { finished, died, left };
const char* RunOutcomeName(RunOutcome outcome);

struct RunResult {
    RunOutcome outcome = RunOutcome::left;
    int floor = 0;  // deepest floor reached
    long long gold = 0;
    long long gems = 0;
    long long materials = 0;
    long long experience = 0;
    long long monstersKilled = 0;
    int revives = 0;
    long long frames = 0;
};

// The time a number of frames takes at 60 fps, in ticks rounded as DateTime::AddSeconds rounds
// it. The bot's taps come a few frame counts apart again and again, so the ticks of the counts
// met last are kept rather than rounded again.
class FrameTicks {
  public:
    std::int64_t Of(long long frames) {
        Kept& kept = kept_[static_cast<std::size_t>(frames) % kept_.size()];
        if (kept.frames != frames) {
            kept.frames = frames;
            // From the first instant AddSeconds adds exactly the ticks it rounds the time to
            // (and stops at the last instant, as AddTicks then does from any other).
            kept.ticks = DateTime{}.AddSeconds(static_cast<double>(frames) / 60.0).ticks;
        }
        return kept.ticks;
    }

  private:
    struct Kept {
        long long frames = -1;  // none yet
        std::int64_t ticks = 0;
    };
    std::array<Kept, 64> kept_{};  // by frame count, modulo their number
};

// It looks at the scene after every frame in which something was due (60 fps), and after the
// frame that follows each of its own taps; frames in between change nothing it could see, so
// the runs are the same as when it looks after every frame.
class MenuWindow;

class BotRunner {
  public:
    // `content` and `store` outlive the runner.
    BotRunner(const BotConfig& config, const Content& content, PreferencesStore& store,
              const ExternalLinks& links);
    BotRunner(const BotRunner&) = delete;
    BotRunner& operator=(const BotRunner&) = delete;

    // From here on every command is also written to `out` as a script line (null: none).
    // `savedStore`: the game plays on a data folder's store, so a replay needs a copy of that
    // folder as it was before; the recording's heading says so.
    void Record(std::ostream* out, bool savedStore = false);
    // Loading screen, title screen, main menu, the hero; false with the reason in `error`.
    bool Begin(std::string& error);
    // One whole run from the main menu back to it.
    std::optional<RunResult> PlayRun(std::string& error);
    // Writes the time waited since the last tap and a `state` line to the recording.
    void EndRecording();
    // The harness's state line of the game as it stands.
    std::string StateLine();
    Game& game() { return *game_; }

  private:
    enum class Ending { none, finished, died, left };

    // Lets frames pass up to the next one in which something is due, at most `maxFrames`;
    // returns how many passed.
    long long Advance(long long maxFrames);
    // `node`: the node a `tile` or `tap` command taps, when the bot holds it already; null:
    // looked up as a replay of the command does.
    bool Try(const ScriptCommand& command, Node* node = nullptr);
    // The wait before a tap that landed and the tap, into the recording.
    void RecordTap(const ScriptCommand& command);
    // A tap the bot makes again and again: the command, built once, and the node at its path,
    // looked up once and again only when the scene holding it is rebuilt (the game keeps the
    // nodes it taps where they are as long as they live).
    struct HeldTap {
        const char* path;  // one of the bot's own paths, told apart by address; null: none
        ScriptCommand command;
        NodeRef node;
    };
    // The tap, not tried where it could not land.
    bool TryHeld(HeldTap& tap);
    // The same for a path of the bot's own, held from its first tap on.
    bool TryHeld(const char* path);
    bool TapWithin(const std::string& path, double seconds);
    bool WaitFor(bool (*ready)(), double seconds);
    bool PickEntry(const std::string& entry);
    bool StartRun(std::string& error);
    bool Leave(std::string& error);
    // One step of a run; false once the run is over.
    bool Step(Ending& ending, RunResult& result, std::string& error);
    // An open encounter window answered, or any other open window the bot has no answer for
    // closed; false when none is open (asked after FollowScene). `tapped` tells whether a tap
    // landed; `most` may shrink to the frame the bot's patience with a window runs out.
    bool AnswerWindows(bool& tapped, long long& most);
    // The game-over window, a window over the floor or the final chest, when one is up:
    // answered, and the frames after it run; false when none is. `inScene`: FollowScene's.
    bool AnswerWhatIsUp(bool inScene, Ending& ending, RunResult& result, long long most);
    // The shown encounter window `window`, the answer at `index` of EncounterAnswers.
    bool Answer(const Node& window, int index, bool& tapped, long long& most);
    // The shown windows without an answer from windows_[from] on, the first that closes.
    bool CloseUnknownWindow(std::size_t from);
    // The scene's windows, looked up once a scene (again when its children change).
    void ScanWindows(Node& scene);
    // The tile to tap next, in floor_ (valid until the next look); null: none.
    const TileView* NextTile();
    void NoteTapped(const TileView& tile);
    void TrackExperience(RunResult& result);
    void Write(const std::string& line);

    BotConfig config_;
    FixedClock clock_;
    DateTime base_;  // the clock at the last recorded command
    std::unique_ptr<Game> game_;
    std::ostream* record_ = nullptr;
    // Takes the harness's messages about taps that do not land, which the bot does not want.
    std::ostream discard_{nullptr};
    long long pendingFrames_ = 0;  // frames since the last recorded command
    FrameTicks frameTicks_;        // of pendingFrames_, for the clock of a tap
    long long runFrames_ = 0;
    long long idleFrames_ = 0;
    int floorSerial_ = -1;
    TappedTiles tapped_;  // on this floor
    FloorView floor_;     // kept from frame to frame
    ChoiceReader choice_;
    ScriptCommand tileTap_;             // a `tile` command, filled in for each tile tap
    std::vector<HeldTap> heldTaps_;     // of the bot's own paths, from the first tap of each on
    const Node* chestShown_ = nullptr;  // the final chest's node, held with the scene's windows
    NodeRef scene_;                     // the game scene's root
    // A window of the scene as last scanned. The game builds its windows, and their content
    // panels, with the scene and keeps them as long as it: they are held by plain pointers,
    // scanned again when the scene is another one or its children changed.
    struct SeenWindow {
        const Node* node = nullptr;
        const Node* content = nullptr;  // its window behaviour's content panel, if it has one
        // A window behaviour without a content panel: asked at every look.
        const MenuWindow* looseMenu = nullptr;
        // The node that is hidden whenever the window is (its panel, or the window itself):
        // nearly every look ends with it.
        const Node* first = nullptr;
        int answer = -1;  // index in EncounterAnswers, -1: none
    };
    // The scene's children are the ones scanned: a child comes in on top and one that goes
    // changes their number, so the count and the top one tell.
    bool SceneAsScanned(const Node& scene) const;
    // The game scene's windows and the chest, looked up again when the scene is another one or
    // its children changed; false without a game scene.
    bool FollowScene();
    bool ScanScene();
    // The game-over window, a window as scanned or the chest may be shown: nearly every look
    // finds none.
    bool AnythingUp() const;
    static bool Shown(const SeenWindow& seen);
    std::vector<SeenWindow> windows_;  // the scene's windows the bot answers or closes
    // Their `first` nodes, the chest's and the game-over window's, side by side: all hidden,
    // none of them is up, when firstsTell_.
    std::vector<const Node*> firsts_;
    bool firstsTell_ = false;
    std::size_t sceneChildren_ = 0;
    const Node* sceneTop_ = nullptr;  // the last child of the scene
    bool windowsScanned_ = false;
    const Node* openWindow_ = nullptr;  // the encounter window being answered
    long long openSince_ = 0;           // run frame it was first seen open
    bool firstLanded_ = false;          // its first answer has landed
    bool secondLanded_ = false;         // and its second
    int lastExp_ = 0, lastLevel_ = 0, lastNeeded_ = 0;
};

}  // namespace ashgrove
