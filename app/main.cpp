#include <cstdio>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/Application.h"

#if defined(__SANITIZE_ADDRESS__)
// SDL's X11 start-up leaves one allocation inside libdbus; it is the system library's, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures and texts come and go as textures of a hundred kilobytes and more. glibc would raise its
    // threshold for mapping a block of its own to the largest block freed, and then keep freed pictures
    // in the heap; a fixed threshold gives their memory back when they go.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    // Log lines reach a pipe or a file as they are written, so whoever watches the game sees them in time.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    return application::Main(argc, argv);
}
