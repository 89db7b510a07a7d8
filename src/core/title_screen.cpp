/*
 * Dresses the title screen for the season and leads from it to the main menu through one shared
 * fader.
 */
#include "core/title_screen.h"

#include "core/globals.h"
#include "ui/main_menu.h"
#include "ui/motion/fades.h"

namespace ashgrove {

void GameInitialization::Initialize() {
    const int season = Globals::SeasonIndex;
    // Seasons count from 1, list elements from 0; a season outside 1 to 4 leaves picture and
    // effects untouched.
    if (season < 1 || season > 4) return;
    const size_t i = static_cast<size_t>(season - 1);
    if (Node* image = TitleScreenIm.get(); image && i < TitleScreenSprites.size()) {
        image->AddImage().sprite = TitleScreenSprites[i];
    }
    if (i < SeasonEffect.size()) {
        if (Node* effect = SeasonEffect[i].get()) effect->SetActive(true);
    }
}

void TitleScreen::Start() {
    for (const NodeRef& ref : devilEffects) {
        if (Node* effect = ref.get(); effect && effect->particles()) effect->particles()->Play();
    }
}

void TitleScreen::HideTitleScreen() {
    // The swap sits in the first fade's callback, so the title stays up until that fade is done.
    allScreenFader->Go(true, 1.0f, 0.5f, [this] {
        allScreenFader->Go(false, 1.0f, 0.5f);
        if (MainMenu::instance) MainMenu::instance->Show();
        if (Node* screen = screen_.get()) screen->SetActive(false);
    });
}

}  // namespace ashgrove
