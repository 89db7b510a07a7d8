// Every sound effect operation: its clip, channel, volume and pitch rule, and the switch that
// silences them all.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "sound_fixture.h"

namespace ashgrove::testing {
namespace {

using Op = void (SoundManager::*)();
using Field = AudioClipRef SoundManager::*;
using SM = SoundManager;

// Drives the sound manager's effect operations through member pointers and checks the recorded
// calls against a table of expected clip, channel and volume. The test class gives every clip
// field in the table a clip named after its operation, so a log entry tells which field was
// played. Tests then cover what a row cannot express: the off switch, random pitches and clips,
// the hero's voice, the choice between the two effect channels and which random stream is used.
// The last tests build a manager without the fixture, to see it with nothing connected.
struct EffectCase {
    const char* op;
    Op play;
    Field clip;
    const char* channel;
    float volume;
};

// The effect table: "effect" rows start on audioSourceOther1 because every channel is silent.
const std::vector<EffectCase>& EffectTable() {
    // PlaySoundHit has no row because it picks from a list of clips and not from one field; it has
    // tests of its own. The row for PlaySoundPlayerDied expects the male clip and so depends on
    // the default hero. A new operation with a single clip field needs only a row here to be
    // covered by the table tests.
    static const std::vector<EffectCase> table = {
        {"PlayUITapSound", &SM::PlayUITapSound, &SM::UItap, "UIaudioSource", 1.0f},
        {"PlaySoundPickTreasure", &SM::PlaySoundPickTreasure, &SM::soundPickTreasure,
         "audioSourceOther1", 0.5f},
        {"PlaySoundPickKey", &SM::PlaySoundPickKey, &SM::soundPickKey, "audioSourceOther1", 1.0f},
        {"PlaySoundLocationLocked", &SM::PlaySoundLocationLocked, &SM::soundLocationLocked,
         "audioSourceOther1", 1.0f},
        {"PlaySoundLocationDefault", &SM::PlaySoundLocationDefault, &SM::soundLocationDefault,
         "audioSourceOther1", 1.0f},
        {"PlaySoundLightningCritical", &SM::PlaySoundLightningCritical, &SM::lightningCritical,
         "audioSourceOther1", 1.0f},
        {"PlaySoundDoorOpen", &SM::PlaySoundDoorOpen, &SM::soundDoorOpen, "audioSourceOther1",
         1.0f},
        {"PlaySoundPickPotion", &SM::PlaySoundPickPotion, &SM::potionPick, "audioSourceOther1",
         1.15f},
        {"PlaySoundPickSomething", &SM::PlaySoundPickSomething, &SM::pickGeneral,
         "audioSourceOther1", 1.0f},
        {"PlaySoundPickCrate", &SM::PlaySoundPickCrate, &SM::pickCrate, "audioSourceOther1", 1.0f},
        {"PlaySoundHi", &SM::PlaySoundHi, &SM::soundHi, "audioSourceOther1", 1.0f},
        {"PlaySoundPickChest", &SM::PlaySoundPickChest, &SM::soundPickChest, "audioSourceOther1",
         1.0f},
        {"PlaySoundUpgrade", &SM::PlaySoundUpgrade, &SM::soundUpgrade, "audioSourceOther1", 1.3f},
        {"PlaySoundLevelUp", &SM::PlaySoundLevelUp, &SM::soundLevelUp, "audioSourceOther1", 1.0f},
        {"PlaySoundWizardCough", &SM::PlaySoundWizardCough, &SM::soundWizardCough,
         "audioSourceOther1", 1.95f},
        {"PlaySoundWell", &SM::PlaySoundWell, &SM::soundWell, "audioSourceOther1", 1.95f},
        {"PlaySoundFountain", &SM::PlaySoundFountain, &SM::soundFountain, "audioSourceOther1",
         1.0f},
        {"PlayImpSound", &SM::PlayImpSound, &SM::impSound, "audioSourceOther1", 1.0f},
        {"PlaySoundHealth", &SM::PlaySoundHealth, &SM::soundHealth, "audioSourceOther1", 0.7f},
        {"PlaySoundInvincible", &SM::PlaySoundInvincible, &SM::soundInvincible, "audioSourceOther1",
         1.0f},
        {"PlaySoundNewQuest", &SM::PlaySoundNewQuest, &SM::soundNewQuest, "audioSourceOther1",
         1.0f},
        {"PlaySoundQuestProgress", &SM::PlaySoundQuestProgress, &SM::soundQuestProgress,
         "audioSourceOther1", 1.0f},
        {"PlaySoundBlock", &SM::PlaySoundBlock, &SM::soundSoundBlock, "audioSourceOther1", 1.0f},
        {"PlaySoundArtefactFired", &SM::PlaySoundArtefactFired, &SM::soundArtefactFired,
         "audioSourceOther1", 0.65f},
        {"PlaySoundPickGold", &SM::PlaySoundPickGold, &SM::soundPickGold, "audioSourceVarPitch",
         1.0f},
        {"PlaySoundLocationEnable", &SM::PlaySoundLocationEnable, &SM::soundLocationEnable,
         "locationEnableAudioS", 1.35f},
        {"PlaySoundPlayerDied", &SM::PlaySoundPlayerDied, &SM::soundPlayerHitMale,
         "audioSourceVarPitch", 1.0f},
        {"PlaySoundTutorial", &SM::PlaySoundTutorial, &SM::tutorialSound, "audioSourceOther1",
         1.0f},
        {"PlaySoundLightningStun", &SM::PlaySoundLightningStun, &SM::lightningStun,
         "audioSourceOther1", 1.0f},
        {"PlaySoundKilledBoss", &SM::PlaySoundKilledBoss, &SM::soundKillBoss, "audioSourceOther1",
         1.0f},
        {"PlaySoundEquip", &SM::PlaySoundEquip, &SM::soundEquip, "audioSourceOther1", 1.0f},
        {"PlaySoundMapOpen", &SM::PlaySoundMapOpen, &SM::soundMapOpen, "audioSourceOther1", 1.25f},
        {"PlayEating", &SM::PlayEating, &SM::soundEating, "audioSourceOther1", 1.0f},
    };
    return table;
}

class SoundEffectsTest : public SoundFixture {
protected:
    SoundEffectsTest() {
        // Every clip field gets a clip of its own name, so a mix-up of fields shows.
        for (const EffectCase& c : EffectTable()) sound.*c.clip = MakeClip(c.op, 0.5f);
        // These two voices belong to no row, as the table names only the male one, so they get
        // clips of their own here.
        sound.soundPlayerHitFemale = MakeClip("female", 0.5f);
        sound.soundPlayerHitNonHuman = MakeClip("nonHuman", 0.5f);
        // Different names let a test tell which of the three was picked.
        sound.soundHitMonster = {MakeClip("hit1", 0.2f), MakeClip("hit2", 0.2f),
                                 MakeClip("hit3", 0.2f)};
    }
};

TEST_F(SoundEffectsTest, EachOperationPlaysItsClipOnItsChannelAtItsVolume) {
    for (const EffectCase& c : EffectTable()) {
        SCOPED_TRACE(c.op);
        (sound.*c.play)();
        const auto shots = device.Calls(AudioCall::Kind::playOneShot);
        // Exactly one shot: this catches an operation that plays nothing as well as one that plays
        // twice.
        ASSERT_EQ(shots.size(), 1u);
        // The constructor named the clip in this row's field after the operation, so equal names
        // mean the right field was read.
        EXPECT_EQ(shots[0].clip, c.op);
        EXPECT_EQ(shots[0].channel, c.channel);
        EXPECT_FLOAT_EQ(shots[0].volumeScale, c.volume);
        // An effect is added to what already sounds; it must not cut anything off.
        EXPECT_TRUE(device.Calls(AudioCall::Kind::stop).empty());
        // Silence every channel and the log before the next row.
        device.Advance(10.0f);
        // Both resets matter. The clips last 0.5 s, or about 0.77 s at the lowest pitch of 0.65,
        // so ten seconds ends them all and the next row finds the first channel free. An uncleared
        // log would make the next row count two shots.
        device.ClearCalls();
    }
}

TEST_F(SoundEffectsTest, OtherSoundPlaysTheGivenClipOnTheEffectChannel) {
    // This clip comes from the caller, not from a field, so it cannot be a table row.
    sound.PlayOtherSound(MakeClip("spell", 0.3f));
    const auto shots = device.Calls(AudioCall::Kind::playOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].clip, "spell");
    EXPECT_EQ(shots[0].channel, "audioSourceOther1");
    EXPECT_FLOAT_EQ(shots[0].volumeScale, 1.0f);
}

TEST_F(SoundEffectsTest, EffectsOffSilencesEveryEffectButNotTheMusic) {
    Globals::playerStats.sounds = false;
    // A single track leaves the music nothing to choose, so the name checked at the end is
    // certain.
    sound.musicClips = {MakeClip("track", 5.0f)};
    for (const EffectCase& c : EffectTable()) (sound.*c.play)();
    // The table lacks these two operations, so they are called by hand to cover the switch fully.
    sound.PlaySoundHit();
    sound.PlayOtherSound(MakeClip("spell", 0.3f));
    // Not even a pitch is set: the off switch stops the operation before it touches a channel.
    EXPECT_TRUE(device.Calls().empty());

    // The same switch is still off here, which shows that it does not govern music.
    sound.PlayMusic();
    const auto plays = device.Calls(AudioCall::Kind::play);
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "track");
}

