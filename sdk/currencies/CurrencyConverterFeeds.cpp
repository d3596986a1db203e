/*
 * Turns a feed document into the converter's map of entries and writes such a map back as JSON.
 * Wrong structure or a member of the wrong type refuses the whole document, while an unusable rate
 * costs only its own entry. Parsing fills a local map and hands it over at the end, so a refused
 * document leaves the caller's feeds as they were. The writer uses the same member names as the
 * reader, which lets the cache file go back through ParseFeeds.
 */
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "sdk/currencies/CurrencyConverter.h"

namespace SDK::Monetization::Currencies {
namespace {

using nlohmann::json;

// An absent or null member keeps the default; any other type than the expected one refuses the entry.
bool ReadText(const json& entry, const char* member, std::string& out, std::string& error) {
    const auto found = entry.find(member);
    if (found == entry.end() || found->is_null()) return true;
    if (!found->is_string()) {
        error = std::string(member) + " is not text";
        return false;
    }
    out = found->get<std::string>();
    return true;
}

bool ReadNumber(const json& entry, const char* member, double& out, std::string& error) {
    const auto found = entry.find(member);
    // A missing rate keeps the default 0, and ParseFeeds then leaves that entry out.
    if (found == entry.end() || found->is_null()) return true;
    if (!found->is_number()) {
        error = std::string(member) + " is not a number";
        return false;
    }
    out = found->get<double>();
    return true;
}

bool ReadFeed(const json& entry, CurrencyConverter::Feed& feed, std::string& error) {
    if (!entry.is_object()) {
        error = "not an object";
        return false;
    }
    // The chain stops at the first member that fails, so the error names that one.
    return ReadText(entry, "code", feed.code, error) && ReadText(entry, "alphaCode", feed.alphaCode, error) &&
           ReadText(entry, "numericCode", feed.numericCode, error) && ReadText(entry, "name", feed.name, error) &&
           ReadNumber(entry, "rate", feed.rate, error) && ReadText(entry, "date", feed.date, error) &&
           ReadNumber(entry, "inverseRate", feed.inverseRate, error);
}

}  // namespace

bool CurrencyConverter::ParseFeeds(std::string_view text, std::string_view what, Feeds& feeds, std::string& error) {
    const auto document = engine::ParseJson(text, what);
    if (!document) {
        error = "malformed JSON";
        return false;
    }
    if (!document->is_object()) {
        error = std::string("the feed document is ") + document->type_name() + ", not an object";
        return false;
    }
    Feeds parsed;
    for (const auto& [code, entry] : document->items()) {
        Feed feed;
        std::string entryError;
        if (!ReadFeed(entry, feed, entryError)) {
            // For {"eur": {"rate": "1.2"}} the reason reads "entry eur: rate is not a number".
            error = "entry " + code + ": " + entryError;
            return false;
        }
        // A rate of zero or below would give an infinite or negative amount, and a subnormal one (below
        // the least normal double) an infinite amount from any real price: that entry cannot serve.
        if (!(feed.rate >= std::numeric_limits<double>::min()) || !std::isfinite(feed.rate)) {
            engine::Log::Warning("CurrencyConverter: {0} entry {1} left out: rate {2}", what, code, feed.rate);
            continue;
        }
        // The key is the document's own, not the entry's code member, and Convert looks entries up
        // by it.
        parsed.emplace(code, std::move(feed));
    }
    // An empty object, or one whose entries were all left out, is a success with an empty map.
    feeds = std::move(parsed);
    return true;
}

std::string CurrencyConverter::SerializeFeeds(const Feeds& feeds) {
    // Starts as an object so that an empty map is written as {}; a default json value would be
    // written as null, which ParseFeeds refuses.
    json document = json::object();
    for (const auto& [code, feed] : feeds) {
        document[code] = {{"code", feed.code},   {"alphaCode", feed.alphaCode}, {"numericCode", feed.numericCode},
                          {"name", feed.name},   {"rate", feed.rate},           {"date", feed.date},
                          {"inverseRate", feed.inverseRate}};
    }
    return document.dump();
}

}  // namespace SDK::Monetization::Currencies
