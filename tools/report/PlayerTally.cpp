// How one player's event log becomes counters: the events are read in the order the game stored
// them, and a run (one start of the game) is everything from one registration of the remote-config
// defaults to the next; the analytics router registers them once at every start.
#include <algorithm>
#include <charconv>
#include <string_view>

#include "tools/report/JsonText.h"
#include "tools/report/StudioReport.h"

namespace report {

namespace {

using nlohmann::json;

// Analytics back-ends send numbers as text, the social one as numbers; both read the same here.
std::optional<double> NumberOf(const json& value) {
    // Text counts only if all of it is a number: "12.5" gives 12.5, while "12 s" and an empty text
    // give nullopt. from_chars ignores the locale, so the decimal point is always a dot.
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    double number = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Null, which callers pass for a missing member, is false, and so is any text other than the three
// spellings listed.
bool Truthy(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string()) return value == "True" || value == "true" || value == "1";
    return value.is_number() && value.get<double>() != 0.0;
}

// A missing member and one that is not text both give an empty string, so callers cannot tell them
// apart.
std::string TextOf(const json& params, const char* key) {
    const auto found = params.find(key);
    return found != params.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // Blank text has to leave here, since substr with npos as its start would throw.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A remote-values summary as [key, value] pairs in the order written: the game's applied values come
// as lines of "key value", the SDK's registered defaults as comma-separated "key: value" pieces.
json RemoteSummary(std::string_view text) {
    // Both "a 1\nb 2" and "a: 1, b: 2" become [["a","1"],["b","2"]]. Starting from an array makes
    // an empty summary [] rather than null.
    json pairs = json::array();
    while (!text.empty()) {
        const auto cut = text.find_first_of(",\n");
        const std::string_view piece = Trim(text.substr(0, cut));
        text = cut == std::string_view::npos ? std::string_view() : text.substr(cut + 1);
        if (piece.empty()) continue;
        // The colon is tried first; splitting "a: 1" at its space would leave the colon in the
        // key. A piece with neither becomes a key with an empty value.
        auto split = piece.find(':');
        if (split == std::string_view::npos) split = piece.find(' ');
        if (split == std::string_view::npos) {
            pairs.push_back({std::string(piece), ""});
        } else {
            pairs.push_back({std::string(Trim(piece.substr(0, split))), std::string(Trim(piece.substr(split + 1)))});
        }
    }
    return pairs;
}

// The outside services the SDK layer's switches select; which of them sent events is what the log
// shows of the switches.
bool IsSdkService(std::string_view service) {
    static constexpr std::string_view kSwitched[] = {"ads", "store", "analytics", "remote-config", "social", "attribution",
                                                     "gameplay-analytics"};
    return std::find(std::begin(kSwitched), std::end(kSwitched), service) != std::end(kSwitched);
}

// True only on the change from absent to present, so a screen that stays listed in several updates
// counts as one opening. The match is by substring.
bool Opened(const std::string& before, const std::string& now, std::string_view screen) {
    return now.find(screen) != std::string::npos && before.find(screen) == std::string::npos;
}

}  // namespace

// The result refers to params_, which the next call overwrites, so a handler must finish with it
// before parsing again. Unreadable or non-object text is counted and replaced by an empty object,
// which lets lookups fall back to their defaults.
const json& PlayerTally::Params(const LoggedEvent& event) {
    params_ = json::parse(event.params, nullptr, false);
    if (params_.is_discarded() || !params_.is_object()) {
        ++unreadableParams_;
        params_ = json::object();
    }
    return params_;
}

void PlayerTally::Add(const LoggedEvent& event) {
    const bool runMarker = event.service == "remote-config" && event.kind == "defaults";
    // Events stored ahead of the first marker still open a run, and that marker then claims the
    // run instead of starting another. With A, marker, B, marker, C the runs are (A, marker, B)
    // and (marker, C).
    if (!inRun_) OnRunStart();
    if (runMarker) {
        if (runMarked_) {
            CloseRun();
            OnRunStart();
        }
        runMarked_ = true;
    }
    // Noted before the dispatch below, because most branches return and some services have no
    // handler.
    if (IsSdkService(event.service)) runServices_.emplace(event.service);
    if (event.service == "analytics" && event.kind == "event") return OnAnalyticsEvent(event);
    if (event.service == "analytics" && event.kind == "custom_key") return OnCustomKey(event);
    if (event.service == "ads") return OnAd(event);
    if (event.service == "store") return OnStore(event);
    if (event.service == "review") return OnReview(event);
    if (event.service == "remote-config" && event.kind == "fetch") {
        // A later fetch in the same run replaces the earlier one, so the run keeps its last
        // result.
        runFetch_ = Params(event);
        runFetch_["source"] = std::string(event.name);
    }
}

// No marker follows the last run, so it is closed here. Call it after the last Add and before the
// counters are used; a repeated call does nothing, as CloseRun clears inRun_.
void PlayerTally::Finish() {
    if (inRun_) CloseRun();
}

// Resets what belongs to a single run. The count of levels since the last interstitial is left
// alone and so carries over from one run to the next.
void PlayerTally::OnRunStart() {
    inRun_ = true;
    runMarked_ = false;
    offerOpen_ = false;
    lastLevel_.reset();
    screens_.clear();
    // Null stands for "not reported in this run" and stays distinct from an empty summary.
    runRemote_ = nullptr;
    runDefaults_ = nullptr;
    runFetch_ = nullptr;
    runSwitches_ = json::object();
    runServices_.clear();
}

void PlayerTally::CloseRun() {
    ++sessions_;
    if (lastLevel_) {
        LevelRow& row = (lastLevel_->bonus ? bonus_ : regular_)[lastLevel_->name];
        // The last level event decides: a run whose last one was a start ended in play, one whose
        // last was an end ended after solving.
        ++(lastLevel_->solved ? row.sessionsEndedAfterSolving : row.sessionsEndedInPlay);
    } else {
        ++sessionsWithoutLevel_;
    }
    if (offerOpen_) ++offers_.leftOpen;
    const json configuration = {{"remote", runRemote_},     {"defaults", runDefaults_}, {"fetch", runFetch_},
                                {"switches", runSwitches_}, {"services", runServices_}};
    // The JSON text is the map key, so runs with equal settings share one counter. Object members
    // are kept sorted by name, so the order in which switches were logged does not matter.
    ++configurations_[JsonText(configuration)];
    inRun_ = false;
}

// Known names are matched first; only the remaining events can be taken for revenue.
void PlayerTally::OnAnalyticsEvent(const LoggedEvent& event) {
    const std::string_view name = event.name;
    if (name == "level_start" || name == "level_end") return OnLevel(event, false, name == "level_start");
    if (name == "special_level_start" || name == "special_level_end") {
        return OnLevel(event, true, name == "special_level_start");
    }
    if (name == "special_level_skip") {
        ++offers_.skipped;
        offerOpen_ = false;
    } else if (name == "reward_bonus") {
        if (Truthy(Params(event).value("reward", json()))) {
            ++offers_.unlockedByAd;
            offerOpen_ = false;
        } else {
            ++offers_.adWithoutReward;  // the offer stays open
        }
    } else if (name == "no_ads_open") {
        ++purchases_.offersOpened;
    } else if (name == "no_ads_success") {
        ++purchases_.successReported;
    } else if (name == "rate_us_success") {
        ++rate_.yes;
    } else if (name == "rate_us_fail") {
        ++rate_.no;
    } else if (name == "rate_us_skip") {
        // A cheap search of the raw text avoids parsing events that cannot be revenue, and keeps
        // them out of the unreadable count.
        ++rate_.later;
    } else if (event.params.find("\"value\"") != std::string_view::npos) {
        OnRevenueEvent(event, Params(event));
    }
}

void PlayerTally::OnLevel(const LoggedEvent& event, bool bonus, bool start) {
    const json& params = Params(event);
    const std::string level = TextOf(params, "level_name");
    LevelRow& row = (bonus ? bonus_ : regular_)[level];
    const auto number = NumberOf(params.value("level_number", json()));
    // Keeps the smallest positive number seen for the level, with 0 meaning none yet: 12, then 7,
    // then 9 leaves 7.
    if (number && *number > 0 && (row.number == 0 || *number < static_cast<double>(row.number))) {
        row.number = static_cast<long long>(*number);
    }
    lastLevel_ = Level{level, bonus, !start};
    if (start) {
        ++row.starts;
        // Set rather than incremented, because a tally covers one player: ten starts are still one
        // player who started.
        row.startedPlayers = 1;
        // An offer already closed by a rewarded ad or a skip is not counted again when the bonus
        // level starts.
        if (bonus && offerOpen_) {
            ++offers_.takenFree;
            offerOpen_ = false;
        }
        return;
    }
    ++row.solves;
    row.solvedPlayers = 1;
    // A solve without a readable attempts value still counts as a solve but adds no sample here.
    if (const auto attempts = NumberOf(params.value("attempts", json()))) row.attempts.Add(static_cast<long long>(*attempts));
    ++levelsSinceInterstitial_;
}

void PlayerTally::OnCustomKey(const LoggedEvent& event) {
    const std::string_view name = event.name;
    if (name == "active_screens") return OnScreens(TextOf(Params(event), "value"));
    if (name == "remote_config") {
        // Two writers share the key: the game when it applies the values, the SDK with its defaults once
        // a fetch is activated, which may come later and must not pass for the applied values.
        const std::string value = TextOf(Params(event), "value");
        (value.find('\n') != std::string::npos ? runRemote_ : runDefaults_) = RemoteSummary(value);
    } else if (name.ends_with("_Version") || name.ends_with("_AutoReportRevenue")) {
        // Only names with these endings count as switches; the last value in the run wins.
        runSwitches_[std::string(name)] = TextOf(Params(event), "value");
    }
}

void PlayerTally::OnScreens(const std::string& screens) {
    if (Opened(screens_, screens, "BonusLevelCompleteScreen")) {
        ++offers_.shown;
        offerOpen_ = true;
    }
    if (Opened(screens_, screens, "RateScreen")) ++rate_.shown;
    // Stored last, since both checks above compare against the previous list.
    screens_ = screens;
}

void PlayerTally::OnAd(const LoggedEvent& event) {
    static constexpr std::string_view kCounted[] = {"load",    "loaded",  "load_failed", "display_failed", "revenue",
                                                    "clicked", "hidden",  "reward",      "displayed"};
    const std::string_view kind = event.kind;
    // Other kinds leave before the lookup below, which would otherwise create an empty row for
    // them.
    if (std::find(std::begin(kCounted), std::end(kCounted), kind) == std::end(kCounted)) return;
    const json& params = Params(event);
    const std::string format(event.name), unit = TextOf(params, "unit");
    AdRow& row = ads_[{format, unit}];
    if (kind == "load") ++row.requests;
    if (kind == "loaded") ++row.fills;
    if (kind == "load_failed") ++row.loadFailures;
    if (kind == "display_failed") ++row.displayFailures;
    if (kind == "clicked") ++row.clicks;
    if (kind == "reward") ++row.rewards;
    if (kind == "hidden") {
        ++row.closes;
        if (Truthy(params.value("watched", json()))) ++row.watchedToEnd;
    }
    if (kind == "revenue") {
        // Every impression is paid once, full-screen or strip, so the paid ones are the impressions.
        ++row.impressions;
        // Sums are kept per currency and never mixed. A missing or unreadable amount adds 0,
        // though the impression still counts.
        row.revenue[TextOf(params, "currency")] += NumberOf(params.value("value", json())).value_or(0.0);
    }
    if (kind == "displayed" && format == "Interstitial") {
        (interstitialSeen_ ? levelsBetweenInterstitials_ : levelsBeforeFirstInterstitial_).Add(levelsSinceInterstitial_);
        interstitialSeen_ = true;
        levelsSinceInterstitial_ = 0;
    }
}

void PlayerTally::OnStore(const LoggedEvent& event) {
    const std::string_view kind = event.kind;
    // Handled before the product lookup, because here the event name holds the outcome and would
    // become a product row.
    if (kind == "restore") {
        ++(event.name == "ok" ? purchases_.restored : purchases_.restoreFailed);
        return;
    }
    if (kind != "purchase_requested" && kind != "purchase" && kind != "purchase_failed" && kind != "refund") return;
    ProductRow& row = purchases_.products[std::string(event.name)];
    const json& params = Params(event);
    if (kind == "purchase_requested") ++row.requested;
    if (kind == "refund") ++row.refunded;
    if (kind == "purchase") {
        ++row.bought;
        row.revenue[TextOf(params, "currency")] += NumberOf(params.value("price", json())).value_or(0.0);
    }
    if (kind == "purchase_failed") {
        const std::string reason = TextOf(params, "reason");
        // A cancellation by the player is kept apart from real failures, yet its reason is still
        // tallied below with the others.
        ++(reason == "UserCancelled" ? row.cancelled : row.failed);
        ++purchases_.failureReasons[reason];
    }
}

// The event name carries the result code, and anything but NoError counts as a failure.
void PlayerTally::OnReview(const LoggedEvent& event) {
    const bool ok = event.name == "NoError";
    if (event.kind == "request_flow") {
        ++rate_.reviewRequests;
        if (!ok) ++rate_.reviewRequestsFailed;
    } else if (event.kind == "launch_flow") {
        ++(ok ? rate_.reviewsStarted : rate_.reviewLaunchesFailed);
    }
}

// Revenue events carry "value" and "currency", with "ad_format" for an impression and "product" for
// a purchase; their keys are the studio's to choose, so they are known by that shape, not by name.
void PlayerTally::OnRevenueEvent(const LoggedEvent& event, const json& params) {
    const auto value = NumberOf(params.value("value", json()));
    if (!value || !params.contains("currency")) return;
    const std::pair key{std::string(event.name), TextOf(params, "currency")};
    // Only the chosen branch runs its lookup, so no empty entry appears in the other map. An event
    // with both members counts as an ad impression.
    RevenueRow* row = params.contains("ad_format")  ? &adRevenueReported_[key]
                      : params.contains("product") ? &purchases_.reported[key]
                                                   : nullptr;
    if (!row) return;
    ++row->events;
    row->value += *value;
}

}  // namespace report
