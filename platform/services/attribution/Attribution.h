#pragma once
// The install-attribution client library: debug mode, initialisation with a dev key, an app id and an
// optional conversion-data listener, start, a tagged log, and reading the texts it hands the listener.
// The listener is called later, on the main thread, while its owner lives.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"

namespace engine {

class ConversionDataListener {
public:
    virtual ~ConversionDataListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;

    virtual void SetIsDebug(bool debug) = 0;
    // `listener` may be null: then no conversion data is delivered. `owner` ends the listener's calls.
    virtual void InitSDK(const std::string& devKey, const std::string& appId, ConversionDataListener* listener,
                         OwnerToken owner) = 0;
    virtual void StartSDK() = 0;
    // The library's own log, each line with a tag.
    virtual void TaggedLog(const std::string& tag, const std::string& text) = 0;

    // A text the library handed to the listener, as a map; empty when it is not a JSON object (with an
    // error line).
    static std::optional<nlohmann::json> CallbackDataToMap(const std::string& text);
};

// The local stand-in, configured from the "attribution" settings section. After a start it answers the
// listener: conversion data (or its failure) after `latencySeconds`, then, when configured, the
// app-open attribution (or its failure). Every call and every answer is appended to the event log
// (service "attribution"; kinds "debug", "init", "start", "log", "conversion_data", "app_open_attribution").
// The dev key is recorded masked to its last four characters.
class LocalAttributionService : public AttributionClient {
public:
    struct Behaviour {
        float latencySeconds = 0.5f;
        nlohmann::json conversionData = {{"af_status", "Organic"}, {"is_first_launch", true}};
        std::string conversionDataError{};  // non-empty: the conversion data fails with it
        nlohmann::json appOpenAttribution{};  // an object: delivered after the conversion data
        std::string appOpenAttributionError{};

        // From "/attribution/latencySeconds", "/attribution/conversionData" (an object),
        // "/attribution/conversionDataError", "/attribution/appOpenAttribution" (an object or null) and
        // "/attribution/appOpenAttributionError"; a bad value means the default, with a warning.
        static Behaviour FromSettings();
    };

    LocalAttributionService() = default;
    explicit LocalAttributionService(Behaviour behaviour) : behaviour(std::move(behaviour)) {}

    void SetIsDebug(bool debug) override;
    void InitSDK(const std::string& devKey, const std::string& appId, ConversionDataListener* listener,
                 OwnerToken owner) override;
    void StartSDK() override;
    void TaggedLog(const std::string& tag, const std::string& text) override;

    Behaviour behaviour;
    bool DebugMode() const { return debug_; }
    bool Started() const { return started_; }

private:
    void Record(const char* kind, std::string name, nlohmann::json params = nlohmann::json::object());
    void Answer();

    bool debug_ = false;
    bool initialized_ = false;
    bool offWithoutKey_ = false;  // InitSDK had no dev key: attribution is off by choice, not by mistake
    bool started_ = false;
    ConversionDataListener* listener_ = nullptr;
    OwnerToken listenerOwner_;
    Lifetime lifetime_;
};

}  // namespace engine
