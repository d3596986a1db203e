#pragma once
// The SDK package's constants and the hand-over of its build switches to the build.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace SDK {

class SDKTools {
public:
    static constexpr const char* packageName = "SDK Tools";
    static constexpr const char* version = "1.0.7";
    // Placeholder of the currency code in the feeds address.
    static constexpr const char* currencyCodePlaceholder = "[isoCurrencyCode]";

    // The address template of the currency feeds, from "/SDKTools/currencyFeedsUrl" of the settings.
    static std::string currencyFeedsUrl();

    // Every switch the SWITCH files of sdk/ declare: the build defines each of them, as 1 when it is in
    // the list and as 0 otherwise.
    static std::span<const std::string_view> KnownSwitches();

    // Writes the switch list for the build configuration: {"defines": [...]}. False, with an error line
    // and the file left as it was, when a switch in the list is not known or the file cannot be written.
    static bool CompileScriptingDefines(const std::filesystem::path& switchesFile);
    // resources/SDKTools/Switches.json
    static std::filesystem::path DefaultSwitchesFile();
};

}  // namespace SDK
