#pragma once
// The points where the artefact powers join a fight: before and after each blow, on a kill,
// when the hero would die, and the turn-end bonus. The artefact manager fills them; an empty
// hook means no power acts there.
#include <functional>

#include "combat/artefact.h"

namespace ashgrove {

class MonsterLocation;

struct ArtefactSeams {
    static inline ArtefactSeams* instance = nullptr;

    // Around the hero's blow on a monster, and after that blow has killed it.
    std::function<void(MonsterLocation&)> beforePlayersAttack;
    std::function<void(MonsterLocation&)> afterPlayersAttack;
    std::function<void(MonsterLocation&)> afterMonsterDies;
    // Around a monster's blow on the hero (block, reflect, double hit).
    std::function<void(MonsterLocation&)> beforePlayersBeingHit;
    std::function<void(MonsterLocation&)> afterPlayersBeingHit;
    // The equipped artefact with this power, or nullptr.
    std::function<const Artefact*(ArtefactPower)> doIHaveArtefact;
    // Ends a strength bonus that lasted for one exchange.
    std::function<void()> checkAddedStrength;
    // Redraws the four in-run artefact buttons.
    std::function<void()> refreshArtefactSlots;
    // Strength of one power without a holder (Artefact::Refresh after an unlock).
    std::function<void(int artefactIndex)> refreshArtefact;

    static void Hook(const std::function<void(MonsterLocation&)> ArtefactSeams::*hook,
                     MonsterLocation& target) {
        if (instance != nullptr && (instance->*hook)) (instance->*hook)(target);
    }
    static const Artefact* Find(ArtefactPower power) {
        if (instance == nullptr || !instance->doIHaveArtefact) return nullptr;
        return instance->doIHaveArtefact(power);
    }
};

}  // namespace ashgrove
