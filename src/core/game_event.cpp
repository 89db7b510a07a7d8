#include "core/game_event.h"

#include <algorithm>

namespace ashgrove {

GameEventListener::~GameEventListener() { OnDisable(); }

void GameEventListener::OnEnable() {
    if (Event) Event->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    if (Event) Event->UnregisterListener(this);
}

GameEvent::~GameEvent() {
    // Listeners that outlive the event must not unregister from freed memory.
    for (GameEventListener* l : listeners_) l->Event = nullptr;
}

void GameEvent::Raise() {
    // A response may unregister listeners (or itself): walk a copy, skipping the removed.
    const std::vector<GameEventListener*> snapshot = listeners_;
    for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it) {
        if (std::find(listeners_.begin(), listeners_.end(), *it) == listeners_.end()) continue;
        if ((*it)->Response) (*it)->Response();
    }
}

void GameEvent::RegisterListener(GameEventListener* listener) {
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

}  // namespace ashgrove
