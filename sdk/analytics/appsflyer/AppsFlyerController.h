#pragma once
// The install-attribution back-end: starts the attribution client library with the router's settings and
// listens for conversion and app-open attribution data.
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/attribution/Attribution.h"

namespace SDK::Analytics::Controllers {

class AppsFlyerController : public engine::Component, public engine::ConversionDataListener {
public:
    void Initialize(const std::string& devKey, const std::string& appID, const std::string& UWPAppID,
                    const std::string& macOSAppID, bool isDebug, bool getConversionData);

    // Called by the attribution library, on the main thread.
    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

    // Copies of the settings handed to Initialize.
    const std::string& devKey() const { return devKey_; }
    const std::string& appID() const { return appID_; }
    const std::string& UWPAppID() const { return UWPAppID_; }
    const std::string& macOSAppID() const { return macOSAppID_; }
    bool isDebug() const { return isDebug_; }
    bool getConversionData() const { return getConversionData_; }

private:
    std::string devKey_;
    std::string appID_;
    std::string UWPAppID_;
    std::string macOSAppID_;
    bool isDebug_ = false;
    bool getConversionData_ = false;
};

}  // namespace SDK::Analytics::Controllers
