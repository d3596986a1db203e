/*
 * Builds the canvases of the local ad network out of scene objects and passes events back to it.
 * Each Create makes a root canvas with the view component on it, sets the owner, then lays out the
 * children and keeps pointers to the parts that change later. A view leaves in one of two ways:
 * the network calls Remove, which cuts the link to the owner first, or the scene destroys it and
 * OnDestroy tells the owner to drop its pointer.
 */
#include "platform/services/ads/AdViews.h"

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Text.h"
#include "platform/services/ads/LocalAdNetwork.h"
#include "platform/services/OverlayKit.h"

namespace engine {
namespace {

using overlay::Label;

constexpr Vector2 kReference{540.0f, 960.0f};
constexpr Color kBackdrop{0.04f, 0.05f, 0.09f, 1.0f};
constexpr Color kCreative{0.96f, 0.72f, 0.20f, 1.0f};
constexpr Color kLandingPage{0.86f, 0.90f, 0.96f, 1.0f};
constexpr Color kInk{0.10f, 0.10f, 0.14f, 1.0f};
constexpr Color kCloseFace{0.92f, 0.92f, 0.95f, 1.0f};
constexpr Color kBannerFace{0.20f, 0.62f, 0.86f, 1.0f};
constexpr Color kMRecFace{0.55f, 0.36f, 0.86f, 1.0f};
constexpr Vector2 kMRecSize{300.0f, 250.0f};

// An ad stays on screen across scene switches, as an ad activity stays over the game's.
GameObject* AdCanvas(Scene& scene, const std::string& name, int sortingOrder) {
    GameObject* object = scene.CreateObject(name);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    canvas->referenceResolution = kReference;
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;  // measured as the game's interface is
    SceneManager::CarryOver(object);
    return object;
}

// Where the anchors coincide, size is the size itself; where they are apart, it is added to the
// span between them. So {0, 0} between the corners fills the parent, and a negative size leaves a
// margin.
RectTransform* Place(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchorMin, Vector2 anchorMax,
                     Vector2 pivot, Vector2 at, Vector2 size) {
    auto* rect = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return rect;
}

RectTransform* Centred(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 at,
                       Vector2 size) {
    return Place(scene, parent, name, anchor, anchor, {0.5f, 0.5f}, at, size);
}

Image* Fill(RectTransform* rect, Color color) {
    auto* image = rect->gameObject().AddComponent<Image>();
    image->color = color;
    return image;
}

Button* MakeButton(Image* face) {
    auto* button = face->gameObject().AddComponent<Button>();
    button->targetGraphic = face;
    return button;
}

}  // namespace

void AdView::Remove() {
    // The owner goes first, so that OnDestroy stays silent about a removal the network asked for.
    // The object is switched off because Destroy takes effect later than this call.
    owner = nullptr;
    gameObject().SetActive(false);
    GameObject::Destroy(&gameObject());
}

void AdView::OnDestroy() {
    // The owner is still set here when the scene, not the network, removed the view. Without this
    // call the network would keep a pointer to a destroyed view.
    if (owner) owner->ViewGone(this);
}

AdScreenView* AdScreenView::Create(Scene& scene, const Content& content, LocalAdNetwork& owner) {
    GameObject* root = AdCanvas(scene, "AdOverlay", LocalAdNetwork::kSortingOrder);
    auto* view = root->AddComponent<AdScreenView>();
    view->owner = &owner;
    // The backdrop catches every touch that misses the two buttons.
    Fill(Place(scene, root, "AdBackdrop", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}), kBackdrop);

    Image* creative = Fill(Centred(scene, root, "AdClickArea", {0.5f, 0.5f}, {0, -10}, {460, 600}),
                           content.landingPage ? kLandingPage : kCreative);
    view->clickArea = MakeButton(creative);
    GameObject* area = &creative->gameObject();
    Label(scene, area, "AdHeadline", content.landingPage ? "Advertiser's page" : "Local ad network", {0, 220},
          {420, 60}, 34, kInk, true);
    Label(scene, area, "AdFormat", content.format, {0, 60}, {420, 70}, 48, kInk, true);
    Label(scene, area, "AdUnit", content.unit, {0, -20}, {420, 40}, 24, kInk);
    Label(scene, area, "AdNetwork", content.network, {0, -70}, {420, 40}, 24, kInk);
    Label(scene, area, "AdCallToAction", content.landingPage ? "" : "Tap to visit the advertiser", {0, -220},
          {420, 50}, 26, kInk, true);

