/*
 * Turns the store's callbacks into lines of text that a test can compare, and keeps the controller
 * and extensions handed over on success. StartStore waits for the services layer, registers the
 * products and runs frames until the listener has an answer.
 */
#pragma once
// A store listener that writes down every call as a line, and a helper that starts the installed
// store for it the way the game does (services layer first).
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/store/StorePurchasing.h"
#include "support/StoreWorld.h"

namespace testsupport {

// Failures come through two overloads each, and the lines tell them apart: a purchase failure ends
// in either the description's JSON or the reason's name, and a failed start carries a message only
// if one was given.
class RecordingStoreListener : public engine::StoreListener {
public:
    void OnPurchaseFailed(const engine::StoreProduct& product, const engine::PurchaseFailureDescription& failure) override {
        calls.push_back("failed " + product.definition.id + " " + failure.ToJson().dump());
    }
    void OnInitializeFailed(engine::InitializationFailureReason reason) override {
        calls.push_back(std::string("init_failed ") + engine::InitializationFailureReasonName(reason));
    }
    void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override {
        calls.push_back(std::string("init_failed ") + engine::InitializationFailureReasonName(reason) + " " + message);
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& purchase) override {
        calls.push_back("purchase " + purchase.purchasedProduct->definition.id);
        // The answer is whatever the test has put in the field, Complete unless changed.
        return processing;
    }
    void OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason) override {
        calls.push_back("failed " + product.definition.id + " " + engine::PurchaseFailureReasonName(reason));
    }
    void OnInitialized(std::shared_ptr<engine::StoreController> storeController,
                       std::shared_ptr<engine::ExtensionProvider> extensionProvider) override {
        calls.push_back("initialized");
        controller = std::move(storeController);
        extensions = std::move(extensionProvider);
    }

    // The whole line must match, id and reason included, as in "purchase " followed by the product
    // id.
    bool Called(const std::string& line) const {
        for (const std::string& call : calls) {
            if (call == line) return true;
        }
        return false;
    }
    // True after success or failure alike. Lines are not cleared here, so an answer from an
    // earlier start still counts.
    bool Answered() const {
        for (const std::string& call : calls) {
            if (call == "initialized" || call.starts_with("init_failed")) return true;
        }
        return false;
    }

    std::vector<std::string> calls;
    engine::PurchaseProcessingResult processing = engine::PurchaseProcessingResult::Complete;
    // Both stay null until OnInitialized is called.
    std::shared_ptr<engine::StoreController> controller;
    std::shared_ptr<engine::ExtensionProvider> extensions;
    // Declared last and so destroyed first, while the recorded lines and the controller still
    // exist.
    engine::Lifetime lifetime;
};

// Brings up the services layer, then starts the store for these products; false if either never answers.
inline bool StartStore(StoreWorld& world, RecordingStoreListener& listener, const std::vector<std::string>& products,
                       engine::GooglePlayConfiguration googlePlay = {}) {
    auto services = engine::Service<engine::StoreServices>().InitializeAsync(engine::InitializationOptions());
    if (!world.FramesUntil([&] { return services->IsDone(); })) return false;
    auto& purchasing = engine::Service<engine::StorePurchasing>();
    auto builder = engine::ConfigurationBuilder::Instance(purchasing.StandardPurchasingModule());
    builder.GooglePlay() = std::move(googlePlay);
    // Every product is registered as non-consumable, whatever its id.
    for (const std::string& id : products) builder.AddProduct(id, engine::ProductType::NonConsumable);
    purchasing.Initialize(listener, listener.lifetime.Token(), builder);
    // A store that refuses to start also gives true; check Called("initialized") to know that it
    // is up.
    return world.FramesUntil([&] { return listener.Answered(); });
}

}  // namespace testsupport
