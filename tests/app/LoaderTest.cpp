// The start view played through the real start-up scene: the first-run switches, the stored choices,
// the play button's gate and the way into the game scene.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "gameplay/PrefsKeys.h"
#include "interface/Loader.h"
#include "interface/UIButton.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Toggle.h"
#include "platform/services/system/System.h"
#include "sdk/analytics/AnalyticsController.h"
#include "support/GameSession.h"

using testsupport::GameSession;

namespace {

// Plays the start view through a whole game session and checks how the switches, the play button
// and the stored values act on one another. A test changes the view by taps or by setting a switch
// directly, steps frames so that the game can react, then reads the scene, the stored values and
// the event log. A restart runs the game again on what was stored so far, so it has to follow the
// steps whose results the next start should find. Analytics reports are counted after the router
// has come up, because until then they wait in a stored record.
GameSession AtStartView() { return GameSession(nlohmann::json::object(), {}, false); }

// Looks the component up at each call, since a restart builds the scene anew. Call it only while
// the start scene is active: the result is dereferenced at once.
Loader& TheLoader(GameSession& s) { return *s.engine().scene().FindObjectOfType<Loader>(); }

// A switch is shown when its object is active.
bool Shown(GameSession& s, const std::string& name) { return s.engine().scene().Find(name) != nullptr; }

// A press and release over the centre of the object, as a finger would.
void Click(GameSession& s, const std::string& name) {
    // The object must be active here, because Find gives null for a hidden one.
    const engine::Rect r = engine::RectTransform::ScreenRectOf(*s.engine().scene().Find(name));
    // A rect at x 100 with width 40 gives 120, the same point for press and release, so the
    // pointer does not move between them.
    const engine::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // Press and release get a frame each. Set within one frame, the release would overwrite the
    // press before the game had seen it.
    s.backend().SetPointer(true, centre);
    s.Frames(1);
    s.backend().SetPointer(false, centre);
    s.Frames(1);
}

}  // namespace

TEST(Loader, AFreshInstallShowsBothSwitchesOnAndStoresThemOn) {
    GameSession s = AtStartView();
    EXPECT_EQ(s.engine().scenes().ActiveSceneName(), "Loader");
    EXPECT_TRUE(Shown(s, "TermsToggle"));
    EXPECT_TRUE(Shown(s, "ConsentToggle"));
    EXPECT_TRUE(TheLoader(s).terms->isOn());
    EXPECT_TRUE(TheLoader(s).consent->isOn());
    EXPECT_TRUE(TheLoader(s).askForConsent);
    // The fallback of -1 is neither on nor off, so a key that was never written fails the check.
    for (const char* key : {PrefsKeys::FirstStart, PrefsKeys::TermsAndPolicy, PrefsKeys::AllowConsent}) {
        EXPECT_EQ(s.prefs().GetInt(key, -1), 1) << key;
    }
    // These two are written when play is pressed, so before that they must be absent, not merely
    // 0.
    EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::AskForConsent));
    EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::TermsAccepted));
    EXPECT_TRUE(TheLoader(s).play->Interactable());
}

TEST(Loader, ConsentOffThenPlayIsStoredAndTheNextStartAsksNoMore) {
    GameSession s = AtStartView();
    Click(s, "ConsentToggle");
    EXPECT_FALSE(TheLoader(s).consent->isOn());
    ASSERT_TRUE(s.PressPlay());
    EXPECT_EQ(s.engine().scenes().ActiveSceneName(), "Game");
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::AllowConsent, -1), 0);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::TermsAndPolicy, -1), 1);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::AskForConsent, -1), 1);
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::TermsAccepted, -1), 1);

    // The restart keeps the stored values. AskForConsent, now 1, is what tells this start to leave
    // the switches hidden.
    ASSERT_TRUE(s.Restart());
    EXPECT_FALSE(TheLoader(s).askForConsent);
    EXPECT_FALSE(Shown(s, "TermsToggle"));
    EXPECT_FALSE(Shown(s, "ConsentToggle"));
    // The object is hidden and Find no longer sees it, but the component still carries the stored
    // answer.
    EXPECT_FALSE(TheLoader(s).consent->isOn());
    EXPECT_EQ(s.prefs().GetInt(PrefsKeys::AllowConsent, -1), 0);
}

TEST(Loader, PlayFollowsTheTermsSwitchFromTheNextFrame) {
    GameSession s = AtStartView();
    // Click steps a frame after the release, so the play button has had time to follow the switch
    // when it is checked.
    Click(s, "TermsToggle");
    EXPECT_FALSE(TheLoader(s).terms->isOn());
    EXPECT_FALSE(TheLoader(s).play->Interactable());
    // The tap reports success even on a dimmed button. Only the scene and the stored keys can tell
    // whether it did anything.
    ASSERT_TRUE(s.runner().Tap("PlayButton"));
    s.Frames(10);
    EXPECT_EQ(s.engine().scenes().ActiveSceneName(), "Loader");  // an inert button starts nothing
    EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::AskForConsent));

    // Set directly, without a pointer, so the frame stepped next is what carries the change to the
    // play button.
    TheLoader(s).terms->SetIsOn(true);
    s.Frames(1);
    EXPECT_TRUE(TheLoader(s).play->Interactable());
    EXPECT_TRUE(s.PressPlay());
}

