#pragma once
// The game scene's sound: the channels of the sound manager on an audio device, its clips from
// the synthesizer's bank, its per-frame music check and the interface tap of the engine.
namespace ashgrove {

class AudioChannelTags;
class AudioDevice;
class Engine;
class Node;
class SoundManager;
struct SoundBank;

SoundManager& BuildSoundManager(Engine& engine, Node& sceneRoot, AudioDevice& device,
                                AudioChannelTags& tags, const SoundBank& bank);

}  // namespace ashgrove
