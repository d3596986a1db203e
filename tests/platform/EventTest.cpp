/*
 * Pins down how an event treats its listeners: the order of calls, the difference between authored
 * and runtime listeners, changes made while a raise is under way, and connections that unsubscribe
 * by scope. Listeners record their calls in local variables, which the tests compare after
 * Invoke().
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"

using engine::Event;

TEST(Event, CallsListenersInSubscriptionOrderAndNothingWithoutSubscribers) {
    Event<int> event;
    event.Invoke(1);  // no subscribers: nothing happens
    std::vector<std::string> calls;
    event.AddListener([&](int v) { calls.push_back(fmt::format("a{}", v)); });
    event.AddListener([&](int v) { calls.push_back(fmt::format("b{}", v)); });
    event.Invoke(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

TEST(Event, RemoveAllListenersKeepsAuthoredOnes) {
    Event<> event;
    int authored = 0, runtime = 0;
    event.AddAuthoredListener([&] { ++authored; });
    event.AddListener([&] { ++runtime; });
    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(authored, 1);
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST(Event, MutationDuringRaiseIsWellDefined) {
    Event<> event;
    std::vector<std::string> calls;
    // Declared ahead of the first listener, which captures it by reference. The real id is
    // assigned below, before Invoke() runs that listener and reads it.
    Event<>::ListenerId second = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(second);                           // not yet run: skipped
        event.AddListener([&] { calls.push_back("added"); });  // joins the next raise
    });
    second = event.AddListener([&] { calls.push_back("second"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    calls.clear();
    // Also clears the "added" listener that joined during the raise above, which would otherwise
    // run in the next one.
    event.RemoveAllListeners();
    event.AddListener([&] { calls.push_back("self-removing"); event.RemoveAllListeners(); });
    event.AddListener([&] { calls.push_back("after"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"self-removing"}));
}

TEST(Event, ConnectionDisconnectsWhenDropped) {
    int calls = 0;
    Event<> event;
    {
        // Leaving this scope destroys the connection and removes its listener, so the second
        // Invoke() leaves the count at 1.
        engine::Connection connection = event.Connect([&] { ++calls; });
        event.Invoke();
    }
    event.Invoke();
    EXPECT_EQ(calls, 1);
    // A connection outliving its event is harmless.
    engine::Connection late;
    {
        Event<> shortLived;
        late = shortLived.Connect([] {});
    }
    late.Disconnect();
}
