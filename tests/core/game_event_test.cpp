/*
 * Checks the order in which a GameEvent calls its listeners and what happens when one of them goes
 * away at an awkward moment. The tests tie GameEventListener objects to an event, switch them with
 * OnEnable and OnDisable, and raise the event. The callbacks write to a captured string or
 * counter, which shows who ran and in what order.
 */
#include "core/game_event.h"

#include <gtest/gtest.h>

#include <string>

namespace ashgrove {
namespace {

TEST(GameEvent, RaisesLastRegisteredFirstAndIgnoresDuplicates) {
    GameEvent event;
    std::string calls;
    GameEventListener a(&event, [&] { calls += "a"; });
    GameEventListener b(&event, [&] { calls += "b"; });
    GameEventListener c(&event, [&] { calls += "c"; });
    a.OnEnable();
    b.OnEnable();
    c.OnEnable();
    b.OnEnable();  // already registered: keeps its place
    event.Raise();
    EXPECT_EQ(calls, "cba");
}

TEST(GameEvent, RaisingWithoutListenersAndUnregisteringStrangersDoNothing) {
    GameEvent event;
    event.Raise();
    GameEventListener stranger(&event, [] { FAIL() << "never registered"; });
    stranger.OnDisable();
    event.Raise();
    EXPECT_TRUE(event.Listeners().empty());
}

TEST(GameEvent, AListenerRemovedDuringRaiseIsNotCalled) {
    GameEvent event;
    std::string calls;
    GameEventListener first(&event, [&] { calls += "first"; });
    GameEventListener second(&event, [&] {
        calls += "second;";
        first.OnDisable();
    });
    // Raising runs from the last registered to the first, so second gets its turn before first and
    // unregisters it while the raise is still under way.
    first.OnEnable();
    second.OnEnable();
    event.Raise();
    EXPECT_EQ(calls, "second;");
}

TEST(GameEvent, ListenersUnregisterWhenDestroyedAndSurviveTheirEvent) {
    auto event = std::make_unique<GameEvent>();
    int calls = 0;
    {
        // The scope ends with the listener still enabled, so only its destructor can take it off
        // the event.
        GameEventListener scoped(event.get(), [&] { ++calls; });
        scoped.OnEnable();
    }
    event->Raise();
    EXPECT_EQ(calls, 0);

    GameEventListener outliving(event.get(), [&] { ++calls; });
    outliving.OnEnable();
    event.reset();
    outliving.OnDisable();  // must not touch the destroyed event
    EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace ashgrove
