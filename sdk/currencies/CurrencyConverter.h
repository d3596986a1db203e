#pragma once
// Exchange rates into one target currency: a feed downloaded from the feeds address, cached in the data
// folder and read back at the next start, and conversions with it. Everything runs on the main thread.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Routine.h"
#include "sdk/currencies/Currency.h"

namespace engine {
class Component;
class GameObject;
class WebRequest;
}  // namespace engine

namespace SDK::Monetization::Currencies {

class CurrencyConverter {
public:
    // One entry of a feed document (and its JSON object). Only `rate` is used to convert.
    struct Feed {
        std::string code;
        std::string alphaCode;
        std::string numericCode;
        std::string name;
        double rate = 0.0;  // units of the entry's currency per one unit of the target currency
        std::string date;
        double inverseRate = 0.0;
        bool operator==(const Feed&) const = default;
    };
    // Lower-case currency code -> entry.
    using Feeds = std::map<std::string, Feed>;
    using Result = std::function<void(bool success, double value)>;

    // Seconds an attempt may take, and the least wait before the next attempt after a failure.
    static constexpr int kRequestTimeoutSeconds = 5;
    static constexpr int kMinRetrySeconds = 5;

    // Loads the cached feed (or, when the cache cannot be read, the shipped default one) and starts
    // an update; its first request is sent before the constructor returns. Without a feed address
    // nothing is downloaded: the cache serves, or else the shipped default feed. Needs a running engine.
    explicit CurrencyConverter(Currency currency);
    // Stops a running update.
    ~CurrencyConverter();
    CurrencyConverter(const CurrencyConverter&) = delete;
    CurrencyConverter& operator=(const CurrencyConverter&) = delete;

    Currency GetCurrency() const { return currency_; }
    void SetCurrency(Currency currency) { currency_ = currency; }
    const Feeds& feeds() const { return feeds_; }
    // The cache file: currency_exchange_feeds_<CODE> in the data folder.
    const std::filesystem::path& path() const { return path_; }
    // Set as each attempt starts and kept after a successful one; cleared when the wait after a failed one ends.
    bool request() const { return request_; }
    // False once the engine it was made in has gone (its update went with it).
    bool Alive() const { return !hostAlive_.expired(); }

    // Downloads the feed until an attempt succeeds, waiting retryTimeout seconds (at least 5) of real
    // time after each failed one. A running update is stopped first, so one runs at a time. Each
    // attempt ends by the request's own time-out, counted on the wall clock.
    void UpdateExchangeFeeds(int retryTimeout);

    // value / rate of `currency` in the feed, rounded to 4 places (halves to even), 0 below 0.0001.
    // The same currency succeeds unchanged; a currency without an entry, or a result that is not finite
    // (with a warning), fails with the value as it was.
    // The callback (when given) runs before the call returns.
    void Convert(Currency currency, double value, const Result& result) const;
    // The code must name a member exactly (case-sensitive); otherwise result(false, value).
    void Convert(std::string_view isoCurrencyCode, double value, const Result& result) const;

    // A feed document: a JSON object of lower-case codes to entries. False with the reason when the
    // text is not one; entries whose rate is not a finite number of at least the least normal double
    // (zero, negative, subnormal) are left out with a warning.
    static bool ParseFeeds(std::string_view text, std::string_view what, Feeds& feeds, std::string& error);
    static std::string SerializeFeeds(const Feeds& feeds);

private:
    Currency currency_;
    std::string fileName_;
    std::filesystem::path path_;
    Feeds feeds_;
    bool request_ = false;
    engine::GameObject* hostObject_ = nullptr;
    engine::Component* host_ = nullptr;
    engine::OwnerToken hostAlive_;
    engine::RoutineHandle update_;

    // True when the cache file was read; an unreadable one falls back on the default feed, with warnings.
    bool LoadCachedFeeds();
    // True when the shipped default feed was read into `feeds_`.
    bool LoadDefaultFeeds();
    void ServeWithoutDownload(bool cached);
    engine::Routine UpdateRoutine(int retrySeconds);
    // True when the attempt succeeded; writes the attempt's lines either way.
    bool AcceptAnswer(const engine::WebRequest& answer);
    std::string FeedUrl() const;
};

}  // namespace SDK::Monetization::Currencies
