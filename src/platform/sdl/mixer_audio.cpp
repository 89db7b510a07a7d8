/*
 * Plays clips by resampling them to the output's rate and pitch, caching the result and starting
 * it on a free mixer voice. A channel keeps the numbers of the voices it started, while the device
 * records which channel last started each voice; a number counts as the channel's own only while
 * both agree and the voice still sounds. Volume acts on running voices, pitch only on later
 * starts. When SDL or the mixer cannot open, a silent device takes over that works out from clip
 * lengths how long each channel would be playing.
 */
#include "platform/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>

namespace ashgrove {
namespace {

// The pool starts at the first number and doubles when no voice is free, 24 to 48 to 96, where it
// stops; beyond that a new sound is dropped.
constexpr int kFirstVoices = 24;
constexpr int kMostVoices = 96;

// The sound libraries write every driver they try to stderr; the game reports a missing
// device in one line of its own, so their chatter is muted while the device opens.
class QuietStderr {
  public:
    QuietStderr() {
        // Text buffered before the switch still belongs on the real stderr, so it is flushed
        // first.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        // Flushed while stderr still points at /dev/null, or the buffered chatter would appear
        // once the old descriptor is back.
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

  private:
    int saved_ = -1;
};

class MixerDevice;

class MixerChannel final : public AudioChannel {
  public:
    MixerChannel(MixerDevice& device, std::string name) : device_(device), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    void PlayOneShot(const AudioClipRef& clip, float volumeScale = 1.0f) override;
    void Play(const AudioClipRef& clip) override;
    void Stop() override;
    bool IsPlaying() const override;
    void SetPitch(float pitch) override {
        // The pitch is built into the samples when a clip starts, so a change leaves voices that
        // already sound as they are.
        if (std::isfinite(pitch)) pitch_ = pitch;
    }
    float Pitch() const override { return pitch_; }
    void SetVolume(float volume) override;
    float Volume() const override { return volume_; }

