#pragma once
// The local stand-in for the store's billing, configured from the "store" settings section: its own
// product catalogue with localised prices, a services layer and a library start that take time and can
// fail, the answer to a purchase (a confirmation overlay in the window, or a configured confirm, cancel
// or failure), restores, subscriptions that expire by the wall clock, and refunds. Receipts are kept in
// the settings database, so ownership survives restarts; a purchase the game has acknowledged is never
// delivered again. Every answer is posted to the main thread, and every step is appended to the event
// log (service "store").
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/store/ReceiptVault.h"
#include "platform/services/store/StorePurchasing.h"

namespace engine {

// A product as the store sells it, apart from the game's catalogue.
struct StoreSideProduct {
    std::string id;
    std::string storeSpecificId;  // defaults to the id
    ProductType type = ProductType::Consumable;
    Decimal price;                // localised, "0.99"
    std::string priceString;      // defaults to price and currency, "0.99 EUR"
    std::string currency = "EUR";  // ISO code; empty: the store quotes no price
    std::string title;
    std::string description;
    bool available = true;
    double subscriptionPeriodSeconds = 30.0 * 24 * 3600;  // subscriptions: expiry after purchase
};

enum class PurchaseAnswer { Overlay, Confirm, Cancel, Fail };

struct LocalStoreBehaviour {
    std::vector<StoreSideProduct> products;

    float servicesLatencySeconds = 0.1f;
    std::string servicesFailure;  // the services layer's exception text; empty: it comes up

    float initializeLatencySeconds = 0.5f;
    std::optional<InitializationFailureReason> initializeFailure;
    bool initializeFailureWithMessage = true;  // which of the two failure callbacks
    std::string initializeFailureMessage = "The store is not available.";
    bool billingDisconnect = false;  // the billing service drops during the start, which then fails
    int productQueryFailures = 0;    // failed product queries before the one that succeeds

    PurchaseAnswer purchaseAnswer = PurchaseAnswer::Overlay;
    PurchaseFailureReason purchaseFailure = PurchaseFailureReason::Unknown;  // for Fail
    float purchaseLatencySeconds = 0.3f;
    bool detailedPurchaseFailures = true;  // the failure-description callback, else the reason one

    float restoreLatencySeconds = 0.3f;
    std::string restoreError;  // empty: restores succeed

    std::vector<std::string> refunds;  // product ids whose receipts are refunded at the start

    // From the "store" settings section; a bad value keeps its default with a warning line.
    static LocalStoreBehaviour FromSettings();
    static LocalStoreBehaviour FromJson(const nlohmann::json& section);
};

// The services layer; named "Gaming" in its failures.
class LocalStoreServices : public StoreServices {
public:
    explicit LocalStoreServices(LocalStoreBehaviour behaviour) : behaviour_(std::move(behaviour)) {}
    std::string Name() const override { return "Gaming"; }
    std::shared_ptr<ServicesInitialization> InitializeAsync(const InitializationOptions& options) override;
    bool IsInitialized() const override { return *initialized_; }

private:
    LocalStoreBehaviour behaviour_;
    std::shared_ptr<bool> initialized_ = std::make_shared<bool>(false);
};

class LocalStore : public StorePurchasing {
public:
    // Receipts in that database file; none: in memory for this run.
    LocalStore(LocalStoreBehaviour behaviour, std::filesystem::path receiptsDatabase);
    ~LocalStore() override;

    PurchasingModule StandardPurchasingModule() const override { return {"local"}; }
    void Initialize(StoreListener& listener, OwnerToken owner, const ConfigurationBuilder& builder) override;

    // A refund from outside (a support desk): the receipt of that product goes at once.
    void Refund(const std::string& productId);
    const ReceiptVault& Receipts() const;
    LocalStoreBehaviour& Behaviour();

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace engine
