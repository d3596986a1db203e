// The controller's life and an ad's road: initialisation in order, requests, the readiness wait, the
// show forms with their outcomes and the reward wait, and the callbacks without a placement.
#include <gtest/gtest.h>

#include <optional>

#include "platform/services/analytics/CustomKeys.h"
#include "support/AdsWorld.h"

using engine::AdFormat;
using SDK::Monetization::Ads::AdType;
using SDK::Monetization::Ads::Placement;
using SDK::Monetization::Ads::Revenue;
using testsupport::AdsWorld;

namespace {

// What a show-and-wait completed with, if it has.
struct Outcome {
    // Empty until the callback has run. EXPECT_FALSE on the optional itself therefore checks that
    // no answer has come yet, while a comparison with false needs an answer that is false.
    std::optional<bool> success;
    std::optional<bool> rewarded;
    int calls = 0;
    // The callback captures this object's address, so the Outcome must stay where it is for as
    // long as a wait may still call back.
    SDK::Monetization::Ads::AdsController::SuccessCallback Success() {
        return [this](bool s) {
            success = s;
            ++calls;
        };
    }
    SDK::Monetization::Ads::AdsController::SuccessAndRewardedCallback SuccessAndRewarded() {
        return [this](bool s, bool r) {
            success = s;
            rewarded = r;
            ++calls;
        };
    }
};

using Started = testsupport::StartedAdsWorld;

// The router handed to the controller is gone: advertising starts without it, never waiting for one.
TEST(AdsLifecycle, InitialisationWaitsForConsentThenForTheServiceEvenWithoutAnalytics) {
    AdsWorld w;
    auto& analytics = *SDK::Analytics::AnalyticsController::Instance();
    engine::GameObject::Destroy(&analytics.gameObject());
    // The destroyed object is gone only after a frame has run; the assertion after it makes sure
    // that the rest really runs without analytics.
    w.Frames(1);
    ASSERT_EQ(SDK::Analytics::AnalyticsController::Instance(), nullptr);

    w.ads().Initialize();
    EXPECT_EQ(SDK::Monetization::Ads::AdsController::Instance(), &w.ads());
    // The advertising id is already there after Initialize, before any consent is given and before
    // the adapter exists.
    EXPECT_EQ(w.ads().AdvertisingId(), "device-ad-id");
    w.Frames(3);
    EXPECT_EQ(w.ads().adProvider(), nullptr);  // no consent yet

    w.ads().SetConsent(true);
    w.Frames(2);
    ASSERT_NE(w.ads().adProvider(), nullptr);
    // The whole list is compared, so the order counts: consent and the key reach the service
    // before its start, and the banner is created and coloured after it.
    EXPECT_EQ(w.sdk().calls, (std::vector<std::string>{"consent 1", "key test-key", "initialize", "banner u-banner",
                                                       "color u-banner 0.000000"}));
    // The service has been told to start but has not answered yet; FinishInitialization below
    // plays that answer.
    EXPECT_FALSE(w.ads().IsInitialized());

    // Subscribers of OnInitialized still see the controller uninitialised.
    std::vector<std::string> seen;
    // The flag changes only after the subscribers have run, so a request from inside this event is
    // too early. The name form is dropped silently and the placement form warns, which is why two
    // requests give one warning.
    auto connection = w.ads().OnInitialized.Connect([&] {
        seen.push_back(w.ads().IsInitialized() ? "initialised" : "not yet");
        w.ads().Request("DefaultAppOpen");
        w.ads().Request(*w.ads().GetPlacement("DefaultAppOpen"));
    });
    w.sdk().FinishInitialization();
    EXPECT_EQ(seen, (std::vector<std::string>{"not yet"}));
    EXPECT_EQ(AdsWorld::Warnings("Cannot request AppOpen. Ads not initialized yet!"), 1);
    EXPECT_EQ(AdsWorld::Info("OnAd MAX SDK Initialized"), 1);
    EXPECT_TRUE(w.ads().IsInitialized());
    // Then every placement is requested once, those without a unit id not at all.
    for (const char* load : {"load Interstitial u-interstitial", "load Rewarded u-rewarded", "load AppOpen u-app-open"}) {
        EXPECT_EQ(w.sdk().Count(load), 1) << load;
    }
    EXPECT_EQ(w.sdk().Count("load Banner u-banner"), 0);  // a banner counts as ready and loads by itself
    // The call text ends with the unit id, which is empty for this format; hence the space at the
    // end.
    EXPECT_EQ(w.sdk().Count("load RewardedInterstitial "), 0);
}

// Calls while waiting for consent and while the service starts up: one adapter, one start of the
// service, each event reported once.
TEST(AdsLifecycle, ASecondInitializeBeforeTheServiceIsUpChangesNothing) {
    AdsWorld w;
    int ids = 0;
    auto connection = w.ads().OnGetAdvertissingId.Connect([&](std::string) { ++ids; });
    // The first two calls come while consent is still missing, the third while the service is
    // starting, so both waiting stages meet a repeated call.
    w.ads().Initialize();
    w.ads().Initialize();
    w.ads().SetConsent(true);
    w.Frames(2);
    w.ads().Initialize();
    w.sdk().FinishInitialization();
    EXPECT_EQ(ids, 1);
    EXPECT_EQ(w.ads().gameObject().GetComponents<SDK::Monetization::Ads::AdProvider>().size(), 1u);
    EXPECT_EQ(w.sdk().Count("initialize"), 1);
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), 1);

    int opens = 0;
    auto opened = w.ads().OnOpen.Connect([&](const Placement&) { ++opens; });
    w.Load(AdFormat::Interstitial, "u-interstitial");
    w.ads().Show("DefaultInterstitial");
    w.Open(AdFormat::Interstitial, "u-interstitial");
    // A second adapter on the same object would report each event of the service twice, and this
    // count would be 2.
    EXPECT_EQ(opens, 1);
}

