/*
 * Drives the small dialogs and the settings drop-down in a headless engine, building their objects
 * by hand instead of loading a scene. Each test wires a view's public fields to fresh objects,
 * fires the engine buttons' click events directly and reads the outcome from active flags, icon
 * alpha, stored preferences or click counters. Time moves only when a test runs frames, so timed
 * behaviour is exact to about a frame. The settings tests share a fixture that stores the
 * preferences before it builds the views.
 */
#include <gtest/gtest.h>

#include "interface/AdNotLoadedView.h"
#include "interface/NoAdsView.h"
#include "interface/NoConnectionView.h"
#include "interface/RewardedTipView.h"
#include "interface/SettingsDropdownView.h"
#include "interface/SoundManager.h"
#include "interface/UIButton.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HeadlessAudioBackend.h"
#include "platform/engine/Image.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/system/Haptics.h"
#include "platform/engine/ServiceRegistry.h"
#include "support/TempFolder.h"

using engine::GameObject;

namespace {

constexpr engine::Color kIconColor = {0.2f, 0.4f, 0.6f, 1.0f};

class DialogsTest : public ::testing::Test {
protected:
    // The backend is reached through a static accessor and not owned by the fixture, so what one
    // test leaves there could reach the next. The second reset, in the destructor, still runs
    // before the engine member is destroyed.
    DialogsTest() { engine::HeadlessAudioBackend::Installed().Reset(); }
    ~DialogsTest() override { engine::HeadlessAudioBackend::Installed().Reset(); }

    GameObject* Object(const char* name, GameObject* parent = nullptr) {
        return engine.scene().CreateObject(name, parent);
    }
    // A plain button; with `game`, also the game's UIButton on it, as the scene may place one.
    engine::Button* Button(const char* name, GameObject* parent, bool game = false) {
        GameObject* object = Object(name, parent);
        object->AddComponent<engine::Image>();
        auto* button = object->AddComponent<engine::Button>();
        if (game) object->AddComponent<UIButton>();
        return button;
    }
    // The UIButton is looked up on the object, as Button returns the engine's own component; the
    // flag must be true or the lookup finds none.
    UIButton* GameButton(const char* name, GameObject* parent) {
        return Button(name, parent, true)->gameObject().GetComponent<UIButton>();
    }
    // A switch with its icon on the first child.
    engine::Button* Switch(const char* name, GameObject* parent, bool game) {
        engine::Button* button = Button(name, parent, game);
        Object("Icon", &button->gameObject())->AddComponent<engine::Image>()->color = kIconColor;
        return button;
    }
    // Reads the first child, so it works only for buttons built by Switch.
    static float IconAlpha(const engine::Button* button) {
        return button->transform().GetChild(0).gameObject().GetComponent<engine::Image>()->color.a;
    }
    // Runs whole frames of 1/60 s until the engine's clock has covered the span; 0.15 s takes
    // about nine. The 1e-6 keeps rounding in the summed time from costing an extra frame.
    void RunFor(float seconds) {
        const double until = engine::Time::TimeAsDouble() + seconds;
        while (engine::Time::TimeAsDouble() + 1e-6 < until) engine.Frame(1 / 60.f);
    }

    // Declared before the engine, so the folder exists when the engine is given its path and
    // outlives it at the end.
    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
};

class SettingsDropdownTest : public DialogsTest {
protected:
    // Preferences and haptics are set up before the components that show them, and the fields are
    // filled before Init. Music starts off and sound on; nothing is stored for vibration, which
    // then counts as on. Only the haptic switch carries a UIButton, so switches with and without
    // one are both covered.
    SettingsDropdownTest() {
        engine.prefs().SetInt("music", 0);
        engine.prefs().SetInt("sound", 1);
        engine::Haptics::Initialize();
        sound = Object("Sound")->AddComponent<SoundManager>();
        view = Object("Settings")->AddComponent<SettingsDropdownView>();
        GameObject* self = &view->gameObject();
        view->openButton = Button("Open", self);
        view->closePanel = Button("ClosePanel", self);
        view->content = Object("Content", self);
        view->haptic = Switch("Haptic", view->content, true);
        view->music = Switch("Music", view->content, false);
        view->sound = Switch("Sound", view->content, false);
        view->Init(sound);
    }

    SoundManager* sound;
    SettingsDropdownView* view;
};

}  // namespace

TEST_F(SettingsDropdownTest, InitShowsEachSwitchStateByItsIconAlpha) {
    EXPECT_FLOAT_EQ(IconAlpha(view->music), 0.5f);
    EXPECT_FLOAT_EQ(IconAlpha(view->sound), 1.0f);
    EXPECT_FLOAT_EQ(IconAlpha(view->haptic), 1.0f);
    const engine::Color music = view->music->transform().GetChild(0).gameObject().GetComponent<engine::Image>()->color;
    // Only the alpha may differ for a switch that is off; with alpha put back to 1 the colour must
    // be the original one.
    EXPECT_EQ((engine::Color{music.r, music.g, music.b, 1.0f}), kIconColor);
}

