/*
 * Builds the purchase confirmation and reports the player's choice through one callback. Show
 * assembles the canvas and connects both buttons to Answer, which empties answer_ before calling
 * it, so buttons and destruction together give a single answer. A cancel destroys the overlay,
 * while a purchase switches it to its complete state, which Update counts down and closes.
 */
#include "platform/services/store/StoreOverlay.h"

#include <utility>

#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"
#include "platform/engine/Time.h"

namespace engine {
namespace {

constexpr Vector2 kButtonSize{180.0f, 70.0f};

// The store's own text for the price ("0,99 €"), as the catalogue localises it.
std::string PriceText(const StoreProduct& product) {
    return product.metadata ? product.metadata->localizedPriceString : std::string();
}

}  // namespace

StoreOverlay* StoreOverlay::Show(Scene& scene, const StoreProduct& product, std::function<void(bool)> answer) {
    GameObject* root = overlay::Canvas(scene, "StoreOverlay");
    // The shade takes every tap that misses the panel, so nothing of the game underneath reacts.
    overlay::Shade(scene, root, "StoreOverlayShade");

    // Without metadata the title falls back to the product id, the description is left out and the
    // price is empty.
    GameObject* panel = &overlay::Panel(scene, root, "StorePanel", {}, {460.0f, 400.0f}, overlay::kPanel)->gameObject();
    const std::string title = product.metadata ? product.metadata->localizedTitle : product.definition.id;
    overlay::Label(scene, panel, "StoreProductTitle", title, {0.0f, 130.0f}, {420.0f, 60.0f}, 34, overlay::kInk, true);
    if (product.metadata && !product.metadata->localizedDescription.empty()) {
        overlay::Label(scene, panel, "StoreProductDescription", product.metadata->localizedDescription, {0.0f, 66.0f},
                       {420.0f, 50.0f}, 22, overlay::kInk);
    }
    overlay::Label(scene, panel, "StoreProductPrice", PriceText(product), {0.0f, 0.0f}, {420.0f, 60.0f}, 40,
                   overlay::kInk, true);

    auto* view = root->AddComponent<StoreOverlay>();
    view->answer_ = std::move(answer);
    Button* cancel =
        overlay::FaceButton(scene, panel, "StoreCancelButton", "Cancel", {-110.0f, -120.0f}, kButtonSize, overlay::kQuiet);
    cancel->onClick.AddListener([view] { view->Answer(false); });
    Button* buy = overlay::FaceButton(scene, panel, "StoreBuyButton", "Buy", {110.0f, -120.0f}, kButtonSize, overlay::kGo);
    buy->onClick.AddListener([view] { view->Answer(true); });
    view->choices_ = {&cancel->gameObject(), &buy->gameObject()};
    // Sits at the height of the two buttons, so it stays hidden until ShowComplete hides them.
    view->complete_ = &overlay::Label(scene, panel, "StorePurchaseComplete", "\u2713  Purchase complete",
                                      {0.0f, -120.0f}, {420.0f, 70.0f}, 32, overlay::kGo, true)
                           ->gameObject();
    view->complete_->SetActive(false);
    return view;
}

void StoreOverlay::Answer(bool confirmed) {
    // Taking the callback out first makes a second tap, or the OnDestroy that follows Destroy,
    // find nothing to call. The local copy also keeps it alive during the call below.
    auto answer = std::exchange(answer_, nullptr);
    if (!answer) return;
    if (confirmed) {
        ShowComplete();
    } else {
        GameObject::Destroy(&gameObject());
    }
    answer(confirmed);
}

void StoreOverlay::ShowComplete() {
    for (GameObject* choice : choices_) choice->SetActive(false);
    complete_->SetActive(true);
    completeLeft_ = kCompleteSeconds;
}

void StoreOverlay::Update() {
    if (!Completed()) return;
    completeLeft_ -= Time::UnscaledDeltaTime();
    if (completeLeft_ <= 0.0f) GameObject::Destroy(&gameObject());
}

// An overlay removed before any choice, as by a scene change, counts as a cancel; otherwise the
// purchase would stay open and block later ones.
void StoreOverlay::OnDestroy() {
    if (auto answer = std::exchange(answer_, nullptr)) answer(false);
}

}  // namespace engine