TEST(AdsLifecycle, WithoutWaitingForConsentTheServiceStartsWithConsentFalseAndTestDevicesWhenTesting) {
    AdsWorld w(nlohmann::json{{"initializeOnSetConsent", false}, {"isTest", true}});
    w.ads().SetConsent(true);  // overwritten: this controller does not wait for it
    // No frame is run before the checks: without the wait for consent, the service gets its calls
    // within Initialize itself.
    w.ads().Initialize();
    EXPECT_EQ(w.sdk().calls[0], "consent 0");
    EXPECT_EQ(w.sdk().Count("test_devices 2"), 1);
    EXPECT_FALSE(w.provider().IsTest);
}

TEST(AdsLifecycle, AnUnreadableAdvertisingIdIsEmptyWithItsWarningAndInitialisationGoesOn) {
    AdsWorld w;
    // The read fails with a reason. The reason goes into the warning, and the event is still
    // raised once, with an empty id, so that its subscribers are not left waiting.
    w.sdk().advertisingId = {false, "", "no play services"};
    std::vector<std::string> ids;
    auto connection = w.ads().OnGetAdvertissingId.Connect([&](std::string id) { ids.push_back(id); });
    w.Start();
    EXPECT_EQ(ids, (std::vector<std::string>{""}));
    EXPECT_EQ(AdsWorld::Warnings("OnAdGetAdvertisingId  error: no play services"), 1);
    EXPECT_TRUE(w.ads().IsInitialized());
}

