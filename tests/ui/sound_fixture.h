/*
 * Builds a SoundManager on a recording device, so tests can read back what it played. The
 * constructor resets the shared globals before wiring the channels, and RunFrames drives the
 * manager and the device on one clock. The music channel is only tagged, which leaves the manager
 * to look it up.
 */
#pragma once
// A sound manager wired to recorded channels, with plain test clips of known lengths.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/globals.h"
#include "platform/audio.h"
#include "platform/random.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove::testing {

inline AudioClipRef MakeClip(std::string name, float seconds, int sampleRate = 1000) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    // The cast drops any fraction; 5 seconds at 1000 Hz gives 5000 samples.
    clip->samples.assign(static_cast<std::size_t>(seconds * static_cast<float>(sampleRate)), 0.1f);
    return clip;
}

class SoundFixture : public ::testing::Test {
protected:
    SoundFixture() {
        Globals::Reset();
        Random::SeedAll(12345);
        sound.UIaudioSource = &device.CreateChannel("UIaudioSource");
        sound.audioSourceOther1 = &device.CreateChannel("audioSourceOther1");
        sound.audioSourceOther2 = &device.CreateChannel("audioSourceOther2");
        sound.audioSourceVarPitch = &device.CreateChannel("audioSourceVarPitch");
        sound.locationEnableAudioS = &device.CreateChannel("locationEnableAudioS");
        tags.Tag(SoundManager::musicTag, &device.CreateChannel("musicAudioSource"));
        sound.channelTags = &tags;
        sound.saveOptions = [this] { ++saves; };
    }
    // The globals outlive the fixture, so a switch flipped here must not reach the next test.
    ~SoundFixture() override { Globals::Reset(); }

    RecordingAudioChannel& Channel(const char* name) { return *device.Find(name); }

    // Frames of `step` seconds for `seconds`, with the audio clock moving alongside.
    void RunFrames(float seconds, float step = 0.1f) {
        // Runs whole steps only: 0.25 s at 0.1 takes three frames. The step must be above zero or
        // the loop never ends.
        for (float t = 0.0f; t < seconds; t += step) {
            sound.Update(step);
            device.Advance(step);
        }
    }

    RecordingAudioDevice device;
    AudioChannelTags tags;
    // Declared after device and tags, so it is destroyed before the objects it points to.
    SoundManager sound;
    int saves = 0;
};

}  // namespace ashgrove::testing
