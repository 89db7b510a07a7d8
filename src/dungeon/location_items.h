#pragma once
// The overlay of one tile: drawn above the whole tile layer at the tile's position, it carries
// the monster's number texts so that neighbouring tiles never cover them.
#include "platform/node.h"

namespace ashgrove {

struct LocationItems {
    NodeRef root;
    NodeRef monsterStrengthText, monsterHPText, redText;
    NodeRef statsRoot;
    NodeRef monsterStatsAnim;  // node with the Animator of the stats' emphasis
    NodeRef SEImage;
    bool assigned = false;

    // Clears `assigned`, hides the stats and rewinds their emphasis.
    void Reset();
};

}  // namespace ashgrove
