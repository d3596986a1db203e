// The build switches written by the authoring tool from the shipped settings and a settings file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

struct ToolRun {
    int status;
    std::string output;
    std::string switches;  // the written file
};

class AuthorApplySdk : public ::testing::Test {
protected:
    // Runs `penstroke-author apply-sdk` with the settings over the shipped ones, on the folder's switch file.
    ToolRun Apply(const json& settings) {
        std::ofstream(dir / "settings.json") << settings.dump();
        const auto output = dir / "out.txt";
        const std::string command = std::string(PENSTROKE_BINARY_DIR) + "/penstroke-author apply-sdk --settings " +
                                    (dir / "settings.json").string() + " --switches " + switches().string() + " > " +
                                    output.string() + " 2>&1";
        const int raw = std::system(command.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, engine::ReadTextFile(output).value_or(""),
                engine::ReadTextFile(switches()).value_or("")};
    }
    std::filesystem::path switches() const { return dir / "Switches.json"; }
    static json Defines(const ToolRun& run) { return json::parse(run.switches, nullptr, false).value("defines", json()); }
    static bool Has(const ToolRun& run, const std::string& name) {
        const json defines = Defines(run);
        return std::find(defines.begin(), defines.end(), name) != defines.end();
    }

    testsupport::TempFolder dir;
};

TEST_F(AuthorApplySdk, TwiceGivesTheSameFile) {
    const ToolRun first = Apply(json::object());
    const ToolRun second = Apply(json::object());
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    ASSERT_TRUE(Defines(first).is_array()) << first.switches;
    EXPECT_EQ(first.switches, second.switches);
}

TEST_F(AuthorApplySdk, SwitchingTheAdProviderSwapsItsSwitch) {
    const ToolRun admob = Apply({{"ads", {{"provider", "AdMob"}}}});
    ASSERT_EQ(admob.status, 0) << admob.output;
    EXPECT_TRUE(Has(admob, "SDK_ADMOB"));
    EXPECT_FALSE(Has(admob, "SDK_APPLOVINMAX"));

    const ToolRun max = Apply({{"ads", {{"provider", "ApplovinMAX"}}}});
    ASSERT_EQ(max.status, 0) << max.output;
    EXPECT_FALSE(Has(max, "SDK_ADMOB"));
    EXPECT_TRUE(Has(max, "SDK_APPLOVINMAX"));
    EXPECT_NE(max.output.find("Ad provider: ApplovinMAX"), std::string::npos) << max.output;
}

// Every switch the shipped settings turn off is already absent, and every one they turn on is there, in
// an order of the author's: the file comes back as it was.
TEST_F(AuthorApplySdk, RemovingAbsentSwitchesChangesNothing) {
    ASSERT_EQ(Apply(json::object()).status, 0);
    json written = json::parse(engine::ReadTextFile(switches()).value_or(""), nullptr, false);
    ASSERT_TRUE(written.is_object());
    json& defines = written["defines"];
    std::reverse(defines.begin(), defines.end());
    std::ofstream(switches()) << written.dump(2) << "\n";
    const json before = written;

    const ToolRun again = Apply(json::object());
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(json::parse(again.switches, nullptr, false), before);
}

}  // namespace
