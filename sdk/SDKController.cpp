/*
 * Keeps one list of switches in the service registry, which the static calls read and edit in
 * place. An absent list and an empty one are different states, and only a reset returns to the
 * absent one.
 */
#include "sdk/SDKController.h"

#include <algorithm>
#include <memory>

#include "platform/engine/ServiceRegistry.h"

namespace SDK {
namespace {

// Kept in the service registry: the running engine's, or the process's for the authoring tool.
struct SwitchList {
    std::optional<std::vector<std::string>> symbols;
};

std::optional<std::vector<std::string>>& Symbols() {
    engine::ServiceRegistry& services = engine::Services();
    if (SwitchList* list = services.Find<SwitchList>()) return list->symbols;
    return services.Install(std::make_unique<SwitchList>()).symbols;
}

}  // namespace

SDKController::~SDKController() = default;

const std::optional<std::vector<std::string>>& SDKController::DefineSymbols() { return Symbols(); }

void SDKController::SetDefineSymbols(const std::string& key, bool add) {
    auto& symbols = Symbols();
    // Removal creates the list too: removing a key when there is none leaves an empty list, not an
    // absent one.
    if (!symbols) symbols.emplace();
    const auto found = std::find(symbols->begin(), symbols->end(), key);
    if (add && found == symbols->end()) symbols->push_back(key);
    if (!add && found != symbols->end()) symbols->erase(found);
}

void SDKController::ResetDefineSymbols() { Symbols().reset(); }

}  // namespace SDK
