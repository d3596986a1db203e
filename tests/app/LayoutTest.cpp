// Every screen of the game, and every sheet the stand-ins draw over it, laid out in windows of every
// supported shape and a few outside them: what shows stays inside the drawing area, nothing shown comes
// nearer anything else shown than a small gap, every text fits its box in the font the window draws it
// with (a button's caption on one line), no tap target comes near the banner, and the figure of every
// shipped level keeps clear of the screens that show a figure.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "interface/AdNotLoadedView.h"
#include "interface/InAppReview.h"
#include "interface/NoConnectionView.h"
#include "interface/SettingsDropdownView.h"
#include "interface/UIButton.h"
#include "platform/backends/sdl/Screenshot.h"
#include "platform/backends/sdl/SdlHandles.h"
#include "platform/backends/sdl/TextTextures.h"
#include "platform/engine/Camera.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/services/review/ReviewService.h"
#include "platform/services/system/System.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/Point.h"
#include "gameplay/PrefsKeys.h"
#include "platform/engine/Resources.h"
#include "support/GameSession.h"

namespace {

using engine::Rect;
using testsupport::GameSession;

struct Window {
    int width, height;
};

std::string Describe(const Window& w) { return std::to_string(w.width) + "x" + std::to_string(w.height); }

struct Placed {
    std::string name;
    Rect rect;  // drawing-area pixels
};

// Half a pixel of rounding either way is not an overlap.
constexpr float kSlack = 0.5f;
// What lies between two elements at the least, and between the banner and a tap target, in canvas
// units of the 540 × 960 reference screen (pixels there).
constexpr float kMinimumGap = 6.0f;
constexpr float kBannerClearance = 48.0f;

// Pixels a canvas unit: every canvas fits the reference screen whole.
float CanvasScale() {
    return std::min(static_cast<float>(engine::Screen::width()) / 540.0f, static_cast<float>(engine::Screen::height()) / 960.0f);
}

// How far apart two rectangles are: the larger of the gaps across and along (negative: they overlap).
float Apart(const Rect& a, const Rect& b) {
    const float across = std::max(a.x, b.x) - std::min(a.x + a.width, b.x + b.width);
    const float along = std::max(a.y, b.y) - std::min(a.y + a.height, b.y + b.height);
    return std::max(across, along);
}

std::string Show(const Rect& r) {
    std::ostringstream text;
    text << '[' << r.x << ", " << r.y << ' ' << r.width << 'x' << r.height << ']';
    return text.str();
}

// Captions measured as the window draws them: SDL_ttf through the renderer's own text cache.
class CaptionMeter {
public:
    // Width and height in pixels of the text as drawn, wrapped at `wrapWidth` (0: only at newlines).
    std::pair<int, int> Size(const engine::Text& text, float pixelsPerUnit, int wrapWidth) {
        engine::TextStyle style;
        style.pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
        style.bold = text.bold;
        style.wrapWidth = wrapWidth;
        style.alignment = 1;
        const auto rendered = texts_.Get(text.text, style);
        return rendered ? std::pair{rendered->width, rendered->height} : std::pair{0, 0};
    }

private:
    engine::SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32)};
    engine::RendererPtr renderer_{SDL_CreateSoftwareRenderer(surface_.get())};
    engine::TextTextures texts_{renderer_.get()};
};

// A shipped level's figure as its template has it: the bounds of its draw area and its points, in the
// level's own units.
struct FigureBounds {
    std::string id;
    float left, bottom, right, top;
};

std::vector<FigureBounds> ShippedFigures() {
    std::vector<FigureBounds> figures;
    for (const char* folder : {"Levels", "Levels/BonusLevels"}) {
        for (const engine::Template& t : engine::Resources::LoadAllTemplates(folder)) {
            if (t.data.value("kind", "") != LevelTemplate::kKind) continue;
            FigureBounds bounds{t.name, INFINITY, INFINITY, -INFINITY, -INFINITY};
            auto add = [&](const nlohmann::json& at) {
                const float x = at.at(0).get<float>(), y = at.at(1).get<float>();
                bounds.left = std::min(bounds.left, x), bounds.right = std::max(bounds.right, x);
                bounds.bottom = std::min(bounds.bottom, y), bounds.top = std::max(bounds.top, y);
            };
            for (const nlohmann::json& vertex : t.data.at("drawArea")) add(vertex);
            for (const nlohmann::json& point : t.data.at("points")) add(point.at("position"));
            figures.push_back(bounds);
        }
    }
    return figures;
}