// The name forms and the placement forms differ before initialisation. The first stay silent and
// answer a given callback with false, while the second write a warning.
TEST(AdsLifecycle, BeforeInitialisationTheNameFormsAnswerFalseAtOnceWithoutALine) {
    AdsWorld w;
    Outcome shown, rewarded;
    std::optional<bool> ready;
    w.ads().Show("DefaultInterstitial", shown.Success());
    w.ads().Show("DefaultRewarded", rewarded.SuccessAndRewarded());
    w.ads().Request("DefaultRewarded", 3.0f, [&](bool r) { ready = r; });
    w.ads().Show("DefaultInterstitial");
    w.ads().Request("DefaultInterstitial");
    w.ads().RequestAll();
    // The answers are checked without running a frame, so they must have been given inside the
    // calls above.
    EXPECT_EQ(shown.success, false);
    EXPECT_EQ(rewarded.success, false);
    EXPECT_EQ(rewarded.rewarded, false);
    EXPECT_EQ(ready, false);
    EXPECT_TRUE(engine::Log::Captured().empty());

    w.ads().Request(w.ads().Placements()[0]);
    // The callback of this form stands for the hand-over to the service, so it must not run when
    // the show is refused.
    w.ads().Show(w.ads().Placements()[0], [] { ADD_FAILURE() << "no hand-over before initialisation"; });
    EXPECT_EQ(AdsWorld::Warnings("Cannot request Interstitial. Ads not initialized yet!"), 1);
    EXPECT_EQ(AdsWorld::Warnings("Cannot show Interstitial. Ads not initialized yet!"), 1);
    EXPECT_EQ(w.ads().GetAdUnit(AdType::Banner), "");  // no adapter yet: nothing to crash on
}

TEST(AdsLifecycle, AnUnknownPlacementWarnsRaisesItsEventAndAnswersFalse) {
    Started w;
    std::vector<std::string> missing;
    auto connection = w.ads().OnGetNullPlacement.Connect([&](std::string name) { missing.push_back(name); });
    Outcome shown;
    // IsReady and Show each look the name up, and each failed lookup raises the event and warns,
    // which gives two of both below.
    EXPECT_FALSE(w.ads().IsReady("Nowhere"));
    w.ads().Show("Nowhere", shown.Success());
    EXPECT_EQ(shown.success, false);
    EXPECT_EQ(missing, (std::vector<std::string>{"Nowhere", "Nowhere"}));
    EXPECT_EQ(AdsWorld::Warnings("Placement 'Nowhere' not found!"), 2);
}

TEST(AdsLifecycle, AShownInterstitialCompletesRightAfterItsCloseAndIsLoadedAgain) {
    Started w;
    Outcome outcome;
    std::vector<std::string> events;
    auto open = w.ads().OnOpen.Connect([&](const Placement& p) { events.push_back("open " + p.placement); });
    auto close = w.ads().OnClose.Connect([&](const Placement& p) { events.push_back("close " + p.placement); });
    w.ads().Show("DefaultInterstitial", outcome.Success());
    EXPECT_EQ(w.sdk().Count("show Interstitial u-interstitial"), 1);
    w.Open(AdFormat::Interstitial, "u-interstitial");
    // However many frames pass while the ad is on screen, the wait does not complete; it needs the
    // close.
    w.Frames(5);
    EXPECT_FALSE(outcome.success);
    w.Close(AdFormat::Interstitial, "u-interstitial");
    // The first of the two loads is the one from start-up. The second is already there before the
    // next frame, so it is issued while the close is being handled.
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), 2);  // the close's own request
    // The wait looks at the state once a frame, so the answer comes with the first frame after the
    // close and not inside it.
    w.Frames(1);
    EXPECT_EQ(outcome.success, true);
    EXPECT_EQ(events, (std::vector<std::string>{"open DefaultInterstitial", "close DefaultInterstitial"}));
    EXPECT_EQ(AdsWorld::Info("OnAdOpen: DefaultInterstitial"), 1);
    EXPECT_EQ(AdsWorld::Info("OnAdClose: DefaultInterstitial"), 1);
    EXPECT_NE(w.ads().GetPlacement("DefaultInterstitial")->lastShow, Placement::DateTime{});
}

