/*
 * Builds the game's whole interface in code: canvases, pictures, texts and buttons, each placed by
 * an anchor, an offset and a size in canvas units. Layout makes one canvas after another through
 * InterfaceBuilder, stores the elements in the fields of the view components that use them, and
 * gathers in a UIGameView::Parts what the caller needs. The steps share that Parts value, so some
 * depend on earlier ones having filled it. Within a canvas, backdrops and tap areas are created
 * before the elements that lie over them.
 */
#include "app/GameInterface.h"

#include "app/InterfaceBuilder.h"
#include "app/Palette.h"
#include "interface/AdNotLoadedView.h"
#include "interface/BonusLevelCompleteScreen.h"
#include "interface/GameScreen.h"
#include "interface/LevelCompleteScreen.h"
#include "interface/MainScreen.h"
#include "interface/NoAdsView.h"
#include "interface/NoConnectionView.h"
#include "interface/RateScreen.h"
#include "interface/RewardedTipView.h"
#include "interface/SettingsDropdownView.h"
#include "interface/UI.h"
#include "interface/UIButton.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using layout::ButtonStyle;
using layout::Place;

namespace {

// The strip at the foot of the screen that the banner advertisement takes; nothing of the game lies there.
constexpr float kBannerStrip = 90.0f;
// Kept clear between the banner and every tap target, so a tap meant for the game never lands on the ad.
constexpr float kBannerClearance = 48.0f;

// The centre height of an element of this height that sits on the clearance above the banner.
constexpr float AboveBanner(float height) { return kBannerStrip + kBannerClearance + height / 2.0f; }
// The figure keeps to a band in the middle: on the 540 × 960 reference screen, the tightest of every
// supported shape (a narrower screen sees more of the world, a taller one has more canvas units), from
// 244 units above the foot to 231 below the top, the tops of the bottom row (238) and the foot of the
// level-complete progress (225) each with the least gap of 6. tools/make_levels.py places every figure
// there, so an element that moves into the band meets figures.

// Canvas order: the screens in the order a player meets them, the overlays above them all.
enum Order { kMainOrder = 0, kGameOrder = 10, kCompleteOrder = 20, kOfferOrder = 30, kRateOrder = 40,
             // The second popup uses kPopupOrder + 1, which is 81, so the loader's order has to
             // stay above that.
             kPopupOrder = 80, kLoaderOrder = 90 };

const ButtonStyle kRewardButton{"Pill", palette::kWarm, 32};
const ButtonStyle kDebugButton{"Pill", {0.55f, 0.25f, 0.30f, 0.9f}, 22};

class Layout {
public:
    // The review object goes into the parts at once because RateLayout reads it from there.
    Layout(engine::Scene& scene, InAppReview* review) : scene_(scene), build_(scene) { out_.review = review; }

    // The UI component must exist before AdLoaderLayout, which stores the loader in it. The
    // screens and the loader hang under the "UI" object, while the two popup canvases are created
    // without a parent.
    UIGameView::Parts Build() {
        GameObject* root = scene_.CreateObject("UI");
        out_.ui = root->AddComponent<UI>();
        MainScreenLayout(root);
        GameScreenLayout(root);
        LevelCompleteLayout(root);
        BonusOfferLayout(root);
        RateLayout(root);
        AdLoaderLayout(root);
        NoConnectionLayout();
        AdNotLoadedLayout();
        return out_;
    }

private:
    void MainScreenLayout(GameObject* root) {
        build_.Canvas("MainScreen", kMainOrder, root)->AddComponent<MainScreen>();
    }

    void GameScreenLayout(GameObject* root) {
        GameObject* object = build_.Canvas("GameScreen", kGameOrder, root);
        // The component comes first because the steps below fill its fields: the caption here, the
        // bar in BonusProgressBar and the settings view at the end.
        auto* screen = object->AddComponent<GameScreen>();
        // Takes the end of a stroke off the figure, so a failed stroke can sound.
        build_.Cover(object, "Playfield", palette::kClear);
        // Room for a bonus group's title on two lines, clear of the gear and its fold-out beside it.
        screen->level = build_.Text(object, "LevelCaption", "Level 1", {layout::kTop, {0, -100}, {300, 104}}, 40,
                                    palette::kInk, true);
        BonusProgressBar(object, *screen);
        NoAdsLayout(object);
        HintLayout(object);
        DebugLayout(object);
        // Built last so that its full-screen close area lies over the playfield and the other
        // buttons; that is how a tap on any of them folds the settings.
        screen->settings = SettingsLayout(object);
        out_.settingsView = screen->settings;
    }