// One operation with a random pitch; low and high are the bounds of the draw, both allowed.
struct PitchCase {
    const char* op;
    Op play;
    const char* channel;
    float low;
    float high;
};

TEST_F(SoundEffectsTest, VaryingPitchIsDrawnInItsRangeBeforeTheShot) {
    const PitchCase cases[] = {
        {"PlaySoundPickGold", &SM::PlaySoundPickGold, "audioSourceVarPitch", 0.7f, 1.3f},
        {"PlaySoundHit", &SM::PlaySoundHit, "audioSourceVarPitch", 0.7f, 1.3f},
        {"PlaySoundLocationEnable", &SM::PlaySoundLocationEnable, "locationEnableAudioS", 0.8f,
         1.2f},
        {"PlaySoundPlayerDied", &SM::PlaySoundPlayerDied, "audioSourceVarPitch", 0.65f, 1.2f},
    };
    for (const PitchCase& c : cases) {
        SCOPED_TRACE(c.op);
        // Cases share one device, so the entries of the previous case must go before the 600 of
        // this one are counted.
        device.ClearCalls();
        // Both start values lie outside every range in the list, so the first draw replaces them.
        float lowest = 10.0f;
        float highest = 0.0f;
        // Time stands still in this loop, so earlier shots are still sounding. The channel check
        // below therefore also shows that these operations stay on their own channel and do not
        // look for a silent one.
        for (int i = 0; i < 300; ++i) (sound.*c.play)();
        const auto& calls = device.Calls();
        // 300 calls with two entries each, a pitch and then a shot, which is why the loop below
        // walks in pairs.
        ASSERT_EQ(calls.size(), 600u);
        for (std::size_t i = 0; i < calls.size(); i += 2) {
            ASSERT_EQ(calls[i].kind, AudioCall::Kind::setPitch);
            ASSERT_EQ(calls[i + 1].kind, AudioCall::Kind::playOneShot);
            EXPECT_EQ(calls[i + 1].channel, c.channel);
            // Read from the shot and not from the pitch entry: this is the pitch the clip really
            // started with. Setting it after the shot would leave the old value here.
            const float pitch = calls[i + 1].pitch;
            EXPECT_GE(pitch, c.low);
            EXPECT_LE(pitch, c.high);
            lowest = std::min(lowest, pitch);
            highest = std::max(highest, pitch);
        }
        // A constant pitch would pass the bounds; the draws must cover the range.
        const float tenth = (c.high - c.low) * 0.1f;
        // For the range 0.7 to 1.3 a tenth is 0.06, so some draw must fall below 0.76 and another
        // above 1.24. With 300 even draws, missing one of these bands has a chance of about 0.9 to
        // the power 300, which is practically nothing.
        EXPECT_LT(lowest, c.low + tenth);
        EXPECT_GT(highest, c.high - tenth);
    }
}

