/*
 * Holds the exchange rates into one currency and converts amounts with them. The constructor reads
 * the cached feed, then starts a coroutine on a host object of its own; the routine downloads,
 * waits and tries again until an answer is accepted, which replaces both the rates in memory and
 * the cache file. Conversions use whatever rates are loaded at that moment, so older ones serve
 * while a download runs. Without a feed address no routine starts and the cached or shipped rates
 * are all there is.
 */
#include "sdk/currencies/CurrencyConverter.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "sdk/SDKTools.h"

namespace SDK::Monetization::Currencies {
namespace {

// Owns the converter's update, so it ends with the converter or with the engine's world.
class UpdateHost final : public engine::Component {};

std::string FeedLabel(Currency currency) { return std::string("currency feed ") + CurrencyName(currency); }

}  // namespace

CurrencyConverter::CurrencyConverter(Currency currency)
    : currency_(currency), fileName_(std::string("currency_exchange_feeds_") + CurrencyName(currency)) {
    // On this path the host pointers stay null and the feed stays empty, so only a conversion from
    // the converter's own currency succeeds.
    if (!engine::Engine::Running()) {
        engine::Log::Warning("CurrencyConverter: {0} made without a running engine; no feeds", CurrencyName(currency));
        return;
    }
    engine::Engine& running = engine::Engine::Get();
    path_ = running.data().Path() / fileName_;
    hostObject_ = running.scene().CreateObject(std::string("CurrencyConverter ") + CurrencyName(currency));
    engine::SceneManager::CarryOver(hostObject_);
    host_ = hostObject_->AddComponent<UpdateHost>();
    // The host pointers are raw and belong to the engine's world; they may be used only while this
    // token is alive, which is what Alive() tests.
    hostAlive_ = host_->LifetimeToken();
    // Read before the update starts, so there are rates to use during the download and an old
    // cache never overwrites newer ones.
    const bool cached = LoadCachedFeeds();
    if (FeedUrl().empty()) {
        ServeWithoutDownload(cached);
    } else if (!request_) {
        UpdateExchangeFeeds(kMinRetrySeconds);
    }
}

CurrencyConverter::~CurrencyConverter() {
    // Once the world has gone the host went with it, and touching host_ would use a dead object.
    if (!Alive()) return;
    // The routine works on this converter's members, so it must not resume after the destructor.
    host_->StopAllCoroutines();
    engine::GameObject::Destroy(hostObject_);
}

bool CurrencyConverter::LoadCachedFeeds() {
    const engine::DataFolder& data = engine::Engine::Get().data();
    // With no cache file the default feed is not tried here. ServeWithoutDownload loads it when
    // there is no address; otherwise the feed stays empty until a download succeeds.
    if (!data.Exists(fileName_)) return false;
    const auto text = data.ReadText(fileName_);
    // Stands as the reason when the text could not be read; ParseFeeds puts its own in its place
    // when it refuses the document.
    std::string error = "cannot read the file";
    if (text && ParseFeeds(*text, FeedLabel(currency_), feeds_, error)) return true;
    engine::Log::Warning("CurrencyConverter: Load feeds: {0} error: {1}", CurrencyName(currency_), error);
    if (LoadDefaultFeeds()) {
        engine::Log::Warning("CurrencyConverter: Load default feeds: {0} error: {1}", CurrencyName(currency_), error);
    }
    return false;
}

bool CurrencyConverter::LoadDefaultFeeds() {
    const std::string resource = "SDKTools\\" + CurrencyLowerCode(currency_);
    const auto file = engine::Resources::Resolve(resource, ".json");
    std::error_code missing;
    // A build without a default feed for this currency is an ordinary case and gives no log line,
    // while a file that exists but cannot be used is an error. The error code keeps the file test
    // from throwing.
    if (!file || !std::filesystem::is_regular_file(*file, missing)) return false;
    const auto text = engine::Resources::LoadText(resource, ".json");
    std::string error;
    if (!text || !ParseFeeds(*text, "default " + FeedLabel(currency_), feeds_, error)) {
        engine::Log::Error("CurrencyConverter: the default feed {0} is unusable: {1}", resource,
                           text ? error : "cannot read it");
        return false;
    }
    return true;
}

// A build without a feed server ships the address empty: the cache of an earlier download serves,
// otherwise the shipped default feed.
void CurrencyConverter::ServeWithoutDownload(bool cached) {
    const char* source = "the cached feed";
    // Without a cache, a feed that already has entries came from the fallback in LoadCachedFeeds,
    // so the default is not loaded twice.
    if (!cached) source = (!feeds_.empty() || LoadDefaultFeeds()) ? "the shipped default feed" : "no feed";
    engine::Log::Info("CurrencyConverter: no feed address (SDKTools.currencyFeedsUrl); {0} converts with {1}",
                      CurrencyName(currency_), source);
}

void CurrencyConverter::UpdateExchangeFeeds(int retryTimeout) {
    if (!Alive()) return;
    if (FeedUrl().empty()) {
        engine::Log::Info("CurrencyConverter: no feed address (SDKTools.currencyFeedsUrl); {0} is not downloaded",
                          CurrencyName(currency_));
        return;
    }
    if (update_) host_->StopCoroutine(update_);
    // The larger of the two waits counts: 0 or -1 becomes 5 seconds, 30 stays 30.
    update_ = host_->StartCoroutine(UpdateRoutine(std::max(retryTimeout, kMinRetrySeconds)));
}

std::string CurrencyConverter::FeedUrl() const {
    std::string url = SDKTools::currencyFeedsUrl();
    const std::string placeholder = SDKTools::currencyCodePlaceholder;
    const std::string code = CurrencyLowerCode(currency_);
    // The search goes on behind the inserted code, so inserted text is not scanned again and the
    // loop ends. An empty address comes back empty, which the callers take as no download.
    for (auto at = url.find(placeholder); at != std::string::npos; at = url.find(placeholder, at + code.size())) {
        url.replace(at, placeholder.size(), code);
    }
    return url;
}

// Ends only when AcceptAnswer returns true, and leaves request_ set then. The address is built
// anew for each attempt.
engine::Routine CurrencyConverter::UpdateRoutine(int retrySeconds) {
    while (true) {
        request_ = true;
        const std::string url = FeedUrl();
        engine::Log::Info("CurrencyConverter request: " + url);
        engine::WebClient& web = engine::Engine::Get().web();
        // Held by the routine: a converter (or a world) that goes cancels the download in flight. Its
        // time-out runs on the wall clock, however fast the frames go.
        const engine::ScopedWebRequest answer(web, web.Get(url, kRequestTimeoutSeconds));
        auto over = engine::WaitUntil([&answer] { return answer->IsDone(); });
        co_await over;
        if (AcceptAnswer(*answer)) co_return;
        // The wait is added to the time the attempt took: one that runs into its 5 second limit,
        // with a retry of 5, is followed by the next about 10 seconds after it began.
        co_await engine::WaitForSecondsRealtime(static_cast<float>(retrySeconds));
        request_ = false;
    }
}

bool CurrencyConverter::AcceptAnswer(const engine::WebRequest& answer) {
    // A transfer that failed after its answer began (past the size limit, a bad encoding) has no document
    // to read either: it fails as one that never connected, with its own reason.
    if (answer.Result() != engine::WebResult::Success) {
        engine::Log::Warning("CurrencyConverter: " + answer.Error());
        return false;
    }
    std::string error;
    Feeds downloaded;
    if (!ParseFeeds(answer.Text(), FeedLabel(currency_), downloaded, error)) {
        engine::Log::Warning("CurrencyConverter: Update feeds: {0} error: {1}", CurrencyName(currency_), error);
        return false;
    }
    // The whole feed is replaced, so a currency missing from the new document can no longer be
    // converted.
    feeds_ = std::move(downloaded);
    // The new rates are in use already, but a failed write counts as a failed attempt: the routine
    // downloads again after its wait, until the cache can be written.
    if (!engine::Engine::Get().data().WriteText(fileName_, SerializeFeeds(feeds_))) {
        engine::Log::Warning("CurrencyConverter: Update feeds: {0} error: cannot write {1}", CurrencyName(currency_),
                             path_.string());
        return false;
    }
    engine::Log::Info("CurrencyConverter: Update feeds: {0}", CurrencyName(currency_));
    return true;
}

void CurrencyConverter::Convert(Currency currency, double value, const Result& result) const {
    bool success = false;
    // Needs no entry, so it works with an empty feed too.
    if (currency == currency_) {
        success = true;
    } else if (const auto entry = feeds_.find(CurrencyLowerCode(currency)); entry != feeds_.end()) {
        // With a rate of 0.8 an amount of 10 gives 12.5; with a rate of 3 an amount of 1 gives
        // 0.33333, scaled to 3333.33, rounded to 3333 and returned as 0.3333. A quotient below
        // 0.0001, negative ones included, becomes 0 and still succeeds.
        const double quotient = value / entry->second.rate;
        // The default rounding mode rounds halves to even.
        const double rounded = quotient >= 0.0001 ? std::nearbyint(quotient * 10000.0) / 10000.0 : 0.0;
        // An amount beyond what a double holds (or not a number to start with) is no amount to report.
        success = std::isfinite(rounded) && std::isfinite(value);
        // The amount itself is tested as well because NaN or minus infinity fails the comparison
        // and rounds to a finite 0. An amount of 1e308 at rate 1 overflows when scaled and is
        // caught by the test of the result.
        if (success) {
            value = rounded;
        } else {
            engine::Log::Warning("CurrencyConverter: {0} {1} has no finite value in {2}; not converted", value,
                                 CurrencyName(currency), CurrencyName(currency_));
        }
    }
    if (result) result(success, value);
}

void CurrencyConverter::Convert(std::string_view isoCurrencyCode, double value, const Result& result) const {
    if (const auto currency = ParseCurrency(isoCurrencyCode)) {
        Convert(*currency, value, result);
    } else if (result) {
        result(false, value);
    }
}

}  // namespace SDK::Monetization::Currencies
