// The game controller on its own, driving a recorded view: what it shows as a level opens, is solved and
// gives way to the next, and when a failed stroke sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "gameplay/Drawer.h"
#include "gameplay/GameData.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameView.h"
#include "gameplay/Level.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/Tutorial.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/TempFolder.h"

namespace {

// Writes every call the controller makes to a trace; the hit test answers as told.
class RecordedView : public GameView {
public:
    std::vector<std::string> trace;
    bool overInterfaceOffButton = false;
    Commands commands;  // as the controller handed them

    const char* MissingReference() const override { return nullptr; }
    void Initialize(GameManager&, Commands given) override {
        commands = std::move(given);
        trace.push_back("Initialize");
    }
    void ShowMainScreen() override { trace.push_back("ShowMainScreen"); }
    void ShowLevel(const LevelScreens& level) override {
        trace.push_back(fmt::format("ShowLevel {0} '{1}' '{2}'", level.number, level.gameCaption, level.completeCaption));
    }
    engine::Routine BonusProgressBar(float fill, int levelCount) override {
        trace.push_back(fmt::format("BonusProgressBar {0} {1}", fill, levelCount));
        return Nothing();
    }
    void SetBonusProgress(float from, float to) override { trace.push_back(fmt::format("SetBonusProgress {0} {1}", from, to)); }
    void ShowLevelComplete() override { trace.push_back("ShowLevelComplete"); }
    void ShowNextButton(bool bonusLevel) override { trace.push_back(fmt::format("ShowNextButton {0}", bonusLevel)); }
    void HideNextButton() override { trace.push_back("HideNextButton"); }
    void ShowBonusOffer() override { trace.push_back("ShowBonusOffer"); }
    void ShowRateScreen() override { trace.push_back("ShowRateScreen"); }
    bool CloseRateScreen() override {
        trace.push_back("CloseRateScreen");
        return false;
    }
    void FoldSettings() override { trace.push_back("FoldSettings"); }
    void ShowHintButton(bool show) override { trace.push_back(fmt::format("ShowHintButton {0}", show)); }
    void SetHintAdRequired(bool required) override { trace.push_back(fmt::format("SetHintAdRequired {0}", required)); }
    void ShowAdLoader(bool show) override { trace.push_back(fmt::format("ShowAdLoader {0}", show)); }
    bool IsLevelCompleteOpen() const override { return true; }
    void ShowRemoveAdsButton(bool) override {}  // every frame
    void ShowAdNotLoaded(float seconds) override { trace.push_back(fmt::format("ShowAdNotLoaded {0}", seconds)); }
    void ShowNoConnection(bool show) override { trace.push_back(fmt::format("ShowNoConnection {0}", show)); }
    void PlaySound(int index) override { trace.push_back(fmt::format("PlaySound {0}", index)); }
    bool IsOverInterfaceOffButton(engine::Vector2) const override { return overInterfaceOffButton; }
    bool IsReviewed() const override { return true; }

private:
    static engine::Routine Nothing() { co_return; }
};

class GameManagerViewTest : public ::testing::Test {
protected:
    // The shipped level list and bonus groups; `cadence` solved regular levels earn a bonus level.
    void Start(int cadence) {
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{dir_.path(), {}});
        engine::Screen::SetSize(540, 960);
        LevelTemplate::Register();
        engine::Scene& scene = engine_->scene();
        engine::GameObject* eye = scene.CreateObject("Main Camera");
        eye->transform().localPosition = {0, 0, -10};
        auto* camera = eye->AddComponent<engine::Camera>();

