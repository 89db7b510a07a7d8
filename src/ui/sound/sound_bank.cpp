/*
 * Renders the recipe tables into named clips and hands them to the sound manager. RenderSoundBank
 * fills the four groups; AssignSoundBank then walks the effect recipes again, looks each up by
 * name and stores it through the recipe's member pointer.
 */
#include "ui/sound/sound_bank.h"

#include "ui/sound/sound_manager.h"
#include "ui/sound/sound_recipes.h"

namespace ashgrove {
namespace {

std::vector<AudioClipRef> RenderNamed(const Synth& synth, const std::vector<NamedRecipe>& list) {
    std::vector<AudioClipRef> clips;
    clips.reserve(list.size());
    for (const NamedRecipe& recipe : list) {
        clips.push_back(std::make_shared<const AudioClip>(synth.Render(recipe.name, recipe.tones)));
    }
    return clips;
}

}  // namespace

// Groups are searched in the order listed, so a name used twice yields the earlier group's clip.
// Empty slots are skipped.
AudioClipRef SoundBank::Find(std::string_view name) const {
    for (const auto* group : {&effects, &hits, &spells, &music}) {
        for (const AudioClipRef& clip : *group) {
            if (clip && clip->name == name) return clip;
        }
    }
    return nullptr;
}

std::vector<AudioClipRef> SoundBank::All() const {
    std::vector<AudioClipRef> all;
    for (const auto* group : {&effects, &hits, &spells, &music}) {
        all.insert(all.end(), group->begin(), group->end());
    }
    return all;
}

SoundBank RenderSoundBank(const Synth& synth) {
    SoundBank bank;
    for (const EffectRecipe& recipe : EffectRecipes()) {
        bank.effects.push_back(
            std::make_shared<const AudioClip>(synth.Render(recipe.name, recipe.tones)));
    }
    bank.hits = RenderNamed(synth, HitRecipes());
    bank.spells = RenderNamed(synth, SpellRecipes());
    for (const LoopRecipe& recipe : MusicRecipes()) {
        bank.music.push_back(std::make_shared<const AudioClip>(
            synth.RenderLoop(recipe.name, recipe.bpm, recipe.tracks)));
    }
    return bank;
}

// An effect whose name is not in the bank sets its field to null. The hit and music lists are
// replaced whole, and the spell clips stay in the bank.
void AssignSoundBank(SoundManager& manager, const SoundBank& bank) {
    for (const EffectRecipe& recipe : EffectRecipes()) {
        manager.*recipe.field = bank.Find(recipe.name);
    }
    manager.soundHitMonster = bank.hits;
    manager.musicClips = bank.music;
}

}  // namespace ashgrove
