#pragma once
// The pause window of a run and its confirmation to leave the dungeon, whose confirm button
// ends the run through the floor manager.
#include <functional>

namespace ashgrove {

class MenuWindow;

class PauseMenu {
  public:
    static inline PauseMenu* instance = nullptr;

    PauseMenu();
    ~PauseMenu();
    PauseMenu(const PauseMenu&) = delete;
    PauseMenu& operator=(const PauseMenu&) = delete;

    void Show(float delay = 0.0f);
    void Hide();
    // The pause window's leave button: asks to confirm.
    void PauseGameButton();
    // The confirmation's buttons.
    void ConfirmLeaveDungeon();
    void CancelLeaveDungeon();
    bool IsShown() const { return shown_; }
    // From the confirmation until the run has ended: the pause window stays shut meanwhile,
    // so that the run cannot be left twice.
    bool Leaving() const { return leaving_; }
    void RunEnded() { leaving_ = false; }

    MenuWindow* menuWindow = nullptr;
    MenuWindow* leaveDungeonWindow = nullptr;
    // Ends the run. Empty: AreaManager.LeaveDungeon.
    std::function<void()> leaveDungeon;

  private:
    bool shown_ = false;
    bool confirming_ = false;
    bool leaving_ = false;
};

}  // namespace ashgrove
