// The local ad network as the game sees it: answers on later frames after their latency, seeded fill,
// configured failures, the full-screen overlay that takes every touch, reward timings, revenue, the
// banner strip with its refresh, the advertising id and the event log.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backends/headless/HeadlessBackend.h"
#include "platform/backends/sdl/Screenshot.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Text.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "support/TempFolder.h"

using engine::AdFormat;
using engine::LocalAdNetwork;

namespace {

// Notes what the game's components would see: focus changes and the pointer.
class GameSide : public engine::Component {
public:
    std::vector<bool> focus;
    int framesHeld = 0;
    void Update() override { framesHeld += engine::Input::GetMouseButton(0) ? 1 : 0; }
    void OnApplicationFocus(bool focused) override { focus.push_back(focused); }
};

// One running game with a network under test: a headless backend steps the engine by fixed
// sixtieths of a second, and the notifications of the formats land as text lines in heard. Tests
// clear heard between phases so that an exact comparison covers one phase, while the event log
// keeps the whole run. Game time moves when a test calls Frames, Seconds or a helper built on
// them, so what a call caused shows up after stepping.
class NetworkWorld {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    explicit NetworkWorld(LocalAdNetwork::Behaviour behaviour = Quick(), uint64_t seed = 11) {
        // The log capture, screen size and input are reached through static calls, so they are put
        // into a known state before the engine starts. The size of 540 × 960 is the one the banner
        // and pixel checks count on.
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        engine::Screen::SetSize(540, 960);
        engine::Input::Reset();
        engine_ = std::make_unique<engine::Engine>(
            engine::EngineOptions{folder_.path(), {{"random", {{"seed", seed}}}}});
        backend_ = std::make_unique<engine::HeadlessBackend>(*engine_, kStep);
        net = std::make_unique<LocalAdNetwork>(std::move(behaviour));
        engine_->scene().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        game = engine_->scene().CreateObject("Game")->AddComponent<GameSide>();
        for (AdFormat format : engine::kAdFormats) Listen(format);
        connections_.push_back(net->sdkInitialized.Connect([this](engine::AdSdkConfiguration c) {
            heard.push_back("initialized " + c.countryCode);
        }));
    }
    ~NetworkWorld() {
        // The connections go first because their callbacks write into heard through this. The
        // network is reset by hand because it is declared ahead of the engine: members are
        // destroyed in reverse order, which would otherwise leave it alive after the engine is
        // gone.
        connections_.clear();
        net.reset();
        backend_.reset();
        engine_.reset();
        engine::Input::Reset();
    }

    // Short latencies, a sure fill and a two-second watch.
    static LocalAdNetwork::Behaviour Quick() {
        // The helpers below are tuned to these numbers: Ready waits 0.2 s for a start that takes
        // 0.1 s, and Loaded waits 0.6 s for a load that takes 0.5 s. Raising a latency here means
        // raising those waits too.
        LocalAdNetwork::Behaviour b;
        b.initLatencySeconds = 0.1f;
        for (auto& f : b.formats) {
            f.loadLatencySeconds = 0.5f;
            f.watchSeconds = 2.0f;
            f.revenue = 0.01;
        }
        return b;
    }

    void Frames(int n) { backend_->Steps(n); }
    // Adding 0.5 before the cast rounds to the nearest frame count, because the cast alone cuts
    // off: 0.45 s gives 27 frames and 0.2 s gives 12, even when the division lands just below the
    // whole number.
    void Seconds(double s) { Frames(static_cast<int>(s / kStep + 0.5)); }
    void Ready() {
        net->InitializeSdk();
        Seconds(0.2);
        heard.clear();
    }
    void Loaded(AdFormat format, const std::string& unit) {
        net->LoadAd(format, unit);
        Seconds(0.6);
        heard.clear();
    }

