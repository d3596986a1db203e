/*
 * Ignores the purchase request and always reports it as not bought.
 */
#include "sdk/purchases/IAPSample.h"

namespace SDK::Monetization::IAP {

void IAPSample::Initialize() {}
void IAPSample::PurchaseNoads() {}
bool IAPSample::IsPurchasedNoads() const { return false; }

}  // namespace SDK::Monetization::IAP
