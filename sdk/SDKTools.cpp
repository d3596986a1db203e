/*
 * Hands the build switches over from the controllers to the build configuration.
 * CompileScriptingDefines pairs the fixed table of KnownSwitches with the list SDKController holds
 * at that moment and writes both as JSON, so the controllers have to set their switches before it
 * runs.
 */
#include "sdk/SDKTools.h"

#include <nlohmann/json.hpp>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "sdk/SDKController.h"

namespace SDK {

std::string SDKTools::currencyFeedsUrl() {
    return engine::Setting<std::string>("/SDKTools/currencyFeedsUrl", "");
}

const std::vector<std::string>& SDKTools::KnownSwitches() {
    // A switch that a controller sets but this table lacks would still reach "defines", without a
    // matching entry in "known".
    static const std::vector<std::string> known = {
        "SDK_MONETIZATION_IAP",
        "SDK_MONETIZATION_ADS",
        "SDK_ADMOB",
        "SDK_IRONSOURCE",
        "SDK_CLEVERADS",
        "SDK_APPLOVINMAX",
        "SDK_ADMOB_IRONSOURCE",
        "SDK_ADMOB_ADCOLONY",
        "SDK_ADMOB_APPLOVIN",
        "SDK_ADMOB_TAPJOY",
        "SDK_ADMOB_VUNGLE",
        "SDK_ADMOB_SIXTH",  // the sixth adapter of the table has no name of its own
        "SDK_ADMOB_MYRAGET",
        "SDK_ADMOB_DTEXCHANGE",
        "SDK_ADMOB_CHARTBOOST",
        "SDK_AUTO_REPORT_AD_REVENUE",
        "SDK_AUTO_REPORT_IAP_REVENUE",
        "SDK_ANALYTICS",
        "SDK_ANALYTICS_FIREBASE",
        "SDK_ANALYTICS_FACEBOOK",
        "SDK_ANALYTICS_APPMETRICA",
        "SDK_ANALYTICS_APPSFLYER",
        "SDK_ANALYTICS_GAMEANALYTICS",
        "SDK_ANALYTICS_GAMEANALYTICS_ILRD",
        "SDK_ANALYTICS_VELMORA",
        "SDK_ANALYTICS_CONVERT_AUTO_REVENUE",
    };
    return known;
}

bool SDKTools::CompileScriptingDefines(const std::filesystem::path& switchesFile) {
    const auto& symbols = SDKController::DefineSymbols();
    // The braces give a JSON object, because nlohmann reads a list of pairs that each begin with a
    // string as keys and values. An absent symbol list is written as an empty array.
    const nlohmann::json document = {
        {"known", KnownSwitches()},
        {"defines", symbols ? *symbols : std::vector<std::string>{}},
    };
    if (!engine::WriteFileAtomically(switchesFile, document.dump(2) + "\n")) {
        engine::Log::Error("Cannot write the build switches to {0}", switchesFile.string());
        return false;
    }
    return true;
}

std::filesystem::path SDKTools::DefaultSwitchesFile() { return engine::Resources::Root() / "SDKTools" / "Switches.json"; }

}  // namespace SDK