    engine::GameObject* Find(const std::string& name) const { return engine_->scene().Find(name); }
    // A press and a release over the centre of the named interface object, and the frame in which
    // what the tap caused is delivered.
    void Tap(const std::string& name) {
        // The object must exist, so tests assert on Find first where it appears late. The centre
        // is worked out once, before stepping, because the tap may remove the object: a tapped
        // close button takes its overlay with it.
        const engine::Rect r = engine::RectTransform::ScreenRectOf(*Find(name));
        const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
        backend_->SetPointer(true, centre);
        Frames(1);
        backend_->SetPointer(false, centre);
        // The first of these frames sees the release, the second delivers its notifications. A
        // whole tap therefore costs three frames, 0.05 s, of the ad's watch time.
        Frames(2);
    }
    engine::HeadlessBackend& backend() { return *backend_; }
    engine::Engine& engine() { return *engine_; }

    std::vector<engine::DeliveredEvent> Events(const std::string& kind) const {
        std::vector<engine::DeliveredEvent> found;
        for (const auto& e : engine_->eventLog().Events()) {
            if (e.service == "ads" && e.kind == kind) found.push_back(e);
        }
        return found;
    }

    std::unique_ptr<LocalAdNetwork> net;
    GameSide* game = nullptr;
    std::vector<std::string> heard;  // "<notification> <format> <unit>[ <detail>]"

private:
    // Turns the signals of one format into lines of heard. The callbacks copy name because they
    // outlive this call, whereas what may stay a bare pointer since it points at string literals,
    // which last for the whole program.
    void Listen(AdFormat format) {
        engine::AdFormatNotifications& n = net->Notifications(format);
        const std::string name = engine::AdFormatName(format);
        auto plain = [this, name](const char* what) {
            return [this, name, what](std::string unit, engine::AdInfo) { heard.push_back(std::string(what) + " " + name + " " + unit); };
        };
        connections_.push_back(n.loaded.Connect(plain("loaded")));
        connections_.push_back(n.displayed.Connect(plain("displayed")));
        connections_.push_back(n.hidden.Connect(plain("hidden")));
        connections_.push_back(n.clicked.Connect(plain("clicked")));
        connections_.push_back(n.expanded.Connect(plain("expanded")));
        connections_.push_back(n.collapsed.Connect(plain("collapsed")));
        connections_.push_back(n.revenuePaid.Connect([this, name](std::string unit, engine::AdInfo ad) {
            heard.push_back("paid " + name + " " + unit + " " + std::to_string(ad.revenue));
        }));
        connections_.push_back(n.rewardReceived.Connect(
            [this, name](std::string unit, engine::AdReward, engine::AdInfo) { heard.push_back("reward " + name + " " + unit); }));
        // The suffix tells a load that got as far as asking for fill from one that failed earlier:
        // the no-fill error carries a waterfall, the configured load error does not.
        connections_.push_back(n.loadFailed.Connect([this, name](std::string unit, engine::AdErrorInfo e) {
            heard.push_back("load_failed " + name + " " + unit + " " + e.message + (e.waterfall ? " +waterfall" : ""));
        }));
        connections_.push_back(n.displayFailed.Connect([this, name](std::string unit, engine::AdErrorInfo e, engine::AdInfo) {
            heard.push_back("display_failed " + name + " " + unit + " " + e.message);
        }));
    }

