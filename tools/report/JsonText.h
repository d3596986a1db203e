#pragma once
// JSON as compact text that never throws: names and values read from a log may hold bytes that are
// not UTF-8, which are written as the replacement character instead.
#include <string>

#include <nlohmann/json.hpp>

namespace report {

inline std::string JsonText(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace report
