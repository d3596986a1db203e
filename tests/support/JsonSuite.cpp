/*
 * Walks the test data folder recursively and returns the malformed JSON samples with their text,
 * ordered by file name.
 */
#include "support/JsonSuite.h"

#include <algorithm>
#include <filesystem>

#include "platform/engine/Resources.h"

namespace testsupport {

std::vector<JsonCase> JsonRejectCases() {
    const std::filesystem::path suite = std::filesystem::path(PENSTROKE_TESTDATA) / "JSONTestSuite";
    std::vector<JsonCase> cases;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".json" || !name.starts_with("n_")) continue;
        cases.push_back({name, engine::ReadTextFile(entry.path()).value_or("")});
    }
    // Directory iteration has no defined order, so sorting keeps the cases in the same order from
    // run to run.
    std::sort(cases.begin(), cases.end(), [](const JsonCase& a, const JsonCase& b) { return a.name < b.name; });
    return cases;
}

}  // namespace testsupport
