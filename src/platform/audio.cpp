/*
 * Converts clips to 16-bit samples, finds channels by tag, and models playback on a recording
 * device by counting down time. A play call on a channel is recorded and its clip becomes a voice
 * with a remaining duration in the device's shared voices_; Advance runs the voices down and drops
 * the finished ones. Only the first sounding_ slots of voices_ are live, and a channel's
 * voiceCount_ has to equal its live voices, so code that adds or removes a voice must update both
 * counts.
 */
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

namespace ashgrove {

float AudioClip::Duration() const {
    // Avoids a division by zero. The resulting duration of 0 makes StartVoice skip the clip.
    if (sampleRate <= 0) return 0.0f;
    return static_cast<float>(samples.size()) / static_cast<float>(sampleRate);
}

std::vector<std::int16_t> ToPcm16(const AudioClip& clip) {
    std::vector<std::int16_t> pcm;
    pcm.reserve(clip.samples.size());
    for (float s : clip.samples) {
        // NaN would make the conversion undefined; it becomes silence.
        const float v = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
        // Scaling by 32767 lets both ends fit: 1.0 gives 32767 and -1.0 gives -32767. Halves round
        // away from zero, so 0.5 gives 16384.
        pcm.push_back(static_cast<std::int16_t>(std::lround(v * 32767.0f)));
    }
    return pcm;
}

// Keeps one entry per tag: a known tag is pointed at the new channel, and a null channel removes
// the tag. No null is ever stored, so a null from FindWithTag means the tag is absent.
void AudioChannelTags::Tag(std::string tag, AudioChannel* channel) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const auto& e) { return e.first == tag; });
    if (it != entries_.end()) {
        if (channel) {
            it->second = channel;
        } else {
            entries_.erase(it);
        }
        return;
    }
    if (channel) entries_.emplace_back(std::move(tag), channel);
}

AudioChannel* AudioChannelTags::FindWithTag(std::string_view tag) const {
    for (const auto& [name, channel] : entries_) {
        if (name == tag) return channel;
    }
    return nullptr;
}

RecordingAudioChannel::RecordingAudioChannel(RecordingAudioDevice& device, std::string name)
    : device_(device),
      name_(std::move(name)),
      log_(device.keepCalls_ ? &device.calls_ : nullptr) {}

// Uses log_ without a null test, so it may be reached only when the device keeps calls. Pitch and
// volume are taken as they stand, which is why the setters change them before recording.
void RecordingAudioChannel::Log(AudioCall::Kind kind, const AudioClip* clip, float volumeScale) {
    log_->push_back(
        AudioCall{kind, name_, clip ? clip->name : std::string(), volumeScale, pitch_, volume_});
}

// Inlined into each play call: a tap of a tile plays one or two sounds, and the call would cost
// as much as the bookkeeping.
[[gnu::always_inline]] inline void RecordingAudioChannel::StartVoice(const AudioClip& clip,
                                                                     bool main) {
    const float duration = clip.Duration();
    // A clip without samples never sounds, so it must not keep the channel busy.
    if (!(duration > 0.0f)) return;
    RecordingAudioDevice& device = device_;
    // Full slots take the out-of-line path, so that the common one needs no stack frame.
    if (device.sounding_ == device.voices_.size()) {
        // The call adds the voice and raises voiceCount_ itself, so the lines below must not run
        // as well.
        return device.AddVoiceGrowing(*this, duration, main);
    }
    device.voices_[device.sounding_++] = RecordingAudioDevice::Voice{this, duration, main};
    ++voiceCount_;
}

void RecordingAudioChannel::PlayOneShot(const AudioClipRef& clip, float volumeScale) {
    Record(AudioCall::Kind::playOneShot, clip.get(), volumeScale);
    if (clip) StartVoice(*clip, false);
}

void RecordingAudioChannel::Play(const AudioClipRef& clip) {
    Record(AudioCall::Kind::play, clip.get(), 1.0f);
    // Replaces only the main sound; one-shots on this channel play on. It has to come before
    // StartVoice, or the new voice would be dropped too, and it also runs for a null clip, which
    // silences the main sound.
    device_.DropVoices(*this, true);
    clip_ = clip;
    if (clip) StartVoice(*clip, true);
}

