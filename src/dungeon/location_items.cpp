#include "dungeon/location_items.h"

#include <string>

namespace ashgrove {

void LocationItems::Reset() {
    assigned = false;
    if (Node* stats = statsRoot.get()) stats->SetActive(false);
    if (Node* anim = monsterStatsAnim.get()) {
        anim->localScale = {1.0f, 1.0f, 1.0f};
        // Replaying the state it already shows would change nothing on screen. States are
        // unique: at the very first entry no names need comparing.
        if (Animator* a = anim->animator(); a != nullptr && !a->States().empty()) {
            const std::string& first = a->States().front();
            const std::string& current = a->CurrentState();
            if (&current != &first && current != first) a->Play(first);
        }
    }
}

}  // namespace ashgrove
