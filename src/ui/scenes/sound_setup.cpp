/*
 * Creates the scene's sound manager on its own node and supplies what it needs to play: five
 * effect channels, a tagged music channel and the clips of the bank. It then hooks the manager to
 * the frame updates and the interface taps. It does not call Init; BuildGameScene leaves that to a
 * start-up slot.
 */
#include "ui/scenes/sound_setup.h"

#include "persistence/load_save.h"
#include "platform/engine.h"
#include "ui/scenes/scene_object.h"
#include "ui/sound/sound_bank.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

SoundManager& BuildSoundManager(Engine& engine, Node& sceneRoot, AudioDevice& device,
                                AudioChannelTags& tags, const SoundBank& bank) {
    Node& node = sceneRoot.AddChild("Sound");
    SoundManager& sound = AttachObject<SoundManager>(engine, node);
    // The manager stores plain addresses of the channels, so they must outlast its use of them.
    sound.UIaudioSource = &device.CreateChannel("UIaudioSource");
    sound.audioSourceOther1 = &device.CreateChannel("audioSourceOther1");
    sound.audioSourceOther2 = &device.CreateChannel("audioSourceOther2");
    sound.audioSourceVarPitch = &device.CreateChannel("audioSourceVarPitch");
    sound.locationEnableAudioS = &device.CreateChannel("locationEnableAudioS");
    // The music channel is found by its tag, as it lives with the persistent objects.
    tags.Tag(SoundManager::musicTag, &device.CreateChannel("music"));
    sound.channelTags = &tags;
    AssignSoundBank(sound, bank);
    sound.saveOptions = [] { LoadSave::SaveOptions(true); };
    // The wrapper that owns the manager is disabled and its Update is empty, so this hook is what
    // passes the frame time on.
    node.AddBehaviour<UpdateHook>(
        engine, [&sound](float dt) { sound.Update(dt); }, UpdateHook::Kind::looks);
    engine.uiTapSound = [&sound] { sound.PlayUITapSound(); };
    return sound;
}

}  // namespace ashgrove
