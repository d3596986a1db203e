/*
 * Holds no copy of the list: both a lookup and an addition go through Read, which parses the
 * stored text afresh, and an addition then writes the whole list back. Read also repairs a damaged
 * value in the store, so even a lookup can write.
 */
#include "sdk/StoredTransactions.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace SDK {
namespace {

// Deeper values are dropped while parsing, so a nesting of any depth costs neither stack nor memory.
nlohmann::json ParseShallow(const std::string& text) {
    // Parsing without exceptions turns malformed text into a discarded value, which is no array,
    // so Read gets no ids from it. A nested list inside the array arrives emptied, as in ["a",
    // []], and Read counts it as damage.
    return nlohmann::json::parse(
        text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth <= 1; }, false);
}

void Write(const char* key, const std::vector<std::string>& transactions) {
    engine::Prefs().SetString(key, nlohmann::json(transactions).dump());
}

}  // namespace

std::vector<std::string> StoredTransactions::Read() const {
    engine::SettingsStore& prefs = engine::Prefs();
    if (!prefs.HasKey(key_)) return {};
    const std::string text = prefs.GetString(key_, "");
    const nlohmann::json stored = ParseShallow(text);
    std::vector<std::string> transactions;
    bool whole = stored.is_array();
    if (whole) {
        for (const nlohmann::json& entry : stored) {
            if (entry.is_string()) {
                transactions.push_back(entry.get<std::string>());
            } else {
                whole = false;
            }
        }
    }
    // Writing the repaired list back keeps the next Read from warning again: ["a", 5, "b"] becomes
    // ["a", "b"], reported as 2.
    if (!whole) {
        engine::Log::Warning("Stored {0} is not a list of transactions; replaced by the {1} it still names", key_,
                             transactions.size());
        Write(key_, transactions);
    }
    return transactions;
}

bool StoredTransactions::Contains(const std::string& transaction) const {
    if (transaction.empty()) return false;
    const std::vector<std::string> stored = Read();
    return std::find(stored.begin(), stored.end(), transaction) != stored.end();
}

void StoredTransactions::Add(const std::string& transaction) const {
    if (transaction.empty()) return;
    std::vector<std::string> stored = Read();
    stored.push_back(transaction);
    // With kept_ at 3 and five ids, the first two go. The size test keeps the subtraction from
    // reaching before begin().
    if (stored.size() > kept_) stored.erase(stored.begin(), stored.end() - static_cast<std::ptrdiff_t>(kept_));
    Write(key_, stored);
}

}  // namespace SDK
