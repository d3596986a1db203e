/*
 * Brings the store up in two stages, first the services layer and then the purchasing library with
 * the catalogue, each waited for up to a limit from the settings. Initialize starts a coroutine
 * that runs both stages; the store answers through the listener callbacks, which set the flag the
 * routine is waiting for. A successful answer attaches the store's products to the catalogue
 * entries, which the purchase methods depend on. Awake has to run first, since it reads the
 * catalogue and the limits, and analytics has to be handed over before Initialize.
 */
#include "sdk/purchases/IAPController.h"

#include <cmath>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/SDKTools.h"
#include "sdk/analytics/AnalyticsController.h"

namespace SDK::Monetization::IAP {
namespace {

IAPController* g_instance = nullptr;

// An upper bound of a wait on the store, from the settings; a value that is not a positive number of
// seconds keeps the default with a warning.
float TimeoutSetting(const char* pointer, float fallback) {
    const float seconds = engine::Setting<float>(pointer, fallback);
    // Infinity is positive but would set a deadline that never comes, so it is refused along with
    // zero, negative values and NaN.
    if (std::isfinite(seconds) && seconds > 0.0f) return seconds;
    engine::Log::Warning("Setting {0} must be a positive number of seconds; using {1}", pointer, fallback);
    return fallback;
}

std::string ServicesName() {
    const auto* services = engine::Services().Find<engine::StoreServices>();
    // The name goes into a failure message, and the failure may be that no such service is
    // installed; a general word is used then.
    return services ? services->Name() : std::string("store");
}

}  // namespace

IAPController* IAPController::Instance() { return g_instance; }

void IAPController::Awake() {
    if (engine::Engine::Running()) Products = CatalogueFromSettings(engine::Setting<nlohmann::json>("/iap", {}));
    subscriptionsInEditor = engine::Setting<bool>("/iap/subscriptionsInEditor", subscriptionsInEditor);
    // The member's present value is the fallback, so a refused setting leaves the 30 seconds of
    // the declaration, and 60 for the store.
    servicesTimeoutSeconds_ = TimeoutSetting("/iap/servicesTimeoutSeconds", servicesTimeoutSeconds_);
    storeTimeoutSeconds_ = TimeoutSetting("/iap/storeTimeoutSeconds", storeTimeoutSeconds_);
}

void IAPController::OnDestroy() {
    // Another controller may have been initialised since and taken the place; its pointer must
    // stay.
    if (g_instance == this) g_instance = nullptr;
}

void IAPController::RaiseError(const std::string& error) { OnError.Invoke(error); }

void IAPController::UseAnalytics(Analytics::AnalyticsController* analytics) {
    analytics_ = Handed<Analytics::AnalyticsController>(analytics);
}

void IAPController::ReportErrorsAsCustomKey() {
    connections_.push_back(OnError.Connect([this](const std::string& error) {
        // Fetched at each error rather than captured, because analytics may be gone by the time an
        // error is raised.
        if (auto* analytics = analytics_.get()) {
            analytics->SetCustomKey(std::string(SDKTools::packageName) + "_IAP_OnError", error, true);
        }
    }));
}

void IAPController::Initialize() {
    if (isInitialized_ || isInitializing_) return;
    g_instance = this;
    // Set before the first wait, so a second call during the wait for the store returns at once.
    isInitializing_ = true;
    StartCoroutine(InitializeSequence());
}

engine::Routine IAPController::InitializeSequence() {
    if (auto* analytics = analytics_.get(); analytics && analytics->DebugKeys) {
        // Analytics may be up already, and then it raises OnInitialize no more.
        if (analytics->IsInitialized()) {
            ReportErrorsAsCustomKey();
        } else {
            connections_.push_back(analytics->OnInitialize.Connect([this] { ReportErrorsAsCustomKey(); }));
        }
    }
    try {
        auto& services = engine::Service<engine::StoreServices>();
        // The wait's condition holds a copy of this pointer, so the pending start stays valid for
        // as long as it is polled.
        const std::shared_ptr<engine::ServicesInitialization> start =
            services.InitializeAsync(engine::InitializationOptions().SetEnvironmentName("production"));
        // An absolute time on the real-time clock: begun at 12 s with a limit of 30, the wait ends
        // at 42 s at the latest.
        const double servicesDeadline = engine::Time::RealtimeSinceStartupAsDouble() + servicesTimeoutSeconds_;
        auto servicesUp = engine::WaitUntil([start, servicesDeadline] {
            return start->IsDone() || engine::Time::RealtimeSinceStartupAsDouble() >= servicesDeadline;
        });
        co_await servicesUp;
        // The wait ends on an answer or on the deadline, and only this test tells which. An answer
        // seen at the last check counts even if the deadline has passed.
        if (!start->IsDone()) {
            throw engine::ServicesInitializationException("the services layer did not answer in time");
        }
        start->RethrowIfFailed();
        // The state may have changed during the wait, by SetIsInitialized for one, and the store
        // must not be started a second time.
        if (storeController_ || isInitialized_) co_return;
        StartStore();
    } catch (const std::exception& failure) {
        // Lets a later Initialize try again after this failure.
        isInitializing_ = false;
        engine::Log::Warning("IAP Failed to initialize {0} services!\n\n{1}", ServicesName(), failure.what());
        co_return;
    }
    const double storeDeadline = engine::Time::RealtimeSinceStartupAsDouble() + storeTimeoutSeconds_;
    auto storeAnswered = engine::WaitUntil([this, storeDeadline] {
        return storeAnswered_ || engine::Time::RealtimeSinceStartupAsDouble() >= storeDeadline;
    });
    co_await storeAnswered;
    if (!storeAnswered_) {
        // Takes the same way as a refusal by the store itself, so listeners of OnInitialize hear
        // false.
        OnInitializeFailed(engine::InitializationFailureReason::PurchasingUnavailable,
                           "the store did not answer in time");
    }
}

void IAPController::StartStore() {
    auto& purchasing = engine::Service<engine::StorePurchasing>();
    auto builder = engine::ConfigurationBuilder::Instance(purchasing.StandardPurchasingModule());
    builder.GooglePlay().SetServiceDisconnectAtInitializeListener([] {
        engine::Log::Warning(
            "IAP Unable to connect to the Google Play Billing service.\n User may not have a Google account on their device.");
    });
    builder.GooglePlay().SetQueryProductDetailsFailedListener(
        [](int count) { engine::Log::Warning("IAP Failed to query product details {0} times.", count); });
    // The builder must hold every product before it is passed to Initialize below.
    for (const Product& entry : Products) builder.AddProduct(entry.id, entry.type);
    // Cleared before the call, not after: an answer given during Initialize would be wiped, and
    // the routine would wait out its whole limit.
    storeAnswered_ = false;
    purchasing.Initialize(*this, LifetimeToken(), builder);
}

void IAPController::OnInitialized(std::shared_ptr<engine::StoreController> controller,
                                  std::shared_ptr<engine::ExtensionProvider> extensions) {
    storeAnswered_ = true;
    storeController_ = std::move(controller);
    extensionProvider_ = std::move(extensions);
    // Attached before the event is raised, so a handler of OnInitialize can already ask for prices
    // and receipts.
    for (Product& entry : Products) entry.product = storeController_->WithID(entry.id);
    // Set before the event as well, because Purchase and IsPurchased turn a handler away without
    // it. isInitializing_ stays set until the handlers have returned.
    isInitialized_ = true;
    OnInitialize.Invoke(true);
    isInitializing_ = false;
    engine::Log::Warning("IAP initialized");
}

void IAPController::OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) {
    storeAnswered_ = true;
    engine::Log::Warning("IAP initialize failed: {0} {1}", engine::InitializationFailureReasonName(reason), message);
    OnInitialize.Invoke(false);
}

void IAPController::OnInitializeFailed(engine::InitializationFailureReason reason) {
    // Set in both failure forms, so the routine's wait ends whichever one the store calls.
    storeAnswered_ = true;
    engine::Log::Warning("IAP failed to initialize: {0}", engine::InitializationFailureReasonName(reason));
}

}  // namespace SDK::Monetization::IAP