    testsupport::TempFolder folder_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    std::vector<engine::Connection> connections_;
};

using Heard = std::vector<std::string>;

TEST(LocalAdNetwork, AnswersOnALaterFrameOnceTheLatencyHasPassed) {
    NetworkWorld w;
    w.net->InitializeSdk();
    EXPECT_TRUE(w.heard.empty());
    EXPECT_FALSE(w.net->IsInitialized());
    w.Seconds(0.2);
    EXPECT_EQ(w.heard, (Heard{"initialized US"}));
    w.heard.clear();

    w.net->LoadAd(AdFormat::Interstitial, "inter");
    w.net->LoadAd(AdFormat::Interstitial, "inter");  // the load under way answers for both
    EXPECT_TRUE(w.heard.empty());
    // 27 frames reach 0.45 s of the 0.5 s latency; the six frames that follow bring it to 0.55 s,
    // and the answer falls in between.
    w.Seconds(0.45);
    EXPECT_TRUE(w.heard.empty());
    EXPECT_FALSE(w.net->IsAdReady(AdFormat::Interstitial, "inter"));
    w.Seconds(0.1);
    EXPECT_EQ(w.heard, (Heard{"loaded Interstitial inter"}));
    EXPECT_TRUE(w.net->IsAdReady(AdFormat::Interstitial, "inter"));
    EXPECT_EQ(w.net->LoadCount("inter"), 1);
    EXPECT_EQ(w.Events("load").size(), 2u);  // every call is on record
}

TEST(LocalAdNetwork, FillIsDrawnFromTheSeededSourceSoARunRepeats) {
    // Plays 24 loads in a fresh world and writes them down as a string, 1 for a fill and 0 for
    // none. The seed enters through the engine's settings, so two worlds with the same seed must
    // draw the same string.
    auto pattern = [](uint64_t seed) {
        LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
        b.format(AdFormat::Rewarded).fill = 0.5f;
        NetworkWorld w(b, seed);
        w.Ready();
        std::string fills;
        for (int i = 0; i < 24; ++i) {
            w.heard.clear();
            w.net->LoadAd(AdFormat::Rewarded, "rewarded");
            w.Seconds(0.6);
            EXPECT_EQ(w.heard.size(), 1u);
            fills += w.heard[0].rfind("loaded", 0) == 0 ? '1' : '0';
            if (fills.back() == '0') {
                EXPECT_EQ(w.heard[0], "load_failed Rewarded rewarded No fill +waterfall");
            }
        }
        return fills;
    };
    const std::string first = pattern(5);
    EXPECT_EQ(pattern(5), first);
    // With a fill of 0.5 both outcomes have to turn up, or equal strings would prove nothing: a
    // source stuck on one answer would repeat as well.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
}

TEST(LocalAdNetwork, ConfiguredFailuresReachTheGameWithTheirMessages) {
    LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
    b.format(AdFormat::AppOpen).loadError = "network timeout";
    b.format(AdFormat::Interstitial).displayError = "activity gone";
    NetworkWorld w(b);
    w.Ready();
    w.net->LoadAd(AdFormat::AppOpen, "open");
    w.Seconds(0.6);
    EXPECT_EQ(w.heard, (Heard{"load_failed AppOpen open network timeout"}));  // failed before any waterfall

    w.Loaded(AdFormat::Interstitial, "inter");
    w.net->ShowAd(AdFormat::Interstitial, "inter");
    w.net->ShowAd(AdFormat::Rewarded, "never-loaded");
    EXPECT_TRUE(w.heard.empty());
    w.Frames(1);
    EXPECT_EQ(w.heard, (Heard{"display_failed Interstitial inter activity gone",
                              "display_failed Rewarded never-loaded The ad is not ready"}));
    EXPECT_EQ(w.Find("AdOverlay"), nullptr);
}

TEST(LocalAdNetwork, AFullScreenAdIsAnOverlayThatTakesEveryTouchUntilItsCloseButtonIsTapped) {
    NetworkWorld w;
    w.Ready();
    w.Loaded(AdFormat::Interstitial, "inter");
    w.net->ShowAd(AdFormat::Interstitial, "inter");
    ASSERT_NE(w.Find("AdOverlay"), nullptr);
    EXPECT_EQ(w.Find("AdCloseButton"), nullptr);  // only after the watch time
    EXPECT_EQ(w.Find("AdFormat")->GetComponent<engine::Text>()->text, "Interstitial");
    EXPECT_EQ(w.Find("AdUnit")->GetComponent<engine::Text>()->text, "inter");
    EXPECT_EQ(w.Find("AdCountdown")->GetComponent<engine::Text>()->text, "Ad · 2 s");
    EXPECT_TRUE(w.heard.empty());
    w.Frames(1);
    EXPECT_EQ(w.heard, (Heard{"displayed Interstitial inter", "paid Interstitial inter 0.010000"}));
    EXPECT_EQ(w.game->focus, (std::vector<bool>{false}));
    EXPECT_FALSE(w.net->IsAdReady(AdFormat::Interstitial, "inter"));  // shown once

    w.heard.clear();
    w.Tap("AdClickArea");
    EXPECT_EQ(w.heard, (Heard{"clicked Interstitial inter"}));
    EXPECT_EQ(w.game->framesHeld, 0);  // the game never saw the finger

    // One frame and a three-frame tap have passed already, so another 120 frames carry the ad
    // beyond its two-second watch and the button is there.
    w.Seconds(2.0);
    ASSERT_NE(w.Find("AdCloseButton"), nullptr);
    w.heard.clear();
    w.Tap("AdCloseButton");
    EXPECT_EQ(w.Find("AdOverlay"), nullptr);
    EXPECT_EQ(w.heard, (Heard{"hidden Interstitial inter"}));
    EXPECT_EQ(w.game->focus, (std::vector<bool>{false, true}));

    // With the ad gone, the game has the pointer again.
    w.backend().SetPointer(true, {10, 10});
    w.Frames(2);
    EXPECT_EQ(w.game->framesHeld, 2);
}

TEST(LocalAdNetwork, RewardsArriveBeforeTheCloseAfterItOrNever) {
    // What must have arrived by the end of the closing tap, and what must follow within about a
    // second of it; an empty second list means that nothing more may come.
    struct Case {
        LocalAdNetwork::RewardTiming timing;
        Heard atClose;
        Heard secondLater;
    };
    const Case cases[] = {
        {LocalAdNetwork::RewardTiming::BeforeClose, {"reward Rewarded rw", "hidden Rewarded rw"}, {}},
        {LocalAdNetwork::RewardTiming::AfterClose, {"hidden Rewarded rw"}, {"reward Rewarded rw"}},
        {LocalAdNetwork::RewardTiming::Never, {"hidden Rewarded rw"}, {}},
    };
    for (const Case& c : cases) {
        LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
        b.format(AdFormat::Rewarded).reward = c.timing;
        b.format(AdFormat::Rewarded).rewardDelaySeconds = 1.0f;
        b.focusChanges = false;
        NetworkWorld w(b);
        w.Ready();
        w.Loaded(AdFormat::Rewarded, "rw");
        w.net->ShowAd(AdFormat::Rewarded, "rw");
        w.Frames(1);
        w.heard.clear();
        w.Seconds(2.1);
        w.Tap("AdCloseButton");
        EXPECT_EQ(w.heard, c.atClose);
        w.heard.clear();
        // The reward delay is 1 s from the close. The 54 frames here plus the last ones of the tap
        // stay under 60, so even the AfterClose case is silent; the next 12 frames go past it.
        w.Seconds(0.9);
        EXPECT_TRUE(w.heard.empty());
        w.Seconds(0.2);
        EXPECT_EQ(w.heard, c.secondLater);
        EXPECT_TRUE(w.game->focus.empty());  // the setting is off
    }
}

TEST(LocalAdNetwork, AnAdClosesByItselfAfterTheAutoCloseTime) {
    LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
    b.autoCloseSeconds = 3.0f;
    NetworkWorld w(b);
    w.Ready();
    w.Loaded(AdFormat::AppOpen, "open");
    w.net->ShowAd(AdFormat::AppOpen, "open");
    w.Seconds(2.5);
    // After 2.5 s of the 3 s half a second is left and shown as 1, so the countdown rounds up. The
    // watch time of 2 s is over by now and the text has switched to the automatic close.
    EXPECT_EQ(w.Find("AdCountdown")->GetComponent<engine::Text>()->text, "Closes in 1 s");
    w.Seconds(0.6);
    EXPECT_EQ(w.Find("AdOverlay"), nullptr);
    EXPECT_EQ(w.Events("hidden").size(), 1u);
}

TEST(LocalAdNetwork, EveryImpressionPaysItsRevenueWithNetworkAndCountry) {
    LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
    b.countryCode = "BR";
    b.format(AdFormat::Interstitial).network = "NetZ";
    b.format(AdFormat::Interstitial).revenue = 0.123456;
    NetworkWorld w(b);
    w.Ready();
    w.Loaded(AdFormat::Interstitial, "inter");
    w.net->ShowAd(AdFormat::Interstitial, "inter");
    w.Frames(1);
    const auto paid = w.Events("revenue");
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].name, "Interstitial");
    EXPECT_EQ(paid[0].params["network"], "NetZ");
    EXPECT_EQ(paid[0].params["country"], "BR");
    EXPECT_DOUBLE_EQ(paid[0].params["value"].get<double>(), 0.123456);
    EXPECT_EQ(w.net->SdkConfiguration().countryCode, "BR");
}

