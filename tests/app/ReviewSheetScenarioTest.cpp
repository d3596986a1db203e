// "Rate us" played through the executable: the rating sheet the review service draws shows in the
// picture, and the player's stars reach the event log.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/backends/sdl/PngFile.h"
#include "support/GameRun.h"
#include "support/Pixels.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;
using testsupport::PixelAt;
using testsupport::Rgba;

// The prompt after the first level, past an interstitial that closes by itself; the sheet waits for the
// player.
const json kSettings = {{"review", {{"sheetAnswer", "wait"}}},
                        {"adNetwork", {{"autoCloseSeconds", 0.5}}},
                        {"remoteConfig", {{"values", {{"app_review_initial_level", 1}}}}}};

json Scenario() {
    std::ifstream in(std::string(PENSTROKE_TESTDATA) + "/../scenarios/rate-us-review-sheet.json");
    return json::parse(in, nullptr, false);
}

std::string SheetAnswers(const json& dump) {
    std::string answers;
    for (const json& event : dump["events"]) {
        if (event["service"] == "review" && event["kind"] == "sheet_answer") {
            answers += event["name"].get<std::string>() + " " + event["params"]["stars"].dump() + ";";
        }
    }
    return answers;
}
}  // namespace

TEST(ReviewSheetScenario, RateUsShowsTheRatingSheetAndItsAnswerIsLogged) {
    const json scenario = Scenario();
    ASSERT_TRUE(scenario.is_object()) << "the scenario file cannot be read";
    testsupport::TempFolder dir;
    std::ofstream(dir / "settings.json") << kSettings.dump();
    const std::string picture = (dir / "sheet.png").string();
    const std::string flags = "--headless --size 390x844 --settings " + (dir / "settings.json").string();

    const testsupport::GameRun shown = testsupport::RunGame(dir, scenario.dump(), flags + " --screenshot " + picture, "shown");
    ASSERT_EQ(shown.status, 0) << shown.output;
    EXPECT_TRUE(testsupport::DumpLogHas(shown.dump, "info", "InAppReview request flow..."));
    EXPECT_TRUE(testsupport::DumpLogHas(shown.dump, "info", "Local review: rating sheet shown"));
    std::string error;
    const engine::SurfacePtr surface = engine::LoadPng(picture, error);
    ASSERT_TRUE(surface) << error;
    ASSERT_EQ(surface->w, 390);
    // The sheet's light card over the middle of the darkened game, its grey stars above the middle.
    const Rgba card = PixelAt(*surface, 195, 422 + 80);
    EXPECT_GT(card.r + card.g + card.b, 3 * 230) << "no light card in the middle of the picture";
    const Rgba dimmed = PixelAt(*surface, 195, 60);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 3 * 80) << "the game above the sheet is not shaded";

    json answered = scenario;
    for (const char* tap : {"ReviewStar4", "ReviewSubmitButton"}) answered["actions"].push_back({{"tap", tap}});
    answered["actions"].push_back({{"wait", 0.5}});
    testsupport::TempFolder fresh;  // a new player: the first one has answered the prompt
    const testsupport::GameRun submitted = testsupport::RunGame(fresh, answered.dump(), flags, "submitted");
    ASSERT_EQ(submitted.status, 0) << submitted.output;
    EXPECT_EQ(SheetAnswers(submitted.dump), "submit 4;");
    EXPECT_TRUE(testsupport::DumpLogHas(submitted.dump, "info", "Local review: rating sheet submitted with 4 stars"));
}
