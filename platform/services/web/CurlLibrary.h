#pragma once
// libcurl, loaded at run time rather than linked: with its TLS, compression and name libraries it is a
// quarter of the game's libraries and half of the dynamic loader's work, and only web requests need it.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace engine {

// The calls the transport makes, each under its name without the "curl_" prefix.
#define PENSTROKE_CURL_CALLS(X)                                                                            \
    X(global_init) X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_getinfo) X(easy_strerror)           \
    X(slist_append) X(slist_free_all) X(multi_init) X(multi_cleanup) X(multi_setopt) X(multi_add_handle)   \
    X(multi_remove_handle) X(multi_socket_action) X(multi_info_read) X(multi_strerror)

struct CurlLibrary {
#define PENSTROKE_CURL_POINTER(name) decltype(&::curl_##name) name = nullptr;
    PENSTROKE_CURL_CALLS(PENSTROKE_CURL_POINTER)
#undef PENSTROKE_CURL_POINTER
};

// Opens the library (its file name, as the loader searches for it), looks up every call and initialises
// it; null with the reason in `error` if any of that fails. The library stays loaded for the process.
// Meant for a worker thread (what it leaves of that thread's state in curl's TLS library is released):
// nothing else may call into curl while it runs.
std::unique_ptr<const CurlLibrary> LoadCurlLibrary(const std::string& file, std::string& error);

}  // namespace engine