// The reward may arrive before or after the close. After a close without one, the controller waits
// 2 s for it before it reports the failure. Success says that the ad was shown, so it is true even
// when no reward was earned.
TEST(AdsLifecycle, ARewardedShowEndsWithItsRewardOrItsFailure) {
    struct Case {
        const char* name;
        double rewardBeforeClose;  // -1: none
        double rewardAfterClose;   // seconds after the close; -1: none
        bool displayFails;
        bool success;
        bool rewarded;
        const char* event;  // "rewarded", "failed" or ""
        double endsAfterClose;
    };
    // The case without a reward is still unanswered 1.9 s after the close and ends at 2.0 s with
    // success true, rewarded false and the failed event. A reward 1 s after the close falls inside
    // that wait and ends it early. A display failure ends the wait with neither event.
    const Case cases[] = {
        {"reward 1 s after close", -1, 1.0, false, true, true, "rewarded", 1.0},
        {"reward before close", 0.5, -1, false, true, true, "rewarded", 0.0},
        {"no reward", -1, -1, false, true, false, "failed", 2.0},
        {"display failure", -1, -1, true, false, false, "", 0.0},
    };
    for (const Case& c : cases) {
        Started w;
        Outcome outcome;
        std::vector<std::string> events;
        auto ok = w.ads().OnRewarded.Connect([&](const Placement&) { events.push_back("rewarded"); });
        auto failed = w.ads().OnRewardedFailed.Connect([&](const Placement&) { events.push_back("failed"); });
        w.ads().Show("DefaultRewarded", outcome.SuccessAndRewarded());
        if (c.displayFails) {
            // The service refuses to display the ad, so no open or close follows and the answer
            // must come from this event alone.
            w.sdk().Raise(w.Of(AdFormat::Rewarded).displayFailed, "u-rewarded", {-2, "cannot show", std::nullopt}, {});
            w.Frames(1);
            EXPECT_EQ(outcome.success, c.success) << c.name;
            EXPECT_EQ(outcome.rewarded, c.rewarded) << c.name;
            EXPECT_TRUE(events.empty()) << c.name;
            continue;
        }
        w.Open(AdFormat::Rewarded, "u-rewarded");
        if (c.rewardBeforeClose >= 0) {
            w.Seconds(c.rewardBeforeClose);
            w.Reward(AdFormat::Rewarded, "u-rewarded");
        }
        w.Close(AdFormat::Rewarded, "u-rewarded");
        if (c.rewardAfterClose >= 0) {
            w.Seconds(c.rewardAfterClose);
            EXPECT_FALSE(outcome.success) << c.name;
            w.Reward(AdFormat::Rewarded, "u-rewarded");
        } else if (c.endsAfterClose > 0) {
            w.Seconds(c.endsAfterClose - 0.1);
            EXPECT_FALSE(outcome.success) << c.name << ": ends only after the reward wait";
            w.Seconds(0.1);
        }
        // A few frames of slack, so that the wait has noticed the last event whichever way the
        // case ended.
        w.Frames(4);
        EXPECT_EQ(outcome.success, c.success) << c.name;
        EXPECT_EQ(outcome.rewarded, c.rewarded) << c.name;
        // Compares the whole list, so a reward that is also reported as failed, or reported twice,
        // breaks the test.
        EXPECT_EQ(events, (std::vector<std::string>{c.event})) << c.name;
        EXPECT_EQ(outcome.calls, 1) << c.name;
    }
}

TEST(AdsLifecycle, TheResultBelongsToTheWaitedPlacementOnly) {
    Started w;
    Outcome outcome;
    w.ads().Show("DefaultInterstitial", outcome.Success());
    // Another format's error, open and reward neither end nor change the wait.
    w.sdk().Raise(w.Of(AdFormat::Rewarded).loadFailed, "u-rewarded", {204, "No fill", std::nullopt});
    // A show without a result callback does not replace the running wait, unlike a second
    // show-and-wait, which drops the first one's callback.
    w.ads().Show("DefaultRewarded");
    w.Open(AdFormat::Rewarded, "u-rewarded");
    w.Reward(AdFormat::Rewarded, "u-rewarded");
    w.Frames(3);
    EXPECT_FALSE(outcome.success.has_value());
    w.Open(AdFormat::Interstitial, "u-interstitial");
    // Once open, a failed reload of the same format is no failure of the ad on screen.
    w.sdk().Raise(w.Of(AdFormat::Interstitial).loadFailed, "u-interstitial", {204, "No fill", std::nullopt});
    w.Frames(3);
    EXPECT_FALSE(outcome.success.has_value());
    w.Close(AdFormat::Interstitial, "u-interstitial");
    w.Frames(1);
    EXPECT_EQ(outcome.success, true);
}

