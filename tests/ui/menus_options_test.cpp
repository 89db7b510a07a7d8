// The options window: opening it sets the switches to the stored flags without a sound or a
// save; a real change of a switch plays the tap sound, stores the flag and, for music, starts
// or stops the track.
#include <gtest/gtest.h>

#include <tuple>

#include "menus_fixture.h"
#include "persistence/load_save.h"
#include "platform/store/memory_store.h"
#include "sound_fixture.h"
#include "ui/options.h"
#include "ui/scenes/options_layout.h"

namespace ashgrove::testing {
namespace {

class OptionsTest : public SoundFixture {
  protected:
    OptionsTest() : options(BuildOptionsWindow(engine, engine.Root())) {
        LoadSave::Install(&store);
        sound.UItap = MakeClip("tap", 0.1f);
        sound.musicClips = {MakeClip("track", 5.0f)};
    }
    ~OptionsTest() override { LoadSave::Install(nullptr); }

    std::size_t Taps() const {
        std::size_t n = 0;
        for (const AudioCall& c : device.Calls(AudioCall::Kind::playOneShot)) {
            if (c.clip == "tap") ++n;
        }
        return n;
    }

    Engine engine;
    HeadlessBackend backend{engine};
    MemoryStore store;
    Options& options;
};

TEST_F(OptionsTest, OpeningNeverPlaysTheTapNorSaves) {
    const std::vector<std::tuple<bool, bool, bool, bool>> cases = {
        // switches as last shown, then the stored flags
        {true, true, false, false},
        {false, false, true, true},
        {true, false, false, true},
        {true, true, true, true},
    };
    for (const auto& [soundsShown, musicShown, sounds, music] : cases) {
        SCOPED_TRACE(::testing::Message() << sounds << music);
        options.soundsToggle.isOn = soundsShown;
        options.musicToggle.isOn = musicShown;
        Globals::playerStats.sounds = sounds;
        Globals::playerStats.music = music;
        device.ClearCalls();
        const int writes = store.writeCount();
        const int commits = store.commitCount();

        options.Show();
        backend.RunFrames(20);

        EXPECT_EQ(options.soundsToggle.isOn, sounds);
        EXPECT_EQ(options.musicToggle.isOn, music);
        EXPECT_EQ(Globals::playerStats.sounds, sounds);
        EXPECT_EQ(Globals::playerStats.music, music);
        EXPECT_EQ(Taps(), 0u);
        EXPECT_EQ(store.writeCount(), writes);
        EXPECT_EQ(store.commitCount(), commits);
        options.Hide();
        backend.RunFrames(20);
    }
}

TEST_F(OptionsTest, SwitchingSoundsOffTapsThenStoresWithAFlush) {
    options.Show();
    backend.RunFrames(20);
    device.ClearCalls();
    ASSERT_EQ(engine.input.TapNode("OptionsWindow/Panel/Sounds").result, TapResult::ok);
    EXPECT_FALSE(Globals::playerStats.sounds);
    // The tap sounds before the flag goes off.
    EXPECT_EQ(Taps(), 1u);
    EXPECT_EQ(store.commitCount(), 1);
    EXPECT_TRUE(store.Durable().count("Sounds"));
    EXPECT_EQ(engine.Root().Find("OptionsWindow/Panel/Sounds/Label")->text()->text, "Off");

    // Back on: the tap is asked for while sounds are still off, so nothing is heard.
    device.ClearCalls();
    options.soundsToggle.Click();
    EXPECT_TRUE(Globals::playerStats.sounds);
    EXPECT_EQ(Taps(), 0u);
    EXPECT_EQ(store.commitCount(), 2);
}

TEST_F(OptionsTest, SwitchingMusicStopsAndRestartsTheTrack) {
    options.Show();
    backend.RunFrames(20);
    sound.PlayMusic();
    ASSERT_TRUE(Channel("musicAudioSource").IsPlaying());
    options.musicToggle.Click();
    EXPECT_FALSE(Globals::playerStats.music);
    EXPECT_FALSE(Channel("musicAudioSource").IsPlaying());
    EXPECT_EQ(store.commitCount(), 1);
    options.musicToggle.Click();
    EXPECT_TRUE(Globals::playerStats.music);
    EXPECT_TRUE(Channel("musicAudioSource").IsPlaying());
    EXPECT_EQ(store.commitCount(), 2);
}

TEST_F(OptionsTest, ASwitchThatAgreesWithTheFlagDoesNothing) {
    options.soundsToggle.isOn = Globals::playerStats.sounds;
    options.ToggleSounds();
    options.ToggleMusic();
    EXPECT_EQ(Taps(), 0u);
    EXPECT_EQ(store.writeCount(), 0);
}

}  // namespace
}  // namespace ashgrove::testing