  private:
    bool Owns(int voice) const;
    MixerDevice& device_;
    std::string name_;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    // The voice of the last Play, or -1. It is also listed in voices_, so that Stop, IsPlaying and
    // SetVolume reach it without a case of its own.
    int mainVoice_ = -1;
    std::vector<int> voices_;
};

// Owns the mixer: the voices, which game channel started each, and the resampled clips.
class MixerDevice final : public AudioDevice {
  public:
    MixerDevice(int rate, int outputs) : rate_(rate), outputs_(outputs) {
        voices_ = Mix_AllocateChannels(kFirstVoices);
        owner_.assign(static_cast<std::size_t>(voices_), nullptr);
        scale_.assign(static_cast<std::size_t>(voices_), 1.0f);
    }
    ~MixerDevice() override {
        // Voices stop before their chunks are freed, and the chunks go before the mixer closes.
        // The sample buffers are destroyed last, with the map, when nothing reads them any more.
        Mix_HaltChannel(-1);
        for (auto& [key, chunk] : chunks_) Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    AudioChannel& CreateChannel(std::string name) override {
        // Channels are held by pointer, so the references handed out stay valid when the vector
        // grows.
        channels_.push_back(std::make_unique<MixerChannel>(*this, std::move(name)));
        return *channels_.back();
    }

    // Starts the clip on a free voice for the channel; -1 when it cannot sound.
    int Start(const MixerChannel& channel, const AudioClipRef& clip, float scale, float volume) {
        Mix_Chunk* chunk = ChunkFor(clip, channel.Pitch());
        if (!chunk) return -1;
        // The mixer returns -1 when no voice is free. The pool then grows once and the clip is
        // tried again; the two per-voice lists must grow with it, as they are indexed by voice
        // number.
        int voice = Mix_PlayChannel(-1, chunk, 0);
        if (voice < 0 && voices_ < kMostVoices) {
            voices_ = Mix_AllocateChannels(std::min(kMostVoices, voices_ * 2));
            owner_.resize(static_cast<std::size_t>(voices_), nullptr);
            scale_.resize(static_cast<std::size_t>(voices_), 1.0f);
            voice = Mix_PlayChannel(-1, chunk, 0);
        }
        if (voice < 0 || voice >= voices_) return -1;
        // Taking over the entry also ends the claim of the channel that used this voice before,
        // whose own list may still hold the number.
        owner_[static_cast<std::size_t>(voice)] = &channel;
        scale_[static_cast<std::size_t>(voice)] = scale;
        SetVoiceVolume(voice, volume);
        return voice;
    }

    bool Owns(const MixerChannel& channel, int voice) const {
        // The range test comes first because it guards the index, and -1 is a normal value for a
        // channel without a main voice.
        return voice >= 0 && voice < voices_ &&
               owner_[static_cast<std::size_t>(voice)] == &channel && Mix_Playing(voice) != 0;
    }
    void SetVoiceVolume(int voice, float volume) {
        // The clip's scale may exceed 1 and only the product is limited: volume 0.5 with scale 1.5
        // gives 0.75 of the mixer's maximum.
        const float v = std::clamp(volume * scale_[static_cast<std::size_t>(voice)], 0.0f, 1.0f);
        Mix_Volume(voice, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    }

  private:
    struct Chunk {
        AudioClipRef clip;  // kept alive: the key holds its address
        std::vector<std::int16_t> pcm;
        Mix_Chunk* chunk = nullptr;
    };

    Mix_Chunk* ChunkFor(const AudioClipRef& clip, float pitch) {
        if (!clip || clip->samples.empty()) return nullptr;
        const float q = QuantizePitch(pitch);
        // The key uses whole pitch steps rather than the float: 1.01 times 32 rounds to 32, the
        // same entry as pitch 1. Between 0.25 and 4 there are 121 steps, which bounds the entries
        // per clip. They stay until the device is destroyed.
        const auto key = std::make_pair(clip.get(), static_cast<int>(std::lround(q * kPitchSteps)));
        if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.chunk;
        Chunk made;
        made.clip = clip;
        made.pcm = ResampleClip(*clip, q, rate_, outputs_);
        if (made.pcm.empty()) return nullptr;
        // The mixer reads the samples in place; the map keeps them where they are.
        Chunk& stored = chunks_[key] = std::move(made);
        stored.chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stored.pcm.data()),
                              static_cast<Uint32>(stored.pcm.size() * sizeof(std::int16_t)));
        return stored.chunk;
    }

