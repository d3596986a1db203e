#pragma once
// Records for reading a store receipt: the receipt itself and, on Android, its payload. Both are read
// from JSON objects whose member names are the field names.
#include <string>

#include <nlohmann/json.hpp>

namespace SDK::Monetization::IAP {

struct Receipt {
    std::string Store;
    std::string TransactionID;
    std::string Payload;
};

struct PayloadAndroid {
    std::string Json;
    std::string Signature;
};

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Receipt, Store, TransactionID, Payload)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(PayloadAndroid, Json, Signature)

}  // namespace SDK::Monetization::IAP
