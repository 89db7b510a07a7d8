#pragma once
// The encounters that need no window (the fountain) and the teleport figure on the floor; also
// holds the scene's spell sounds and spell effects, found by the names the spell records use.
#include <map>
#include <string>

#include "platform/audio.h"
#include "platform/node.h"

namespace ashgrove {

class Location;
struct SpecialEncounter;

class SpecialEncountersManager {
  public:
    static inline SpecialEncountersManager* instance = nullptr;
    static constexpr int fountainBlows = 3;
    static constexpr float usedUpDelay = 0.1f;
    static constexpr const char* fountainText = "Fruit of the tree of invulnerability";
    static constexpr const char* teleportAnimationState = "spin";
    static constexpr const char* teleportIdleState = "idle";

    SpecialEncountersManager();
    ~SpecialEncountersManager();
    SpecialEncountersManager(const SpecialEncountersManager&) = delete;
    SpecialEncountersManager& operator=(const SpecialEncountersManager&) = delete;

    // Scene parts, set by the encounter layout.
    NodeRef teleportRoot;       // the teleport figure on the floor
    NodeRef teleportIcon;       // its picture (an Image)
    NodeRef teleportAnimation;  // its Animator
    std::map<std::string, AudioClipRef> spellSounds;
    std::map<std::string, NodeRef> spellEffects;

    // Straight from the tap: the hero ignores the next three blows; the fountain is used up.
    void DrinkFromFountain(Location& _location);
    // The monster slot's step when a teleport tile is uncovered: the figure stands on the tile.
    void ShowSETeleport(Location& _location, const SpecialEncounter& _se);
    // Floor set-up: the figure stops and hides.
    void ResetAll();
    void StopTeleportAnimation();

    // Null when the scene has no clip or effect of that name.
    AudioClipRef SpellSound(const std::string& name) const;
    Node* SpellEffect(const std::string& name) const;
};

}  // namespace ashgrove
