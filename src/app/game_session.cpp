/*
 * Brings one game up and takes it down around process-wide slots. The constructor resets the
 * shared state, then installs seed, content, clock and store before either scene is registered or
 * loaded. Both scenes are built from one GameSceneSetup, and throughLoadingScreen picks which
 * loads first. Because the slots are shared, a second game alive at the same time would overwrite
 * the first one's.
 */
#include "app/game_session.h"

#include "app/wiring.h"
#include "core/content.h"
#include "core/globals.h"
#include "persistence/load_save.h"
#include "platform/random.h"
#include "platform/store/preferences_store.h"
#include "ui/layouts/ads_layout.h"
#include "ui/scenes/game_scenes.h"
#include "ui/sound/sound_bank.h"

namespace ashgrove {
namespace {

// Rendered once per process: the bank is the same for every game.
const SoundBank& GameSounds() {
    static const SoundBank bank = RenderSoundBank();
    return bank;
}

}  // namespace

Game::Game(const GameSetup& setup) : setup_(setup) {
    Globals::Reset();
    Random::SeedAll(setup.seed);
    Content::instance = setup.content;
    LocalClock::Install(setup.clock);
    LoadSave::Install(setup.store);

    AudioDevice* audio = setup.audio;
    if (!audio) {
        silentAudio_ = std::make_unique<RecordingAudioDevice>(false);
        audio = silentAudio_.get();
        // The silent device keeps time with the frame clock, so music still changes tracks.
        silentClock_ = std::make_unique<UpdateHook>(
            engine_, nullptr, [device = silentAudio_.get()](float dt) { device->Advance(dt); },
            UpdateHook::Kind::looks);
    }

    GameSceneSetup scene;
    scene.audio = audio;
    scene.audioTags = &audioTags_;
    scene.sounds = &GameSounds();
    scene.content = setup.content;
    scene.links = setup.links;
    scene.urlOpener = setup.urlOpener;
    scene.loadSave = [] { LoadSave::LoadAll(); };
    scene.flushStore = [this] { FlushStore(); };
    // With the scripted provider houseAds_ stays null, and the wiring below falls back to ads_.
    if (setup.adProvider == GameSetup::AdProvider::house) {
        houseAds_ = std::make_unique<HouseAds>(engine_, setup.houseAdsOn);
    }
    scene.wireSlots = [this](Node& root, GameManager& manager) {
        AdsService* service = &ads_;
        if (houseAds_) {
            houseAds_->Attach(BuildHouseAdViews(engine_, root));
            service = houseAds_.get();
        }
        WireGame(engine_, root, manager, *setup_.content, *service, setup_.adUnits, setup_.bolts);
    };
    // Each callback holds its own copy of scene, a local that is gone once the constructor
    // returns.
    engine_.RegisterScene(kLoadingScene, "LoadingScene",
                          [this, scene](Node& root) { BuildLoadingScene(engine_, root, scene); });
    engine_.RegisterScene(kGameScene, "GameScene",
                          [this, scene](Node& root) { BuildGameScene(engine_, root, scene); });
    engine_.LoadScene(setup.throughLoadingScreen ? kLoadingScene : kGameScene);
}

Game::~Game() {
    // The result is dropped here, so a caller that must know whether the save was written calls
    // FlushStore itself first.
    FlushStore();
    // The scenes go first: their objects unregister from the slots below.
    engine_.UnloadScene(kGameScene);
    engine_.UnloadScene(kLoadingScene);
    // Declared before engine_, the hook would otherwise be destroyed after the engine it was made
    // on.
    silentClock_.reset();
    LoadSave::Install(nullptr);
    LocalClock::Install(nullptr);
    Content::instance = nullptr;
}

// Without a store there is nothing left to write, which counts as durable.
bool Game::FlushStore() { return setup_.store ? setup_.store->Flush() : true; }

}  // namespace ashgrove
