#pragma once
// The platform log: information, warning and error lines to the console and to a capture. Safe from any
// thread (service stand-ins log from their worker threads).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Formatted forms; messages use positional arguments ("{0}") like the texts they reproduce.
    template <typename... Args>
    static void Info(fmt::format_string<Args...> f, Args&&... args) {
        Info(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Warning(fmt::format_string<Args...> f, Args&&... args) {
        Warning(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }
    template <typename... Args>
    static void Error(fmt::format_string<Args...> f, Args&&... args) {
        Error(std::string_view(fmt::format(f, std::forward<Args>(args)...)));
    }

    // Every line written since the last ClearCapture, in order. A copy, since others may write meanwhile:
    // keep it in a local rather than calling twice (two calls are two vectors).
    static std::vector<LogEntry> Captured();
    static void ClearCapture();
    // How many lines were written in this process: a mark to ask for the lines written after it.
    static uint64_t WrittenCount();
    // The captured lines written after the mark, in order; the mark then moves past them.
    static std::vector<LogEntry> CapturedSince(uint64_t& mark);
    // True when a captured line of that level contains the text.
    static bool Contains(LogLevel level, std::string_view text);

    // Console echo is on by default; tests and the headless runner may quiet it.
    static void SetConsoleEnabled(bool enabled);
    // The capture keeps at most this many lines (oldest dropped) so long runs stay bounded.
    static void SetCaptureLimit(std::size_t lines);
};

// "True"/"False", as the system's texts print booleans.
inline const char* BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace engine
