#pragma once
// The native transport over libcurl, loaded from its file on a worker thread (see CurlLibrary.h).
#include <future>
#include <string>

#include "platform/services/web/WebTransportDeferred.h"

namespace engine {

// Starts loading libcurl from `file` on a thread of its own; the result makes curl transports, or says
// why none can be had.
std::shared_future<TransportLoad> LoadCurlTransport(std::string file);

// The build's libcurl, loaded once for the process, from the first call on (the first request's).
const std::shared_future<TransportLoad>& CurlTransportLoad();

}  // namespace engine
