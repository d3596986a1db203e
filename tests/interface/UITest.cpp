/*
 * Checks how the UI switches screens: ShowScreen only records a request, and a later frame closes
 * all registered screens and then opens the requested ones. The fixture builds a UI object with
 * four direct child screens and one nested deeper, then initialises it. Overrides and close
 * listeners write to one shared trace, from which the tests read the order of events, while the
 * custom keys show what was reported. Compile-time checks first make sure that the events can't be
 * raised by outsiders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/InAppReview.h"
#include "interface/NoAdsView.h"
#include "interface/RewardedTipView.h"
#include "interface/UI.h"
#include "interface/UIButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/analytics/CustomKeys.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/StartedAnalytics.h"
#include "support/TempFolder.h"

namespace {

// Whether code outside the event's owner can raise it with these arguments.
template <typename Event, typename... Args>
concept RaisableFromOutside = requires(const Event& event, Args... args) { event.Invoke(args...); };

// The argument types match the event's own, so the check turns on access and not on a call that
// would fail to compile anyway.
static_assert(!RaisableFromOutside<decltype(UI::OnOpen), UIScreen*>);
static_assert(!RaisableFromOutside<decltype(UI::OnButtonClick)>);
static_assert(!RaisableFromOutside<decltype(UIScreen::OnClose)>);
static_assert(!RaisableFromOutside<decltype(UIButton::OnClick)>);
static_assert(!RaisableFromOutside<decltype(RewardedTipView::OnClick)>);
static_assert(!RaisableFromOutside<decltype(NoAdsView::OnClick)>);
static_assert(!RaisableFromOutside<decltype(InAppReview::OnError), std::string>);
// The counter-check: a plain event can be raised from here, so the concept is not simply false for
// everything.
static_assert(RaisableFromOutside<engine::Event<UIScreen*>, UIScreen*>);

// Counts its opens and closes and writes them to a shared trace.
class TracedScreen : public UIScreen {
public:
    // May stay null, as it does for the nested screen, so Open tests it before writing.
    std::vector<std::string>* trace = nullptr;
    int opens = 0;
    int closes = 0;
    void Open() override {
        UIScreen::Open();
        ++opens;
        if (trace) trace->push_back("open " + ClassName());
    }
    // Writes nothing to the trace itself; the "closed" entries come from the OnClose listener
    // added in AddScreen.
    void Close() override {
        UIScreen::Close();
        ++closes;
    }
};
class MainScreen : public TracedScreen {};
class GameScreen : public TracedScreen {};
class RateScreen : public TracedScreen {};
class SpecialGameScreen : public GameScreen {};  // a subclass: never taken for a GameScreen
class Unregistered : public TracedScreen {};

// Asks the UI for a switch from inside its Update, the way game code does.
class Requester : public engine::Component {
public:
    UI* ui = nullptr;
    UIScreen* target = nullptr;
    void Update() override {
        // The exchange clears target before the request goes out, so one assignment leads to one
        // request and not to one per frame.
        if (target) ui->ShowScreen(std::exchange(target, nullptr), 0.0f);
    }
};

class UITest : public ::testing::Test {
protected:
    // Order matters here: the screens must hang below the UI object before Initialize looks for
    // them, and the order they are created in becomes the order of ui->screens.
    UITest() {
        uiObject = engine.scene().CreateObject("UI");
        ui = uiObject->AddComponent<UI>();
        main = AddScreen<MainScreen>("Main");
        game = AddScreen<GameScreen>("Game");
        special = AddScreen<SpecialGameScreen>("Special");
        rate = AddScreen<RateScreen>("Rate");
        // A screen one level further down is not the UI's to manage.
        engine::GameObject* holder = engine.scene().CreateObject("Holder", uiObject);
        nested = engine.scene().CreateObject("Nested", holder)->AddComponent<Unregistered>();
        ui->Initialize();
        // Initialize closes each registered screen, which has already put four "closed" lines in
        // the trace. The closes counters are not reset, so they start at 1 in the tests.
        trace.clear();
    }

    // The listener is attached before Initialize runs, so it also hears the closing done there.
    template <typename T> T* AddScreen(const std::string& name) {
        T* screen = engine.scene().CreateObject(name, uiObject)->AddComponent<T>();
        screen->trace = &trace;
        screen->OnClose.AddListener([this, screen] { trace.push_back("closed " + screen->ClassName()); });
        return screen;
    }

    void Frame() { engine.Frame(1 / 60.f); }

    // How often the custom key was delivered, and its current value.
    int KeyDeliveries(const std::string& key) const {
        int n = 0;
        // The comparison adds 0 or 1 for each entry, so a repeated delivery of the same value
        // counts again.
        for (const auto& e : engine::Service<engine::EventLog>().Events()) n += e.kind == "custom_key" && e.name == key;
        return n;
    }
    std::string Key(const std::string& key) const { return engine::Service<engine::CustomKeys>().All().at(key); }

    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
    SDK::Analytics::AnalyticsController* analytics = testsupport::StartedAnalytics(engine);  // the reports go through it
    std::vector<std::string> trace;
    // The scene's objects and components; the fixture keeps these pointers for access and never
    // deletes them.
    engine::GameObject* uiObject;
    UI* ui;
    MainScreen* main;
    GameScreen* game;
    SpecialGameScreen* special;
    RateScreen* rate;
    Unregistered* nested;
};

}  // namespace

TEST_F(UITest, InitializeRegistersDirectChildScreensAndClosesThem) {
    EXPECT_EQ(ui->screens, (std::vector<UIScreen*>{main, game, special, rate}));
    for (TracedScreen* s : std::vector<TracedScreen*>{main, game, special, rate}) {
        EXPECT_FALSE(s->gameObject().activeSelf()) << s->ClassName();
        EXPECT_FALSE(s->IsOpen());
        // Closed once although never opened: Initialize closes what it registers whatever its
        // state.
        EXPECT_EQ(s->closes, 1);
    }
    EXPECT_EQ(ui->GetActiveScreens(), "");
    // Still active because it sits two levels below the UI, so Initialize neither registered nor
    // closed it.
    EXPECT_TRUE(nested->gameObject().activeSelf());
}

TEST_F(UITest, ScreensAreFoundByExactType) {
    EXPECT_EQ(ui->GetScreen<GameScreen>(), game);
    EXPECT_EQ(ui->GetScreen<SpecialGameScreen>(), special);
    // All registered screens derive from TracedScreen, yet a lookup by the base type finds none of
    // them.
    EXPECT_EQ(ui->GetScreen<TracedScreen>(), nullptr);
    EXPECT_EQ(ui->GetScreen<Unregistered>(), nullptr);

    ui->ShowScreen<GameScreen>(0);
    Frame();
    EXPECT_TRUE(game->IsOpen());
    EXPECT_FALSE(special->IsOpen());
    EXPECT_EQ(ui->GetActiveScreens(), "GameScreen");
}

TEST_F(UITest, LatestRequestInAFrameWinsAndTheKeysAreSetOnce) {
    ui->ShowScreen(main, 0);
    ui->ShowScreen(game, 0);
    EXPECT_TRUE(trace.empty()) << "the switch never happens inside the call";
    Frame();
    // The second request replaced the first before the frame ran, so main was never opened, not
    // even briefly. Two requests therefore make one switch and one delivery of each key.
    EXPECT_EQ(main->opens, 0);
    EXPECT_TRUE(game->IsOpen());
    EXPECT_TRUE(game->gameObject().activeSelf());
    EXPECT_EQ(ui->ActiveScreens(), (std::vector<UIScreen*>{game}));
    EXPECT_EQ(KeyDeliveries("previous_screens"), 1);
    EXPECT_EQ(KeyDeliveries("active_screens"), 1);
    EXPECT_EQ(Key("previous_screens"), "");
    EXPECT_EQ(Key("active_screens"), "GameScreen");
}

TEST_F(UITest, ASwitchClosesEveryScreenThenOpensTheSetInOrder) {
    std::vector<UIScreen*> opened;
    ui->OnOpen.AddListener([&](UIScreen* s) { opened.push_back(s); });
    ui->ShowScreen(game, 0);
    Frame();
    // Drops the lines of the first switch. The opened list is kept, which is why game comes first
    // in it below.
    trace.clear();

    // Named in the reverse of their registration order, to tell the two orders apart: closing
    // follows registration and covers screens that were not open, opening follows the request.
    ui->ShowScreen({rate, main}, 0);
    Frame();
    EXPECT_EQ(trace, (std::vector<std::string>{"closed MainScreen", "closed GameScreen", "closed SpecialGameScreen",
                                               "closed RateScreen", "open RateScreen", "open MainScreen"}));
    EXPECT_EQ(opened, (std::vector<UIScreen*>{game, rate, main}));
    EXPECT_FALSE(game->gameObject().activeSelf());
    EXPECT_EQ(Key("previous_screens"), "GameScreen");
    EXPECT_EQ(Key("active_screens"), "RateScreen, MainScreen");
}

TEST_F(UITest, ShowingTheOpenScreenClosesAndReopensIt) {
    int onOpen = 0;
    ui->OnOpen.AddListener([&](UIScreen*) { ++onOpen; });
    ui->ShowScreen(game, 0);
    Frame();
    ui->ShowScreen<GameScreen>(0);
    Frame();
    EXPECT_EQ(game->opens, 2);
    // One close comes from Initialize and one from each of the two switches, because a switch
    // closes all registered screens before it opens any.
    EXPECT_EQ(game->closes, 3);
    EXPECT_EQ(onOpen, 2);
    EXPECT_TRUE(game->IsOpen());
    EXPECT_EQ(Key("previous_screens"), "GameScreen");
    EXPECT_EQ(Key("active_screens"), "GameScreen");
}

TEST_F(UITest, DelayedSwitchKeepsTheOldSetUntilItHappens) {
    ui->ShowScreen(main, 0);
    Frame();
    ui->ShowScreen(game, 0.5f);
    ui->ShowScreen<Unregistered>(0);  // no such screen: the pending switch stands
    // 0.5 s is 30 frames of 1/60 s. After 29 of them about 0.483 s have passed and main must still
    // be open; the next frame completes the wait.
    for (int i = 0; i < 29; ++i) Frame();
    EXPECT_TRUE(main->IsOpen());
    EXPECT_EQ(ui->GetActiveScreens(), "MainScreen");
    Frame();
    EXPECT_TRUE(game->IsOpen());
    EXPECT_FALSE(main->IsOpen());
}

// Disabled until the frame loop holds back sequences started during the update pass to the next frame;
// today a zero wait started from an Update is resumed in the same frame.
TEST_F(UITest, RequestFromAnUpdateSwitchesAtTheNextFrame) {
    auto* requester = engine.scene().CreateObject("Requester")->AddComponent<Requester>();
    requester->ui = ui;
    requester->target = game;
    Frame();
    EXPECT_FALSE(game->IsOpen());
    Frame();
    EXPECT_TRUE(game->IsOpen());
}

TEST_F(UITest, LoaderFollowsItsSwitch) {
    engine::GameObject* loader = engine.scene().CreateObject("Loader");
    // A new object starts active, so it is switched off first; otherwise the next check could not
    // tell whether ShowLoader had shown it.
    loader->SetActive(false);
    ui->loader = loader;

    // With showAdLoader untouched, ShowLoader(true) leaves the loader hidden while
    // ShowAdLoader(true) shows it. ShowLoader(false) hides it again.
    ui->ShowLoader(true);
    EXPECT_FALSE(ui->IsLoaderActive());
    ui->ShowAdLoader(true);
    EXPECT_TRUE(ui->IsLoaderActive());
    ui->ShowLoader(false);
    EXPECT_FALSE(ui->IsLoaderActive());

    // With the flag set, the same ShowLoader(true) that did nothing above now shows the loader.
    ui->showAdLoader = true;
    ui->ShowLoader(true);
    EXPECT_TRUE(ui->IsLoaderActive());
}
