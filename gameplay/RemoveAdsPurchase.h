#pragma once
// The remove-ads purchase: buying it, the check once the purchase controller is ready, restoring, and
// whether the offer can be made. Every answer of the store about the product goes to `owned`.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "gameplay/LevelReports.h"
#include "gameplay/SdkControllerDeclarations.h"
#include "platform/engine/Event.h"

class RemoveAdsPurchase {
public:
    RemoveAdsPurchase(std::function<void(bool owned)> owned, const LevelReports& reports)
        : owned_(std::move(owned)), reports_(reports) {}

    // Listens to the purchase controller for the rest of this object's life; none: nothing is sold.
    void Connect(SDK::Monetization::IAP::IAPController* iap);
    // The offer's button: reported, then bought.
    void Buy();
    // The purchase controller is up, so the offer can be made.
    bool CanOffer() const;

private:
    void OnReady();
    void OnPurchase(const std::string& productId, bool success);
    bool IsPurchased() const;

    std::function<void(bool)> owned_;
    const LevelReports& reports_;
    SDK::Monetization::IAP::IAPController* iap_ = nullptr;
    std::vector<engine::Connection> hooks_;
};
