/*
 * Tables of synthesizer tones for the game's effects, hits and spells. T fills one Tone, Arpeggio
 * uses it to make a row of evenly spaced notes, and Join puts two lists into one. EffectRecipes
 * chains three groups whose rows pair a name and tones with a pointer to a SoundManager member,
 * while HitRecipes and SpellRecipes return rows of name and tones alone. Nothing is rendered or
 * cached here: each call builds its lists afresh, and start times are seconds from the beginning
 * of the clip.
 */
#include "ui/sound/sound_recipes.h"

#include "ui/sound/sound_manager.h"

namespace ashgrove {
namespace {

constexpr Waveform kSine = Waveform::sine;
constexpr Waveform kSquare = Waveform::square;
constexpr Waveform kTriangle = Waveform::triangle;
constexpr Waveform kSaw = Waveform::saw;
constexpr Waveform kNoise = Waveform::noise;

// Shapes shared by many effects: a click, a plucked note, a held pad and a struck thud.
constexpr Envelope kClick{0.001f, 0.01f, 0.5f, 0.03f};
// The four numbers are attack, decay, sustain level and release. A tone lasts its hold plus the
// release, and a hold shorter than attack plus decay cuts the decay off: held for 0.05 s, this
// shape is 0.048 s into its 0.08 s decay, so it fades out from 1 - 0.7 * 0.6 = 0.58, not from the
// sustain level of 0.3.
constexpr Envelope kPluck{0.002f, 0.08f, 0.3f, 0.08f};
// A hold below the 0.03 s attack would be released before reaching full gain; the tones here that
// use this shape hold for 0.12 s or more.
constexpr Envelope kPad{0.03f, 0.1f, 0.7f, 0.15f};
constexpr Envelope kThud{0.001f, 0.04f, 0.4f, 0.1f};

// The duty affects only square waves and the seed only noise. Because the seed comes last, a noise
// tone has to pass a duty it does not use in order to set one.
Tone T(Waveform wave, float start, float hold, float fromHz, float toHz, float gain,
       Envelope envelope, float duty = 0.5f, std::uint32_t seed = 1) {
    Tone tone;
    tone.wave = wave;
    tone.start = start;
    tone.hold = hold;
    tone.startHz = fromHz;
    tone.endHz = toHz;
    tone.gain = gain;
    tone.envelope = envelope;
    tone.duty = duty;
    tone.noiseSeed = seed;
    return tone;
}

// Notes of one waveform, `step` seconds apart, each held `hold` seconds.
std::vector<Tone> Arpeggio(Waveform wave, std::initializer_list<float> hz, float step, float hold,
                           float gain, Envelope envelope, float start = 0.0f) {
    std::vector<Tone> tones;
    float at = start;
    for (float f : hz) {
        // Start and end pitch are equal, so the note does not sweep. The start moves on by `step`
        // whatever the note's length, so notes overlap when hold plus release is longer: with step
        // 0.06, hold 0.05 and kPluck's release of 0.08, the first note ends at 0.13 s while the
        // second began at 0.06 s.
        tones.push_back(T(wave, at, hold, f, f, gain, envelope));
        at += step;
    }
    return tones;
}

// Joins the lists, not the sounds in time: every tone keeps its own start, so both parts play from
// the same clip origin. The first list is taken by value and extended as a local copy.
std::vector<Tone> Join(std::vector<Tone> a, const std::vector<Tone>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<EffectRecipe> InterfaceAndTreasure() {
    using SM = SoundManager;
    // A closing note after an arpeggio is placed by hand and must move if the step or the number
    // of notes changes. In soundPickChest four notes 0.07 s apart start at 0, 0.07, 0.14 and 0.21,
    // so the last sine starts at 0.28. In soundUpgrade the arpeggio starts at 0.2 under the saw
    // sweep, and both end at 0.50 s: 0.36 + 0.06 + 0.08 and 0.35 + 0.15.
    return {
        {"UItap",
         &SM::UItap,
         {T(kSine, 0.0f, 0.015f, 1200.0f, 900.0f, 0.6f, kClick),
          T(kNoise, 0.0f, 0.004f, 9000.0f, 9000.0f, 0.15f, kClick, 0.5f, 7)}},
        {"soundPickTreasure", &SM::soundPickTreasure,
         Arpeggio(kSine, {880.0f, 1320.0f}, 0.06f, 0.05f, 0.6f, kPluck)},
        {"soundPickKey", &SM::soundPickKey,
         Join(Arpeggio(kTriangle, {1046.5f, 1318.5f, 1568.0f, 2093.0f}, 0.05f, 0.04f, 0.5f, kPluck),
              {T(kSquare, 0.0f, 0.2f, 3136.0f, 3136.0f, 0.05f, kPluck, 0.2f)})},
        {"soundLocationLocked",
         &SM::soundLocationLocked,
         {T(kSquare, 0.0f, 0.05f, 110.0f, 90.0f, 0.5f, kThud, 0.3f),
          T(kSquare, 0.09f, 0.05f, 104.0f, 82.0f, 0.5f, kThud, 0.3f),
          T(kNoise, 0.0f, 0.03f, 2000.0f, 800.0f, 0.2f, kThud, 0.5f, 3)}},
        {"soundLocationDefault",
         &SM::soundLocationDefault,
         {T(kNoise, 0.0f, 0.03f, 3000.0f, 800.0f, 0.3f, kClick, 0.5f, 11),
          T(kSine, 0.0f, 0.04f, 300.0f, 200.0f, 0.5f, kClick)}},
        {"potionPick", &SM::potionPick,
         Arpeggio(kSine, {400.0f, 600.0f, 500.0f, 800.0f}, 0.045f, 0.03f, 0.5f, kClick)},
        {"pickGeneral",
         &SM::pickGeneral,
         {T(kTriangle, 0.0f, 0.07f, 660.0f, 990.0f, 0.6f, kPluck)}},
        {"pickCrate",
         &SM::pickCrate,
         {T(kNoise, 0.0f, 0.08f, 1500.0f, 400.0f, 0.5f, kThud, 0.5f, 5),
          T(kSquare, 0.0f, 0.06f, 150.0f, 100.0f, 0.3f, kThud, 0.4f)}},
        {"soundPickChest", &SM::soundPickChest,
         Join(Arpeggio(kTriangle, {523.3f, 659.3f, 784.0f, 1046.5f}, 0.07f, 0.12f, 0.4f, kPad),
              {T(kSine, 0.28f, 0.3f, 2093.0f, 2093.0f, 0.15f, kPluck)})},
        {"soundPickGold", &SM::soundPickGold,
         Arpeggio(kSine, {1568.0f, 2093.0f}, 0.05f, 0.08f, 0.5f, kPluck)},
        {"soundUpgrade", &SM::soundUpgrade,
         Join({T(kSaw, 0.0f, 0.35f, 300.0f, 1200.0f, 0.3f, kPad)},
              Arpeggio(kSine, {1760.0f, 2217.5f, 2637.0f}, 0.08f, 0.06f, 0.2f, kPluck, 0.2f))},
        {"soundLevelUp", &SM::soundLevelUp,
         Join(Arpeggio(kSquare, {523.3f, 659.3f, 784.0f}, 0.1f, 0.08f, 0.3f, kPluck),
              {T(kSquare, 0.3f, 0.35f, 1046.5f, 1046.5f, 0.3f, kPad, 0.25f)})},
        {"soundEquip",
         &SM::soundEquip,
         {T(kNoise, 0.0f, 0.02f, 2500.0f, 2500.0f, 0.3f, kClick, 0.5f, 13),
          T(kTriangle, 0.01f, 0.08f, 330.0f, 330.0f, 0.5f, kPluck)}},
        {"soundMapOpen",
         &SM::soundMapOpen,
         {T(kNoise, 0.0f, 0.35f, 1200.0f, 3000.0f, 0.25f, kPad, 0.5f, 17)}},
        {"tutorialSound", &SM::tutorialSound,
         Arpeggio(kSine, {659.3f, 880.0f}, 0.12f, 0.15f, 0.5f, kPad)},
    };
}

// Each noise tone in these tables has a seed of its own. Two noise tones with equal seeds would
// draw the same values, so the repeated bursts of soundWizardCough and soundEating would sound
// more alike.
std::vector<EffectRecipe> DungeonAndEncounters() {
    using SM = SoundManager;
    // Several repeats are spaced by exactly one tone length, hold plus release, so one ends as the
    // next begins: 0.08 + 0.1 = 0.18 s in soundWizardCough, 0.04 + 0.03 = 0.07 s in impSound and
    // 0.05 + 0.1 = 0.15 s in soundEating. A longer envelope release would make them overlap.
    return {
        {"lightningCritical",
         &SM::lightningCritical,
         {T(kNoise, 0.0f, 0.3f, 8000.0f, 2000.0f, 0.5f, kThud, 0.5f, 19),
          T(kSaw, 0.0f, 0.25f, 220.0f, 55.0f, 0.4f, kThud)}},
        {"lightningStun",
         &SM::lightningStun,
         {T(kNoise, 0.0f, 0.3f, 6000.0f, 6000.0f, 0.3f, kPad, 0.5f, 23),
          T(kSquare, 0.0f, 0.3f, 90.0f, 90.0f, 0.3f, kPad, 0.5f)}},
        {"soundDoorOpen",
         &SM::soundDoorOpen,
         {T(kSaw, 0.0f, 0.5f, 80.0f, 60.0f, 0.3f, kPad),
          T(kNoise, 0.0f, 0.5f, 400.0f, 300.0f, 0.1f, kPad, 0.5f, 29),
          T(kSine, 0.55f, 0.08f, 90.0f, 50.0f, 0.6f, kThud)}},
        {"soundHi",
         &SM::soundHi,
         {T(kSquare, 0.0f, 0.08f, 300.0f, 500.0f, 0.3f, kPluck, 0.25f),
          T(kSquare, 0.1f, 0.1f, 500.0f, 400.0f, 0.3f, kPluck, 0.25f)}},
        {"soundWizardCough",
         &SM::soundWizardCough,
         {T(kNoise, 0.0f, 0.08f, 900.0f, 500.0f, 0.5f, kThud, 0.5f, 31),
          T(kNoise, 0.18f, 0.1f, 800.0f, 450.0f, 0.5f, kThud, 0.5f, 37)}},
        {"soundWell",
         &SM::soundWell,
         {T(kSine, 0.0f, 0.06f, 1500.0f, 600.0f, 0.5f, kPluck),
          T(kSine, 0.2f, 0.06f, 1100.0f, 450.0f, 0.25f, kPluck)}},
        {"soundFountain", &SM::soundFountain,
         Join({T(kNoise, 0.0f, 0.6f, 4000.0f, 4000.0f, 0.15f, kPad, 0.5f, 41)},
              Arpeggio(kSine, {1200.0f, 1500.0f, 1350.0f}, 0.15f, 0.04f, 0.2f, kClick, 0.05f))},
        {"impSound",
         &SM::impSound,
         {T(kSquare, 0.0f, 0.04f, 700.0f, 1400.0f, 0.3f, kClick, 0.3f),
          T(kSquare, 0.07f, 0.04f, 750.0f, 1500.0f, 0.3f, kClick, 0.3f),
          T(kSquare, 0.14f, 0.05f, 800.0f, 1700.0f, 0.3f, kClick, 0.3f)}},
        {"soundHealth",
         &SM::soundHealth,
         {T(kSine, 0.0f, 0.25f, 440.0f, 880.0f, 0.5f, kPad),
          T(kTriangle, 0.05f, 0.2f, 660.0f, 1320.0f, 0.2f, kPad)}},
        {"soundInvincible", &SM::soundInvincible,
         Arpeggio(kTriangle, {880.0f, 1108.7f, 1318.5f, 880.0f, 1108.7f, 1318.5f}, 0.06f, 0.05f,
                  0.4f, kPluck)},
        {"soundNewQuest", &SM::soundNewQuest,
         Arpeggio(kTriangle, {392.0f, 523.3f}, 0.15f, 0.2f, 0.5f, kPad)},
        {"soundQuestProgress",
         &SM::soundQuestProgress,
         {T(kSine, 0.0f, 0.15f, 784.0f, 784.0f, 0.5f, kPluck),
          T(kSine, 0.0f, 0.15f, 1568.0f, 1568.0f, 0.15f, kPluck)}},
        {"soundSoundBlock",
         &SM::soundSoundBlock,
         {T(kSquare, 0.0f, 0.04f, 200.0f, 150.0f, 0.3f, kThud, 0.5f),
          T(kNoise, 0.0f, 0.03f, 5000.0f, 3000.0f, 0.3f, kThud, 0.5f, 43),
          T(kSine, 0.0f, 0.1f, 1800.0f, 1750.0f, 0.25f, kPluck)}},
        {"soundArtefactFired",
         &SM::soundArtefactFired,
         {T(kSaw, 0.0f, 0.18f, 600.0f, 1800.0f, 0.4f, kPluck)}},
        {"soundLocationEnable",
         &SM::soundLocationEnable,
         {T(kSine, 0.0f, 0.03f, 520.0f, 560.0f, 0.5f, kClick)}},
        {"soundKillBoss",
         &SM::soundKillBoss,
         {T(kSaw, 0.0f, 0.7f, 220.0f, 40.0f, 0.4f, kPad),
          T(kNoise, 0.0f, 0.4f, 600.0f, 100.0f, 0.4f, kThud, 0.5f, 47)}},
        {"soundEating",
         &SM::soundEating,
         {T(kNoise, 0.0f, 0.05f, 800.0f, 600.0f, 0.5f, kThud, 0.5f, 53),
          T(kNoise, 0.15f, 0.05f, 850.0f, 600.0f, 0.5f, kThud, 0.5f, 59),
          T(kNoise, 0.3f, 0.05f, 750.0f, 550.0f, 0.5f, kThud, 0.5f, 61)}},
    };
}

std::vector<EffectRecipe> HeroCries() {
    using SM = SoundManager;
    // In soundPlayerHitFemale the sine runs at twice the saw's frequency at both ends, 720 to 480
    // against 360 to 240. Both tones have the same length, so it stays an octave above through the
    // whole sweep.
    return {
        {"soundPlayerHitMale",
         &SM::soundPlayerHitMale,
         {T(kSaw, 0.0f, 0.3f, 180.0f, 110.0f, 0.4f, kPad),
          T(kNoise, 0.0f, 0.05f, 1500.0f, 900.0f, 0.2f, kThud, 0.5f, 67)}},
        {"soundPlayerHitFemale",
         &SM::soundPlayerHitFemale,
         {T(kSaw, 0.0f, 0.3f, 360.0f, 240.0f, 0.35f, kPad),
          T(kSine, 0.0f, 0.3f, 720.0f, 480.0f, 0.15f, kPad)}},
        {"soundPlayerHitNonHuman",
         &SM::soundPlayerHitNonHuman,
         {T(kSquare, 0.0f, 0.35f, 140.0f, 60.0f, 0.35f, kPad, 0.35f),
          T(kNoise, 0.0f, 0.35f, 600.0f, 300.0f, 0.2f, kPad, 0.5f, 71)}},
    };
}

}  // namespace

// Returns the rows in group order: 15, then 17, then 3.
std::vector<EffectRecipe> EffectRecipes() {
    std::vector<EffectRecipe> all = InterfaceAndTreasure();
    // The braced list holds temporary vectors that live until the loop ends; its elements are
    // const, so `group` is a copy and the rows are copied again into `all`.
    for (auto group : {DungeonAndEncounters(), HeroCries()}) {
        all.insert(all.end(), group.begin(), group.end());
    }
    return all;
}

std::vector<NamedRecipe> HitRecipes() {
    // The gains of a row add up where tones overlap. Here 0.5 + 0.5 could come to 1.0, above the
    // default peak of 0.9 in Synth::Render, which then scales the whole clip down and keeps the
    // balance between the tones.
    return {
        {"soundHitMonster1",
         {T(kNoise, 0.0f, 0.06f, 2500.0f, 600.0f, 0.5f, kThud, 0.5f, 73),
          T(kSine, 0.0f, 0.08f, 160.0f, 70.0f, 0.5f, kThud)}},
        {"soundHitMonster2",
         {T(kNoise, 0.0f, 0.05f, 4000.0f, 1200.0f, 0.5f, kThud, 0.5f, 79),
          T(kSquare, 0.0f, 0.06f, 220.0f, 110.0f, 0.25f, kThud, 0.3f)}},
        {"soundHitMonster3",
         {T(kNoise, 0.0f, 0.09f, 1800.0f, 300.0f, 0.5f, kThud, 0.5f, 83),
          T(kTriangle, 0.0f, 0.1f, 120.0f, 55.0f, 0.5f, kThud)}},
    };
}

std::vector<NamedRecipe> SpellRecipes() {
    // The two saws of spellRage are slightly detuned and both double in pitch, so their difference
    // grows from 2 Hz to 4 Hz and is heard as a slow beating. In spellShield the steady 1320 Hz
    // sine is three times the triangle's first pitch and twice its last.
    return {
        {"spellHitAround",
         {T(kNoise, 0.0f, 0.3f, 300.0f, 80.0f, 0.5f, kThud, 0.5f, 89),
          T(kSine, 0.0f, 0.3f, 90.0f, 40.0f, 0.5f, kThud)}},
        {"spellPoisonCloud",
         Join({T(kNoise, 0.0f, 0.45f, 2000.0f, 1500.0f, 0.25f, kPad, 0.5f, 97)},
              Arpeggio(kSine, {300.0f, 360.0f, 280.0f}, 0.12f, 0.04f, 0.3f, kClick, 0.05f))},
        {"spellRage",
         {T(kSaw, 0.0f, 0.4f, 110.0f, 220.0f, 0.35f, kPad),
          T(kSaw, 0.0f, 0.4f, 112.0f, 224.0f, 0.35f, kPad)}},
        {"spellShield",
         {T(kTriangle, 0.0f, 0.35f, 440.0f, 660.0f, 0.4f, kPad),
          T(kSine, 0.1f, 0.3f, 1320.0f, 1320.0f, 0.15f, kPad)}},
    };
}

}  // namespace ashgrove
