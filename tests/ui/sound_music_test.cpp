// The music check, the music and sound switches and their icons and saves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "sound_fixture.h"

namespace ashgrove::testing {
namespace {

// Adds two five-second tracks and records the pictures the manager shows. Both switches are on
// after the fixture's reset, so a test that wants one off clears the flag or toggles it.
class SoundMusicTest : public SoundFixture {
protected:
    SoundMusicTest() {
        sound.musicClips = {MakeClip("trackA", 5.0f), MakeClip("trackB", 5.0f)};
        sound.soundsIcon = [this](const std::string& s) { soundsPictures.push_back(s); };
        sound.musicIcon = [this](const std::string& s) { musicPictures.push_back(s); };
        sound.soundsOnImage = "soundsOn";
        sound.soundsOffImage = "soundsOff";
        sound.musicOnImage = "musicOn";
        sound.musicOffImage = "musicOff";
    }

    RecordingAudioChannel& Music() { return Channel("musicAudioSource"); }
    // Counts plays on the whole device, and only those since the last ClearCalls.
    std::size_t Plays() const { return device.Calls(AudioCall::Kind::play).size(); }

    std::vector<std::string> soundsPictures;
    std::vector<std::string> musicPictures;
};

// Without Init, five seconds pass in silence. After it, 2.9 s is just short of the check and 0.2 s
// more reaches 3.1 s, which leaves room for rounding in the summed steps. musicAudioSource stays
// null until that check finds the tagged channel.
TEST_F(SoundMusicTest, CheckWaitsForInitAndThenThreeSeconds) {
    RunFrames(5.0f);
    EXPECT_EQ(Plays(), 0u);

    sound.Init();
    RunFrames(2.9f);
    EXPECT_EQ(Plays(), 0u);
    EXPECT_EQ(sound.musicAudioSource, nullptr);
    RunFrames(0.2f);
    ASSERT_EQ(Plays(), 1u);
    EXPECT_EQ(sound.musicAudioSource, &Music());
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().Volume(), 0.6f);
}

TEST_F(SoundMusicTest, NextTrackStartsAtMostThreeSecondsAfterTheLastEnds) {
    sound.Init();
    const float step = 0.05f;
    float now = 0.0f;
    // Negative means no track has ended yet, so the first start records no gap.
    float endedAt = -1.0f;
    std::vector<float> gaps;
    bool wasPlaying = false;
    std::size_t plays = 0;
    while (now < 40.0f) {
        sound.Update(step);
        device.Advance(step);
        now += step;
        const bool playing = Music().IsPlaying();
        // wasPlaying still holds the state of the frame before, so a play call while it is true
        // means the old track had not finished.
        if (Plays() > plays) {
            plays = Plays();
            if (endedAt >= 0.0f) gaps.push_back(now - endedAt);
            EXPECT_FALSE(wasPlaying) << "a track was cut off at " << now;
        } else if (wasPlaying && !playing) {
            endedAt = now;
        }
        wasPlaying = playing;
    }
    ASSERT_GE(gaps.size(), 3u);
    // A track can end just after a check and wait almost the full three seconds; the extra step
    // allows for measuring in whole frames.
    for (float gap : gaps) EXPECT_LE(gap, 3.0f + step);
}

TEST_F(SoundMusicTest, TracksAreDrawnFromTheWholeList) {
    std::set<std::string> heard;
    // Fifty draws from two clips leave next to no room for missing one by luck, and the fixture's
    // fixed seed keeps the draws repeatable.
    for (int i = 0; i < 50; ++i) sound.PlayMusic();
    for (const AudioCall& call : device.Calls(AudioCall::Kind::play)) heard.insert(call.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"trackA", "trackB"}));
}

TEST_F(SoundMusicTest, PlayMusicStopsTheOldTrackBeforeTheNew) {
    sound.PlayMusic();
    // Drops the first start from the log, so the three calls below belong to the second one alone.
    device.ClearCalls();
    sound.PlayMusic();
    const auto& calls = device.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, AudioCall::Kind::setVolume);
    EXPECT_EQ(calls[1].kind, AudioCall::Kind::stop);
    EXPECT_EQ(calls[2].kind, AudioCall::Kind::play);
    EXPECT_EQ(Music().VoiceCount(), 1u);
}