class LayoutCheck {
public:
    LayoutCheck(GameSession& session, Window window) : session_(session), window_(window) {}

    // The named elements that show now (those that do not are left out), each with its screen rectangle.
    std::vector<Placed> Shown(const std::vector<std::string>& names) const {
        std::vector<Placed> shown;
        for (const std::string& name : names) {
            const engine::GameObject* object = session_.engine().scene().Find(name);
            if (object && object->activeInHierarchy()) shown.push_back({name, engine::RectTransform::ScreenRectOf(*object)});
        }
        return shown;
    }

    // What the player draws on and through: the level's draw area and its points (their pictures have a
    // transparent margin around them, which may lie under anything).
    std::optional<Placed> Figure() const {
        Level* level = session_.game().CurrentLevel();
        const engine::Camera* camera = engine::Camera::main();
        if (!level || !camera) return std::nullopt;
        float left = INFINITY, bottom = INFINITY, right = -INFINITY, top = -INFINITY;
        auto add = [&](engine::Vector3 world) {
            const engine::Vector3 s = camera->WorldToScreenPoint(world);
            left = std::min(left, s.x), right = std::max(right, s.x);
            bottom = std::min(bottom, s.y), top = std::max(top, s.y);
        };
        for (const engine::Vector2 corner : level->DrawArea()) add({corner.x, corner.y, 0.0f});
        for (const Point* point : level->Points) {
            add(point->transform().position());
            if (point->rend && point->rend->enabled() && point->rend->sprite) {
                for (const engine::Vector3& corner : point->rend->WorldCorners()) add(corner);
            }
        }
        if (left > right) return std::nullopt;
        return Placed{"figure", {left, bottom, right - left, top - bottom}};
    }

    // Every element lies inside `within` (the drawing area when not given) and at least the minimum gap
    // from every other.
    void ExpectApartAndInside(const std::string& step, const std::vector<Placed>& placed,
                              std::optional<Placed> within = std::nullopt) const {
        for (std::size_t i = 0; i < placed.size(); ++i) {
            ExpectInside(step, placed[i], within);
            for (std::size_t j = i + 1; j < placed.size(); ++j) ExpectApart(step, placed[i], placed[j]);
        }
    }

    // Every shipped level's figure, where the current level lies, inside the drawing area and clear of the
    // named elements that show: the figure of any level may be the one this screen shows.
    void ExpectEveryFigureClear(const std::string& step, const std::vector<std::string>& names) const {
        static const std::vector<FigureBounds> figures = ShippedFigures();
        ASSERT_FALSE(figures.empty());
        const Level* level = session_.game().CurrentLevel();
        ASSERT_TRUE(level && engine::Camera::main()) << Describe(window_) << " " << step;
        const engine::Vector3 origin = level->transform().position();
        const engine::Camera& camera = *engine::Camera::main();
        const std::vector<Placed> shown = Shown(names);
        for (const FigureBounds& f : figures) {
            const engine::Vector3 low = camera.WorldToScreenPoint(origin + engine::Vector3{f.left, f.bottom, 0.0f});
            const engine::Vector3 high = camera.WorldToScreenPoint(origin + engine::Vector3{f.right, f.top, 0.0f});
            const Placed figure{"the figure of " + f.id, {low.x, low.y, high.x - low.x, high.y - low.y}};
            ExpectInside(step, figure);
            for (const Placed& element : shown) ExpectApart(step, figure, element);
        }
    }