TEST_F(SettingsDropdownTest, HapticsSwitchTappedTwiceComesBackAndIsStoredEachTime) {
    view->haptic->onClick.Invoke();
    EXPECT_FALSE(engine::Haptics::Enabled());
    // The default of -1 tells a stored 0 from an entry that was never written.
    EXPECT_EQ(engine.prefs().GetInt("vibration", -1), 0);
    EXPECT_FLOAT_EQ(IconAlpha(view->haptic), 0.5f);

    // Hiding the drop-down disables the switch's UIButton, which drops the engine button's listeners.
    view->Show(false);
    // A view that had attached its listener just once, in Init, would miss the tap that follows.
    view->Show(true);
    view->haptic->onClick.Invoke();
    EXPECT_TRUE(engine::Haptics::Enabled());
    EXPECT_EQ(engine.prefs().GetInt("vibration", -1), 1);
    EXPECT_FLOAT_EQ(IconAlpha(view->haptic), 1.0f);
}

TEST_F(SettingsDropdownTest, MusicAndSoundSwitchesToggleTheSoundManager) {
    // The two start in opposite states, so one tap each must turn music on and sound off; swapped
    // listeners would show up here.
    view->music->onClick.Invoke();
    view->sound->onClick.Invoke();
    EXPECT_TRUE(sound->music);
    EXPECT_FALSE(sound->sound);
    EXPECT_FLOAT_EQ(IconAlpha(view->music), 1.0f);
    EXPECT_FLOAT_EQ(IconAlpha(view->sound), 0.5f);
    EXPECT_EQ(engine.prefs().GetInt("music", -1), 1);
    EXPECT_EQ(engine.prefs().GetInt("sound", -1), 0);
}

TEST_F(SettingsDropdownTest, OpenUnfoldsAndFolds) {
    // The open button is the mirror image of the content and the close panel: it shows exactly
    // while they are hidden.
    for (const bool open : {true, false}) {
        view->Open(open);
        EXPECT_EQ(view->openButton->gameObject().activeSelf(), !open);
        EXPECT_EQ(view->content->activeSelf(), open);
        EXPECT_EQ(view->closePanel->gameObject().activeSelf(), open);
    }
    view->Show(false);
    EXPECT_FALSE(view->gameObject().activeSelf());
}

TEST_F(DialogsTest, WithoutAnAdTheHintHasNoBadgeButStillWorks) {
    auto* tip = Object("Tip")->AddComponent<RewardedTipView>();
    tip->watch = GameButton("Watch", &tip->gameObject());
    tip->video = tip->watch->gameObject().AddComponent<engine::Image>();  // the badge on the button's object
    tip->Init();
    int clicks = 0;
    tip->OnClick.AddListener([&] { ++clicks; });

    tip->SetIsAdRequired(true);
    EXPECT_TRUE(tip->video->enabled());
    // The badge shares its object with the button, so hiding it must disable the image alone;
    // deactivating the object would take the button away as well.
    tip->SetIsAdRequired(false);
    EXPECT_FALSE(tip->IsAdRequired());
    EXPECT_FALSE(tip->video->enabled());
    EXPECT_TRUE(tip->watch->gameObject().activeInHierarchy());
    tip->watch->button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);

    tip->Show(false);
    EXPECT_FALSE(tip->gameObject().activeSelf());
}

TEST_F(DialogsTest, NoAdsViewPassesTapsOnFromItsFirstFrame) {
    auto* noAds = Object("NoAds")->AddComponent<NoAdsView>();
    noAds->buy = GameButton("Buy", &noAds->gameObject());
    int clicks = 0;
    noAds->OnClick.AddListener([&] { ++clicks; });
    // There is no Init to call on this view, so a frame runs before the tap.
    engine.Frame(1 / 60.f);
    noAds->buy->button->onClick.Invoke();
    EXPECT_EQ(clicks, 1);
    noAds->Show(false);
    EXPECT_FALSE(noAds->gameObject().activeSelf());
}

TEST_F(DialogsTest, NoConnectionViewShowsItsPopup) {
    auto* view = Object("NoConnection")->AddComponent<NoConnectionView>();
    view->popup = Object("Popup", &view->gameObject());
    view->Show(false);
    EXPECT_FALSE(view->popup->activeSelf());
    view->Show(true);
    EXPECT_TRUE(view->popup->activeSelf());
}

TEST_F(DialogsTest, AdNotLoadedShownAgainRestartsItsTime) {
    auto* view = Object("AdNotLoaded")->AddComponent<AdNotLoadedView>();
    view->popup = Object("Popup", &view->gameObject());
    view->popup->SetActive(false);
    // The first call alone would end at 3 s; the second, made at 2 s, moves the end to 5 s. The
    // popup must still be up at 4.9 s and gone at 5.05 s.
    view->Show(3);
    RunFor(2);
    view->Show(3);
    RunFor(2.9f);
    EXPECT_TRUE(view->popup->activeSelf()) << "hidden 3 s after the first Show";
    RunFor(0.15f);
    EXPECT_FALSE(view->popup->activeSelf());
}

TEST_F(DialogsTest, AdNotLoadedClosesWhenItsPopupIsTapped) {
    auto* view = Object("AdNotLoaded")->AddComponent<AdNotLoadedView>();
    // The popup is itself the button here, so closing it disables the very button that was tapped.
    view->popup = &Button("Popup", &view->gameObject(), true)->gameObject();
    engine.Frame(1 / 60.f);
    // No frame runs after this call, so the ten seconds cannot pass and only the tap can close the
    // popup.
    view->Show(10);
    view->popup->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(view->popup->activeSelf());
    view->Show(10);  // a second opening: the popup's UIButton was disabled in between
    view->popup->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(view->popup->activeSelf());
}
