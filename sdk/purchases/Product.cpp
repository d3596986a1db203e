/*
 * Reads prices and receipts from the store product attached to a catalogue entry, and builds the
 * catalogue from settings. The price getters share one metadata check, so each of them logs a
 * warning and returns an empty value when the price is unknown.
 */
#include "sdk/purchases/Product.h"

#include <fmt/format.h>

#include "platform/engine/Log.h"

namespace SDK::Monetization::IAP {
namespace {

// The metadata a price needs, or null with the line that says why there is no price.
const engine::ProductMetadata* PriceMetadata(const Product& entry) {
    // An empty currency code counts as no price at all, so an amount is not returned without its
    // currency.
    if (entry.product && entry.product->metadata && !entry.product->metadata->isoCurrencyCode.empty()) {
        return &*entry.product->metadata;
    }
    engine::Log::Warning("IAP Cannot get price for {0}!", entry.id);
    return nullptr;
}

}  // namespace

std::string Product::GetReceipt() const { return product ? product->receipt : std::string(); }

std::string Product::GetPrice() const {
    const engine::ProductMetadata* metadata = PriceMetadata(*this);
    return metadata ? fmt::format("{0} {1}", metadata->localizedPrice.text, metadata->isoCurrencyCode) : std::string();
}

float Product::GetPriceAmount() const {
    const engine::ProductMetadata* metadata = PriceMetadata(*this);
    // A result of 0 can be a real price or a missing one; only the warning tells them apart.
    return metadata ? metadata->localizedPrice.ToFloat() : 0.0f;
}

std::string Product::GetPriceCurrency() const {
    const engine::ProductMetadata* metadata = PriceMetadata(*this);
    return metadata ? metadata->isoCurrencyCode : std::string();
}

std::vector<Product> CatalogueFromSettings(const nlohmann::json& iapSection) {
    std::vector<Product> catalogue;
    // A missing section or list gives an empty catalogue silently; a list of the wrong type is
    // worth a warning.
    if (!iapSection.is_object() || !iapSection.contains("products")) return catalogue;
    const nlohmann::json& products = iapSection["products"];
    if (!products.is_array()) {
        engine::Log::Warning("IAP catalogue: /iap/products is not a list; no products");
        return catalogue;
    }
    for (const nlohmann::json& item : products) {
        const auto id = item.is_object() ? item.find("id") : item.end();
        const auto type = item.is_object() ? item.find("type") : item.end();
        // The order matters: the iterator is checked before it is dereferenced, and the type
        // before the text is read, since get throws on a mismatch.
        if (!item.is_object() || id == item.end() || !id->is_string() || id->get<std::string>().empty()) {
            engine::Log::Warning("IAP catalogue: an entry without an id is left out: {0}", item.dump());
            continue;
        }
        // Without a type the entry is a Consumable, but a type that is given and not recognised
        // drops the entry instead of falling back.
        const std::optional<engine::ProductType> productType =
            type == item.end() ? engine::ProductType::Consumable : engine::ProductTypeFromJson(*type);
        if (!productType) {
            engine::Log::Warning("IAP catalogue: {0} has an unknown type {1}; left out", id->get<std::string>(),
                                 type->dump());
            continue;
        }
        // Duplicate ids are kept, and GetProduct then finds the first. The store product stays
        // null until OnInitialized attaches it.
        catalogue.push_back({id->get<std::string>(), *productType, nullptr});
    }
    return catalogue;
}

}  // namespace SDK::Monetization::IAP
