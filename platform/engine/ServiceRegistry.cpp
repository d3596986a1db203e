/*
 * Keeps one slot per service type in install order and empties the slots from the back.
 */
#include "platform/engine/ServiceRegistry.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/services/DefaultServices.h"

namespace engine {

ServiceRegistry::Entry ServiceRegistry::Put(std::type_index type, void* service, std::shared_ptr<void> owned) {
    for (Entry& entry : entries_) {
        if (entry.type != type) continue;
        // Swapping in place keeps the slot's position. The old owner travels in the result:
        // dropping it releases the service, keeping it lets ScopedService restore it.
        Entry previous{type, std::exchange(entry.service, service), std::exchange(entry.owned, std::move(owned))};
        return previous;
    }
    entries_.push_back({type, service, std::move(owned)});
    return {type, nullptr, nullptr};
}

void ServiceRegistry::TearDown() {
    while (!entries_.empty()) {
        entries_.back().owned.reset();
        entries_.pop_back();
    }
}

ServiceRegistry& Services() {
    if (Engine::Running()) return Engine::Get().services();
    static ServiceRegistry detached;
    // A static initialiser, so the defaults are installed once.
    static const bool installed = (InstallDefaultServices(detached), true);
    (void)installed;
    return detached;
}

}  // namespace engine
