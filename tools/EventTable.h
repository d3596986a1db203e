#pragma once
// The event log as a table for a developer's terminal: one row per delivered event, numbered in the
// order the log stored them, with its service, kind, name and parameters (as compact JSON).
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "platform/services/eventlog/EventLog.h"

struct EventTableFilter {
    std::optional<std::string> service;  // only this service
    long long since = 0;                 // only the events numbered above this
};

inline std::string EventTable(const std::vector<engine::DeliveredEvent>& events, const EventTableFilter& filter) {
    using Row = std::array<std::string, 5>;
    std::vector<Row> rows = {{"#", "service", "kind", "name", "params"}};
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto number = static_cast<long long>(i + 1);
        const engine::DeliveredEvent& event = events[i];
        if (number <= filter.since || (filter.service && event.service != *filter.service)) continue;
        rows.push_back({std::to_string(number), event.service, event.kind, event.name,
                        event.params.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
    }
    std::array<std::size_t, 4> widths{};
    for (const Row& row : rows) {
        for (std::size_t column = 0; column < widths.size(); ++column) {
            widths[column] = std::max(widths[column], row[column].size());
        }
    }
    std::string table;
    for (const Row& row : rows) {
        table += fmt::format("{0:>{1}}  {2:<{3}}  {4:<{5}}  {6:<{7}}  {8}\n", row[0], widths[0], row[1], widths[1], row[2],
                             widths[2], row[3], widths[3], row[4]);
    }
    return table;
}
