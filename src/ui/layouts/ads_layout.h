#pragma once
// Builds the scene parts of the house ads: the full-screen video card with its count-down and
// close button, and the banner strip at the bottom of the screen.
#include "online/house_ads.h"

namespace ashgrove {

class Engine;
class Node;

// "HouseAdCard" and "HouseAdBanner" under `parent`, both hidden.
HouseAdViews BuildHouseAdViews(Engine& engine, Node& parent);

}  // namespace ashgrove
