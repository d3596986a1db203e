#pragma once
// Two small helpers of the currency converter's toolbox: a substring test under a chosen comparison and
// a deep copy through the JSON form. The converter itself needs neither; they are there for code that
// handles feeds and their entries.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace SDK::Monetization::Currencies {

enum class StringComparison {
    Ordinal,            // byte for byte
    OrdinalIgnoreCase,  // byte for byte after folding A-Z to a-z
};

struct ConverterExtensions {
    // True when `source` is there and holds `toCheck` under the comparison; an empty `toCheck` is in
    // every text that is there.
    static bool Contains(std::optional<std::string_view> source, std::string_view toCheck,
                         StringComparison comparison);
};

struct RequestAwaiter {
    // A copy made by writing the object as JSON text and reading it back, so it shares nothing with the
    // original and keeps only what the JSON form carries. An object whose JSON does not read back (a
    // NaN written as null, say) gives nothing, with a warning.
    template <typename T>
    static std::optional<T> Clone(const T& obj) {
        try {
            return nlohmann::json::parse(nlohmann::json(obj).dump()).get<T>();
        } catch (const nlohmann::json::exception& error) {
            engine::Log::Warning("RequestAwaiter: Clone: the object does not read back: {0}", error.what());
            return std::nullopt;
        }
    }
};

}  // namespace SDK::Monetization::Currencies