TEST_F(SoundMusicTest, NoTrackOrMusicOffPlaysNothing) {
    sound.musicClips.clear();
    sound.PlayMusic();
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(device.Calls(AudioCall::Kind::play).empty());

    // The list is filled again so that only the flag can explain the silence, both on a direct
    // call and through the timed check.
    sound.musicClips = {MakeClip("trackA", 5.0f)};
    Globals::playerStats.music = false;
    sound.PlayMusic();
    sound.Init();
    RunFrames(10.0f);
    EXPECT_TRUE(device.Calls(AudioCall::Kind::play).empty());
}

TEST_F(SoundMusicTest, MusicOffStopsTheTrackAtOnceAndOnStartsOneAtOnce) {
    sound.Init();
    RunFrames(3.1f);
    ASSERT_TRUE(Music().IsPlaying());

    sound.ToggleMusic();
    EXPECT_FALSE(Globals::playerStats.music);
    EXPECT_FALSE(Music().IsPlaying());
    RunFrames(10.0f);
    EXPECT_FALSE(Music().IsPlaying());

    device.ClearCalls();
    // No frame runs before the expectations, so the track must start inside ToggleMusic and not at
    // the next check.
    sound.ToggleMusic();
    EXPECT_TRUE(Globals::playerStats.music);
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_EQ(Plays(), 1u);
    EXPECT_EQ(musicPictures, (std::vector<std::string>{"musicOff", "musicOn"}));
}

TEST_F(SoundMusicTest, MusicSwitchWorksBeforeTheFirstCheckFoundTheChannel) {
    // Cleared directly, so the toggle below turns music on. With no Init and no frame run, the
    // toggle itself has to reach the channel through its tag.
    Globals::playerStats.music = false;
    sound.ToggleMusic();
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundMusicTest, StopMusicOnlyStopsAPlayingChannel) {
    sound.StopMusic();
    EXPECT_TRUE(device.Calls(AudioCall::Kind::stop).empty());
    sound.PlayMusic();
    sound.StopMusic();
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(SoundMusicTest, SwitchesFlipTheFlagSetTheIconAndThenSave) {
    // One log of pictures and saves, each save with the flags it saw.
    std::vector<std::string> log;
    sound.soundsIcon = [&](const std::string& s) { log.push_back(s); };
    sound.musicIcon = [&](const std::string& s) { log.push_back(s); };
    // The flags are read inside the callback, so a save made before the flip would log the old
    // value: "save -M" means sounds off, music on.
    sound.saveOptions = [&] {
        log.push_back(std::string("save ") + (Globals::playerStats.sounds ? "S" : "-") +
                      (Globals::playerStats.music ? "M" : "-"));
    };
    sound.ToggleSounds();
    sound.ToggleSounds();
    sound.ToggleMusic();
    EXPECT_EQ(log, (std::vector<std::string>{"soundsOff", "save -M", "soundsOn", "save SM",
                                             "musicOff", "save S-"}));
}

TEST_F(SoundMusicTest, SoundsSwitchLeavesTheMusicPlaying) {
    sound.PlayMusic();
    sound.ToggleSounds();
    EXPECT_TRUE(Music().IsPlaying());
    // Outlasts the five-second track, and without Init no check replaces it. The track heard at
    // the end must therefore be a new one, started while sounds are off.
    RunFrames(6.0f);
    sound.Init();
    RunFrames(3.1f);
    EXPECT_TRUE(Music().IsPlaying());
}

TEST_F(SoundMusicTest, InitShowsOnlyTheOffPicturesOfSwitchesThatAreOff) {
    struct Case {
        bool sounds, music;
        std::vector<std::string> soundsShown, musicShown;
    };
    const Case cases[] = {
        {true, true, {}, {}},
        {false, true, {"soundsOff"}, {}},
        {true, false, {}, {"musicOff"}},
        {false, false, {"soundsOff"}, {"musicOff"}},
    };
    // The same manager is initialised for each case, so pictures left from the case before are
    // cleared first.
    for (const Case& c : cases) {
        soundsPictures.clear();
        musicPictures.clear();
        Globals::playerStats.sounds = c.sounds;
        Globals::playerStats.music = c.music;
        sound.Init();
        EXPECT_EQ(soundsPictures, c.soundsShown);
        EXPECT_EQ(musicPictures, c.musicShown);
    }
    EXPECT_EQ(saves, 0);
}

}  // namespace
}  // namespace ashgrove::testing
