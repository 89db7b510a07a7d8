// The synthesizer and the rendered sound bank: shapes, sweeps, loops, and that every clip is a
// real, bounded sound of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "ui/sound/sound_bank.h"
#include "ui/sound/sound_manager.h"
#include "ui/sound/synth.h"

namespace ashgrove {
namespace {

// Root mean square of a - b, the shorter one padded with silence.
float RmsDifference(const std::vector<float>& a, const std::vector<float>& b) {
    // A length mismatch counts as difference: {1} against {1, 1} gives sqrt(1/2), about 0.71. Two
    // empty buffers give 0 instead of a division by zero.
    const std::size_t n = std::max(a.size(), b.size());
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const float x = i < a.size() ? a[i] : 0.0f;
        const float y = i < b.size() ? b[i] : 0.0f;
        sum += static_cast<double>(x - y) * static_cast<double>(x - y);
    }
    return n == 0 ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

// Gives the number of cycles, as a plain tone crosses upward once in each. Starting at from + 1
// keeps s[i - 1] inside the window, and the mix of < and >= counts a sample of exactly zero once.
// The end must not exceed the buffer size.
int UpwardZeroCrossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int count = 0;
    for (std::size_t i = from + 1; i < to; ++i) {
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++count;
    }
    return count;
}

// Renders the bank once for the whole suite, since the tests only read it. A test that changed a
// clip would affect those run after it.
class SoundBankTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { bank = new SoundBank(RenderSoundBank()); }
    static void TearDownTestSuite() {
        delete bank;
        bank = nullptr;
    }
    static SoundBank* bank;
};
SoundBank* SoundBankTest::bank = nullptr;

TEST_F(SoundBankTest, EveryClipIsASoundBoundedInUnitRange) {
    const auto all = bank->All();
    // Thirty-five is also the number of rows in the field table of the assignment test below.
    ASSERT_EQ(all.size(), 35u + 3u + 4u + 4u);
    for (const AudioClipRef& clip : all) {
        ASSERT_TRUE(clip);
        SCOPED_TRACE(clip->name);
        EXPECT_EQ(clip->sampleRate, 44100);
        ASSERT_FALSE(clip->samples.empty());
        float peak = 0.0f;
        for (float s : clip->samples) {
            // Has to come before the maximum: std::max(peak, NaN) keeps the old peak and would
            // hide the bad sample.
            ASSERT_TRUE(std::isfinite(s));
            ASSERT_LE(std::fabs(s), 1.0f);
            peak = std::max(peak, std::fabs(s));
        }
        // Audible, not a buffer of near-silence.
        EXPECT_GT(peak, 0.1f);
    }
}

TEST_F(SoundBankTest, EveryClipSoundsDifferentFromEveryOther) {
    const auto all = bank->All();
    std::set<std::string> names;
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(names.insert(all[i]->name).second) << all[i]->name;
        // Starting at i + 1 compares each pair once and never a clip with itself, whose difference
        // would be 0.
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            EXPECT_GT(RmsDifference(all[i]->samples, all[j]->samples), 0.01f)
                << all[i]->name << " vs " << all[j]->name;
        }
    }
}

TEST_F(SoundBankTest, EffectsAreShortAndMusicLoopsLastSeconds) {
    for (const auto* group : {&bank->effects, &bank->hits, &bank->spells}) {
        for (const AudioClipRef& clip : *group) EXPECT_LT(clip->Duration(), 1.5f) << clip->name;
    }
    ASSERT_GE(bank->music.size(), 3u);
    for (const AudioClipRef& clip : bank->music) {
        EXPECT_GE(clip->Duration(), 3.0f) << clip->name;
        EXPECT_LE(clip->Duration(), 12.0f) << clip->name;
    }
}

TEST_F(SoundBankTest, RenderingIsDeterministic) {
    const SoundBank again = RenderSoundBank();
    const auto a = bank->All();
    const auto b = again.All();
    ASSERT_EQ(a.size(), b.size());
    // Samples must match exactly, with no tolerance, so a render may not depend on state left
    // behind by an earlier one.
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i]->samples, b[i]->samples);
}

