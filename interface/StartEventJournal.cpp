/*
 * Reports start-up events through the analytics router and, while the router is not initialized,
 * also keeps them in the settings store as a JSON list of kind and key pairs. Open must come
 * first: it sets the router that the report methods use unchecked, replays an earlier run's list
 * and arranges the clearing. A run that ends before the clearing leaves the list for the next
 * Open.
 */
#include "interface/StartEventJournal.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"

namespace {

constexpr const char* kDesign = "design";
constexpr const char* kEvent = "event";

// The kept reports, oldest first; a record that cannot be read is dropped with a warning.
nlohmann::json Pending() {
    const std::string text = engine::Prefs().GetString(PrefsKeys::PendingStartEvents, "[]");
    // With exceptions turned off, bad text parses to a discarded value that is not an array, so it
    // is handled like a wrong shape. One malformed entry rejects the whole list.
    nlohmann::json pending = nlohmann::json::parse(text, nullptr, false);
    const bool wellFormed = pending.is_array() && std::all_of(pending.begin(), pending.end(), [](const auto& entry) {
        return entry.is_array() && entry.size() == 2 && entry[0].is_string() && entry[1].is_string();
    });
    if (wellFormed) return pending;
    engine::Log::Warning("The pending start-up events cannot be read and are dropped: {0}", text);
    return nlohmann::json::array();
}

void Store(const nlohmann::json& pending) {
    engine::SettingsStore& prefs = engine::Prefs();
    if (pending.empty()) {
        prefs.DeleteKey(PrefsKeys::PendingStartEvents);
    } else {
        prefs.SetString(PrefsKeys::PendingStartEvents, pending.dump());
    }
    prefs.Save();
}

}  // namespace

void StartEventJournal::Open(SDK::Analytics::AnalyticsController& analytics) {
    router_ = &analytics;
    const nlohmann::json earlier = Pending();
    if (!earlier.empty()) engine::Log::Info("Reporting {0} start-up events of an earlier run", earlier.size());
    // These go straight to the router, since Report could append them to the stored list a second
    // time.
    for (const auto& entry : earlier) {
        const std::string kind = entry[0];
        const std::string key = entry[1];
        if (kind == kDesign) {
            router_->ReportDesignEvent(key);
        } else {
            router_->ReportEvent(key);
        }
    }
    if (router_->IsInitialized()) {
        Store(nlohmann::json::array());
        return;
    }
    // The router raises this inside the one commit that carries the events it replays, so the list goes
    // with the reports it stands for.
    started_ = router_->OnInitialize.Connect([] { Store(nlohmann::json::array()); });
}

void StartEventJournal::ReportEvent(const std::string& key) { Report(kEvent, key); }

void StartEventJournal::ReportDesignEvent(const std::string& key) { Report(kDesign, key); }

void StartEventJournal::Report(const std::string& kind, const std::string& key) {
    // Stored before the router gets it, so an event survives a game that ends right after this
    // call.
    if (!router_->IsInitialized()) Keep(kind, key);
    if (kind == kDesign) {
        router_->ReportDesignEvent(key);
    } else {
        router_->ReportEvent(key);
    }
}

void StartEventJournal::Keep(const std::string& kind, const std::string& key) {
    nlohmann::json pending = Pending();
    // The braces make a two-element array: an empty list becomes [["event","start_app"]] for that
    // key.
    pending.push_back({kind, key});
    Store(pending);
}