    // The bar under the caption while a bonus group is played, with the marks between its levels.
    void BonusProgressBar(GameObject* parent, GameScreen& screen) {
        // The bar spans 167 to 189 units below the top, just under the caption, which ends at 152.
        screen.progressbar = build_.Rect(parent, "BonusProgressBar", {layout::kTop, {0, -178}, {300, 22}});
        build_.Cover(screen.progressbar, "BarBack", {1, 1, 1, 0.18f}, "Bar");
        screen.BarFilled = build_.Cover(screen.progressbar, "BarFilled", palette::kWarm, "Bar");
        // A Filled image is cut off by its fill amount, so progress is shown without resizing the
        // bar and the marks keep their places.
        screen.BarFilled->type = engine::Image::Type::Filled;
        screen.BarFilled->fillMethod = engine::Image::FillMethod::Horizontal;
        screen.progressbar2 = build_.Stretch(screen.progressbar, "TwoLevelMarks");
        // The marks sit on the borders between equal parts of the 300-unit bar: one at the centre
        // for two levels, and for three levels of 100 units each, one at -50 and one at 50.
        SegmentMark(screen.progressbar2, 0.0f);
        screen.progressbar3 = build_.Stretch(screen.progressbar, "ThreeLevelMarks");
        SegmentMark(screen.progressbar3, -50.0f);
        SegmentMark(screen.progressbar3, 50.0f);
    }

    void SegmentMark(GameObject* parent, float x) {
        // At 26 units the mark is 2 taller than the bar at either edge, and in the scene's
        // background colour it looks like a cut through the bar.
        build_.Image(parent, "Mark", {layout::kCentre, {x, 0}, {4, 26}}, kSceneBackground);
    }

    void NoAdsLayout(GameObject* parent) {
        // AboveBanner(96) is 90 + 48 + 48 = 186, so the button's lower edge lies at 138, exactly
        // on the clearance.
        GameObject* object = build_.Rect(parent, "NoAds", {layout::kBottomLeft, {72, AboveBanner(96)}, {96, 96}});
        out_.noAdsView = object->AddComponent<NoAdsView>();
        out_.noAdsView->buy = build_.IconButton(object, "NoAdsButton", "NoAds", {layout::kCentre, {}, {96, 96}},
                                                palette::kIconFace);
    }

    void HintLayout(GameObject* parent) {
        GameObject* object = build_.Rect(parent, "RewardedTip", {layout::kBottomRight, {-72, AboveBanner(100)}, {100, 100}});
        auto* view = object->AddComponent<RewardedTipView>();
        view->watch = build_.IconButton(object, "HintButton", "Bulb", {layout::kCentre, {}, {100, 100}}, palette::kWarm, 0.62f);
        // Relies on IconButton making the bulb picture the first child of the button; a change of
        // that order there would put the wrong image in `tip`.
        view->tip = view->watch->gameObject().children().front()->GetComponent<engine::Image>();
        view->video = build_.Image(&view->watch->gameObject(), "VideoBadge", {layout::kTopRight, {-7, -7}, {40, 40}},
                                   palette::kInk, "Video");
        // The badge lies over a corner of the button, so it must not catch taps meant for the
        // button.
        view->video->raycastTarget = false;
        out_.rewardedTipView = view;
    }