TEST(LocalAdNetwork, TheBannerIsAStripAtTheBottomThatShowsWhenAskedAndRefreshesWhileItShows) {
    LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
    b.bannerRefreshSeconds = 10.0f;
    NetworkWorld w(b);
    w.net->CreateBanner("banner", engine::BannerPosition::BottomCenter);  // before the service is up
    w.net->InitializeSdk();
    // The banner was requested before the start, so its load can begin once the service is up: 0.1
    // s for the start and 0.5 s for the load fit into 0.7 s.
    w.Seconds(0.7);
    EXPECT_EQ(w.heard, (Heard{"initialized US", "loaded Banner banner"}));
    EXPECT_FALSE(w.net->IsBannerVisible());
    EXPECT_EQ(w.net->BannerHeightPixels(), 0.0f);

    w.heard.clear();
    w.net->ShowAd(AdFormat::Banner, "banner");
    w.Frames(1);
    EXPECT_TRUE(w.net->IsBannerVisible());
    EXPECT_EQ(w.net->BannerHeightPixels(), 90.0f);
    const engine::Rect strip = engine::RectTransform::ScreenRectOf(*w.Find("AdBanner"));
    // Screen coordinates grow upwards from the bottom left, so a y of 0 puts the strip on the
    // bottom edge; its width is the full 540 pixels of the screen.
    EXPECT_EQ(strip.y, 0.0f);
    EXPECT_EQ(strip.width, 540.0f);
    EXPECT_EQ(w.heard, (Heard{"paid Banner banner 0.010000"}));
    w.net->ShowAd(AdFormat::Banner, "banner");  // the same creative pays once
    w.Frames(1);
    EXPECT_EQ(w.heard.size(), 1u);

    w.heard.clear();
    // The first load landed about 0.6 s into the test and the next one is due 10.5 s later, at
    // about 11.1 s. This wait ends near 11.3 s, long before a second refresh, so exactly one load
    // and one payment are heard.
    w.Seconds(10.6);  // the refresh starts 10 s after the last load and takes its latency
    EXPECT_EQ(w.heard, (Heard{"loaded Banner banner", "paid Banner banner 0.010000"}));

    w.net->HideBanner("banner");
    EXPECT_EQ(w.net->BannerHeightPixels(), 0.0f);
    w.heard.clear();
    w.Seconds(21.0);
    EXPECT_TRUE(w.heard.empty());  // a hidden banner does not refresh
}

