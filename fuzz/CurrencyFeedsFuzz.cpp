// A currency feed document as downloaded or cached: read, written as the cache writes it, read again
// to the same rates.
#include <cstdlib>

#include "FuzzSupport.h"

#include "sdk/currencies/CurrencyConverter.h"

using SDK::Monetization::Currencies::CurrencyConverter;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    fuzzsupport::QuietLog();
    CurrencyConverter::Feeds feeds;
    std::string error;
    if (!CurrencyConverter::ParseFeeds(fuzzsupport::Text(data, size), "feed", feeds, error)) return 0;
    CurrencyConverter::Feeds reread;
    const std::string cached = CurrencyConverter::SerializeFeeds(feeds);
    if (!CurrencyConverter::ParseFeeds(cached, "cache", reread, error) || CurrencyConverter::SerializeFeeds(reread) != cached) {
        std::abort();  // the cache must read back as it was written
    }
    return 0;
}