TEST_F(SoundEffectsTest, HitPlaysEveryMonsterHitSoundAtVolumeOnePointOne) {
    std::set<std::string> heard;
    // With three clips and even draws, a hundred calls make it practically impossible that one is
    // never picked.
    for (int i = 0; i < 100; ++i) sound.PlaySoundHit();
    for (const AudioCall& call : device.Calls(AudioCall::Kind::playOneShot)) {
        EXPECT_FLOAT_EQ(call.volumeScale, 1.1f);
        heard.insert(call.clip);
    }
    // Comparing whole sets also fails on a clip that does not belong to the list.
    EXPECT_EQ(heard, (std::set<std::string>{"hit1", "hit2", "hit3"}));
}

// With an empty list there is nothing to pick from, and the operation has to stop before it sets a
// pitch, since even that would appear in the log.
TEST_F(SoundEffectsTest, HitWithoutHitSoundsDoesNothing) {
    sound.soundHitMonster.clear();
    sound.PlaySoundHit();
    EXPECT_TRUE(device.Calls().empty());
}

TEST_F(SoundEffectsTest, DyingHeroCriesWithTheVoiceOfTheirKind) {
    // Pairs each hero number with the clip expected. The clip in the male field carries the name
    // of its table row, so heroes 1 and 5 expect that name; 3 and 4 share one voice.
    const std::pair<int, const char*> cases[] = {
        {1, "PlaySoundPlayerDied"}, {2, "female"}, {3, "nonHuman"}, {4, "nonHuman"},
        {5, "PlaySoundPlayerDied"},
    };
    for (const auto& [hero, clip] : cases) {
        SCOPED_TRACE(hero);
        device.ClearCalls();
        // The choice is read from the global player state when the sound is played, so changing it
        // between calls is enough.
        Globals::playerStats.selectedChar = hero;
        sound.PlaySoundPlayerDied();
        const auto shots = device.Calls(AudioCall::Kind::playOneShot);
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip, clip);
    }
}

