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

    MenuWindow* menuWindow = nullptr;
    MenuWindow* leaveDungeonWindow = nullptr;
    // Ends the run. Empty: AreaManager.LeaveDungeon.
    std::function<void()> leaveDungeon;

  private:
    bool shown_ = false;
    bool confirming_ = false;
};

}  // namespace ashgrove
