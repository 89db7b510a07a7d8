/*
 * Tells the player that the stairs or chest are locked, with a text chosen by `_chest` and a
 * sound.
 */
#include "dungeon/location_info.h"

#include "dungeon/dungeon_message.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

void LocationInfo::ShowMessage(Location& _location, bool _chest) {
    (void)_location;
    if (alreadyShown) return;
    // Later calls return before both text and sound, until this flag is set back.
    alreadyShown = true;
    if (DungeonMessage::instance != nullptr) {
        DungeonMessage::instance->Show(_chest ? "Get the key from one of the monsters."
                                              : "One of the monsters holds key to the door.",
                                       0, std::string(), false);
    }
    if (SoundManager::instance != nullptr) SoundManager::instance->PlaySoundLocationLocked();
}

}  // namespace ashgrove
