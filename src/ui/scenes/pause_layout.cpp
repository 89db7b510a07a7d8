#include "ui/scenes/pause_layout.h"

#include <cstdint>

#include "core/game_manager.h"
#include "platform/behaviour.h"
#include "platform/engine.h"
#include "ui/motion/menu_window.h"
#include "ui/pause_menu.h"
#include "ui/scenes/menu_widgets.h"
#include "ui/scenes/scene_object.h"
#include "ui/scenes/scene_widgets.h"

namespace ashgrove {
namespace {

void BuildLeaveConfirmation(Engine& engine, Node& parent, PauseMenu& pause) {
    MenuWindowNodes w = AddMenuWindow(engine, parent, "LeaveDungeon", {440.0f, 360.0f});
    Node& panel = *w.panel;
    AddFittedLabel(panel, "Text", {0.0f, 60.0f, 0.0f}, {380.0f, 140.0f},
                   "Leave the dungeon? This run ends here.", 26);
    AddMenuButton(panel, "Leave", {-100.0f, -100.0f, 0.0f}, {180.0f, 64.0f}, "Leave", 26,
                  [&pause] { pause.ConfirmLeaveDungeon(); });
    Node& stay = AddMenuButton(panel, "Stay", {100.0f, -100.0f, 0.0f}, {180.0f, 64.0f}, "Stay", 26,
                               [&pause] { pause.CancelLeaveDungeon(); });
    w.window->closeButton = stay;
    w.window->Awake();
    pause.leaveDungeonWindow = w.window;
}

Node& AddPauseButton(Node& parent) {
    Node& button = AddPanel(parent, "PauseButton", {kHalfW - 44.0f, kHalfH - 44.0f, 0.0f},
                            {64.0f, 64.0f}, "pause");
    button.image()->raycastTarget = true;
    button.AddButton();
    button.SetActive(false);
    return button;
}

// Shows the pause button while a run is played (the game manager's own step is off exactly
// then), the pause window is not up and the run is not being left. It copies that state onto
// the button, so that once after a time jump is the same as every frame; a behaviour of its own
// rather than a hook, since it runs in every stepped frame.
class PauseButtonFollower final : public Behaviour {
  public:
    PauseButtonFollower(Engine& engine, Node* node, Node& button, PauseMenu& pause)
        : Behaviour(engine, node), shown_(button), pause_(pause) {}
    void Update(float) override { Follow(); }
    std::int64_t FramesBeforeDue(float, std::int64_t) const override { return kNeverDue; }
    // The first skipped frame sees the state the last stepped one left; later ones repeat it.
    void SkipFrames(std::int64_t frames, float) override {
        if (frames > 0) Follow();
    }

  private:
    void Follow() {
        Node* b = shown_.get();
        if (b == nullptr) return;
        const GameManager* game = GameManager::instance;
        const bool inRun = game != nullptr && game->Started() && !game->enabled;
        if (!inRun) pause_.RunEnded();
        b->SetActive(inRun && !pause_.IsShown() && !pause_.Leaving());
    }

    NodeRef shown_;
    PauseMenu& pause_;
};

void FollowRun(Engine& engine, Node& button, PauseMenu& pause) {
    button.AddButton().onClick = [&pause] { pause.Show(); };
    // The follower lives on a node of its own: a hidden node's behaviours do not run.
    Node& watcher = button.Parent()->AddChild("PauseButtonState");
    watcher.AddBehaviour<PauseButtonFollower>(engine, button, pause);
}

}  // namespace

PauseMenu& BuildPauseMenu(Engine& engine, Node& parent) {
    // Below the windows, so that the pause window's backdrop covers it.
    Node& pauseButton = AddPauseButton(parent);
    MenuWindowNodes w = AddMenuWindow(engine, parent, "PauseMenu", {420.0f, 420.0f});
    auto& pause = AttachObject<PauseMenu>(engine, *w.root);
    pause.menuWindow = w.window;
    Node& panel = *w.panel;
    AddFittedLabel(panel, "Title", {0.0f, 150.0f, 0.0f}, {300.0f, 56.0f}, "Paused", 34);
    Node& resume = AddMenuButton(panel, "Resume", {0.0f, 40.0f, 0.0f}, {260.0f, 64.0f}, "Resume",
                                 26, [&pause] { pause.Hide(); });
    AddMenuButton(panel, "LeaveDungeon", {0.0f, -60.0f, 0.0f}, {260.0f, 64.0f}, "Leave dungeon", 26,
                  [&pause] { pause.PauseGameButton(); });
    w.window->closeButton = resume;
    w.window->Awake();
    BuildLeaveConfirmation(engine, parent, pause);
    FollowRun(engine, pauseButton, pause);
    return pause;
}

}  // namespace ashgrove
