// Advertising in the running game with the local ad network: the banner once it has loaded.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameManager.h"
#include "platform/engine/Log.h"
#include "support/GameSession.h"
#include "support/LoopbackHttpServer.h"

using nlohmann::json;
using testsupport::GameSession;

namespace {

class AdsInGame : public ::testing::Test {
protected:
    testsupport::LoopbackHttpServer server;

    json Settings(const json& remote) {
        server.SetRoute("/remote.json", {.body = remote.dump()});
        return {{"remoteConfig", {{"url", server.Url("/remote.json")}}}};
    }
};

}  // namespace

TEST_F(AdsInGame, TheBannerIsShownOnceLoaded) {
    GameSession s(Settings({{"rate_special_level", 0}}));
    const auto logged = [](const char* text) {
        for (const auto& line : engine::Log::Captured()) {
            if (line.text.find(text) != std::string::npos) return true;
        }
        return false;
    };
    EXPECT_TRUE(s.StepUntil([&] { return logged("OnLoaded Banner"); }));
}
