/*
 * Plays an ad network inside the game: requests are recorded in the event log, and their outcomes
 * reach the game later as notifications. After puts an outcome in a timed queue, and Tick, posted
 * again while there is work, runs those that are due and then advances the ad on screen. Units
 * remember per identifier what is loading or loaded; showing_ holds the one full-screen ad and the
 * two strips hold their own state. A full-screen ad goes through LoadAd, FinishLoad, ShowAd,
 * OpenFullScreen and CloseFullScreen, after InitializeSdk has finished.
 */
#include "platform/services/ads/LocalAdNetwork.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"

namespace engine {
namespace {

constexpr const char* kService = "ads";
constexpr const char* kNoFill = "No fill";
constexpr int64_t kMillis = 1000;

nlohmann::json AdJson(const AdInfo& ad) {
    return {{"unit", ad.adUnitIdentifier}, {"network", ad.networkName}};
}

bool IsRewarded(AdFormat format) { return format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial; }

}  // namespace

LocalAdNetwork::LocalAdNetwork() = default;

LocalAdNetwork::LocalAdNetwork(Behaviour behaviour) : behaviour(std::move(behaviour)) {}

LocalAdNetwork::~LocalAdNetwork() {
    // The ad's canvas is carried across scenes and its view points back here, so it must not
    // outlive the network. The strips remove their own views.
    if (showing_) showing_->RemoveView();
}

double LocalAdNetwork::Now() const { return Time::RealtimeSinceStartupAsDouble(); }

void LocalAdNetwork::Record(const std::string& kind, const std::string& name, nlohmann::json params) {
    Service<EventLog>().Append({kService, kind, name, std::move(params)});
}

// The notification is chosen by pointer to member and looked up when the answer runs. Unit and ad
// are copied, but kind is kept as a bare pointer, so pass a string literal.
void LocalAdNetwork::Announce(const char* kind, AdNotification which, AdFormat format, const std::string& adUnit,
                              const AdInfo& ad) {
    After(0.0, [this, kind, which, format, adUnit, ad] {
        Record(kind, AdFormatName(format), AdJson(ad));
        Raise(Notifications(format).*which, adUnit, ad);
    });
}

// A reward is one "coins", whatever the unit. The caller decides whether it is due; nothing here
// guards against granting it twice.
void LocalAdNetwork::GrantReward(double seconds, AdFormat format, const std::string& adUnit, const AdInfo& ad) {
    After(seconds, [this, format, adUnit, ad] {
        Record("reward", AdFormatName(format), AdJson(ad));
        Raise(Notifications(format).rewardReceived, adUnit, {"coins", 1}, ad);
    });
}

// Does not run the answer itself, even at 0 seconds, so a caller returns before its notification
// is raised. A negative delay counts as 0.
void LocalAdNetwork::After(double seconds, std::function<void()> run) {
    answers_.Add(Now() + std::max(0.0, seconds), std::move(run));
    EnsureTicking();
}

void LocalAdNetwork::EnsureTicking() {
    // One Tick is posted at a time, however many answers are added before it runs.
    if (ticking_) return;
    // ticking_ stays false here, so answers wait in the queue and the next call tries again.
    if (!Engine::Running()) {
        Log::Warning("Local ad network: no frame loop is running; nothing will be answered");
        return;
    }
    ticking_ = true;
    Engine::Get().mainThread().Post(lifetime_.Token(), [this] { Tick(); });
}

// Once a frame from the main-thread queue, before the scene's update, while anything is pending.
void LocalAdNetwork::Tick() {
    // Cleared first, so that an answer which adds another, or the check at the end, can post the
    // next Tick. Left set, EnsureTicking would return early and the ticking would stop.
    ticking_ = false;
    answers_.RunDue(Now());
    TickFullScreen();
    TickBanner();
    // A created banner keeps the ticks coming even while it is hidden.
    if (!answers_.empty() || showing_ || banner_.created()) EnsureTicking();
}

void LocalAdNetwork::SetHasUserConsent(bool consent) {
    consent_ = consent;
    Record("consent", consent ? "granted" : "denied", {{"consent", consent}});
}

void LocalAdNetwork::SetSdkKey(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
    // The key identifies the account; only whether one was given leaves the game's log.
    Record("sdk_key", sdkKey.empty() ? "missing" : "set");
}

void LocalAdNetwork::SetTestDeviceAdvertisingIdentifiers(const std::vector<std::string>& advertisingIds) {
    testDevices_ = advertisingIds;
    Record("test_devices", "set", {{"devices", advertisingIds}});
}

void LocalAdNetwork::InitializeSdk() {
    // A repeated call, during the start or after it, does nothing and raises no second
    // notification.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    Record("initialize", "sdk", {{"consent", consent_}, {"test_devices", testDevices_.size()}});
    // The network counts as initialized when this answer runs, not when the call returns: at a
    // latency of 0.2 s, a load made after 0.1 s still fails.
    After(behaviour.initLatencySeconds, [this] {
        initializing_ = false;
        initialized_ = true;
        Record("initialized", "sdk", {{"country", behaviour.countryCode}});
        Raise(sdkInitialized, SdkConfiguration());
    });
}

// Creates the entry on first use, and the format given then stays with the unit. Later calls with
// another format get the same entry unchanged.
LocalAdNetwork::Unit& LocalAdNetwork::UnitFor(AdFormat format, const std::string& adUnit) {
    auto [entry, added] = units_.try_emplace(adUnit);
    if (added) entry->second.format = format;
    return entry->second;
}

// Counts loads that were started; one refused before initialization or merged into a running load
// adds nothing. It searches instead of using UnitFor, so asking does not create a unit.
int LocalAdNetwork::LoadCount(const std::string& adUnit) const {
    const auto found = units_.find(adUnit);
    return found == units_.end() ? 0 : found->second.loads;
}

// The format must match the one the unit was first used with, so an ad loaded under one format is
// not ready under another.
bool LocalAdNetwork::IsAdReady(AdFormat format, const std::string& adUnit) const {
    const auto found = units_.find(adUnit);
    return initialized_ && found != units_.end() && found->second.format == format && found->second.loaded;
}

void LocalAdNetwork::LoadAd(AdFormat format, const std::string& adUnit) {
    Record("load", AdFormatName(format), {{"unit", adUnit}});
    Unit& unit = UnitFor(format, adUnit);
    // Set ahead of the checks below, so the rectangle takes the newest unit even when the load is
    // refused.
    if (format == AdFormat::MRec) mrec_.SetUnit(adUnit);
    if (!initialized_) {
        After(0.0, [this, format, adUnit] {
            AdErrorInfo error{kLoadErrorCode, "The ad service is not initialized", std::nullopt};
            Record("load_failed", AdFormatName(format), {{"unit", adUnit}, {"error", error.message}});
            Raise(Notifications(format).loadFailed, adUnit, error);
        });
        return;
    }
    if (unit.loading) return;  // the load under way answers for both
    unit.loading = true;
    ++unit.loads;
    // With a loadError configured the draw is skipped and uses up no random number. Otherwise a
    // fill of 0.25 succeeds when the number drawn is below 0.25.
    const FormatBehaviour& f = behaviour.format(format);
    // Drawn now, so the answers follow the order of the loads whatever their latencies.
    const bool filled = f.loadError.empty() && Service<RandomSource>().Range(0.0f, 1.0f) < f.fill;
    After(f.loadLatencySeconds, [this, format, adUnit, filled] { FinishLoad(format, adUnit, filled); });
}

// One entry stands for the whole waterfall, so its latency is also the total: 0.5 s gives 500 in
// both places.
AdWaterfallInfo LocalAdNetwork::Waterfall(const FormatBehaviour& format, bool filled) const {
    const auto latency = static_cast<int64_t>(std::lround(format.loadLatencySeconds * kMillis));
    return {"default", "", {{format.network, filled ? "filled" : "no fill", latency}}, latency};
}

void LocalAdNetwork::FinishLoad(AdFormat format, const std::string& adUnit, bool filled) {
    Unit& unit = UnitFor(format, adUnit);
    // Cleared before any notification, so that a listener can start the next load of this unit at
    // once.
    unit.loading = false;
    const FormatBehaviour& f = behaviour.format(format);
    // Planned from the answer, whether it filled or not, so a failed load does not end the
    // refreshing. With a latency of 0.5 s and a refresh of 30 s, the plan falls 30.5 s after the
    // load. Units other than the banner's own plan nothing.
    if (format == AdFormat::Banner && adUnit == banner_.unit() && behaviour.bannerRefreshSeconds > 0.0f) {
        banner_.RefreshAt(Now() + behaviour.bannerRefreshSeconds);
    }
    if (!filled) {
        // A configured failure happens before any network is asked; a no-fill went down the waterfall.
        const AdErrorInfo error = f.loadError.empty()
                                      ? AdErrorInfo{kNoFillCode, kNoFill, Waterfall(f, false)}
                                      : AdErrorInfo{kLoadErrorCode, f.loadError, std::nullopt};
        Record("load_failed", AdFormatName(format), {{"unit", adUnit}, {"error", error.message}});
        Raise(Notifications(format).loadFailed, adUnit, error);
        return;
    }
    unit.loaded = true;
    // The revenue stays 0 here; PayImpression puts the amount on a copy.
    unit.ad = {adUnit, AdFormatName(format), f.network, 0.0};
    Record("loaded", AdFormatName(format), AdJson(unit.ad));
    if (!IsFullScreen(format) && adUnit == StripFor(format).unit()) {
        // Must come before the show: it clears the mark by which AdStrip::ShowCreative recognises
        // a creative that has already paid.
        StripFor(format).NewCreative();
        ShowCreative(format);
    }
    Raise(Notifications(format).loaded, adUnit, unit.ad);
}

// Strips branch off at once. For the full-screen formats the first obstacle decides the error:
// another ad showing, then an ad that is not ready, then a configured display error. The first two
// leave a loaded ad untouched.
void LocalAdNetwork::ShowAd(AdFormat format, const std::string& adUnit) {
    Record("show", AdFormatName(format), {{"unit", adUnit}});
    if (!IsFullScreen(format)) {
        ShowStrip(format);
        return;
    }
    auto fail = [this, format, adUnit](int code, std::string message) {
        // Queued like a success, so a failure does not reach the game from inside its own ShowAd
        // call.
        After(0.0, [this, format, adUnit, code, message] {
            Record("display_failed", AdFormatName(format), {{"unit", adUnit}, {"error", message}});
            Raise(Notifications(format).displayFailed, adUnit, {code, message, std::nullopt},
                                                        {adUnit, AdFormatName(format), "", 0.0});
        });
    };
    if (showing_) return fail(kAlreadyShowingCode, "Another ad is already showing");
    if (!IsAdReady(format, adUnit)) return fail(kNotReadyCode, "The ad is not ready");
    Unit& unit = UnitFor(format, adUnit);
    // Cleared before the configured error is looked at, so a show that fails that way uses up the
    // ad and needs a new load.
    unit.loaded = false;  // an ad is shown once
    if (!behaviour.format(format).displayError.empty()) return fail(kDisplayErrorCode, behaviour.format(format).displayError);
    OpenFullScreen(format, adUnit, unit.ad, false);
}

void LocalAdNetwork::OpenFullScreen(AdFormat format, const std::string& adUnit, AdInfo ad, bool landingPage) {
    if (!Engine::Running()) return;
    showing_.emplace(format, adUnit, ad, landingPage, Now());
    showing_->Present(Engine::Get().scene(), *this);
    if (behaviour.focusChanges) After(0.0, [this] { SetFocus(false); });
    // A landing page is part of a banner that has paid already or will pay for itself, so it is
    // announced as expanded and brings no impression of its own.
    if (landingPage) {
        Announce("expanded", &AdFormatNotifications::expanded, format, adUnit, ad);
    } else {
        Announce("displayed", &AdFormatNotifications::displayed, format, adUnit, ad);
        PayImpression(format, adUnit, ad);
    }
    // Sets the countdown and close button at once instead of a tick later; a landing page can be
    // closed from the start.
    TickFullScreen();
    EnsureTicking();
}

// Takes the ad by value, because the amount is written into it and the unit's stored ad must keep
// its own.
void LocalAdNetwork::PayImpression(AdFormat format, const std::string& adUnit, AdInfo ad) {
    ad.revenue = behaviour.format(format).revenue;
    After(0.0, [this, format, adUnit, ad] {
        Record("revenue", AdFormatName(format),
               {{"unit", adUnit}, {"network", ad.networkName}, {"country", behaviour.countryCode},
                {"value", ad.revenue}, {"currency", "USD"}});
        Raise(Notifications(format).revenuePaid, adUnit, ad);
    });
}

void LocalAdNetwork::TickFullScreen() {
    if (!showing_) return;
    FullScreenAd& s = *showing_;
    const FormatBehaviour& f = behaviour.format(s.format());
    const FullScreenAd::Progress progress = s.Tick(Now(), f.watchSeconds, behaviour.autoCloseSeconds);
    // watchedNow is true for a single tick, which keeps this to one reward per ad. A landing page
    // reports it too and is ruled out here.
    if (progress.watchedNow && IsRewarded(s.format()) && !s.landingPage() && f.reward == RewardTiming::BeforeClose) {
        GrantReward(0.0, s.format(), s.unit(), s.ad());
    }
    // Comes after the reward, so an ad whose watch time and closing time are both 5 s still earns
    // it. Closing ends the ad that s refers to, hence the return.
    if (progress.closesNow) {
        CloseFullScreen();
        return;
    }
    // Has to stay last: a click on the close button resets showing_, and s then refers to nothing.
    s.TakeInput();
}

void LocalAdNetwork::CloseFullScreen() {
    if (!showing_) return;
    // Moved out before showing_ is emptied, since the rest of the close still needs its data. From
    // the reset on, no ad counts as showing.
    FullScreenAd closed = std::move(*showing_);
    showing_.reset();
    closed.RemoveView();
    FinishClose(closed);
}

// Queues what follows a close. The answers copy unit and ad, because `closed` is a local of
// CloseFullScreen and is gone when they run.
void LocalAdNetwork::FinishClose(const FullScreenAd& closed) {
    const FormatBehaviour& f = behaviour.format(closed.format());
    const AdFormat format = closed.format();
    const std::string& unit = closed.unit();
    const AdInfo& ad = closed.ad();
    if (closed.landingPage()) {
        Announce("collapsed", &AdFormatNotifications::collapsed, format, unit, ad);
    } else {
        After(0.0, [this, format, unit, ad, watched = closed.watched()] {
            Record("hidden", AdFormatName(format), {{"unit", unit}, {"network", ad.networkName}, {"watched", watched}});
            Raise(Notifications(format).hidden, unit, ad);
        });
    }
    if (behaviour.focusChanges) After(0.0, [this] { SetFocus(true); });
    // The BeforeClose reward was granted while the ad was showing, so it is left out here. With
    // AfterClose and a delay of 1 s, the hidden notice is due at once and the reward a second
    // later; an ad closed before it was watched earns nothing.
    if (IsRewarded(format) && !closed.landingPage() && closed.watched() && f.reward == RewardTiming::AfterClose) {
        GrantReward(f.rewardDelaySeconds, format, unit, ad);
    }
}

void LocalAdNetwork::SetFocus(bool focused) {
    // Asked again here because the focus change runs from the queue, later than the show or close
    // that caused it.
    if (Engine::Running()) Engine::Get().SetFocused(focused);
}

void LocalAdNetwork::ClickAd(AdFormat format) {
    std::string unit;
    AdInfo ad;
    // The ad on screen goes first. A landing page carries the banner's format, so a tap on it is
    // announced as a banner click and, as something is showing, opens no second page.
    if (showing_ && showing_->format() == format) {
        unit = showing_->unit();
        ad = showing_->ad();
    } else if (!IsFullScreen(format) && StripFor(format).visible()) {
        unit = StripFor(format).unit();
        ad = UnitFor(format, unit).ad;
    } else {
        // A click on a strip that is not visible, or for a full-screen format that is not showing,
        // is dropped without a record.
        return;
    }
    Announce("clicked", &AdFormatNotifications::clicked, format, unit, ad);
    // A tapped banner opens the advertiser's page over the game until it is closed.
    if (format == AdFormat::Banner && !showing_) OpenFullScreen(format, unit, ad, true);
}

void LocalAdNetwork::ShowMediationDebugger() {
    Record("mediation_debugger", "open");
    Log::Info("Local ad network: mediation debugger ({0} units known, consent {1})", units_.size(), BoolText(consent_));
}

// A configured error makes the read fail with an empty id. The id itself is not written to the
// event log.
AdvertisingIdInfo LocalAdNetwork::ReadAdvertisingId() {
    const bool available = behaviour.advertisingIdError.empty();
    Record("advertising_id", available ? "read" : "failed",
           available ? nlohmann::json::object() : nlohmann::json{{"error", behaviour.advertisingIdError}});
    if (!available) return {false, "", behaviour.advertisingIdError};
    return {true, behaviour.advertisingId, ""};
}

// The network does not know whose view it was, so it offers it to all three holders, and each
// compares it with its own pointer.
void LocalAdNetwork::ViewGone(const AdView* view) {
    if (showing_) showing_->ViewGone(view);
    banner_.ViewGone(view);
    mrec_.ViewGone(view);
}

}  // namespace engine