    view->countdown = Label(scene, root, "AdCountdown", "", {0, 0}, {300, 50}, 28, Color::White(), true);
    auto* countdownRect = view->countdown->gameObject().GetComponent<RectTransform>();
    // Both anchors move to the top left corner, so the position below is 170 to the right of it
    // and 50 down.
    countdownRect->anchorMin = countdownRect->anchorMax = {0.0f, 1.0f};
    countdownRect->anchoredPosition = {170, -50};

    // The centre lies 50 from the top and right edges and the half size is 38, which leaves 12
    // units to each edge.
    Image* close = Fill(Centred(scene, root, "AdCloseButton", {1.0f, 1.0f}, {-50, -50}, {76, 76}), kCloseFace);
    view->closeButton = MakeButton(close);
    Label(scene, &close->gameObject(), "AdCloseCaption", "X", {}, {76, 76}, 40, kInk, true);
    // Starts hidden; FullScreenAd::Tick shows it once the ad counts as watched.
    view->ShowCloseButton(false);
    return view;
}

void AdScreenView::SetCountdown(const std::string& text) { countdown->text = text; }

// Hiding the button also stops it from taking input, because AdScreenInput::Route skips inactive
// objects.
void AdScreenView::ShowCloseButton(bool shown) { closeButton->gameObject().SetActive(shown); }


AdStripView* AdStripView::Create(Scene& scene, Kind kind, const std::string& unit, const std::string& network,
                                 float bannerHeight, Color background, LocalAdNetwork& owner) {
    const bool banner = kind == Kind::Banner;
    // One below the full-screen ad's order, so that such an ad covers the strips.
    GameObject* root = AdCanvas(scene, banner ? "AdBannerCanvas" : "AdMRecCanvas", LocalAdNetwork::kSortingOrder - 1);
    auto* view = root->AddComponent<AdStripView>();
    view->owner = &owner;
    // The banner spans the screen's width, its bottom edge on the screen's. The rectangle keeps a
    // gap of 10 above the banner's place whether or not a banner shows: with a height of 90 it
    // reaches from 100 to 350.
    RectTransform* rect =
        banner ? Place(scene, root, "AdBanner", {0, 0}, {1, 0}, {0.5f, 0.0f}, {}, {0, bannerHeight})
               : Place(scene, root, "AdMRec", {0.5f, 0}, {0.5f, 0}, {0.5f, 0.0f}, {0, bannerHeight + 10}, kMRecSize);
    // The background colour shows around the creative, which leaves a margin of the strip uncovered.
    view->strip = Fill(rect, background);
    view->button = MakeButton(view->strip);
    // The 12 units taken off each dimension leave 6 on each side: a 540 by 90 strip holds a 528 by
    // 78 creative.
    Fill(Place(scene, &rect->gameObject(), "AdCreative", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-12, -12}),
         banner ? kBannerFace : kMRecFace);
    const Vector2 size = banner ? Vector2{520, bannerHeight} : kMRecSize;
    // The banner's strip is one line wide: its format shows in its shape, not its caption.
    Label(scene, &rect->gameObject(), "AdStripText", (banner ? "" : "MRec · ") + unit + " · " + network, {}, size, 22,
          Color::White(), true);
    AdFormat format = banner ? AdFormat::Banner : AdFormat::MRec;
    // The owner is looked up at the time of the click, not captured, because Remove may have
    // cleared it by then.
    view->button->onClick.AddListener([view, format] {
        if (view->owner) view->owner->ClickAd(format);
    });
    // Hidden until AdStrip::ShowCreative finds that it was asked to show.
    view->SetVisible(false);
    return view;
}

// Switches the strip below the canvas and leaves the root, which carries this component, active.
void AdStripView::SetVisible(bool visible) { strip->gameObject().SetActive(visible); }

// Asks for the state in the hierarchy, so it is also false once Remove has switched the root off.
bool AdStripView::visible() const { return strip->gameObject().activeInHierarchy(); }

// Measured on the screen, not in canvas units, and 0 while hidden.
float AdStripView::HeightPixels() const { return visible() ? strip->ScreenRect().height : 0.0f; }


}  // namespace engine
