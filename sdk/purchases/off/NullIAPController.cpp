#include "sdk/purchases/IAPController.h"

namespace SDK::Monetization::IAP {
namespace {
IAPController* g_instance = nullptr;
}

IAPController* IAPController::Instance() { return g_instance; }

}  // namespace SDK::Monetization::IAP
