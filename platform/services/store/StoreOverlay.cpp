#include "platform/services/store/StoreOverlay.h"

#include <fmt/format.h>

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

namespace engine {
namespace {

constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPanel{0.97f, 0.97f, 0.98f, 1.0f};
constexpr Color kInk{0.13f, 0.13f, 0.16f, 1.0f};
constexpr Color kBuy{0.16f, 0.55f, 0.33f, 1.0f};
constexpr Color kCancel{0.55f, 0.56f, 0.60f, 1.0f};

RectTransform* Place(Scene& scene, GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    auto* rect = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return rect;
}

Text* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vector2 at,
            Vector2 size, int fontSize, Color color) {
    auto* label = Place(scene, parent, name, at, size)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

Button* MakeButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption, Vector2 at,
                   Color face) {
    const Vector2 size{180.0f, 70.0f};
    GameObject& object = Place(scene, parent, name, at, size)->gameObject();
    auto* image = object.AddComponent<Image>();
    image->color = face;
    auto* button = object.AddComponent<Button>();
    button->targetGraphic = image;
    Label(scene, &object, name + "Caption", caption, {}, size, 30, Color::White())->bold = true;
    return button;
}

}  // namespace

StoreOverlay* StoreOverlay::Show(Scene& scene, const StoreProduct& product, std::function<void(bool)> answer) {
    GameObject* root = scene.CreateObject("StoreOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->referenceResolution = {540.0f, 960.0f};
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;  // the whole panel on every screen shape

    // The shade takes every tap that misses the panel, so nothing of the game underneath reacts.
    auto* shade = scene.CreateObject("StoreOverlayShade", root)->AddComponent<RectTransform>();
    shade->anchorMin = {0.0f, 0.0f};
    shade->anchorMax = {1.0f, 1.0f};
    shade->sizeDelta = {0.0f, 0.0f};
    shade->gameObject().AddComponent<Image>()->color = kShade;

    GameObject* panel = &Place(scene, root, "StorePanel", {}, {460.0f, 400.0f})->gameObject();
    panel->AddComponent<Image>()->color = kPanel;
    const std::string title = product.metadata ? product.metadata->localizedTitle : product.definition.id;
    const std::string price = product.metadata ? fmt::format("{0} {1}", product.metadata->localizedPrice.text,
                                                             product.metadata->isoCurrencyCode)
                                               : std::string();
    Label(scene, panel, "StoreProductTitle", title, {0.0f, 120.0f}, {420.0f, 60.0f}, 34, kInk)->bold = true;
    if (product.metadata && !product.metadata->localizedDescription.empty()) {
        Label(scene, panel, "StoreProductDescription", product.metadata->localizedDescription, {0.0f, 60.0f},
              {420.0f, 50.0f}, 22, kInk);
    }
    Label(scene, panel, "StoreProductPrice", price, {0.0f, 0.0f}, {420.0f, 60.0f}, 40, kInk)->bold = true;

    auto* overlay = root->AddComponent<StoreOverlay>();
    overlay->answer_ = std::move(answer);
    MakeButton(scene, panel, "StoreCancelButton", "Cancel", {-110.0f, -120.0f}, kCancel)
        ->onClick.AddListener([overlay] { overlay->Answer(false); });
    MakeButton(scene, panel, "StoreBuyButton", "Buy", {110.0f, -120.0f}, kBuy)
        ->onClick.AddListener([overlay] { overlay->Answer(true); });
    return overlay;
}

void StoreOverlay::Answer(bool confirmed) {
    auto answer = std::exchange(answer_, nullptr);
    if (!answer) return;
    GameObject::Destroy(&gameObject());
    answer(confirmed);
}

void StoreOverlay::OnDestroy() {
    if (auto answer = std::exchange(answer_, nullptr)) answer(false);
}

}  // namespace engine
