#include "platform/services/store/StoreTypes.h"

#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "platform/engine/FromChars.h"

namespace engine {
namespace {

template <typename Enum, std::size_t N>
const char* NameOf(const std::array<std::pair<Enum, const char*>, N>& names, Enum value) {
    for (const auto& [member, name] : names) {
        if (member == value) return name;
    }
    return "Unknown";
}

template <typename Enum, std::size_t N>
std::optional<Enum> Parse(const std::array<std::pair<Enum, const char*>, N>& names, std::string_view text) {
    for (const auto& [member, name] : names) {
        if (text == name) return member;
    }
    return std::nullopt;
}

constexpr std::array<std::pair<ProductType, const char*>, 3> kProductTypes = {{
    {ProductType::Consumable, "Consumable"},
    {ProductType::NonConsumable, "NonConsumable"},
    {ProductType::Subscription, "Subscription"},
}};

constexpr std::array<std::pair<InitializationFailureReason, const char*>, 3> kInitializationFailures = {{
    {InitializationFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
    {InitializationFailureReason::AppNotKnown, "AppNotKnown"},
}};

constexpr std::array<std::pair<PurchaseFailureReason, const char*>, 8> kPurchaseFailures = {{
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

const char* ProductTypeName(ProductType type) { return NameOf(kProductTypes, type); }
std::optional<ProductType> ParseProductType(std::string_view name) { return Parse(kProductTypes, name); }

std::optional<ProductType> ProductTypeFromJson(const nlohmann::json& value) {
    if (value.is_string()) return ParseProductType(value.get<std::string>());
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        for (const auto& [member, name] : kProductTypes) {
            if (static_cast<int64_t>(member) == number) return member;
        }
    }
    return std::nullopt;
}

std::optional<Decimal> Decimal::Parse(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    if (!AllDigits(whole)) return std::nullopt;
    if (point != std::string_view::npos && !AllDigits(digits.substr(point + 1))) return std::nullopt;
    return Decimal{std::string(text)};
}

float Decimal::ToFloat() const {
    float value = 0.0f;
    const auto [end, error] = FromChars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too large, or too small to tell from zero.
        const std::string_view whole = std::string_view(text).substr(0, text.find('.'));
        if (whole.find_first_of("123456789") == std::string_view::npos) return 0.0f;
        return text.starts_with('-') ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }
    return error == std::errc() ? value : 0.0f;
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    return NameOf(kInitializationFailures, reason);
}
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name) {
    return Parse(kInitializationFailures, name);
}
const char* PurchaseFailureReasonName(PurchaseFailureReason reason) { return NameOf(kPurchaseFailures, reason); }
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    return Parse(kPurchaseFailures, name);
}

nlohmann::json PurchaseFailureDescription::ToJson() const {
    return {{"productId", productId}, {"reason", PurchaseFailureReasonName(reason)}, {"message", message}};
}

}  // namespace engine
