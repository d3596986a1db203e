/*
 * Runs the game's screens together with a game manager in a headless engine, from opening a screen
 * to what a tap on it sets off. The fixture builds the object tree, wires the fields and connects
 * screens and manager; a test then opens a screen through the UI, runs frames for anything timed
 * and taps buttons by firing their click events. Outcomes are read from active flags, texts,
 * preferences, the event log and the captured log, where a failed template lookup tells which
 * level was asked for. Tests therefore clear the capture just before the action they examine.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/GameManager.h"
#include "interface/AdNotLoadedView.h"
#include "interface/AnalyticsReports.h"
#include "interface/BonusLevelCompleteScreen.h"
#include "interface/GameScreen.h"
#include "interface/InAppReview.h"
#include "interface/LevelCompleteScreen.h"
#include "interface/MainScreen.h"
#include "interface/NoConnectionView.h"
#include "interface/RateScreen.h"
#include "interface/SettingsDropdownView.h"
#include "interface/UI.h"
#include "interface/UIButton.h"
#include "interface/UIGameView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/review/ReviewService.h"
#include "platform/services/system/System.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/StartedAnalytics.h"
#include "support/TempFolder.h"

using engine::GameObject;

namespace {

// The five screens under one UI, laid out as the game scene lays them out, and a game manager that never
// starts: its level ids name no template, so going on to a level only moves its counters.
class ScreensTest : public ::testing::Test {
protected:
    // The order matters: the services are replaced before any component exists, the screens are
    // built before the UI is initialised, and the manager is configured before the three screens
    // that work with it receive it.
    ScreensTest() {
        engine.services().Use<engine::SystemServices>(system);
        engine.services().Use<engine::ReviewService>(reviewService);
        GameObject* uiObject = Object("UI");
        ui = uiObject->AddComponent<UI>();
        main = Object("Main", uiObject)->AddComponent<MainScreen>();
        BuildGameScreen(uiObject);
        BuildLevelCompleteScreen(uiObject);
        BuildBonusScreen(uiObject);
        BuildRateScreen(uiObject);
        BuildGameManager();
        ui->Initialize();
        complete->Init(manager);
        bonus->Init(manager);
        rate->Init(manager);
    }

    GameObject* Object(const char* name, GameObject* parent = nullptr) {
        return engine.scene().CreateObject(name, parent);
    }
    // The RectTransform is added before the graphic, since a screen may resize its picture through
    // it, as the bonus offer does.
    template <typename T> T* Element(const char* name, GameObject* parent) {
        GameObject* object = Object(name, parent);
        object->AddComponent<engine::RectTransform>();
        return object->AddComponent<T>();
    }
    // The UIButton comes last, on an object that already has the image and the engine button it
    // works with.
    UIButton* Button(const char* name, GameObject* parent) {
        GameObject* object = Object(name, parent);
        object->AddComponent<engine::Image>();
        object->AddComponent<engine::Button>();
        return object->AddComponent<UIButton>();
    }

    void BuildGameScreen(GameObject* uiObject) {
        game = Object("Game", uiObject)->AddComponent<GameScreen>();
        GameObject* self = &game->gameObject();
        game->level = Element<engine::Text>("Level", self);
        game->settings = Object("Settings", self)->AddComponent<SettingsDropdownView>();
        // The drop-down holds the engine's button, not the game's; UIButton already offers it
        // right after being added.
        game->settings->openButton = Button("Open", &game->settings->gameObject())->button;
        game->settings->content = Object("Content", &game->settings->gameObject());
        game->progressbar = Object("Progressbar", self);
        // Both sets of marks are children of the bar, so they are visible only while it is,
        // whatever their own flags say.
        game->progressbar2 = Object("Marks2", game->progressbar);
        game->progressbar3 = Object("Marks3", game->progressbar);
        game->BarFilled = Element<engine::Image>("BarFilled", game->progressbar);
    }
    void BuildLevelCompleteScreen(GameObject* uiObject) {
        complete = Object("LevelComplete", uiObject)->AddComponent<LevelCompleteScreen>();
        GameObject* self = &complete->gameObject();
        complete->level = Element<engine::Text>("Level", self);
        complete->percent = Element<engine::Text>("Percent", self);
        complete->shaded = Element<engine::Image>("Shaded", self);
        complete->completeImg = Element<engine::Image>("Complete", self);
        complete->next = Button("Next", self);
        complete->notBonusObj = Object("NotBonus", self);
        complete->CheckMark = Object("CheckMark", self);
    }
    void BuildBonusScreen(GameObject* uiObject) {
        bonus = Object("BonusLevelComplete", uiObject)->AddComponent<BonusLevelCompleteScreen>();
        GameObject* self = &bonus->gameObject();
        bonus->levelLabel = Element<engine::Text>("Label", self);
        bonus->shaded = Element<engine::Image>("Shaded", self);
        bonus->next = Button("Next", self);
        bonus->TryFree = Button("TryFree", self);
        bonus->lose = Button("Lose", self);
    }
    void BuildRateScreen(GameObject* uiObject) {
        rate = Object("Rate", uiObject)->AddComponent<RateScreen>();
        GameObject* self = &rate->gameObject();
        rate->close = Button("Close", self);
        rate->positive = Button("Positive", self);
        rate->negative = Button("Negative", self);
    }
    void BuildGameManager() {
        GameObject* object = Object("GameManager");
        manager = object->AddComponent<GameManager>();
        // Disabled before the first frame, so that no frame starts it. Its methods can still be
        // called, and it still runs coroutines, as the progress-bar test relies on.
        manager->SetEnabled(false);
        review = object->AddComponent<InAppReview>();
        review->Init("dev@example.com", "https://store.example/penstroke", "");
        rate->review = review;
        auto* adNotLoaded = object->AddComponent<AdNotLoadedView>();
        adNotLoaded->popup = Object("AdNotLoadedPopup", object);
        auto* noConnection = object->AddComponent<NoConnectionView>();
        noConnection->popup = Object("NoConnectionPopup", object);
        GameManagerParts parts;
        LevelSet set;
        set.levels = {"NoSuchLevel"};
        parts.config.Levels = {set};
        parts.bonusLevel.bonusLevels = {Group("Under the sea", "Sea"), Group("In the sky", "Sky")};  // none earned:
        parts.view = std::make_unique<UIGameView>(UIGameView::Parts{                              // the last is offered
            .ui = ui, .adNotLoaded = adNotLoaded, .noConnectionView = noConnection, .review = review});
        parts.reports = std::make_unique<AnalyticsReports>();
        // Moved in last, when the views it points to exist; the manager takes over the view and
        // the reports with it.
        manager->Configure(std::move(parts));
    }
    // The level the controller was last asked to open since the log was cleared (none of them exists).
    static std::string Opened() {
        // The last match wins, and the 20 characters cut off are the length of the prefix. The
        // result stays empty if no level was asked for, which is how a test shows that a tap
        // opened nothing.
        std::string opened;
        for (const auto& line : engine::Log::Captured()) {
            if (line.text.starts_with("Template not found: ")) opened = line.text.substr(20);
        }
        return opened;
    }
    // A group with one level whose template does not exist, so opening it leaves just a log line.
    // The two sprites differ, which lets a test tell which of them a screen shows.
    static BonusLevelComponent Group(const char* caption, const std::string& picture) {
        BonusLevelComponent group;
        group.levelHeader = {caption, "First"};
        group.complete = engine::Sprites::Load("Levels/Groups/" + picture + "_complete");
        group.shaded = engine::Sprites::Load("Levels/Groups/" + picture + "_shaded");
        group.Level = {engine::Template{"NoSuchBonusLevel", "", {}}};
        return group;
    }

    void Frame() { engine.Frame(1 / 60.f); }
    void RunFor(float seconds) {
        const double until = engine::Time::TimeAsDouble() + seconds;
        while (engine::Time::TimeAsDouble() + 1e-6 < until) Frame();
    }
    // The frame that follows gives the newly opened screen the chance to do what waits for a
    // frame.
    void Show(UIScreen* screen) {
        ui->ShowScreen(screen, 0);
        Frame();
    }
    // Fires the event itself without asking whether the button is visible, so even a button on a
    // closed screen can be tapped.
    static void Tap(UIButton* button) { button->button->onClick.Invoke(); }
    // Reads the object's own flag; it can be true while a parent is hidden, so it does not tell
    // whether the player sees the object.
    static bool Shown(const engine::Component* component) { return component->gameObject().activeSelf(); }
    // Each matching event adds 1. The count covers all events logged so far, so a test that
    // repeats an event must expect the sum.
    int Delivered(const char* service, const char* kind, const std::string& name) const {
        int n = 0;
        for (const auto& e : engine::Service<engine::EventLog>().Events()) {
            n += e.service == service && e.kind == kind && e.name == name;
        }
        return n;
    }

    // Members are built in this order: the folder first, then the engine on its path, then the
    // analytics started on that engine, all before the constructor's body builds the screens.
    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
    SDK::Analytics::AnalyticsController* analytics = testsupport::StartedAnalytics(engine);  // the reports go through it
    engine::HeadlessSystemServices system{"Penstroke", engine::RuntimePlatform::Android};
    engine::LocalReviewService reviewService{{.latencyFrames = 1, .latencySeconds = 0.0f}};
    // Plain pointers to objects in the engine's scene, set while the constructor runs; the fixture
    // does not own them.
    UI* ui;
    MainScreen* main;
    GameScreen* game;
    LevelCompleteScreen* complete;
    BonusLevelCompleteScreen* bonus;
    RateScreen* rate;
    InAppReview* review;
    GameManager* manager;
};

// What the level-complete screen showed, each time it changed.
struct Display {
    std::string percent;
    bool next;
    bool operator==(const Display&) const = default;
};

// Both ends are included and none of the entries has the button: Steps(50, 52) gives "50 %", "51
// %" and "52 %". The caller adds the final display, in which the button is visible.
std::vector<Display> Steps(int from, int to) {
    std::vector<Display> steps;
    for (int p = from; p <= to; ++p) steps.push_back({std::to_string(p) + " %", false});
    return steps;
}

}  // namespace

TEST_F(ScreensTest, CaptionIsTheTextOrTheNumberedLevel) {
    struct Case {
        int number;
        std::string text;
        std::string caption;
    };
    // A non-empty text wins over the number, even when it names another level: 12 with "Level 3"
    // reads "Level 3". Both screens must follow the same rule.
    for (const Case& c : {Case{7, "", "Level 7"}, Case{7, "Starfish", "Starfish"}, Case{12, "Level 3", "Level 3"}}) {
        game->SetLevelNumber(c.number, c.text);
        complete->SetLevelNumber(c.number, c.text);
        EXPECT_EQ(game->level->text, c.caption);
        EXPECT_EQ(complete->level->text, c.caption);
    }
}

TEST_F(ScreensTest, GameScreenOpensWithTheDropDownFoldedAndNoBar) {
    // Leaves the drop-down hidden and unfolded, so that opening the screen has both to put right.
    game->settings->Show(false);
    game->settings->Open(true);
    Show(game);
    EXPECT_TRUE(Shown(game->settings));
    EXPECT_TRUE(Shown(game->settings->openButton));
    EXPECT_FALSE(game->settings->content->activeSelf());
    EXPECT_FALSE(game->progressbar->activeSelf());

    // Show only activates the object; a screen counts as open when the UI has opened it.
    main->Show(true);
    EXPECT_TRUE(Shown(main));
    EXPECT_FALSE(main->IsOpen());
}

TEST_F(ScreensTest, ProgressBarShowsItsFillAndTheMarksOfTheGroupSize) {
    struct Case {
        int levelcount;
        bool marks2;
        bool marks3;
    };
    // Before each case two marks are shown and three hidden; a count of 4 leaves them so.
    for (const Case& c : {Case{2, true, false}, Case{3, false, true}, Case{4, true, false}}) {
        // Opening the screen again hides the bar that the previous case left visible.
        Show(game);
        game->progressbar2->SetActive(true);
        game->progressbar3->SetActive(false);
        // The bar comes after a short wait, which the checks enclose: still hidden after 0.05 s,
        // visible by 0.11 s. The coroutine runs on the manager rather than on the screen.
        manager->StartCoroutine(game->SetProgressBar(0.5f, c.levelcount));
        RunFor(0.05f);
        EXPECT_FALSE(game->progressbar->activeSelf()) << c.levelcount;
        RunFor(0.06f);
        EXPECT_TRUE(game->progressbar->activeSelf()) << c.levelcount;
        EXPECT_FLOAT_EQ(game->BarFilled->fillAmount, 0.5f);
        EXPECT_EQ(game->progressbar2->activeSelf(), c.marks2) << c.levelcount;
        EXPECT_EQ(game->progressbar3->activeSelf(), c.marks3) << c.levelcount;
    }
}

TEST_F(ScreensTest, LevelCompleteCountsUpThenShowsTheNextButton) {
    struct Case {
        float from;
        float to;
        std::vector<Display> shown;
    };
    // Every whole percent from 50 to 74 is seen without the button; 75 appears together with it.
    std::vector<Display> fiftyTo75 = Steps(50, 74);
    fiftyTo75.push_back({"75 %", true});
    // Counting in ones from 33.3 ends at 66.3, and the target of 66.6 follows. The text drops the
    // fraction, so both read "66 %"; only the button makes the last display a new entry.
    std::vector<Display> fractional = Steps(33, 66);  // the last step is at 66.3
    fractional.push_back({"66 %", true});
    // With equal ends there is nothing to count, so the first display already has the button.
    for (const Case& c : {Case{50, 75, fiftyTo75}, Case{33.3f, 66.6f, fractional}, Case{40, 40, {{"40 %", true}}}}) {
        complete->oldPercent = c.from;
        complete->percents = c.to;
        Show(complete);
        // The state between opening and the first ask: check mark visible, caption and button held
        // back. The ask swaps check mark and caption at once, and only the button has to wait.
        EXPECT_TRUE(complete->CheckMark->activeSelf());
        EXPECT_FALSE(Shown(complete->level));
        EXPECT_FALSE(Shown(complete->next));

        engine::Log::ClearCapture();
        complete->ShowNextButton(true);
        EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "STARTCR"));
        EXPECT_FALSE(complete->CheckMark->activeSelf());
        EXPECT_TRUE(complete->notBonusObj->activeSelf());
        EXPECT_TRUE(Shown(complete->level));
        std::vector<Display> shown;
        // Taken before any frame runs, so the fill must already stand at the starting percentage
        // rather than at what the previous case left.
        float firstFill = complete->completeImg->fillAmount;
        // Equal displays in a row count as one, so the list does not depend on how many frames a
        // percent stays up, only on none being skipped. The limit of 200 ends the loop if the
        // button never comes, and the comparison then fails.
        for (int frame = 0; frame < 200; ++frame) {
            const Display now{complete->percent->text, Shown(complete->next)};
            if (shown.empty() || shown.back() != now) shown.push_back(now);
            if (now.next) break;
            Frame();
        }
        EXPECT_EQ(shown, c.shown) << c.from << " to " << c.to;
        EXPECT_FLOAT_EQ(firstFill, c.from / 100);
        EXPECT_FLOAT_EQ(complete->completeImg->fillAmount, c.to / 100);
        EXPECT_TRUE(complete->nextButtonShown);

        // Asked again before the next opening: no second count-up.
        engine::Log::ClearCapture();
        complete->ShowNextButton(true);
        Frame();
        EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Info, "STARTCR"));
        EXPECT_EQ(complete->percent->text, c.shown.back().percent);
    }
}

// A looping completion clip shorter than the count-up asks again on every pass (here every 0.4 s): the
// count-up under way runs on, and the next button comes when it does after a single ask.
TEST_F(ScreensTest, AskedAgainDuringTheCountUpItRunsOnAndTheNextButtonComesOnTime) {
    // Frames until the next button shows, asking every `askEvery` frames (0: once); -1 if it never does.
    const auto framesToNext = [this](int askEvery) {
        complete->oldPercent = 0;
        complete->percents = 25;
        Show(complete);
        // Cleared in each run, so the count of start lines at the end covers the second run alone.
        engine::Log::ClearCapture();
        // The first ask comes before the frames are counted, so both runs measure from the same
        // moment.
        complete->ShowNextButton(true);
        for (int frame = 1; frame <= 600; ++frame) {
            Frame();
            if (Shown(complete->next)) return frame;
            if (askEvery > 0 && frame % askEvery == 0) complete->ShowNextButton(true);
        }
        return -1;
    };
    const int once = framesToNext(0);
    // If the count-up ended within 24 frames, the second run would never ask again and would show
    // nothing.
    ASSERT_GT(once, 24);  // the count-up outlasts a pass
    EXPECT_EQ(framesToNext(24), once);
    EXPECT_EQ(complete->percent->text, "25 %");
    int counts = 0;
    for (const auto& line : engine::Log::Captured()) counts += line.text == "STARTCR";
    EXPECT_EQ(counts, 1);
}

TEST_F(ScreensTest, CountUpStaysWithinTheScaleForUnboundedPercentages) {
    // What a bonus cadence of 0 gives: 0/0 and 1/0 of a hundred.
    complete->oldPercent = std::numeric_limits<float>::quiet_NaN();
    // Counting towards infinity would never arrive, and comparisons with NaN are false, so both
    // values must be brought into 0 to 100 before the count starts. The end is then 100 and the
    // fill 1.
    complete->percents = std::numeric_limits<float>::infinity();
    Show(complete);
    complete->ShowNextButton(true);
    RunFor(5);
    EXPECT_TRUE(Shown(complete->next));
    EXPECT_EQ(complete->percent->text, "100 %");
    EXPECT_FLOAT_EQ(complete->completeImg->fillAmount, 1.0f);
}

TEST_F(ScreensTest, LevelCompleteNotInTheSceneStartsNoCountUp) {
    complete->oldPercent = 0;
    complete->percents = 25;
    Show(complete);
    // Opening the game screen takes the level-complete screen out of the hierarchy, where it can
    // run no coroutine.
    Show(game);
    ASSERT_FALSE(complete->gameObject().activeInHierarchy());
    // What needs no time still happens, so the labels switch, but no count-up starts and the
    // button is not marked as shown. The 1.5 s below would be time enough for 25 percent to be
    // counted if one had started.
    complete->ShowNextButton(true);
    EXPECT_TRUE(complete->notBonusObj->activeSelf());
    EXPECT_TRUE(Shown(complete->level));
    RunFor(1.5f);
    EXPECT_FALSE(Shown(complete->next));
    EXPECT_FALSE(complete->nextButtonShown);
}

TEST_F(ScreensTest, AfterABonusLevelTheNextButtonComesAtOnceAndLeadsToTheNextBonusLevel) {
    manager->itsBonusLevel = true;
    complete->bonusLevel = true;
    Show(complete);
    // No frame runs between this call and the checks, so the button must be there without a
    // count-up. The regular labels stay hidden after a bonus level.
    complete->ShowNextButton(true);
    EXPECT_TRUE(Shown(complete->next));
    EXPECT_FALSE(complete->notBonusObj->activeSelf());
    EXPECT_FALSE(Shown(complete->level));
    EXPECT_FALSE(complete->CheckMark->activeSelf());

    engine::Log::ClearCapture();
    // The manager is still in bonus mode, so the tap asks for a template in the bonus folder and
    // the mode stays on. The button hides itself, which keeps it from being tapped twice.
    Tap(complete->next);
    EXPECT_EQ(Opened(), "Levels\\BonusLevels\\NoSuchBonusLevel");
    EXPECT_TRUE(manager->itsBonusLevel);
    EXPECT_FALSE(Shown(complete->next));
}

TEST_F(ScreensTest, AfterARegularLevelTheNextButtonLeadsToTheNextLevel) {
    Show(complete);
    complete->ShowNextButton(true);
    // The percentages are left as the screen was built with them, and 0.1 s is enough for the
    // button to appear.
    RunFor(0.1f);
    ASSERT_TRUE(Shown(complete->next));
    engine::Log::ClearCapture();
    Tap(complete->next);
    // The same button as after a bonus level, but with the mode off the path lacks the bonus
    // folder.
    EXPECT_EQ(Opened(), "Levels\\NoSuchLevel");
    EXPECT_FALSE(manager->itsBonusLevel);
    EXPECT_FALSE(Shown(complete->next));
}

TEST_F(ScreensTest, BonusOfferShowsTheGroupEarnedLastAndTheSkipAfterTwoSeconds) {
    Show(bonus);
    EXPECT_EQ(bonus->levelLabel->text, "In the sky");
    // Index 1 is the second and last group. The picture shown is the finished one, although the
    // image that carries it is named shaded.
    EXPECT_EQ(bonus->shaded->sprite, manager->GetBonusLevel(1).complete);
    // The image takes the sprite's own size in pixels, so pictures of different shape are not
    // distorted.
    const engine::Sprite& picture = *bonus->shaded->sprite;
    EXPECT_EQ(bonus->shaded->rectTransform()->sizeDelta,
              (engine::Vector2{static_cast<float>(picture.width), static_cast<float>(picture.height)}));
    EXPECT_TRUE(Shown(bonus->TryFree)) << "a fresh install offers the free try";
    EXPECT_FALSE(Shown(bonus->next));
    EXPECT_FALSE(Shown(bonus->lose));
    // The two checks enclose the wait of two seconds: hidden at 1.9 s, visible at 2.05 s.
    RunFor(1.9f);
    EXPECT_FALSE(Shown(bonus->lose));
    RunFor(0.15f);
    EXPECT_TRUE(Shown(bonus->lose));

    // Every opening hides the skip for its own first two seconds.
    Show(bonus);
    EXPECT_FALSE(Shown(bonus->lose));
    RunFor(1);
    // Opened again 1 s into the previous wait. After another 1.5 s that earlier wait would have
    // ended, so a skip button still hidden shows that it was dropped; the new one ends at about
    // 2.05 s.
    Show(bonus);
    RunFor(1.5f);
    EXPECT_FALSE(Shown(bonus->lose));
    RunFor(0.55f);
    EXPECT_TRUE(Shown(bonus->lose));
}

TEST_F(ScreensTest, FreeTryStartsTheBonusLevelOnceThenTheOfferAsksForAnAd) {
    Show(bonus);
    engine::Log::ClearCapture();
    Tap(bonus->TryFree);
    EXPECT_EQ(Opened(), "Levels\\BonusLevels\\NoSuchBonusLevel") << "the free try opens the group's first level";
    // The use is stored in the preferences, which is what makes the next opening offer the other
    // button.
    EXPECT_EQ(engine.prefs().GetInt("first_free_bonus", 0), 1);

    Show(bonus);
    // The two offers exclude each other: the free try while it is unused, afterwards the button
    // that asks for an advertisement.
    EXPECT_TRUE(Shown(bonus->next));
    EXPECT_FALSE(Shown(bonus->TryFree));
    engine::Log::ClearCapture();
    Tap(bonus->next);
    EXPECT_EQ(Opened(), "") << "without a rewarded advertisement no level opens";
}

TEST_F(ScreensTest, SkippingTheFirstOfferUsesUpTheFreeTry) {
    // Starts in bonus mode, so that the return to the regular levels is a visible change.
    manager->itsBonusLevel = true;
    Show(bonus);
    // Past the two seconds, so the skip button is on the screen as it would be for a player.
    RunFor(2.1f);
    engine::Log::ClearCapture();
    Tap(bonus->lose);
    EXPECT_EQ(Delivered("analytics", "event", "special_level_skip"), 1);
    EXPECT_FALSE(manager->itsBonusLevel) << "back to the regular levels";
    EXPECT_EQ(Opened(), "Levels\\NoSuchLevel");
    // Both offers vanish with the skip, and the same preference is written as by a used free try.
    // Skipping thus costs the free try, and the next opening goes straight to the advertisement.
    EXPECT_FALSE(Shown(bonus->next));
    EXPECT_FALSE(Shown(bonus->TryFree));
    EXPECT_EQ(engine.prefs().GetInt("first_free_bonus", 0), 1);

    Show(bonus);
    EXPECT_TRUE(Shown(bonus->next));
    EXPECT_FALSE(Shown(bonus->TryFree));
}

TEST_F(ScreensTest, EachRateAnswerIsReportedOnceHoweverOftenTheScreenOpened) {
    struct Case {
        // A pointer to the member, so that the table can name a button of the screen; it is
        // resolved on the current screen when tapped.
        UIButton* RateScreen::*button;
        const char* event;
        int reviewRequests;
        bool mail;
    };
    const Case cases[] = {{&RateScreen::close, "rate_us_skip", 0, false},
                          {&RateScreen::positive, "rate_us_success", 1, false},
                          {&RateScreen::negative, "rate_us_fail", 0, true}};
    for (const Case& c : cases) {
        // All cases share one fixture, so requests and addresses add up; the difference belongs to
        // this case. The event names differ from case to case and need no such baseline.
        const int requestsBefore = reviewService.RequestCount();
        const std::size_t urlsBefore = system.OpenedUrls().size();
        // Puts a known screen underneath, so that its return can be checked once the rate screen
        // closes.
        Show(game);
        manager->ShowRateScreen(true);
        Frame();
        ui->ShowScreen<RateScreen>(0);  // opened a second time while open
        Frame();
        ASSERT_TRUE(rate->IsOpen());

        Tap(rate->*c.button);
        Frame();
        // A single tap must reach both analytics services, each under its own kind of event. Two
        // listeners left from the two openings would make the count 2.
        EXPECT_EQ(Delivered("analytics", "event", c.event), 1) << c.event;
        EXPECT_EQ(Delivered("gameplay-analytics", "design", c.event), 1) << c.event;
        EXPECT_EQ(ui->ActiveScreens(), (std::vector<UIScreen*>{game})) << "the screens from before come back";

        // Closed, the screen holds no listener.
        Tap(rate->*c.button);
        EXPECT_EQ(Delivered("analytics", "event", c.event), 1) << c.event;

        // The review flow waits before it sends its request, so the counts are compared only after
        // half a second.
        RunFor(0.5f);
        EXPECT_EQ(reviewService.RequestCount() - requestsBefore, c.reviewRequests) << c.event;
        // The size is compared first, which keeps back() from being called on an empty list and an
        // address from an earlier case from being taken for a new one.
        const bool mailed = system.OpenedUrls().size() > urlsBefore &&
                            system.OpenedUrls().back().starts_with("mailto:dev@example.com");
        EXPECT_EQ(mailed, c.mail) << c.event;
        // Both a review and a mail to the developer record an answer, so the mark is taken back
        // before the next case.
        review->SetReviewed(false);
    }
}
