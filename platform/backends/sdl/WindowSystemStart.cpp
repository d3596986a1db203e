#include "platform/backends/sdl/WindowSystemStart.h"

#include <cstdlib>

namespace engine {
#if defined(__linux__) && !defined(__ANDROID__)
namespace {

struct Narrowed {
    const char* name;
    const char* value;
};

// An empty compose table, no input method server and its tables read in the plain C locale, and a bus
// address that fails at once instead of launching a bus.
constexpr Narrowed kNarrowed[] = {
    {"XCOMPOSEFILE", "/dev/null"},
    {"XMODIFIERS", "@im=none"},
    {"LC_ALL", "C"},
    {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/penstroke-no-session-bus"},
};

}  // namespace
#endif

// Called before SDL starts any thread, so nothing reads the environment while it changes.
WindowSystemStart::WindowSystemStart() {
#if defined(__linux__) && !defined(__ANDROID__)
    for (const Narrowed& variable : kNarrowed) {
        if (std::getenv(variable.name)) continue;
        if (setenv(variable.name, variable.value, 0) == 0) added_.emplace_back(variable.name);
    }
#endif
}

WindowSystemStart::~WindowSystemStart() {
    for (const std::string& name : added_) unsetenv(name.c_str());
}

}  // namespace engine
