/*
 * Drives a UIButton with simulated pointer input and checks when its click fires, who hears it and
 * how it looks when disabled. The fixture builds a small scene with an event system, a canvas
 * carrying the UI screen manager, and below it a button with an icon. A tap goes from Input
 * through the hit test to the inner Button's onClick, from there to UIButton, and on to the screen
 * manager's OnButtonClick and the button's own OnClick. Listeners on those last two count the
 * clicks and note their times, which the tests compare with frame times.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "interface/UI.h"
#include "interface/UIButton.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Time.h"
#include "support/TempFolder.h"

namespace {

class UIButtonTest : public ::testing::Test {
protected:
    UIButtonTest() {
        engine::Input::Reset();
        engine.scene().CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* canvas = engine.scene().CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        screens = canvas->AddComponent<UI>();
        buttonObject = engine.scene().CreateObject("Next", canvas);
        buttonObject->AddComponent<engine::RectTransform>();
        image = buttonObject->AddComponent<engine::Image>();
        image->color = {0.2f, 0.4f, 0.6f, 1.0f};
        buttonObject->AddComponent<engine::Button>();
        engine::GameObject* iconObject = engine.scene().CreateObject("Icon", buttonObject);
        iconObject->AddComponent<engine::RectTransform>()->sizeDelta = {40, 40};
        icon = iconObject->AddComponent<engine::Image>();
        icon->color = {0.9f, 0.8f, 0.7f, 1.0f};
        // Keeps the icon out of the hit test, so a tap on the button lands on the button's own
        // image.
        icon->raycastTarget = false;

        // Added last, when the Image, the Button and the icon child it works with are already in
        // place.
        ui = buttonObject->AddComponent<UIButton>();
        ui->clickAnimation = std::make_shared<engine::AnimationClip>();
        ui->clickAnimation->name = "Press";
        ui->clickAnimation->length = 0.2f;
        ui->OnClick.AddListener([this] {
            clicks.push_back(engine::Time::TimeAsDouble());
            // Noted inside the listener because the order matters: afterwards the animation is
            // playing in either case. The pointer is tested first since it may still be null at
            // this moment.
            animatingAtClick.push_back(ui->anim && ui->anim->isPlaying());
        });
        globalClick = screens->OnButtonClick.Connect([this] { ++globalClicks; });
    }
    ~UIButtonTest() override { engine::Input::Reset(); }

    // Aims at the middle of the button's current screen rectangle. The input has to be set before
    // the engine runs the frame that reads it.
    void Frame(bool held) {
        const engine::Rect r = image->ScreenRect();
        engine::Input::BeginFrame(held, {r.x + r.width / 2, r.y + r.height / 2});
        engine.Frame(1 / 60.f);
    }
    // Press in one frame, release in the next: the click lands in the release frame.
    double Tap() {
        Frame(true);
        Frame(false);
        return engine::Time::TimeAsDouble();
    }
    void Idle(int frames) {
        for (int i = 0; i < frames; ++i) Frame(false);
    }

    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
    UI* screens;  // the screen manager above the button
    engine::GameObject* buttonObject;
    engine::Image* image;
    engine::Image* icon;
    UIButton* ui;
    std::vector<double> clicks;
    std::vector<bool> animatingAtClick;
    int globalClicks = 0;
    engine::Connection globalClick;
};

}  // namespace

TEST_F(UIButtonTest, DelayedButtonTakesNoTapsUntilItsClickFires) {
    // 0.5 s is 30 frames. The second tap ends 12 frames after the first; if it counted, the click
    // would come at frame 42, or 0.7 s, and the time check below would fail.
    ui->delay = 0.5f;
    const double first = Tap();
    EXPECT_TRUE(ui->anim && ui->anim->IsPlaying("Press"));
    // The delay blocks taps by taking the image out of the hit test, and the image is a target
    // again once the click has fired.
    EXPECT_FALSE(image->raycastTarget);
    Idle(10);
    Tap();
    EXPECT_TRUE(clicks.empty());
    Idle(40);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0] - first, 0.5, 1e-6);
    EXPECT_EQ(globalClicks, 1);
    EXPECT_TRUE(image->raycastTarget);

    Tap();
    // The 30 frames of the delay and one to spare.
    Idle(31);
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(globalClicks, 2);
}

TEST_F(UIButtonTest, AClickArrivingDuringTheDelayStartsItAgain) {
    ui->delay = 0.5f;
    Tap();
    // 18 frames are 0.3 s, so the first click is still waiting. The restart moves it to 0.5 s
    // after the second one, about 0.8 s after the tap.
    Idle(18);
    ui->button->onClick.Invoke();  // not through the hit test, which the delay blocks
    const double last = engine::Time::TimeAsDouble();
    Idle(60);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_NEAR(clicks[0] - last, 0.5, 1e-6);
    // The two clicks merge into one OnClick, but the screen manager hears both.
    EXPECT_EQ(globalClicks, 2);
}

TEST_F(UIButtonTest, UndelayedButtonClicksDuringTheTapBeforeItsAnimation) {
    std::vector<std::string> order;
    auto globalFirst = screens->OnButtonClick.Connect([&] { order.push_back("global"); });
    ui->OnClick.AddListener([&] { order.push_back("click"); });
    const double at = Tap();
    ASSERT_EQ(clicks.size(), 1u);
    // Compared exactly, since both times are read in the same release frame.
    EXPECT_EQ(clicks[0], at);
    EXPECT_FALSE(animatingAtClick[0]);
    EXPECT_TRUE(ui->anim->IsPlaying("Press"));
    EXPECT_EQ(order, (std::vector<std::string>{"global", "click"}));
}

TEST_F(UIButtonTest, OnlyTheScreenManagerAboveTheButtonHearsItsClick) {
    int elsewhere = 0;
    auto other = engine.scene().CreateObject("OtherUI")->AddComponent<UI>()->OnButtonClick.Connect([&] { ++elsewhere; });
    Tap();
    EXPECT_EQ(globalClicks, 1);
    EXPECT_EQ(elsewhere, 0);

    buttonObject->transform().SetParent(nullptr, false);  // no screen manager above it any more
    // Invoked directly because the button has left the canvas with its parent. Its own OnClick
    // still fires, making two, while the old screen manager's count stays at 1.
    ui->button->onClick.Invoke();
    EXPECT_EQ(clicks.size(), 2u);
    EXPECT_EQ(globalClicks, 1);
}

TEST_F(UIButtonTest, InteractableShowsThroughTheImagesAlphaOnly) {
    // Just the alpha of these two colours is set, as the images must keep their own red, green and
    // blue: 0.2, 0.4, 0.6 stays and 1.0 becomes 0.4.
    ui->active.a = 1.0f;
    ui->inactive.a = 0.4f;
    ui->SetInteractable(false);
    EXPECT_FALSE(ui->Interactable());
    EXPECT_FALSE(ui->button->interactable);
    EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.4f}));
    EXPECT_EQ(icon->color, (engine::Color{0.9f, 0.8f, 0.7f, 0.4f}));
    Tap();
    EXPECT_TRUE(clicks.empty());

    ui->SetInteractable(true);
    EXPECT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(icon->color.a, 1.0f);
    Tap();
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UIButtonTest, HiddenButtonHasNoHandlerAndGetsExactlyOneBack) {
    buttonObject->SetActive(false);
    // Hiding takes UIButton's handler off the inner Button but leaves the fixture's listener on
    // OnClick. A handler added twice on showing would make the single tap below count as two
    // clicks.
    EXPECT_EQ(ui->button->onClick.ListenerCount(), 0u);
    EXPECT_EQ(ui->OnClick.ListenerCount(), 1u);
    buttonObject->SetActive(true);
    Tap();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_EQ(globalClicks, 1);
}
