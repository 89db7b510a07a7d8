// The in-run artefact button: its picture, count-down, readiness and firing burst.
#include "combat/artefact_slot.h"

#include "combat/artefact.h"
#include "combat/artefacts_manager.h"
#include "combat/fight_manager.h"
#include "core/helpers.h"
#include "ui/motion/fades.h"

namespace ashgrove {

namespace {

void SetActive(const NodeRef& ref, bool on) {
    if (Node* n = ref.get()) n->SetActive(on);
}

void Burst(const NodeRef& ref) {
    if (Node* n = ref.get()) {
        n->SetActive(true);
        n->AddParticles().Play();
    }
}

}  // namespace

// Looked up at each call and not stored, so the button follows a change of hero, equipment or
// level.
const Artefact* ArtefactSlot::artefact() const {
    return ArtefactsManager::instance ? ArtefactsManager::instance->ArtefactInSlot(index) : nullptr;
}

// The flag and the button's own state are set together, so Ready always agrees with what can be
// pressed.
void ArtefactSlot::SetReady(bool ready) {
    ready_ = ready;
    if (Node* n = slotButton.get()) n->AddButton().interactable = ready;
}

// Puts the slot back to the start of its count: glow off, not ready, full cool-down. A redraw in
// the middle of a run therefore also loses the turns counted so far. The number is shown only in a
// run and only for artefacts that count.
void ArtefactSlot::Refresh(bool _refreshedFromInGame) {
    if (Node* glow = ps3.get()) {
        if (Particles* p = glow->particles()) p->Stop();
    }
    const Artefact* a = artefact();
    SetReady(false);
    if (a == nullptr) {
        containsClickable = false;
        countDown = false;
        coolDown = 0;
        if (Node* img = artefactImage.get()) img->AddImage().sprite = emptyImage;
        SetActive(artefactCoolDown, false);
        return;
    }
    if (Node* img = artefactImage.get()) img->AddImage().sprite = a->artefaktSprite;
    containsClickable = a->triggeredByPlayer;
    countDown = a->countDown;
    const bool counts = containsClickable || countDown;
    if (counts) {
        coolDown = a->coolDown;
        if (Node* t = artefactCoolDown.get()) t->AddText().text = Helpers::NumberToString(coolDown);
    }
    SetActive(artefactCoolDown, _refreshedFromInGame && counts);
}

void ArtefactSlot::TapArtefactInGame() {
    if (FightManager::instance != nullptr && FightManager::instance->fighting()) return;
    // A button that is not ready cannot be pressed; a scripted tap gets the same answer.
    if (!ready_ || ArtefactsManager::instance == nullptr) return;
    // The readiness is spent before the power acts, so a fireball costs its full cool-down even if
    // no monster is then chosen.
    Refresh(true);
    ArtefactsManager::instance->PrepareClickableArtefact(*this);
}

// One turn of the cool-down. From 3 the first call leaves 2, the second leaves 1, and the third
// makes a tapped power ready. It then stays at 1 until a refresh. An artefact that only counts
// starts again at once.
void ArtefactSlot::CountDown() {
    const Artefact* a = artefact();
    if (a == nullptr) return;
    if (coolDown > 1) {
        coolDown -= 1;
        if (Node* t = artefactCoolDown.get()) t->AddText().text = Helpers::NumberToString(coolDown);
        return;
    }
    if (a->triggeredByPlayer) {
        Burst(ps3);
        SetActive(artefactCoolDown, false);
        SetReady(true);
    } else {
        Refresh(true);
    }
    if (a->artefactPower == ArtefactPower::p16_heal && ArtefactsManager::instance != nullptr) {
        ArtefactsManager::instance->PrepareClickableArtefact(*this);
        // The automatic heal uses up this readiness: the count starts again, so a ready
        // button does not heal again on every later turn.
        Refresh(true);
    }
}

void ArtefactSlot::ArtefactFiredEffect() {
    Burst(ps1);
    Burst(ps2);
    if (fadeScaleScript != nullptr) fadeScaleScript->Go(true);
}

void ArtefactSlot::SelectArtefact() {
    if (selectArtefact) selectArtefact(index);
}

}  // namespace ashgrove
