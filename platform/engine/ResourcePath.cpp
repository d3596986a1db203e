/*
 * Splits resource names into checked segments and joins them onto a root directory. Parse tests
 * each segment with IsPlainId before a ResourcePath is made, so FileUnder joins without testing
 * again. ResolveResource chains the two and passes a refusal on as nullopt.
 */
#include "platform/engine/ResourcePath.h"

#include <algorithm>

#include "platform/engine/Log.h"

namespace engine {
namespace {

bool IsControl(char c) {
    // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then be negative and pass for
    // a control character.
    auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

bool IsPlainId(std::string_view id) {
    if (id.empty() || id == "." || id == "..") return false;
    return std::none_of(id.begin(), id.end(), [](char c) { return IsSeparator(c) || IsControl(c); });
}

std::string QuotedForLog(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (IsControl(c)) {
            quoted += fmt::format("\\x{:02X}", static_cast<unsigned char>(c));
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

std::optional<ResourcePath> ResourcePath::Parse(std::string_view text) {
    // "Levels\L12" gives "Levels" and "L12". Empty text, a doubled separator or a trailing one
    // yields an empty segment, and the whole path is refused.
    std::vector<std::string> segments;
    std::size_t start = 0;
    while (true) {
        std::size_t end = start;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        std::string_view segment = text.substr(start, end - start);
        if (!IsPlainId(segment)) {
            Log::Error("Refused resource id {0} in path {1}: not a plain name", QuotedForLog(segment),
                       QuotedForLog(text));
            return std::nullopt;
        }
        segments.emplace_back(segment);
        if (end == text.size()) break;
        start = end + 1;
    }
    return ResourcePath(std::move(segments));
}

std::filesystem::path ResourcePath::FileUnder(const std::filesystem::path& root, std::string_view extension) const {
    std::filesystem::path file = root;
    for (const std::string& segment : segments_) file /= segment;
    // Appended, not replaced: "v1.2" with ".json" becomes "v1.2.json".
    file += extension;
    return file;
}

std::optional<std::filesystem::path> ResolveResource(const std::filesystem::path& root, std::string_view text,
                                                     std::string_view extension) {
    std::optional<ResourcePath> path = ResourcePath::Parse(text);
    if (!path) return std::nullopt;
    return path->FileUnder(root, extension);
}

}  // namespace engine