    // Every text of the named elements fits its box as the window draws it, wrapped at the box's width.
    void ExpectTextsFit(const std::string& step, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            const engine::GameObject* object = session_.engine().scene().Find(name);
            if (!object || !object->activeInHierarchy()) continue;
            for (const engine::Text* text : object->GetComponentsInChildren<engine::Text>()) {
                if (text->text.empty() || !text->gameObject().activeInHierarchy()) continue;
                const Rect box = engine::RectTransform::ScreenRectOf(text->gameObject());
                const float scale = engine::RectTransform::FrameOf(text->gameObject()).scale.y;
                const auto [width, height] = meter_.Size(*text, scale, static_cast<int>(box.width));
                EXPECT_LE(static_cast<float>(height), box.height + kSlack)
                    << Describe(window_) << " " << step << ": \"" << text->text << "\" (" << text->gameObject().name()
                    << ") is " << height << " px high in a box of " << box.height;
                EXPECT_LE(static_cast<float>(width), box.width + kSlack)
                    << Describe(window_) << " " << step << ": \"" << text->text << "\" is wider than its box";
            }
        }
    }

    // Every tap target that shows, but for those over the whole screen (a fold-out's close area), keeps
    // the clearance from the banner.
    void ExpectClearOfBanner(const std::string& step) const {
        engine::Scene& scene = session_.engine().scene();
        const engine::GameObject* banner = scene.Find("AdBanner");
        ASSERT_TRUE(banner && banner->activeInHierarchy()) << Describe(window_) << " " << step << ": no banner";
        const Rect strip = engine::RectTransform::ScreenRectOf(*banner);
        const float clearance = kBannerClearance * CanvasScale() - kSlack;
        for (const engine::Selectable* control : scene.FindObjectsOfType<engine::Selectable>()) {
            const engine::GameObject& object = control->gameObject();
            if (&object == banner || !object.activeInHierarchy() || !control->IsInteractable()) continue;
            const Rect r = engine::RectTransform::ScreenRectOf(object);
            if (r.width >= static_cast<float>(engine::Screen::width()) - kSlack) continue;
            EXPECT_GE(Apart(r, strip), clearance)
                << Describe(window_) << " " << step << ": " << object.name() << " " << Show(r) << " is near the banner "
                << Show(strip);
        }
    }

    // Button captions on one line inside their button, clear of its rounded ends; switch labels (which may
    // wrap) inside their row.
    void ExpectLabelsFit(const std::string& step) {
        engine::Scene& scene = session_.engine().scene();
        for (const UIButton* button : scene.FindObjectsOfType<UIButton>()) {
            if (!button->gameObject().activeInHierarchy()) continue;
            const Rect face = engine::RectTransform::ScreenRectOf(button->gameObject());
            for (const engine::Text* caption : button->gameObject().GetComponentsInChildren<engine::Text>()) {
                const float scale = engine::RectTransform::FrameOf(caption->gameObject()).scale.y;
                const auto [width, height] = meter_.Size(*caption, scale, 0);
                if (caption->text.empty()) continue;
                EXPECT_GT(width, 0) << "\"" << caption->text << "\" could not be measured";
                const auto [wrappedWidth, wrappedHeight] = meter_.Size(*caption, scale, static_cast<int>(face.width));
                EXPECT_EQ(wrappedHeight, height) << Describe(window_) << " " << step << ": \"" << caption->text << "\" wraps";
                EXPECT_LE(static_cast<float>(width), face.width - face.height * 0.5f)
                    << Describe(window_) << " " << step << ": \"" << caption->text << "\" is wider than its button";
                EXPECT_LE(static_cast<float>(height), face.height)
                    << Describe(window_) << " " << step << ": \"" << caption->text << "\" is taller than its button";
            }
        }
        for (const engine::Toggle* toggle : scene.FindObjectsOfType<engine::Toggle>()) {
            if (!toggle->gameObject().activeInHierarchy()) continue;
            for (const engine::Text* label : toggle->gameObject().GetComponentsInChildren<engine::Text>()) {
                const Rect row = engine::RectTransform::ScreenRectOf(label->gameObject());
                const float scale = engine::RectTransform::FrameOf(label->gameObject()).scale.y;
                const auto [width, height] = meter_.Size(*label, scale, static_cast<int>(row.width));
                EXPECT_LE(static_cast<float>(height), row.height)
                    << Describe(window_) << " " << step << ": \"" << label->text << "\" overflows its row";
            }
        }
    }

    void ExpectInside(const std::string& step, const Placed& placed, std::optional<Placed> within = std::nullopt) const {
        if (!within) {
            within = Placed{"the area", {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())}};
        }
        const Rect& area = within->rect;
        const Rect& r = placed.rect;
        EXPECT_TRUE(r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
                    r.y + r.height <= area.y + area.height + kSlack)
            << Describe(window_) << " " << step << ": " << placed.name << " " << Show(r) << " leaves " << within->name << " "
            << Show(area);
    }

    void ExpectApart(const std::string& step, const Placed& a, const Placed& b) const {
        EXPECT_GE(Apart(a.rect, b.rect), kMinimumGap * CanvasScale() - kSlack)
            << Describe(window_) << " " << step << ": " << a.name << " " << Show(a.rect) << " is not clear of " << b.name
            << " " << Show(b.rect);
    }

    // The step's elements and, when it shows the figure, the figure: all there, apart, inside (the named
    // container, or the drawing area), fitted.
    void Check(const std::string& step, const std::vector<std::string>& names, const std::vector<std::string>& required,
               bool withFigure, const std::string& container = "") {
        std::vector<Placed> placed = Shown(names);
        for (const std::string& name : required) {
            EXPECT_TRUE(std::any_of(placed.begin(), placed.end(), [&](const Placed& p) { return p.name == name; }))
                << Describe(window_) << " " << step << ": " << name << " does not show";
        }
        if (withFigure) {
            const std::optional<Placed> figure = Figure();
            ASSERT_TRUE(figure) << Describe(window_) << " " << step;
            placed.push_back(*figure);
        }
        std::optional<Placed> within;
        if (!container.empty()) {
            const std::vector<Placed> outer = Shown({container});
            ASSERT_EQ(outer.size(), 1u) << Describe(window_) << " " << step << ": " << container << " does not show";
            within = outer.front();
        }
        ExpectApartAndInside(step, placed, within);
        ExpectLabelsFit(step);
        ExpectTextsFit(step, names);
    }

