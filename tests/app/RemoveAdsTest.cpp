// The remove-ads purchase through the local store's confirmation overlay, in the running game: the
// reports, the flag and the hint's video badge, and the ownership found again at the next start.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/GameManager.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "support/GameSession.h"

using testsupport::GameSession;

namespace {

bool Logged(const std::string& text) {
    for (const auto& line : engine::Log::Captured()) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

int Reported(GameSession& s, const std::string& kind, const std::string& name) {
    int count = 0;
    for (const auto& event : s.Events(name)) count += event.kind == kind;
    return count;
}

// The hint button's video badge is drawn.
bool Badge(GameSession& s) {
    const engine::GameObject* badge = s.engine().scene().Find("VideoBadge");
    const auto* picture = badge ? badge->GetComponent<engine::Image>() : nullptr;
    return picture && picture->enabled();
}

}  // namespace

TEST(RemoveAds, BoughtThroughTheStoreOverlayAndFoundAgainAtTheNextStart) {
    GameSession s;
    ASSERT_TRUE(s.StepUntil([&] { return Logged("IAP check removeAds: False"); }));
    for (int level = 0; level < 3; ++level) ASSERT_TRUE(s.SolveAndMoveOn());  // past the taught levels
    EXPECT_TRUE(Badge(s)) << "the hint costs an advertisement";
    ASSERT_TRUE(s.TapWhenShown("NoAdsButton"));
    s.Frames(2);
    EXPECT_EQ(Reported(s, "event", "no_ads_open"), 1);
    EXPECT_EQ(Reported(s, "design", "no_ads_open"), 1);
    ASSERT_TRUE(s.TapWhenShown("StoreBuyButton"));
    ASSERT_TRUE(s.StepUntil([&] { return s.game().RemoveAds(); }));
    EXPECT_EQ(Reported(s, "event", "no_ads_success"), 1);
    EXPECT_TRUE(Logged("IAP No ads purchase remove_ads success"));
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::RemoveAds), 1);
    s.Frames(1);
    EXPECT_EQ(s.engine().scene().Find("NoAdsButton"), nullptr) << "the offer is gone";
    EXPECT_FALSE(Badge(s)) << "the badge follows the purchase";

    // The hint is now free: the points show at once, without an advertisement, once the store's sheet
    // has shown the purchase complete and closed.
    ASSERT_TRUE(s.StepUntil([&] { return s.engine().scene().Find("StoreOverlay") == nullptr; }));
    ASSERT_TRUE(s.TapWhenShown("HintButton"));
    s.Frames(1);
    EXPECT_TRUE(s.game().CurrentLevel()->IsPointsVisible());

    ASSERT_TRUE(s.Restart());
    ASSERT_TRUE(s.StepUntil([&] { return Logged("IAP check removeAds: True"); }));
    EXPECT_TRUE(s.StepUntil([&] { return Logged("IAP restored removeAds: True"); })) << "a phone's restore answers later";
    EXPECT_TRUE(s.game().RemoveAds());
}
