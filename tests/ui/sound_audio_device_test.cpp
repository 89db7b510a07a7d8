// The recording audio device the sound tests stand on, the channel tags and the PCM export.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound_fixture.h"

namespace ashgrove::testing {
namespace {

TEST(RecordingAudioDevice, ChannelPlaysForTheClipsDurationOverItsPitch) {
    RecordingAudioDevice device;
    RecordingAudioChannel& channel = device.CreateChannel("fx");
    // The volume scale of 0.5 must not affect the length: the clip still sounds at 0.9 s and has
    // ended by 1.1 s.
    channel.PlayOneShot(MakeClip("one", 1.0f), 0.5f);
    device.Advance(0.9f);
    EXPECT_TRUE(channel.IsPlaying());
    device.Advance(0.2f);
    EXPECT_FALSE(channel.IsPlaying());

    // At pitch 2 the one-second clip lasts 1.0 / 2 = 0.5 s, which the checks at 0.45 s and 0.55 s
    // enclose.
    channel.SetPitch(2.0f);
    channel.PlayOneShot(MakeClip("fast", 1.0f));
    device.Advance(0.45f);
    EXPECT_TRUE(channel.IsPlaying());
    device.Advance(0.1f);
    EXPECT_FALSE(channel.IsPlaying());
}

TEST(RecordingAudioDevice, OneShotsOverlapAndStopSilencesAll) {
    RecordingAudioDevice device;
    RecordingAudioChannel& channel = device.CreateChannel("fx");
    channel.Play(MakeClip("main", 2.0f));
    channel.PlayOneShot(MakeClip("a", 1.0f));
    channel.PlayOneShot(MakeClip("b", 3.0f));
    EXPECT_EQ(channel.VoiceCount(), 3u);
    // At 1.5 s the one-second shot has ended, while the main clip (2 s) and the other shot (3 s)
    // still sound.
    device.Advance(1.5f);
    EXPECT_EQ(channel.VoiceCount(), 2u);
    // A new main clip replaces the old one but keeps the one-shots.
    channel.Play(MakeClip("main2", 2.0f));
    EXPECT_EQ(channel.VoiceCount(), 2u);
    EXPECT_EQ(channel.Clip()->name, "main2");
    channel.Stop();
    EXPECT_FALSE(channel.IsPlaying());
}

// The device keeps the voices of all channels in one list; each channel counts its own.
TEST(RecordingAudioDevice, ChannelsKeepTheirOwnVoicesInTheSharedList) {
    RecordingAudioDevice device;
    RecordingAudioChannel& music = device.CreateChannel("music");
    RecordingAudioChannel& fx = device.CreateChannel("fx");
    RecordingAudioChannel& fast = device.CreateChannel("fast");
    // A negative pitch counts by its size: the one-second clip lasts 1.0 / 2 = 0.5 s and is gone
    // by the check at 0.6 s.
    fast.SetPitch(-2.0f);
    music.Play(MakeClip("track", 2.0f));
    fx.PlayOneShot(MakeClip("a", 0.5f));
    fx.Play(MakeClip("main", 1.0f));
    fast.PlayOneShot(MakeClip("b", 1.0f));
    fx.PlayOneShot(MakeClip("c", 1.5f));
    // Replacing or stopping one channel's clips leaves the others' alone.
    fx.Play(MakeClip("main2", 1.0f));
    music.Stop();
    EXPECT_EQ(music.VoiceCount(), 0u);
    // The three are the shots a and c and the new main clip; main2 took the place of main.
    EXPECT_EQ(fx.VoiceCount(), 3u);
    EXPECT_EQ(fast.VoiceCount(), 1u);

    music.Play(MakeClip("track2", 2.0f));
    // From here the clock stands at 0.6, 1.2, 1.8 and 2.4 s. The shot a (0.5 s) ends before the
    // first stop, main2 (1.0 s) before the second, c (1.5 s) before the third and track2 (2.0 s)
    // before the fourth.
    device.Advance(0.6f);
    EXPECT_EQ(fx.VoiceCount(), 2u);
    EXPECT_FALSE(fast.IsPlaying());
    device.Advance(0.6f);
    EXPECT_EQ(fx.VoiceCount(), 1u);
    EXPECT_TRUE(music.IsPlaying());
    device.Advance(0.6f);
    EXPECT_FALSE(fx.IsPlaying());
    device.Advance(0.6f);
    EXPECT_FALSE(music.IsPlaying());
}

// More voices than the device has slots, then fewer: the slots grow and are reused, and each
// channel still counts only its own voices.
TEST(RecordingAudioDevice, VoiceSlotsGrowAndAreReused) {
    RecordingAudioDevice device;
    RecordingAudioChannel& a = device.CreateChannel("a");
    RecordingAudioChannel& b = device.CreateChannel("b");
    // The second round repeats the same counts on a device whose voices have all ended, so a slot
    // not properly freed would show up there.
    for (int round = 0; round < 2; ++round) {
        for (int i = 1; i <= 10; ++i) {
            // Lengths run from 0.1 to 1.0 s, and the two channels take turns, so their voices are
            // mixed in the shared list.
            a.PlayOneShot(MakeClip("a", 0.1f * static_cast<float>(i)));
            b.PlayOneShot(MakeClip("b", 0.1f * static_cast<float>(i)));
        }
        EXPECT_EQ(device.SoundingVoices(), 20u);
        // Stopping b removes voices from between those of a, none of which may be lost.
        b.Stop();
        EXPECT_EQ(a.VoiceCount(), 10u);
        EXPECT_EQ(device.SoundingVoices(), 10u);
        // 0.55 s falls halfway between two lengths, clear of rounding: the clips of 0.1 to 0.5 s
        // are over and the five of 0.6 to 1.0 s remain.
        device.Advance(0.55f);
        EXPECT_EQ(a.VoiceCount(), 5u);
        EXPECT_EQ(b.VoiceCount(), 0u);
        device.Advance(1.0f);
        EXPECT_FALSE(a.IsPlaying());
        EXPECT_EQ(device.SoundingVoices(), 0u);
    }
}

// A pitched one-shot in one call must sound and be logged exactly as the two calls it stands for.
TEST(RecordingAudioDevice, OneShotAtPitchActsAsSetPitchThenPlayOneShot) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float pitch;
        AudioClipRef clip;
    } cases[] = {{1.5f, MakeClip("x", 1.0f)}, {nan, MakeClip("x", 1.0f)}, {0.8f, nullptr}};
    // The cases are an ordinary pitch, a pitch that is no number and a missing clip. Each runs on
    // two separate devices, so the logs can be compared entry by entry.
    for (const auto& c : cases) {
        RecordingAudioDevice split;
        RecordingAudioDevice fused;
        RecordingAudioChannel& s = split.CreateChannel("fx");
        RecordingAudioChannel& f = fused.CreateChannel("fx");
        s.SetPitch(c.pitch);
        s.PlayOneShot(c.clip, 1.35f);
        f.PlayOneShotAtPitch(c.pitch, c.clip, 1.35f);
        // Both calls are logged even when the pitch is unusable or the clip is missing; the index
        // loop below relies on equal sizes.
        ASSERT_EQ(split.Calls().size(), 2u);
        ASSERT_EQ(fused.Calls().size(), split.Calls().size());
        for (std::size_t i = 0; i < split.Calls().size(); ++i) {
            const AudioCall& want = split.Calls()[i];
            const AudioCall& got = fused.Calls()[i];
            EXPECT_EQ(got.kind, want.kind);
            EXPECT_EQ(got.clip, want.clip);
            EXPECT_EQ(got.volumeScale, want.volumeScale);
            // NaN is not equal to itself, so for the NaN case this also requires that the log
            // holds a real number.
            EXPECT_EQ(got.pitch, want.pitch);
        }
        EXPECT_EQ(f.Pitch(), s.Pitch());
        // Compares at 0, 0.3, 0.6 and 0.9 s. At pitch 1.5 the clip lasts about 0.67 s, so it must
        // end between the last two on both devices.
        for (int step = 0; step < 4; ++step) {
            EXPECT_EQ(f.IsPlaying(), s.IsPlaying()) << "step " << step;
            split.Advance(0.3f);
            fused.Advance(0.3f);
        }
    }
}

