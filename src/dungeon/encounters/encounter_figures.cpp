/*
 * Handles the fountain, which acts straight from the tap, and the teleport figure, which is placed
 * on a tile when uncovered and put away by ResetAll at floor set-up. It also looks up spell sounds
 * and effects by name. Scene parts may be absent, and each step then skips what it lacks.
 */
#include "dungeon/encounters/encounter_figures.h"

#include "combat/player.h"
#include "dungeon/dungeon_message.h"
#include "dungeon/location.h"
#include "dungeon/spell.h"
#include "ui/sound/sound_manager.h"

namespace ashgrove {

SpecialEncountersManager::SpecialEncountersManager() {
    instance = this;
}

SpecialEncountersManager::~SpecialEncountersManager() {
    if (instance == this) instance = nullptr;
}

void SpecialEncountersManager::DrinkFromFountain(Location& _location) {
    if (Player* hero = Player::instance) hero->SetInvincibleFor(fountainBlows);
    if (SoundManager* sound = SoundManager::instance) sound->PlaySoundInvincible();
    _location.SetEventTrigger(false, usedUpDelay);
    if (DungeonMessage* line = DungeonMessage::instance) {
        line->Show(fountainText, 0, std::string(), false);
    }
}

// The icon is set even without a figure root. If the tile has no node, the figure is still shown,
// at its previous position.
void SpecialEncountersManager::ShowSETeleport(Location& _location, const SpecialEncounter& _se) {
    if (Node* icon = teleportIcon.get()) icon->AddImage().sprite = _se.specialEncounterSprite;
    Node* figure = teleportRoot.get();
    if (figure == nullptr) return;
    if (const Node* tile = _location.rt.get()) figure->SetWorldPosition(tile->WorldPosition());
    figure->SetActive(true);
    if (Node* anim = teleportAnimation.get(); anim != nullptr && anim->animator() != nullptr) {
        anim->animator()->Play(teleportAnimationState);
    }
}

// Only switches the animation to idle; the figure stays visible until ResetAll hides it.
void SpecialEncountersManager::StopTeleportAnimation() {
    if (Node* anim = teleportAnimation.get(); anim != nullptr && anim->animator() != nullptr) {
        anim->animator()->Play(teleportIdleState);
    }
}

void SpecialEncountersManager::ResetAll() {
    StopTeleportAnimation();
    if (Node* figure = teleportRoot.get()) figure->SetActive(false);
}

AudioClipRef SpecialEncountersManager::SpellSound(const std::string& name) const {
    const auto found = spellSounds.find(name);
    return found != spellSounds.end() ? found->second : nullptr;
}

// Null can also come from a name that is found, when its reference no longer yields a node.
Node* SpecialEncountersManager::SpellEffect(const std::string& name) const {
    const auto found = spellEffects.find(name);
    return found != spellEffects.end() ? found->second.get() : nullptr;
}

}  // namespace ashgrove
