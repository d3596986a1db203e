#pragma once
// The local store's confirmation: a panel on a canvas above the game's, showing the product and its
// price, with the buttons StoreBuyButton and StoreCancelButton. The answer is given once: buy, cancel,
// or cancel when the overlay goes away unanswered (a scene change).
#include <functional>

#include "platform/engine/Component.h"
#include "platform/services/store/StoreTypes.h"

namespace engine {

class Scene;

class StoreOverlay : public Component {
public:
    // Above every canvas of the game.
    static constexpr int kSortingOrder = 1000;

    static StoreOverlay* Show(Scene& scene, const StoreProduct& product, std::function<void(bool confirmed)> answer);

    // Answers and takes the overlay away; later answers do nothing.
    void Answer(bool confirmed);

protected:
    void OnDestroy() override;

private:
    std::function<void(bool)> answer_;
};

}  // namespace engine
