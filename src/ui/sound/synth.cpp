#include "ui/sound/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ashgrove {
namespace {

// The attack-decay-sustain part of an envelope, without the release.
float HeldGain(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    const float d = t - e.attack;
    if (d < e.decay) return 1.0f - (1.0f - e.sustain) * (d / e.decay);
    return e.sustain;
}

std::size_t SamplesFor(float seconds, int sampleRate) {
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::ceil(seconds * static_cast<float>(sampleRate)));
}

}  // namespace

float Envelope::Gain(float t, float hold) const {
    if (t < 0.0f) return 0.0f;
    if (t < hold) return HeldGain(*this, t);
    const float r = t - hold;
    if (r >= release) return 0.0f;
    return HeldGain(*this, hold) * (1.0f - r / release);
}

NoiseGenerator::NoiseGenerator(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

float NoiseGenerator::Next() {
    // xorshift32: tiny and fully reproducible, which is all the noise needs.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Oscillate(Waveform wave, float phase, float duty) {
    switch (wave) {
        case Waveform::sine:
            return std::sin(2.0f * std::numbers::pi_v<float> * phase);
        case Waveform::square:
            return phase < duty ? 1.0f : -1.0f;
        case Waveform::triangle:
            return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
        case Waveform::saw:
            return 2.0f * phase - 1.0f;
        case Waveform::noise:
            return 0.0f;
    }
    return 0.0f;
}

float MidiToHz(int midi) {
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

Synth::Synth(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kSynthSampleRate) {}

void Synth::AddTone(std::vector<float>& buffer, const Tone& tone) const {
    const std::size_t count = SamplesFor(tone.Length(), sampleRate_);
    if (count == 0 || !(tone.startHz > 0.0f) || !(tone.endHz > 0.0f)) return;
    const std::size_t offset = SamplesFor(tone.start, sampleRate_);
    if (buffer.size() < offset + count) buffer.resize(offset + count, 0.0f);

    const float rate = static_cast<float>(sampleRate_);
    // A per-sample factor makes the sweep exponential, which the ear hears as even.
    const float sweep = std::pow(tone.endHz / tone.startHz, 1.0f / static_cast<float>(count));
    float hz = tone.startHz;
    float phase = 0.0f;
    NoiseGenerator noise(tone.noiseSeed);
    float held = noise.Next();
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float value = tone.wave == Waveform::noise ? held
                                                         : Oscillate(tone.wave, phase, tone.duty);
        buffer[offset + i] += value * tone.gain * tone.envelope.Gain(t, tone.hold);
        phase += hz / rate;
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            if (tone.wave == Waveform::noise) held = noise.Next();
        }
        hz *= sweep;
    }
}

void Synth::Mix(std::vector<float>& into, std::span<const float> from, float gain,
                std::size_t offset) {
    if (into.size() < offset + from.size()) into.resize(offset + from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i) into[offset + i] += from[i] * gain;
}

void Synth::Limit(std::vector<float>& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer) largest = std::max(largest, std::fabs(s));
    if (largest <= peak || largest == 0.0f) return;
    const float scale = peak / largest;
    for (float& s : buffer) {
        // The clamp keeps rounding of the product from landing a hair above the peak.
        s = std::clamp(s * scale, -peak, peak);
    }
}

AudioClip Synth::Render(std::string name, std::span<const Tone> tones, float peak) const {
    AudioClip clip{std::move(name), sampleRate_, {}};
    for (const Tone& tone : tones) AddTone(clip.samples, tone);
    Limit(clip.samples, peak);
    return clip;
}

AudioClip Synth::RenderLoop(std::string name, float bpm, std::span<const Track> tracks,
                            float peak) const {
    const float beat = bpm > 0.0f ? 60.0f / bpm : 0.5f;
    float loopBeats = 0.0f;
    std::vector<float> buffer;
    for (const Track& track : tracks) {
        float at = 0.0f;
        for (const Note& note : track.notes) {
            if (note.midi >= 0) {
                Tone tone;
                tone.wave = track.wave;
                tone.start = at * beat;
                tone.hold = note.beats * beat * track.legato;
                tone.startHz = tone.endHz = MidiToHz(note.midi);
                tone.gain = track.gain;
                tone.envelope = track.envelope;
                tone.duty = track.duty;
                tone.noiseSeed = static_cast<std::uint32_t>(note.midi) + 1u;
                AddTone(buffer, tone);
            }
            at += note.beats;
        }
        loopBeats = std::max(loopBeats, at);
    }
    const std::size_t length = SamplesFor(loopBeats * beat, sampleRate_);
    if (length == 0) return AudioClip{std::move(name), sampleRate_, {}};
    if (buffer.size() < length) buffer.resize(length, 0.0f);
    for (std::size_t i = length; i < buffer.size(); ++i) buffer[i % length] += buffer[i];
    buffer.resize(length);
    Limit(buffer, peak);
    return AudioClip{std::move(name), sampleRate_, std::move(buffer)};
}

}  // namespace ashgrove