TEST(RecordingAudioDevice, EmptyAndMissingClipsNeverSound) {
    RecordingAudioDevice device;
    RecordingAudioChannel& channel = device.CreateChannel("fx");
    channel.PlayOneShot(nullptr);
    channel.PlayOneShot(MakeClip("empty", 0.0f));
    channel.Play(nullptr);
    EXPECT_FALSE(channel.IsPlaying());
    // A call that starts no voice is still logged, so tests can see that it was made.
    ASSERT_EQ(device.Calls().size(), 3u);
    EXPECT_EQ(device.Calls()[0].clip, "");
    EXPECT_EQ(device.Calls()[1].clip, "empty");
}

TEST(RecordingAudioDevice, RecordsChannelClipVolumeScaleAndPitch) {
    RecordingAudioDevice device;
    RecordingAudioChannel& channel = device.CreateChannel("varPitch");
    channel.SetPitch(1.25f);
    channel.SetVolume(0.6f);
    channel.PlayOneShot(MakeClip("gold", 0.2f), 1.1f);
    const auto shots = device.Calls(AudioCall::Kind::playOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].channel, "varPitch");
    EXPECT_EQ(shots[0].clip, "gold");
    EXPECT_FLOAT_EQ(shots[0].volumeScale, 1.1f);
    EXPECT_FLOAT_EQ(shots[0].pitch, 1.25f);
    EXPECT_FLOAT_EQ(shots[0].volume, 0.6f);
    // The three entries are the pitch, the volume and the shot: settings are logged too, and the
    // shot carries the values in force when it started.
    EXPECT_EQ(device.Calls().size(), 3u);
    EXPECT_EQ(device.Find("varPitch"), &channel);
    EXPECT_EQ(device.Find("other"), nullptr);
}