// Showing the banner must not make the controller lose track of the rewarded ad on screen: the
// reward that follows still counts for the rewarded placement's wait.
TEST(AdsLifecycle, ABannerShownDuringARewardedAdKeepsItsReward) {
    Started w;
    Outcome outcome;
    w.ads().Show("DefaultRewarded", outcome.SuccessAndRewarded());
    w.Open(AdFormat::Rewarded, "u-rewarded");
    w.ads().Show("DefaultBanner");  // the banner reloaded meanwhile and the game shows it
    w.Reward(AdFormat::Rewarded, "u-rewarded");
    w.Close(AdFormat::Rewarded, "u-rewarded");
    w.Frames(4);
    EXPECT_EQ(outcome.success, true);
    EXPECT_EQ(outcome.rewarded, true);
}

// A caller gets an answer even where no ad will appear. When the gate refuses or the app-open
// window drops the show, false comes within the call; when the service stays silent, it comes once
// showWaitTimeout has passed.
TEST(AdsLifecycle, EveryShowAndWaitEnds) {
    struct Case {
        const char* name;
        bool appOpenWindow;  // nothing is handed over
        double serviceSilentFor;
        bool success;
    };
    for (const Case c : {Case{"the gate refuses", false, 0, false}, Case{"nothing handed over", true, 0, false},
                         Case{"the service never answers", false, 5.0, false}}) {
        // Sets the limit to 5 s. The silent case is checked at 4.9 s, still unanswered, and at 5.1
        // s, answered with false.
        Started w(nlohmann::json{{"showWaitTimeout", 5}});
        Outcome outcome;
        std::string placement = "DefaultInterstitial";
        if (std::string(c.name) == "the gate refuses") w.ads().EnableAd(AdType::Interstitial, false);
        if (c.appOpenWindow) {
            // The window applies only once an app-open has opened in this run, so one is shown and
            // closed first.
            w.ads().Show("DefaultAppOpen");
            w.Open(AdFormat::AppOpen, "u-app-open");
            w.Close(AdFormat::AppOpen, "u-app-open");
            // Loaded again, so that the show below is stopped by the window and not for want of an
            // ad.
            w.sdk().ready["u-app-open"] = true;
            w.ads().Show("DefaultRewarded");  // opens the window
            placement = "DefaultAppOpen";
        }
        w.ads().Show(placement, outcome.Success());
        if (c.serviceSilentFor > 0) {
            w.Seconds(c.serviceSilentFor - 0.1);
            EXPECT_FALSE(outcome.success.has_value()) << c.name;
            w.Seconds(0.2);
        }
        EXPECT_EQ(outcome.success, c.success) << c.name;
    }
}

// Only one show-and-wait runs at a time. The caller of the older one gets no answer at all, not
// even false, so it must not depend on its callback once another may have started.
TEST(AdsLifecycle, ANewerShowAndWaitDropsTheRunningOnesCallback) {
    Started w;
    Outcome first, second;
    w.ads().Show("DefaultRewarded", first.SuccessAndRewarded());
    w.ads().Show("DefaultInterstitial", second.Success());
    w.Open(AdFormat::Interstitial, "u-interstitial");
    w.Close(AdFormat::Interstitial, "u-interstitial");
    // Longer than the 2 s reward wait, which gives a leftover of the first wait time to show
    // itself.
    w.Seconds(3);
    EXPECT_EQ(first.calls, 0);
    EXPECT_EQ(second.success, true);
}

