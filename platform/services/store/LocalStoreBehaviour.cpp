/*
 * Turns the JSON of the store settings into a LocalStoreBehaviour. Reading starts from the
 * struct's defaults and overwrites only what is present and valid, so an empty section gives a
 * complete behaviour. A bad value is refused with a warning that names it and what was expected,
 * and reading goes on with the next one. List entries differ: a product without an id or with an
 * unknown type, or a refund that is not text, is left out.
 */
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/store/LocalStore.h"
#include "platform/services/SettingsSection.h"

namespace engine {
namespace {

// One of two names.
void ReadChoice(const SettingsSection& read, const char* name, bool& value, const char* whenTrue,
                const char* whenFalse) {
    // The match is exact, including case. An absent member leaves `value` silently, anything else
    // leaves it with a warning.
    const nlohmann::json* member = read.Member(name);
    if (!member) return;
    if (member->is_string() && *member == whenTrue) {
        value = true;
    } else if (member->is_string() && *member == whenFalse) {
        value = false;
    } else {
        read.Refuse(name, std::string("\"") + whenTrue + "\" or \"" + whenFalse + "\"");
    }
}

// One range for all the delays, from none up to an hour.
void ReadSeconds(const SettingsSection& read, const char* name, float& value) {
    read.ReadBetween(name, value, 0.0f, 3600.0f);
}

// `where` is the entry's settings path, used in the warnings. Nothing is returned when the product
// has to be left out.
std::optional<StoreSideProduct> ProductFromJson(const nlohmann::json& item, const std::string& where) {
    const SettingsSection read(item, where);
    StoreSideProduct product;
    read.Read("id", product.id);
    // Also catches entries that are not objects, such as a bare number in the list.
    if (!item.is_object() || product.id.empty()) {
        Log::Warning("Store settings: {0} has no id; left out", where);
        return std::nullopt;
    }
    // An absent type stays Consumable, but an unknown one drops the whole product, whereas a bad
    // price or period only falls back to its default.
    if (const nlohmann::json* type = read.Member("type")) {
        const std::optional<ProductType> parsed = ProductTypeFromJson(*type);
        if (!parsed) {
            Log::Warning("Store settings: {0}/type {1} is not a product type; left out", where, type->dump());
            return std::nullopt;
        }
        product.type = *parsed;
    }
    // A number loses its trailing zeros: 1.50 reaches Parse as "1.5". Give the price as the string
    // "1.50" to pass the zero on.
    if (const nlohmann::json* price = read.Member("price")) {
        // A JSON number is taken by its shortest text, so 0.99 stays "0.99".
        const std::optional<Decimal> parsed = price->is_string() ? Decimal::Parse(price->get<std::string>())
                                              : price->is_number() ? Decimal::Parse(price->dump())
                                                                   : std::nullopt;
        if (parsed) {
            product.price = *parsed;
        } else {
            read.Refuse("price", "a decimal number such as \"0.99\"");
        }
    }
    read.Read("storeSpecificId", product.storeSpecificId);
    read.Read("priceString", product.priceString);
    read.Read("currency", product.currency);
    read.Read("title", product.title);
    read.Read("description", product.description);
    read.Read("available", product.available);
    // Settings count in days, the product in seconds. The default of 2592000 s becomes 30 days
    // here and is turned back below if no period is given; a setting of 0.5 ends as 43200 s.
    float days = static_cast<float>(product.subscriptionPeriodSeconds / 86400.0);
    if (const nlohmann::json* period = read.Member("subscriptionDays")) {
        // is_number() has to come first, since get<double>() throws on text. Zero is refused
        // because such a subscription would expire the moment it was bought.
        if (period->is_number() && std::isfinite(period->get<double>()) && period->get<double>() > 0.0 &&
            period->get<double>() <= 3660.0) {
            days = period->get<float>();
        } else {
            read.Refuse("subscriptionDays", "a number of days above 0, up to 3660");
        }
    }
    product.subscriptionPeriodSeconds = static_cast<double>(days) * 86400.0;
    return product;
}

// One setting fills two fields: a failure reason name selects Fail and also stores which reason to
// report. `purchaseFailure` is left alone by the other answers, and a refused value changes
// neither field.
void ReadPurchaseAnswer(const SettingsSection& read, LocalStoreBehaviour& behaviour) {
    const nlohmann::json* member = read.Member("purchaseAnswer");
    if (!member) return;
    // A value that is not text becomes empty text, which matches none of the three words and goes
    // on to the reason lookup.
    const std::string answer = member->is_string() ? member->get<std::string>() : std::string();
    if (answer == "overlay") {
        behaviour.purchaseAnswer = PurchaseAnswer::Overlay;
    } else if (answer == "confirm") {
        behaviour.purchaseAnswer = PurchaseAnswer::Confirm;
    } else if (answer == "cancel") {
        behaviour.purchaseAnswer = PurchaseAnswer::Cancel;
    } else if (const std::optional<PurchaseFailureReason> reason = ParsePurchaseFailureReason(answer)) {
        behaviour.purchaseAnswer = PurchaseAnswer::Fail;
        behaviour.purchaseFailure = *reason;
    } else {
        read.Refuse("purchaseAnswer", "\"overlay\", \"confirm\", \"cancel\" or a failure reason name");
    }
}

}  // namespace

LocalStoreBehaviour LocalStoreBehaviour::FromSettings() {
    return FromJson(Setting<nlohmann::json>("/store", nlohmann::json::object()));
}

LocalStoreBehaviour LocalStoreBehaviour::FromJson(const nlohmann::json& section) {
    LocalStoreBehaviour behaviour;
    const SettingsSection read(section, "/store");
    if (const nlohmann::json* products = read.Member("products")) {
        // A value that is not a list is refused, and the loop condition then skips it, so the
        // other settings are still read.
        if (!products->is_array()) read.Refuse("products", "a list");
        for (std::size_t i = 0; products->is_array() && i < products->size(); ++i) {
            // The path uses the position in the settings, not in the result: if entry 0 is left
            // out, entry 1 becomes the first product but is still reported as /store/products/1.
            // Repeated ids are not filtered.
            if (auto product = ProductFromJson((*products)[i], "/store/products/" + std::to_string(i))) {
                behaviour.products.push_back(std::move(*product));
            }
        }
    }
    ReadSeconds(read, "servicesLatencySeconds", behaviour.servicesLatencySeconds);
    read.Read("servicesFailure", behaviour.servicesFailure);
    ReadSeconds(read, "initializeLatencySeconds", behaviour.initializeLatencySeconds);
    if (const nlohmann::json* failure = read.Member("initializeFailure")) {
        // Empty text means that no failure is configured, so a value that is not text must not
        // turn into empty text here; "?" takes it past that case to the name lookup.
        const std::string name = failure->is_string() ? failure->get<std::string>() : std::string("?");
        if (name.empty()) {
            behaviour.initializeFailure.reset();
        } else if (const auto reason = ParseInitializationFailureReason(name)) {
            behaviour.initializeFailure = *reason;
        } else {
            read.Refuse("initializeFailure", "empty or an initialisation failure reason name");
        }
    }
    // The word picks the callback FailStart uses: "message" passes the text along, "reason" the
    // reason alone.
    ReadChoice(read, "initializeFailureForm", behaviour.initializeFailureWithMessage, "message", "reason");
    read.Read("initializeFailureMessage", behaviour.initializeFailureMessage);
    read.Read("billingDisconnect", behaviour.billingDisconnect);
    // Each one costs an event and possibly a callback, all within a single step of the start.
    read.ReadBetween("productQueryFailures", behaviour.productQueryFailures, 0, 100);
    ReadPurchaseAnswer(read, behaviour);
    ReadSeconds(read, "purchaseLatencySeconds", behaviour.purchaseLatencySeconds);
    ReadChoice(read, "purchaseFailureForm", behaviour.detailedPurchaseFailures, "description", "reason");
    ReadSeconds(read, "restoreLatencySeconds", behaviour.restoreLatencySeconds);
    read.Read("restoreError", behaviour.restoreError);
    // Good entries are kept even when others are bad, and one warning covers the whole list:
    // ["hat", 5, "gems"] refunds "hat" and "gems". The ids are not checked against the products
    // above.
    if (const nlohmann::json* refunds = read.Member("refunds")) {
        bool allText = refunds->is_array();
        for (std::size_t i = 0; refunds->is_array() && i < refunds->size(); ++i) {
            if ((*refunds)[i].is_string()) {
                behaviour.refunds.push_back((*refunds)[i].get<std::string>());
            } else {
                allText = false;
            }
        }
        if (!allText) read.Refuse("refunds", "a list of product ids");
    }
    return behaviour;
}

}  // namespace engine
