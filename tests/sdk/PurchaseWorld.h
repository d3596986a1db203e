#pragma once
// A store world with the purchase controller and the analytics router on scene objects, as the game's
// start-up scene puts them, and a record of the controller's events.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"
#include "support/StoreWorld.h"

namespace testsupport {

class PurchaseWorld {
public:
    explicit PurchaseWorld(const nlohmann::json& overrides = nlohmann::json::object()) : world_(overrides) { Build(); }

    // The next run of the game on the same data folder.
    void Restart(const nlohmann::json& overrides = nlohmann::json::object()) {
        events.clear();
        world_.Restart(overrides);
        Build();
    }

    // Analytics up, then the controller started; true once the store has answered either way.
    bool Initialize() {
        StartAnalytics();
        iap->Initialize();
        return world_.FramesUntil([&] { return iap->IsInitialized() || Raised("initialize False"); });
    }
    void StartAnalytics() {
        if (!analytics_) analytics_ = world_.engine().scene().CreateObject("Analytics")->AddComponent<SDK::Analytics::AnalyticsController>();
        iap->UseAnalytics(analytics_);
        analytics_->ReportOn(nullptr, iap);
        analytics_->Initialize();
    }
    // Purchase through the controller and frames until its outcome event.
    bool Buy(const std::string& id) {
        const std::size_t before = events.size();
        iap->Purchase(id);
        return world_.FramesUntil([&] { return events.size() > before; });
    }

    bool Raised(const std::string& event) const {
        for (const std::string& e : events) {
            if (e == event) return true;
        }
        return false;
    }
    static bool Logged(engine::LogLevel level, const std::string& text) {
        for (const engine::LogEntry& line : engine::Log::Captured()) {
            if (line.level == level && line.text == text) return true;
        }
        return false;
    }
    static int Count(const std::string& text) {
        int n = 0;
        for (const engine::LogEntry& line : engine::Log::Captured()) n += line.text == text ? 1 : 0;
        return n;
    }

    StoreWorld& world() { return world_; }
    engine::Engine& engine() { return world_.engine(); }

    SDK::Monetization::IAP::IAPController* iap = nullptr;
    // "initialize True", "purchase remove_ads True", "restore False", ... in the order raised.
    std::vector<std::string> events;

private:
    void Build() {
        analytics_ = nullptr;
        iap = world_.engine().scene().CreateObject("IAP")->AddComponent<SDK::Monetization::IAP::IAPController>();
        connections_.clear();
        connections_.push_back(iap->OnInitialize.Connect(
            [this](bool success) { events.push_back(std::string("initialize ") + engine::BoolText(success)); }));
        connections_.push_back(iap->OnPurchase.Connect([this](const SDK::Monetization::IAP::Product& product, bool success) {
            events.push_back("purchase " + product.id + " " + engine::BoolText(success));
        }));
        connections_.push_back(iap->OnRestore.Connect(
            [this](bool success) { events.push_back(std::string("restore ") + engine::BoolText(success)); }));
    }

    StoreWorld world_;
    SDK::Analytics::AnalyticsController* analytics_ = nullptr;
    std::vector<engine::Connection> connections_;
};

}  // namespace testsupport