TEST(LocalAdNetwork, ATappedBannerOpensTheAdvertisersPageUntilItIsClosed) {
    NetworkWorld w;
    w.net->CreateBanner("banner", engine::BannerPosition::BottomCenter);
    w.Ready();
    w.Seconds(0.6);
    w.net->ShowAd(AdFormat::Banner, "banner");
    w.Frames(1);
    w.heard.clear();
    w.Tap("AdBanner");
    EXPECT_EQ(w.heard, (Heard{"clicked Banner banner", "expanded Banner banner"}));
    ASSERT_NE(w.Find("AdCloseButton"), nullptr);
    w.heard.clear();
    w.Tap("AdCloseButton");
    EXPECT_EQ(w.heard, (Heard{"collapsed Banner banner"}));
}

TEST(LocalAdNetwork, RecordsConsentTestDevicesAndTheAdvertisingIdOrWhyItFailed) {
    LocalAdNetwork::Behaviour b = NetworkWorld::Quick();
    NetworkWorld w(b);
    w.net->SetHasUserConsent(false);
    w.net->SetTestDeviceAdvertisingIdentifiers({"a", "b"});
    w.net->SetSdkKey("secret-key");
    const engine::AdvertisingIdInfo id = w.net->ReadAdvertisingId();
    EXPECT_TRUE(id.available);
    EXPECT_EQ(id.id, b.advertisingId);
    // The network reads its behaviour at the moment of the call, so a test can change the public
    // member on a running world. The local b stays a separate copy, which is why it could serve as
    // the expected value above.
    w.net->behaviour.advertisingIdError = "limit ad tracking";
    const engine::AdvertisingIdInfo failed = w.net->ReadAdvertisingId();
    EXPECT_FALSE(failed.available);
    EXPECT_EQ(failed.error, "limit ad tracking");

    EXPECT_EQ(w.Events("consent")[0].params["consent"], false);
    EXPECT_EQ(w.Events("test_devices")[0].params["devices"], nlohmann::json({"a", "b"}));
    EXPECT_EQ(w.Events("advertising_id")[1].name, "failed");
    for (const auto& e : w.engine().eventLog().Events()) EXPECT_EQ(e.params.dump().find("secret-key"), std::string::npos);
}

