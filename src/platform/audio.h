#pragma once
// The audio seam: clips of mono PCM, channels that play them, and a device that creates the
// channels. A backend only has to mix buffers; RecordingAudioDevice is the twin the tests read.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ashgrove {

// A sound: mono float samples in [-1, 1] at a sample rate.
struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    // Seconds at pitch 1; 0 for an empty clip or a rate that is not positive.
    float Duration() const;
};

// Clips are shared: a channel keeps a playing clip alive even when its owner lets go of it.
using AudioClipRef = std::shared_ptr<const AudioClip>;

// The samples as signed 16-bit PCM, clamped to [-1, 1] first (what mixer libraries take).
std::vector<std::int16_t> ToPcm16(const AudioClip& clip);

// One voice group of the scene: a main clip played once, any number of overlapping one-shots,
// and a pitch and volume that apply to everything it plays.
class AudioChannel {
public:
    virtual ~AudioChannel() = default;

    virtual const std::string& Name() const = 0;
    // Adds the clip on top of whatever already plays, at volume x volumeScale. A null clip
    // does nothing.
    virtual void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f) = 0;
    // Replaces the channel's main clip and plays it once from the start.
    virtual void Play(const AudioClipRef& clip) = 0;
    // Silences the main clip and every one-shot.
    virtual void Stop() = 0;
    // True while the main clip or any one-shot is still sounding, and at once after a play call
    // (before a mixer thread has picked the clip up): two effects in one frame rely on it.
    virtual bool IsPlaying() const = 0;
    // Playback speed (1 = as recorded); a value that is not finite is ignored.
    virtual void SetPitch(float pitch) = 0;
    virtual float Pitch() const = 0;
    // SetPitch, then PlayOneShot: what every pitched effect does, in one call so that a device
    // can do it in one step.
    virtual void PlayOneShotAtPitch(float pitch, const AudioClipRef& clip,
                                    float volumeScale = 1.0f) {
        SetPitch(pitch);
        PlayOneShot(clip, volumeScale);
    }
    // Clamped to [0, 1]; a value that is not finite is ignored.
    virtual void SetVolume(float volume) = 0;
    virtual float Volume() const = 0;
};

// Creates channels and owns them for its own lifetime; a returned reference stays valid.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual AudioChannel& CreateChannel(std::string name) = 0;
};

// Scene tags for channels: how a manager finds a channel placed elsewhere ("MusicAudioSource").
// It does not own the channels.
class AudioChannelTags {
public:
    // A tag names one channel; tagging again moves the tag. A null channel removes it.
    void Tag(std::string tag, AudioChannel* channel);
    AudioChannel* FindWithTag(std::string_view tag) const;

private:
    std::vector<std::pair<std::string, AudioChannel*>> entries_;
};

// One call made on a recorded channel. Pitch and volume are the channel's values after the call.
struct AudioCall {
    enum class Kind { playOneShot, play, stop, setPitch, setVolume };
    Kind kind = Kind::playOneShot;
    std::string channel;
    std::string clip;  // empty for stop, set-pitch, set-volume and null clips
    float volumeScale = 1.0f;
    float pitch = 1.0f;
    float volume = 1.0f;
};

class RecordingAudioDevice;

// A channel that sounds nothing: its device keeps how long each clip it plays has left (its
// duration divided by the pitch) on a clock that the test advances, and it writes every call
// to its device's log.
class RecordingAudioChannel final : public AudioChannel {
public:
    RecordingAudioChannel(RecordingAudioDevice& device, std::string name);

    const std::string& Name() const override { return name_; }
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f) override;
    void Play(const AudioClipRef& clip) override;
    void Stop() override;
    bool IsPlaying() const override { return voiceCount_ > 0; }
    void SetPitch(float pitch) override;
    float Pitch() const override { return pitch_; }
    void PlayOneShotAtPitch(float pitch, const AudioClipRef& clip,
                            float volumeScale = 1.0f) override;
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

    // The main clip, or null.
    const AudioClipRef& Clip() const { return clip_; }
    // How many voices (main clip and one-shots) still sound.
    std::size_t VoiceCount() const { return voiceCount_; }

private:
    friend class RecordingAudioDevice;
    // A raw pointer: a null shared pointer built for every pitch or volume call would cost more
    // than the call when no log is kept.
    void Record(AudioCall::Kind kind, const AudioClip* clip, float volumeScale) {
        if (log_) Log(kind, clip, volumeScale);
    }
    void Log(AudioCall::Kind kind, const AudioClip* clip, float volumeScale);
    void StartVoice(const AudioClip& clip, bool main);

    RecordingAudioDevice& device_;
    std::string name_;
    AudioClipRef clip_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    // The voices of this channel among the device's.
    std::size_t voiceCount_ = 0;
    // The device's call log, or null when it keeps none.
    std::vector<AudioCall>* log_ = nullptr;
};

class RecordingAudioDevice final : public AudioDevice {
public:
    // Without the call log the device is the silent device of headless games: channels still
    // know what plays and for how long, and memory stays flat however long the game runs.
    explicit RecordingAudioDevice(bool keepCalls = true) : keepCalls_(keepCalls) {}

    RecordingAudioChannel& CreateChannel(std::string name) override;

    // The first channel of that name, or null.
    RecordingAudioChannel* Find(std::string_view name) const;
    // Lets the given seconds of playback pass on every channel; negative values count as 0.
    void Advance(float seconds);

    const std::vector<AudioCall>& Calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<AudioCall> Calls(AudioCall::Kind kind) const;
    void ClearCalls() { calls_.clear(); }
    // Voices of all channels that still sound.
    std::size_t SoundingVoices() const { return sounding_; }

private:
    friend class RecordingAudioChannel;
    // Nothing is mixed, so a voice needs no samples: only its channel and the time it has left.
    struct Voice {
        RecordingAudioChannel* channel = nullptr;
        float remaining = 0.0f;  // seconds of the clip left at pitch 1
        bool main = false;
    };
    // Starts a voice when every slot is taken: doubles the slots first.
    void AddVoiceGrowing(RecordingAudioChannel& channel, float duration, bool main);
    // Drops the channel's voices, or only its main clip's.
    void DropVoices(RecordingAudioChannel& channel, bool mainOnly);

    std::vector<std::unique_ptr<RecordingAudioChannel>> channels_;
    // Every voice still sounding, of all channels in one list: a frame walks only these (a
    // track or two) instead of every channel. The first sounding_ slots are in use; the rest
    // are kept so that starting a voice never allocates once the list has grown.
    std::vector<Voice> voices_;
    std::size_t sounding_ = 0;
    std::vector<AudioCall> calls_;
    bool keepCalls_;
};

}  // namespace ashgrove
