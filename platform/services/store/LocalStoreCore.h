#pragma once
// The local store's state, shared by the store and the handles it gives the game (controller and
// extensions), which hold it weakly: a handle that outlives the store answers nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"
#include "platform/services/store/LocalStore.h"

namespace engine {

struct LocalStore::Core : std::enable_shared_from_this<LocalStore::Core> {
    Core(LocalStoreBehaviour behaviour, std::filesystem::path receiptsDatabase)
        : behaviour(std::move(behaviour)), vault(std::move(receiptsDatabase)) {}

    LocalStoreBehaviour behaviour;
    ReceiptVault vault;
    StoreListener* listener = nullptr;
    OwnerToken listenerOwner;
    std::vector<std::shared_ptr<StoreProduct>> products;  // what the last start returned
    bool purchaseUnderWay = false;
    Lifetime lifetime;  // ends with the store: nothing it posted runs after it

    // Runs `step` on the main thread once `seconds` of real time have passed, and never inside the
    // call that asked for it.
    void Later(float seconds, std::function<void()> step);
    // The listener, when it is still there.
    StoreListener* LiveListener() const;
    // The wall clock in milliseconds since 1970, as receipts give times.
    static int64_t NowMs();
    // Appends a step to the event log (service "store").
    static void Record(const char* kind, const std::string& name, nlohmann::json params = nlohmann::json::object());

    // Start. Each start answers the listener that asked for it; purchases answer the latest one.
    struct Starter {
        StoreListener* listener;
        OwnerToken owner;
        StoreListener* Live() const { return owner.expired() ? nullptr : listener; }
    };
    void Start(const ConfigurationBuilder& builder, Starter starter);
    void FinishStart(const Starter& starter, const GooglePlayConfiguration& googlePlay,
                     const std::vector<ProductDefinition>& requested);
    void FailStart(const Starter& starter, InitializationFailureReason reason, const std::string& message);
    std::shared_ptr<StoreProduct> MakeProduct(const StoreSideProduct& sold) const;
    // The product's latest readable receipt; a subscription that has run out shows none.
    void AttachReceipt(StoreProduct& product) const;
    std::shared_ptr<StoreProduct> Find(const std::string& id) const;

    // Purchases.
    void Purchase(const std::string& productId);
    void Answer(const std::shared_ptr<StoreProduct>& product, bool confirmed);
    void Approve(const std::shared_ptr<StoreProduct>& product);
    void Fail(const std::shared_ptr<StoreProduct>& product, PurchaseFailureReason reason, const std::string& message);
    // Hands a purchase to the listener; acknowledged (or, for a consumable, used up) when it says Complete.
    void Deliver(const std::shared_ptr<StoreProduct>& product, const std::string& transactionId);
    // Purchases the game has not taken delivery of, delivered again.
    void DeliverUnacknowledged();

    void Restore(OwnerToken owner, RestoreCompletion completion);
    void Refund(const std::string& productId);
};

}  // namespace engine
