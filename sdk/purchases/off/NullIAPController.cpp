// Purchases switched off: the controller publishes itself as the real one does, and every operation
// does nothing and answers false or empty.
#include "sdk/purchases/IAPController.h"

namespace SDK::Monetization::IAP {
namespace {
// Null until Initialize runs and again after the published controller is destroyed, so Instance()
// can return null. It owns nothing.
IAPController* g_instance = nullptr;
}

IAPController* IAPController::Instance() { return g_instance; }

void IAPController::Awake() {}
// The comparison keeps a later controller published: if A and then B initialise, destroying A
// leaves B in place.
void IAPController::OnDestroy() {
    if (g_instance == this) g_instance = nullptr;
}
void IAPController::RaiseError(const std::string& error) { OnError.Invoke(error); }
void IAPController::UseAnalytics(Analytics::AnalyticsController*) {}
// Publishing is the whole start-up. InitializeSequence is not started and no store product is ever
// attached.
void IAPController::Initialize() { g_instance = this; }
// The co_return makes this a coroutine, which is how it can hand back a Routine that ends without
// a step.
engine::Routine IAPController::InitializeSequence() { co_return; }
void IAPController::StartStore() {}
void IAPController::ReportErrorsAsCustomKey() {}

// Every lookup answers null, whatever the id, so callers must test the result before reading it.
Product* IAPController::GetProduct(const std::string&) { return nullptr; }
Product* IAPController::GetProduct(const engine::StoreProduct&) { return nullptr; }
const Product* IAPController::GetProduct(const std::string&) const { return nullptr; }
// Returns without raising an event, so a caller waiting for completion or failure gets neither
// from here.
void IAPController::Purchase(const std::string&) {}
void IAPController::Purchase(const Product*) {}
void IAPController::Restore() {}
bool IAPController::IsPurchased(const std::string&) const { return false; }
bool IAPController::IsPurchased(const Product*) const { return false; }
bool IAPController::IsSubscribed(const std::string&) const { return false; }
bool IAPController::IsSubscribed(const Product*) const { return false; }
int IAPController::GetAmountFromLocalizedPrice(const engine::Decimal&) { return 0; }
void IAPController::OnPurchaseComplete(const engine::StoreProduct&) {}

void IAPController::OnPurchaseFailed(const engine::StoreProduct&, const engine::PurchaseFailureDescription&) {}
void IAPController::OnInitializeFailed(engine::InitializationFailureReason) {}
void IAPController::OnInitializeFailed(engine::InitializationFailureReason, const std::string&) {}
// The purchase is not looked at and nothing is granted; Complete is the fixed answer.
engine::PurchaseProcessingResult IAPController::ProcessPurchase(const engine::PurchaseEventArgs&) {
    return engine::PurchaseProcessingResult::Complete;
}
void IAPController::OnPurchaseFailed(const engine::StoreProduct&, engine::PurchaseFailureReason) {}
void IAPController::OnInitialized(std::shared_ptr<engine::StoreController>, std::shared_ptr<engine::ExtensionProvider>) {}
void IAPController::ReportFailedPurchase(const engine::StoreProduct&, const std::string&) {}

std::string Product::GetReceipt() const { return {}; }
std::string Product::GetPrice() const { return {}; }
float Product::GetPriceAmount() const { return 0.0f; }
std::string Product::GetPriceCurrency() const { return {}; }
// The settings are not read, so a filled catalogue section gives an empty list and no warnings.
std::vector<Product> CatalogueFromSettings(const nlohmann::json&) { return {}; }

}  // namespace SDK::Monetization::IAP
