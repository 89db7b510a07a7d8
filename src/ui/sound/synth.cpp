/*
 * Turns tones and note tracks into sample buffers by adding every tone into a shared mix. AddTone
 * converts seconds to samples, picks the waveform once and hands the work to FillTone, which
 * advances phase, pitch and envelope sample by sample. Render and RenderLoop size the result, add
 * all their tones and call Limit last, so one scale applies to the whole mix. No randomness comes
 * from outside: noise is drawn from the seed in each tone.
 */
#include "ui/sound/synth.h"

#include <algorithm>
#include <cmath>

namespace ashgrove {
namespace {

// The attack-decay-sustain part of an envelope, without the release.
float HeldGain(const Envelope& e, float t) {
    // A zero attack or decay never divides by zero, because for t >= 0 the comparison is then
    // false and the stage is skipped.
    if (t < e.attack) return t / e.attack;
    const float d = t - e.attack;
    // With attack 0.005, decay 0.05 and sustain 0.7, t = 0.03 is halfway through the decay and
    // gives 1 - 0.3 * 0.5 = 0.85.
    if (d < e.decay) return 1.0f - (1.0f - e.sustain) * (d / e.decay);
    return e.sustain;
}

// sin(2 pi phase) from two parabolas: within 0.1 % of the true sine, exact at the peaks and
// zeros, and several times cheaper than std::sin, which matters when every clip renders at start.
float FastSine(float phase) {
    // Moves the phase from [0, 1) to [-0.5, 0.5), where one formula covers both half waves through
    // the absolute value.
    const float q = phase < 0.5f ? phase : phase - 1.0f;
    const float y = 8.0f * q - 16.0f * q * std::fabs(q);
    // The correction vanishes where y is 0, 1 or -1 and bends the curve between them: phase 1/12
    // gives y = 0.556, corrected to 0.5, the sine of 30 degrees.
    return y + 0.225f * (y * std::fabs(y) - y);
}

// Envelope::Gain with the divisions taken out of the per-sample loop.
class EnvelopeRamp {
public:
    EnvelopeRamp(const Envelope& e, float hold)
        : e_(e),
          hold_(hold),
          attackRate_(e.attack > 0.0f ? 1.0f / e.attack : 0.0f),
          decayRate_(e.decay > 0.0f ? (1.0f - e.sustain) / e.decay : 0.0f),
          releaseRate_(e.release > 0.0f ? 1.0f / e.release : 0.0f),
          heldLevel_(HeldGain(e, hold)) {}

    // Expects t >= 0 and must agree with Envelope::Gain, so a change to the envelope's shape
    // belongs in both.
    float At(float t) const {
        if (t < hold_) {
            if (t < e_.attack) return t * attackRate_;
            const float d = t - e_.attack;
            return d < e_.decay ? 1.0f - d * decayRate_ : e_.sustain;
        }
        const float r = t - hold_;
        return r < e_.release ? heldLevel_ * (1.0f - r * releaseRate_) : 0.0f;
    }

private:
    Envelope e_;
    float hold_;
    float attackRate_;
    // Gain lost per second, not the inverse of the decay time: sustain 0.7 and decay 0.05 give 6.
    float decayRate_;
    float releaseRate_;
    // The gain reached at the moment of release, which lies below 1 if the note is let go during
    // its attack.
    float heldLevel_;
};

template <Waveform W>
float Shape(float phase, float duty) {
    if constexpr (W == Waveform::sine) return FastSine(phase);
    if constexpr (W == Waveform::square) return phase < duty ? 1.0f : -1.0f;
    if constexpr (W == Waveform::triangle) {
        return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    }
    if constexpr (W == Waveform::saw) return 2.0f * phase - 1.0f;
    return 0.0f;
}

std::size_t SamplesFor(float seconds, int sampleRate) {
    // Written as a negation so that NaN also gives 0 samples. Other lengths round up, so even
    // 0.441 of a sample becomes 1.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::ceil(seconds * static_cast<float>(sampleRate)));
}

// The inner loop, specialised per waveform so the shape is inlined into it. `shape` reads the
// phase and reports through `wrapped` that the phase went round (noise draws a new value then).
template <class ShapeFn>
void FillTone(float* out, std::size_t count, const Tone& tone, float rate, ShapeFn shape) {
    // A per-sample factor makes the sweep exponential, which the ear hears as even.
    const float sweep = std::pow(tone.endHz / tone.startHz, 1.0f / static_cast<float>(count));
    float increment = tone.startHz / rate;  // phase advance per sample
    float phase = 0.0f;
    const EnvelopeRamp envelope(tone.envelope, tone.hold);
    const float step = 1.0f / rate;
    float t = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // Adds to what is there, so overlapping tones mix.
        out[i] += shape(phase, false) * tone.gain * envelope.At(t);
        phase += increment;
        if (phase >= 1.0f) {
            // Removes whole turns, since a frequency above the sample rate advances by more than
            // one per sample. The call below is made only for its side effect; noise draws one
            // value however many turns passed.
            phase -= std::floor(phase);
            shape(phase, true);
        }
        // Halfway through, a sweep from 300 to 1200 Hz is at 600 Hz, the geometric mean. The ratio
        // and the root need positive frequencies and a nonzero count, which AddTone checks.
        increment *= sweep;
        t += step;
    }
}

}  // namespace

float Envelope::Gain(float t, float hold) const {
    if (t < 0.0f) return 0.0f;
    if (t < hold) return HeldGain(*this, t);
    const float r = t - hold;
    // Also returns before the division below when release is zero.
    if (r >= release) return 0.0f;
    return HeldGain(*this, hold) * (1.0f - r / release);
}

