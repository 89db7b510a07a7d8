#pragma once
// The synthesizer recipes of the game's clips: which tones make each effect and which notes
// make each music loop. Internal to the sound bank.
#include <vector>

#include "platform/audio.h"
#include "ui/sound/synth.h"

namespace ashgrove {

class SoundManager;

struct EffectRecipe {
    const char* name;
    AudioClipRef SoundManager::*field;
    std::vector<Tone> tones;
};

struct NamedRecipe {
    const char* name;
    std::vector<Tone> tones;
};

struct LoopRecipe {
    const char* name;
    float bpm;
    std::vector<MusicTrack> tracks;
};

std::vector<EffectRecipe> EffectRecipes();
std::vector<NamedRecipe> HitRecipes();
std::vector<NamedRecipe> SpellRecipes();
std::vector<LoopRecipe> MusicRecipes();

}  // namespace ashgrove
