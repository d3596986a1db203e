// Addresses and their parts, in plain code: the same in both builds, and needing no library loaded.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/web/WebRequest.h"

namespace engine {
namespace {

// Works on the raw byte, so every byte of a multi-byte UTF-8 character counts as reserved.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// Folds only A to Z and does not depend on the locale; other bytes pass through unchanged.
std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

}  // namespace

// Only `text` is folded, so a capital letter in `prefix` would never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
        if (c != prefix[i]) return false;
    }
    return true;
}

std::string PercentEncode(const std::string& text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (const char c : text) {
        // Unsigned first: a negative char shifted right would index outside kHex. Byte 0xC3 gives
        // the digits at 12 and 3, so "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            encoded += c;
        } else {
            encoded += {'%', kHex[byte >> 4], kHex[byte & 0xF]};
        }
    }
    return encoded;
}

std::optional<std::string> WebOrigin(std::string_view url) {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::string_view rest = url.substr(schemeEnd + 3);
    std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
    // The host starts after the last '@'; what stands before it is user information.
    if (const auto at = host.rfind('@'); at != std::string_view::npos) host = host.substr(at + 1);
    std::string_view port;
    // A port follows the last colon, except inside the brackets of an IPv6 address.
    const auto colon = host.rfind(':');
    // In "[::1]" the last colon (index 2) comes before the bracket (index 4), so there is no port;
    // in "[::1]:8080" the colon at index 5 starts one.
    if (colon != std::string_view::npos && (host.find(']') == std::string_view::npos || colon > host.find(']'))) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    if (port.empty()) port = scheme == "https" ? "443" : "80";
    return scheme + "://" + Lower(host) + ":" + std::string(port);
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
