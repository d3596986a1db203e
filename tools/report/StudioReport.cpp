/*
 * Adds up the tallies of many players and turns the totals into the JSON the report page reads.
 * Add folds one player's tally into the totals through the merge helpers, Skip notes a folder that
 * is left out, and Data converts the totals without changing them. Each call of Add counts as one
 * player, so a player must be added once only. The key names written here are read by the tables
 * and the script in ReportPage.cpp, so a renamed key has to change there too.
 */
#include "tools/report/StudioReport.h"

#include <algorithm>
#include <cmath>

namespace report {

namespace {

using nlohmann::json;

// Merges row by row under the same key; rows that only the target has stay as they are.
template <typename Key, typename Row, typename MergeRow>
void MergeMap(std::map<Key, Row>& into, const std::map<Key, Row>& from, MergeRow merge) {
    // A key new to the target gets a default row first, so merge needs no special case, provided
    // that a default row is neutral, with its counts at zero.
    for (const auto& [key, row] : from) merge(into[key], row);
}

// Each currency keeps its own sum: USD 0.5 plus USD 0.25 gives USD 0.75, and an EUR amount beside
// it is untouched.
void AddSums(std::map<std::string, double>& into, const std::map<std::string, double>& from) {
    for (const auto& [currency, value] : from) into[currency] += value;
}

// Adds every count `Row::Counts` names.
template <typename Row>
void AddCounts(Row& into, const Row& from) {
    // The outer apply unpacks the target's fields and the inner one the source's; the fold then
    // adds them pairwise by position, so {2, 1} plus {3, 0} gives {5, 1}. Counts must hand out
    // references, since the sums are written through them, and a field it does not name is not
    // merged.
    std::apply([&](auto&... to) { std::apply([&](const auto&... add) { ((to += add), ...); }, Row::Counts(from)); },
               Row::Counts(into));
}

// A row of counts with revenue sums by currency (ads, products).
template <typename Row>
void MergeWithRevenue(Row& into, const Row& from) {
    // The revenue is a map, which += cannot add, so it is merged apart from the counts.
    AddCounts(into, from);
    AddSums(into.revenue, from.revenue);
}

// The single totals go through Counts; the maps have to be merged one by one, so a new map in
// Purchases needs a line here.
void MergePurchases(Purchases& into, const Purchases& from) {
    AddCounts(into, from);
    MergeMap(into.products, from.products, MergeWithRevenue<ProductRow>);
    for (const auto& [reason, count] : from.failureReasons) into.failureReasons[reason] += count;
    MergeMap(into.reported, from.reported, AddCounts<RevenueRow>);
}

// Sorts pointers to the rows, not copies; they stay valid because the map is not changed
// meanwhile.
json FunnelJson(const std::map<std::string, LevelRow>& levels) {
    std::vector<std::pair<std::string, const LevelRow*>> ordered;
    for (const auto& [name, row] : levels) ordered.emplace_back(name, &row);
    // Unnumbered levels last; ties by name, so the order never depends on the input's.
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        // A number of 0 or below counts as missing and ranks as the largest value. Levels b (2), a
        // (2) and x (0) come out as a, b, x.
        const auto rank = [](const LevelRow& row) { return row.number > 0 ? row.number : INT64_MAX; };
        return std::pair(rank(*a.second), a.first) < std::pair(rank(*b.second), b.first);
    });
    json rows = json::array();
    for (const auto& [name, row] : ordered) {
        rows.push_back({{"level", name},
                        {"number", row->number},
                        {"startedPlayers", row->startedPlayers},
                        {"solvedPlayers", row->solvedPlayers},
                        {"starts", row->starts},
                        {"solves", row->solves},
                        {"attempts", row->attempts.Summary()},
                        {"sessionsEndedInPlay", row->sessionsEndedInPlay},
                        {"sessionsEndedAfterSolving", row->sessionsEndedAfterSolving}});
    }
    return rows;
}

// The map is ordered by its pair, so rows come out by event key and then by currency.
json RevenueJson(const std::map<std::pair<std::string, std::string>, RevenueRow>& rows) {
    json list = json::array();
    for (const auto& [key, row] : rows) {
        list.push_back({{"key", key.first}, {"currency", key.second}, {"events", row.events}, {"value", row.value}});
    }
    return list;
}

