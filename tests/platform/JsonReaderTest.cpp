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
