#pragma once
// Builds the teleport figure and the spell effects on the floor, and the teleport and imp
// windows of the game scene, and hands their parts to the encounter objects.
#include <string>
#include <vector>

namespace ashgrove {

class Engine;
class Node;
class ImpWatchAd;
class SpecialEncounterTeleport;
class SpecialEncountersManager;

// Under the floor's root: "Teleport" (the figure, hidden) and "SpellEffects/<name>" for every
// effect name.
void BuildEncounterFigures(Node& dungeonRoot, SpecialEncountersManager& manager,
                           const std::vector<std::string>& effectNames);

// "TeleportWindow" under `parent`; its text is sized for the longest of `descriptions`.
Node& BuildTeleportWindow(Engine& engine, Node& parent, SpecialEncounterTeleport& teleport,
                          const std::vector<std::string>& descriptions);

// "ImpWatchAdWindow" under `parent`.
Node& BuildImpWindow(Engine& engine, Node& parent, ImpWatchAd& imp);

}  // namespace ashgrove