TEST(AdsLifecycle, TheReadinessWaitAnswersOnceLoadedOrWhenItsTimeIsUp) {
    struct Case {
        const char* name;
        double loadsAfter;  // -1: never
        bool ready;
        double answeredAfter;
    };
    for (const Case c : {Case{"loads after 1 s", 1.0, true, 1.0}, Case{"never loads", -1, false, 3.0}}) {
        AdsWorld w;
        w.Start();
        std::optional<bool> ready;
        // The name form with a time limit requests the ad if needed and then reports whether it
        // became ready within 3 s.
        w.ads().Request("DefaultRewarded", 3.0f, [&](bool r) { ready = r; });
        EXPECT_EQ(w.sdk().Count("load Rewarded u-rewarded"), 1);  // the start-up load is still under way
        // The case that loads is unanswered at 0.9 s, is loaded there and has its answer by 1.1 s.
        // The other is unanswered at 2.9 s and gets false by 3.1 s.
        const double until = c.loadsAfter >= 0 ? c.loadsAfter : c.answeredAfter;
        w.Seconds(until - 0.1);
        EXPECT_FALSE(ready.has_value()) << c.name;
        if (c.loadsAfter >= 0) w.Load(AdFormat::Rewarded, "u-rewarded");
        w.Seconds(0.2);
        EXPECT_EQ(ready, c.ready) << c.name;
    }
}

TEST(AdsLifecycle, ANewerReadinessWaitDropsTheRunningOnesCallback) {
    AdsWorld w;
    w.Start();
    int first = 0;
    std::optional<bool> second;
    w.ads().Request("DefaultRewarded", 3.0f, [&](bool) { ++first; });
    w.ads().Request("DefaultInterstitial", 3.0f, [&](bool r) { second = r; });
    w.Load(AdFormat::Interstitial, "u-interstitial");
    // The dropped wait's own ad loads too, and 4 s exceed its 3 s limit, so neither way of ending
    // may reach the first callback.
    w.Load(AdFormat::Rewarded, "u-rewarded");
    w.Seconds(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, true);
}

// The start-up load counts as the first request, so the three made here while it is under way add
// none.
TEST(AdsLifecycle, RequestsWhileLoadingIssueOneLoadAndUnusedFormatsNone) {
    AdsWorld w;
    w.Start();
    for (int i = 0; i < 3; ++i) w.ads().Request("DefaultInterstitial");
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), 1);
    // The failure ends the loading state; without that, the next request would be taken for a
    // repeat and issue nothing.
    w.sdk().Raise(w.Of(AdFormat::Interstitial).loadFailed, "u-interstitial", {204, "No fill", std::nullopt});
    w.ads().Request("DefaultInterstitial");  // a failed load can be requested again at once
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), 2);

    Outcome outcome;
    w.ads().Request("DefaultRewardedInterstitial");
    w.ads().Show("DefaultRewardedInterstitial", outcome.Success());
    EXPECT_EQ(outcome.success, false);
    // This placement has no unit id, so neither the request nor the show may reach the service; no
    // recorded call may name the format.
    for (const std::string& call : w.sdk().calls) EXPECT_EQ(call.find("RewardedInterstitial"), std::string::npos);
}

// A format gets its current placement from a request or a show. Without one, a click is dropped
// with a warning, while a payment is still passed on with a null placement so that the revenue is
// not lost; subscribers of OnPaid must therefore accept null.
TEST(AdsLifecycle, CallbacksOfAFormatWithoutACurrentPlacementAreReportedAndDropped) {
    Started w;
    std::vector<std::string> seen;
    auto nullCurrent = w.ads().OnGetNullCurrentPlacement.Connect(
        [&](AdType type) { seen.push_back("null " + SDK::Monetization::Ads::AdTypeName(type)); });
    auto clicked = w.ads().OnClick.Connect([&](const Placement&) { seen.push_back("click"); });
    std::vector<const Placement*> paid;
    auto revenue = w.ads().OnPaid.Connect([&](const Placement* p, const Revenue&) { paid.push_back(p); });
    // The banner was never requested nor shown, so it has no current placement.
    w.sdk().Raise(w.Of(AdFormat::Banner).clicked, "u-banner", {});
    w.sdk().Raise(w.Of(AdFormat::Banner).revenuePaid, "u-banner", testsupport::FakeAdMediation::Info("u-banner", 0.01));
    EXPECT_EQ(seen, (std::vector<std::string>{"null Banner", "null Banner"}));
    EXPECT_EQ(paid, (std::vector<const Placement*>{nullptr}));
    EXPECT_EQ(AdsWorld::Warnings("Ads: a click of Banner without a current placement is dropped"), 1);

    // The show makes this placement the banner's current one, so the same click is now raised and
    // logged under its name.
    w.ads().Show("DefaultBanner");
    w.sdk().Raise(w.Of(AdFormat::Banner).clicked, "u-banner", {});
    EXPECT_EQ(seen.back(), "click");
    EXPECT_EQ(AdsWorld::Info("OnAdClicked: DefaultBanner"), 1);
}

