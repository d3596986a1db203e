// The local ad network's banner and medium rectangle: created hidden, shown once loaded, refreshed on a
// timer while they show (and retried while the first load has failed), hidden on request.
#include "platform/engine/Engine.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/services/ads/AdViews.h"
#include "platform/services/ads/LocalAdNetwork.h"

namespace engine {

void LocalAdNetwork::CreateBanner(const std::string& adUnit, BannerPosition /*position*/) {
    Record("banner_created", AdFormatName(AdFormat::Banner), {{"unit", adUnit}, {"position", "bottom_center"}});
    if (banner_.view) banner_.view->Remove();
    banner_ = Strip{};
    banner_.unit = adUnit;
    banner_.created = true;
    UnitFor(AdFormat::Banner, adUnit);
    if (Engine::Running()) {
        banner_.view = AdStripView::Create(Engine::Get().scene(), AdStripView::Kind::Banner, adUnit,
                                           behaviour.format(AdFormat::Banner).network, behaviour.bannerHeight,
                                           banner_.background, *this);
    }
    // A banner loads by itself, once the service is up.
    if (initialized_) {
        LoadAd(AdFormat::Banner, adUnit);
    } else {
        sdkInitializedForBanner_ = sdkInitialized.Connect([this](AdSdkConfiguration) {
            sdkInitializedForBanner_.Disconnect();
            if (banner_.created) LoadAd(AdFormat::Banner, banner_.unit);
        });
    }
    EnsureTicking();
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnit, Color color) {
    Record("banner_color", AdFormatName(AdFormat::Banner),
           {{"unit", adUnit}, {"color", {color.r, color.g, color.b, color.a}}});
    if (adUnit != banner_.unit) return;
    banner_.background = color;
    if (banner_.view) banner_.view->strip->color = color;
}

void LocalAdNetwork::HideBanner(const std::string& adUnit) { HideStrip(AdFormat::Banner, adUnit); }

void LocalAdNetwork::HideMRec(const std::string& adUnit) { HideStrip(AdFormat::MRec, adUnit); }

void LocalAdNetwork::ShowStrip(AdFormat format) {
    Strip& strip = StripFor(format);
    if (format == AdFormat::Banner && !strip.created) {
        Log::Warning("Local ad network: no banner was created to show");
        return;
    }
    if (format == AdFormat::MRec && !strip.view && Engine::Running()) {
        strip.view = AdStripView::Create(Engine::Get().scene(), AdStripView::Kind::MRec, strip.unit,
                                         behaviour.format(format).network, behaviour.bannerHeight, strip.background,
                                         *this);
    }
    strip.hiddenByCall = false;
    strip.showWhenLoaded = true;  // without a creative yet, it shows as soon as one arrives
    if (UnitFor(format, strip.unit).loaded) ShowCreative(format);
}

void LocalAdNetwork::ShowCreative(AdFormat format) {
    Strip& strip = StripFor(format);
    if (!strip.showWhenLoaded || strip.hiddenByCall) return;
    if (!strip.visible) {
        strip.visible = true;
        if (strip.view) strip.view->SetVisible(true);
        Record("strip_shown", AdFormatName(format), {{"unit", strip.unit}});
    }
    if (!strip.creativeShown) {
        strip.creativeShown = true;
        PayImpression(format, strip.unit, UnitFor(format, strip.unit).ad);
    }
}

void LocalAdNetwork::HideStrip(AdFormat format, const std::string& adUnit) {
    Strip& strip = StripFor(format);
    Record("hide", AdFormatName(format), {{"unit", adUnit}});
    if (adUnit != strip.unit) return;
    strip.visible = false;
    strip.showWhenLoaded = false;
    strip.hiddenByCall = true;
    if (strip.view) strip.view->SetVisible(false);
}

void LocalAdNetwork::TickBanner() {
    if (!banner_.created || banner_.nextRefresh <= 0.0 || Now() < banner_.nextRefresh) return;
    banner_.nextRefresh = 0.0;
    const Unit& unit = UnitFor(AdFormat::Banner, banner_.unit);
    const bool retry = !unit.loaded && !banner_.hiddenByCall;
    if (banner_.visible || retry) {
        LoadAd(AdFormat::Banner, banner_.unit);
    } else {
        banner_.nextRefresh = Now() + behaviour.bannerRefreshSeconds;  // look again later
    }
}

float LocalAdNetwork::BannerHeightPixels() const {
    return banner_.view && banner_.visible ? banner_.view->HeightPixels() : 0.0f;
}

bool LocalAdNetwork::IsBannerVisible() const { return banner_.visible; }

}  // namespace engine
