#pragma once
// The analytics router's back-ends: each made on the router's object (or the one already there) and
// started with the router's settings, one step of the router's start-up at a time.
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace SDK::Monetization::Ads {
class AdsController;
}

namespace SDK::Analytics {

class AnalyticsController;

namespace Controllers {
class FirebaseController;
class FacebookController;
class AppsFlyerController;
class GAController;
}  // namespace Controllers

class AnalyticsBackends {
public:
    explicit AnalyticsBackends(AnalyticsController& router) : router_(router) {}

    // Each null until its step of the start-up.
    Controllers::FirebaseController* Firebase() const { return firebase_; }
    Controllers::FacebookController* Facebook() const { return facebook_; }
    Controllers::AppsFlyerController* AppsFlyer() const { return appsFlyer_; }
    Controllers::GAController* GameAnalytics() const { return gameAnalytics_; }

    // A step that finds its back-end made already does nothing. `onFetch` runs at each remote fetch.
    void StartFirebase(std::function<void()> onFetch);
    void StartFacebook();
    // The gameplay back-end reports the ad lifecycle of `ads` (null: none) from the start.
    void StartAppsFlyerAndGameAnalytics(Monetization::Ads::AdsController* ads);

    // Waits until `ready` holds, at most `timeoutSeconds` of real time, with an error line naming `what`
    // after that.
    static engine::Routine WaitForStartup(std::string what, std::function<bool()> ready, float timeoutSeconds);

private:
    AnalyticsController& router_;
    Controllers::FirebaseController* firebase_ = nullptr;
    Controllers::FacebookController* facebook_ = nullptr;
    Controllers::AppsFlyerController* appsFlyer_ = nullptr;
    Controllers::GAController* gameAnalytics_ = nullptr;
    engine::Connection fetchConnection_;
};

}  // namespace SDK::Analytics
