#pragma once
// Builds the artefact powers' part of the game scene, fills the fight's artefact hook points and
// the floor's artefact slots, and gives the script harness its artefact tap and state line.
#include <string>

namespace ashgrove {

class Engine;
class Node;
class GameManager;
struct ArtefactSeams;
struct DungeonSlots;

// Call after the combat and dungeon parts are wired (it fills their hook points).
void WireArtefacts(Engine& engine, Node& gameSceneRoot, GameManager& manager);

// The fight's hook points on the artefact manager.
void WireArtefactSeams(ArtefactSeams& seams);
// The floor's artefact slots (tile taps, turns, reveals) on the artefact manager.
void WireDungeonSlots(DungeonSlots& slots);

// Taps artefact button 1 to 4 as the player would; false when there is no such button or it
// is not ready (or a fight runs).
bool TapArtefactButton(int slot);
// One line: each slot's artefact index, level, probability, strength, cool-down and readiness,
// then the waiting power, the seeing-eye count-down and the Loki bonus. Empty without a manager.
std::string ArtefactsStateText();

}  // namespace ashgrove
