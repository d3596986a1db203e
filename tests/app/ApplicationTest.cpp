#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Resources.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

namespace {

// The environment of a run on a machine whose resolver never answers: every name look-up stalls. The
// sanitizers' runtime is then not the first library loaded, which they allow when told.
std::vector<std::string> WithoutNameResolution() {
    const char* asan = std::getenv("ASAN_OPTIONS");
    return {std::string("LD_PRELOAD=") + PENSTROKE_STALLING_RESOLVER,
            std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0"};
}

}  // namespace

// The feed host needs a name look-up that never ends: the run still ends when its scenario does, with
// its dump, the look-up left behind.
TEST(Application, ARunEndsWhileANameLookUpHangs) {
    testsupport::TempFolder dir;
    std::ofstream(dir / "settings.json")
        << R"({"SDKTools": {"currencyFeedsUrl": "https://feeds.penstroke.example/currency/[isoCurrencyCode].json"}})";
    std::ofstream(dir / "scenario.json")
        << R"({"actions": [{"frames": 120}]})";
    const int game = testsupport::StartGame({"--headless", "--data", (dir / "data").string(), "--settings",
                                             (dir / "settings.json").string(), "--script",
                                             (dir / "scenario.json").string(), "--dump", (dir / "dump.json").string()},
                                            dir / "out.txt", WithoutNameResolution());
    const std::optional<int> status = testsupport::WaitForExit(game, std::chrono::seconds(60));
    ASSERT_TRUE(status.has_value()) << "the run waited for the name look-up\n"
                                    << engine::ReadTextFile(dir / "out.txt").value_or("");
    EXPECT_EQ(*status, 0);
    const auto dump = nlohmann::json::parse(engine::ReadTextFile(dir / "dump.json").value_or(""), nullptr, false);
    ASSERT_TRUE(dump.is_object());
    EXPECT_TRUE(testsupport::DumpLogHas(dump, "info", "CurrencyConverter request: https://feeds.penstroke.example"));
    // Still resolving when the run ended: no answer and no failure of the request was seen.
    EXPECT_FALSE(testsupport::DumpLogHas(dump, "warning", "Could not resolve host"));
}
