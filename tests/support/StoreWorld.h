#pragma once
// An engine whose local store sells a small catalogue and answers quickly, on a data folder that
// survives restarts, with a wall clock that moves only when told to.
#include <chrono>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "support/TempFolder.h"

namespace testsupport {

class StoreWorld {
public:
    // `overrides` are merged over Settings().
    explicit StoreWorld(const nlohmann::json& overrides = nlohmann::json::object())
        : clock_(std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 55))) {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        engine::WallClock::SetSource([this] { return clock_.Now(); });
        settings_ = Settings();
        engine::MergeSettings(settings_, overrides);
        Start();
    }
    ~StoreWorld() {
        engine_.reset();
        engine::WallClock::SetSource({});
    }

    // remove_ads (0.99 EUR) and coins (4.99 EUR) are sold and in the game's catalogue, vip is a
    // subscription of 7 days; purchases are confirmed without an overlay; the platform is Android.
    static nlohmann::json Settings() {
        return nlohmann::json::parse(R"({
          "system": {"platform": "Android"},
          "iap": {"products": [{"id": "remove_ads", "type": "NonConsumable"}, {"id": "coins", "type": "Consumable"},
                               {"id": "vip", "type": "Subscription"}]},
          "store": {
            "products": [
              {"id": "remove_ads", "storeSpecificId": "com.penstroke.remove_ads", "type": "NonConsumable",
               "price": "0.99", "currency": "EUR", "title": "Remove ads"},
              {"id": "coins", "type": "Consumable", "price": "4.99", "currency": "EUR"},
              {"id": "vip", "type": "Subscription", "price": "19.99", "currency": "EUR", "subscriptionDays": 7}
            ],
            "servicesLatencySeconds": 0.1, "initializeLatencySeconds": 0.2, "purchaseLatencySeconds": 0.2,
            "restoreLatencySeconds": 0.2, "purchaseAnswer": "confirm"
          }
        })");
    }

    engine::Engine& engine() { return *engine_; }
    const TempFolder& folder() const { return folder_; }

    // The next run of the game: a new engine on the same data folder, with settings changed if asked.
    void Restart(const nlohmann::json& overrides = nlohmann::json::object()) {
        engine_.reset();
        engine::MergeSettings(settings_, overrides);
        Start();
    }

    // Frames of a tenth of a second (real time moves with them) until the condition holds; false when
    // it still does not after `limit` frames.
    bool FramesUntil(const std::function<bool()>& done, int limit = 300) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine_->Frame(0.1f);
        }
        return done();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine_->Frame(0.1f);
    }

    void AdvanceClock(std::chrono::seconds by) { clock_.Advance(by); }

private:
    void Start() { engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path(), settings_}); }

    TempFolder folder_;
    engine::ManualClock clock_;
    nlohmann::json settings_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
