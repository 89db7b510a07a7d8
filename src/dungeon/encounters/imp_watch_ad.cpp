#include "dungeon/encounters/imp_watch_ad.h"

#include <cstddef>

#include "core/calculations.h"
#include "core/helpers.h"
#include "dungeon/encounters/in_game_ad.h"
#include "dungeon/encounters/encounter_figures.h"
#include "dungeon/location.h"
#include "platform/node.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

ImpWatchAd::ImpWatchAd() {
    instance = this;
}

ImpWatchAd::~ImpWatchAd() {
    lifetime_.End();
    if (instance == this) instance = nullptr;
}

std::string ImpWatchAd::OfferText(int _goldAmount) {
    std::string text = offerText;
    const std::size_t at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, Helpers::NumberToString(_goldAmount));
    return text;
}

void ImpWatchAd::Show(Location& _location) {
    if (SoundManager* sound = SoundManager::instance) sound->PlayUITapSound();
    location = &_location;
    ++offer_;
    watching_ = false;
    goldAmount = Calculations::WatchAdInGameGold();
    if (mainText != nullptr) mainText->AddText().text = OfferText(goldAmount);
    if (watchAdWindow != nullptr) watchAdWindow->Show();
}

void ImpWatchAd::Watch() {
    if (location == nullptr || watching_) return;
    InGameAd* ad = InGameAd::instance;
    if (ad == nullptr) {
        Hide();
        return;
    }
    // Once the video has answered, paid or not, this imp has nothing more to offer: left open,
    // its window would pay again for every further video. A video closed before its end
    // answers nothing; the window then stays open with only its close button working.
    watching_ = true;
    ad->WatchAdInGame([this, alive = lifetime_.Watch(), offer = offer_](bool) {
        if (alive.expired() || offer != offer_ || location == nullptr) return;
        Hide();
    });
}

void ImpWatchAd::Hide() {
    if (location != nullptr)
        location->SetEventTrigger(false, SpecialEncountersManager::usedUpDelay);
    location = nullptr;
    if (watchAdWindow != nullptr) watchAdWindow->Hide();
}

}  // namespace ashgrove
