/*
 * Sends each line to the console, if enabled, and to an in-memory capture, both governed by one
 * process-wide state behind a single mutex. Write appends and counts; the readers return copies or
 * plain values taken under the same lock. The count keeps rising when the capture is cleared or
 * trimmed, which lets CapturedSince work from a mark taken earlier.
 */
#include "platform/engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::vector<LogEntry> captured;
    uint64_t written = 0;
    std::size_t limit = 20000;
    bool console = true;
    std::mutex mutex;
};

// Built on first use, so logging also works from the constructors of other static objects.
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
        // A string_view need not end in a null character, so its length is passed as the
        // precision.
        std::fprintf(out, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()), text.data());
    }
    // Dropping half at once keeps the costly erase at the front rare: at a limit of 20000 the
    // oldest 10000 lines go, and later writes only append until the capture is full again.
    if (state.captured.size() >= state.limit) {
        state.captured.erase(state.captured.begin(), state.captured.begin() + static_cast<long>(state.limit / 2));
    }
    state.captured.push_back({level, std::string(text)});
    ++state.written;
}

std::vector<LogEntry> Log::Captured() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.captured;
}

void Log::ClearCapture() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.captured.clear();
}

uint64_t Log::WrittenCount() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.written;
}

// The newest lines are the last ones captured; fewer remain when the capture was cleared or trimmed since.
std::vector<LogEntry> Log::CapturedSince(uint64_t& mark) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // A mark ahead of the count yields nothing. With mark 5, 12 lines written and 4 still
    // captured, 7 are new but only those 4 can be returned.
    const uint64_t since = state.written > mark ? state.written - mark : 0;
    mark = state.written;
    const std::size_t count = static_cast<std::size_t>(std::min<uint64_t>(since, state.captured.size()));
    return {state.captured.end() - static_cast<long>(count), state.captured.end()};
}

bool Log::Contains(LogLevel level, std::string_view text) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return std::any_of(state.captured.begin(), state.captured.end(), [&](const LogEntry& e) {
        return e.level == level && e.text.find(text) != std::string::npos;
    });
}

void Log::SetConsoleEnabled(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.console = enabled;
}

void Log::SetCaptureLimit(std::size_t lines) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // At least 2, so that the half Write drops is never zero lines.
    state.limit = std::max<std::size_t>(lines, 2);
}

}  // namespace engine