TEST(LocalAdNetwork, AGoneNetworkAnswersNothing) {
    NetworkWorld w;
    w.Ready();
    w.net->LoadAd(AdFormat::Interstitial, "inter");
    // The load is still 0.5 s from its answer when the network goes. The engine and its log live
    // on, so the wait would expose a late answer from the destroyed object.
    w.net.reset();
    w.Seconds(1.0);
    EXPECT_TRUE(w.Events("loaded").empty());
}

TEST(LocalAdNetwork, TheBehaviourComesFromTheSettingsAndBadValuesKeepTheirDefaults) {
    // The default entry is laid under the formats before their own entries, which is why
    // Interstitial, absent here, still gets a fill of 0.25. Bad values are mixed in by kind: out
    // of range, wrong type and an unknown word.
    const nlohmann::json section = {
        {"countryCode", "JP"},
        {"autoCloseSeconds", 4},
        {"bannerHeight", -3},
        {"formats",
         {{"default", {{"fill", 0.25}, {"network", "Everyone"}}},
          {"Rewarded", {{"reward", "afterClose"}, {"rewardDelaySeconds", 1.5}, {"fill", 7}}},
          {"Banner", {{"loadLatencySeconds", "slow"}}},
          {"MRec", {{"reward", "sometimes"}}}}},
    };
    engine::Log::SetConsoleEnabled(false);
    engine::Log::ClearCapture();
    const auto b = LocalAdNetwork::Behaviour::FromJson(section);
    const LocalAdNetwork::Behaviour defaults;
    EXPECT_EQ(b.countryCode, "JP");
    EXPECT_EQ(b.autoCloseSeconds, 4.0f);
    EXPECT_EQ(b.bannerHeight, defaults.bannerHeight);
    EXPECT_EQ(b.format(AdFormat::Interstitial).fill, 0.25f);
    EXPECT_EQ(b.format(AdFormat::Interstitial).network, "Everyone");
    // The refused 7 falls back to the 0.25 of the default entry and not to the built-in value.
    EXPECT_EQ(b.format(AdFormat::Rewarded).fill, 0.25f);
    EXPECT_EQ(b.format(AdFormat::Rewarded).reward, LocalAdNetwork::RewardTiming::AfterClose);
    EXPECT_EQ(b.format(AdFormat::Rewarded).rewardDelaySeconds, 1.5f);
    EXPECT_EQ(b.format(AdFormat::Banner).loadLatencySeconds, defaults.format(AdFormat::Banner).loadLatencySeconds);
    for (const char* warning : {"Setting /adNetwork/bannerHeight must lie between 1 and 960; using 90",
                                "Setting /adNetwork/formats/Rewarded/fill must lie between 0 and 1; using 0.25",
                                "Setting /adNetwork/formats/Banner/loadLatencySeconds has the wrong type; using the default",
                                "Setting /adNetwork/formats/MRec/reward must be beforeClose, afterClose or never; 'sometimes' is neither"}) {
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, warning)) << warning;
    }
}

