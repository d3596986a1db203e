#include "platform/services/web/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

std::string LoaderError() {
    const char* text = dlerror();
    return text ? text : "unknown loader error";
}

// curl's initialisation leaves state of the calling thread inside OpenSSL (its error queue), which the
// worker thread lets go before it ends; a curl built on another TLS library has no such call.
void ReleaseTlsThreadState(void* curl) {
    using ThreadStop = void (*)();
    if (auto stop = reinterpret_cast<ThreadStop>(dlsym(curl, "OPENSSL_thread_stop"))) stop();
}

}  // namespace

std::unique_ptr<const CurlLibrary> LoadCurlLibrary(const std::string& file, std::string& error) {
    // Bound at once, here, so the calls that come later on the main thread resolve nothing; kept out of
    // the global scope, so the symbols of its dozens of libraries do not lengthen later lookups.
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = LoaderError();
        return nullptr;
    }
    auto curl = std::make_unique<CurlLibrary>();
    bool found = true;
#define PENSTROKE_CURL_LOOKUP(name)                                                               \
    if (found) {                                                                                  \
        curl->name = reinterpret_cast<decltype(curl->name)>(dlsym(handle, "curl_" #name));        \
        if (!curl->name) error = "no curl_" #name " in " + file, found = false;                   \
    }
    PENSTROKE_CURL_CALLS(PENSTROKE_CURL_LOOKUP)
#undef PENSTROKE_CURL_LOOKUP
    if (!found) {
        dlclose(handle);
        return nullptr;
    }
    const CURLcode code = curl->global_init(CURL_GLOBAL_DEFAULT);
    ReleaseTlsThreadState(handle);
    if (code != CURLE_OK) {
        error = std::string("curl initialisation failed: ") + curl->easy_strerror(code);
        return nullptr;  // left loaded: a half-initialised library is not safe to unload
    }
    return curl;
}

}  // namespace engine
