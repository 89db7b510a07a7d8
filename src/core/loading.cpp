/*
 * Runs the start-up sequence from save to game scene. The first Update starts it once: the save is
 * loaded, the bar and the fade begin, and a chain of scheduler steps loads scene 1. The bar runs
 * on its own frame time and knows nothing of the real load progress; the chain sets it full at the
 * end.
 */
#include "core/loading.h"

#include "core/game_manager.h"
#include "core/globals.h"
#include "platform/engine.h"
#include "ui/localization.h"
#include "ui/motion/fades.h"

namespace ashgrove {

LoadingProgress::LoadingProgress(Engine& engine, Node* node, Node& bar)
    : Behaviour(engine, node), progressBar(bar) {
    // Idle until Begin, so the bar does not move before the sequence starts.
    enabled = false;
}

void LoadingProgress::Begin(float seconds) {
    duration = seconds;
    t = 0.0f;
    enabled = true;
}

// Adds each frame's share of the duration, which must not be zero: 0.3 seconds of 3 add 0.1.
void LoadingProgress::Update(float deltaTime) {
    t += deltaTime / duration;
    if (t > 1.0f) {
        SetFull();
        return;
    }
    if (Node* bar = progressBar.get()) bar->AddImage().fillAmount = t;
}

void LoadingProgress::SetFull() {
    t = 1.0f;
    if (Node* bar = progressBar.get()) bar->AddImage().fillAmount = 1.0f;
    enabled = false;
}

Loading::Loading(Engine& engine, Node* node, Fader& fader, LoadingProgress& progress,
                 Node& infoText)
    : Behaviour(engine, node), faderStart(&fader), loadingProgress(&progress), LoadingInfoText(infoText) {}

void Loading::Update(float) {
    if (started_) return;
    started_ = true;
    Start();
}

void Loading::Start() {
    if (loadSave) loadSave();
    Globals::usedLoadingScreen = true;
    sceneNumber = 1;
    if (Node* info = LoadingInfoText.get()) {
        info->AddText().text = LocalizationManager::Localize("Loading_screen_info");
    }
    loadingProgress->Begin(loadingScreenDuration * 1.5f);
    faderStart->Go(false, 1.0f, 0.75f);

    // The scene load waits for the fade to finish. The fixed wait sets a minimum time on screen,
    // and the sceneLoaded flag extends it when loading takes longer.
    engine()
        .scheduler.Steps(*this)
        .WaitWhile([this]() -> bool { return faderStart->enabled; })
        .Then([this] {
            engine().LoadSceneAdditive(sceneNumber, [this] { sceneLoaded = true; });
        })
        .Wait(loadingScreenDuration)
        .WaitUntil([this] { return sceneLoaded; })
        .Then([this] {
            loadingProgress->SetFull();
            faderStart->Go(true, 1.0f, 0.75f, [this] {
                if (GameManager::instance) GameManager::instance->enabled = true;
                engine().UnloadScene(0);
            });
        });
}

}  // namespace ashgrove
