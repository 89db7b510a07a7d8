#pragma once
// Sound on SDL_mixer: each game channel plays its main clip and overlapping one-shots on
// mixer voices of its own, with the channel's volume and pitch. Without an audio device the
// game runs silent on SilentAudioDevice after one log line.
#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "platform/audio.h"

namespace ashgrove {

// Opens the audio device and the mixer; with none, writes one line to `log` and returns a
// SilentAudioDevice. The SDL backend's only entry point for sound.
std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log);

// The clip played `pitch` times as fast (a pitch of 2 is an octave up and half as long),
// resampled linearly to `rate` and repeated on each of `channels` interleaved outputs, as
// 16-bit samples. Empty for an empty clip or sizes that are not positive.
std::vector<std::int16_t> ResampleClip(const AudioClip& clip, float pitch, int rate, int channels);

// Pitches are rounded to steps of 1/kPitchSteps within [kMinPitch, kMaxPitch], so that a
// channel with a random pitch per play reuses a bounded set of resampled clips.
inline constexpr float kMinPitch = 0.25f;
inline constexpr float kMaxPitch = 4.0f;
inline constexpr int kPitchSteps = 32;
float QuantizePitch(float pitch);

// A channel that sounds nothing but keeps time as if it played: IsPlaying holds for the
// clip's length at the channel's pitch, on the steady clock.
class SilentAudioChannel final : public AudioChannel {
  public:
    explicit SilentAudioChannel(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f) override;
    void Play(const AudioClipRef& clip) override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetPitch(float pitch) override;
    float Pitch() const override { return pitch_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

  private:
    using Clock = std::chrono::steady_clock;
    void Extend(const AudioClipRef& clip);
    std::string name_;
    Clock::time_point until_{};
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
};

class SilentAudioDevice final : public AudioDevice {
  public:
    AudioChannel& CreateChannel(std::string name) override;

  private:
    std::vector<std::unique_ptr<SilentAudioChannel>> channels_;
};

}  // namespace ashgrove
