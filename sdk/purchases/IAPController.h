#pragma once
// Purchases through the store's billing: the catalogue, buying, restoring and ownership. Ownership is
// never tracked here; it is always read from the store product's receipt.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Event.h"
#include "platform/services/store/StorePurchasing.h"
#include "sdk/SDKController.h"
#include "sdk/purchases/Product.h"

namespace SDK::Analytics {
class AnalyticsController;
}

namespace SDK::Monetization::IAP {

class IAPController : public SDKController, public engine::StoreListener {
public:
    // The single instance, set by Initialize; null before and once it is destroyed.
    static IAPController* Instance();

    bool subscriptionsInEditor = false;
    // The catalogue, read from the "iap" settings section when the component wakes.
    std::vector<Product> Products;

    engine::OwnedEvent<IAPController, bool> OnInitialize;
    engine::OwnedEvent<IAPController, const Product&, bool> OnPurchase;
    engine::OwnedEvent<IAPController, bool> OnRestore;
    // Raised only by other code, through RaiseError.
    engine::OwnedEvent<IAPController, const std::string&> OnError;
    void RaiseError(const std::string& error);

    bool IsInitialized() const { return isInitialized_; }
    void SetIsInitialized(bool initialized) { isInitialized_ = initialized; }
    bool IsInitializing() const { return isInitializing_; }

    // The analytics router that receives the error key; handed before Initialize, and none means no
    // key is written.
    void UseAnalytics(Analytics::AnalyticsController* analytics);

    // Starts the store's services layer and the catalogue; returns at its first wait. A second call
    // while one is under way, or once initialised, returns at once.
    void Initialize();

    // The first catalogue entry of that id / whose attached store product is that one; null if none.
    Product* GetProduct(const std::string& id);
    Product* GetProduct(const engine::StoreProduct& storeProduct);
    const Product* GetProduct(const std::string& id) const;

    void Purchase(const std::string& storeId);
    void Purchase(const Product* product);
    // Phones ask the store; other platforms answer OnRestore(true) at once.
    void Restore();

    bool IsPurchased(const std::string& storeId) const;
    bool IsPurchased(const Product* product) const;
    bool IsSubscribed(const std::string& storeId) const;
    bool IsSubscribed(const Product* product) const;

    // Whole cents in single-precision arithmetic, as the store reports revenue: 0.99 gives 99, 4.99
    // gives 498.
    static int GetAmountFromLocalizedPrice(const engine::Decimal& localizedPrice);
    // Writes the store product's metadata as a line.
    void OnPurchaseComplete(const engine::StoreProduct& storeProduct);

    // Authoring: sets the purchase switch.
    static void ApplySDK(const nlohmann::json& iapSettings);

    // Store listener.
    void OnPurchaseFailed(const engine::StoreProduct& storeProduct,
                          const engine::PurchaseFailureDescription& failure) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& purchase) override;
    void OnPurchaseFailed(const engine::StoreProduct& storeProduct, engine::PurchaseFailureReason reason) override;
    void OnInitialized(std::shared_ptr<engine::StoreController> controller,
                       std::shared_ptr<engine::ExtensionProvider> extensions) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine InitializeSequence();
    // Every error raised from now on becomes the analytics custom key "<package>_IAP_OnError".
    void ReportErrorsAsCustomKey();
    // Configures the catalogue and starts the purchasing library; throws what the library throws.
    void StartStore();
    // Both failure forms: the event, then the line with the reason as text.
    void ReportFailedPurchase(const engine::StoreProduct& storeProduct, const std::string& reason);

    bool isInitializing_ = false;
    bool isInitialized_ = false;
    bool storeAnswered_ = false;  // an initialisation callback arrived since the store was started
    // Upper bounds of the waits on the services layer and on the store's first answer ("iap" settings).
    float servicesTimeoutSeconds_ = 30.0f;
    float storeTimeoutSeconds_ = 60.0f;
    std::shared_ptr<engine::StoreController> storeController_;
    std::shared_ptr<engine::ExtensionProvider> extensionProvider_;
    Handed<Analytics::AnalyticsController> analytics_;
    std::vector<engine::Connection> connections_;
};

}  // namespace SDK::Monetization::IAP
