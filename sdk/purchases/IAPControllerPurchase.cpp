/*
 * Handles buying, failed purchases, restoring and the ownership questions for the catalogue.
 * Purchase only checks and passes the request to the store; the outcome returns through
 * ProcessPurchase or OnPurchaseFailed, which look up the catalogue entry and raise OnPurchase with
 * it. A stored record of delivered transactions keeps a repeated hand-over from reaching the game
 * twice. Ownership is read from the attached store products, so it can be answered only after
 * initialisation has attached them.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/system/System.h"
#include "sdk/StoredTransactions.h"
#include "sdk/purchases/IAPController.h"

namespace SDK::Monetization::IAP {
namespace {

// The store transactions the game has taken delivery of. The store hands a purchase over again until it
// hears it was taken (after a kill in between, at the next start); this record answers that repeat.
const StoredTransactions& Delivered() {
    // Made at the first call and then shared by all controllers of the process.
    static const StoredTransactions delivered("IAPDeliveredPurchases", 200);
    return delivered;
}

}  // namespace

Product* IAPController::GetProduct(const std::string& id) {
    // The const overload does the search. Casting const away is allowed because this object is not
    // const here.
    return const_cast<Product*>(std::as_const(*this).GetProduct(id));
}

const Product* IAPController::GetProduct(const std::string& id) const {
    for (const Product& entry : Products) {
        if (entry.id == id) return &entry;
    }
    return nullptr;
}

Product* IAPController::GetProduct(const engine::StoreProduct& storeProduct) {
    for (Product& entry : Products) {
        // Entries without an attached store product are skipped, so nothing matches before
        // OnInitialized has run.
        if (entry.product && *entry.product == storeProduct) return &entry;
    }
    return nullptr;
}

void IAPController::Purchase(const std::string& storeId) {
    const Product* entry = GetProduct(storeId);
    // Before initialisation an unknown id is passed on as null, and the other overload then
    // reports the missing initialisation, which is the more useful message.
    if (!entry && isInitialized_) {
        engine::Log::Warning("IAP {0} is not in the catalogue!", storeId);
        return;
    }
    Purchase(entry);
}

void IAPController::Purchase(const Product* product) {
    if (!isInitialized_) {
        engine::Log::Warning("IAP not initialized!");
        return;
    }
    if (!product) {
        engine::Log::Warning("IAP no catalogue entry to purchase!");
        return;
    }
    // The pointer is null when the store gave no product for the id, so it is tested before the
    // availability flag.
    if (!product->product || !product->product->availableToPurchase) {
        engine::Log::Warning("IAP {0} {1} not found!", engine::ProductTypeName(product->type), product->id);
        return;
    }
    const engine::StoreProduct& storeProduct = *product->product;
    engine::Log::Info("IAP Purchasing {0} ...", storeProduct.definition.id);
    // Only starts the purchase; nothing here tells whether it succeeded. The listener methods
    // receive that.
    storeController_->InitiatePurchase(storeProduct);
    // The price is used for the log line alone, and a product without metadata is logged with a
    // default one.
    const engine::Decimal price = storeProduct.metadata ? storeProduct.metadata->localizedPrice : engine::Decimal{};
    engine::Log::Info("IAP Price: {0} amount: {1}", price.text, GetAmountFromLocalizedPrice(price));
}

int IAPController::GetAmountFromLocalizedPrice(const engine::Decimal& localizedPrice) {
    // Single precision and rounding down both shape the result: 4.99 is held as slightly less,
    // gives about 498.99997 and becomes 498. Doubles or rounding to nearest would give 499.
    const float cents = std::floor(localizedPrice.ToFloat() * 100.0f);
    // Out of range (infinity included) gives the smallest integer, as the hardware conversion does.
    if (!(cents >= static_cast<float>(std::numeric_limits<int32_t>::min()) &&
          cents < static_cast<float>(std::numeric_limits<int32_t>::max()))) {
        // The negated range test also sends NaN here. The largest int32 becomes 2147483648 as a
        // float, so the strict comparison keeps out the first value that does not fit; a price of
        // 30000000 makes 3000000000 cents and ends here.
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(cents);
}

engine::PurchaseProcessingResult IAPController::ProcessPurchase(const engine::PurchaseEventArgs& purchase) {
    // A found entry implies that purchasedProduct is set, which the reading of its transaction id
    // below relies on.
    const Product* entry = purchase.purchasedProduct ? GetProduct(*purchase.purchasedProduct) : nullptr;
    if (!entry) {
        engine::Log::Warning("IAP Purchased {0} is not in the catalogue!",
                             purchase.purchasedProduct ? purchase.purchasedProduct->definition.id : std::string());
        // Complete tells the store that the purchase was taken, so it is not handed over again
        // although no event was raised.
        return engine::PurchaseProcessingResult::Complete;
    }
    const std::string& transaction = purchase.purchasedProduct->transactionID;
    // A repeat is confirmed to the store without raising OnPurchase, so the game does not grant
    // the item twice.
    if (Delivered().Contains(transaction)) {
        engine::Log::Info("IAP {0} transaction {1} delivered already; completed again", entry->id, transaction);
        return engine::PurchaseProcessingResult::Complete;
    }
    // The record of the delivery and whatever the game stores on it (the flag, the revenue reports) are
    // one commit: a kill leaves either the whole delivery or none of it.
    engine::SettingsStore::WriteGroup delivery(engine::Prefs());
    // The record and the event must both stay inside the group's scope, which lasts until the
    // return. A handler that puts off its own writes until later falls outside the commit.
    Delivered().Add(transaction);
    OnPurchase.Invoke(*entry, true);
    return engine::PurchaseProcessingResult::Complete;
}

void IAPController::OnPurchaseFailed(const engine::StoreProduct& storeProduct,
                                     const engine::PurchaseFailureDescription& failure) {
    ReportFailedPurchase(storeProduct, failure.ToJson().dump());
}

void IAPController::OnPurchaseFailed(const engine::StoreProduct& storeProduct, engine::PurchaseFailureReason reason) {
    ReportFailedPurchase(storeProduct, engine::PurchaseFailureReasonName(reason));
}

void IAPController::ReportFailedPurchase(const engine::StoreProduct& storeProduct, const std::string& reason) {
    const Product* entry = GetProduct(storeProduct);
    // OnPurchase carries a catalogue entry, so a failure without one can only be logged.
    if (!entry) {
        engine::Log::Warning("IAP Failed to purchase {0}, which is not in the catalogue! reason: {1}",
                             storeProduct.definition.id, reason);
        return;
    }
    OnPurchase.Invoke(*entry, false);
    engine::Log::Info("IAP Failed to purchase {0} {1}! storeSpecificIdt: {2} reason: {3}",
                      engine::ProductTypeName(entry->type), entry->id, storeProduct.definition.storeSpecificId, reason);
}

void IAPController::Restore() {
    const engine::RuntimePlatform platform = engine::Service<engine::SystemServices>().Platform();
    const bool phone = platform == engine::RuntimePlatform::IPhonePlayer || platform == engine::RuntimePlatform::Android;
    if (!phone) {
        engine::Log::Info("IAP restore not supported on platform: {0}", engine::RuntimePlatformName(platform));
        OnRestore.Invoke(true);
        return;
    }
    // The provider arrives with OnInitialized. A restore asked for earlier still gets an answer,
    // so a caller waiting for OnRestore is not left hanging.
    if (!extensionProvider_) {
        engine::Log::Warning("IAP not initialized!");
        OnRestore.Invoke(false);
        return;
    }
    engine::RestoreExtensions& extensions = platform == engine::RuntimePlatform::IPhonePlayer
                                                ? extensionProvider_->GetAppleExtensions()
                                                : extensionProvider_->GetGooglePlayExtensions();
    // The answer may come late and its callback uses this controller, so the lifetime token goes
    // along with it.
    extensions.RestoreTransactions(LifetimeToken(), [this](bool success, const std::string& error) {
        if (success) {
            engine::Log::Info("IAP restored.");
        } else {
            engine::Log::Warning("IAP restore error: {0}", error);
        }
        OnRestore.Invoke(success);
    });
}

bool IAPController::IsPurchased(const std::string& storeId) const {
    return IsPurchased(GetProduct(storeId));
}

bool IAPController::IsPurchased(const Product* product) const {
    // Before initialisation this is false whatever the player owns, so false at that point means
    // not known yet. The order of the tests keeps a null entry or a missing store product from
    // being dereferenced.
    return isInitialized_ && product && product->product && product->product->hasReceipt();
}

bool IAPController::IsSubscribed(const std::string& storeId) const {
    return IsSubscribed(GetProduct(storeId));
}

bool IAPController::IsSubscribed(const Product* product) const {
    if (!product) return false;
    if (product->type != engine::ProductType::Subscription) {
        engine::Log::Warning("{0} type is not subscription!", product->id);
        return false;
    }
    // The dereference below depends on this test: a receipt comes from the store product, so one
    // that is not empty means the product is attached.
    if (product->GetReceipt().empty()) return false;
    const engine::SubscriptionManager manager(*product->product, "");
    // Compared with True because the answer is not a plain bool; every other result counts as not
    // subscribed.
    return manager.GetSubscriptionInfo().IsSubscribed() == engine::SubscriptionResult::True;
}

// Writes a log line and nothing else; delivery and the event belong to ProcessPurchase.
void IAPController::OnPurchaseComplete(const engine::StoreProduct& storeProduct) {
    if (!storeProduct.metadata) {
        engine::Log::Info("IAP {0}: no metadata", storeProduct.definition.id);
        return;
    }
    const engine::ProductMetadata& metadata = *storeProduct.metadata;
    engine::Log::Info(
        "IAP metadata of {0}: localizedPrice: {1} localizedPriceString: {2} isoCurrencyCode: {3} localizedTitle: {4} "
        "localizedDescription: {5}",
        storeProduct.definition.id, metadata.localizedPrice.text, metadata.localizedPriceString, metadata.isoCurrencyCode,
        metadata.localizedTitle, metadata.localizedDescription);
}

}  // namespace SDK::Monetization::IAP
