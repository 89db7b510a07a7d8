#pragma once
// A small deterministic synthesizer that renders the game's sounds in code: oscillators, pitched
// noise, ADSR envelopes, pitch sweeps, mixing into one clip, and a note sequencer for loops.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio.h"

namespace ashgrove {

inline constexpr int kSynthSampleRate = 44100;

enum class Waveform { sine, square, triangle, saw, noise };

// Attack, decay and release in seconds; sustain is a level in [0, 1].
struct Envelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;

    // The gain t seconds after the note starts, for a note held `hold` seconds before release.
    float Gain(float t, float hold) const;
};

// White noise from a fixed seed: the same seed gives the same sequence on every run.
class NoiseGenerator {
public:
    explicit NoiseGenerator(std::uint32_t seed = 0x9E3779B9u);
    // A value in [-1, 1).
    float Next();

private:
    std::uint32_t state_;
};

// One value of a periodic waveform at a phase in [0, 1); duty is the high part of a square.
// Noise has no shape of its own and reads as 0 here.
float Oscillate(Waveform wave, float phase, float duty = 0.5f);

// One sounding note: a waveform whose frequency sweeps exponentially from startHz to endHz
// over the note (hold + release). For noise the frequency is how often a new value is drawn.
struct Tone {
    Waveform wave = Waveform::sine;
    float start = 0.0f;  // seconds into the clip
    float hold = 0.1f;   // seconds before the release begins
    float startHz = 440.0f;
    float endHz = 440.0f;
    float gain = 0.5f;
    Envelope envelope;
    float duty = 0.5f;
    std::uint32_t noiseSeed = 1;

    float Length() const { return hold + envelope.release; }
};

// A note of a loop in beats; a negative pitch is a rest.
struct MusicNote {
    int midi = -1;
    float beats = 1.0f;
};

// One voice of a loop: its notes play one after another with one sound.
struct MusicTrack {
    Waveform wave = Waveform::triangle;
    float gain = 0.3f;
    Envelope envelope;
    float duty = 0.5f;
    // The part of each note's length that is held before the release.
    float legato = 0.8f;
    std::vector<MusicNote> notes;
};

float MidiToHz(int midi);

class Synth {
public:
    explicit Synth(int sampleRate = kSynthSampleRate);

    int SampleRate() const { return sampleRate_; }
    // Adds the tone into the buffer, growing it to fit.
    void AddTone(std::vector<float>& buffer, const Tone& tone) const;
    // Scales the buffer down so that its largest magnitude is at most `peak`.
    static void Limit(std::vector<float>& buffer, float peak);

    // The tones mixed into one clip that peaks at most at `peak`.
    AudioClip Render(std::string name, std::span<const Tone> tones, float peak = 0.9f) const;
    // The tracks as one seamless loop of the longest track's length: tails that ring past the
    // end are folded onto the start.
    AudioClip RenderLoop(std::string name, float bpm, std::span<const MusicTrack> tracks,
                         float peak = 0.8f) const;

private:
    int sampleRate_;
};

}  // namespace ashgrove