TEST_F(SoundEffectsTest, ArtefactSoundResetsTheEffectChannelPitchFirst) {
    // Leaves the channel at half pitch, as an earlier sound might; without a reset the artefact's
    // shot would be logged at 0.5. The log is cleared afterwards so that it holds only what the
    // operation does.
    Channel("audioSourceOther1").SetPitch(0.5f);
    device.ClearCalls();
    sound.PlaySoundArtefactFired();
    const auto shots = device.Calls(AudioCall::Kind::playOneShot);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].pitch, 1.0f);
}

TEST_F(SoundEffectsTest, TwoEffectsAtOnceUseBothEffectChannelsAndAThirdLayersOnTheSecond) {
    // No time passes between the three calls. The first takes the free first channel, the second
    // finds that busy and goes to the other, and the third finds both busy and is layered on the
    // second channel.
    sound.PlaySoundPickKey();
    sound.PlaySoundDoorOpen();
    sound.PlaySoundLevelUp();
    const auto shots = device.Calls(AudioCall::Kind::playOneShot);
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(shots[0].channel, "audioSourceOther1");
    EXPECT_EQ(shots[1].channel, "audioSourceOther2");
    EXPECT_EQ(shots[2].channel, "audioSourceOther2");
    EXPECT_TRUE(device.Calls(AudioCall::Kind::stop).empty());
    // One voice here and two on the other channel: all three effects are still sounding and none
    // was replaced.
    EXPECT_EQ(Channel("audioSourceOther1").VoiceCount(), 1u);
    EXPECT_EQ(Channel("audioSourceOther2").VoiceCount(), 2u);

    // Once the first channel has finished it takes the next effect again.
    device.Advance(0.6f);
    // The clips last 0.5 s, so after 0.6 s both channels are silent and the first is preferred
    // again.
    device.ClearCalls();
    sound.PlaySoundHi();
    EXPECT_EQ(device.Calls(AudioCall::Kind::playOneShot).at(0).channel, "audioSourceOther1");
}

TEST_F(SoundEffectsTest, DrawsComeFromTheCosmeticStreamOnly) {
    // Two tracks, so that starting the music involves a choice.
    sound.musicClips = {MakeClip("track", 5.0f), MakeClip("other", 5.0f)};
    // The streams are shared by the whole program and may already have been used, so the test
    // compares counts before and after and not absolute numbers.
    const std::uint64_t rules = Random::Rules().Draws();
    const std::uint64_t cosmetic = Random::Cosmetic().Draws();
    sound.PlaySoundPickGold();
    sound.PlaySoundHit();
    sound.PlaySoundLocationEnable();
    sound.PlaySoundPlayerDied();
    sound.PlayMusic();
    // A replay must not depend on whether sound is on.
    EXPECT_EQ(Random::Rules().Draws(), rules);
    // Six is the least expected: one pitch each for gold, location and death, a pitch and a clip
    // for the hit, and one track for the music.
    EXPECT_GE(Random::Cosmetic().Draws(), cosmetic + 6);
}

// Uses no fixture, so the manager has neither channels nor clips. The calls down to Update have no
// expectations of their own; they pass by returning without a crash.
TEST(SoundManagerWiring, MissingChannelsAndClipsAreQuiet) {
    // Puts the shared game state back to its defaults, as an earlier test may have left the sound
    // switch off or another hero chosen.
    Globals::Reset();
    SoundManager sound;
    sound.PlayUITapSound();
    sound.PlaySoundHit();
    sound.PlaySoundPickGold();
    sound.PlayMusic();
    sound.StopMusic();
    sound.Init();
    sound.Update(5.0f);
    EXPECT_EQ(sound.EffectChannel(), nullptr);
    EXPECT_EQ(sound.MusicChannel(), nullptr);

    // With only the second effect channel placed, effects still find it.
    RecordingAudioDevice device;
    // A missing first channel is skipped like a busy one, so a scene with only the second still
    // has effects.
    sound.audioSourceOther2 = &device.CreateChannel("audioSourceOther2");
    EXPECT_EQ(sound.EffectChannel(), sound.audioSourceOther2);
}

// Construction fills the static slot and destruction empties it, so code that reads it must expect
// null outside a manager's lifetime. The first check also needs every earlier test to have
// destroyed its manager.
TEST(SoundManagerWiring, InstanceSlotFollowsTheObjectsLifetime) {
    EXPECT_EQ(SoundManager::instance, nullptr);
    {
        // The inner block ends the manager's life before the last check.
        SoundManager sound;
        EXPECT_EQ(SoundManager::instance, &sound);
    }
    EXPECT_EQ(SoundManager::instance, nullptr);
}

}  // namespace
}  // namespace ashgrove::testing
