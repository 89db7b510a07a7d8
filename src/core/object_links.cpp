#include "core/object_links.h"

#include "core/globals.h"

namespace ashgrove {

// Without the scene's shop rows (a test without a game scene) the ad pays nothing.
int Globals::goldWatchAd() {
    const ObjectLinks* links = ObjectLinks::instance;
    if (!links || links->goldInAps.empty()) return 0;
    return links->goldInAps[0].itemQuantity + links->goldInAps[0].bonus;
}

int Globals::gemsWatchAd() {
    const ObjectLinks* links = ObjectLinks::instance;
    if (!links || links->gemsInAps.size() < 9) return 0;
    return links->gemsInAps[8].itemQuantity;
}

}  // namespace ashgrove
