/*
 * Exercises how the currency converter downloads, checks, caches and retries its feeds, against a
 * server on the loopback address. A test sets the routes, and the cache file if it needs one,
 * before CurrencyConvert::Initialize, because the cached feed is in use as soon as that call
 * returns. Two clocks are in play: Advance moves game time in quarter-second frames, while
 * WaitForOutcomes runs frames of no length and lets the network answer in real time. Results are
 * read from the converter's feeds, the cache file and the captured log, which is shared by the
 * whole process and cleared when a FeedWorld is built.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FeedWorld.h"
#include "platform/engine/Resources.h"
#include "support/JsonSuite.h"
#include "sdk/currencies/CurrencyConvert.h"

using SDK::Currency;
using SDK::Monetization::Currencies::CurrencyConvert;
using SDK::Monetization::Currencies::CurrencyConverter;
using testsupport::FeedWorld;
using testsupport::HttpRoute;

namespace {

// Serves both as the key for data().ReadText and WriteText and as the plain file name inside the
// world's folder.
constexpr const char* kEurCache = "currency_exchange_feeds_EUR";

// Walks the captured lines from the newest back. Without a warning it gives an empty string, which
// then fails the callers' prefix checks.
std::string LastWarning() {
    const auto lines = engine::Log::Captured();
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->level == engine::LogLevel::Warning) return line->text;
    }
    return {};
}

// Call it only after Initialize, since converters() is null before that. The index follows the
// order of the currencies passed to Initialize, and at() throws on one that is out of range.
const CurrencyConverter& Converter(std::size_t index = 0) { return *CurrencyConvert::converters()->at(index); }

// Runs the expected text through the converter's own parser, so tests compare parsed feeds and not
// JSON text. A parse error is recorded as a failure but does not stop the calling test.
CurrencyConverter::Feeds FeedsOf(const std::string& text) {
    CurrencyConverter::Feeds feeds;
    std::string error;
    EXPECT_TRUE(CurrencyConverter::ParseFeeds(text, "expected feed", feeds, error)) << error;
    return feeds;
}

// The rate 1.25 differs from the 1.08 of the shipped EUR feed, so a comparison shows which of the
// two is in use.
std::string OldFeed() { return nlohmann::json{{"usd", FeedWorld::Entry("USD", 1.25)}}.dump(); }

// After a failed attempt: nothing for just under five seconds, then the next attempt.
void ExpectRetryAfterFiveSeconds(FeedWorld& world, const std::string& what) {
    // Call this right after an outcome was waited for: the frames of that wait take no time, so
    // the five seconds have not begun to run down. 4.75 seconds are 19 frames of 0.25, and the
    // twentieth frame reaches 5.0 and must bring exactly one more attempt.
    const int attempts = FeedWorld::Attempts();
    world.Advance(4.75);
    EXPECT_EQ(FeedWorld::Attempts(), attempts) << what << ": retried too soon";
    world.Advance(0.25);
    EXPECT_EQ(FeedWorld::Attempts(), attempts + 1) << what << ": no retry after five seconds";
}

}  // namespace

TEST(CurrencyFeedUpdate, FailedAnswersWarnKeepTheOldFeedAndRetryFiveSecondsLater) {
    struct Case {
        const char* what;
        HttpRoute route;
        std::string warning;  // the start of the attempt's warning
        // Sends the request to a port where nobody listens, so the case's route is never used.
        bool refused = false;
        // Marks the case whose answer is held back for a minute, so that the request must end by
        // its own timeout.
        bool stalls = false;
    };
    // The text lacks its last brace and the route announces 100 bytes more than it sends. The
    // attempt must fail as a broken transfer, before the text is judged as JSON.
    const std::string cutShort = R"({"usd": {"code": "USD", "rate": 1.0)";
    // The two oversized answers hold 64 << 20 = 67108864 bytes, eight times the limit of 8388608.
    // The gzip one is small on the wire and passes the limit only once unpacked, so the limit has
    // to count decoded bytes.
    const Case cases[] = {
        {"server error", {.status = 500, .body = "oops"}, "CurrencyConverter: HTTP/1.1 500 Internal Server Error"},
        {"refused", {}, "CurrencyConverter: ", true},
        {"stalled", {.body = OldFeed(), .delayMs = 60000}, "CurrencyConverter: Operation timed out", false, true},
        {"cut short", {.body = cutShort, .contentLength = cutShort.size() + 100}, "CurrencyConverter: transfer closed"},
        {"too large", {.streamedBytes = 64u << 20, .announceLength = false},
         "CurrencyConverter: the answer is larger than the limit of 8388608 bytes"},
        {"gzip bomb", {.body = testsupport::Gzip(std::string(64u << 20, ' ')), .headers = {{"Content-Encoding", "gzip"}}},
         "CurrencyConverter: the answer is larger than the limit of 8388608 bytes"},
        {"bad encoding", {.body = "not gzip at all", .headers = {{"Content-Encoding", "gzip"}}},
         "CurrencyConverter: "},
        {"null", {.body = "null"}, "CurrencyConverter: Update feeds: EUR error: the feed document is null, not an object"},
        {"array", {.body = "[]"}, "CurrencyConverter: Update feeds: EUR error: the feed document is array, not an object"},
        {"number", {.body = "1.08"}, "CurrencyConverter: Update feeds: EUR error: the feed document is number"},
        {"empty", {.body = ""}, "CurrencyConverter: Update feeds: EUR error: malformed JSON"},
        {"entry not an object", {.body = R"({"usd": 1.08})"}, "CurrencyConverter: Update feeds: EUR error: entry usd: not an object"},
        {"rate as text", {.body = R"({"usd": {"rate": "1.08"}})"},
         "CurrencyConverter: Update feeds: EUR error: entry usd: rate is not a number"},
    };
    for (const Case& c : cases) {
        // Left empty, this makes FeedWorld fill in its own server's address; only the refused case
        // names another.
        nlohmann::json settings = nlohmann::json::object();
        if (c.refused) {
            const int port = testsupport::UnusedLoopbackPort();
            settings["SDKTools"]["currencyFeedsUrl"] = "http://127.0.0.1:" + std::to_string(port) + "/[isoCurrencyCode]";
        }
        FeedWorld world(settings);
        world.Serve("eur", c.route);
        ASSERT_TRUE(world.engine().data().WriteText(kEurCache, OldFeed()));
        CurrencyConvert::Initialize({Currency::EUR});
        if (c.stalls) {
            // The five seconds are the wall clock's: a minute of frames in no time does not end the request.
            ASSERT_TRUE(world.PumpUntil([&] { return !world.server().Requests().empty(); }));
            // 240 frames pass here in almost no real time, with the request already at the server.
            world.Advance(60.0);
            EXPECT_EQ(FeedWorld::Outcomes(), 0) << c.what << ": ended by game time";
        }
        // The wait allows up to 20 real seconds, which leaves room for the stalled request to time
        // out.
        ASSERT_TRUE(world.WaitForOutcomes(1)) << c.what;
        EXPECT_EQ(FeedWorld::Attempts(), 1) << c.what;
        // rfind with position 0 looks only at the start of the text, so this is a prefix test.
        EXPECT_EQ(LastWarning().rfind(c.warning, 0), 0u) << c.what << ": " << LastWarning();
        // Both sides are true when the phrase is absent, so a warning may speak of malformed JSON
        // only where the case expects it. A transfer or decoding error reported as a parse error
        // fails here.
        EXPECT_EQ(LastWarning().find("malformed JSON") == std::string::npos, c.warning.find("malformed") == std::string::npos)
            << c.what << ": " << LastWarning();
        EXPECT_EQ(Converter().feeds(), FeedsOf(OldFeed())) << c.what;
        EXPECT_EQ(world.engine().data().ReadText(kEurCache), OldFeed()) << c.what;
        // The wait counts from the failure and not from the start of the request: the stalled case
        // has already seen 60 seconds of game time and must still hold back for five more.
        ExpectRetryAfterFiveSeconds(world, c.what);
    }
}

// Uses one world for all documents. A first 503 puts the converter into its retry cycle, and each
// retry then fetches the next bad document.
TEST(CurrencyFeedUpdate, EveryMalformedDocumentIsRefusedAndRetried) {
    FeedWorld world;
    ASSERT_TRUE(world.engine().data().WriteText(kEurCache, OldFeed()));
    world.Serve("eur", {.status = 503});
    CurrencyConvert::Initialize({Currency::EUR});
    ASSERT_TRUE(world.WaitForOutcomes(1));
    // The capture is not cleared between documents, so outcomes add up: 1 for the 503, 2 after the
    // first document, and so on.
    int outcomes = 1;
    const auto cases = testsupport::JsonRejectCases();
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(cases.empty());
    for (const auto& [name, text] : cases) {
        // The route must change before time advances, because the retry is sent inside the next
        // call.
        world.Serve("eur", {.body = text});
        ExpectRetryAfterFiveSeconds(world, name);
        ASSERT_TRUE(world.WaitForOutcomes(++outcomes)) << name;
        EXPECT_EQ(LastWarning().rfind("CurrencyConverter: Update feeds: EUR error: ", 0), 0u) << name << ": " << LastWarning();
        EXPECT_EQ(Converter().feeds(), FeedsOf(OldFeed())) << name;
    }
    EXPECT_EQ(world.engine().data().ReadText(kEurCache), OldFeed());
}

TEST(CurrencyFeedUpdate, AGoodAnswerIsCachedAndEndsTheUpdatesOfTheRun) {
    FeedWorld world;
    ASSERT_TRUE(world.engine().data().WriteText(kEurCache, OldFeed()));
    const std::string feed = nlohmann::json{{"usd", FeedWorld::Entry("USD", 1.08)}, {"jpy", FeedWorld::Entry("JPY", 160.0)}}.dump();
    world.Serve("eur", {.body = feed});
    CurrencyConvert::Initialize({Currency::EUR});
    ASSERT_TRUE(world.WaitForOutcomes(1));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Info, "CurrencyConverter: Update feeds: EUR"));
    EXPECT_EQ(Converter().feeds(), FeedsOf(feed));
    EXPECT_TRUE(Converter().request());
    // The cache holds the new feed in full; the temporary file of the write is gone.
    EXPECT_EQ(Converter().path(), world.folder().path() / kEurCache);
    const auto cached = world.engine().data().ReadText(kEurCache);
    ASSERT_TRUE(cached.has_value());
    // Compared after parsing, so the cache need not repeat the download byte for byte.
    EXPECT_EQ(FeedsOf(*cached), FeedsOf(feed));
    for (const auto& entry : std::filesystem::directory_iterator(world.folder().path())) {
        const std::string name = entry.path().filename().string();
        // A name passes if it does not start with the cache's name or is exactly that name; the
        // cache's name with a suffix would be a leftover.
        EXPECT_TRUE(name.rfind(kEurCache, 0) != 0 || name == kEurCache) << name;
    }
    // Sixty seconds would hold twelve retry intervals, yet both the log and the server must still
    // count a single request.
    world.Advance(60.0);
    EXPECT_EQ(FeedWorld::Attempts(), 1);
    EXPECT_EQ(world.server().Requests().size(), 1u);
}

// A missing or unusable rate costs only its own entry, whereas a rate given as text refuses the
// whole document. Of the five entries usd stays and the other four each give a warning.
TEST(CurrencyFeedUpdate, EntriesWithoutAPositiveRateAreLeftOut) {
    FeedWorld world;
    nlohmann::json feed = {{"usd", FeedWorld::Entry("USD", 1.08)},
                           {"gbp", FeedWorld::Entry("GBP", 0.0)},
                           {"jpy", FeedWorld::Entry("JPY", -160.0)},
                           {"chf", FeedWorld::Entry("CHF", 5e-324)},  // subnormal: any price over it is infinite
                           {"cny", {{"code", "CNY"}}}};
    world.Serve("eur", {.body = feed.dump()});
    CurrencyConvert::Initialize({Currency::EUR});
    ASSERT_TRUE(world.WaitForOutcomes(1));
    EXPECT_EQ(Converter().feeds().size(), 1u);
    EXPECT_EQ(Converter().feeds().count("usd"), 1u);
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: currency feed EUR entry "), 4);
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: currency feed EUR entry chf left out"), 1);
    // Both start with values the checks below reject, so the test also fails if the callback does
    // not run before Convert returns. A failed conversion hands back the amount it was given, here
    // 5.0.
    bool success = true;
    double value = 0.0;
    CurrencyConvert::Convert(Currency::GBP, Currency::EUR, 5.0, [&](bool ok, double v) { success = ok, value = v; });
    EXPECT_FALSE(success);
    EXPECT_EQ(value, 5.0);
    EXPECT_EQ(FeedsOf(*world.engine().data().ReadText(kEurCache)).size(), 1u);
}

TEST(CurrencyFeedUpdate, ACachedSubnormalRateIsLeftOutAsADownloadedOne) {
    FeedWorld world;
    // The download fails, and no frame runs before the checks, so the feed can only come from the
    // cache.
    world.Serve("eur", {.status = 500});
    const nlohmann::json cache = {{"usd", FeedWorld::Entry("USD", 1.08)}, {"chf", FeedWorld::Entry("CHF", 5e-324)}};
    ASSERT_TRUE(world.engine().data().WriteText(kEurCache, cache.dump()));
    CurrencyConvert::Initialize({Currency::EUR});
    EXPECT_EQ(Converter().feeds().size(), 1u);
    EXPECT_EQ(Converter().feeds().count("usd"), 1u);
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: currency feed EUR entry chf left out"), 1);
    bool success = true;
    CurrencyConvert::Convert(Currency::CHF, Currency::EUR, 0.99, [&](bool ok, double) { success = ok; });
    EXPECT_FALSE(success);
}

// The second warning repeats the cache's error under the default feed's heading; it does not mean
// the default failed, as the shipped feed is in use afterwards.
TEST(CurrencyFeedUpdate, AnUnreadableCacheWarnsTwiceAndServesTheDefaultFeed) {
    struct Case {
        const char* what;
        std::string cache;
        std::string error;
    };
    const Case cases[] = {
        {"malformed", "{\"usd\": ", "malformed JSON"},
        {"null", "null", "the feed document is null, not an object"},
        {"array", "[{\"rate\": 1}]", "the feed document is array, not an object"},
        {"bad entry", "{\"usd\": true}", "entry usd: not an object"},
    };
    const auto shipped = engine::Resources::LoadText("SDKTools\\eur", ".json");
    ASSERT_TRUE(shipped.has_value());
    for (const Case& c : cases) {
        FeedWorld world;
        world.Serve("eur", {.status = 500});
        ASSERT_TRUE(world.engine().data().WriteText(kEurCache, c.cache));
        CurrencyConvert::Initialize({Currency::EUR});
        EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: Load feeds: EUR error: " + c.error), 1)
            << c.what;
        EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: Load default feeds: EUR error: " + c.error),
                  1)
            << c.what;
        EXPECT_EQ(Converter().feeds(), FeedsOf(*shipped)) << c.what;
        EXPECT_DOUBLE_EQ(Converter().feeds().at("usd").rate, 1.08) << c.what;
    }
}

TEST(CurrencyFeedUpdate, WithoutACacheOrADefaultFeedTheFeedStartsEmpty) {
    FeedWorld world;
    world.Serve("gbp", {.status = 500});
    ASSERT_TRUE(world.engine().data().WriteText("currency_exchange_feeds_GBP", "{oops"));
    CurrencyConvert::Initialize({Currency::GBP, Currency::USD});
    EXPECT_TRUE(Converter(0).feeds().empty());  // no default feed for GBP
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: Load feeds: GBP error: "), 1);
    // No default for GBP means no second warning either, unlike EUR with a broken cache.
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: Load default feeds: "), 0);
    EXPECT_TRUE(Converter(1).feeds().empty());  // no cache: the default feed is not consulted
}

TEST(CurrencyFeedUpdate, TheNextRunReadsTheCacheAndNoDownloadOfTheLastRunGoesOn) {
    FeedWorld world;
    const std::string feed = nlohmann::json{{"usd", FeedWorld::Entry("USD", 1.08)}}.dump();
    world.Serve("eur", {.body = feed});
    world.Serve("usd", {.status = 500});
    CurrencyConvert::Initialize({Currency::EUR, Currency::USD});
    // EUR has succeeded and USD has failed, so a USD retry is pending when the engine goes away.
    ASSERT_TRUE(world.WaitForOutcomes(2));

    // The folder, the server with its routes and the settings outlive the restart. The log capture
    // does too, so it is cleared by hand to keep the last run's lines out of the counts.
    world.Restart();
    engine::Log::ClearCapture();
    // With the download now failing, a matching feed proves that the cache was read.
    world.Serve("eur", {.status = 500});
    EXPECT_EQ(CurrencyConvert::converters(), nullptr);
    CurrencyConvert::Initialize({Currency::EUR});
    EXPECT_EQ(Converter().feeds(), FeedsOf(feed));
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Warning, "CurrencyConverter: Load "), 0);
    ASSERT_TRUE(world.WaitForOutcomes(1));
    world.Advance(30.0);
    // Only this run's EUR converter asks; the last run's USD retries ended with it.
    EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Info, "CurrencyConverter request: " + world.server().Url("/currency/usd.json")), 0);
    // Only a lower bound holds, because game time runs on while a request waits for its real
    // answer.
    EXPECT_GE(FeedWorld::Attempts(), 2);
}

// With no download to hope for, a missing cache leads to the shipped feed; where an address is
// set, it leaves the feed empty.
TEST(CurrencyFeedUpdate, WithoutAFeedAddressNothingIsDownloadedAndTheCacheOrTheDefaultServes) {
    struct Case {
        const char* what;
        std::string cache;  // empty: no cache file
        const char* source;
    };
    const std::string cache = nlohmann::json{{"usd", FeedWorld::Entry("USD", 1.25)}}.dump();
    const auto shipped = engine::Resources::LoadText("SDKTools\\eur", ".json");
    ASSERT_TRUE(shipped.has_value());
    const Case cases[] = {
        {"cached", cache, "the cached feed"},
        {"no cache", "", "the shipped default feed"},
        {"unreadable cache", "{oops", "the shipped default feed"},
    };
    for (const Case& c : cases) {
        // The key is present in the settings, so FeedWorld does not put its own server's address
        // there.
        FeedWorld world(nlohmann::json{{"SDKTools", {{"currencyFeedsUrl", ""}}}});
        if (!c.cache.empty()) {
            ASSERT_TRUE(world.engine().data().WriteText(kEurCache, c.cache));
        }
        CurrencyConvert::Initialize({Currency::EUR});
        world.Advance(30.0);
        EXPECT_EQ(FeedWorld::Attempts(), 0) << c.what;
        EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Info, "CurrencyConverter: no feed address"), 1) << c.what;
        EXPECT_EQ(FeedWorld::Lines(engine::LogLevel::Info, std::string("CurrencyConverter: no feed address "
                                                                       "(SDKTools.currencyFeedsUrl); EUR converts with ") +
                                                               c.source),
                  1)
            << c.what;
        // Only the first case stores the good feed with rate 1.25; the other two must end with the
        // shipped one.
        EXPECT_EQ(Converter().feeds(), FeedsOf(c.cache == cache ? cache : *shipped)) << c.what;
        EXPECT_FALSE(Converter().request()) << c.what;
    }
}
