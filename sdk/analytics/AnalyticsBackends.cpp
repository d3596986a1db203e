/*
 * Creates the analytics back-ends on the router's object and starts them with its settings. The
 * stored pointers double as marks that a step has run, so repeating it starts nothing twice.
 * WaitForStartup is the pause for use between steps.
 */
#include "sdk/analytics/AnalyticsBackends.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/analytics/appsflyer/AppsFlyerController.h"
#include "sdk/analytics/facebook/FacebookController.h"
#include "sdk/analytics/firebase/FirebaseController.h"
#include "sdk/analytics/gameanalytics/GAController.h"
#include "sdk/analytics/remoteconfig/RemoteConfigDefaults.h"

namespace SDK::Analytics {
namespace {

// The back-end of that type on the router's object: the one there, or a new one.
template <typename T>
T* Companion(engine::GameObject& object) {
    if (T* existing = object.GetComponent<T>()) return existing;
    return object.AddComponent<T>();
}

}  // namespace

void AnalyticsBackends::StartFirebase(std::function<void()> onFetch) {
    if (firebase_) return;
    firebase_ = Companion<Controllers::FirebaseController>(router_.gameObject());
    // Connected before Initialize, so a fetch that completes during the start still reaches the
    // callback.
    fetchConnection_ = firebase_->OnFetch.Connect(std::move(onFetch));
    const RemoteConfig::Defaults defaults = RemoteConfig::BuildDefaults(router_.remoteConfigDefaults);
    engine::Log::Info(RemoteConfig::DefaultsLogLine(defaults));
    firebase_->Initialize(defaults);
}

void AnalyticsBackends::StartFacebook() {
    if (facebook_) return;
    facebook_ = Companion<Controllers::FacebookController>(router_.gameObject());
    facebook_->Initialize();
}

void AnalyticsBackends::StartAppsFlyerAndGameAnalytics(Monetization::Ads::AdsController* ads) {
    if (!appsFlyer_) {
        appsFlyer_ = Companion<Controllers::AppsFlyerController>(router_.gameObject());
        appsFlyer_->Initialize(router_.appsFlyerDevKey, router_.appsFlyerAppID, router_.appsFlyerUWPAppID,
                               router_.appsFlyerMacOSAppID, router_.appsFlyerIsDebug, router_.appsFlyerGetConversionData);
    }
    if (!gameAnalytics_) {
        gameAnalytics_ = Companion<Controllers::GAController>(router_.gameObject());
        // Listening comes before Initialize, so ad events raised while the back-end starts are not
        // missed.
        if (ads) gameAnalytics_->ListenTo(*ads);
        gameAnalytics_->Initialize(router_.enableCustomGameAnalytics);
    }
}

// The text and the test are taken by value because the coroutine outlives the call; references
// could dangle once it suspends.
engine::Routine AnalyticsBackends::WaitForStartup(std::string what, std::function<bool()> ready, float timeoutSeconds) {
    // Started at 12 s with a timeout of 5, the wait ends at 17 s at the latest, give or take a
    // poll.
    const double deadline = engine::Time::RealtimeSinceStartupAsDouble() + timeoutSeconds;
    auto upOrLate = engine::WaitUntil(
        [ready, deadline] { return ready() || engine::Time::RealtimeSinceStartupAsDouble() >= deadline; });
    co_await upOrLate;
    // Asked again because the wait ends either way. A timeout only logs: the routine finishes
    // normally and the caller carries on.
    if (!ready()) {
        engine::Log::Error("Analytics {0} is not up after {1} s; going on without it", what, timeoutSeconds);
    }
}

}  // namespace SDK::Analytics