    void DebugLayout(GameObject* parent) {
        // Two buttons 120 wide, centred 64 to either side of the middle, leave a gap of 8 between
        // them. On the 540-wide reference screen they end 124 from the middle, clear of the hint
        // button, which starts at 148, and of the no-ads button, which starts at 150 on the other
        // side.
        out_.completeLevelButton = build_.Button(parent, "CompleteLevelButton", "Complete",
                                                 {layout::kBottom, {64, AboveBanner(48)}, {120, 48}}, kDebugButton);
        out_.previousLevelButton = build_.Button(parent, "PreviousLevelButton", "Previous",
                                                 {layout::kBottom, {-64, AboveBanner(48)}, {120, 48}}, kDebugButton);
        out_.fcmToken = build_.Rect(parent, "FcmToken", {layout::kTopLeft, {150, -24}, {280, 32}});
        build_.Cover(out_.fcmToken, "FcmTokenField", {0, 0, 0, 0.4f});
        build_.Text(out_.fcmToken, "FcmTokenText", "fcm token", {layout::kCentre, {}, {270, 32}}, 18, palette::kMuted);
    }

    // Folded: the gear. Unfolded: the three switches under it, and a tap anywhere else folds it again.
    SettingsDropdownView* SettingsLayout(GameObject* parent) {
        GameObject* object = build_.Stretch(parent, "Settings");
        auto* view = object->AddComponent<SettingsDropdownView>();
        // Invisible, but still a target for taps. It is created before the content and the gear
        // button so that both stay above it and receive their own taps.
        engine::Image* area = build_.Cover(object, "SettingsCloseArea", palette::kClear);
        view->closePanel = area->gameObject().AddComponent<engine::Button>();
        // The area has no look of its own, so a press must not tint or change it.
        view->closePanel->transition = engine::Selectable::Transition::None;
        // The listener keeps a plain pointer to the view, which holds because the view sits on the
        // parent object of this button.
        view->closePanel->onClick.AddAuthoredListener([view] { view->Open(false); });

        // The column runs from 10 to 402 units below the top of the screen. The offsets of the
        // gear and the switches are measured from the column's own top edge, so moving the column
        // moves them along.
        view->content = build_.Rect(object, "SettingsContent", {layout::kTopRight, {-62, -206}, {100, 392}});
        build_.Cover(view->content, "SettingsPanel", palette::kPanel, "Column");  // takes taps between the switches
        build_.Image(view->content, "SettingsGear", {layout::kTop, {0, -50}, {56, 56}}, palette::kMuted, "Gear")
            ->raycastTarget = false;
        // The switches are 98 apart and 80 high, which leaves gaps of 18; the last one ends at
        // 372, 20 above the foot of the column. A fourth switch would need a taller column.
        view->haptic = &SwitchButton(view->content, "HapticsButton", "Vibration", -136);
        view->music = &SwitchButton(view->content, "MusicButton", "Music", -234);
        view->sound = &SwitchButton(view->content, "SoundButton", "Speaker", -332);

        UIButton* open = build_.IconButton(object, "SettingsButton", "Gear", {layout::kTopRight, {-62, -62}, {84, 84}},
                                           palette::kIconFace);
        // The view works with the engine's button, which sits on the same object as the UIButton
        // that IconButton returns.
        view->openButton = open->GetComponent<engine::Button>();
        view->openButton->onClick.AddAuthoredListener([view] { view->Open(true); });
        return view;
    }

    engine::Button& SwitchButton(GameObject* parent, const std::string& name, const std::string& icon, float y) {
        UIButton* button = build_.IconButton(parent, name, icon, {layout::kTop, {0, y}, {80, 80}}, palette::kIconFace);
        // Dereferenced without a check: IconButton has to put an engine::Button on the object it
        // returns.
        return *button->GetComponent<engine::Button>();
    }

