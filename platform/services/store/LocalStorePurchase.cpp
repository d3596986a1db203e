/*
 * Carries a purchase from the game's request to the listener's answer, and handles restores and
 * refunds. A request is checked, then answered by the overlay or by the configured behaviour; an
 * approved one gets a receipt that enters the vault before the listener sees it. The listener's
 * result decides whether the record stays open, is acknowledged or is removed. The methods share
 * purchaseUnderWay, which admits one unanswered purchase at a time, and the receipt held on each
 * product, which is attached again after vault records are removed.
 */
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/store/LocalStoreCore.h"
#include "platform/services/store/StoreOverlay.h"
#include "platform/services/store/StoreReceipt.h"

namespace engine {
namespace {

using Core = LocalStore::Core;

nlohmann::json PriceParams(const StoreProduct& product) {
    if (!product.metadata) return {{"product", product.definition.id}};
    return {{"product", product.definition.id},
            {"price", product.metadata->localizedPrice.text},
            {"currency", product.metadata->isoCurrencyCode}};
}

// Only a definite True counts as owned, so a subscription whose receipt has run out can be bought
// again.
bool ActiveSubscription(const StoreProduct& product) {
    const SubscriptionManager manager(product, "");
    return manager.GetSubscriptionInfo().IsSubscribed() == SubscriptionResult::True;
}

}  // namespace

// The checks run in order and the first match gives the reason, so a second request during an open
// purchase reports ExistingPurchasePending even if the product is also owned. Refusals go through
// Later, so the listener is not called from inside the game's own call, and they leave
// purchaseUnderWay as it was, since it belongs to the purchase already open.
void Core::Purchase(const std::string& productId) {
    const std::shared_ptr<StoreProduct> product = Find(productId);
    if (!product) {
        Log::Warning("Store: purchase of {0}, which the store did not return", productId);
        // The failure callback needs a product, so one is built from the requested id; its
        // Consumable type says nothing about the real product.
        auto unknown = std::make_shared<StoreProduct>();
        unknown->definition = {productId, productId, ProductType::Consumable};
        Later(behaviour.purchaseLatencySeconds, [this, unknown] {
            Fail(unknown, PurchaseFailureReason::ProductUnavailable, "The store does not sell this product.");
        });
        return;
    }
    Record("purchase_requested", productId, PriceParams(*product));
    std::optional<PurchaseFailureReason> refusal;
    if (purchaseUnderWay) {
        refusal = PurchaseFailureReason::ExistingPurchasePending;
    } else if (!product->availableToPurchase) {
        refusal = PurchaseFailureReason::ProductUnavailable;
    } else if (product->definition.type == ProductType::Consumable && product->hasReceipt()) {
        refusal = PurchaseFailureReason::ExistingPurchasePending;  // not yet used up
    } else if ((product->definition.type == ProductType::NonConsumable && product->hasReceipt()) ||
               (product->definition.type == ProductType::Subscription && ActiveSubscription(*product))) {
        refusal = PurchaseFailureReason::DuplicateTransaction;  // already owned
    }
    if (refusal) {
        Later(behaviour.purchaseLatencySeconds, [this, product, reason = *refusal] {
            Fail(product, reason, "The store refused the purchase.");
        });
        return;
    }
    // Checked before purchaseUnderWay is set: a dropped purchase gets no Answer, and the flag
    // would otherwise stay up and refuse every later request.
    if (!Engine::Running()) {
        Log::Warning("Store: no frame loop is running; the purchase of {0} is dropped", productId);
        return;
    }
    // Stays set until Answer runs, or until the step of the Fail case below clears it.
    purchaseUnderWay = true;
    switch (behaviour.purchaseAnswer) {
        case PurchaseAnswer::Overlay:
            // The overlay belongs to the scene and can outlive the store, so its callback holds
            // the core weakly and does nothing once the core is gone.
            StoreOverlay::Show(Engine::Get().scene(), *product, [weak = weak_from_this(), product](bool confirmed) {
                if (const auto core = weak.lock()) core->Answer(product, confirmed);
            });
            Record("confirmation_shown", productId, PriceParams(*product));
            return;
        case PurchaseAnswer::Confirm: Later(behaviour.purchaseLatencySeconds, [this, product] { Answer(product, true); }); return;
        case PurchaseAnswer::Cancel: Later(behaviour.purchaseLatencySeconds, [this, product] { Answer(product, false); }); return;
        case PurchaseAnswer::Fail:
            Later(behaviour.purchaseLatencySeconds, [this, product] {
                // Cleared before Fail, because the listener may start another purchase from inside
                // its failure callback.
                purchaseUnderWay = false;
                Fail(product, behaviour.purchaseFailure, "The store could not complete the purchase.");
            });
            return;
    }
}

// Ends the waiting state, then posts the outcome. The overlay calls this from a button press or
// from its own destruction, and Later(0) keeps the listener from running inside either of them.
void Core::Answer(const std::shared_ptr<StoreProduct>& product, bool confirmed) {
    purchaseUnderWay = false;
    if (confirmed) {
        Later(0.0f, [this, product] { Approve(product); });
    } else {
        Later(0.0f, [this, product] {
            Fail(product, PurchaseFailureReason::UserCancelled, "The player cancelled the purchase.");
        });
    }
}

// Creates the receipt, stores it unacknowledged, shows it on the product and then delivers it.
// Storing comes first, so a purchase whose delivery is not reached is still in the vault for
// DeliverUnacknowledged.
void Core::Approve(const std::shared_ptr<StoreProduct>& product) {
    StoreReceipt receipt{vault.NextTransactionId(), product->definition.storeSpecificId, product->definition.type,
                         NowMs(), std::nullopt};
    if (product->definition.type == ProductType::Subscription) {
        const StoreSideProduct* sold = nullptr;
        for (const StoreSideProduct& candidate : behaviour.products) {
            if (candidate.id == product->definition.id) sold = &candidate;
        }
        // A product absent from the configured list falls back to the default period of
        // StoreSideProduct. The period is in seconds and receipts use milliseconds: 2.5 s bought
        // at 1000000 expires at 1002500.
        const double period = sold ? sold->subscriptionPeriodSeconds : StoreSideProduct{}.subscriptionPeriodSeconds;
        receipt.expiryTimeMs = receipt.purchaseTimeMs + static_cast<int64_t>(std::llround(period * 1000.0));
    }
    // The record is keyed by the game's id, which Refund and DeliverUnacknowledged look up, while
    // the receipt itself carries the store-specific id.
    const ReceiptRecord record{receipt.transactionId, product->definition.id, receipt.ToText(), false};
    vault.Add(record);
    product->receipt = record.receipt;
    product->transactionID = record.transactionId;
    nlohmann::json params = PriceParams(*product);
    params["transaction"] = record.transactionId;
    params["receipt"] = record.receipt;
    Record("purchase", product->definition.id, params);
    Deliver(product, record.transactionId);
}

// Logs the failure even when no listener is left, then calls exactly one of the two
// OnPurchaseFailed forms, as the behaviour selects.
void Core::Fail(const std::shared_ptr<StoreProduct>& product, PurchaseFailureReason reason, const std::string& message) {
    Record("purchase_failed", product->definition.id, {{"reason", PurchaseFailureReasonName(reason)}, {"message", message}});
    StoreListener* live = LiveListener();
    if (!live) return;
    if (behaviour.detailedPurchaseFailures) {
        live->OnPurchaseFailed(*product, PurchaseFailureDescription{product->definition.id, reason, message});
    } else {
        live->OnPurchaseFailed(*product, reason);
    }
}

// Pending leaves the record unacknowledged, so it can be delivered again. Any other result closes
// it: a consumable's record is removed, other types are marked acknowledged and kept as proof of
// ownership.
void Core::Deliver(const std::shared_ptr<StoreProduct>& product, const std::string& transactionId) {
    StoreListener* live = LiveListener();
    if (!live) return;  // delivered again at the next start
    if (live->ProcessPurchase({product}) == PurchaseProcessingResult::Pending) {
        Record("pending", product->definition.id, {{"transaction", transactionId}});
        return;
    }
    if (product->definition.type == ProductType::Consumable) {
        vault.Remove(transactionId);
        // Without this the product would still show the used-up receipt, and Purchase would refuse
        // the next one as pending.
        AttachReceipt(*product);
        Record("consume", product->definition.id, {{"transaction", transactionId}});
        return;
    }
    vault.Acknowledge(transactionId);
    Record("acknowledge", product->definition.id, {{"transaction", transactionId}});
}

void Core::DeliverUnacknowledged() {
    // Deliver can remove records from the vault, which would invalidate the loop over Records(),
    // so the due deliveries are collected first.
    std::vector<std::pair<std::shared_ptr<StoreProduct>, std::string>> due;
    for (const ReceiptRecord& record : vault.Records()) {
        const std::shared_ptr<StoreProduct> product = Find(record.productId);
        // Only the transaction the product currently shows is due: with LS.3 and LS.5 both open
        // and LS.5 attached, LS.5 alone is delivered.
        if (!record.acknowledged && product && product->transactionID == record.transactionId) {
            due.emplace_back(product, record.transactionId);
        }
    }
    for (const auto& [product, transactionId] : due) Deliver(product, transactionId);
}

// Deliveries go to the current listener before the completion is called. An expired owner
// suppresses just the completion; the restore itself still runs. A configured restoreError ends it
// before anything is delivered.
void Core::Restore(OwnerToken owner, RestoreCompletion completion) {
    Record("restore_requested", "restore");
    Later(behaviour.restoreLatencySeconds, [this, owner, completion] {
        if (!behaviour.restoreError.empty()) {
            Record("restore", "failed", {{"error", behaviour.restoreError}});
            if (!owner.expired()) completion(false, behaviour.restoreError);
            return;
        }
        DeliverUnacknowledged();
        Record("restore", "ok");
        if (!owner.expired()) completion(true, "");
    });
}

void Core::Refund(const std::string& productId) {
    // Ids are copied out first because Remove erases from the very vector that Records() exposes.
    std::vector<std::string> refunded;
    for (const ReceiptRecord& record : vault.Records()) {
        if (record.productId == productId) refunded.push_back(record.transactionId);
    }
    for (const std::string& transactionId : refunded) {
        vault.Remove(transactionId);
        Record("refund", productId, {{"transaction", transactionId}});
    }
    // Refreshes the product so that it stops showing a refunded receipt; an id the store does not
    // know skips this.
    if (const std::shared_ptr<StoreProduct> product = Find(productId)) AttachReceipt(*product);
}

}  // namespace engine
