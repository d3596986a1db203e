#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Every reader of outside JSON goes through ParseJson: it must refuse every malformed case with an
// error line and accept every valid one, and never throw.
TEST(JsonReader, AcceptsValidAndRejectsMalformedSuiteCases) {
    const std::filesystem::path suite = std::filesystem::path(PENSTROKE_TESTDATA) / "JSONTestSuite";
    ASSERT_TRUE(std::filesystem::exists(suite));
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(suite)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const bool mustAccept = name.rfind("y_", 0) == 0;
        const bool mustReject = name.rfind("n_", 0) == 0;
        if (!mustAccept && !mustReject) continue;
        engine::Log::ClearCapture();
        auto parsed = engine::ParseJson(ReadAll(entry.path()), name);
        if (mustAccept) {
            EXPECT_TRUE(parsed.has_value()) << name;
        } else {
            EXPECT_FALSE(parsed.has_value()) << name;
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Malformed JSON in " + name)) << name;
        }
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

// Reading a document recurses once per level when it is copied or written: one nested deeper than any
// of ours is refused with a line, however small, instead of exhausting the stack.
TEST(JsonReader, RefusesDocumentsNestedDeeperThanAnyOfOurs) {
    const auto nested = [](int depth, const std::string& inside = "") {
        return std::string(static_cast<std::size_t>(depth), '[') + inside + std::string(static_cast<std::size_t>(depth), ']');
    };
    struct Case {
        std::string text;
        bool accepted;
    };
    const Case cases[] = {
        {nested(512), true},
        {nested(513), false},
        {"{\"a\":" + nested(500000) + "}", false},
        {nested(10, "\"" + std::string(2000, '[') + "\\\"[{\""), true},  // brackets in a string are text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        engine::Log::ClearCapture();
        auto parsed = engine::ParseJson(c.text, "deep document");
        EXPECT_EQ(parsed.has_value(), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error,
                                              "Malformed JSON in deep document: nested deeper than 512 levels"));
        } else {
            const nlohmann::json copy = *parsed;  // copying recurses: within the limit it must not overflow
            EXPECT_EQ(copy, *parsed);
        }
    }
}
