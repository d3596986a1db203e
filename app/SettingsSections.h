#pragma once
// The top-level sections of the settings file that some part of the game reads. A section by any other
// name (a misspelt "gmae") would be ignored without a word, so the game says so once at start-up.
#include <nlohmann/json.hpp>

namespace application {

// One warning for each top-level member of the settings that no part of the game reads.
void WarnAboutUnreadSections(const nlohmann::json& settings);

}  // namespace application
