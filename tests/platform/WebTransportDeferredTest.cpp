// Requests sent while libcurl is still being loaded wait for it and then go out as usual; a load that
// fails ends them, and every later one, with a connection error that says why.
#include "platform/services/web/WebTransportDeferred.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/services/web/WebRequest.h"
#include "platform/services/web/WebTransportCurl.h"
#include "support/LoopbackHttpServer.h"

namespace {

using engine::DeferredTransport;
using engine::Log;
using engine::LogLevel;
using engine::TransportLoad;
using engine::WebClient;
using engine::WebRequest;
using engine::WebResult;

// Also looked for in the error texts, which have to name the file that could not be loaded.
constexpr const char* kMissingLibrary = "libpenstroke-no-such-curl.so.4";

// Correctness bound only: a request that has not ended by then is a failure, not a slow pass.
bool PollUntilDone(WebClient& client, const WebRequest& request) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request.IsDone()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

int ErrorLinesContaining(const std::string& text) {
    int count = 0;
    // The whole condition is one bool, so a line adds 1 if it is an error with the text in it and
    // 0 otherwise.
    for (const auto& line : Log::Captured()) count += line.level == LogLevel::Error && line.text.find(text) != std::string::npos;
    return count;
}

// A load that ends when the test says so, counting how often it was begun.
class ControlledLoad {
public:
    // Returns the function that starts the load instead of starting it, so the count stays at 0
    // until the transport calls it. The function keeps a pointer to this object, which therefore
    // has to outlive the transport.
    DeferredTransport::BeginLoad Begin() {
        return [this] {
            ++begun;
            return result;
        };
    }
    // A promise takes a value only once, so a second call on the same object would throw.
    void End(TransportLoad load) { promise.set_value(std::move(load)); }