// One row per format and unit. The revenue map becomes an object from currency to sum; when it is
// empty, the page's Money shows a dash.
json AdsJson(const std::map<std::pair<std::string, std::string>, AdRow>& ads) {
    json list = json::array();
    for (const auto& [key, row] : ads) {
        list.push_back({{"format", key.first},
                        {"unit", key.second},
                        {"requests", row.requests},
                        {"fills", row.fills},
                        {"loadFailures", row.loadFailures},
                        {"displayFailures", row.displayFailures},
                        {"impressions", row.impressions},
                        {"clicks", row.clicks},
                        {"closes", row.closes},
                        {"watchedToEnd", row.watchedToEnd},
                        {"rewards", row.rewards},
                        {"revenue", row.revenue}});
    }
    return list;
}

// Products become an array of rows, while the failure reasons stay an object from reason to count,
// which the page walks with items().
json PurchasesJson(const Purchases& purchases) {
    json products = json::array();
    for (const auto& [id, row] : purchases.products) {
        products.push_back({{"product", id},
                            {"requested", row.requested},
                            {"bought", row.bought},
                            {"cancelled", row.cancelled},
                            {"failed", row.failed},
                            {"refunded", row.refunded},
                            {"revenue", row.revenue}});
    }
    return {{"offersOpened", purchases.offersOpened}, {"successReported", purchases.successReported},
            {"restored", purchases.restored},         {"restoreFailed", purchases.restoreFailed},
            {"products", products},                   {"failureReasons", purchases.failureReasons},
            {"reported", RevenueJson(purchases.reported)}};
}

// The map's key is the configuration itself as JSON text. It is parsed back into an object and
// given its two counts, so the text must be valid JSON, or parse throws, and must not use the
// names runs and players itself.
json ConfigurationsJson(const std::map<std::string, ConfigurationRow>& configurations) {
    json list = json::array();
    for (const auto& [text, row] : configurations) {
        json entry = json::parse(text);
        entry["runs"] = row.runs;
        entry["players"] = row.players;
        list.push_back(std::move(entry));
    }
    // Most runs first. The stable sort leaves equal counts in the map's text order, so the same
    // totals give the same list.
    std::stable_sort(list.begin(), list.end(), [](const json& a, const json& b) { return a["runs"] > b["runs"]; });
    return list;
}

const char* OutcomeName(FolderOutcome outcome) {
    switch (outcome) {
        case FolderOutcome::Read: return "read";
        case FolderOutcome::NoLog: return "no event log";
        case FolderOutcome::Damaged: return "damaged";
        case FolderOutcome::Foreign: return "not a game database";
    }
    // Reached only by a value outside the cases above. Without a default label, a compiler can
    // warn when a new outcome has no name.
    return "";
}

}  // namespace

// count_ is the sum of all the times in counts_, and Quantile relies on that, so both change
// together. The times must be positive: even 0 would leave a key behind that could become the
// minimum or maximum.
void Distribution::Add(long long value, long long times) {
    counts_[value] += times;
    count_ += times;
}

void Distribution::Merge(const Distribution& other) {
    for (const auto& [value, times] : other.counts_) Add(value, times);
}

// Finds the nearest rank, so the result is a value that was added, not an average of two: for 1
// and 2 the median is 1. With 2 once, 3 twice and 7 once, q = 0.5 gives rank 2; the running count
// is 1 after 2 and 3 after 3, so the result is 3. The lower bound of 1 covers q = 0.
long long Distribution::Quantile(double q) const {
    const auto rank = std::max<long long>(1, static_cast<long long>(std::ceil(q * static_cast<double>(count_))));
    long long seen = 0;
    for (const auto& [value, times] : counts_) {
        seen += times;
        if (seen >= rank) return value;
    }
    // Reached when the rank lies beyond the count, as for q above 1. It needs at least one value,
    // which Summary checks before calling.
    return counts_.rbegin()->first;
}

nlohmann::json Distribution::Summary() const {
    if (count_ == 0) return {{"n", 0}};
    json histogram = json::array();
    // The first item is a number, so the braces make an array [value, times] and not an object;
    // the page's histogram reads such pairs.
    for (const auto& [value, times] : counts_) histogram.push_back({value, times});
    return {{"n", count_},           {"min", counts_.begin()->first}, {"p25", Quantile(0.25)},
            {"median", Quantile(0.5)}, {"p75", Quantile(0.75)},        {"max", counts_.rbegin()->first},
            {"histogram", histogram}};
}

