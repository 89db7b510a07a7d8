#pragma once
// A small observer: listeners register with an event while they are active, and raising the
// event runs every registered listener's response, the last registered first.
#include <functional>
#include <vector>

namespace ashgrove {

class GameEvent;

class GameEventListener {
public:
    GameEventListener(GameEvent* event, std::function<void()> response)
        : Event(event), Response(std::move(response)) {}
    ~GameEventListener();
    GameEventListener(const GameEventListener&) = delete;
    GameEventListener& operator=(const GameEventListener&) = delete;

    // Called when the listener's object becomes active or inactive.
    void OnEnable();
    void OnDisable();

    GameEvent* Event;
    std::function<void()> Response;
};

class GameEvent {
public:
    GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;
    ~GameEvent();

    void Raise();
    // Registering twice, or unregistering a listener that is not registered, has no effect.
    void RegisterListener(GameEventListener* listener);
    void UnregisterListener(GameEventListener* listener);

    const std::vector<GameEventListener*>& Listeners() const { return listeners_; }

private:
    std::vector<GameEventListener*> listeners_;
};

}  // namespace ashgrove
