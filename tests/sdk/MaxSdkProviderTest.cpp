// The mediation adapter: what it tells the service at initialisation, which formats it serves, its
// callback table, the error texts and the revenue of an impression.
#include <gtest/gtest.h>

#include "support/AdsWorld.h"
#include "sdk/ads/providers/MaxSdkProvider.h"

using engine::AdErrorInfo;
using engine::AdFormat;
using engine::AdWaterfallInfo;
using SDK::Monetization::Ads::AdType;
using SDK::Monetization::Ads::AdTypeName;
using SDK::Monetization::Ads::Revenue;
using SDK::Monetization::Ads::Providers::MaxSdkProvider;
using testsupport::AdsWorld;

namespace {

// Builds on AdsWorld for the running engine and the fake service, but never calls Start, so the
// calls list holds just what this separately added provider does. The handlers capture this, so
// the world has to stay where it was constructed.
struct ProviderWorld : AdsWorld {
    MaxSdkProvider* provider = nullptr;
    std::vector<std::string> events;
    std::vector<Revenue> revenues;
    std::vector<engine::Connection> connections;

    // Unit ids "u0" .. "u5" by format; an empty entry leaves that format out.
    void Initialize(std::array<std::string, 6> units = {"u0", "u1", "u2", "u3", "u4", "u5"}, bool isTest = false) {
        // The ids go in by the numeric order of the formats: u0 app open, u1 banner, u2
        // interstitial, u3 rewarded, u4 rewarded interstitial, u5 MRec. The table test relies on
        // this when it turns a format into its unit id.
        provider = engine().scene().CreateObject("Provider")->AddComponent<MaxSdkProvider>();
        // Makes one handler per event, each writing "what type unit", for example "load Banner
        // u1". The pointer in what may be captured because the callers pass string literals.
        auto record = [this](const char* what) {
            return [this, what](AdType type, std::string unit) {
                events.push_back(std::string(what) + " " + AdTypeName(type) + " " + unit);
            };
        };
        // The handlers are connected before the provider's Initialize, so an event raised during
        // that call would be recorded too.
        connections.push_back(provider->OnLoad.Connect(record("load")));
        connections.push_back(provider->OnShow.Connect(record("show")));
        connections.push_back(provider->OnClose.Connect(record("close")));
        connections.push_back(provider->OnClick.Connect(record("click")));
        connections.push_back(provider->OnEarnReward.Connect(record("reward")));
        connections.push_back(provider->OnError.Connect([this](AdType type, std::string unit, std::string error) {
            events.push_back("error " + AdTypeName(type) + " " + unit + " " + error);
        }));
        connections.push_back(provider->OnPaid.Connect([this](AdType type, std::string unit, Revenue revenue) {
            events.push_back("paid " + AdTypeName(type) + " " + unit);
            revenues.push_back(revenue);
        }));
        connections.push_back(provider->OnInitialize.Connect([this] { events.push_back("initialized"); }));
        provider->Initialize(isTest, true, "key", {"device"}, units[0], units[1], units[2], units[3], units[4],
                             units[5]);
    }
};

TEST(MaxSdkProvider, InitialisationTellsTheServiceInOrderAndKeepsItsOwnTestFlagOff) {
    for (bool isTest : {false, true}) {
        ProviderWorld w;
        w.Initialize({"u0", "u1", "u2", "u3", "u4", "u5"}, isTest);
        // The last entry is the sum of the colour's four components, so 0.000000 stands for a
        // fully transparent banner background.
        std::vector<std::string> expected = {"consent 1", "key key", "initialize", "banner u1", "color u1 0.000000"};
        // Index 2 puts the test devices after the key and before the initialise call. The 1 is the
        // number of device ids handed over, not a flag.
        if (isTest) expected.insert(expected.begin() + 2, "test_devices 1");
        EXPECT_EQ(w.sdk().calls, expected);
        // Passing isTest as true shows up only in the extra test_devices call; the provider's own
        // flag is false in both rounds.
        EXPECT_FALSE(w.provider->IsTest);
        // Initialize only asks the service to start. The provider counts as initialised once the
        // service's notification arrives, which the test triggers on the next line.
        EXPECT_FALSE(w.provider->IsInitialized);
        w.sdk().FinishInitialization();
        EXPECT_TRUE(w.provider->IsInitialized);
        EXPECT_EQ(w.events, (std::vector<std::string>{"initialized"}));
        EXPECT_EQ(AdsWorld::Info("OnAd MAX SDK Initialized"), 1);
    }
}

TEST(MaxSdkProvider, AFormatWithoutAUnitIdIsNeitherServedNorHeardAndAbannerlessAppCreatesNoBanner) {
    ProviderWorld w;
    w.Initialize({"u0", "", "u2", "", "u4", ""});
    w.sdk().FinishInitialization();
    EXPECT_EQ(w.provider->InitializedAdTypes(),
              (std::vector<AdType>{AdType::AppOpen, AdType::Interstitial, AdType::RewardedInterstitial}));
    // Count compares whole entries, so this looks for a banner created with the empty id.
    EXPECT_EQ(w.sdk().Count("banner "), 0);
    for (AdType type : {AdType::Banner, AdType::Rewarded, AdType::MRec}) {
        EXPECT_FALSE(w.provider->IsReady(type));
        w.provider->Request(type);
        w.provider->Show(type);
        w.provider->Hide(type);
    }
    // Raised with the empty unit these formats were given, so a handler that compared ids alone
    // would match; no event may come of it.
    w.sdk().Raise(w.Of(AdFormat::Rewarded).loaded, "", {});
    w.sdk().Raise(w.Of(AdFormat::Banner).clicked, "", {});
    EXPECT_EQ(w.events, (std::vector<std::string>{"initialized"}));
    // The total also proves that the requests, shows and hides in the loop above never reached the
    // service.
    EXPECT_EQ(w.sdk().calls.size(), 3u);  // consent, key, initialise
}

TEST(MaxSdkProvider, EveryNotificationOfTheTableReachesItsEventAndNoOther) {
    // The values index the columns of the table below, so the two must keep the same order.
    enum Kind { Loaded, LoadFailed, DisplayFailed, Hidden, Displayed, Clicked, Paid, Expanded, Collapsed, Rewarded };
    // Per format, what each notification becomes ("" for nothing), in the order of Kind.
    const std::map<AdFormat, std::array<const char*, 10>> table = {
        {AdFormat::AppOpen, {"load", "error", "error", "close", "show", "click", "paid", "", "", ""}},
        {AdFormat::Banner, {"load", "error", "", "", "", "click", "paid", "show", "close", ""}},
        {AdFormat::Interstitial, {"load", "error", "error", "close", "show", "click", "paid", "", "", ""}},
        {AdFormat::Rewarded, {"load", "error", "error", "close", "show", "click", "paid", "", "", "reward"}},
        {AdFormat::RewardedInterstitial, {"load", "error", "error", "close", "show", "click", "paid", "", "", "reward"}},
        {AdFormat::MRec, {"load", "error", "", "", "", "click", "paid", "", "", ""}},
    };
    ProviderWorld w;
    w.Initialize();
    w.sdk().FinishInitialization();
    int handlers = 0;
    const AdErrorInfo error{5, "broken", std::nullopt};
    for (const auto& [format, row] : table) {
        // Works because the unit ids were handed out in the numeric order of AdFormat: Rewarded is
        // 3 and gets u3.
        const std::string unit = "u" + std::to_string(static_cast<int>(format));
        engine::AdFormatNotifications& n = w.Of(format);
        for (int kind = Loaded; kind <= Rewarded; ++kind) {
            // Cleared for each notification, so that the size check below sees the events of this
            // one alone.
            w.events.clear();
            switch (kind) {
                case Loaded: w.sdk().Raise(n.loaded, unit, {}); break;
                case LoadFailed: w.sdk().Raise(n.loadFailed, unit, error); break;
                case DisplayFailed: w.sdk().Raise(n.displayFailed, unit, error, {}); break;
                case Hidden: w.sdk().Raise(n.hidden, unit, {}); break;
                case Displayed: w.sdk().Raise(n.displayed, unit, {}); break;
                case Clicked: w.sdk().Raise(n.clicked, unit, {}); break;
                case Paid: w.sdk().Raise(n.revenuePaid, unit, {}); break;
                case Expanded: w.sdk().Raise(n.expanded, unit, {}); break;
                case Collapsed: w.sdk().Raise(n.collapsed, unit, {}); break;
                case Rewarded: w.sdk().Raise(n.rewardReceived, unit, {}, {}); break;
            }
            const std::string expected = row[kind];
            // An empty cell is a claim as well: the notification must raise nothing, such as
            // displayed for a banner, whose show event comes from expanded instead.
            if (expected.empty()) {
                EXPECT_TRUE(w.events.empty()) << engine::AdFormatName(format) << " " << kind;
                continue;
            }
            ++handlers;
            ASSERT_EQ(w.events.size(), 1u) << engine::AdFormatName(format) << " " << kind;
            std::string text = expected + " " + engine::AdFormatName(format) + " " + unit;
            // The error was built without a waterfall, so a load failure ends with the fallback
            // text of GetError.
            if (kind == LoadFailed) text += " AdError(code: 5, message: broken) No waterfall info :(";
            if (kind == DisplayFailed) text += " broken";  // the message alone
            EXPECT_EQ(w.events[0], text);
        }
    }
    // The filled cells add up to 7 app open, 6 banner, 7 interstitial, 8 rewarded, 8 rewarded
    // interstitial and 4 MRec. A cell emptied by mistake changes this sum even if its row still
    // passes.
    EXPECT_EQ(handlers, 40);
}

TEST(MaxSdkProvider, ALoadFailureCarriesTheWaterfallWhenThereIsOne) {
    // The empty second field is printed as "test: none". The 120 ms belong to the one network
    // response, the 150 ms to the waterfall as a whole.
    AdWaterfallInfo waterfall{"main", "", {{"NetA", "no fill", 120}}, 150};
    EXPECT_EQ(MaxSdkProvider::GetError({204, "No fill", waterfall}),
              "AdError(code: 204, message: No fill) Waterfall 'main' (test: none), 150 ms: [NetA: no fill, 120 ms]");
    EXPECT_EQ(MaxSdkProvider::GetError({204, "No fill", std::nullopt}),
              "AdError(code: 204, message: No fill) No waterfall info :(");
}

TEST(MaxSdkProvider, RevenueIsRoundedToFourPlacesHalvesToEvenAndTinyAmountsAreZero) {
    // Amounts below 0.0001 become zero before any rounding, or 0.00009999 would come out as
    // 0.0001. In units of 0.0001 the halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and
    // 4.5 gives 4. A negative amount also gives zero.
    const std::pair<double, double> cases[] = {
        {0.00004, 0.0},      {0.00009999, 0.0},  {0.0001, 0.0001}, {0.00012345, 0.0001},
        {0.123456, 0.1235},  {0.00025, 0.0002},  {0.00035, 0.0004}, {0.00045, 0.0004}, {2.5, 2.5}, {-1.0, 0.0},
    };
    for (const auto& [reported, rounded] : cases) {
        EXPECT_DOUBLE_EQ(MaxSdkProvider::RoundRevenue(reported), rounded) << reported;
    }
}

TEST(MaxSdkProvider, APaidImpressionBecomesARevenueRecordWithTheCountryReadAtThatMoment) {
    ProviderWorld w;
    w.Initialize();
    w.sdk().FinishInitialization();
    // Changed after initialisation, which reported DE, so a country remembered from that moment
    // would fail the check below.
    w.sdk().country = "FR";
    w.sdk().Raise(w.Of(AdFormat::Interstitial).revenuePaid, "u2", {"u2", "Interstitial", "NetB", 0.123456});
    ASSERT_EQ(w.revenues.size(), 1u);
    const Revenue& r = w.revenues[0];
    EXPECT_EQ(r.provider, "applovin_max");
    EXPECT_EQ(r.adUnit, "u2");
    // The placement repeats the unit id and does not take the "Interstitial" from the reported
    // info.
    EXPECT_EQ(r.placement, "u2");
    EXPECT_EQ(r.countryCode, "FR");
    EXPECT_EQ(r.network, "NetB");
    EXPECT_DOUBLE_EQ(r.value, 0.1235);
    EXPECT_EQ(r.currencyCode, "USD");
}

TEST(MaxSdkProvider, ReadinessRequestsShowsAndHidesFollowTheFormat) {
    ProviderWorld w;
    w.Initialize();
    w.sdk().FinishInitialization();
    // Banner and MRec are ready although the fake's ready map is still empty; the interstitial
    // does depend on that map.
    EXPECT_TRUE(w.provider->IsReady(AdType::Banner));
    EXPECT_TRUE(w.provider->IsReady(AdType::MRec));
    EXPECT_FALSE(w.provider->IsReady(AdType::Interstitial));
    w.provider->Show(AdType::Interstitial);  // not ready: nothing
    w.sdk().ready["u2"] = true;
    EXPECT_TRUE(w.provider->IsReady(AdType::Interstitial));
    w.provider->Show(AdType::Interstitial);

    w.provider->Request(AdType::Rewarded);
    // The first request is still in flight, so this one sends no second load. Once loaded has been
    // raised, the third request does, which makes two loads in all.
    w.provider->Request(AdType::Rewarded);
    EXPECT_TRUE(w.provider->IsLoading(AdType::Rewarded));
    w.sdk().Raise(w.Of(AdFormat::Rewarded).loaded, "u3", {});
    EXPECT_FALSE(w.provider->IsLoading(AdType::Rewarded));
    w.provider->Request(AdType::Rewarded);

    // Hiding reaches the service for the banner and the MRec only. The interstitial's Hide, the
    // Destroy and the OnPause after it leave no call.
    for (AdType type : {AdType::Banner, AdType::MRec, AdType::Interstitial}) w.provider->Hide(type);
    w.provider->Destroy(AdType::Banner);
    w.provider->OnPause(true);
    const std::vector<std::string> expected = {"show Interstitial u2", "load Rewarded u3", "load Rewarded u3",
                                               "hide_banner u1", "hide_mrec u5"};
    // Skips the five start-up calls: consent, key, initialise, banner and colour.
    EXPECT_EQ(std::vector<std::string>(w.sdk().calls.begin() + 5, w.sdk().calls.end()), expected);
}

TEST(MaxSdkProvider, TheInFlightFlagOfAClosedFormatClearsOnlyAfterTheControllersReloadSoARequestLoadsAgain) {
    AdsWorld w;
    w.Start();
    // Makes the ad ready in the fake first, without which the Show below would do nothing.
    w.Load(AdFormat::Interstitial, "u-interstitial");
    w.ads().Show("DefaultInterstitial");
    w.Open(AdFormat::Interstitial, "u-interstitial");
    w.Close(AdFormat::Interstitial, "u-interstitial");  // the controller reloads, then the flag clears
    // The flag is false although the reload has just gone out, because it is cleared after the
    // controller has asked for that load.
    EXPECT_FALSE(w.provider().IsLoading(AdType::Interstitial));
    w.ads().Request("DefaultInterstitial");
    // Were the flag still set, the last request would be dropped and the count would stop at 2.
    EXPECT_EQ(w.sdk().Count("load Interstitial u-interstitial"), 3);  // start-up, the close, this request
}

}  // namespace
