/*
 * Turns the controller's events into log lines through one subscription per event. The two
 * optional hooks let a caller act on a close or a load without subscribing separately, and the
 * caller holds the returned connections. Failed placement lookups are logged as errors, ad errors
 * as warnings and the rest as information.
 */
#include "sdk/ads/AdEventLines.h"

#include "platform/engine/Log.h"

namespace SDK::Monetization::Ads {

using engine::Log;

std::vector<engine::Connection> WriteAdEventLines(AdsController& ads, std::function<void(const Placement&)> afterClose,
                                                  std::function<void(AdType)> afterLoaded) {
    std::vector<engine::Connection> connections;
    // A payment may come without a placement, so the pointer is tested; the name is then left
    // blank while amount and currency are still logged.
    connections.push_back(ads.OnPaid.Connect([](const Placement* placement, const Revenue& revenue) {
        Log::Info("OnPaid {0} {1} {2}", placement ? Placement::kTypeName : "", revenue.value, revenue.currencyCode);
    }));
    connections.push_back(ads.OnOpen.Connect([](const Placement& placement) {
        Log::Info("OnOnpen {0} {1}", AdTypeName(placement.type), placement.placement);
    }));
    // The hook is moved into the handler and so lives with the subscription. It is tested before
    // the call because calling an empty std::function throws.
    connections.push_back(ads.OnClose.Connect([afterClose = std::move(afterClose)](const Placement& placement) {
        Log::Info("OnClose {0} {1}", AdTypeName(placement.type), placement.placement);
        if (afterClose) afterClose(placement);
    }));
    connections.push_back(ads.OnLoaded.Connect([afterLoaded = std::move(afterLoaded)](AdType type) {
        Log::Info("OnLoaded {0}", AdTypeName(type));
        if (afterLoaded) afterLoaded(type);
    }));
    connections.push_back(ads.OnError.Connect([](AdType type, const std::string& error) {
        Log::Warning("OnError {0} {1}", AdTypeName(type), error);
    }));
    connections.push_back(ads.OnClick.Connect([](const Placement& placement) {
        Log::Info("OnClick {0} {1}", AdTypeName(placement.type), placement.placement);
    }));
    // Just the requested name can be logged here, since the lookup found no record to take a
    // format from.
    connections.push_back(ads.OnGetNullPlacement.Connect([](const std::string& name) {
        Log::Error("OnAdError {0} GetNullPlacement", name);
    }));
    connections.push_back(ads.OnGetNullCurrentPlacement.Connect([](AdType type) {
        Log::Error("OnAdError {0} GetNullCurrentPlacement", AdTypeName(type));
    }));
    return connections;
}

}  // namespace SDK::Monetization::Ads