private:
    GameSession& session_;
    Window window_;
    CaptionMeter meter_;
};

// Every few levels a bonus one; a player past the tutorial, one level before the level-complete screen
// and two before the bonus offer; the free try used up, so the offer shows its unlock button; the rate
// prompt answered, so it comes only when asked for. The review service's rating sheet waits for a tap,
// so it can be measured.
nlohmann::json Settings(Window w) {
    return {{"screen", {{"width", w.width}, {"height", w.height}}},
            {"remoteConfig", {{"values", {{"rate_special_level", 2}}}}},
            {"review", {{"sheetAnswer", "wait"}}}};
}

void PastTheTutorial(engine::SettingsStore& prefs) {
    prefs.SetInt(PrefsKeys::LevelIndex, 3);
    prefs.SetInt(PrefsKeys::CompletedLevels, 4);
    prefs.SetInt(PrefsKeys::FirstFreeBonus, 1);
    prefs.SetInt(InAppReview::kReviewedKey, 1);
    prefs.Save();
}

const std::vector<std::string> kBanner = {"AdBanner"};

std::vector<std::string> With(std::vector<std::string> names, const std::vector<std::string>& more) {
    names.insert(names.end(), more.begin(), more.end());
    return names;
}

const std::vector<std::string> kReviewStars = {"ReviewStar1", "ReviewStar2", "ReviewStar3", "ReviewStar4", "ReviewStar5"};

// The local review service's rating sheet, launched as the game's review flow launches it.
bool ShowRatingSheet(GameSession& session) {
    engine::ReviewService& review = engine::Service<engine::ReviewService>();
    const auto request = review.RequestReviewFlow();
    if (!session.StepUntil([&] { return request->IsDone(); })) return false;
    const auto launch = review.LaunchReviewFlow(request->Info());  // held: a flow nobody waits for shows nothing
    return session.StepUntil([&] { return session.ButtonNamed("ReviewNotNowButton") != nullptr; });
}

}  // namespace

