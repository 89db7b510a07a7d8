#pragma once
// The hero's values during a run, drawn on the in-dungeon stats band: hit points (the run's and
// the hero's base with the armour bonus), strength, level with the experience bar, gold and gems.
// The texts join the groups of ObjectLinks that the reward refreshes write to.
#include "platform/node.h"

namespace ashgrove {

// Builds the values under `statsBand` (the band's centre is the origin; the hero's figure stands
// in its middle) and puts the texts at the front of their ObjectLinks groups, so that picked
// treasure flies to the band during a run.
void BuildHudStats(Node& statsBand);

}  // namespace ashgrove
