/*
 * Guards the way out of a run with three flags. PauseGameButton opens the confirmation only from
 * the shown menu; confirming closes both windows and starts the leaving, and until RunEnded is
 * called Show does nothing.
 */
#include "ui/pause_menu.h"

#include "dungeon/area_manager.h"
#include "ui/motion/menu_window.h"

namespace ashgrove {

PauseMenu::PauseMenu() {
    instance = this;
}

PauseMenu::~PauseMenu() {
    if (instance == this) instance = nullptr;
}

void PauseMenu::Show(float delay) {
    if (leaving_) return;
    shown_ = true;
    confirming_ = false;
    if (menuWindow != nullptr) menuWindow->Show(delay);
}

void PauseMenu::Hide() {
    if (!shown_) return;
    shown_ = false;
    if (menuWindow != nullptr) menuWindow->Hide();
}

void PauseMenu::PauseGameButton() {
    if (!shown_ || confirming_) return;
    confirming_ = true;
    if (leaveDungeonWindow != nullptr) leaveDungeonWindow->Show();
}

void PauseMenu::CancelLeaveDungeon() {
    if (!confirming_) return;
    confirming_ = false;
    if (leaveDungeonWindow != nullptr) leaveDungeonWindow->Hide();
}

void PauseMenu::ConfirmLeaveDungeon() {
    // Only once per confirmation: a second tap during the fade would leave twice.
    if (!confirming_) return;
    confirming_ = false;
    // Set before leaveDungeon is called: if that reaches RunEnded before it returns, a later
    // assignment would keep the menu shut.
    leaving_ = true;
    if (leaveDungeonWindow != nullptr) leaveDungeonWindow->Hide();
    Hide();
    if (leaveDungeon) {
        leaveDungeon();
    } else if (AreaManager::instance != nullptr) {
        AreaManager::instance->LeaveDungeon();
    }
}

}  // namespace ashgrove
