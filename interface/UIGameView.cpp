/*
 * Turns the game controller's requests into calls on the screen manager, the side views and the
 * sound manager, and sends taps back as controller calls or stored commands. Initialize must run
 * before the other actions, because it finds the sound manager, registers the screens and connects
 * the listeners. Screen changes are only requested here: the screen manager carries them out at a
 * later frame, so its list of active screens still describes the old state right after a request.
 */
#include "interface/UIGameView.h"

#include <algorithm>

#include "gameplay/GameManager.h"
#include "interface/AdNotLoadedView.h"
#include "interface/BonusLevelCompleteScreen.h"
#include "interface/Extensions.h"
#include "interface/GameScreen.h"
#include "interface/InAppReview.h"
#include "interface/LevelCompleteScreen.h"
#include "interface/MainScreen.h"
#include "interface/NoAdsView.h"
#include "interface/NoConnectionView.h"
#include "interface/RateScreen.h"
#include "interface/RewardedTipView.h"
#include "interface/SettingsDropdownView.h"
#include "interface/SoundManager.h"
#include "interface/UI.h"
#include "interface/UIButton.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"

// Gives the name of the first reference that is absent, or null when all are present. The debug
// elements are not listed because they are optional: WireDebugElements tests each before use.
const char* UIGameView::MissingReference() const {
    if (!SoundManager::Instance) return "sound manager";
    const std::pair<const void*, const char*> references[] = {
        {parts_.ui, "ui"},
        {parts_.review, "inAppReview"},
        {parts_.settingsView, "settingsView"},
        {parts_.rewardedTipView, "rewardedTipView"},
        {parts_.noAdsView, "noAdsView"},
        {parts_.adNotLoaded, "adNotLoaded"},
        {parts_.noConnectionView, "noConncetionView"},
    };
    for (const auto& [reference, name] : references) {
        if (!reference) return name;
    }
    return nullptr;
}

void UIGameView::Initialize(GameManager& controller, Commands commands) {
    // The commands and the sound manager are stored before any wiring, as the listeners and the
    // settings view rely on them. The listeners hold the controller by reference, so it must
    // outlive the connections in wiring_.
    commands_ = std::move(commands);
    const Configuration& config = controller.Config();
    parts_.review->Init(config.DeveloperEmail, config.AndroidStoreUrl, config.IosStoreUrl);
    sound_ = SoundManager::Instance;
    WireDebugElements(controller);
    wiring_.push_back(parts_.ui->OnButtonClick.Connect([this] { sound_->PlaySound(GameView::kButtonClickSound); }));
    WireScreens(controller);
    WireViews(controller);
}

void UIGameView::WireDebugElements(GameManager& controller) {
    // The flag decides only whether the debug elements are visible; their listeners are connected
    // either way.
    const bool shown = controller.Config().DebugUI;
    if (UIButton* complete = parts_.completeLevelButton) {
        wiring_.push_back(complete->OnClick.Connect([&controller] { controller.CompleteLevel(true); }));
        complete->gameObject().SetActive(shown);
    }
    if (UIButton* previous = parts_.previousLevelButton) {
        wiring_.push_back(previous->OnClick.Connect([this] { commands_.previousLevel(); }));
        previous->gameObject().SetActive(shown);
    }
    if (parts_.fcmToken) parts_.fcmToken->SetActive(shown);
}

void UIGameView::WireScreens(GameManager& controller) {
    UI* ui = parts_.ui;
    // This fills the registry that GetScreen searches, so it precedes the lookups below. Their
    // results are used unchecked: the scene must hold a screen of each of these exact types.
    ui->Initialize();
    ui->GetScreen<MainScreen>()->Init(&controller);
    ui->GetScreen<RateScreen>()->Init(&controller);
    ui->GetScreen<LevelCompleteScreen>()->Init(&controller);
    ui->GetScreen<BonusLevelCompleteScreen>()->Init(&controller);
}

void UIGameView::WireViews(GameManager& controller) {
    parts_.settingsView->Init(sound_);
    parts_.rewardedTipView->Init();
    // The hint costs an advertisement unless advertisements have been removed: RemoveAds() true
    // gives no badge.
    parts_.rewardedTipView->SetIsAdRequired(!controller.RemoveAds());
    wiring_.push_back(parts_.rewardedTipView->OnClick.Connect([&controller] { controller.TipForRewardedVideo(); }));
    wiring_.push_back(parts_.noAdsView->OnClick.Connect([&controller] { controller.BuyRemoveAds(); }));
    // Raised once per opened screen, so a switch that opens two screens runs the command twice.
    wiring_.push_back(parts_.ui->OnOpen.Connect([this](UIScreen*) { commands_.screenOpened(); }));
}

