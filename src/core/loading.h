#pragma once
// The loading scene: loads the save, shows a progress bar for a fixed time while the game
// scene loads beside it, then fades to black and hands over to the game manager.
#include <functional>

#include "platform/behaviour.h"
#include "platform/node.h"

namespace ashgrove {

class Fader;

// A bar that fills over `duration` seconds of frame time.
class LoadingProgress final : public Behaviour {
public:
    LoadingProgress(Engine& engine, Node* node, Node& progressBar);
    void Update(float deltaTime) override;
    void Begin(float seconds);
    void SetFull();

    NodeRef progressBar;  // an image whose fill amount is the bar
    float duration = 3.0f;
    float t = 0.0f;
};

class Loading final : public Behaviour {
public:
    Loading(Engine& engine, Node* node, Fader& fader, LoadingProgress& progress, Node& infoText);
    // Runs once, on the first frame.
    void Update(float deltaTime) override;

    Fader* faderStart;
    LoadingProgress* loadingProgress;
    NodeRef LoadingInfoText;
    float loadingScreenDuration = 2.0f;
    bool sceneLoaded = false;
    int sceneNumber = 1;

    // Loads the whole save.
    std::function<void()> loadSave;

private:
    void Start();
    bool started_ = false;
};

}  // namespace ashgrove