    int begun = 0;

private:
    std::promise<TransportLoad> promise;
    // Must stay below the promise, since members are initialised in the order they are declared
    // and this one is drawn from it. Being shared, it can be returned by more than one call.
    std::shared_future<TransportLoad> result = promise.get_future().share();
};

class DeferredTransportTest : public ::testing::Test {
protected:
    // Declared before the client, whose initialiser calls Begin, and so also destroyed after it,
    // while the transport may still point here.
    ControlledLoad load;
    WebClient client{std::make_unique<DeferredTransport>(load.Begin())};
    testsupport::LoopbackHttpServer server;
};

TEST_F(DeferredTransportTest, TheLoadBeginsOnceARequestHasWaitedThroughAPoll) {
    client.Poll();
    EXPECT_EQ(load.begun, 0);  // nothing asked for yet
    const auto first = client.Get(server.Url("/a"), 5);
    EXPECT_EQ(load.begun, 0);
    client.Poll();
    EXPECT_EQ(load.begun, 0);  // sent while this frame was being made
    // The request has already waited through one whole poll, so this second one begins the load.
    client.Poll();
    EXPECT_EQ(load.begun, 1);
    client.Get(server.Url("/b"), 5);
    // The load has not ended, yet neither another request nor more polls may begin it again.
    for (int frame = 0; frame < 3; ++frame) client.Poll();
    EXPECT_EQ(load.begun, 1);
}

TEST_F(DeferredTransportTest, WaitingForARequestBeginsTheLoadAtOnce) {
    const auto request = client.Get(server.Url("/a"), 5);
    // Wait does not leave the request to sit through a poll first, as it blocks the caller; it
    // still gives up after 30 ms.
    EXPECT_FALSE(client.Wait(*request, std::chrono::milliseconds(30)));  // the load never ends here
    EXPECT_EQ(load.begun, 1);
}

TEST_F(DeferredTransportTest, RequestsSentBeforeTheLoadGoOutInOrderOnceItIsThere) {
    server.SetRoute("/feed.json", {.status = 200, .body = R"({"usd":1.08})"});
    server.SetRoute("/events", {.status = 204});
    const auto get = client.Get(server.Url("/feed.json"), 5);
    const auto post = client.Post(server.Url("/events"), "a=1", "application/x-www-form-urlencoded", 5);
    for (int frame = 0; frame < 3; ++frame) client.Poll();
    EXPECT_FALSE(get->IsDone());
    EXPECT_FALSE(post->IsDone());
    // Requests held back for the load count as pending like those already sent.
    EXPECT_EQ(client.PendingCount(), 2u);
    EXPECT_TRUE(server.Requests().empty());

    // Loads the real libcurl and passes the outcome through the test's promise, so from here on
    // the requests travel over the real transport.
    load.End(engine::CurlTransportLoad().get());
    ASSERT_TRUE(PollUntilDone(client, *get));
    ASSERT_TRUE(PollUntilDone(client, *post));

    EXPECT_EQ(get->Result(), WebResult::Success);
    EXPECT_EQ(get->Text(), R"({"usd":1.08})");
    EXPECT_EQ(post->Result(), WebResult::Success);
    EXPECT_EQ(post->ResponseCode(), 204);
    // Handed over in order, they travel on connections of their own: which reaches the server first is
    // the scheduler's choice, so only that each arrived once, whole, is the server's to tell.
    auto received = server.Requests();
    ASSERT_EQ(received.size(), 2u);
    // Puts the GET first, so the checks below do not depend on the order of arrival.
    if (received[0].method == "POST") std::swap(received[0], received[1]);
    EXPECT_EQ(received[0].path, "/feed.json");
    EXPECT_EQ(received[1].method, "POST");
    EXPECT_EQ(received[1].body, "a=1");
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(DeferredTransportTest, AFailedLoadEndsWaitingAndLaterRequestsWithAConnectionErrorSayingWhy) {
    Log::ClearCapture();
    const auto early = client.Get(server.Url("/early"), 5);
    int calls = 0;
    early->OnComplete([&](const WebRequest&) { ++calls; });
    client.Poll();
    EXPECT_FALSE(early->IsDone());

    load.End(engine::LoadCurlTransport(kMissingLibrary).get());
    // This is the early request's second poll, the one that begins the load, and the result it is
    // given is ready by then.
    client.Poll();
    const auto late = client.Get(server.Url("/late"), 5);
    client.Poll();

    for (const auto& request : {early, late}) {
        SCOPED_TRACE(request->Url());
        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_NE(request->Error().find(kMissingLibrary), std::string::npos) << request->Error();
        EXPECT_EQ(request->Text(), "");
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.PendingCount(), 0u);
    EXPECT_TRUE(server.Requests().empty());
    // Two requests fail but one line is logged: the failure is reported for the load, not for each
    // request.
    EXPECT_EQ(ErrorLinesContaining("web requests cannot be sent"), 1);
}

TEST_F(DeferredTransportTest, NetworkOffStillEndsARequestAtOnceWhileLoading) {
    client.SetNetworkEnabled(false);
    const auto offline = client.Get(server.Url("/probe"), 5);
    // One poll is enough although the load never ends here, so a request made with the network off
    // does not wait for libcurl.
    client.Poll();

    EXPECT_EQ(offline->Result(), WebResult::ConnectionError);
    EXPECT_EQ(offline->Error(), "network is unreachable");
}

TEST(DeferredTransport, AClientGoneBeforeTheLoadDropsItsRequestsWithoutCallbacks) {
    ControlledLoad load;
    bool called = false;
    std::shared_ptr<WebRequest> pending;
    {
        WebClient shortLived(std::make_unique<DeferredTransport>(load.Begin()));
        pending = shortLived.Get("http://127.0.0.1:9/never", 5);
        pending->OnComplete([&](const WebRequest&) { called = true; });
        shortLived.Poll();
        // After the second poll the load has begun, so the client goes while its request is
        // waiting for it.
        shortLived.Poll();
    }
    // Ends the load only after the client is gone, when nothing may be left that would still act
    // on the result.
    load.End(engine::CurlTransportLoad().get());

    EXPECT_FALSE(called);
    EXPECT_EQ(pending->Error(), "cancelled");
}

TEST(CurlLoad, AFileThatIsNotALoadableCurlSaysWhatIsWrong) {
    struct Case {
        const char* file;
        const char* errorPart;
    };
    // The first text is the dynamic loader's own wording. The second row needs a libz.so.1 on the
    // machine: it opens, and then fails on the first curl function looked up.
    const Case cases[] = {
        {kMissingLibrary, "cannot open shared object file"},
        {"libz.so.1", "no curl_global_init in libz.so.1"},  // a library, but not curl
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const TransportLoad result = engine::LoadCurlTransport(c.file).get();

        // An empty make is the sign of a failed load, and the error then says why.
        EXPECT_FALSE(result.make);
        EXPECT_NE(result.error.find("cannot load libcurl"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.file), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
    }
}

TEST(CurlLoad, TheBuildsLibcurlLoadsAndMakesTransports) {
    const TransportLoad& result = engine::CurlTransportLoad().get();

    ASSERT_TRUE(result.make) << result.error;
    // Goes one step beyond loading: the function must also hand back a transport that is not null.
    EXPECT_TRUE(result.make());
}

}  // namespace
