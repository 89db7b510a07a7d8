/*
 * Shows and hides a window in two phases: an immediate one that locks the close button, and a step
 * chain that moves the content after a real-time delay. Show and Hide keep their chain in the same
 * handle, so the latest call wins. Only Show's delayed step unlocks the button. Awake has to run
 * before the first Show, which zeroes the alpha that Awake stores.
 */
#include "ui/motion/menu_window.h"

#include "platform/engine.h"

namespace ashgrove {

MenuWindow::MenuWindow(Engine& engine, Node* node) : Behaviour(engine, node) {
    cosmetic = true;  // no per-frame step: its timing is a step chain
    enabled = false;
}

void MenuWindow::Awake() {
    if (Node* f = fader.get()) {
        Image& img = f->AddImage();
        img.enabled = true;
        // Kept once, as authored: a second Show during the delay must not keep its 0.
        backdropAlpha_ = img.color.a;
        f->SetActive(false);
    }
    if (Node* c = content.get()) {
        c->localPosition = onScreenPos;
        if (DeactivateOnHide) c->SetActive(false);
    }
}

void MenuWindow::SetCloseInteractable(bool on) {
    if (Node* b = closeButton.get()) b->AddButton().interactable = on;
}

void MenuWindow::MoveContent(bool show) {
    switch (tween) {
        case TweenType::move:
            // The script uses its own positions and DeactivateOnFinish; onScreenPos and
            // DeactivateOnHide here don't affect the slide.
            if (auto* m = moveScript.get()) m->Go(show);
            break;
        case TweenType::fadeScale:
            if (auto* f = fadeScaleScript.get()) f->Go(show);
            break;
        case TweenType::none:
            if (show || DeactivateOnHide) {
                if (Node* c = content.get()) c->SetActive(show);
            }
            break;
    }
}

void MenuWindow::Show(float delay) {
    pending_.Cancel();
    SetCloseInteractable(false);
    if (Node* f = fader.get()) {
        f->AddImage().color.a = 0.0f;
        f->SetActive(true);
    }
    pending_ = engine()
                   .scheduler.Steps(*this)
                   .WaitRealtime(delay)
                   .Then([this] {
                       if (Node* f = fader.get()) f->AddImage().color.a = backdropAlpha_;
                       MoveContent(true);
                       SetCloseInteractable(true);
                   })
                   .Start();
}

void MenuWindow::Hide(float delay) {
    // Without this, Show(0.5) followed at once by Hide(0) would still bring the content in half a
    // second later.
    pending_.Cancel();
    SetCloseInteractable(false);
    if (engine().uiTapSound) engine().uiTapSound();
    pending_ = engine()
                   .scheduler.Steps(*this)
                   .WaitRealtime(delay)
                   .Then([this] {
                       MoveContent(false);
                       // Go(false) only starts a timed slide, so the backdrop disappears while the
                       // content is still moving out.
                       if (Node* f = fader.get()) f->SetActive(false);
                   })
                   .Start();
}

}  // namespace ashgrove
