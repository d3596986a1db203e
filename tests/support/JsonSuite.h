#pragma once
// The malformed cases ("n_") of the JSON test suite kept in tests/data, for every reader of outside JSON.
#include <string>
#include <vector>

namespace testsupport {

struct JsonCase {
    std::string name;  // the file name
    std::string text;
};

std::vector<JsonCase> JsonRejectCases();

}  // namespace testsupport
