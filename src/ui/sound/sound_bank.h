#pragma once
// Every clip the game plays, rendered by the synthesizer at start: one per sound effect of the
// sound manager, the monster hits, the tile spells and the music loops.
#include <string_view>
#include <vector>

#include "platform/audio.h"
#include "ui/sound/synth.h"

namespace ashgrove {

class SoundManager;

struct SoundBank {
    // One clip per effect field of SoundManager, named after the field ("UItap").
    std::vector<AudioClipRef> effects;
    // The monster hit sounds ("soundHitMonster1", ...).
    std::vector<AudioClipRef> hits;
    // The tile spells' own sounds, played through PlayOtherSound ("spellHitAround", ...).
    std::vector<AudioClipRef> spells;
    // The music loops ("musicMeadow", ...).
    std::vector<AudioClipRef> music;

    // The clip of that name from any group, or null.
    AudioClipRef Find(std::string_view name) const;
    std::vector<AudioClipRef> All() const;
};

SoundBank RenderSoundBank(const Synth& synth = Synth());

// Puts the bank's clips into the manager's clip fields, hit list and track list.
void AssignSoundBank(SoundManager& manager, const SoundBank& bank);

}  // namespace ashgrove
