#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/LocalStore.h"

namespace engine {
namespace {

// Reads members of one settings object; a member of the wrong kind or out of range keeps the default,
// with a warning line naming where it is.
class Reader {
public:
    Reader(const nlohmann::json& object, std::string where) : object_(object), where_(std::move(where)) {}

    const nlohmann::json* Member(const char* name) const {
        if (!object_.is_object()) return nullptr;
        const auto found = object_.find(name);
        return found == object_.end() ? nullptr : &*found;
    }
    void Warn(const char* name, const char* expected) const {
        Log::Warning("Store settings: {0}/{1} must be {2}; using the default", where_, name, expected);
    }

    void Seconds(const char* name, float& value) const {
        const nlohmann::json* member = Member(name);
        if (!member) return;
        if (!member->is_number() || !std::isfinite(member->get<double>()) || member->get<double>() < 0.0 ||
            member->get<double>() > 3600.0) {
            return Warn(name, "a number of seconds from 0 to 3600");
        }
        value = member->get<float>();
    }
    void Text(const char* name, std::string& value) const {
        const nlohmann::json* member = Member(name);
        if (!member) return;
        if (!member->is_string()) return Warn(name, "a text");
        value = member->get<std::string>();
    }
    void Flag(const char* name, bool& value) const {
        const nlohmann::json* member = Member(name);
        if (!member) return;
        if (!member->is_boolean()) return Warn(name, "true or false");
        value = member->get<bool>();
    }
    void Count(const char* name, int& value, int most) const {
        const nlohmann::json* member = Member(name);
        if (!member) return;
        if (!member->is_number_integer() || member->get<int64_t>() < 0 || member->get<int64_t>() > most) {
            return Warn(name, "a whole number in range");
        }
        value = member->get<int>();
    }
    // One of two names.
    void Choice(const char* name, bool& value, const char* whenTrue, const char* whenFalse) const {
        const nlohmann::json* member = Member(name);
        if (!member) return;
        if (member->is_string() && *member == whenTrue) {
            value = true;
        } else if (member->is_string() && *member == whenFalse) {
            value = false;
        } else {
            Warn(name, (std::string("\"") + whenTrue + "\" or \"" + whenFalse + "\"").c_str());
        }
    }
private:
    const nlohmann::json& object_;
    std::string where_;
};

std::optional<StoreSideProduct> ProductFromJson(const nlohmann::json& item, const std::string& where) {
    const Reader read(item, where);
    StoreSideProduct product;
    read.Text("id", product.id);
    if (!item.is_object() || product.id.empty()) {
        Log::Warning("Store settings: {0} has no id; left out", where);
        return std::nullopt;
    }
    if (const nlohmann::json* type = read.Member("type")) {
        const std::optional<ProductType> parsed = ProductTypeFromJson(*type);
        if (!parsed) {
            Log::Warning("Store settings: {0}/type {1} is not a product type; left out", where, type->dump());
            return std::nullopt;
        }
        product.type = *parsed;
    }
    if (const nlohmann::json* price = read.Member("price")) {
        // A JSON number is taken by its shortest text, so 0.99 stays "0.99".
        const std::optional<Decimal> parsed = price->is_string() ? Decimal::Parse(price->get<std::string>())
                                              : price->is_number() ? Decimal::Parse(price->dump())
                                                                   : std::nullopt;
        if (parsed) {
            product.price = *parsed;
        } else {
            read.Warn("price", "a decimal number such as \"0.99\"");
        }
    }
    read.Text("storeSpecificId", product.storeSpecificId);
    read.Text("priceString", product.priceString);
    read.Text("currency", product.currency);
    read.Text("title", product.title);
    read.Text("description", product.description);
    read.Flag("available", product.available);
    float days = static_cast<float>(product.subscriptionPeriodSeconds / 86400.0);
    if (const nlohmann::json* period = read.Member("subscriptionDays")) {
        if (period->is_number() && std::isfinite(period->get<double>()) && period->get<double>() > 0.0 &&
            period->get<double>() <= 3660.0) {
            days = period->get<float>();
        } else {
            read.Warn("subscriptionDays", "a number of days above 0, up to 3660");
        }
    }
    product.subscriptionPeriodSeconds = static_cast<double>(days) * 86400.0;
    return product;
}

void ReadPurchaseAnswer(const Reader& read, LocalStoreBehaviour& behaviour) {
    const nlohmann::json* member = read.Member("purchaseAnswer");
    if (!member) return;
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
        read.Warn("purchaseAnswer", "\"overlay\", \"confirm\", \"cancel\" or a failure reason name");
    }
}

}  // namespace

LocalStoreBehaviour LocalStoreBehaviour::FromSettings() {
    // A missing section reads as an empty object, which yields the defaults throughout.
    return FromJson(Setting<nlohmann::json>("/store", nlohmann::json::object()));
}

LocalStoreBehaviour LocalStoreBehaviour::FromJson(const nlohmann::json& section) {
    LocalStoreBehaviour behaviour;
    const Reader read(section, "/store");
    if (const nlohmann::json* products = read.Member("products")) {
        if (!products->is_array()) read.Warn("products", "a list");
        for (std::size_t i = 0; products->is_array() && i < products->size(); ++i) {
            if (auto product = ProductFromJson((*products)[i], "/store/products/" + std::to_string(i))) {
                behaviour.products.push_back(std::move(*product));
            }
        }
    }
    read.Seconds("servicesLatencySeconds", behaviour.servicesLatencySeconds);
    read.Text("servicesFailure", behaviour.servicesFailure);
    read.Seconds("initializeLatencySeconds", behaviour.initializeLatencySeconds);
    if (const nlohmann::json* failure = read.Member("initializeFailure")) {
        const std::string name = failure->is_string() ? failure->get<std::string>() : std::string("?");
        if (name.empty()) {
            behaviour.initializeFailure.reset();
        } else if (const auto reason = ParseInitializationFailureReason(name)) {
            behaviour.initializeFailure = *reason;
        } else {
            read.Warn("initializeFailure", "empty or an initialisation failure reason name");
        }
    }
    read.Choice("initializeFailureForm", behaviour.initializeFailureWithMessage, "message", "reason");
    read.Text("initializeFailureMessage", behaviour.initializeFailureMessage);
    read.Flag("billingDisconnect", behaviour.billingDisconnect);
    read.Count("productQueryFailures", behaviour.productQueryFailures, 100);
    ReadPurchaseAnswer(read, behaviour);
    read.Seconds("purchaseLatencySeconds", behaviour.purchaseLatencySeconds);
    read.Choice("purchaseFailureForm", behaviour.detailedPurchaseFailures, "description", "reason");
    read.Seconds("restoreLatencySeconds", behaviour.restoreLatencySeconds);
    read.Text("restoreError", behaviour.restoreError);
    if (const nlohmann::json* refunds = read.Member("refunds")) {
        bool allText = refunds->is_array();
        for (std::size_t i = 0; refunds->is_array() && i < refunds->size(); ++i) {
            if ((*refunds)[i].is_string()) {
                behaviour.refunds.push_back((*refunds)[i].get<std::string>());
            } else {
                allText = false;
            }
        }
        if (!allText) read.Warn("refunds", "a list of product ids");
    }
    return behaviour;
}

}  // namespace engine
