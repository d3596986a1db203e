/*
 * Plays a phone store's billing inside the game: a services layer has to come up first, then a
 * store start gives the listener a controller or a failure, each after a configured delay on the
 * main thread. LocalStore passes the work to a shared Core, which keeps the product list and the
 * receipt vault; the controller and extensions handed to the game hold that Core weakly and go
 * quiet once the store is gone. A start records its request, waits, runs through the configured
 * failures, and only then builds the products, tells the listener and delivers unacknowledged
 * purchases.
 */
#include "platform/services/store/LocalStore.h"

#include <chrono>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Time.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/store/LocalStoreCore.h"
#include "platform/services/store/StoreReceipt.h"

namespace engine {
namespace {

using Core = LocalStore::Core;

// Posts `step` to run once real time has reached `due`; re-posted each frame until then.
void PostAt(OwnerToken owner, double due, std::function<void()> step) {
    // Even a `due` already past goes through one post, so the step does not run inside the
    // caller's own call. The lambda is mutable because `step` is moved on into the next post.
    Engine::Get().mainThread().Post(owner, [owner, due, step = std::move(step)]() mutable {
        if (Time::RealtimeSinceStartupAsDouble() < due) {
            PostAt(owner, due, std::move(step));
            return;
        }
        step();
    });
}

// The game may keep this longer than the store: the weak pointer does not hold the core alive, and
// each call locks it first. With the core gone, lookups find nothing and a purchase does nothing.
class LocalStoreController : public StoreController {
public:
    explicit LocalStoreController(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    std::shared_ptr<StoreProduct> WithID(const std::string& id) const override {
        const auto core = core_.lock();
        return core ? core->Find(id) : nullptr;
    }
    // The list is a copy but the products in it are shared with the core, so a later AttachReceipt
    // on one of them shows in a list taken earlier.
    std::vector<std::shared_ptr<StoreProduct>> All() const override {
        const auto core = core_.lock();
        return core ? core->products : std::vector<std::shared_ptr<StoreProduct>>{};
    }
    // Only the id travels on; nothing else in the object passed in reaches the core.
    void InitiatePurchase(const StoreProduct& product) override {
        if (const auto core = core_.lock()) core->Purchase(product.definition.id);
    }

private:
    std::weak_ptr<Core> core_;
};

// The local store restores the same way whichever phone store the game asks for.
class LocalExtensions : public ExtensionProvider, public RestoreExtensions {
public:
    explicit LocalExtensions(std::weak_ptr<Core> core) : core_(std::move(core)) {}