// Xorshift maps zero to zero, so a zero seed would repeat one value for ever.
NoiseGenerator::NoiseGenerator(std::uint32_t seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}

float NoiseGenerator::Next() {
    // xorshift32: tiny and fully reproducible, which is all the noise needs.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result stays just below
    // 1.
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Oscillate(Waveform wave, float phase, float duty) {
    switch (wave) {
        case Waveform::sine:
            return Shape<Waveform::sine>(phase, duty);
        case Waveform::square:
            return Shape<Waveform::square>(phase, duty);
        case Waveform::triangle:
            return Shape<Waveform::triangle>(phase, duty);
        case Waveform::saw:
            return Shape<Waveform::saw>(phase, duty);
        case Waveform::noise:
            return 0.0f;
    }
    return 0.0f;
}

float MidiToHz(int midi) {
    // Twelve steps double the frequency: 69 gives 440 Hz and 81 gives 880 Hz.
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

Synth::Synth(int sampleRate) : sampleRate_(sampleRate > 0 ? sampleRate : kSynthSampleRate) {}

void Synth::AddTone(std::vector<float>& buffer, const Tone& tone) const {
    const std::size_t count = SamplesFor(tone.Length(), sampleRate_);
    // Checked before the buffer grows, so a rejected tone leaves it untouched.
    if (count == 0 || !(tone.startHz > 0.0f) || !(tone.endHz > 0.0f)) return;
    const std::size_t offset = SamplesFor(tone.start, sampleRate_);
    if (buffer.size() < offset + count) buffer.resize(offset + count, 0.0f);
    float* out = buffer.data() + offset;
    const float rate = static_cast<float>(sampleRate_);
    const float duty = tone.duty;
    switch (tone.wave) {
        case Waveform::sine:
            FillTone(out, count, tone, rate,
                     [=](float p, bool) { return Shape<Waveform::sine>(p, duty); });
            break;
        case Waveform::square:
            FillTone(out, count, tone, rate,
                     [=](float p, bool) { return Shape<Waveform::square>(p, duty); });
            break;
        case Waveform::triangle:
            FillTone(out, count, tone, rate,
                     [=](float p, bool) { return Shape<Waveform::triangle>(p, duty); });
            break;
        case Waveform::saw:
            FillTone(out, count, tone, rate,
                     [=](float p, bool) { return Shape<Waveform::saw>(p, duty); });
            break;
        case Waveform::noise: {
            NoiseGenerator noise(tone.noiseSeed);
            // `held` and `noise` live outside the lambda and are captured by reference, so the
            // value lasts from one wrap to the next.
            float held = noise.Next();
            FillTone(out, count, tone, rate, [&](float, bool wrapped) {
                if (wrapped) held = noise.Next();
                return held;
            });
            break;
        }
    }
}

void Synth::Limit(std::vector<float>& buffer, float peak) {
    float largest = 0.0f;
    for (float s : buffer) largest = std::max(largest, std::fabs(s));
    // Quiet, silent and empty buffers stay as they are; the mix is never made louder.
    if (largest <= peak || largest == 0.0f) return;
    const float scale = peak / largest;
    for (float& s : buffer) {
        // The clamp keeps rounding of the product from landing a hair above the peak.
        s = std::clamp(s * scale, -peak, peak);
    }
}

AudioClip Synth::Render(std::string name, std::span<const Tone> tones, float peak) const {
    AudioClip clip{std::move(name), sampleRate_, {}};
    std::size_t length = 0;
    for (const Tone& tone : tones) {
        // Rounds start and length separately, as AddTone does, so the buffer already fits every
        // tone.
        length = std::max(
            length, SamplesFor(tone.start, sampleRate_) + SamplesFor(tone.Length(), sampleRate_));
    }
    clip.samples.assign(length, 0.0f);
    for (const Tone& tone : tones) AddTone(clip.samples, tone);
    Limit(clip.samples, peak);
    return clip;
}

AudioClip Synth::RenderLoop(std::string name, float bpm, std::span<const MusicTrack> tracks,
                            float peak) const {
    const float beat = bpm > 0.0f ? 60.0f / bpm : 0.5f;
    float loopBeats = 0.0f;
    std::vector<float> buffer;
    for (const MusicTrack& track : tracks) {
        float at = 0.0f;
        for (const MusicNote& note : track.notes) {
            if (note.midi >= 0) {
                Tone tone;
                tone.wave = track.wave;
                tone.start = at * beat;
                tone.hold = note.beats * beat * track.legato;
                tone.startHz = tone.endHz = MidiToHz(note.midi);
                tone.gain = track.gain;
                tone.envelope = track.envelope;
                tone.duty = track.duty;
                // Adding 1 keeps the seed of pitch 0 from being zero.
                tone.noiseSeed = static_cast<std::uint32_t>(note.midi) + 1u;
                AddTone(buffer, tone);
            }
            // Rests advance the time too.
            at += note.beats;
        }
        loopBeats = std::max(loopBeats, at);
    }
    const std::size_t length = SamplesFor(loopBeats * beat, sampleRate_);
    // An empty loop must return here, as the fold below takes a remainder by `length`.
    if (length == 0) return AudioClip{std::move(name), sampleRate_, {}};
    if (buffer.size() < length) buffer.resize(length, 0.0f);
    // With a length of 44100, sample 44150 is added to sample 50. The remainder also covers tails
    // longer than the whole loop. Limit has to follow, because folding can raise the peak.
    for (std::size_t i = length; i < buffer.size(); ++i) buffer[i % length] += buffer[i];
    buffer.resize(length);
    Limit(buffer, peak);
    return AudioClip{std::move(name), sampleRate_, std::move(buffer)};
}

}  // namespace ashgrove
