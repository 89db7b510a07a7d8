// Sound on the mixer: clips resampled for the device and the channel's pitch, the silent
// fallback, and channels on a real mixer (SDL's dummy audio driver, which mixes without a
// sound card).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/sdl/mixer_audio.h"

namespace ashgrove {
namespace {

// Builds sine clips and runs them through the resampler, the silent device and a real mixer. The
// resampling tests compare lengths and samples exactly, while the channel tests ask only whether
// something is playing and which settings were kept. Clips for the channels last many seconds, so
// a channel falls quiet because of a call and not because its clip ran out. The SDL driver is
// chosen through an environment variable that must be set before the device opens.
AudioClipRef Clip(std::size_t samples, int rate = 44100, float seconds = 0.0f) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "test";
    clip->sampleRate = rate;
    // A positive length in seconds overrides the sample count: 20 seconds at 44100 gives 882000
    // samples.
    const std::size_t n = seconds > 0.0f ? static_cast<std::size_t>(seconds * rate) : samples;
    for (std::size_t i = 0; i < n; ++i)
        clip->samples.push_back(std::sin(static_cast<float>(i) * 0.05f) * 0.5f);
    return clip;
}

TEST(AudioResample, LengthFollowsRatePitchAndOutputs) {
    struct Case {
        int clipRate;
        float pitch;
        int deviceRate;
        int outputs;
        std::size_t frames;
    };
    // The frame counts fit floor((samples - 1) * deviceRate / (clipRate * pitch)) + 1. For 1000
    // samples at pitch 0.5 that is 999 / 0.5 + 1 = 1999; at 48000 it is 1087 + 1 = 1088.
    const Case cases[] = {
        {44100, 1.0f, 44100, 1, 1000}, {44100, 1.0f, 44100, 2, 1000}, {44100, 2.0f, 44100, 2, 500},
        {44100, 0.5f, 44100, 1, 1999}, {22050, 1.0f, 44100, 1, 1999}, {44100, 1.0f, 48000, 1, 1088},
    };
    const AudioClipRef clip = Clip(1000);
    for (const Case& c : cases) {
        AudioClip source = *clip;
        source.sampleRate = c.clipRate;
        const auto pcm = ResampleClip(source, c.pitch, c.deviceRate, c.outputs);
        EXPECT_EQ(pcm.size(), c.frames * static_cast<std::size_t>(c.outputs))
            << c.clipRate << " " << c.pitch << " " << c.deviceRate;
    }
    const auto stereo = ResampleClip(*clip, 1.0f, 44100, 2);
    const auto mono = ResampleClip(*clip, 1.0f, 44100, 1);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        // Outputs are interleaved, so frame i fills places 2i and 2i + 1 with the same mono
        // sample.
        ASSERT_EQ(stereo[2 * i], mono[i]);
        ASSERT_EQ(stereo[2 * i + 1], mono[i]);
    }
    EXPECT_EQ(mono, ToPcm16(*clip));  // same rate, pitch 1: the samples as they are
    EXPECT_TRUE(ResampleClip(AudioClip{}, 1.0f, 44100, 2).empty());
    // A device rate of zero gives an empty result, as an empty clip does.
    EXPECT_TRUE(ResampleClip(*clip, 1.0f, 0, 2).empty());
}

TEST(AudioResample, PitchesAreBoundedToAFewSteps) {
    EXPECT_FLOAT_EQ(QuantizePitch(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(QuantizePitch(1.01f), 1.0f);
    // The values fit rounding to steps of 1/32: 1.02 * 32 = 32.64 goes to 33, which is 1.03125,
    // while 1.01 * 32 = 32.32 goes back to 32.
    EXPECT_FLOAT_EQ(QuantizePitch(1.02f), 1.03125f);
    EXPECT_FLOAT_EQ(QuantizePitch(100.0f), kMaxPitch);
    EXPECT_FLOAT_EQ(QuantizePitch(0.0f), kMinPitch);
    EXPECT_FLOAT_EQ(QuantizePitch(-3.0f), kMinPitch);
    // NaN compares false with both bounds, so it needs a result of its own: normal pitch.
    EXPECT_FLOAT_EQ(QuantizePitch(NAN), 1.0f);
}

TEST(SilentAudio, KeepsTimeAndSettingsWithoutSound) {
    SilentAudioDevice device;
    AudioChannel& channel = device.CreateChannel("effects");
    EXPECT_EQ(channel.Name(), "effects");
    EXPECT_FALSE(channel.IsPlaying());
    channel.PlayOneShot(Clip(0, 44100, 30.0f));
    EXPECT_TRUE(channel.IsPlaying());
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
    channel.PlayOneShot(nullptr);
    EXPECT_FALSE(channel.IsPlaying());
    channel.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f);
    channel.SetVolume(NAN);
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f);
    channel.SetPitch(INFINITY);
    EXPECT_FLOAT_EQ(channel.Pitch(), 1.0f);
}

TEST(MixerAudio, NoDeviceMeansSilenceAndOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::ostringstream log;
    std::unique_ptr<AudioDevice> device = OpenAudioDevice(log);
    // Cleared right after opening, so that later tests in this process do not inherit the driver.
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_NE(dynamic_cast<SilentAudioDevice*>(device.get()), nullptr);
    const std::string text = log.str();
    EXPECT_NE(text.find("runs silent"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

TEST(MixerAudio, ChannelsPlayOverlapStopAndKeepTheirOwnVoices) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::ostringstream log;
    std::unique_ptr<AudioDevice> device = OpenAudioDevice(log);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_EQ(dynamic_cast<SilentAudioDevice*>(device.get()), nullptr) << log.str();
    AudioChannel& music = device->CreateChannel("music");
    AudioChannel& effects = device->CreateChannel("effects");
    const AudioClipRef longClip = Clip(0, 44100, 20.0f);

    effects.PlayOneShot(longClip, 0.5f);
    // The pitch changes between two shots, so the channel has to hold voices started at different
    // pitches.
    effects.SetPitch(1.5f);
    effects.PlayOneShot(longClip);  // on top of the first
    EXPECT_TRUE(effects.IsPlaying());
    EXPECT_FALSE(music.IsPlaying());
    music.Play(longClip);
    music.Play(longClip);  // replaces its main clip
    EXPECT_TRUE(music.IsPlaying());
    effects.Stop();
    EXPECT_FALSE(effects.IsPlaying());
    EXPECT_TRUE(music.IsPlaying());  // another channel's voices stay
    music.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
    // Playing a null clip ends the main clip instead of leaving the old one running.
    music.Play(nullptr);
    EXPECT_FALSE(music.IsPlaying());

    // More one-shots than the mixer starts with: it grows its voices.
    for (int i = 0; i < 40; ++i) effects.PlayOneShot(longClip);
    EXPECT_TRUE(effects.IsPlaying());
    // Stop must also reach the voices added by growing, or the channel would still report playing.
    effects.Stop();
    EXPECT_FALSE(effects.IsPlaying());
}

}  // namespace
}  // namespace ashgrove