// Inside 9:21 to 3:4 everything is drawn whole; outside, the game is letterboxed to the nearest of them
// and laid out as there.
TEST(Layout, EveryScreenFitsEveryWindowShapeWithNothingOverlapping) {
    const Window windows[] = {{540, 960}, {450, 1050}, {720, 960}, {1080, 2340}, {500, 1000}, {1280, 720},
                              {400, 1000}, {360, 640}, {390, 844}, {1080, 2400}};
    for (const Window window : windows) {
        GameSession session(Settings(window), PastTheTutorial, false);
        LayoutCheck check(session, window);
        session.Frames(2);
        check.Check("start view",
                    {"Emblem", "Title", "Tagline", "PlayButton", "TermsToggle", "ConsentToggle", "TermsButton",
                     "PolicyButton"},
                    {"Emblem", "Title", "PlayButton", "TermsToggle", "ConsentToggle"}, false);

        ASSERT_TRUE(session.PressPlay()) << Describe(window);
        session.Seconds(1.0f);
        const std::vector<std::string> game = With(
            {"LevelCaption", "BonusProgressBar", "SettingsButton", "NoAdsButton", "HintButton", "NoConnectionPopup",
             "AdNotLoadedPopup"},
            kBanner);
        check.Check("game", game, {"LevelCaption", "SettingsButton", "HintButton", "AdBanner"}, true);
        check.ExpectEveryFigureClear("game", game);
        check.ExpectClearOfBanner("game");

        ASSERT_TRUE(session.runner().Tap("SettingsButton"));
        check.Check("settings fold-out", With({"LevelCaption", "SettingsContent"}, kBanner), {"SettingsContent"}, false);
        check.Check("settings switches", {"SettingsGear", "HapticsButton", "MusicButton", "SoundButton"},
                    {"HapticsButton", "MusicButton", "SoundButton"}, false, "SettingsContent");
        check.ExpectClearOfBanner("settings fold-out");
        ASSERT_TRUE(session.runner().Tap("SettingsCloseArea"));

        session.Find<NoConnectionView>()->Show(true);
        session.Find<AdNotLoadedView>()->Show(30.0f);
        session.Frames(1);
        check.Check("popups", game, {"NoConnectionPopup", "AdNotLoadedPopup"}, false);
        check.ExpectClearOfBanner("popups");
        session.Find<NoConnectionView>()->Show(false);
        session.Find<AdNotLoadedView>()->Close();

        ASSERT_TRUE(session.runner().Tap("NoAdsButton"));
        ASSERT_TRUE(session.StepUntil([&] { return session.ButtonNamed("StoreBuyButton") != nullptr; })) << Describe(window);
        check.Check("store sheet", {"StorePanel"}, {"StorePanel"}, false);
        check.Check("store sheet's content",
                    {"StoreProductTitle", "StoreProductDescription", "StoreProductPrice", "StoreCancelButton",
                     "StoreBuyButton"},
                    {"StoreProductTitle", "StoreProductPrice", "StoreCancelButton", "StoreBuyButton"}, false, "StorePanel");
        ASSERT_TRUE(session.runner().Tap("StoreCancelButton"));
        ASSERT_TRUE(session.StepUntil([&] { return session.engine().scene().Find("StoreOverlay") == nullptr; }));

        ASSERT_TRUE(ShowRatingSheet(session)) << Describe(window);
        check.Check("rating sheet", {"ReviewCard"}, {"ReviewCard"}, false);
        check.Check("rating sheet's content",
                    With({"ReviewSheetTitle", "ReviewSheetMessage", "ReviewNotNowButton", "ReviewSubmitButton"}, kReviewStars),
                    With({"ReviewSheetTitle", "ReviewNotNowButton", "ReviewSubmitButton"}, kReviewStars), false,
                    "ReviewCard");
        ASSERT_TRUE(session.runner().Tap("ReviewNotNowButton"));
        engine::Service<engine::SystemServices>().OpenURL("mailto:dev@example.com?subject=Penstroke&body=");
        session.Frames(1);
        check.Check("opened address", {"OpenedAddressCard"}, {"OpenedAddressCard"}, false);
        check.Check("opened address's content", {"OpenedAddressHeading", "OpenedAddressDetail"},
                    {"OpenedAddressHeading", "OpenedAddressDetail"}, false, "OpenedAddressCard");

        ASSERT_TRUE(session.runner().Solve());
        ASSERT_TRUE(session.StepUntil([&] { return session.ButtonNamed("NextButton") != nullptr; })) << Describe(window);
        session.Seconds(0.5f);  // the solved figure's animation settles
        const std::vector<std::string> complete = With({"GroupCaption", "CheckMark", "BonusProgress", "NextButton"}, kBanner);
        check.Check("level complete", complete, {"GroupCaption", "BonusProgress", "NextButton"}, true);
        check.ExpectEveryFigureClear("level complete", complete);
        check.Check("bonus progress", {"GroupPictureHolder", "Percent", "PercentLabel"},
                    {"GroupPictureHolder", "Percent", "PercentLabel"}, false);
        check.ExpectClearOfBanner("level complete");

        ASSERT_TRUE(session.runner().Tap("NextButton"));
        ASSERT_TRUE(session.StepUntil([&] { return session.Screens() == std::vector<std::string>{"GameScreen"}; }));
        ASSERT_TRUE(session.runner().Solve());
        ASSERT_TRUE(session.StepUntil([&] { return session.ButtonNamed("SkipButton") != nullptr; })) << Describe(window);
        const std::vector<std::string> offer =
            With({"OfferTitle", "OfferCaption", "OfferPicture", "TryFreeButton", "UnlockButton", "SkipButton"}, kBanner);
        check.Check("bonus offer", offer, {"OfferTitle", "OfferPicture", "UnlockButton", "SkipButton"}, false);
        check.ExpectClearOfBanner("bonus offer");

        session.game().ShowRateScreen(true);
        ASSERT_TRUE(session.StepUntil([&] { return session.ButtonNamed("RateYesButton") != nullptr; }));
        check.Check("rate prompt", {"RateCard"}, {"RateCard"}, false);
        check.Check("rate card",
                    {"RateTitle", "RateStars", "RateMessage", "RateYesButton", "RateNoButton", "RateCloseButton"},
                    {"RateTitle", "RateYesButton", "RateNoButton", "RateCloseButton"}, false, "RateCard");
        ASSERT_TRUE(session.runner().Tap("RateCloseButton"));
        ASSERT_TRUE(session.StepUntil([&] { return session.ButtonNamed("RateYesButton") == nullptr; }));

        // A bonus level in play: the group's title over its progress bar.
        session.game().NextBonusLevel();
        ASSERT_TRUE(session.StepUntil([&] {
            return session.Screens() == std::vector<std::string>{"GameScreen"} && session.Level().rfind('B', 0) == 0;
        })) << Describe(window) << ": " << session.Level();
        session.Seconds(1.0f);
        check.Check("bonus level", game, {"LevelCaption", "BonusProgressBar", "SettingsButton", "HintButton"}, true);
        check.ExpectEveryFigureClear("bonus level", game);
        check.ExpectClearOfBanner("bonus level");
    }
}