        engine::GameObject* controller = scene.CreateObject("GameManager");
        game = controller->AddComponent<GameManager>();
        GameManagerParts parts;
        if (auto config = Configuration::Load(Configuration::DefaultFile())) parts.config = std::move(*config);
        if (auto groups = BonusLevel::Load()) parts.bonusLevel = std::move(*groups);
        parts.settings.levelToShowBonus = cadence;  // no analytics router here to serve it
        auto* drawer = scene.CreateObject("Drawer")->AddComponent<Drawer>();
        drawer->cam = camera;
        auto* tutorial = scene.CreateObject("Tutorial")->AddComponent<Tutorial>();
        tutorial->sr = scene.CreateObject("TutorialMarker")->AddComponent<engine::SpriteRenderer>();
        auto recorded = std::make_unique<RecordedView>();
        view = recorded.get();
        parts.gameData = controller->AddComponent<GameData>(engine::Prefs());
        parts.view = std::move(recorded);
        parts.drawer = drawer;
        parts.confetti = scene.CreateObject("Confetti")->AddComponent<engine::ParticleSystem>();
        parts.tutorial = tutorial;
        game->Configure(std::move(parts));
        Frames(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine_->Frame(1 / 60.f);
    }
    // The calls since the last look.
    std::vector<std::string> Calls() { return std::exchange(view->trace, {}); }
    // Frames until the level's completion clip has told the controller (the calls before it are dropped).
    void CompletionClip() {
        Calls();
        for (int i = 0; i < 60 * 5 && view->trace.empty(); ++i) Frames(1);
    }

    testsupport::TempFolder dir_;
    std::unique_ptr<engine::Engine> engine_;
    GameManager* game = nullptr;
    RecordedView* view = nullptr;
};

TEST_F(GameManagerViewTest, ARegularLevelCountsTowardsTheBonusThenItsNextButtonOpensTheFollowingLevel) {
    Start(4);
    // The first positions teach: the points show and the hint button goes.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Initialize", "ShowMainScreen", "ShowLevel 1 '' 'Under the sea'",
                                                 "ShowHintButton true", "ShowHintButton false"}));
    game->CompleteLevel(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowHintButton false", "SetBonusProgress 0 25", "ShowLevelComplete",
                                                 "PlaySound 0"}));
    CompletionClip();
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowNextButton false"});

    game->NextLevel();  // the next button of a regular level
    EXPECT_EQ(game->CurrentLevel()->name(), "L2");
    EXPECT_EQ(Calls(), (std::vector<std::string>{"HideNextButton", "ShowMainScreen", "ShowLevel 2 '' 'Under the sea'",
                                                 "ShowHintButton true", "ShowHintButton false"}));
}

// The interface's own commands: the debug button goes one level back in memory only, and every screen opened
// folds the settings.
TEST_F(GameManagerViewTest, TheDebugLevelBackKeepsTheStoredPositionAndAnOpenedScreenFoldsTheSettings) {
    Start(4);
    game->CompleteLevel(true);
    CompletionClip();
    game->NextLevel();
    ASSERT_EQ(game->CurrentLevel()->name(), "L2");
    Calls();
    view->commands.previousLevel();
    EXPECT_EQ(game->CurrentLevel()->name(), "L1");
    EXPECT_EQ(game->LevelIndex(), 0);
    EXPECT_EQ(engine::Prefs().GetInt("levelIndex"), 1) << "the stored position stays";
    view->commands.previousLevel();
    EXPECT_EQ(game->CurrentLevel()->name(), "L1") << "the first level has none before it";
    Calls();
    view->commands.screenOpened();
    EXPECT_EQ(Calls(), std::vector<std::string>{"FoldSettings"});
}

TEST_F(GameManagerViewTest, TheLevelThatEarnsABonusShowsTheOfferAfterItsClipAndTheBonusLevelsShowTheirGroup) {
    Start(1);
    Calls();
    game->CompleteLevel(true);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ShowHintButton false", "PlaySound 0"}));
    CompletionClip();
    EXPECT_EQ(Calls(), std::vector<std::string>{"ShowBonusOffer"});

    game->NextBonusLevel();
    const std::vector<std::string> opened = Calls();
    ASSERT_GE(opened.size(), 4u);
    EXPECT_EQ(opened[2], "ShowLevel 2 'Under the sea' 'Under the sea'");
    EXPECT_EQ(opened[3], "BonusProgressBar 0.5 2");
    game->CompleteLevel(true);
    CompletionClip();
    EXPECT_EQ(Calls().back(), "ShowNextButton true");
}

TEST_F(GameManagerViewTest, AFailedStrokeSoundsOnlyWhenItEndsOnTheInterfaceOffAButton) {
    Start(4);
    for (const bool offButton : {false, true}) {
        Calls();
        view->overInterfaceOffButton = offButton;
        game->CompleteLevel(false);
        EXPECT_EQ(Calls(), offButton ? std::vector<std::string>{"PlaySound 3"} : std::vector<std::string>{}) << offButton;
    }
}

}  // namespace
