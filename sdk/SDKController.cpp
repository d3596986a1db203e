/*
 * Keeps the one process-wide list of build switches, which SetDefineSymbols edits, DefineSymbols
 * exposes by reference and ResetDefineSymbols drops.
 */
#include "sdk/SDKController.h"

#include <algorithm>

namespace SDK {
namespace {

std::optional<std::vector<std::string>>& Symbols() {
    static std::optional<std::vector<std::string>> symbols;
    return symbols;
}

}  // namespace

SDKController::~SDKController() = default;

const std::optional<std::vector<std::string>>& SDKController::DefineSymbols() { return Symbols(); }

void SDKController::SetDefineSymbols(const std::string& key, bool add) {
    auto& symbols = Symbols();
    // A removal creates the list too, so after any call it is present, though possibly empty.
    if (!symbols) symbols.emplace();
    const auto found = std::find(symbols->begin(), symbols->end(), key);
    if (add && found == symbols->end()) symbols->push_back(key);
    if (!add && found != symbols->end()) symbols->erase(found);
}

void SDKController::ResetDefineSymbols() { Symbols().reset(); }

}  // namespace SDK
