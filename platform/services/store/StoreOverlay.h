#pragma once
// The local store's confirmation: a panel on a canvas above the game's, showing the product and its
// localised price, with the buttons StoreBuyButton and StoreCancelButton. The answer is given once: buy,
// cancel, or cancel when the overlay goes away unanswered (a scene change). A purchase is answered at
// once and the panel then shows "Purchase complete" (StorePurchaseComplete) for a moment before it
// closes by itself, as a phone's store sheet does.
#include <array>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/services/OverlayKit.h"
#include "platform/services/store/StoreTypes.h"

namespace engine {

class GameObject;
class Scene;

class StoreOverlay : public Component {
public:
    // How long the completed purchase shows, in unscaled seconds.
    static constexpr float kCompleteSeconds = 0.8f;

    static StoreOverlay* Show(Scene& scene, const StoreProduct& product, std::function<void(bool confirmed)> answer);

    // Answers; a cancel takes the overlay away at once, a purchase after its complete state. Later
    // answers do nothing.
    void Answer(bool confirmed);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool Completed() const { return completeLeft_ >= 0.0f; }
    void ShowComplete();

    std::function<void(bool)> answer_;
    std::array<GameObject*, 2> choices_{};  // cancel and buy
    GameObject* complete_ = nullptr;
    float completeLeft_ = -1.0f;
};

}  // namespace engine
