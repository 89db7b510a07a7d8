#pragma once
// The alpha rule shared by the fading components: setting alpha a gives every picture of
// `images`, text of `texts` and outline effect colour of `outlines` the alpha a, keeping red,
// green and blue. Nodes that are gone, or lack that part, are skipped.
#include <vector>

#include "platform/node.h"

namespace ashgrove {

void SetFadedAlpha(const std::vector<NodeRef>& images, const std::vector<NodeRef>& texts,
                   const std::vector<NodeRef>& outlines, float alpha);

// Shows or hides a node that may be gone.
void SetActiveIfAlive(const NodeRef& node, bool active);

}  // namespace ashgrove