TEST_F(SoundBankTest, AssignFillsEveryClipFieldOfTheManager) {
    SoundManager sound;
    AssignSoundBank(sound, *bank);
    // Pairs each member pointer with the name its clip must carry, so two swapped assignments fail
    // as well as a missing one.
    const std::pair<AudioClipRef SoundManager::*, const char*> fields[] = {
        {&SoundManager::UItap, "UItap"},
        {&SoundManager::soundPickTreasure, "soundPickTreasure"},
        {&SoundManager::soundPickKey, "soundPickKey"},
        {&SoundManager::soundLocationLocked, "soundLocationLocked"},
        {&SoundManager::soundLocationDefault, "soundLocationDefault"},
        {&SoundManager::lightningCritical, "lightningCritical"},
        {&SoundManager::soundDoorOpen, "soundDoorOpen"},
        {&SoundManager::potionPick, "potionPick"},
        {&SoundManager::pickGeneral, "pickGeneral"},
        {&SoundManager::pickCrate, "pickCrate"},
        {&SoundManager::soundHi, "soundHi"},
        {&SoundManager::soundPickChest, "soundPickChest"},
        {&SoundManager::soundUpgrade, "soundUpgrade"},
        {&SoundManager::soundLevelUp, "soundLevelUp"},
        {&SoundManager::soundWizardCough, "soundWizardCough"},
        {&SoundManager::soundWell, "soundWell"},
        {&SoundManager::soundFountain, "soundFountain"},
        {&SoundManager::impSound, "impSound"},
        {&SoundManager::soundHealth, "soundHealth"},
        {&SoundManager::soundInvincible, "soundInvincible"},
        {&SoundManager::soundNewQuest, "soundNewQuest"},
        {&SoundManager::soundQuestProgress, "soundQuestProgress"},
        {&SoundManager::soundSoundBlock, "soundSoundBlock"},
        {&SoundManager::soundArtefactFired, "soundArtefactFired"},
        {&SoundManager::soundPickGold, "soundPickGold"},
        {&SoundManager::soundLocationEnable, "soundLocationEnable"},
        {&SoundManager::soundPlayerHitFemale, "soundPlayerHitFemale"},
        {&SoundManager::soundPlayerHitNonHuman, "soundPlayerHitNonHuman"},
        {&SoundManager::soundPlayerHitMale, "soundPlayerHitMale"},
        {&SoundManager::tutorialSound, "tutorialSound"},
        {&SoundManager::lightningStun, "lightningStun"},
        {&SoundManager::soundKillBoss, "soundKillBoss"},
        {&SoundManager::soundEquip, "soundEquip"},
        {&SoundManager::soundMapOpen, "soundMapOpen"},
        {&SoundManager::soundEating, "soundEating"},
    };
    for (const auto& [field, name] : fields) {
        ASSERT_TRUE(sound.*field) << name;
        EXPECT_EQ((sound.*field)->name, name);
    }
    // Shared pointers compare by address, so the manager must hold the bank's own clips in the
    // same order, not copies.
    EXPECT_EQ(sound.soundHitMonster, bank->hits);
    EXPECT_EQ(sound.musicClips, bank->music);
    EXPECT_EQ(bank->Find("nothing"), nullptr);
}

