#pragma once
// The authored spell and special-encounter records that dungeon tiles hold: the area lists name
// them (a spell by its spellName, an encounter by its kind) and the dungeon resolves the names.
#include <string>
#include <vector>

#include "combat/artefact.h"
#include "core/globals.h"

namespace ashgrove {

struct Spell {
    std::string spellName;
    std::string spellSprite;  // picture of the tile's marker
    ArtefactPower spellPower = ArtefactPower::none;
    bool floatAnimation = true;
    std::string sound;  // optional
    // Names of the particle effects played at the tile, one chosen at random; may be empty.
    std::vector<std::string> effectPS;
};

// One record per kind of encounter.
struct SpecialEncounter {
    SpecialEncounterType type = SpecialEncounterType::none;
    std::string specialEncounterSprite;
    std::string description;  // shown by the teleport window
};

}  // namespace ashgrove