// The pixel at a fraction of the picture, x from the left and y from the top.
SDL_Color PixelAt(SDL_Surface* surface, float x, float y) {
    // The cast cuts down to a whole pixel, so fractions must stay below 1: at 540 × 960 the point
    // (0.1, 0.99) is pixel (54, 950), while 1.0 would land outside.
    const int px = static_cast<int>(x * static_cast<float>(surface->w));
    const int py = static_cast<int>(y * static_cast<float>(surface->h));
    Uint32 value = 0;
    // Rows are pitch bytes apart, which can be more than width times four, and a pixel is taken to
    // be four bytes. Copying with memcpy avoids reading a Uint32 from raw bytes by a cast, and
    // SDL_GetRGBA then sorts out the channel order from the surface's format.
    std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + py * surface->pitch + px * 4, 4);
    SDL_Color c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// Allows two steps per channel, enough to absorb rounding between float colours and bytes. The
// place is printed on failure because the failing statement is the same whichever point was wrong.
void ExpectColour(SDL_Color c, int r, int g, int b, const char* where) {
    EXPECT_NEAR(c.r, r, 2) << where;
    EXPECT_NEAR(c.g, g, 2) << where;
    EXPECT_NEAR(c.b, b, 2) << where;
}

TEST(LocalAdNetwork, PicturesShowTheBannerAtTheBottomAndAFullScreenAdAboveEverything) {
    const std::filesystem::path pictures = std::filesystem::path(PENSTROKE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(pictures);
    NetworkWorld w;
    w.net->CreateBanner("penstroke-banner", engine::BannerPosition::BottomCenter);
    w.Ready();
    w.Seconds(0.6);
    // The scene as it looks now, kept as a file to look at.
    auto picture = [&](const char* file) {
        w.Frames(1);
        EXPECT_TRUE(engine::SaveHeadlessScreenshot(w.engine().scene(), pictures / file));
        return engine::RenderSceneToSurface(w.engine().scene());
    };
    w.net->ShowAd(AdFormat::Banner, "penstroke-banner");
    const engine::SurfacePtr banner = picture("ad-banner-strip.png");
    ASSERT_TRUE(banner);
    ExpectColour(PixelAt(banner.get(), 0.1f, 0.99f), 51, 158, 219, "the banner's creative");
    ExpectColour(PixelAt(banner.get(), 0.5f, 0.5f), 0, 0, 0, "the empty scene above it");

    w.Loaded(AdFormat::Interstitial, "penstroke-interstitial");
    w.net->ShowAd(AdFormat::Interstitial, "penstroke-interstitial");
    const engine::SurfacePtr shown = picture("ad-interstitial-overlay.png");
    ASSERT_TRUE(shown);
    ExpectColour(PixelAt(shown.get(), 0.1f, 0.5f), 245, 184, 51, "the creative");
    ExpectColour(PixelAt(shown.get(), 0.03f, 0.5f), 10, 13, 23, "the backdrop");
    // The same point showed the banner's colour before, so the backdrop here proves that the
    // overlay is drawn above the strip. The checks at 0.1 and 0.03 of the width, pixels 54 and 16,
    // lie on either side of the creative's left edge.
    ExpectColour(PixelAt(shown.get(), 0.1f, 0.99f), 10, 13, 23, "the backdrop over the banner");
}

}  // namespace
