// The remove-ads purchase: the offer button, buying, the start-up check, restoring, and the hooks that
// wait for the advertising and purchase controllers to be ready.
#include "gameplay/GameManager.h"
#include "platform/engine/Log.h"
#include "sdk/ads/AdsController.h"
#include "sdk/purchases/IAPController.h"

namespace {

constexpr const char* kRemoveAdsProduct = "remove_ads";

}  // namespace

// Either controller may already be initialized when this runs, so each is asked first: a ready one
// is handled at once, any other through a hook kept in sdkHooks_. With no purchase controller, iap
// stays null and the purchase hooks are not connected.
void GameManager::WireAdsAndPurchases() {
    if (ads && ads->IsInitialized()) {
        OnAdsReady();
    } else if (ads) {
        sdkHooks_.push_back(ads->OnInitialized.Connect([this] { OnAdsReady(); }));
    }
    iap = SDK::Monetization::IAP::IAPController::Instance();
    if (!iap) return;
    if (iap->IsInitialized()) {
        OnPurchasesReady();
    } else {
        sdkHooks_.push_back(iap->OnInitialize.Connect([this](bool success) {
            if (success) OnPurchasesReady();
        }));
    }
    sdkHooks_.push_back(iap->OnPurchase.Connect([this](const SDK::Monetization::IAP::Product& product, bool success) {
        OnPurchase(product.id, success);
    }));
    sdkHooks_.push_back(iap->OnRestore.Connect([this](bool success) {
        // A failed restore leaves the remove-ads flag as it was; a successful one sets it from
        // what the controller now reports as owned.
        if (!success) return;
        const bool owned = IsPurchasedRemoveAds();
        engine::Log::Info("IAP restored removeAds: {0}", engine::BoolText(owned));
        SetRemoveAds(owned);
    }));
}

// Uses iap without a null test, so call it only once iap is set, as both callers do.
void GameManager::OnPurchasesReady() {
    const bool owned = IsPurchasedRemoveAds();
    engine::Log::Info("IAP check removeAds: {0}", engine::BoolText(owned));
    SetRemoveAds(owned);
    iap->Restore();
}

// A refund or a restore without the product turns the flag off again.
void GameManager::OnPurchase(const std::string& productId, bool success) {
    if (!success) return;
    engine::Log::Info("IAP No ads purchase {0} success", productId);
    if (productId == kRemoveAdsProduct) ReportEvent("no_ads_success");
    // Ownership is asked of the controller again because the product bought may be a different
    // one.
    SetRemoveAds(IsPurchasedRemoveAds());
}

// Without a purchase controller the product counts as not owned.
bool GameManager::IsPurchasedRemoveAds() const { return iap && iap->IsPurchased(kRemoveAdsProduct); }

void GameManager::BuyRemoveAds() {
    ReportEvent("no_ads_open");
    ReportDesignEvent("no_ads_open");
    if (iap) iap->Purchase(iap->GetProduct(kRemoveAdsProduct));
}

// The offer needs an initialized purchase controller as well as the flag being off.
void GameManager::UpdateRemoveAdsButton() { view->ShowRemoveAdsButton(!removeAds && iap && iap->IsInitialized()); }
