#pragma once
// One game: the engine with its two scenes, the content, the store and the clock it runs on.
// Building it resets the shared game state; destroying it clears every instance slot, so a
// restart or each test gets a fresh game.
#include <cstdint>
#include <memory>

#include "core/game_manager.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "online/ads_manager.h"
#include "online/house_ads.h"
#include "online/scripted_ads.h"

namespace ashgrove {

class AudioDevice;
class BoltEffect;
class RecordingAudioDevice;
struct Content;
class PreferencesStore;
class UrlOpener;

struct GameSetup {
    const Content* content = nullptr;     // required; outlives the game
    PreferencesStore* store = nullptr;    // required; outlives the game
    LocalClock* clock = nullptr;          // null: the system clock
    UrlOpener* urlOpener = nullptr;       // null: links are not opened
    AudioDevice* audio = nullptr;         // null: a silent device
    BoltEffect* bolts = nullptr;          // null: bolts are not drawn
    ExternalLinks links;
    std::uint64_t seed = 1;
    bool throughLoadingScreen = true;     // false: the game scene starts directly
    AdUnitIds adUnits;                    // the settings adUnitIdRewarded, adUnitIdBanner
    // The scripted service answers as scripts and tests say; the house ads are the desktop
    // game's own, and the setting houseAds "off" switches them off.
    enum class AdProvider { scripted, house };
    AdProvider adProvider = AdProvider::scripted;
    bool houseAdsOn = true;
};

class Game {
public:
    explicit Game(const GameSetup& setup);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Engine& engine() { return engine_; }
    // The advertising service of scripts and tests: what it answers (none until a script or
    // test says otherwise).
    ScriptedAds& ads() { return ads_; }
    // The house ads when the game runs with them, else null.
    HouseAds* houseAds() { return houseAds_.get(); }
    HeadlessBackend& headless() { return headless_; }
    // The silent audio device of a game started without one, else null.
    const RecordingAudioDevice* silentAudio() const { return silentAudio_.get(); }
    // Flushes the store; true when everything is durable.
    bool FlushStore();

private:
    GameSetup setup_;
    std::unique_ptr<RecordingAudioDevice> silentAudio_;
    AudioChannelTags audioTags_;
    std::unique_ptr<Behaviour> silentClock_;
    Engine engine_;
    HeadlessBackend headless_{engine_};
    ScriptedAds ads_{engine_.queue};
    std::unique_ptr<HouseAds> houseAds_;
};

}  // namespace ashgrove