    void LevelCompleteLayout(GameObject* root) {
        GameObject* object = build_.Canvas("LevelCompleteScreen", kCompleteOrder, root);
        auto* screen = object->AddComponent<LevelCompleteScreen>();
        // The check mark (66 to 194 below the top) and the progress block (75 to 225) take the
        // same place, so showing both at once would draw one over the other.
        screen->CheckMark = &build_.Image(object, "CheckMark", {layout::kTop, {0, -130}, {128, 128}}, palette::kGo, "Check")
                                 ->gameObject();
        screen->level = build_.Text(object, "GroupCaption", "", {layout::kTop, {0, -44}, {480, 48}}, 32, palette::kInk, true);

        // Progress towards the next bonus level: its picture fills up as the percentage counts.
        screen->notBonusObj = build_.Rect(object, "BonusProgress", {layout::kTop, {0, -150}, {480, 150}});
        GameObject* holder = build_.Rect(screen->notBonusObj, "GroupPictureHolder", {layout::kCentre, {-80, 0}, {256, 256}});
        // Scaled as a whole: the 256-unit picture comes out about 133 units wide and high, which
        // fits the 150-unit block and ends left of the percentage text.
        holder->transform().localScale = {0.52f, 0.52f, 1.0f};
        screen->shaded = build_.Image(holder, "GroupShaded", {layout::kCentre, {}, {256, 256}}, palette::kInk);
        // A child that covers the shaded picture exactly, so filling it vertically uncovers the
        // finished picture over the shaded one. Neither names a picture here.
        screen->completeImg = build_.Cover(&screen->shaded->gameObject(), "GroupComplete", palette::kInk);
        screen->completeImg->type = engine::Image::Type::Filled;
        screen->completeImg->fillMethod = engine::Image::FillMethod::Vertical;
        screen->percent = build_.Text(screen->notBonusObj, "Percent", "0 %", {layout::kCentre, {86, 14}, {170, 64}}, 48,
                                      palette::kWarm, true);
        build_.Text(screen->notBonusObj, "PercentLabel", "to a bonus level", {layout::kCentre, {96, -40}, {200, 30}}, 20,
                    palette::kMuted);

        // The centre is at 188 and the top edge at 238, level with the hint button on the game
        // screen.
        screen->next =
            build_.Button(object, "NextButton", "Next", {layout::kBottom, {0, AboveBanner(100)}, {320, 100}}, palette::kGoButton);
    }

    void BonusOfferLayout(GameObject* root) {
        GameObject* object = build_.Canvas("BonusLevelCompleteScreen", kOfferOrder, root);
        auto* screen = object->AddComponent<BonusLevelCompleteScreen>();
        // Created first, so that the texts, the picture and the buttons lie over it.
        build_.Cover(object, "OfferBackdrop", palette::kBackdrop);
        build_.Text(object, "OfferTitle", "Bonus level!", {layout::kTop, {0, -124}, {480, 70}}, 54, palette::kWarm, true);
        screen->levelLabel = build_.Text(object, "OfferCaption", "", {layout::kTop, {0, -192}, {480, 48}}, 32, palette::kInk);
        screen->shaded = build_.Image(object, "OfferPicture", {layout::kCentre, {0, 50}, {240, 240}}, palette::kInk);
        // This button and the unlock button share one place, 290 to 390 above the foot, so only
        // one of them can be on show at a time. The skip button below ends at 266 and stays clear
        // of both.
        screen->TryFree = build_.Button(object, "TryFreeButton", "Play for free", {layout::kBottom, {0, kBannerStrip + 250}, {360, 100}},
                                        palette::kGoButton);
        screen->next = build_.Button(object, "UnlockButton", "\u25B6  Watch to unlock",
                                     {layout::kBottom, {0, kBannerStrip + 250}, {420, 100}}, kRewardButton);
        // Autoplay finds buttons by object name, this one and "NextButton" and "TryFreeButton"
        // among them, so renaming one means changing its list too.
        screen->lose = build_.Button(object, "SkipButton", "No, thanks", {layout::kBottom, {0, kBannerStrip + 140}, {300, 72}},
                                     palette::kQuietButton);
    }

