#include "dungeon/encounters/teleport_window.h"

#include "core/globals.h"
#include "dungeon/area_manager.h"
#include "dungeon/encounters/encounter_figures.h"
#include "dungeon/location.h"
#include "dungeon/spell.h"
#include "platform/node.h"
#include "ui/motion/menu_window.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

// Sets the floor so that the one step down of NextDungeonFloor lands where the portal leads.
// False for a kind that is no teleport. In the infinite dungeon there is no last floor: the
// two-floor portal always goes two floors down there, whatever the floor.
bool SetFloorBeforeStepDown(SpecialEncounterType type) {
    const int last = Globals::floorsInDungeon();
    switch (type) {
        case SpecialEncounterType::teleportToBottom:
            Globals::actualDungeonFloor = last - 1;
            return true;
        case SpecialEncounterType::teleport2floors:
            Globals::actualDungeonFloor += 1;
            if (!Globals::infiniteDungeon && Globals::actualDungeonFloor >= last) {
                Globals::actualDungeonFloor = last - 1;
            }
            return true;
        default:
            return false;
    }
}

}  // namespace

SpecialEncounterTeleport::SpecialEncounterTeleport() {
    instance = this;
}

SpecialEncounterTeleport::~SpecialEncounterTeleport() {
    if (instance == this) instance = nullptr;
}

void SpecialEncounterTeleport::Show(Location& _location, const SpecialEncounter& _encounter) {
    location = &_location;
    encounter = &_encounter;
    if (SoundManager* sound = SoundManager::instance) sound->PlayUITapSound();
    if (teleportImage != nullptr)
        teleportImage->AddImage().sprite = _encounter.specialEncounterSprite;
    if (teleportText != nullptr) teleportText->AddText().text = _encounter.description;
    if (menuWindow != nullptr) menuWindow->Show();
}

void SpecialEncounterTeleport::TeleportPlayer() {
    if (location == nullptr || encounter == nullptr) return;
    const SpecialEncounterType type = encounter->type;
    // The portal is spent at once: the floor fades out before it changes, and a second tap on
    // the tile meanwhile must not send the run down again.
    location->SetEventTrigger(false, SpecialEncountersManager::usedUpDelay);
    location = nullptr;
    encounter = nullptr;
    if (menuWindow != nullptr) menuWindow->Hide();
    AreaManager* area = AreaManager::instance;
    if (area != nullptr && SetFloorBeforeStepDown(type)) area->NextDungeonFloor();
}

void SpecialEncounterTeleport::Hide() {
    if (SpecialEncountersManager* figure = SpecialEncountersManager::instance) {
        figure->StopTeleportAnimation();
    }
    if (location != nullptr)
        location->SetEventTrigger(false, SpecialEncountersManager::usedUpDelay);
    location = nullptr;
    encounter = nullptr;
    if (menuWindow != nullptr) menuWindow->Hide();
}

}  // namespace ashgrove
