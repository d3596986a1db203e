# The web build's libraries, built by scripts/setup-web into one prefix, under the target names the
# native build gets from pkg-config and CMake's modules. They are linked by path: emcc's own SDL ports
# would download sources (and -lSDL2_mixer alone switches one on).
set(PENSTROKE_WEB_PREFIX "" CACHE PATH "Where scripts/setup-web put the web build's libraries")
if(NOT EXISTS "${PENSTROKE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "PENSTROKE_WEB_PREFIX (\"${PENSTROKE_WEB_PREFIX}\") holds no web libraries: run scripts/web-build, "
                      "or scripts/setup-web and pass the folder it prints")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${PENSTROKE_WEB_PREFIX}")
list(APPEND CMAKE_PREFIX_PATH "${PENSTROKE_WEB_PREFIX}")

function(penstroke_web_library target)
  set(files)
  foreach(library ${ARGN})
    list(APPEND files "${PENSTROKE_WEB_PREFIX}/lib/lib${library}.a")
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${PENSTROKE_WEB_PREFIX}/include;${PENSTROKE_WEB_PREFIX}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()

# Each library before the ones it uses.
penstroke_web_library(PkgConfig::SDL2 SDL2_ttf freetype SDL2_mixer SDL2_image SDL2)
penstroke_web_library(PkgConfig::NETTLE nettle)
penstroke_web_library(SQLite::SQLite3 sqlite3)

# The page downloads all of its code before the first frame: optimised for size, at compile and at link,
# where the whole program is optimised again, across files.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG -flto")
add_link_options($<$<CONFIG:Release>:-Oz> $<$<CONFIG:Release>:-flto>)

# Exceptions are part of the code's contract (guarded callbacks, typed remote values); the browser's
# own exception handling is the cheapest way to keep them.
add_compile_options(-fwasm-exceptions)
# This standard library has coroutines only in <experimental/coroutine> (see platform/engine/Coroutine.h),
# which the compiler calls deprecated on every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
