/*
 * Follows the purchase controller's events and passes the current ownership of the product to the
 * owned_ callback. Connect comes first: until then CanOffer is false and Buy only reports. Once
 * the controller is ready, OnReady gives a first answer and asks for a restore.
 */
#include "gameplay/RemoveAdsPurchase.h"

#include "platform/engine/Log.h"
#include "sdk/purchases/IAPController.h"

namespace {

constexpr const char* kRemoveAdsProduct = "remove_ads";

}  // namespace

void RemoveAdsPurchase::Connect(SDK::Monetization::IAP::IAPController* iap) {
    iap_ = iap;
    if (!iap_) return;
    // A controller that is already up gets the check now; otherwise it waits for a successful
    // initialization.
    if (iap_->IsInitialized()) {
        OnReady();
    } else {
        hooks_.push_back(iap_->OnInitialize.Connect([this](bool success) {
            if (success) OnReady();
        }));
    }
    hooks_.push_back(iap_->OnPurchase.Connect([this](const SDK::Monetization::IAP::Product& product, bool success) {
        OnPurchase(product.id, success);
    }));
    hooks_.push_back(iap_->OnRestore.Connect([this](bool success) {
        if (!success) return;
        // A successful restore does not imply ownership, so the product is looked up again.
        const bool owned = IsPurchased();
        engine::Log::Info("IAP restored removeAds: {0}", engine::BoolText(owned));
        owned_(owned);
    }));
}

void RemoveAdsPurchase::OnReady() {
    const bool owned = IsPurchased();
    engine::Log::Info("IAP check removeAds: {0}", engine::BoolText(owned));
    owned_(owned);
    iap_->Restore();
}

// A refund or a restore without the product turns the flag off again.
void RemoveAdsPurchase::OnPurchase(const std::string& productId, bool success) {
    if (!success) return;
    engine::Log::Info("IAP No ads purchase {0} success", productId);
    if (productId == kRemoveAdsProduct) reports_.Event("no_ads_success");
    // Runs for every successful purchase, whichever product it was, and passes on what the
    // controller says, not an assumed true.
    owned_(IsPurchased());
}

bool RemoveAdsPurchase::IsPurchased() const { return iap_ && iap_->IsPurchased(kRemoveAdsProduct); }

void RemoveAdsPurchase::Buy() {
    reports_.Event("no_ads_open");
    reports_.DesignEvent("no_ads_open");
    if (iap_) iap_->Purchase(iap_->GetProduct(kRemoveAdsProduct));
}

bool RemoveAdsPurchase::CanOffer() const { return iap_ && iap_->IsInitialized(); }