    RestoreExtensions& GetAppleExtensions() override { return *this; }
    RestoreExtensions& GetGooglePlayExtensions() override { return *this; }
    // Once the core is gone, `completion` is dropped without being called.
    void RestoreTransactions(OwnerToken owner, RestoreCompletion completion) override {
        if (const auto core = core_.lock()) core->Restore(std::move(owner), std::move(completion));
    }

private:
    std::weak_ptr<Core> core_;
};

}  // namespace

// ---- services layer ----------------------------------------------------------------------------------

std::shared_ptr<ServicesInitialization> LocalStoreServices::InitializeAsync(const InitializationOptions& options) {
    auto start = std::make_shared<ServicesInitialization>();
    // The answer needs a frame loop to carry it, so without one the operation is failed before it
    // is returned, and no event is written.
    if (!Engine::Running()) {
        start->Complete(std::make_exception_ptr(ServicesInitializationException("No frame loop is running.")));
        return start;
    }
    Core::Record("services_initialize", options.environmentName);
    // The posted step works from copies and weak pointers instead of `this`, so it does not need
    // the services object: if that is gone the operation still completes and only the flag is
    // skipped. If the operation itself is gone, the step ends with neither event nor flag.
    const std::weak_ptr<ServicesInitialization> pending = start;
    const std::string failure = behaviour_.servicesFailure;
    const std::weak_ptr<bool> initialized = initialized_;
    PostAt(start, Time::RealtimeSinceStartupAsDouble() + behaviour_.servicesLatencySeconds,
           [pending, failure, initialized, environment = options.environmentName] {
               const auto operation = pending.lock();
               if (!operation) return;
               if (!failure.empty()) {
                   Core::Record("services_failed", environment, {{"error", failure}});
                   operation->Complete(std::make_exception_ptr(ServicesInitializationException(failure)));
                   return;
               }
               // Set before Complete(), so that code reacting to the completion finds
               // IsInitialized() true and can go straight on to LocalStore::Initialize.
               if (const auto flag = initialized.lock()) *flag = true;
               Core::Record("services_initialized", environment);
               operation->Complete();
           });
    return start;
}

// ---- the store -----------------------------------------------------------------------------------------

LocalStore::LocalStore(LocalStoreBehaviour behaviour, std::filesystem::path receiptsDatabase)
    : core_(std::make_shared<Core>(std::move(behaviour), std::move(receiptsDatabase))) {}

LocalStore::~LocalStore() = default;

const ReceiptVault& LocalStore::Receipts() const { return core_->vault; }
// The live settings, not a copy: FinishStart reads them when the delay is over, so a change made
// while a start is waiting still counts. LocalStoreServices has its own copy and does not see it.
LocalStoreBehaviour& LocalStore::Behaviour() { return core_->behaviour; }
void LocalStore::Refund(const std::string& productId) { core_->Refund(productId); }

void LocalStore::Initialize(StoreListener& listener, OwnerToken owner, const ConfigurationBuilder& builder) {
    // Throws before anything is changed, so a refused call leaves an earlier listener in place and
    // starts nothing.
    const auto* services = Services().Find<StoreServices>();
    if (!services || !services->IsInitialized()) {
        throw std::logic_error("The store's services layer has not been initialized; initialize it first.");
    }
    // The core keeps the latest listener for LiveListener(), while the Starter below ties this
    // start to its own. If a second Initialize comes during the delay, each start still answers
    // the listener it was given. `owner` is copied here first because the next statement moves it
    // away.
    core_->listener = &listener;
    core_->listenerOwner = owner;
    core_->Start(builder, {&listener, std::move(owner)});
}

// Posted under the core's lifetime token, not the listener's: a start runs to its end, with its
// events and its product list, even if the listener has left by then.
void Core::Later(float seconds, std::function<void()> step) {
    if (!Engine::Running()) {
        Log::Warning("Store: no frame loop is running; the answer is dropped");
        return;
    }
    PostAt(lifetime.Token(), Time::RealtimeSinceStartupAsDouble() + seconds, std::move(step));
}

// Wall-clock time, to compare with the expiry times in receipts; the delays run on the real time
// since startup instead.
int64_t Core::NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(WallClock::Now().time_since_epoch()).count();
}

StoreListener* Core::LiveListener() const { return Starter{listener, listenerOwner}.Live(); }

void Core::Record(const char* kind, const std::string& name, nlohmann::json params) {
    Service<EventLog>().Append({"store", kind, name, std::move(params)});
}

// The request is logged at once and the rest waits. The builder is only a reference, so the Google
// Play callbacks and the definitions are copied into the step.
void Core::Start(const ConfigurationBuilder& builder, Starter starter) {
    nlohmann::json requested = nlohmann::json::array();
    for (const ProductDefinition& definition : builder.Products()) requested.push_back(definition.id);
    Record("initialize", builder.Module().name, {{"products", requested}});
    Later(behaviour.initializeLatencySeconds,
          [this, starter, googlePlay = builder.GooglePlay(), definitions = builder.Products()] {
              FinishStart(starter, googlePlay, definitions);
          });
}

void Core::FinishStart(const Starter& starter, const GooglePlayConfiguration& googlePlay,
                       const std::vector<ProductDefinition>& requested) {
    // The failed queries are played back to back with no wait between them, and the start then
    // goes on: with productQueryFailures = 2 the callback gets 1, then 2. The listener is checked
    // again each round because a callback may have ended it.
    for (int retry = 1; retry <= behaviour.productQueryFailures; ++retry) {
        Record("query_failed", "product_details", {{"retries", retry}});
        if (googlePlay.queryProductDetailsFailed && starter.Live()) googlePlay.queryProductDetailsFailed(retry);
    }
    // Takes precedence over initializeFailure. Both return before the product list is touched, so
    // products from an earlier start stay as they were, and no configured refund is applied.
    if (behaviour.billingDisconnect) {
        Record("billing_disconnect", "billing");
        if (googlePlay.serviceDisconnectAtInitialize && starter.Live()) googlePlay.serviceDisconnectAtInitialize();
        FailStart(starter, InitializationFailureReason::PurchasingUnavailable, "The billing service is disconnected.");
        return;
    }
    if (behaviour.initializeFailure) {
        FailStart(starter, *behaviour.initializeFailure, behaviour.initializeFailureMessage);
        return;
    }
    // Has to come before MakeProduct, which copies receipts out of the vault; otherwise a refunded
    // product would still show as owned. The list is not emptied, so a later start applies it
    // again.
    for (const std::string& productId : behaviour.refunds) Refund(productId);
    products.clear();
    // The result follows the order of the request, and ids the store does not sell drop out
    // silently: asking for "gems" and "hat" when only "hat" and "sword" are sold gives just "hat".
    for (const ProductDefinition& definition : requested) {
        for (const StoreSideProduct& sold : behaviour.products) {
            if (sold.id == definition.id) products.push_back(MakeProduct(sold));
        }
    }
    // Asking for nothing is not a failure; the start then succeeds with an empty list.
    if (!requested.empty() && products.empty()) {
        FailStart(starter, InitializationFailureReason::NoProductsAvailable, "None of the requested products is sold.");
        return;
    }
    nlohmann::json returned = nlohmann::json::array();
    for (const auto& product : products) returned.push_back(product->definition.id);
    Record("initialized", "local", {{"products", returned}});
    if (StoreListener* live = starter.Live()) {
        live->OnInitialized(std::make_shared<LocalStoreController>(weak_from_this()),
                            std::make_shared<LocalExtensions>(weak_from_this()));
    }
    // Comes after OnInitialized, so the listener has its controller before a purchase left
    // unacknowledged reaches it.
    DeliverUnacknowledged();
}

// The event carries the message even when the listener is gone or gets only the reason.
void Core::FailStart(const Starter& starter, InitializationFailureReason reason, const std::string& message) {
    Record("initialize_failed", InitializationFailureReasonName(reason), {{"message", message}});
    StoreListener* live = starter.Live();
    if (!live) return;
    if (behaviour.initializeFailureWithMessage) {
        live->OnInitializeFailed(reason, message);
    } else {
        live->OnInitializeFailed(reason);
    }
}

// Built from the store's side alone: the product type is the one the store has, whatever the
// game's definition said. The receipt goes on last because it is looked up by the definition's id.
std::shared_ptr<StoreProduct> Core::MakeProduct(const StoreSideProduct& sold) const {
    auto product = std::make_shared<StoreProduct>();
    product->definition = {sold.id, sold.storeSpecificId.empty() ? sold.id : sold.storeSpecificId, sold.type};
    ProductMetadata metadata;
    metadata.localizedPrice = sold.price;
    metadata.isoCurrencyCode = sold.currency;
    metadata.localizedPriceString =
        sold.priceString.empty() ? fmt::format("{0} {1}", sold.price.text, sold.currency) : sold.priceString;
    metadata.localizedTitle = sold.title.empty() ? sold.id : sold.title;
    metadata.localizedDescription = sold.description;
    product->metadata = metadata;
    product->availableToPurchase = sold.available;
    AttachReceipt(*product);
    return product;
}

// Clears first, so it can be run again on a product whose receipt has been refunded or has
// expired. There is no early exit: of several usable records for one product, the last in vault
// order wins.
void Core::AttachReceipt(StoreProduct& product) const {
    product.receipt.clear();
    product.transactionID.clear();
    for (const ReceiptRecord& record : vault.Records()) {
        if (record.productId != product.definition.id) continue;
        // The expiry moment itself counts as expired: with an expiry of 5000 ms the receipt is
        // attached at 4999 and skipped at 5000. Receipts that cannot be read are skipped too, and
        // those without an expiry stay.
        const std::optional<StoreReceipt> receipt = StoreReceipt::FromText(record.receipt, record.transactionId);
        // The store no longer reports a subscription that has run out.
        if (!receipt || (receipt->expiryTimeMs && NowMs() >= *receipt->expiryTimeMs)) continue;
        product.receipt = record.receipt;
        product.transactionID = record.transactionId;
    }
}

// Matches the game's id, not the store-specific one. Null for an unknown id, which WithID passes
// on to the game.
std::shared_ptr<StoreProduct> Core::Find(const std::string& id) const {
    for (const auto& product : products) {
        if (product->definition.id == id) return product;
    }
    return nullptr;
}

}  // namespace engine
