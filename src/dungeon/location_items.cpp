#include "dungeon/location_items.h"

namespace ashgrove {

void LocationItems::Reset() {
    assigned = false;
    if (Node* stats = statsRoot.get()) stats->SetActive(false);
    if (Node* anim = monsterStatsAnim.get()) {
        anim->localScale = {1.0f, 1.0f, 1.0f};
        // Replaying the state it already shows would change nothing on screen.
        if (Animator* a = anim->animator();
            a != nullptr && !a->States().empty() && a->CurrentState() != a->States().front()) {
            a->Play(a->States().front());
        }
    }
}

}  // namespace ashgrove
