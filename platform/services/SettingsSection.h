#pragma once
// Reads the fields of one settings section into a definition struct. A member that is absent keeps the
// field's default; one of the wrong type or outside its range keeps it too, with a warning line that
// names the setting by its path ("/adNetwork/formats/Banner/fill").
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace engine {

class SettingsSection {
public:
    SettingsSection(const nlohmann::json& section, std::string path) : section_(section), path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    const nlohmann::json* Member(const char* name) const {
        return section_.is_object() && section_.contains(name) ? &section_[name] : nullptr;
    }
    // The member as a section of its own; an empty one when absent (a warning when not an object).
    SettingsSection Child(const char* name) const {
        const nlohmann::json* member = Member(name);
        if (member && !member->is_object()) WrongType(name);
        return {member && member->is_object() ? *member : Empty(), path_ + "/" + name};
    }

    // bool, std::string, integers and floating point.
    template <typename T>
    void Read(const char* name, T& field) const {
        const nlohmann::json* value = Member(name);
        if (!value) return;
        if (!Fits<T>(*value)) return WrongType(name);
        field = value->get<T>();
    }
    void Read(const char* name, std::vector<std::string>& field) const {
        const nlohmann::json* value = Member(name);
        if (!value) return;
        if (!value->is_array()) return WrongType(name);
        std::vector<std::string> read;
        for (const nlohmann::json& item : *value) {
            if (!item.is_string()) return WrongType(name);
            read.push_back(item.get<std::string>());
        }
        field = std::move(read);
    }
    // A number within [low, high].
    template <typename T>
    void ReadBetween(const char* name, T& field, T low, T high) const {
        T read = field;
        Read(name, read);
        if (read >= low && read <= high) {
            field = read;
        } else {
            Log::Warning("Setting {0}/{1} must lie between {2} and {3}; using {4}", path_, name, low, high, field);
        }
    }

    void WrongType(const char* name) const {
        Log::Warning("Setting {0}/{1} has the wrong type; using the default", path_, name);
    }
    // For a value of the right type that still is not one of those the field takes.
    void Refuse(const char* name, const std::string& expected) const {
        Log::Warning("Setting {0}/{1} must be {2}; using the default", path_, name, expected);
    }

private:
    template <typename T>
    static bool Fits(const nlohmann::json& value) {
        if constexpr (std::is_same_v<T, bool>) return value.is_boolean();
        else if constexpr (std::is_same_v<T, std::string>) return value.is_string();
        else if constexpr (std::is_integral_v<T>) return value.is_number_integer() && FitsInteger<T>(value);
        else return value.is_number();
    }
    // A value that does not fit would wrap into range when converted.
    template <typename T>
    static bool FitsInteger(const nlohmann::json& value) {
        if (value.is_number_unsigned()) {
            return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
        const std::int64_t number = value.get<std::int64_t>();
        return std::cmp_greater_equal(number, std::numeric_limits<T>::min()) &&
               std::cmp_less_equal(number, std::numeric_limits<T>::max());
    }
    static const nlohmann::json& Empty() {
        static const nlohmann::json empty = nlohmann::json::object();
        return empty;
    }

    const nlohmann::json& section_;
    std::string path_;
};

}  // namespace engine