void RecordingAudioChannel::Stop() {
    Record(AudioCall::Kind::stop, nullptr, 1.0f);
    // Unlike Play, this ends the one-shots as well; clip_ stays set.
    device_.DropVoices(*this, false);
}

void RecordingAudioChannel::SetPitch(float pitch) {
    // An infinite or NaN pitch is ignored, yet the call is still recorded, with the old pitch. A
    // new pitch also affects voices already sounding, since Advance reads it from the channel.
    if (std::isfinite(pitch)) pitch_ = pitch;
    Record(AudioCall::Kind::setPitch, nullptr, 1.0f);
}

void RecordingAudioChannel::PlayOneShotAtPitch(float pitch, const AudioClipRef& clip,
                                               float volumeScale) {
    // Has the same effect and leaves the same two records as SetPitch followed by PlayOneShot.
    if (std::isfinite(pitch)) pitch_ = pitch;
    Record(AudioCall::Kind::setPitch, nullptr, 1.0f);
    Record(AudioCall::Kind::playOneShot, clip.get(), volumeScale);
    if (clip) StartVoice(*clip, false);
}

void RecordingAudioChannel::SetVolume(float volume) {
    if (std::isfinite(volume)) volume_ = std::clamp(volume, 0.0f, 1.0f);
    Record(AudioCall::Kind::setVolume, nullptr, 1.0f);
}

RecordingAudioChannel& RecordingAudioDevice::CreateChannel(std::string name) {
    // Each channel lives in its own allocation, so references handed out and the pointers inside
    // voices stay valid when channels_ grows.
    channels_.push_back(std::make_unique<RecordingAudioChannel>(*this, std::move(name)));
    return *channels_.back();
}

RecordingAudioChannel* RecordingAudioDevice::Find(std::string_view name) const {
    for (const auto& channel : channels_) {
        if (channel->Name() == name) return channel.get();
    }
    return nullptr;
}

[[gnu::noinline]] void RecordingAudioDevice::AddVoiceGrowing(RecordingAudioChannel& channel,
                                                             float duration, bool main) {
    // Runs when every slot is live, so the new size always leaves room for the next one: 0 slots
    // become 8, then 16, then 32.
    voices_.resize(std::max<std::size_t>(8, voices_.size() * 2));
    voices_[sounding_++] = Voice{&channel, duration, main};
    ++channel.voiceCount_;
}

void RecordingAudioDevice::DropVoices(RecordingAudioChannel& channel, bool mainOnly) {
    if (channel.voiceCount_ == 0) return;
    const auto end = voices_.begin() + static_cast<std::ptrdiff_t>(sounding_);
    // Lowers the count inside the predicate, which works because remove_if applies it exactly once
    // to each voice. The order of the remaining voices is kept.
    const auto kept = std::remove_if(voices_.begin(), end, [&](const Voice& v) {
        if (v.channel != &channel || (mainOnly && !v.main)) return false;
        --channel.voiceCount_;
        return true;
    });
    sounding_ = static_cast<std::size_t>(kept - voices_.begin());
}

void RecordingAudioDevice::Advance(float seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative time.
    if (sounding_ == 0 || !(seconds > 0.0f)) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < sounding_; ++i) {
        // Time is scaled by the channel's current pitch: at pitch 2, a one-second clip ends after
        // half a second.
        Voice& v = voices_[i];
        // A negative pitch plays backwards at the same speed; pitch 0 holds the sound.
        v.remaining -= seconds * std::fabs(v.channel->pitch_);
        if (v.remaining <= 0.0f) {
            --v.channel->voiceCount_;
            continue;
        }
        // Closes the gaps in place. kept never passes i, so no voice is overwritten before it has
        // been looked at.
        if (kept != i) voices_[kept] = v;
        ++kept;
    }
    sounding_ = kept;
}

std::vector<AudioCall> RecordingAudioDevice::Calls(AudioCall::Kind kind) const {
    std::vector<AudioCall> out;
    for (const AudioCall& call : calls_) {
        if (call.kind == kind) out.push_back(call);
    }
    return out;
}

}  // namespace ashgrove