// The stages are 0.1 s of attack, 0.1 s of decay to a level of 0.5 and 0.2 s of release; the
// second argument of Gain is the time the release begins. At 0.15 s the decay is halfway from 1 to
// 0.5, giving 0.75. At 1.1 s the release is halfway from 0.5 to 0, giving 0.25.
TEST(Synth, EnvelopeRisesDecaysHoldsAndReleases) {
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    EXPECT_FLOAT_EQ(e.Gain(-0.01f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.Gain(0.0f, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(e.Gain(0.05f, 1.0f), 0.5f);
    EXPECT_FLOAT_EQ(e.Gain(0.1f, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(e.Gain(0.15f, 1.0f), 0.75f);
    EXPECT_FLOAT_EQ(e.Gain(0.5f, 1.0f), 0.5f);
    EXPECT_NEAR(e.Gain(1.1f, 1.0f), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(e.Gain(1.2f, 1.0f), 0.0f);
    // Released during the attack: the release starts from the level reached.
    EXPECT_NEAR(e.Gain(0.15f, 0.05f), 0.25f, 1e-5f);
    // Stages of zero length must not divide by zero: the gain is full at once, and already 0 at
    // the very moment of release.
    const Envelope instant{0.0f, 0.0f, 1.0f, 0.0f};
    EXPECT_FLOAT_EQ(instant.Gain(0.0f, 0.1f), 1.0f);
    EXPECT_FLOAT_EQ(instant.Gain(0.1f, 0.1f), 0.0f);
}

TEST(Synth, WaveformsHaveTheirShapes) {
    EXPECT_NEAR(Oscillate(Waveform::sine, 0.25f), 1.0f, 1e-6f);
    EXPECT_NEAR(Oscillate(Waveform::sine, 0.75f), -1.0f, 1e-6f);
    // The third argument is the share of the cycle spent high, so 0.2 lies before the drop at 0.25
    // and 0.3 after it.
    EXPECT_FLOAT_EQ(Oscillate(Waveform::square, 0.2f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(Oscillate(Waveform::square, 0.3f, 0.25f), -1.0f);
    EXPECT_FLOAT_EQ(Oscillate(Waveform::triangle, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(Oscillate(Waveform::triangle, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(Oscillate(Waveform::triangle, 0.75f), 0.0f);
    EXPECT_FLOAT_EQ(Oscillate(Waveform::saw, 0.0f), -1.0f);
    EXPECT_FLOAT_EQ(Oscillate(Waveform::saw, 0.75f), 0.5f);
    EXPECT_FLOAT_EQ(MidiToHz(69), 440.0f);
    EXPECT_NEAR(MidiToHz(81), 880.0f, 1e-3f);
}

TEST(Synth, NoiseRepeatsForASeedAndStaysInRange) {
    NoiseGenerator a(42);
    NoiseGenerator b(42);
    NoiseGenerator c(43);
    int differs = 0;
    float sum = 0.0f;
    for (int i = 0; i < 10000; ++i) {
        const float x = a.Next();
        ASSERT_EQ(x, b.Next());
        ASSERT_GE(x, -1.0f);
        ASSERT_LT(x, 1.0f);
        // Draws from c on every pass, equal or not, so the three generators stay in step.
        if (x != c.Next()) ++differs;
        sum += x;
    }
    EXPECT_GT(differs, 9900);
    // For evenly spread noise the mean of 10000 draws has a standard error of about 0.006, so 0.05
    // leaves a wide margin.
    EXPECT_NEAR(sum / 10000.0f, 0.0f, 0.05f);
}

TEST(Synth, SweepGlidesFromTheStartToTheEndFrequency) {
    Tone tone;
    tone.hold = 1.0f;
    tone.startHz = 200.0f;
    tone.endHz = 800.0f;
    // A flat envelope with no release keeps the clip at exactly one second and the tone at full
    // level through the last window.
    tone.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.0f};
    const AudioClip clip = Synth().Render("sweep", std::span<const Tone>(&tone, 1));
    ASSERT_EQ(clip.samples.size(), 44100u);
    // The first and last 0.1 s: about 215 Hz and 750 Hz on an exponential glide.
    const int early = UpwardZeroCrossings(clip.samples, 0, 4410);
    const int late = UpwardZeroCrossings(clip.samples, 39690, 44100);
    // About 215 Hz over 0.1 s is 21.5 cycles; the tolerance absorbs the part cycles at the
    // window's edges.
    EXPECT_NEAR(early, 21, 2);
    EXPECT_NEAR(late, 75, 2);
}

TEST(Synth, LimitingScalesLoudBuffersDownToThePeakOnly) {
    std::vector<float> loud{0.5f, 1.0f, -2.0f, 0.5f};
    // The largest magnitude is 2, from the negative sample, so the whole buffer is scaled by 0.5 /
    // 2 = 0.25.
    Synth::Limit(loud, 0.5f);
    EXPECT_EQ(loud, (std::vector<float>{0.125f, 0.25f, -0.5f, 0.125f}));
    std::vector<float> quiet{0.1f, -0.2f};
    // A peak of 0.2 is already under the limit, and quiet buffers are not raised to meet it.
    Synth::Limit(quiet, 0.9f);
    EXPECT_EQ(quiet, (std::vector<float>{0.1f, -0.2f}));
}

TEST(Synth, LoopLastsItsBeatsAndFoldsTheTailOntoTheStart) {
    MusicTrack track;
    track.wave = Waveform::sine;
    track.gain = 0.5f;
    track.envelope = Envelope{0.0f, 0.0f, 1.0f, 0.5f};
    track.legato = 1.0f;
    // The -1 is a rest. A beat lasts 22050 samples at this tempo, so the note sounds from 66150 to
    // 88200, and its half-second release runs on to 110250, which folds back onto 0 to 22050.
    track.notes = {{-1, 3.0f}, {69, 1.0f}};
    const AudioClip loop =
        Synth().RenderLoop("loop", 120.0f, std::span<const MusicTrack>(&track, 1));
    ASSERT_EQ(loop.samples.size(), 88200u);  // four beats at 120 bpm
    // The note's release rings past the end and is heard at the start of the next pass.
    float startPeak = 0.0f;
    for (std::size_t i = 0; i < 4410; ++i) startPeak = std::max(startPeak, loop.samples[i]);
    EXPECT_GT(startPeak, 0.3f);
    float restPeak = 0.0f;
    // This window opens after the folded tail has ended at 22050 and closes where the note starts,
    // so the peak must be exactly zero.
    for (std::size_t i = 33075; i < 66150; ++i) restPeak = std::max(restPeak, loop.samples[i]);
    EXPECT_EQ(restPeak, 0.0f);

    MusicTrack empty;
    EXPECT_TRUE(
        Synth().RenderLoop("none", 120.0f, std::span<const MusicTrack>(&empty, 1)).samples.empty());
}

TEST(Synth, SilentOrBrokenTonesAddNothing) {
    Tone zero;
    zero.hold = 0.0f;
    zero.envelope.release = 0.0f;
    Tone noFrequency;
    noFrequency.startHz = 0.0f;
    std::vector<float> buffer;
    Synth().AddTone(buffer, zero);
    Synth().AddTone(buffer, noFrequency);
    // The first tone has no length and the second no pitch. The buffer must not even grow, since
    // added zeros would fail this check too.
    EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace ashgrove