TEST(Loader, TheLinksOpenTheTermsAndThePolicy) {
    GameSession s = AtStartView();
    ASSERT_TRUE(s.runner().Tap("TermsButton"));
    ASSERT_TRUE(s.runner().Tap("PolicyButton"));
    // A cast to a reference throws when the service is of another type, so the test cannot go on
    // with a wrong one.
    const auto& system = dynamic_cast<const engine::HeadlessSystemServices&>(engine::Service<engine::SystemServices>());
    // The count is asserted first because the next lines index the list, in the order of the two
    // taps.
    ASSERT_EQ(system.OpenedUrls().size(), 2u);
    EXPECT_EQ(system.OpenedUrls()[0], TheLoader(s).config.TermsUrl);
    EXPECT_EQ(system.OpenedUrls()[1], TheLoader(s).config.PolicyUrl);
    EXPECT_EQ(TheLoader(s).config.TermsUrl, "https://penstroke.example/terms-of-use");
}

TEST(Loader, TheSoundManagerAndTheControllersCarryIntoTheGameScene) {
    GameSession s = AtStartView();
    // The addresses are kept to be compared after the scene change. A second copy made by the game
    // scene would have another address and fail, even under the same name.
    const auto* sound = s.engine().scene().Find("SoundManager");
    const auto* analytics = s.engine().scene().Find("AnalyticsController");
    ASSERT_TRUE(sound && analytics);
    ASSERT_TRUE(s.PressPlay());
    EXPECT_EQ(s.engine().scene().Find("SoundManager"), sound);
    EXPECT_EQ(s.engine().scene().Find("AnalyticsController"), analytics);
    EXPECT_NE(s.engine().scene().Find("AdsController"), nullptr);
    EXPECT_NE(s.engine().scene().Find("IAPController"), nullptr);
}

namespace {

// How often the analytics service received the event of that kind in this run.
int Delivered(GameSession& s, const std::string& kind, const std::string& name) {
    int count = 0;
    for (const auto& event : s.engine().eventLog().Events()) {
        const bool analytics = event.service == "analytics" || event.service == "gameplay-analytics";
        // Both analytics services count together, each match adding 1. The kind tells apart
        // reports that share a name, such as the event and the design event of the install.
        count += analytics && event.kind == kind && event.name == name;
    }
    return count;
}

bool RouterUp(GameSession& s) {
    return s.StepUntil([] {
        // The controller may not exist in the first frames, so null counts as not yet up.
        const auto* router = SDK::Analytics::AnalyticsController::Instance();
        return router && router->IsInitialized();
    });
}

}  // namespace

TEST(Loader, TheInstallIsReportedOnceAndTheTermsAtTheFirstPlayOnly) {
    GameSession s = AtStartView();
    ASSERT_TRUE(RouterUp(s));
    // Leaves time for the waiting reports to go out, and for a wrong second one to show.
    s.Seconds(1.0f);
    EXPECT_EQ(Delivered(s, "event", "install_app"), 1);
    EXPECT_EQ(Delivered(s, "design", "install_app"), 1);
    EXPECT_EQ(Delivered(s, "event", "terms_accepted"), 0);
    EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::AskForConsent));
    // Consent is switched off before play, and the reports are still expected below.
    Click(s, "ConsentToggle");
    ASSERT_TRUE(s.PressPlay());
    EXPECT_EQ(Delivered(s, "event", "start_app"), 1);
    EXPECT_EQ(Delivered(s, "event", "terms_accepted"), 1);
    EXPECT_EQ(Delivered(s, "design", "terms_accepted"), 1);

    ASSERT_TRUE(s.Restart());
    ASSERT_TRUE(s.PressPlay());
    // Counts cover the current run only: start_app is 1 again here, not 2, and the install stays
    // at 0 because it was reported in the run before.
    EXPECT_EQ(Delivered(s, "event", "install_app"), 0);
    EXPECT_EQ(Delivered(s, "event", "start_app"), 1);
    EXPECT_EQ(Delivered(s, "event", "terms_accepted"), 0);
}