TEST(AdsLifecycle, ErrorsAndLoadsAreLoggedAndRaised) {
    Started w;
    std::vector<std::string> seen;
    auto error = w.ads().OnError.Connect([&](AdType type, std::string text) {
        seen.push_back(SDK::Monetization::Ads::AdTypeName(type) + ": " + text);
    });
    auto loaded = w.ads().OnLoaded.Connect([&](AdType type) { seen.push_back(SDK::Monetization::Ads::AdTypeName(type)); });
    // The error carries no waterfall, which gives the fixed ending of the expected text. The event
    // gets the format and the error text, while the log line also names the unit.
    w.sdk().Raise(w.Of(AdFormat::AppOpen).loadFailed, "u-app-open", {7, "timeout", std::nullopt});
    w.Load(AdFormat::AppOpen, "u-app-open");
    EXPECT_EQ(seen, (std::vector<std::string>{"AppOpen: AdError(code: 7, message: timeout) No waterfall info :(",
                                              "AppOpen"}));
    EXPECT_EQ(AdsWorld::Warnings(
                  "OnAdError: AppOpen u-app-open AdError(code: 7, message: timeout) No waterfall info :("),
              1);
    EXPECT_EQ(AdsWorld::Info("OnAdLoaded: AppOpen u-app-open"), 1);
    EXPECT_EQ(w.ads().GetAdUnit(AdType::AppOpen), "u-app-open");
}

TEST(AdsLifecycle, WithDebugKeysTheDiagnosticsBecomeCustomKeysOnceAnalyticsHasStarted) {
    // The second option decides whether analytics is already up when the controller looks at it.
    // The diagnostics are expected as keys only in the round where it is not.
    for (bool analyticsStartedFirst : {false, true}) {
        AdsWorld w(nlohmann::json::object(), {true, analyticsStartedFirst});
        w.Start();
        w.Frames(600);  // the analytics start-up
        ASSERT_TRUE(SDK::Analytics::AnalyticsController::Instance()->IsInitialized());
        // This and the two events after it cause one diagnostic each: an unknown placement name, a
        // failed load, and a click on a format without a current placement. The key's value is the
        // name or the format concerned.
        w.ads().IsReady("Nowhere");
        w.sdk().Raise(w.Of(AdFormat::AppOpen).loadFailed, "u-app-open", {204, "No fill", std::nullopt});
        w.sdk().Raise(w.Of(AdFormat::Banner).clicked, "u-banner", {});
        const auto keys = engine::Service<engine::CustomKeys>().All();
        const std::map<std::string, std::string> expected = {{"SDK Tools_Ads_OnGetNullPlacement", "Nowhere"},
                                                             {"SDK Tools_Ads_OnError", "AppOpen"},
                                                             {"SDK Tools_Ads_OnGetNullCurrentPlacement", "Banner"}};
        for (const auto& [key, value] : expected) {
            const auto found = keys.find(key);
            // Subscribed only when analytics finishes its start-up after the controller looked at it.
            if (analyticsStartedFirst) {
                EXPECT_EQ(found, keys.end()) << key;
            } else {
                ASSERT_NE(found, keys.end()) << key;
                EXPECT_EQ(found->second, value);
            }
        }
    }
}

TEST(AdsLifecycle, TheMediationDebuggerOpensOnlyOnceTheServiceIsUp) {
    AdsWorld w;
    w.ads().ShowMediationDebuger();
    EXPECT_EQ(AdsWorld::Warnings("OnAdShowMediationDebuger MAX SDK not initialized yet!"), 1);
    w.Start();
    w.ads().ShowMediationDebuger();
    // The count covers both calls, so a result of 1 also shows that the early one ended at its
    // warning and did not reach the service.
    EXPECT_EQ(w.sdk().Count("debugger"), 1);
}

}  // namespace
