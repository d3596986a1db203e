#include "gameplay/GameData.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Log.h"

namespace {

using LevelData = GameData::LevelData;
using nlohmann::json;

// Shortest text that reads back as the same float, always with a digit after the decimal point.
std::string FloatText(float value) {
    if (!std::isfinite(value)) return "0.0";  // JSON has no form for these; the record must stay readable
    std::string text = fmt::format("{}", value);
    if (text.find('.') == std::string::npos) {
        const auto exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}

std::string RecordText(const LevelData& data) {
    const std::string id = json(data.id).dump(-1, ' ', false, json::error_handler_t::replace);
    return fmt::format(R"({{"id":{0},"attempts":{1},"time":{2},"completed":{3}}})", id, data.attempts,
                       FloatText(data.time), data.completed ? "true" : "false");
}

// The member's value, or null when the record leaves it out (the field then keeps its default).
const json* Member(const json& record, const char* name) {
    const auto it = record.find(name);
    return it == record.end() || it->is_null() ? nullptr : &*it;
}

// Fills `data` from the record's text; on failure returns why.
std::optional<std::string> ReadRecord(const std::string& text, LevelData& data) {
    json record;
    try {
        record = json::parse(text);
    } catch (const json::exception& e) {
        return e.what();
    }
    if (!record.is_object()) return "the record is not a JSON object";
    if (const json* id = Member(record, "id")) {
        if (!id->is_string()) return "\"id\" is not a string";
    }
    if (const json* attempts = Member(record, "attempts")) {
        if (!attempts->is_number_integer()) return "\"attempts\" is not an integer";
        const bool fits = attempts->is_number_unsigned()
                              ? attempts->get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                              : attempts->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                    attempts->get<int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return "\"attempts\" is out of range";
        data.attempts = attempts->get<int>();
    }
    if (const json* time = Member(record, "time")) {
        if (!time->is_number()) return "\"time\" is not a number";
        const double value = time->get<double>();
        if (std::fabs(value) > FLT_MAX) return "\"time\" is out of range";
        data.time = static_cast<float>(value);
    }
    if (const json* completed = Member(record, "completed")) {
        if (!completed->is_boolean()) return "\"completed\" is not a boolean";
        data.completed = completed->get<bool>();
    }
    return std::nullopt;
}

}  // namespace

GameData::LevelData GameData::Load(const std::string& id) const {
    const std::string key = PrefsKeys::Level(id);
    if (prefs_.HasKey(key)) {
        LevelData stored;
        if (const auto error = ReadRecord(prefs_.GetString(key), stored)) {
            engine::Log::Warning("Cannot load level {0} data! {1}", id, *error);
        } else {
            // The key names the level: a record that names another (or none) would be saved over that one.
            stored.id = id;
            return stored;
        }
    }
    return LevelData{.id = id};
}

void GameData::Save(const LevelData& data) {
    prefs_.SetString(PrefsKeys::Level(data.id), RecordText(data));
    prefs_.Save();
}

void GameData::SaveSolved(const std::string& id, int attempts) {
    LevelData record = Load(id);
    record.completed = true;
    record.attempts = attempts;
    Save(record);
}
