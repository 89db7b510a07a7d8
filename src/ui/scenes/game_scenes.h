#pragma once
// The two scenes of the game, built in code: the loading scene (0) and the game scene (1) with
// the title screen, the main menu and the faders.
#include <functional>

#include "core/game_manager.h"

namespace ashgrove {

class AudioChannelTags;
class AudioDevice;
class Engine;
class Node;
struct Content;
struct SoundBank;

inline constexpr int kLoadingScene = 0;
inline constexpr int kGameScene = 1;

struct GameSceneSetup {
    const Content* content = nullptr;
    ExternalLinks links;
    UrlOpener* urlOpener = nullptr;
    std::function<void()> loadSave;
    std::function<void()> flushStore;
    // The sound manager's channels and clips; no sound manager without them.
    AudioDevice* audio = nullptr;
    AudioChannelTags* audioTags = nullptr;
    const SoundBank* sounds = nullptr;
    // Fills the start-up and run slots of later managers once the game manager exists.
    std::function<void(Node& sceneRoot, GameManager&)> wireSlots;
};

// The persistent group that survives scene changes, under the engine's root.
Node& BuildImmortals(Engine& engine);
void BuildLoadingScene(Engine& engine, Node& sceneRoot, const GameSceneSetup& setup);
void BuildGameScene(Engine& engine, Node& sceneRoot, const GameSceneSetup& setup);

}  // namespace ashgrove