void LevelRow::Merge(const LevelRow& other) {
    // The number identifies the level, so it is not summed: the smallest positive one wins,
    // whatever the order of players. 0 with 4 gives 4, 4 with 6 stays 4, and 4 with 0 stays 4.
    if (other.number > 0 && (number == 0 || other.number < number)) number = other.number;
    startedPlayers += other.startedPlayers;
    solvedPlayers += other.solvedPlayers;
    starts += other.starts;
    solves += other.solves;
    attempts.Merge(other.attempts);
    sessionsEndedInPlay += other.sessionsEndedInPlay;
    sessionsEndedAfterSolving += other.sessionsEndedAfterSolving;
}

void StudioReport::Add(const PlayerTally& player) {
    const auto mergeLevel = [](LevelRow& into, const LevelRow& from) { into.Merge(from); };
    MergeMap(regular_, player.regular_, mergeLevel);
    MergeMap(bonus_, player.bonus_, mergeLevel);
    ++players_;
    sessions_ += player.sessions_;
    sessionsWithoutLevel_ += player.sessionsWithoutLevel_;
    unreadableParams_ += player.unreadableParams_;
    AddCounts(offers_, player.offers_);
    MergeMap(ads_, player.ads_, MergeWithRevenue<AdRow>);
    MergeMap(adRevenueReported_, player.adRevenueReported_, AddCounts<RevenueRow>);
    levelsBeforeFirstInterstitial_.Merge(player.levelsBeforeFirstInterstitial_);
    levelsBetweenInterstitials_.Merge(player.levelsBetweenInterstitials_);
    MergePurchases(purchases_, player.purchases_);
    AddCounts(rate_, player.rate_);
    // Runs add up, but a player counts once per configuration: 3 runs with one and 1 with another
    // add one player to each. The players column can therefore sum to more than the number of
    // players. Configurations are the same only when their texts are identical.
    for (const auto& [configuration, runs] : player.configurations_) {
        ConfigurationRow& row = configurations_[configuration];
        row.runs += runs;
        ++row.players;
    }
}

// Does not touch the player count, so skipped folders are listed beside the players and not among
// them.
void StudioReport::Skip(const std::filesystem::path& folder, const FolderRead& read) {
    skipped_.push_back({{"folder", folder.string()}, {"outcome", OutcomeName(read.outcome)}, {"reason", read.reason}});
}

nlohmann::json StudioReport::Data() const {
    const json offers = {{"shown", offers_.shown},         {"takenFree", offers_.takenFree},
                         {"unlockedByAd", offers_.unlockedByAd}, {"adWithoutReward", offers_.adWithoutReward},
                         {"skipped", offers_.skipped},     {"leftOpen", offers_.leftOpen}};
    const json rate = {{"shown", rate_.shown},
                       {"yes", rate_.yes},
                       {"no", rate_.no},
                       {"later", rate_.later},
                       {"reviewRequests", rate_.reviewRequests},
                       {"reviewRequestsFailed", rate_.reviewRequestsFailed},
                       {"reviewsStarted", rate_.reviewsStarted},
                       {"reviewLaunchesFailed", rate_.reviewLaunchesFailed}};
    // Distributions leave here as summaries, so the single values can be recovered only from their
    // histograms.
    return {{"players", players_},
            {"sessions", sessions_},
            {"sessionsWithoutLevel", sessionsWithoutLevel_},
            {"events", events_},
            {"unreadableParams", unreadableParams_},
            {"skipped", skipped_},
            {"funnel", FunnelJson(regular_)},
            {"bonusLevels", FunnelJson(bonus_)},
            {"bonusOffers", offers},
            {"ads", AdsJson(ads_)},
            {"adRevenueReported", RevenueJson(adRevenueReported_)},
            {"levelsBeforeFirstInterstitial", levelsBeforeFirstInterstitial_.Summary()},
            {"levelsBetweenInterstitials", levelsBetweenInterstitials_.Summary()},
            {"purchases", PurchasesJson(purchases_)},
            {"ratePrompt", rate},
            {"configurations", ConfigurationsJson(configurations_)}};
}

}  // namespace report
