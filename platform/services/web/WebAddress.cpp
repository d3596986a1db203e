// Addresses and their parts, in plain code: the same in both builds, and needing no library loaded.
#include <string>
#include <string_view>

#include "platform/services/web/WebRequest.h"

namespace engine {
namespace {

bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

std::string PercentEncode(const std::string& text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return encoded;
}

// Strict on purpose: only "https://..." or "http://127.0.0.1" ending there or followed by a port or a path.
bool IsHttpsOrLoopback(const std::string& url) {
    const std::string_view address(url);
    if (StartsWithNoCase(address, "https://")) return address.size() > 8;
    constexpr std::string_view kLoopback = "http://127.0.0.1";
    if (!StartsWithNoCase(address, kLoopback)) return false;
    const std::string_view rest = address.substr(kLoopback.size());
    return rest.empty() || rest.front() == ':' || rest.front() == '/';
}

}  // namespace engine
