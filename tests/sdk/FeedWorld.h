#pragma once
// An engine whose currency feeds are served on 127.0.0.1, with time that moves only when told to.
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace testsupport {

class FeedWorld {
public:
    // The feeds address points at the server unless the settings name another.
    explicit FeedWorld(nlohmann::json settings = nlohmann::json::object()) {
        engine::Log::SetConsoleEnabled(false);
        engine::Log::ClearCapture();
        if (!settings.contains(nlohmann::json::json_pointer("/SDKTools/currencyFeedsUrl"))) {
            settings["SDKTools"]["currencyFeedsUrl"] = server_.Url("/currency/[isoCurrencyCode].json");
        }
        settings_ = std::move(settings);
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path(), settings_});
    }
    ~FeedWorld() { engine_.reset(); }

    // The next run of the game: a new engine on the same data folder.
    void Restart() {
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>(engine::EngineOptions{folder_.path(), settings_});
    }

    LoopbackHttpServer& server() { return server_; }
    engine::Engine& engine() { return *engine_; }
    const TempFolder& folder() const { return folder_; }

    // The feed of a lower-case code ("eur").
    void Serve(const std::string& code, HttpRoute route) { server_.SetRoute("/currency/" + code + ".json", route); }
    static nlohmann::json Entry(const std::string& code, double rate) {
        return {{"code", code}, {"alphaCode", code}, {"numericCode", "000"}, {"name", code},
                {"rate", rate}, {"date", "today"},  {"inverseRate", 1.0 / rate}};
    }

    // Frames that take no time, until the condition holds; the network answers in real time.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine_->Frame(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Frames of a quarter second until the clock has moved on by the given seconds.
    void Advance(double seconds) {
        for (double passed = 0.0; passed + 1e-9 < seconds; passed += kStep) engine_->Frame(static_cast<float>(kStep));
    }

    // Captured lines of that level that start with the text.
    static int Lines(engine::LogLevel level, const std::string& start) {
        int count = 0;
        for (const auto& line : engine::Log::Captured()) {
            if (line.level == level && line.text.rfind(start, 0) == 0) ++count;
        }
        return count;
    }
    static int Attempts() { return Lines(engine::LogLevel::Info, "CurrencyConverter request: "); }
    // Attempts that have ended: the success line or the warning of a failed attempt.
    static int Outcomes() {
        int count = Lines(engine::LogLevel::Info, "CurrencyConverter: Update feeds: ");
        for (const auto& line : engine::Log::Captured()) {
            const std::string& text = line.text;
            if (line.level == engine::LogLevel::Warning && text.rfind("CurrencyConverter: ", 0) == 0 &&
                text.rfind("CurrencyConverter: Load ", 0) != 0 && text.find(" left out: ") == std::string::npos) {
                ++count;
            }
        }
        return count;
    }
    bool WaitForOutcomes(int count) {
        return PumpUntil([count] { return Outcomes() >= count; });
    }

private:
    static constexpr double kStep = 0.25;
    TempFolder folder_;
    LoopbackHttpServer server_;
    nlohmann::json settings_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
