/*
 * Starts the attribution library with the given settings and logs what it reports back. Initialize
 * keeps a copy of the settings, then sets the debug flag, initializes and starts the library in
 * that order; the four callbacks write to the library's tagged log.
 */
#include "sdk/analytics/appsflyer/AppsFlyerController.h"

#include "platform/engine/ServiceRegistry.h"

namespace SDK::Analytics::Controllers {
namespace {

engine::AttributionClient& Library() { return engine::Service<engine::AttributionClient>(); }

}  // namespace

void AppsFlyerController::Initialize(const std::string& devKey, const std::string& appID, const std::string& UWPAppID,
                                     const std::string& macOSAppID, bool isDebug, bool getConversionData) {
    devKey_ = devKey;
    appID_ = appID;
    UWPAppID_ = UWPAppID;  // not for this platform: kept only
    macOSAppID_ = macOSAppID;
    isDebug_ = isDebug;
    getConversionData_ = getConversionData;
    Library().SetIsDebug(isDebug);
    // The controller registers as listener only if conversion data is wanted; otherwise the
    // library is given no listener to call.
    Library().InitSDK(devKey, appID, getConversionData ? this : nullptr, LifetimeToken());
    Library().StartSDK();
}

// The data is read as a map so a malformed text shows in the log; nothing else uses it.
void AppsFlyerController::onConversionDataSuccess(const std::string& conversionData) {
    Library().TaggedLog("didReceiveConversionData", conversionData);
    engine::AttributionClient::CallbackDataToMap(conversionData);
}

void AppsFlyerController::onConversionDataFail(const std::string& error) {
    Library().TaggedLog("didReceiveConversionDataWithError", error);
}

// As with conversion data, the map is parsed only for the log and its result is dropped.
void AppsFlyerController::onAppOpenAttribution(const std::string& attributionData) {
    Library().TaggedLog("onAppOpenAttribution", attributionData);
    engine::AttributionClient::CallbackDataToMap(attributionData);
}

void AppsFlyerController::onAppOpenAttributionFailure(const std::string& error) {
    Library().TaggedLog("onAppOpenAttributionFailure", error);
}

}  // namespace SDK::Analytics::Controllers
