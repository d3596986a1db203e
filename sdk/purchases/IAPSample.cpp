/*
 * Shows the order of calls around the purchase controller: connect the handlers, then initialise,
 * then buy or query.
 */
#include "sdk/purchases/IAPSample.h"

#include "platform/engine/Log.h"

namespace SDK::Monetization::IAP {

void IAPSample::Initialize() {
    if (!iap) {
        engine::Log::Warning("IAP sample has no controller");
        return;
    }
    // The handlers are connected before iap->Initialize() so that no result can be missed. A
    // successful start leads to Restore, whose answer arrives at the OnRestore handler below.
    connections_.push_back(iap->OnInitialize.Connect([this](bool success) {
        if (success) iap->Restore();
    }));
    connections_.push_back(iap->OnPurchase.Connect([](const Product& product, bool success) {
        if (success) engine::Log::Info("IAP No ads purchase {0} success", product.id);
    }));
    connections_.push_back(iap->OnRestore.Connect(
        [](bool success) { engine::Log::Info("IAP restored: {0}", engine::BoolText(success)); }));
    iap->Initialize();
}

void IAPSample::PurchaseNoads() {
    if (iap) iap->Purchase(iap->GetProduct(noAdsID));
}

bool IAPSample::IsPurchasedNoads() const { return iap && iap->IsPurchased(noAdsID); }

}  // namespace SDK::Monetization::IAP
