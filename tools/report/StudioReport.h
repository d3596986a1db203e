#pragma once
// The studio's figures from the event logs of many players. Each player's log is folded into a
// `PlayerTally` while it streams past; the tallies are then added into one `StudioReport`. Both hold
// only counters keyed by level, ad format, product and the like, never the events themselves, so
// memory grows with the report, not with the logs.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/report/EventLogReader.h"

namespace report {

// Whole-number samples as a histogram: exact order statistics at any size.
class Distribution {
public:
    void Add(long long value, long long times = 1);
    void Merge(const Distribution& other);
    long long Count() const { return count_; }
    // {"n", "min", "p25", "median", "p75", "max"}; only "n" when empty. Nearest-rank quantiles.
    nlohmann::json Summary() const;

private:
    long long Quantile(double q) const;
    std::map<long long, long long> counts_;
    long long count_ = 0;
};

// One level of the funnel. In a player's tally the two player counts are 0 or 1.
struct LevelRow {
    long long number = 0;  // the lowest level number reported for it
    long long startedPlayers = 0, solvedPlayers = 0;
    long long starts = 0, solves = 0;
    Distribution attempts;  // strokes per solve
    long long sessionsEndedInPlay = 0, sessionsEndedAfterSolving = 0;
    void Merge(const LevelRow& other);
};

// Each row's `Counts` names the fields that add up when players' tallies are merged.
struct BonusOffers {
    long long shown = 0, takenFree = 0, unlockedByAd = 0, adWithoutReward = 0, skipped = 0, leftOpen = 0;
    static auto Counts(auto& row) {
        return std::tie(row.shown, row.takenFree, row.unlockedByAd, row.adWithoutReward, row.skipped, row.leftOpen);
    }
};

struct AdRow {
    long long requests = 0, fills = 0, loadFailures = 0, displayFailures = 0, impressions = 0, clicks = 0;
    long long closes = 0, watchedToEnd = 0, rewards = 0;
    std::map<std::string, double> revenue;  // by the currency the network reported
    static auto Counts(auto& row) {
        return std::tie(row.requests, row.fills, row.loadFailures, row.displayFailures, row.impressions, row.clicks,
                        row.closes, row.watchedToEnd, row.rewards);
    }
};

// Revenue as the analytics events carried it, per event key and currency.
struct RevenueRow {
    long long events = 0;
    double value = 0.0;
    static auto Counts(auto& row) { return std::tie(row.events, row.value); }
};

struct ProductRow {
    long long requested = 0, bought = 0, cancelled = 0, failed = 0, refunded = 0;
    std::map<std::string, double> revenue;  // the store's price, by currency
    static auto Counts(auto& row) {
        return std::tie(row.requested, row.bought, row.cancelled, row.failed, row.refunded);
    }
};

struct Purchases {
    long long offersOpened = 0, successReported = 0, restored = 0, restoreFailed = 0;
    std::map<std::string, ProductRow> products;
    std::map<std::string, long long> failureReasons;
    std::map<std::pair<std::string, std::string>, RevenueRow> reported;  // (key, currency)
    static auto Counts(auto& row) { return std::tie(row.offersOpened, row.successReported, row.restored, row.restoreFailed); }
};

struct RatePrompt {
    long long shown = 0, yes = 0, no = 0, later = 0;
    long long reviewRequests = 0, reviewRequestsFailed = 0, reviewsStarted = 0, reviewLaunchesFailed = 0;
    static auto Counts(auto& row) {
        return std::tie(row.shown, row.yes, row.no, row.later, row.reviewRequests, row.reviewRequestsFailed,
                        row.reviewsStarted, row.reviewLaunchesFailed);
    }
};

// What a run (one start of the game) ran with; players count a configuration once however often they ran it.
struct ConfigurationRow {
    long long runs = 0, players = 0;
};

class PlayerTally {
public:
    void Add(const LoggedEvent& event);
    // Closes the last run; call once, after the last event.
    void Finish();

private:
    friend class StudioReport;
    struct Level {
        std::string name;
        bool bonus = false;
        bool solved = false;
    };
    void OnRunStart();
    void CloseRun();
    void OnAnalyticsEvent(const LoggedEvent& event);
    void OnLevel(const LoggedEvent& event, bool bonus, bool start);
    void OnCustomKey(const LoggedEvent& event);
    void OnScreens(const std::string& screens);
    void OnAd(const LoggedEvent& event);
    void OnStore(const LoggedEvent& event);
    void OnReview(const LoggedEvent& event);
    void OnRevenueEvent(const LoggedEvent& event, const nlohmann::json& params);
    const nlohmann::json& Params(const LoggedEvent& event);

    std::map<std::string, LevelRow> regular_, bonus_;
    long long sessions_ = 0, sessionsWithoutLevel_ = 0, unreadableParams_ = 0;
    BonusOffers offers_;
    std::map<std::pair<std::string, std::string>, AdRow> ads_;  // (format, unit)
    std::map<std::pair<std::string, std::string>, RevenueRow> adRevenueReported_;  // (key, currency)
    Distribution levelsBeforeFirstInterstitial_, levelsBetweenInterstitials_;
    long long levelsSinceInterstitial_ = 0;
    bool interstitialSeen_ = false;
    Purchases purchases_;
    RatePrompt rate_;
    std::map<std::string, long long> configurations_;  // configuration (as JSON text) -> runs

    // The run being read.
    bool inRun_ = false, runMarked_ = false, offerOpen_ = false;
    std::optional<Level> lastLevel_;
    std::string screens_;
    nlohmann::json runRemote_, runDefaults_, runFetch_, runSwitches_;
    std::set<std::string> runServices_;
    nlohmann::json params_;
};

class StudioReport {
public:
    void Add(const PlayerTally& player);
    void Skip(const std::filesystem::path& folder, const FolderRead& read);
    void CountEvents(long long events) { events_ += events; }
    // The figures the page shows, as one JSON document.
    nlohmann::json Data() const;

private:
    std::map<std::string, LevelRow> regular_, bonus_;
    long long players_ = 0, sessions_ = 0, sessionsWithoutLevel_ = 0, events_ = 0, unreadableParams_ = 0;
    BonusOffers offers_;
    std::map<std::pair<std::string, std::string>, AdRow> ads_;
    std::map<std::pair<std::string, std::string>, RevenueRow> adRevenueReported_;
    Distribution levelsBeforeFirstInterstitial_, levelsBetweenInterstitials_;
    Purchases purchases_;
    RatePrompt rate_;
    std::map<std::string, ConfigurationRow> configurations_;
    std::vector<nlohmann::json> skipped_;
};

}  // namespace report