void UIGameView::ShowMainScreen() { parts_.ui->ShowScreen<MainScreen>(0); }

void UIGameView::ShowLevel(const LevelScreens& level) {
    auto* gameScreen = parts_.ui->GetScreen<GameScreen>();
    auto* completeScreen = parts_.ui->GetScreen<LevelCompleteScreen>();
    // Both screens get this level's data now, ahead of the switch, which happens at the next frame
    // at the soonest. The completion screen is thus already filled when ShowLevelComplete asks for
    // it.
    gameScreen->SetLevelNumber(level.number, level.gameCaption);
    completeScreen->SetLevelNumber(level.number, level.completeCaption);
    completeScreen->SetImage(level.shaded, level.complete);
    parts_.ui->ShowScreen(gameScreen, 0);
}

engine::Routine UIGameView::BonusProgressBar(float fill, int levelCount) {
    return parts_.ui->GetScreen<GameScreen>()->SetProgressBar(fill, levelCount);
}

void UIGameView::SetBonusProgress(float fromPercent, float toPercent) {
    auto* screen = parts_.ui->GetScreen<LevelCompleteScreen>();
    screen->oldPercent = fromPercent;
    screen->percents = toPercent;
}

void UIGameView::ShowLevelComplete() { parts_.ui->ShowScreen<LevelCompleteScreen>(0); }

void UIGameView::ShowNextButton(bool bonusLevel) {
    auto* screen = parts_.ui->GetScreen<LevelCompleteScreen>();
    screen->bonusLevel = bonusLevel;
    screen->ShowNextButton(true);
}

void UIGameView::HideNextButton() { parts_.ui->GetScreen<LevelCompleteScreen>()->ShowNextButton(false); }

void UIGameView::ShowBonusOffer() { parts_.ui->ShowScreen<BonusLevelCompleteScreen>(0); }

bool UIGameView::IsLevelCompleteOpen() const {
    // The list changes when a switch completes, so this is still false directly after
    // ShowLevelComplete has requested the screen.
    const auto& open = parts_.ui->ActiveScreens();
    return std::find(open.begin(), open.end(), parts_.ui->GetScreen<LevelCompleteScreen>()) != open.end();
}

void UIGameView::ShowRateScreen() {
    // A copy is needed: ActiveScreens returns a reference to the live list, which the switch to
    // the rate screen then replaces.
    ratePreviousScreens_ = parts_.ui->ActiveScreens();
    parts_.ui->ShowScreen<RateScreen>(0);
}

// Brings back the saved screens and tells whether the level completion screen is among them. The
// saved list is asked because the switch is still pending and the active list may still name the
// rate screen. A saved list with only the game screen gives false, one with LevelCompleteScreen
// gives true.
bool UIGameView::CloseRateScreen() {
    parts_.ui->ShowScreen(ratePreviousScreens_, 0);
    const UIScreen* completeScreen = parts_.ui->GetScreen<LevelCompleteScreen>();
    return std::find(ratePreviousScreens_.begin(), ratePreviousScreens_.end(), completeScreen) !=
           ratePreviousScreens_.end();
}

void UIGameView::FoldSettings() {
    parts_.settingsView->Open(false);
    const auto& open = parts_.ui->ActiveScreens();
    const bool rateOpen = std::find(open.begin(), open.end(), parts_.ui->GetScreen<RateScreen>()) != open.end();
    // Folding leaves the open button visible, so the drop-down's whole object is hidden as well
    // while the rate screen is open.
    parts_.settingsView->Show(!rateOpen);
}

void UIGameView::ShowHintButton(bool show) { parts_.rewardedTipView->Show(show); }

void UIGameView::SetHintAdRequired(bool required) { parts_.rewardedTipView->SetIsAdRequired(required); }

void UIGameView::ShowAdLoader(bool show) { parts_.ui->ShowAdLoader(show); }

void UIGameView::ShowRemoveAdsButton(bool show) { parts_.noAdsView->Show(show); }

void UIGameView::ShowAdNotLoaded(float seconds) { parts_.adNotLoaded->Show(seconds); }

void UIGameView::ShowNoConnection(bool show) { parts_.noConnectionView->Show(show); }

void UIGameView::PlaySound(int index) { sound_->PlaySound(index); }

bool UIGameView::IsOverInterfaceOffButton(engine::Vector2 screenPosition) const {
    // False both when nothing is hit and when the hit object has a Button. Only the hit object
    // itself is examined, so a child picture without its own Button counts as off a button.
    const engine::GameObject* hit = Extensions::UIRaycast(screenPosition);
    return hit && !hit->GetComponent<engine::Button>();
}

bool UIGameView::IsReviewed() const { return parts_.review->Reviewed(); }
