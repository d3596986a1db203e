/*
 * Switches on the define symbol for purchases; the settings argument is not read.
 */
#include "sdk/purchases/IAPController.h"

namespace SDK::Monetization::IAP {

void IAPController::ApplySDK(const nlohmann::json& /*iapSettings*/) { SetDefineSymbols("SDK_MONETIZATION_IAP", true); }

}  // namespace SDK::Monetization::IAP