TEST(RecordingAudioDevice, OutOfRangeSettingsAreClampedOrIgnored) {
    RecordingAudioDevice device;
    RecordingAudioChannel& channel = device.CreateChannel("fx");
    // Volume is held to the range 0 to 1, so 3 becomes 1 and -1 becomes 0.
    channel.SetVolume(3.0f);
    EXPECT_FLOAT_EQ(channel.Volume(), 1.0f);
    channel.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(channel.Volume(), 0.0f);
    channel.SetVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(channel.Volume(), 0.0f);
    // An infinite pitch is ignored and leaves the channel at its starting pitch of 1.
    channel.SetPitch(std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(channel.Pitch(), 1.0f);

    channel.PlayOneShot(MakeClip("a", 1.0f));
    // Neither a negative step nor NaN may end a voice or disturb its remaining time.
    device.Advance(-5.0f);
    device.Advance(std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(channel.IsPlaying());
}

TEST(AudioChannelTags, FindsRetagsAndForgets) {
    RecordingAudioDevice device;
    AudioChannel& a = device.CreateChannel("a");
    AudioChannel& b = device.CreateChannel("b");
    AudioChannelTags tags;
    EXPECT_EQ(tags.FindWithTag("MusicAudioSource"), nullptr);
    tags.Tag("MusicAudioSource", &a);
    tags.Tag("Other", &b);
    EXPECT_EQ(tags.FindWithTag("MusicAudioSource"), &a);
    // Tagging a name again replaces its channel, and tagging it with null removes the entry; the
    // entry for the other name must survive both.
    tags.Tag("MusicAudioSource", &b);
    EXPECT_EQ(tags.FindWithTag("MusicAudioSource"), &b);
    tags.Tag("MusicAudioSource", nullptr);
    EXPECT_EQ(tags.FindWithTag("MusicAudioSource"), nullptr);
    EXPECT_EQ(tags.FindWithTag("Other"), &b);
}

TEST(AudioClip, DurationAndPcmExport) {
    // Eight samples at a rate of 4 per second give 8 / 4 = 2 s. The values include ones beyond
    // full scale and a NaN to exercise the export.
    AudioClip clip{
        "c",
        4,
        {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f, std::numeric_limits<float>::quiet_NaN(), -0.5f}};
    EXPECT_FLOAT_EQ(clip.Duration(), 2.0f);
    // Samples are limited to -1 to 1 and scaled by 32767, so 2.0 gives 32767 and -3.0 gives
    // -32767. 0.5 gives 16383.5, which rounds away from zero to 16384, and NaN becomes 0.
    EXPECT_EQ(ToPcm16(clip),
              (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 16384, 0, -16384}));
    // A rate of zero must give a length of 0 and not a division by zero.
    clip.sampleRate = 0;
    EXPECT_FLOAT_EQ(clip.Duration(), 0.0f);
}

}  // namespace
}  // namespace ashgrove::testing
