#pragma once
// A window: a dimming backdrop that catches taps, a content panel that pops (FadeScale) or
// slides (MenuMoveTo) in and out, and a close button that only works while the window is
// fully shown. Delays are in real time.
#include "platform/behaviour.h"
#include "platform/node.h"
#include "platform/scheduler.h"
#include "ui/motion/fades.h"
#include "ui/motion/moves.h"

namespace ashgrove {

class MenuWindow : public Behaviour {
  public:
    enum class TweenType { none = 0, move = 1, fadeScale = 2 };

    MenuWindow(Engine& engine, Node* node);
    void Update(float) override {}

    // Call once after the fields are set: hides the backdrop, puts the content on screen
    // position and hides it when DeactivateOnHide is set.
    void Awake();
    // The backdrop is up (transparent, catching taps) at once; after `delay` seconds it gets
    // its alpha back and the content comes in. A new Show or Hide cancels a pending one.
    void Show(float delay = 0.0f);
    // Plays the tap sound; after `delay` seconds the content goes out and the backdrop hides.
    void Hide(float delay = 0.0f);

    TweenType tween = TweenType::fadeScale;
    NodeRef fader;  // the backdrop: a node with an image
    NodeRef content;
    NodeRef closeButton;
    WeakRef<FadeScale> fadeScaleScript;
    WeakRef<MenuMoveTo> moveScript;
    Vec3 onScreenPos{0.0f, 0.0f, 0.0f};
    bool DeactivateOnHide = true;

  private:
    void SetCloseInteractable(bool on);
    void MoveContent(bool show);
    float backdropAlpha_ = 1.0f;
    StepHandle pending_;
};

}  // namespace ashgrove
