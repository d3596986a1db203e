#pragma once
// Resource paths name files under a resources root: "Levels\L12" or "Levels/L12" is the file
// Levels/L12 plus an extension. Every segment must be a plain id, so no path can leave the root.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Non-empty, no '/' or '\', not "." or "..", no control characters (NUL included).
bool IsPlainId(std::string_view id);

// The text in double quotes with control characters written as \xNN, for log lines about untrusted names.
std::string QuotedForLog(std::string_view text);

class ResourcePath {
public:
    // Splits on '\' and '/'. A segment that is not a plain id (empty ones included) is refused with an
    // error line and gives nullopt.
    static std::optional<ResourcePath> Parse(std::string_view text);

    const std::vector<std::string>& Segments() const { return segments_; }
    // root/Levels/L12 + extension (".json").
    std::filesystem::path FileUnder(const std::filesystem::path& root, std::string_view extension) const;

private:
    explicit ResourcePath(std::vector<std::string> segments) : segments_(std::move(segments)) {}
    std::vector<std::string> segments_;
};

// Parse and FileUnder in one step.
std::optional<std::filesystem::path> ResolveResource(const std::filesystem::path& root, std::string_view text,
                                                     std::string_view extension);

}  // namespace engine
