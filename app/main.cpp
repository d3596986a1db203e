#include <cstdio>

#include "app/Application.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 start-up leaves one allocation inside libdbus; it is the system library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char** argv) {
    // Log lines reach a pipe or a file as they are written, so whoever watches the game sees them in time.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    return application::Main(argc, argv);
}
