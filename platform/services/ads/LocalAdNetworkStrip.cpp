// The local ad network's banner and medium rectangle: created hidden, shown once loaded, refreshed on a
// timer while they show (and retried while the first load has failed), hidden on request.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/ads/LocalAdNetwork.h"

namespace engine {

// The request is logged and the unit's record made even when no engine runs; only the view is left
// out then.
void LocalAdNetwork::CreateBanner(const std::string& adUnit, BannerPosition /*position*/) {
    Record("banner_created", AdFormatName(AdFormat::Banner), {{"unit", adUnit}, {"position", "bottom_center"}});
    banner_.Create(adUnit);
    UnitFor(AdFormat::Banner, adUnit);
    if (Engine::Running()) MakeStripView(AdFormat::Banner);
    // A banner loads by itself, once the service is up.
    if (initialized_) {
        LoadAd(AdFormat::Banner, adUnit);
    } else {
        // The handler reads the unit from banner_ when the event arrives instead of capturing
        // adUnit, so it loads whatever unit the banner holds by then.
        sdkInitializedForBanner_ = sdkInitialized.Connect([this](AdSdkConfiguration) {
            sdkInitializedForBanner_.Disconnect();
            if (banner_.created()) LoadAd(AdFormat::Banner, banner_.unit());
        });
    }
    EnsureTicking();
}

void LocalAdNetwork::MakeStripView(AdFormat format) {
    // Both formats are given bannerHeight; only the network name comes from the format's own
    // behaviour.
    StripFor(format).MakeView(behaviour.format(format).network, behaviour.bannerHeight, *this);
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
    Record("banner_color", AdFormatName(AdFormat::Banner),
           {{"unit", adUnit}, {"color", {color.r, color.g, color.b, color.a}}});
    // A colour for another unit is logged but leaves the strip as it is.
    if (adUnit == banner_.unit()) banner_.SetBackground(color);
}

void LocalAdNetwork::HideBanner(const std::string& adUnit) { HideStrip(AdFormat::Banner, adUnit); }

void LocalAdNetwork::HideMRec(const std::string& adUnit) { HideStrip(AdFormat::MRec, adUnit); }

void LocalAdNetwork::ShowStrip(AdFormat format) {
    AdStrip& strip = StripFor(format);
    // A banner must have been created before it can show, whereas the medium rectangle gets its
    // view below, at the moment it is asked for.
    if (format == AdFormat::Banner && !strip.created()) {
        Log::Warning("Local ad network: no banner was created to show");
        return;
    }
    if (format == AdFormat::MRec && Engine::Running()) MakeStripView(format);
    strip.AskToShow();  // without a creative yet, it shows as soon as one arrives
    if (UnitFor(format, strip.unit()).loaded) ShowCreative(format);
}

void LocalAdNetwork::ShowCreative(AdFormat format) {
    AdStrip& strip = StripFor(format);
    // The two flags are acted on separately, so a creative that pays an impression without the
    // strip newly appearing adds no further strip_shown row.
    const AdStrip::Shown shown = strip.ShowCreative();
    if (shown.appeared) Record("strip_shown", AdFormatName(format), {{"unit", strip.unit()}});
    if (shown.paysImpression) PayImpression(format, strip.unit(), UnitFor(format, strip.unit()).ad);
}

void LocalAdNetwork::HideStrip(AdFormat format, const std::string& adUnit) {
    Record("hide", AdFormatName(format), {{"unit", adUnit}});
    // The request is in the log by now, whether or not it names the unit this strip holds.
    if (adUnit == StripFor(format).unit()) StripFor(format).Hide();
}

void LocalAdNetwork::TickBanner() {
    if (!banner_.created() || !banner_.RefreshDue(Now())) return;
    // A retry is meant for a banner that has nothing loaded and was not hidden by a call; one
    // hidden on request stays idle until it is visible again.
    const bool retry = !UnitFor(AdFormat::Banner, banner_.unit()).loaded && !banner_.hiddenByCall();
    if (banner_.visible() || retry) {
        LoadAd(AdFormat::Banner, banner_.unit());
    } else {
        // Moves the due time on so that the check does not come up again at once: at 50 seconds
        // with a refresh of 10, the next look is at 60.
        banner_.RefreshAt(Now() + behaviour.bannerRefreshSeconds);  // look again later
    }
}

float LocalAdNetwork::BannerHeightPixels() const { return banner_.HeightPixels(); }

bool LocalAdNetwork::IsBannerVisible() const { return banner_.visible(); }

}  // namespace engine