TEST(Loader, StartEventsOfARunKilledBeforeTheRouterWasUpAreReportedAtTheNextStart) {
    GameSession s = AtStartView();
    // The test depends on stopping this early. With the router up, the events would be sent and
    // nothing left for the next start.
    ASSERT_FALSE(SDK::Analytics::AnalyticsController::Instance()->IsInitialized());
    EXPECT_TRUE(s.prefs().HasKey(PrefsKeys::PendingStartEvents));
    ASSERT_TRUE(s.Restart());  // killed: this start neither writes the install again nor loses it
    ASSERT_TRUE(RouterUp(s));
    s.Frames(2);
    EXPECT_EQ(Delivered(s, "event", "install_app"), 1);
    // The record goes once it is delivered, otherwise the third start below would report the
    // install again.
    EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::PendingStartEvents));

    ASSERT_TRUE(s.Restart());
    s.Seconds(1.0f);
    EXPECT_EQ(Delivered(s, "event", "install_app"), 0) << "delivered once only";
}

TEST(Loader, AnUnreadablePendingRecordIsDroppedWithAWarning) {
    // The record is a JSON array cut off in the middle, so it cannot be parsed. It is put in place
    // before the game starts, as the start-up reads it.
    GameSession s(nlohmann::json::object(),
                  [](engine::SettingsStore& prefs) { prefs.SetString(PrefsKeys::PendingStartEvents, "[[\"event\""); },
                  false);
    ASSERT_TRUE(RouterUp(s));
    bool warned = false;
    for (const auto& line : engine::Log::Captured()) warned |= line.text.find("cannot be read and are dropped") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_FALSE(s.prefs().HasKey(PrefsKeys::PendingStartEvents));
}

// The design event of the install no longer waits on the start-up scene, which a tap before the router is
// up ends: it goes out with the other start-up reports.
TEST(Loader, APlayTapBeforeTheRouterIsUpStillSendsTheInstallDesignEvent) {
    GameSession s = AtStartView();
    ASSERT_FALSE(SDK::Analytics::AnalyticsController::Instance()->IsInitialized());
    ASSERT_TRUE(s.runner().Tap("PlayButton"));
    ASSERT_TRUE(s.StepUntil([&] { return s.engine().scenes().ActiveSceneName() == "Game"; }));
    // The router comes up with the game scene already active, so the design event cannot depend on
    // the start scene still being there.
    ASSERT_TRUE(RouterUp(s));
    s.Frames(2);
    EXPECT_EQ(Delivered(s, "design", "install_app"), 1);
    EXPECT_EQ(Delivered(s, "event", "install_app"), 1);
    EXPECT_EQ(Delivered(s, "design", "terms_accepted"), 1);
}

// After the first start the switches are hidden: terms that read as not accepted would keep play dimmed.
TEST(Loader, TermsLostOrUnreadableAfterTheFirstStartAreAskedForAgain) {
    // The text in what completes the expected warning and labels failures; damage changes the
    // stored values between the two runs.
    struct Case {
        const char* what;
        std::function<void(engine::SettingsStore&)> damage;
    } cases[] = {
        {"missing", [](engine::SettingsStore& p) { p.DeleteKey(PrefsKeys::TermsAndPolicy); }},
        {"unreadable", [](engine::SettingsStore& p) { p.SetString(PrefsKeys::TermsAndPolicy, "yes"); }},
        {"unreadable", [](engine::SettingsStore& p) { p.SetFloat(PrefsKeys::TermsAndPolicy, 1.0f); }},
        {"off", [](engine::SettingsStore& p) { p.SetInt(PrefsKeys::TermsAndPolicy, 0); }},
    };
    for (const Case& c : cases) {
        // A new session for each case keeps the damage of one out of the next.
        GameSession s = AtStartView();
        // Consent is turned off because a fresh install has it on: only then does the later check
        // tell a kept answer from a default.
        Click(s, "ConsentToggle");
        ASSERT_TRUE(s.PressPlay()) << c.what;
        ASSERT_TRUE(s.Restart(c.damage)) << c.what;
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning,
                                          std::string("Stored termsAndPolicy is ") + c.what + " after the first start"))
            << c.what;
        EXPECT_TRUE(TheLoader(s).askForConsent) << c.what;
        EXPECT_TRUE(Shown(s, "TermsToggle")) << c.what;
        EXPECT_TRUE(Shown(s, "ConsentToggle")) << c.what;
        // The switch comes back on in each case, even where the stored value was 0, so play is not
        // blocked.
        EXPECT_TRUE(TheLoader(s).terms->isOn()) << c.what;
        EXPECT_FALSE(TheLoader(s).consent->isOn()) << "the answer given before stays, " << c.what;
        EXPECT_TRUE(TheLoader(s).play->Interactable()) << c.what;
        ASSERT_TRUE(s.PressPlay()) << c.what;
        EXPECT_EQ(s.prefs().GetInt(PrefsKeys::TermsAndPolicy, -1), 1) << c.what;
        EXPECT_EQ(s.prefs().GetInt(PrefsKeys::AllowConsent, -1), 0) << c.what;
        EXPECT_EQ(Delivered(s, "event", "terms_accepted"), 0) << "reported once, at the first start; " << c.what;
    }
}
