// A client's Wait while libcurl is loaded on another thread: the wait sleeps on the load, then on the
// transfer, and ends with the answer. Built into the tsan preset's suite as well.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "platform/services/web/WebRequest.h"
#include "platform/services/web/WebTransportCurl.h"
#include "platform/services/web/WebTransportDeferred.h"
#include "support/LoopbackHttpServer.h"

namespace {

TEST(WebTransportThread, WaitCoversTheLoadOnAnotherThreadAndTheTransfer) {
    testsupport::LoopbackHttpServer server;
    server.SetRoute("/rates", {.status = 200, .body = "1.08"});
    std::promise<engine::TransportLoad> load;
    const std::shared_future<engine::TransportLoad> loaded = load.get_future().share();
    engine::WebClient client(std::make_unique<engine::DeferredTransport>([&] { return loaded; }));
    const auto request = client.Get(server.Url("/rates"), 5);

    std::thread loader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        load.set_value(engine::CurlTransportLoad().get());
    });
    const bool ended = client.Wait(*request, std::chrono::seconds(10));
    loader.join();

    ASSERT_TRUE(ended);
    EXPECT_EQ(request->Result(), engine::WebResult::Success) << request->Error();
    EXPECT_EQ(request->Text(), "1.08");
}

}  // namespace
