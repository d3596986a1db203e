#pragma once
// One entry of the purchase catalogue: the identifier registered with the store, its type, and the
// store's product once initialisation has attached it.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/store/StoreTypes.h"

namespace SDK::Monetization::IAP {

using ProductType = engine::ProductType;

struct Product {
    std::string id;
    ProductType type = ProductType::Consumable;
    // Absent until initialisation attaches the store's product of this id.
    std::shared_ptr<engine::StoreProduct> product;

    // The store product's receipt text; empty when it was never bought or nothing is attached.
    std::string GetReceipt() const;
    // The localised price and the ISO code, "0.99 EUR"; empty when no price is known.
    std::string GetPrice() const;
    // The localised price in single precision; 0 when no price is known.
    float GetPriceAmount() const;
    // "EUR"; empty when no price is known.
    std::string GetPriceCurrency() const;
};

// The catalogue of the "iap" settings section: {"products": [{"id": ..., "type": "NonConsumable"}]};
// a type may also be given by number. Entries without an id or with an unknown type are left out with
// a warning.
std::vector<Product> CatalogueFromSettings(const nlohmann::json& iapSection);

}  // namespace SDK::Monetization::IAP
