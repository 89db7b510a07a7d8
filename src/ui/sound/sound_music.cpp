// The music loops: short melodies over a bass line, each a seamless loop of a few seconds.
#include "ui/sound/sound_recipes.h"

namespace ashgrove {
namespace {

// Note shapes shared by the loops: kLead for the melodies, kBass for the bass lines and kHat for
// the noise voice in Cavern. Changing one alters each loop that uses it.
constexpr Envelope kLead{0.01f, 0.1f, 0.6f, 0.12f};
constexpr Envelope kBass{0.02f, 0.2f, 0.5f, 0.2f};
constexpr Envelope kHat{0.001f, 0.02f, 0.1f, 0.03f};

// The notes are taken by value and moved into the track, so a caller can hand over a list it has
// built without copying it. Legato comes after duty, which is why the bass lines spell out the
// default 0.5 to reach it.
MusicTrack Voice(Waveform wave, float gain, Envelope envelope, std::vector<MusicNote> notes,
                 float duty = 0.5f, float legato = 0.8f) {
    MusicTrack track;
    track.wave = wave;
    track.gain = gain;
    track.envelope = envelope;
    track.duty = duty;
    track.legato = legato;
    track.notes = std::move(notes);
    return track;
}

// The voices of a loop must add up to the same length, or they would not come round together. Here
// melody and bass both total 16 beats, which at 120 a minute last 8 seconds.
LoopRecipe Meadow() {
    return {
        "musicMeadow",
        120.0f,
        {Voice(Waveform::triangle, 0.35f, kLead,
               {{76, 1},
                {79, 1},
                {81, 1},
                {79, 1},
                {76, 1},
                {74, 1},
                {72, 2},
                {74, 1},
                {76, 1},
                {79, 1},
                {76, 1},
                {74, 2},
                {72, 2}}),
         Voice(Waveform::sine, 0.4f, kBass, {{48, 4}, {45, 4}, {41, 4}, {43, 4}}, 0.5f, 0.95f)}};
}

// Both voices total 12 beats, 8 seconds at 90 a minute. The melody narrows the square wave to a
// duty of 0.25.
LoopRecipe Crypt() {
    return {"musicCrypt",
            90.0f,
            {Voice(Waveform::square, 0.15f, kLead,
                   {{74, 1.5f},
                    {77, 0.5f},
                    {76, 1},
                    {69, 1},
                    {74, 1.5f},
                    {72, 0.5f},
                    {70, 1},
                    {69, 1},
                    {67, 1},
                    {69, 1},
                    {62, 2}},
                   0.25f),
             Voice(Waveform::triangle, 0.4f, kBass, {{50, 3}, {46, 3}, {43, 3}, {45, 3}}, 0.5f,
                   0.95f)}};
}

LoopRecipe Cavern() {
    std::vector<MusicNote> hats;
    // Each pass adds two halves, so 16 passes give the 16 beats of the other voices. The melody
    // reaches 13 by its notes and is filled up by the closing entry of 3.
    for (int i = 0; i < 16; ++i) {
        hats.push_back({120, 0.5f});
        hats.push_back({-1, 0.5f});
    }
    return {
        "musicCavern",
        132.0f,
        {Voice(Waveform::saw, 0.15f, kLead,
               {{76, 0.5f},
                {79, 0.5f},
                {83, 1},
                {81, 0.5f},
                {79, 0.5f},
                {78, 1},
                {76, 0.5f},
                {78, 0.5f},
                {79, 1},
                {74, 1},
                {76, 2},
                {71, 1},
                {74, 1},
                {76, 2},
                {-1, 3}}),
         Voice(Waveform::square, 0.12f, kBass, {{40, 4}, {48, 4}, {50, 4}, {47, 4}}, 0.5f, 0.9f),
         Voice(Waveform::noise, 0.08f, kHat, std::move(hats), 0.5f, 0.2f)}};
}

// Twelve beats in each voice: the bass has twelve entries of one beat, and the melody needs its
// last entry to get from 11 to 12.
LoopRecipe Tavern() {
    return {"musicTavern",
            104.0f,
            {Voice(Waveform::triangle, 0.35f, kLead,
                   {{67, 1},
                    {71, 1},
                    {74, 1},
                    {76, 2},
                    {74, 1},
                    {72, 1},
                    {71, 1},
                    {69, 1},
                    {67, 2},
                    {-1, 1}}),
             Voice(Waveform::sine, 0.35f, kBass,
                   {{43, 1},
                    {50, 1},
                    {50, 1},
                    {48, 1},
                    {55, 1},
                    {55, 1},
                    {50, 1},
                    {45, 1},
                    {45, 1},
                    {43, 1},
                    {50, 1},
                    {50, 1}},
                   0.5f, 0.7f)}};
}

}  // namespace

// A new loop only has to be added here to be rendered and to join the random choice in PlayMusic.
// Its name should differ from all other clips, since SoundBank::Find returns the first match.
std::vector<LoopRecipe> MusicRecipes() {
    return {Meadow(), Crypt(), Cavern(), Tavern()};
}

}  // namespace ashgrove
