/*
 * Turns the JSON text of the spreadsheet service's answers into rows, a token or an error text.
 * Values is all or nothing: one bad row or cell discards the rows already read. AccessToken and
 * ErrorDetail parse without exceptions and log nothing themselves, leaving that to the caller.
 */
#include "gameplay/SheetsAnswers.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

using engine::Log;
using nlohmann::json;

// Null becomes an empty text rather than being skipped, so later cells keep their column. An array
// or object gives nullopt.
std::optional<std::string> CellText(const json& cell) {
    if (cell.is_string()) return cell.get<std::string>();
    if (cell.is_boolean()) return cell.get<bool>() ? "TRUE" : "FALSE";
    if (cell.is_number()) return cell.dump();
    if (cell.is_null()) return "";
    return std::nullopt;
}

}  // namespace

std::optional<SheetRows> SheetsAnswers::Values(const std::string& body) {
    const auto doc = engine::ParseJson(body, "GoogleSheets values answer");
    if (!doc) return std::nullopt;
    SheetRows rows;
    if (!doc->is_object()) {
        Log::Error("GoogleSheets values answer is not a JSON object");
        return std::nullopt;
    }
    const auto values = doc->find("values");
    // A missing member means no rows, not a failure: {} gives an empty list, {"values": 5} gives
    // nullopt.
    if (values == doc->end()) return rows;
    if (!values->is_array()) {
        Log::Error("GoogleSheets values answer has no list of rows");
        return std::nullopt;
    }
    for (const json& row : *values) {
        if (!row.is_array()) {
            Log::Error("GoogleSheets values answer has a row that is not a list of cells");
            return std::nullopt;
        }
        // Rows keep their own length and are not padded, so check a row's size before indexing it.
        std::vector<std::string>& cells = rows.emplace_back();
        for (const json& cell : row) {
            auto text = CellText(cell);
            if (!text) {
                Log::Error("GoogleSheets values answer has a cell that is not a value");
                return std::nullopt;
            }
            cells.push_back(std::move(*text));
        }
    }
    return rows;
}

std::optional<std::string> SheetsAnswers::AccessToken(const std::string& body) {
    // Text that does not parse gives a discarded value, for which is_object() is false.
    const json doc = json::parse(body, nullptr, false);
    const auto token = doc.is_object() ? doc.find("access_token") : doc.end();
    if (!doc.is_object() || token == doc.end() || !token->is_string() || token->get<std::string>().empty()) {
        return std::nullopt;
    }
    return token->get<std::string>();
}

std::string SheetsAnswers::ErrorDetail(const std::string& body) {
    const json doc = json::parse(body, nullptr, false);
    // The key must be known to exist, because operator[] on a const json does not insert it.
    if (!doc.is_object() || !doc.contains("error")) return "";
    const json& error = doc["error"];
    std::string detail;
    if (error.is_string()) detail = error.get<std::string>();
    if (error.is_object() && error.contains("message") && error["message"].is_string()) {
        detail = error["message"].get<std::string>();
    }
    // "error": "denied" with the description "expired" ends up as ": denied (expired)".
    if (doc.contains("error_description") && doc["error_description"].is_string()) {
        detail += " (" + doc["error_description"].get<std::string>() + ")";
    }
    return detail.empty() ? "" : ": " + detail;
}
