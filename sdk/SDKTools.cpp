/*
 * Checks the switches gathered by SDKController against the known ones and writes them to a JSON
 * file. The list must be complete before CompileScriptingDefines is called, as it works on a copy
 * taken at that moment.
 */
#include "sdk/SDKTools.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "sdk/KnownSwitches.h"
#include "sdk/SDKController.h"

namespace SDK {

std::string SDKTools::currencyFeedsUrl() {
    return engine::Setting<std::string>("/SDKTools/currencyFeedsUrl", "");
}

std::span<const std::string_view> SDKTools::KnownSwitches() { return kKnownSwitches; }

bool SDKTools::CompileScriptingDefines(const std::filesystem::path& switchesFile) {
    const auto& symbols = SDKController::DefineSymbols();
    const std::vector<std::string> defines = symbols ? *symbols : std::vector<std::string>{};
    const std::span<const std::string_view> known = KnownSwitches();
    // Every symbol is checked before anything is written, so one unknown switch leaves the whole
    // file untouched.
    for (const std::string& symbol : defines) {
        if (std::find(known.begin(), known.end(), symbol) == known.end()) {
            engine::Log::Error("Switch {0} is declared in no SWITCH file of sdk/; {1} is left as it was", symbol,
                               switchesFile.string());
            return false;
        }
    }
    // The double braces make an object with one key: switches A and B give {"defines": ["A",
    // "B"]}, and an absent list gives an empty array.
    const nlohmann::json document = {{"defines", defines}};
    if (!engine::WriteFileAtomically(switchesFile, document.dump(2) + "\n")) {
        engine::Log::Error("Cannot write the build switches to {0}", switchesFile.string());
        return false;
    }
    return true;
}

std::filesystem::path SDKTools::DefaultSwitchesFile() { return engine::Resources::Root() / "SDKTools" / "Switches.json"; }

}  // namespace SDK
