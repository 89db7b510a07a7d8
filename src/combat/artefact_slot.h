#pragma once
// One of the four in-run artefact buttons: shows the slot's artefact, counts the turns of its
// cool-down, glows when a tapped power is ready, and bursts when a power fires.
#include <functional>
#include <string>

#include "platform/node.h"

namespace ashgrove {

class FadeScale;
struct Artefact;

class ArtefactSlot {
  public:
    int index = 1;  // slot 1 to 4
    NodeRef artefactImage;
    std::string emptyImage;
    NodeRef ps1, ps2;  // burst when a power fires
    NodeRef ps3;       // glow while ready
    FadeScale* fadeScaleScript = nullptr;
    NodeRef slotButton;
    NodeRef artefactCoolDown;  // count-down text
    // Opens the hero sheet's artefact list for this slot.
    std::function<void(int slot)> selectArtefact;

    bool containsClickable = false;
    bool countDown = false;
    int coolDown = 0;

    // The selected hero's unlocked artefact in this slot, or nullptr.
    const Artefact* artefact() const;
    // The button can be pressed: a tapped power is ready.
    bool Ready() const { return ready_; }

    void Refresh(bool _refreshedFromInGame);
    void TapArtefactInGame();
    void CountDown();
    void ArtefactFiredEffect();
    void SelectArtefact();

  private:
    void SetReady(bool ready);

    bool ready_ = false;
};

}  // namespace ashgrove