namespace {

struct Rgb {
    int r, g, b;
};

Rgb PixelAt(const SDL_Surface& surface, engine::Vector2 screen) {
    const int x = static_cast<int>(screen.x);
    const int y = surface.h - 1 - static_cast<int>(screen.y);  // screen rows count from the bottom
    Uint8 r, g, b, a;
    const auto* row = static_cast<const Uint8*>(surface.pixels) + y * surface.pitch;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], surface.format, &r, &g, &b, &a);
    return {r, g, b};
}

bool Whitish(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }

}  // namespace

// A drag that starts on the gear is a stroke like any other (it counts as an attempt and the level stays
// open), but its line lies beneath the interface: the gear's face hides it, the playfield shows it.
TEST(Layout, AStrokeFromAButtonIsDrawnBeneathTheInterface) {
    GameSession session(Settings({540, 960}), PastTheTutorial);
    session.Seconds(1.0f);
    const std::string level = session.Level();
    const engine::GameObject* gear = session.engine().scene().Find("SettingsButton");
    ASSERT_NE(gear, nullptr);
    const Rect face = engine::RectTransform::ScreenRectOf(*gear);
    const engine::Vector2 centre{face.x + face.width / 2, face.y + face.height / 2};
    const engine::Vector2 down{0.0f, -1.0f};  // from the gear straight down, over the playfield
    const float radius = face.width / 2;

    const engine::Camera* camera = engine::Camera::main();
    auto world = [camera](engine::Vector2 screen) {
        const engine::Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
        return engine::Vector2{w.x, w.y};
    };
    ScenarioRunner& runner = session.runner();
    ASSERT_TRUE(runner.Press(world(centre)));
    for (float step = 0.25f; step <= 3.0f; step += 0.25f) ASSERT_TRUE(runner.Move(world(centre + down * (radius * step))));

    const engine::SurfacePtr picture = engine::RenderSceneToSurface(session.engine().scene());
    ASSERT_TRUE(picture);
    EXPECT_FALSE(Whitish(PixelAt(*picture, centre + down * (radius * 0.85f)))) << "the line shows on the gear's face";
    EXPECT_FALSE(Whitish(PixelAt(*picture, centre + down * (radius * 0.6f)))) << "the line shows on the gear's face";
    EXPECT_TRUE(Whitish(PixelAt(*picture, centre + down * (radius * 2.1f)))) << "the line is not drawn";

    ASSERT_TRUE(runner.Release());
    session.Frames(1);
    EXPECT_EQ(session.referee().Attempts(), 1);
    EXPECT_EQ(session.Level(), level);
    EXPECT_FALSE(session.Find<SettingsDropdownView>()->content->activeInHierarchy());  // the gear was not clicked
}
