#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::vector<LogEntry> captured;
    std::size_t limit = 20000;
    bool console = true;
    std::mutex mutex;  // service stand-ins may log from their worker threads
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.console) {
        std::FILE* out = level == LogLevel::Info ? stdout : stderr;
        std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    if (state.captured.size() >= state.limit) {
        state.captured.erase(state.captured.begin(), state.captured.begin() + static_cast<long>(state.limit / 2));
    }
    state.captured.push_back({level, std::string(text)});
}

const std::vector<LogEntry>& Log::Captured() { return State().captured; }

void Log::ClearCapture() { State().captured.clear(); }

bool Log::Contains(LogLevel level, std::string_view text) {
    const auto& lines = State().captured;
    return std::any_of(lines.begin(), lines.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}

void Log::SetConsoleEnabled(bool enabled) { State().console = enabled; }

void Log::SetCaptureLimit(std::size_t lines) { State().limit = std::max<std::size_t>(lines, 2); }

}  // namespace engine
