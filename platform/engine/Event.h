#pragma once
// Ordered multicast notification. Listeners added while a raise is under way are not called by that
// raise; listeners removed during a raise are skipped if they have not run yet. Authored listeners
// (set up with the scene) survive RemoveAllListeners, which drops only those added at run time.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Disconnects its listener when it goes away (or on Disconnect), so a subscriber can't outlive it.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    Connection(Connection&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (auto d = std::exchange(disconnect_, nullptr)) d();
    }
    bool Connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Callback callback) { return Add(std::move(callback), false); }
    // Listeners wired with the scene; kept by RemoveAllListeners.
    ListenerId AddAuthoredListener(Callback callback) { return Add(std::move(callback), true); }

    // Scoped subscription: the listener is removed when the connection is dropped.
    [[nodiscard]] Connection Connect(Callback callback) {
        ListenerId id = AddListener(std::move(callback));
        std::weak_ptr<State> weak = state_;
        return Connection([weak, id] {
            if (auto state = weak.lock()) Remove(*state, id);
        });
    }

    void RemoveListener(ListenerId id) { Remove(*state_, id); }
    void RemoveAllListeners() {
        auto& ls = state_->listeners;
        for (auto& l : ls) {
            if (!l.authored) l.removed = true;
        }
        Compact(*state_);
    }

    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& l : state_->listeners) n += l.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) const {
        std::shared_ptr<State> state = state_;  // a callback may destroy the owner of this event
        const std::size_t count = state->listeners.size();
        ++state->raising;
        for (std::size_t i = 0; i < count && i < state->listeners.size(); ++i) {
            if (state->listeners[i].removed) continue;
            Callback callback = state->listeners[i].callback;  // survives removal during the call
            callback(args...);
        }
        --state->raising;
        Compact(*state);
    }

private:
    struct Listener {
        ListenerId id;
        Callback callback;
        bool authored;
        bool removed = false;
    };
    struct State {
        std::vector<Listener> listeners;
        ListenerId nextId = 1;
        int raising = 0;
    };

    ListenerId Add(Callback callback, bool authored) {
        ListenerId id = state_->nextId++;
        state_->listeners.push_back({id, std::move(callback), authored});
        return id;
    }
    static void Remove(State& state, ListenerId id) {
        for (auto& l : state.listeners) {
            if (l.id == id) l.removed = true;
        }
        Compact(state);
    }
    static void Compact(State& state) {
        if (state.raising > 0) return;
        std::erase_if(state.listeners, [](const Listener& l) { return l.removed; });
    }

    std::shared_ptr<State> state_;
};

// An event that only its owner raises; everyone else can only subscribe.
template <typename Owner, typename... Args>
class OwnedEvent : public Event<Args...> {
    friend Owner;
    using Event<Args...>::Invoke;
};

}  // namespace engine