    void RateLayout(GameObject* root) {
        GameObject* object = build_.Canvas("RateScreen", kRateOrder, root);
        auto* screen = object->AddComponent<RateScreen>();
        screen->review = out_.review;
        build_.Cover(object, "RateBackdrop", palette::kDim);
        // Everything below is a child of the card and placed from the card's edges, so the card
        // can be moved without touching the rest.
        GameObject* card = &build_.Image(object, "RateCard", {layout::kCentre, {0, 20}, {460, 500}}, palette::kPanel, "Panel")
                                ->gameObject();
        build_.Text(card, "RateTitle", "Enjoying Penstroke?", {layout::kTop, {0, -108}, {420, 56}}, 32, palette::kInk, true);
        build_.Text(card, "RateStars", "\u2605\u2605\u2605\u2605\u2605", {layout::kTop, {0, -180}, {400, 72}}, 60,
                    palette::kGold);
        // The rows are packed tightly: the message ends 288 below the card's top and the first
        // button begins at 296, so a longer text or larger font needs a taller card.
        build_.Text(card, "RateMessage", "A rating in the store helps us make more puzzles.",
                    {layout::kTop, {0, -256}, {380, 64}}, 24, palette::kMuted);
        screen->positive = build_.Button(card, "RateYesButton", "Rate us", {layout::kBottom, {0, 158}, {320, 92}},
                                         palette::kGoButton);
        screen->negative = build_.Button(card, "RateNoButton", "Not really", {layout::kBottom, {0, 72}, {280, 64}},
                                         palette::kQuietButton);
        // The button ends 72 below the card's top and the title begins at 80. Their widths
        // overlap, so it is only this height difference that keeps them apart.
        screen->close = build_.IconButton(card, "RateCloseButton", "Close", {layout::kTopRight, {-42, -42}, {60, 60}},
                                          palette::kIconFace, 0.5f);
    }

    // Not a screen: UI switches it on while an advertisement is fetched.
    void AdLoaderLayout(GameObject* root) {
        GameObject* object = build_.Canvas("AdLoader", kLoaderOrder, root);
        build_.Cover(object, "AdLoaderBackdrop", palette::kDim);
        build_.Text(object, "AdLoaderText", "Loading\u2026", {layout::kCentre, {}, {400, 60}}, 36, palette::kInk, true);
        // Hidden from the start, and only then handed to UI, which was created at the beginning of
        // Build.
        object->SetActive(false);
        out_.ui->loader = object;
    }

    void NoConnectionLayout() {
        // The view sits on the canvas object and only the popup beneath it is switched off, so the
        // view itself stays active while nothing is shown.
        GameObject* object = build_.Canvas("NoConnection", kPopupOrder);
        auto* view = object->AddComponent<NoConnectionView>();
        view->popup = Popup(object, "NoConnectionPopup", "No internet connection", {layout::kTop, {0, -250}, {440, 110}},
                        palette::kAlert);
        out_.noConnectionView = view;
    }

    void AdNotLoadedLayout() {
        GameObject* object = build_.Canvas("AdNotLoaded", kPopupOrder + 1);
        auto* view = object->AddComponent<AdNotLoadedView>();
        // Spans 262 to 382 units above the foot, well clear of the banner strip.
        view->popup = Popup(object, "AdNotLoadedPopup", "The video is not ready.\nPlease try again later.",
                            {layout::kBottom, {0, kBannerStrip + 232}, {440, 120}}, palette::kNotice);
        // The button is added to the popup itself, so the whole toast takes the tap. This code
        // attaches no listener to it; the view has the popup to find the button on.
        view->popup->AddComponent<engine::Button>()->transition = engine::Selectable::Transition::None;  // a tap closes it
        out_.adNotLoaded = view;
    }

    GameObject* Popup(GameObject* parent, const std::string& name, const std::string& message, const Place& place,
                      Color color) {
        GameObject* popup = &build_.Image(parent, name, place, color, "Toast")->gameObject();
        // The text box is 40 narrower and 20 lower than the toast, a margin of 20 at the sides and
        // 10 above and below: a 440 by 110 toast leaves 400 by 90 for the message.
        build_.Text(popup, name + "Text", message, {layout::kCentre, {}, place.size - Vector2{40, 20}}, 28, palette::kInk);
        // Switched off after its text is in place; whoever shows the popup has to activate it.
        popup->SetActive(false);
        return popup;
    }

    engine::Scene& scene_;
    InterfaceBuilder build_;
    // Filled step by step by the layouts and returned by value at the end of Build.
    UIGameView::Parts out_;
};

}  // namespace

// The Layout object is temporary and gone after this line. The returned parts point at objects and
// components created in the scene, not at anything inside Layout, so they stay usable after it.
UIGameView::Parts BuildGameInterface(engine::Scene& scene, InAppReview* review) {
    return Layout(scene, review).Build();
}