    int rate_;
    int outputs_;
    int voices_ = 0;
    // Both lists have one entry per mixer voice: the channel that last started it and the scale it
    // was started with.
    std::vector<const MixerChannel*> owner_;
    std::vector<float> scale_;
    std::map<std::pair<const AudioClip*, int>, Chunk> chunks_;
    std::vector<std::unique_ptr<MixerChannel>> channels_;
};

bool MixerChannel::Owns(int voice) const {
    return device_.Owns(*this, voice);
}

void MixerChannel::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    if (!clip) return;
    // Finished voices are removed before the start, since the mixer may hand out one of their
    // numbers again and it would then be listed twice.
    std::erase_if(voices_, [this](int v) { return !Owns(v); });
    const float scale = std::isfinite(volumeScale) ? std::max(0.0f, volumeScale) : 1.0f;
    const int voice = device_.Start(*this, clip, scale, volume_);
    if (voice >= 0) voices_.push_back(voice);
}

void MixerChannel::Play(const AudioClipRef& clip) {
    // Only the previous main clip is cut off; one-shots of the channel play on. A null clip
    // therefore just ends the main one.
    if (Owns(mainVoice_)) Mix_HaltChannel(mainVoice_);
    mainVoice_ = -1;
    if (!clip) return;
    std::erase_if(voices_, [this](int v) { return !Owns(v); });
    mainVoice_ = device_.Start(*this, clip, 1.0f, volume_);
    if (mainVoice_ >= 0) voices_.push_back(mainVoice_);
}

void MixerChannel::Stop() {
    for (int v : voices_) {
        // A listed voice may by now play another channel's sound, which must not be halted.
        if (Owns(v)) Mix_HaltChannel(v);
    }
    voices_.clear();
    mainVoice_ = -1;
}

bool MixerChannel::IsPlaying() const {
    return std::any_of(voices_.begin(), voices_.end(), [this](int v) { return Owns(v); });
}

void MixerChannel::SetVolume(float volume) {
    if (!std::isfinite(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int v : voices_) {
        if (Owns(v)) device_.SetVoiceVolume(v, volume_);
    }
}

}  // namespace

float QuantizePitch(float pitch) {
    if (!std::isfinite(pitch)) return 1.0f;
    const float clamped = std::clamp(pitch, kMinPitch, kMaxPitch);
    // Pitch 1.1 gives 35.2 steps, rounded to 35, so the result is 1.09375.
    return std::round(clamped * kPitchSteps) / kPitchSteps;
}

std::vector<std::int16_t> ResampleClip(const AudioClip& clip, float pitch, int rate, int channels) {
    if (clip.samples.empty() || clip.sampleRate <= 0 || rate <= 0 || channels <= 0) return {};
    const float p = QuantizePitch(pitch);
    // Source samples per output sample.
    const double step = static_cast<double>(clip.sampleRate) * p / rate;
    // The added one is the frame at position 0. Five samples at a step of 2 give 4 / 2 + 1 = 3
    // frames, read at 0, 2 and 4, so the last position stays inside the clip.
    const auto frames = static_cast<std::size_t>(std::floor((clip.samples.size() - 1) / step)) + 1;
    const std::vector<std::int16_t> source = ToPcm16(clip);
    std::vector<std::int16_t> out;
    out.reserve(frames * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < frames; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = static_cast<std::size_t>(at);
        const double f = at - static_cast<double>(k);
        const double a = source[k];
        // The last sample has no neighbour and is blended with itself.
        const double b = k + 1 < source.size() ? source[k + 1] : source[k];
        const auto s = static_cast<std::int16_t>(std::lround(a + (b - a) * f));
        for (int c = 0; c < channels; ++c) out.push_back(s);
    }
    return out;
}

std::unique_ptr<AudioDevice> OpenAudioDevice(std::ostream& log) {
    // Held in an optional so that stderr can be restored before a log line is written; the log may
    // itself end up there.
    std::optional<QuietStderr> quiet(std::in_place);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        quiet.reset();
        log << "ashgrove: no audio device (" << SDL_GetError() << "): the game runs silent\n";
        return std::make_unique<SilentAudioDevice>();
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        quiet.reset();
        log << "ashgrove: no audio device (" << Mix_GetError() << "): the game runs silent\n";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioDevice>();
    }
    quiet.reset();
    int rate = 0, outputs = 0;
    Uint16 format = 0;
    // The device may have opened with other values than those asked for, and clips must be
    // resampled to the real ones.
    Mix_QuerySpec(&rate, &format, &outputs);
    return std::make_unique<MixerDevice>(rate, outputs);
}

void SilentAudioChannel::Extend(const AudioClipRef& clip) {
    if (!clip) return;
    const float p = pitch_ > 0.0f ? pitch_ : 1.0f;
    const auto length = std::chrono::duration<double>(clip->Duration() / p);
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(length);
    // The later end wins, so a short clip started during a long one does not end it early. A clip
    // of 2 seconds at pitch 2 counts for 1 second.
    until_ = std::max(until_, end);
}

void SilentAudioChannel::PlayOneShot(const AudioClipRef& clip, float) {
    Extend(clip);
}
void SilentAudioChannel::Play(const AudioClipRef& clip) {
    Extend(clip);
}
void SilentAudioChannel::Stop() {
    until_ = Clock::time_point{};
}
bool SilentAudioChannel::IsPlaying() const {
    return Clock::now() < until_;
}

void SilentAudioChannel::SetPitch(float pitch) {
    if (std::isfinite(pitch)) pitch_ = pitch;
}

void SilentAudioChannel::SetVolume(float volume) {
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
}

AudioChannel& SilentAudioDevice::CreateChannel(std::string name) {
    channels_.push_back(std::make_unique<SilentAudioChannel>(std::move(name)));
    return *channels_.back();
}

}  // namespace ashgrove
