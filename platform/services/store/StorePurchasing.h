#pragma once
// The store's billing as the game reaches it: a services layer that must be up first, then a purchasing
// library started with a listener and a product configuration. The library answers through the
// listener and through completions, always on the main thread and never inside the call that caused
// them; whatever it posts names its owner, so nothing reaches a listener that is gone.
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/MainThreadQueue.h"
#include "platform/services/store/StoreTypes.h"

namespace engine {

// ---- the services layer --------------------------------------------------------------------------

struct InitializationOptions {
    std::string environmentName = "production";
    InitializationOptions& SetEnvironmentName(std::string name) {
        environmentName = std::move(name);
        return *this;
    }
};

// How the services layer fails to come up.
class ServicesInitializationException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The services layer's start, polled by the caller until it is done.
class ServicesInitialization {
public:
    bool IsDone() const { return done_; }
    // Throws what the start failed with; returns when it succeeded (or is not done yet).
    void RethrowIfFailed() const {
        if (failure_) std::rethrow_exception(failure_);
    }
    void Complete(std::exception_ptr failure = nullptr) {
        done_ = true;
        failure_ = std::move(failure);
    }

private:
    bool done_ = false;
    std::exception_ptr failure_;
};

class StoreServices {
public:
    virtual ~StoreServices() = default;
    // The layer's own name, as its failures are reported ("Gaming").
    virtual std::string Name() const = 0;
    virtual std::shared_ptr<ServicesInitialization> InitializeAsync(const InitializationOptions& options) = 0;
    virtual bool IsInitialized() const = 0;
};

// ---- the purchasing library ------------------------------------------------------------------------

class StoreController {
public:
    virtual ~StoreController() = default;
    // The store product of that identifier; null when the store does not know it.
    virtual std::shared_ptr<StoreProduct> WithID(const std::string& id) const = 0;
    virtual std::vector<std::shared_ptr<StoreProduct>> All() const = 0;
    // The outcome comes later through the listener: ProcessPurchase or OnPurchaseFailed.
    virtual void InitiatePurchase(const StoreProduct& product) = 0;
};

using RestoreCompletion = std::function<void(bool success, const std::string& error)>;

// Restores earlier transactions; purchases not yet acknowledged reach the listener's ProcessPurchase
// before the completion runs.
class RestoreExtensions {
public:
    virtual ~RestoreExtensions() = default;
    virtual void RestoreTransactions(OwnerToken owner, RestoreCompletion completion) = 0;
};

class ExtensionProvider {
public:
    virtual ~ExtensionProvider() = default;
    virtual RestoreExtensions& GetAppleExtensions() = 0;
    virtual RestoreExtensions& GetGooglePlayExtensions() = 0;
};

// Called by the library on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnPurchaseFailed(const StoreProduct& product, const PurchaseFailureDescription& failure) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized(std::shared_ptr<StoreController> controller,
                               std::shared_ptr<ExtensionProvider> extensions) = 0;
};

// Settings that only the Google Play store reads.
struct GooglePlayConfiguration {
    std::function<void()> serviceDisconnectAtInitialize;
    std::function<void(int retryCount)> queryProductDetailsFailed;

    void SetServiceDisconnectAtInitializeListener(std::function<void()> listener) {
        serviceDisconnectAtInitialize = std::move(listener);
    }
    void SetQueryProductDetailsFailedListener(std::function<void(int)> listener) {
        queryProductDetailsFailed = std::move(listener);
    }
};

// The stores a purchasing module can reach.
struct PurchasingModule {
    std::string name = "standard";
};

// The products to ask the store about, and the per-store settings.
class ConfigurationBuilder {
public:
    static ConfigurationBuilder Instance(const PurchasingModule& module) { return ConfigurationBuilder(module); }

    GooglePlayConfiguration& GooglePlay() { return googlePlay_; }
    const GooglePlayConfiguration& GooglePlay() const { return googlePlay_; }
    ConfigurationBuilder& AddProduct(std::string id, ProductType type) {
        products_.push_back({id, id, type});
        return *this;
    }
    const std::vector<ProductDefinition>& Products() const { return products_; }
    const PurchasingModule& Module() const { return module_; }

private:
    explicit ConfigurationBuilder(PurchasingModule module) : module_(std::move(module)) {}
    PurchasingModule module_;
    GooglePlayConfiguration googlePlay_;
    std::vector<ProductDefinition> products_;
};

class StorePurchasing {
public:
    virtual ~StorePurchasing() = default;
    virtual PurchasingModule StandardPurchasingModule() const = 0;
    // Starts the library for these products. The outcome comes through the listener (OnInitialized or
    // OnInitializeFailed), posted under `owner`. Throws std::logic_error before the services layer is up.
    virtual void Initialize(StoreListener& listener, OwnerToken owner, const ConfigurationBuilder& builder) = 0;
};

// ---- subscriptions ---------------------------------------------------------------------------------

enum class SubscriptionResult : int32_t { True = 0, False = 1, Unsupported = 2 };

// Reads a subscription's state from a store product's receipt against the wall clock.
class SubscriptionManager {
public:
    // `introductoryPriceJson` may be empty: no introductory-price data.
    SubscriptionManager(const StoreProduct& product, std::string introductoryPriceJson);

    struct SubscriptionInfo {
        SubscriptionResult subscribed = SubscriptionResult::Unsupported;
        SubscriptionResult expired = SubscriptionResult::Unsupported;
        SubscriptionResult IsSubscribed() const { return subscribed; }
        SubscriptionResult IsExpired() const { return expired; }
    };
    SubscriptionInfo GetSubscriptionInfo() const;

private:
    const StoreProduct& product_;
    std::string introductoryPriceJson_;
};

}  // namespace engine
