#include "app/bot/bot_runner.h"

#include <algorithm>
#include <charconv>
#include <numeric>
#include <ostream>
#include <sstream>

#include "app/script_runner.h"
#include "app/state_dump.h"
#include "combat/fight_manager.h"
#include "combat/game_over_menu.h"
#include "combat/player.h"
#include "core/game_manager.h"
#include "core/globals.h"
#include "core/hero_roster.h"
#include "dungeon/area_manager.h"
#include "ui/main_menu.h"
#include "ui/motion/menu_window.h"

namespace ashgrove {
namespace {

constexpr int kFramesPerSecond = 60;
// A run with nothing to tap for this long is left through the pause window.
constexpr double kIdleSeconds = 5.0;
// A run still going after this much game time is left too: a safety net, not a rule.
constexpr double kRunSeconds = 4.0 * 3600.0;
constexpr double kTapSeconds = 10.0;
constexpr const char* kGemsRevive = "GameScene/Combat/GameOver/Panel/GemsReviveButton";
constexpr const char* kMainMenu = "GameScene/Combat/GameOver/Panel/MainMenuButton";
constexpr const char* kDungeonList = "GameScene/DungeonList/Panel/Viewport/Content/";

long long Frames(double seconds) {
    return static_cast<long long>(seconds * kFramesPerSecond);
}

bool InMenu() {
    return GameManager::instance && GameManager::instance->enabled && MainMenu::instance &&
           MainMenu::instance->isShown;
}

bool NotFighting() {
    return !FightManager::instance || !FightManager::instance->fighting();
}

// The game-over window stays up after the death sequence until one of its buttons is tapped.
bool GameOverShown() {
    const GameOverMenu* menu = GameOverMenu::instance;
    const MenuWindow* window = menu ? menu->menuWindow : nullptr;
    const Node* node = window ? window->node() : nullptr;
    if (!node || !node->ActiveInHierarchy()) return false;
    const Node* content = window->content.get();
    return content && content->ActiveInHierarchy();
}

// The chest window's parts, while a chest is being opened.
constexpr const char* kChest = "GameScene/ChestWindow/Chest";
// The same node's path under the scene.
constexpr const char* kChestInScene = kChest + sizeof("GameScene/") - 1;
constexpr const char* kChestBonusNo = "GameScene/ChestWindow/Bonus/NoThanks";

Node* LookUp(Engine& engine, NodeRef& cached, const char* path) {
    cached = NodeRef(engine.Find(path));
    return cached.get();
}

// The node at `path`, looked up again only when the scene holding it is rebuilt.
Node* Cached(Engine& engine, NodeRef& cached, const char* path) {
    if (Node* node = cached.get()) return node;
    return LookUp(engine, cached, path);
}

// The harness refuses a tap on a node that is missing, hidden or switched off, but only after
// a look-up by path and a message; while a chest opens the bot would ask it at every look.
bool CannotLand(const Node* node) {
    return !node || !node->ActiveInHierarchy() ||
           (node->button() != nullptr && !node->button()->interactable);
}

long long Sum(const std::vector<int>& values) {
    return std::accumulate(values.begin(), values.end(), 0LL);
}

int HeroIndex() {
    return std::clamp(Globals::playerStats.selectedChar, 1, 5) - 1;
}

std::string Seconds(long long frames) {
    char text[32];
    const double seconds = static_cast<double>(frames) / kFramesPerSecond;
    const auto [end, ec] = std::to_chars(text, text + sizeof text, seconds);
    return ec == std::errc() ? std::string(text, end) : std::to_string(seconds);
}

ScriptCommand Tap(const std::string& path) {
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::tap;
    c.path = path;
    return c;
}

std::string Line(const ScriptCommand& c) {
    if (c.kind == ScriptCommand::Kind::tile) {
        return "tile " + std::to_string(c.row) + " " + std::to_string(c.column);
    }
    return "tap " + c.path;
}

FixedClock ClockAt(const std::string& iso) {
    const std::optional<LocalInstant> at = ParseIsoInstant(iso);
    const LocalInstant instant =
        at ? *at : LocalInstant{*DateTime::FromCivil({2024, 6, 5, 12, 0, 0}), 0};
    return FixedClock(instant.utc, instant.offsetMinutes);
}

}  // namespace

const char* RunOutcomeName(RunOutcome outcome) {
    switch (outcome) {
        case RunOutcome::finished:
            return "finished";
        case RunOutcome::died:
            return "died";
        case RunOutcome::left:
            return "left";
    }
    return "left";
}

BotRunner::BotRunner(const BotConfig& config, const Content& content, PreferencesStore& store,
                     const ExternalLinks& links)
    : config_(config), clock_(ClockAt(config.startTime)), base_(clock_.UtcNow()) {
    GameSetup setup;
    setup.content = &content;
    setup.store = &store;
    setup.clock = &clock_;
    setup.links = links;
    setup.seed = config.seed;
    game_ = std::make_unique<Game>(setup);
    game_->headless().jumpTime = !config.stepEveryFrame;
    tileTap_.kind = ScriptCommand::Kind::tile;
}

void BotRunner::Record(std::ostream* out, bool savedStore) {
    record_ = out;
    if (!record_) return;
    *record_ << "# A bot run of ashgrove: seed " << config_.seed << ", dungeon " << config_.dungeon
             << (config_.infinite ? " (endless)" : "") << ".\n"
             << (savedStore ? "# Replay on a copy of the data folder as it was before the bot "
                              "played: ashgrove script FILE --data-dir COPY\n"
                            : "# Replay on a fresh in-memory store: ashgrove script FILE\n")
             << "seed " << config_.seed << "\n"
             << "now " << config_.startTime << "\n";
}

void BotRunner::Write(const std::string& line) {
    if (record_) *record_ << line << "\n";
}

long long BotRunner::Advance(long long maxFrames) {
    const int most = static_cast<int>(std::clamp<long long>(maxFrames, 1, 1 << 30));
    const long long ran = game_->headless().RunToDue(most);
    pendingFrames_ += ran;
    runFrames_ += ran;
    return ran;
}

// Made part of its callers: the bot taps hundreds of times a run.
[[gnu::always_inline]] inline bool BotRunner::Try(const ScriptCommand& command, Node* node) {
    // The clock stands where a replay's `wait` leaves it, so the tap sees the same time. A tap
    // that does not land (a full-screen blocker takes it, say) changes nothing and puts the
    // clock back, so that the frames see the clock move only with taps, however often the bot
    // looked.
    const DateTime before = clock_.UtcNow();
    // A tap sets no clock, so the offset it had before is the one to put back.
    const int offset = clock_.UtcOffsetMinutes(base_);
    clock_.Set(base_.AddTicks(frameTicks_.Of(pendingFrames_)), offset);
    Engine& engine = game_->engine();
    const bool landed = !node ? ExecuteScriptCommand(*game_, clock_, command, discard_, discard_)
                        : command.kind == ScriptCommand::Kind::tile
                            ? TapTileNode(engine, node, command, discard_)
                            : TapHeldNode(engine, node, command, discard_);
    if (!landed) {
        clock_.Set(before, offset);
        return false;
    }
    if (record_) RecordTap(command);
    base_ = clock_.UtcNow();
    pendingFrames_ = 0;
    return true;
}

// Out of Try's way: only a recording bot writes its taps.
void BotRunner::RecordTap(const ScriptCommand& command) {
    if (pendingFrames_ > 0) Write("wait " + Seconds(pendingFrames_));
    Write(Line(command));
}

bool BotRunner::TryHeld(HeldTap& tap) {
    if (CannotLand(Cached(game_->engine(), tap.node, tap.command.path.c_str()))) return false;
    return Try(tap.command, tap.node.get());
}

bool BotRunner::TryHeld(const char* path) {
    auto held = std::find_if(heldTaps_.begin(), heldTaps_.end(),
                             [path](const HeldTap& tap) { return tap.path == path; });
    if (held == heldTaps_.end()) held = heldTaps_.insert(held, {path, Tap(path), NodeRef()});
    return TryHeld(*held);
}

// A look at the scene after each frame of the time given, and one before the first.
bool BotRunner::TapWithin(const std::string& path, double seconds) {
    HeldTap tap{nullptr, Tap(path), NodeRef()};
    for (long long left = Frames(seconds) + 1; left > 0;) {
        if (TryHeld(tap)) return true;
        left -= Advance(left);
    }
    return false;
}

bool BotRunner::WaitFor(bool (*ready)(), double seconds) {
    for (long long left = Frames(seconds) + 1; left > 0;) {
        if (ready()) return true;
        left -= Advance(left);
    }
    return false;
}

void BotRunner::EndRecording() {
    if (pendingFrames_ > 0) {
        clock_.Set(base_.AddTicks(frameTicks_.Of(pendingFrames_)), clock_.UtcOffsetMinutes(base_));
        Write("wait " + Seconds(pendingFrames_));
        base_ = clock_.UtcNow();
        pendingFrames_ = 0;
    }
    Write("state");
}

std::string BotRunner::StateLine() {
    return StateToJson(game_->engine()).dump();
}

bool BotRunner::Begin(std::string& error) {
    if (!TapWithin("GameScene/TitleScreen/Button", 15.0) || !WaitFor(InMenu, 10.0)) {
        error = "the game did not reach the main menu";
        return false;
    }
    const int hero = config_.hero;
    if (hero == 0 || hero == Globals::playerStats.selectedChar) return true;
    if (!HeroRoster::CanPlay(hero)) {
        error = "hero " + std::to_string(hero) + " is not unlocked in this save";
        return false;
    }
    if (record_) {
        error = "a hero change is not a tap of the scene yet, so it cannot be recorded";
        return false;
    }
    // As the hero sheet's arrows would, one step at a time.
    const int step = hero > Globals::playerStats.selectedChar ? 1 : -1;
    while (Globals::playerStats.selectedChar != hero && HeroRoster::ChangeSelected(step)) {
    }
    return Globals::playerStats.selectedChar == hero;
}

bool BotRunner::PickEntry(const std::string& entry) {
    if (TapWithin(entry, 2.0)) return true;
    // The list shows a window of its entries: scroll each way, as a player looks for one.
    constexpr int kScrolls = 40;
    for (const char* scroll : {"ScrollUp", "ScrollDown"}) {
        const std::string button = std::string("GameScene/DungeonList/Panel/") + scroll;
        for (int i = 0; i < kScrolls; ++i) {
            if (!TapWithin(button, 2.0)) break;
            if (TapWithin(entry, 0.5)) return true;
        }
    }
    return false;
}

bool BotRunner::StartRun(std::string& error) {
    const std::string entry = std::string(kDungeonList) +
                              (config_.infinite ? "Endless" : "Dungeon") +
                              std::to_string(config_.dungeon);
    const bool picked =
        TapWithin("GameScene/MainMenu/Play", kTapSeconds) && PickEntry(entry) &&
        (!config_.infinite || TapWithin("GameScene/EndlessInfo/Panel/Enter", kTapSeconds));
    if (!picked) {
        error = std::string(config_.infinite ? "the endless dungeon " : "dungeon ") +
                std::to_string(config_.dungeon) +
                " cannot be picked in the dungeon list (not unlocked?)";
        return false;
    }
    return true;
}

bool BotRunner::Leave(std::string& error) {
    const bool left = WaitFor(NotFighting, 60.0) &&
                      TapWithin("GameScene/PauseButton", kTapSeconds) &&
                      TapWithin("GameScene/PauseMenu/Panel/LeaveDungeon", kTapSeconds) &&
                      TapWithin("GameScene/LeaveDungeon/Panel/Leave", kTapSeconds) &&
                      WaitFor(InMenu, kTapSeconds);
    if (!left) error = "the run could not be left through the pause window";
    return left;
}

inline const TileView* BotRunner::NextTile() {
    const AreaManager* area = AreaManager::instance;
    if (!area) return nullptr;
    if (area->FloorSerial() != floorSerial_) {
        floorSerial_ = area->FloorSerial();
        tapped_.Clear();
    }
    // The choice weighs only some of the tiles that take taps, so the others are not read.
    choice_.Read(*area, tapped_, floor_);
    return ChooseTileIn(floor_, ReadHeroView());
}

void BotRunner::NoteTapped(const TileView& t) {
    tapped_.Note(t);
}

inline void BotRunner::TrackExperience(RunResult& result) {
    const std::size_t h = static_cast<std::size_t>(HeroIndex());
    const int exp = Globals::playerStats.exp[h];
    const int level = Globals::playerStats.level[h];
    // Most steps gain nothing: the sums are left alone then.
    if (exp != lastExp_ || level != lastLevel_) {
        // A level-up takes the level's need off the experience: add it back.
        if (level > lastLevel_) {
            result.experience += lastNeeded_ - lastExp_ + exp;
        } else {
            result.experience += exp - lastExp_;
        }
        lastExp_ = exp;
        lastLevel_ = level;
    }
    if (const Player* p = Player::instance) lastNeeded_ = p->expForNextLevel;
}

// Made part of PlayRun's loop, its only caller: a run takes hundreds of steps, and a call of
// its own would save and restore the registers it uses at each.
[[gnu::always_inline]] inline bool BotRunner::Step(Ending& ending, RunResult& result,
                                                   std::string& error) {
    TrackExperience(result);
    result.floor = std::max(result.floor, Globals::actualDungeonFloor);
    if (InMenu()) {
        if (ending == Ending::none) ending = Ending::left;
        return false;
    }
    const long long idleLimit = Frames(kIdleSeconds), runLimit = Frames(kRunSeconds);
    // Past the safety net a window still holds the run (the pause window cannot be reached
    // from there): give up on it rather than look for ever.
    if (runFrames_ > runLimit + Frames(kTapSeconds)) {
        error = "the run was still held by a window after " + Seconds(runFrames_) + " s";
        return false;
    }
    // Frames until the run's safety net would leave it; after a tap the bot looks again once
    // the next frame has run.
    const long long most = runLimit + 1 - runFrames_;
    const bool inScene = FollowScene();
    if (!inScene || AnythingUp()) {
        if (AnswerWhatIsUp(inScene, ending, result, most)) return true;
    } else {
        openWindow_ = nullptr;  // as AnswerWindows leaves it when no window is up
    }
    if (idleFrames_ > idleLimit || runFrames_ > runLimit) {
        if (ending == Ending::none) ending = Ending::left;
        Leave(error);
        return false;
    }
    if (NotFighting() && ending == Ending::none) {
        if (const TileView* tile = NextTile()) {
            tileTap_.row = tile->row;
            tileTap_.column = tile->column;
            if (Try(tileTap_, choice_.NodeOf(floor_, *tile))) {
                NoteTapped(*tile);
                idleFrames_ = 0;
                Advance(1);
                return true;
            }
        } else {
            // Nothing to tap: every frame from here on counts as idle, up to the idle limit.
            idleFrames_ += Advance(std::min(most, idleLimit + 1 - idleFrames_));
            return true;
        }
    }
    Advance(most);
    return true;
}

bool BotRunner::AnswerWhatIsUp(bool inScene, Ending& ending, RunResult& result, long long most) {
    if (GameOverShown()) {
        bool tapped = false;
        if (TryHeld(kGemsRevive)) {
            ++result.revives;
            tapped = true;
        } else if (TryHeld(kMainMenu)) {
            ending = Ending::died;
            tapped = true;
        }
        Advance(tapped ? 1 : most);
        return true;
    }
    // A window over the floor (an encounter's, or one the bot does not know) is answered
    // first: it may cover the chest.
    long long untilPatience = most;
    bool answered = false;
    if (inScene && AnswerWindows(answered, untilPatience)) {
        Advance(answered ? 1 : untilPatience);
        return true;
    }
    // The final chest: open it step by step, decline the doubling video; closing the window
    // leaves the dungeon by itself.
    if (chestShown_ && chestShown_->ActiveInHierarchy()) {
        ending = Ending::finished;
        const bool tapped = TryHeld(kChestBonusNo) || TryHeld(kChest);
        Advance(tapped ? 1 : most);
        return true;
    }
    return false;
}

namespace {

// A second answer (a window's close) is tried only after the first has landed or after this
// long: the cards of an offer take taps only 0.3 s after it opens.
constexpr double kWindowPatienceSeconds = 1.0;

// As the state line tells it: a window with a window behaviour is shown while its content is,
// one without while it is active.
bool WindowShown(const Node& window, const MenuWindow* menu) {
    if (menu) {
        const Node* content = menu->content.get();
        if (!content || !content->ActiveInHierarchy()) return false;
    }
    return window.ActiveInHierarchy();
}

// Windows whose taps other parts of the bot make, or that are not part of a run.
bool AnsweredElsewhere(const std::string& name) {
    for (const char* known : {"ChestWindow", "Bonus", "MainMenu", "TitleScreen", "DungeonList",
                              "PauseMenu", "LeaveDungeon", "EndlessInfo"}) {
        if (name == known) return true;
    }
    return false;
}

// The first shown button of the subtree named like a way out of a window.
const Node* WayOut(const Node& node) {
    if (!node.ActiveSelf()) return nullptr;
    const std::string& name = node.Name();
    if (node.button() && (name == "Close" || name == "No" || name == "NoThanks" ||
                          name == "Later" || name == "Cancel")) {
        return &node;
    }
    for (const auto& child : node.Children()) {
        if (const Node* out = WayOut(*child)) return out;
    }
    return nullptr;
}

}  // namespace

void BotRunner::ScanWindows(Node& scene) {
    windows_.clear();
    firsts_.clear();
    windowsScanned_ = true;
    const auto& children = scene.Children();
    sceneChildren_ = children.size();
    sceneTop_ = children.empty() ? nullptr : children.back().get();
    const std::vector<WindowAnswer>& answers = EncounterAnswers(HeroView{});
    for (const auto& child : children) {
        const Node& window = *child;
        if (window.tag != "window" || AnsweredElsewhere(window.Name())) continue;
        SeenWindow seen;
        seen.node = &window;
        if (const MenuWindow* menu = window.GetBehaviour<MenuWindow>()) {
            seen.content = menu->content.get();
            if (!seen.content) seen.looseMenu = menu;
        }
        seen.first = seen.content ? seen.content : seen.node;
        for (std::size_t i = 0; i < answers.size(); ++i) {
            if (window.Name() == answers[i].window) seen.answer = static_cast<int>(i);
        }
        windows_.push_back(seen);
        firsts_.push_back(seen.first);
    }
}

bool BotRunner::SceneAsScanned(const Node& scene) const {
    const auto& children = scene.Children();
    return windowsScanned_ && children.size() == sceneChildren_ &&
           (children.empty() ? nullptr : children.back().get()) == sceneTop_;
}

inline bool BotRunner::FollowScene() {
    if (const Node* scene = scene_.get(); scene && SceneAsScanned(*scene)) return true;
    return ScanScene();
}

bool BotRunner::ScanScene() {
    Node* scene = scene_.get();
    if (!scene) {
        scene_ = NodeRef(game_->engine().Find("GameScene"));
        scene = scene_.get();
    }
    if (scene) {
        ScanWindows(*scene);
        chestShown_ = scene->Find(kChestInScene);
        if (chestShown_) firsts_.push_back(chestShown_);
        const GameOverMenu* menu = GameOverMenu::instance;
        const MenuWindow* gameOver = menu ? menu->menuWindow : nullptr;
        // Its content panel, hidden whenever the window is; without one the window is asked in
        // full at every look.
        const Node* gameOverPanel = gameOver ? gameOver->content.get() : nullptr;
        if (gameOverPanel) firsts_.push_back(gameOverPanel);
        firstsTell_ = gameOverPanel != nullptr;
        return true;
    }
    windowsScanned_ = false;
    windows_.clear();
    firsts_.clear();
    chestShown_ = nullptr;
    firstsTell_ = false;
    return false;
}

bool BotRunner::AnythingUp() const {
    // All are asked without a branch each: at nearly every look none is up.
    bool up = !firstsTell_;
#pragma GCC unroll 8
    for (const Node* first : firsts_) up |= first->ActiveInHierarchy();
    return up;
}

// The content panel is asked first: at nearly every look it is the part that is hidden.
bool BotRunner::Shown(const SeenWindow& seen) {
    if (seen.content) return seen.content->ActiveInHierarchy() && seen.node->ActiveInHierarchy();
    return WindowShown(*seen.node, seen.looseMenu);
}

bool BotRunner::AnswerWindows(bool& tapped, long long& most) {
    // One look at each window: the first shown one with an answer is answered; without one,
    // the shown windows the bot has no answer for are closed, from the first of them on.
    const SeenWindow* const first = windows_.data();
    const SeenWindow* const end = first + windows_.size();
    const SeenWindow* firstUnknown = end;
    for (const SeenWindow* seen = first; seen != end; ++seen) {
        if (!seen->first->ActiveInHierarchy() || !Shown(*seen)) continue;
        if (seen->answer >= 0) return Answer(*seen->node, seen->answer, tapped, most);
        if (firstUnknown == end) firstUnknown = seen;
    }
    openWindow_ = nullptr;
    if (firstUnknown == end ||
        !CloseUnknownWindow(static_cast<std::size_t>(firstUnknown - first))) {
        return false;
    }
    tapped = true;
    return true;
}

bool BotRunner::Answer(const Node& window, int index, bool& tapped, long long& most) {
    // Read only now, as the hero stands: most looks find no window open.
    const WindowAnswer& answer = EncounterAnswers(ReadHeroView())[static_cast<std::size_t>(index)];
    if (openWindow_ != &window) {
        openWindow_ = &window;
        openSince_ = runFrames_;
        firstLanded_ = secondLanded_ = false;
    }
    // Answered: the buttons may still take taps while the window fades out.
    if (secondLanded_ || (firstLanded_ && !answer.second)) return true;
    if (!firstLanded_ && TryHeld(answer.first)) {
        firstLanded_ = true;
        tapped = true;
        return true;
    }
    if (!answer.second) return true;
    const long long waited = runFrames_ - openSince_;
    const long long patience = Frames(kWindowPatienceSeconds);
    if (firstLanded_ || waited >= patience) {
        secondLanded_ = tapped = TryHeld(answer.second);
    } else {
        most = std::min(most, patience - waited);
    }
    return true;
}

bool BotRunner::CloseUnknownWindow(std::size_t from) {
    for (std::size_t i = from; i < windows_.size(); ++i) {
        const SeenWindow& seen = windows_[i];
        if (seen.answer >= 0 || !Shown(seen)) continue;
        if (const Node* out = WayOut(*seen.node); out && Try(Tap(out->Path()))) return true;
    }
    return false;
}

std::optional<RunResult> BotRunner::PlayRun(std::string& error) {
    const PlayerStats& ps = Globals::playerStats;
    const long long gold = ps.gold, gems = Sum(ps.gems), materials = Sum(ps.materials);
    const long long killed = ps.totalMonstersKilled;
    error.clear();
    runFrames_ = 0;
    idleFrames_ = 0;
    floorSerial_ = -1;
    if (!StartRun(error)) return std::nullopt;
    RunResult result;
    lastExp_ = ps.exp[static_cast<std::size_t>(HeroIndex())];
    lastLevel_ = ps.level[static_cast<std::size_t>(HeroIndex())];
    lastNeeded_ = Player::instance ? Player::instance->expForNextLevel : 0;
    // The menu fades out before the run is under way.
    if (!WaitFor([] { return !InMenu(); }, kTapSeconds)) {
        error = "the run did not start";
        return std::nullopt;
    }
    Ending ending = Ending::none;
    while (Step(ending, result, error)) {
    }
    if (!error.empty()) return std::nullopt;
    TrackExperience(result);
    result.outcome = ending == Ending::finished ? RunOutcome::finished
                     : ending == Ending::died   ? RunOutcome::died
                                                : RunOutcome::left;
    result.gold = ps.gold - gold;
    result.gems = Sum(ps.gems) - gems;
    result.materials = Sum(ps.materials) - materials;
    result.monstersKilled = ps.totalMonstersKilled - killed;
    result.frames = runFrames_;
    // The frames the bot steps run only what the rules need; the looks (among them the silent
    // audio device's voices) take their time here, once a run, so that what they hold does not
    // grow from run to run.
    game_->engine().CatchUpLooks();
    return result;
}

}  // namespace ashgrove
