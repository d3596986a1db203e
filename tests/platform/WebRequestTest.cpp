/*
 * Runs the web client against a real HTTP server on the loopback address, covering answers,
 * redirects, errors, size limits, callbacks and cancelling. A request is driven by Poll or Wait on
 * its client, so a typical test sets a route, starts a request, polls until it is done and
 * compares the outcome with what the server recorded. The server's record matters as much as the
 * client's result, since it shows what was really sent. Tests of the settings use the client of an
 * EngineWorld built from JSON instead of the fixture's own.
 */
#include "platform/services/web/WebRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Log.h"
#include "support/EngineWorld.h"
#include "support/LoopbackHttpServer.h"

using engine::WebClient;
using engine::WebRequest;
using engine::WebResult;
using testsupport::HttpRoute;
using testsupport::LoopbackHttpServer;

namespace {

// Correctness bound only: a request that has not ended by then is a failure, not a slow pass.
bool PollUntil(WebClient& client, const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tested before the first poll, so one that already holds returns true
    // without driving the client.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        client.Poll();
        // Without the pause the loop could keep a core busy while the answer is still on its way.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool PollUntilDone(WebClient& client, const WebRequest& request) {
    return PollUntil(client, [&] { return request.IsDone(); });
}

// googletest builds a new fixture for each test, so routes, recorded requests and switches set on
// the client do not leak into the next one. Members are destroyed in reverse order: the client
// goes first and drops its transfers while the server still stands.
class WebRequestTest : public ::testing::Test {
protected:
    LoopbackHttpServer server;
    WebClient client;
};

TEST_F(WebRequestTest, SuccessKeepsBodyAndIdentifiesTheGame) {
    server.SetRoute("/feed.json", {.status = 200, .body = R"({"usd":{"rate":1.08}})"});
    // The route is set by path alone; the query travels with the request, and the server reports
    // the two apart.
    const auto request = client.Get(server.Url("/feed.json?v=1"), 5);
    ASSERT_TRUE(PollUntilDone(client, *request));

    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Error(), "");
    EXPECT_EQ(request->Text(), R"({"usd":{"rate":1.08}})");
    EXPECT_EQ(client.PendingCount(), 0u);
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].path, "/feed.json");
    EXPECT_EQ(received[0].query, "v=1");
    // Asked for in lower case here and in mixed case in other tests, since HTTP header names do
    // not depend on case.
    EXPECT_EQ(received[0].Header("user-agent"), "Penstroke");
}

// More transfers than the client handles ready sockets in one go, answering together: every one still ends,
// each with its own answer, and a poll with nothing in flight does nothing.
TEST_F(WebRequestTest, ManyRequestsInFlightTogetherAllEndWithTheirOwnAnswers) {
    constexpr int kRequests = 40;
    for (int i = 0; i < kRequests; ++i) {
        // Without the delay the first answers could be over before the last request is started.
        // The body is the request's own number, so an answer handed to the wrong request shows up.
        server.SetRoute("/n" + std::to_string(i), {.status = 200, .body = std::to_string(i), .delayMs = 200});
    }
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < kRequests; ++i) requests.push_back(client.Get(server.Url("/n" + std::to_string(i)), 5));
    ASSERT_TRUE(PollUntil(client, [&] {
        return std::ranges::all_of(requests, [](const auto& request) { return request->IsDone(); });
    }));

    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(requests[static_cast<std::size_t>(i)]->Result(), WebResult::Success) << i;
        EXPECT_EQ(requests[static_cast<std::size_t>(i)]->Text(), std::to_string(i));
    }
    EXPECT_EQ(client.PendingCount(), 0u);
    client.Poll();
    // Forty recorded for forty started: none was lost and none was sent twice.
    EXPECT_EQ(server.Requests().size(), static_cast<std::size_t>(kRequests));
}

TEST_F(WebRequestTest, PostSendsTheBodyWithItsContentTypeAndTheGivenHeaders) {
    server.SetRoute("/token", {.status = 200, .body = R"({"access_token":"t"})"});
    // Longer than the size above which curl would otherwise wait for a "100 Continue".
    const std::string body = "grant_type=x&assertion=" + std::string(3000, 'a');
    const auto request = client.Post(server.Url("/token"), body, "application/x-www-form-urlencoded", 5,
                                     {{"Authorization", "Bearer secret"}});
    ASSERT_TRUE(PollUntilDone(client, *request));

    EXPECT_EQ(request->Result(), WebResult::Success);
    EXPECT_EQ(request->Text(), R"({"access_token":"t"})");
    const auto received = server.Requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].body, body);
    EXPECT_EQ(received[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(received[0].Header("Authorization"), "Bearer secret");
    // The header must be absent altogether, not just empty, as its presence is what makes a client
    // hold its body back.
    EXPECT_FALSE(received[0].Header("Expect").has_value());
}

TEST_F(WebRequestTest, WaitEndsWithTheRequestOrAtItsLimit) {
    server.SetRoute("/quick", {.status = 200, .body = "ok"});
    server.SetRoute("/slow", {.status = 200, .body = "late", .delayMs = 3000});
    const auto quick = client.Get(server.Url("/quick"), 5);
    // Nothing calls Poll here, so Wait has to drive the transfer by itself.
    EXPECT_TRUE(client.Wait(*quick, std::chrono::seconds(10)));
    EXPECT_EQ(quick->Text(), "ok");

    const auto slow = client.Get(server.Url("/slow"), 5);
    // 50 ms is far below the route's delay of 3000 ms, so the wait gives up. That does not end the
    // request, which is still not done afterwards.
    EXPECT_FALSE(client.Wait(*slow, std::chrono::milliseconds(50)));
    EXPECT_FALSE(slow->IsDone());

    client.SetNetworkEnabled(false);
    const auto offline = client.Get(server.Url("/quick"), 5);
    // True means that the request has ended, not that it succeeded: here it ends with a connection
    // error.
    EXPECT_TRUE(client.Wait(*offline, std::chrono::seconds(10)));
    EXPECT_EQ(offline->Result(), WebResult::ConnectionError);
}

TEST(WebAddress, CredentialsGoOnlyToHttpsOrTheLoopbackAddress) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // Two of the refused rows begin just like a loopback address and would pass a comparison of
    // prefixes. In the one with the @ the host is sheets.example, and 127.0.0.1.sheets.example is
    // an ordinary name under that domain. The ftp row has a loopback host and fails on its scheme
    // alone.
    const Case cases[] = {
        {"https://sheets.example/v4", true},
        {"http://127.0.0.1:8080/token", true},
        {"http://sheets.example/token", false},
        {"http://127.0.0.1@sheets.example/token", false},  // the loopback address as a user name
        {"http://127.0.0.1.sheets.example/token", false},
        {"ftp://127.0.0.1/token", false},
        {"not an address", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(engine::IsHttpsOrLoopback(c.url), c.allowed) << c.url;
}

TEST_F(WebRequestTest, RedirectIsFollowedToTheFinalResponse) {
    // The target is only a path, so it has to be resolved against the address of the first
    // request.
    server.SetRoute("/old", {.status = 302, .headers = {{"Location", "/new"}}});
    server.SetRoute("/new", {.status = 200, .body = "moved here"});
    const auto request = client.Get(server.Url("/old"), 5);
    ASSERT_TRUE(PollUntilDone(client, *request));

    EXPECT_EQ(request->Result(), WebResult::Success);
    // The code is that of the last response; the 302 on the way does not show.
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "moved here");
}

// Kept within the origin, a redirect to the same scheme, host and port is followed; one anywhere else ends
// the request there, naming the target, and the other server hears nothing.
TEST_F(WebRequestTest, RedirectsKeptWithinTheOriginStopAtAnotherOne) {
    // A second server on the same host differs only in its port, which is enough to make it
    // another origin.
    LoopbackHttpServer elsewhere;
    elsewhere.SetRoute("/new", {.status = 200, .body = "elsewhere"});
    server.SetRoute("/new", {.status = 200, .body = "moved here"});
    struct Case {
        std::string location;
        bool followed;
    };
    // The rows go through the forms a Location can take: a path, a full address, a scheme in
    // capitals, and an address without a scheme, which takes over that of the request. The last
    // row has the right host and port and is stopped by https alone.
    const Case cases[] = {
        {"/new", true},
        {server.Url("/new"), true},
        {"HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/new", true},
        {elsewhere.Url("/new"), false},
        {"//127.0.0.1:" + std::to_string(server.Port()) + "/new", true},
        {"//127.0.0.1:" + std::to_string(elsewhere.Port()) + "/new", false},
        {"https://127.0.0.1:" + std::to_string(server.Port()) + "/new", false},  // another scheme
    };
    client.SetRedirectsWithinOrigin(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        server.SetRoute("/old", {.status = 302, .headers = {{"Location", c.location}}});
        const auto request = client.Get(server.Url("/old"), 5);
        ASSERT_TRUE(PollUntilDone(client, *request));
        if (c.followed) {
            EXPECT_EQ(request->Result(), WebResult::Success);
            EXPECT_EQ(request->Text(), "moved here");
        } else {
            // The redirect that is not followed becomes the final answer, so its 302 is reported
            // as a protocol error, as a 404 would be.
            EXPECT_EQ(request->Result(), WebResult::ProtocolError);
            EXPECT_EQ(request->ResponseCode(), 302);
            // The target is quoted as the server wrote it: the row that starts with // expects
            // those slashes in the message, not the completed address.
            EXPECT_EQ(request->Error(), "redirected to another origin: " + c.location + "; not followed");
        }
    }
    // Asked of the other server itself, because a request that was sent and its answer thrown away
    // would look the same from the client.
    EXPECT_TRUE(elsewhere.Requests().empty());
}

TEST(WebAddress, TheOriginIsSchemeHostAndPortWithTheDefaultPort) {
    // The host is put in lower case, while user details, path and query drop out. A port that is
    // left out is filled in from the scheme, 443 for https and 80 for http, so that both spellings
    // compare equal. An IPv6 address keeps its brackets, which separate its colons from that of
    // the port. Another scheme, no scheme, no host or a port that is not a number gives no origin.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"https://Sheets.Example/v4?q", "https://sheets.example:443"},
        {"http://user:pw@127.0.0.1:8080/x", "http://127.0.0.1:8080"},
        {"http://[::1]:9/x", "http://[::1]:9"},
        {"http://[::1]/x", "http://[::1]:80"},
        {"ftp://example.com/", std::nullopt},
        {"/relative", std::nullopt},
        {"http://:80/", std::nullopt},
        {"http://host:8a/", std::nullopt},
    };
    for (const auto& [url, origin] : cases) EXPECT_EQ(engine::WebOrigin(url), origin) << url;
}

TEST_F(WebRequestTest, HttpErrorStatusIsProtocolErrorWithBodyAndStatusLine) {
    struct Case {
        HttpRoute route;
        const char* error;
    };
    const Case cases[] = {
        {{.status = 404, .body = "no such page"}, "HTTP/1.1 404 Not Found"},
        {{.status = 503, .body = "busy"}, "HTTP/1.1 503 Service Unavailable"},
        {{.status = 404, .body = "bare", .reason = ""}, "HTTP 404"},  // no reason phrase, as HTTP/2 sends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        server.SetRoute("/page", c.route);
        const auto request = client.Get(server.Url("/page"), 5);
        ASSERT_TRUE(PollUntilDone(client, *request));

        EXPECT_EQ(request->Result(), WebResult::ProtocolError);
        EXPECT_EQ(request->ResponseCode(), c.route.status);
        // The error is the status line as received, with version and reason; with an empty reason
        // it shrinks to HTTP and the number.
        EXPECT_EQ(request->Error(), c.error);
        // An error status leaves the body readable, unlike a time-out or an answer over the size
        // limit, which both give an empty text.
        EXPECT_EQ(request->Text(), c.route.body);
    }
}

TEST_F(WebRequestTest, UnreachableServerIsConnectionError) {
    server.SetRoute("/slow", {.status = 200, .body = "too late", .delayMs = 3000});
    struct Case {
        std::string url;
        const char* errorPart;
    };
    const Case cases[] = {
        {"http://127.0.0.1:" + std::to_string(testsupport::UnusedLoopbackPort()) + "/", ""},
        {server.Url("/slow"), "timed out"},  // the server answers after the 1 s time-out
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        const auto request = client.Get(c.url, 1);
        ASSERT_TRUE(PollUntilDone(client, *request));

        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_FALSE(request->Error().empty());
        // The wording of a failed connection is left open: the empty part is found in any string,
        // so for the first row only the check for a non-empty error counts.
        EXPECT_NE(request->Error().find(c.errorPart), std::string::npos) << request->Error();
        EXPECT_EQ(request->Text(), "");
    }
}

TEST_F(WebRequestTest, HugeAnswerEndsWithTheSizeErrorWithoutBeingHeld) {
    // 100 MiB is 12.5 times the default limit of 8 MiB, so the transfer has to be broken off long
    // before its end.
    constexpr std::size_t kHundredMiB = 100u * 1024 * 1024;
    constexpr std::size_t kLimit = engine::WebLimits::kDefaultMaxAnswerBytes;
    // Announced up front, or only known when the connection closes.
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with Content-Length" : "without Content-Length");
        // An announced length can be refused before the body is read, while an unannounced one is
        // only found out by counting the bytes as they come. Both ways must end in the same error.
        server.SetRoute("/huge", {.status = 200, .streamedBytes = kHundredMiB, .announceLength = announced});
        const auto request = client.Get(server.Url("/huge"), 30);
        ASSERT_TRUE(PollUntilDone(client, *request));

        EXPECT_EQ(request->Result(), WebResult::DataProcessingError);
        // The number is the default limit written out, 8 * 1024 * 1024. A new default needs a new
        // text here, while kLimit follows by itself.
        EXPECT_EQ(request->Error(), "the answer is larger than the limit of 8388608 bytes");
        EXPECT_EQ(request->Text(), "");
        // The empty text alone would not tell whether a large buffer is still kept behind it, so
        // the bytes held are checked too.
        EXPECT_LE(request->HeldBytes(), kLimit);
    }
}

TEST_F(WebRequestTest, AnswerOfExactlyTheLimitIsKept) {
    client.SetLimits({.maxAnswerBytes = 1000, .defaultTimeoutSeconds = 5});
    struct Case {
        std::size_t bytes;
        WebResult result;
    };
    // The limit is inclusive: 1000 bytes pass and 1001 fail, whether or not the length was
    // announced.
    for (const Case c : {Case{1000, WebResult::Success}, Case{1001, WebResult::DataProcessingError}}) {
        for (const bool announced : {true, false}) {
            SCOPED_TRACE(std::to_string(c.bytes) + (announced ? " announced" : " unannounced"));
            server.SetRoute("/sized", {.status = 200, .streamedBytes = c.bytes, .announceLength = announced});
            const auto request = client.Get(server.Url("/sized"), 5);
            ASSERT_TRUE(PollUntilDone(client, *request));

            EXPECT_EQ(request->Result(), c.result) << request->Error();
            // An answer over the limit gives no text at all rather than its first 1000 bytes, so a
            // caller cannot mistake a cut answer for a whole one.
            EXPECT_EQ(request->Text().size(), c.result == WebResult::Success ? c.bytes : 0u);
            EXPECT_LE(request->HeldBytes(), 1000u);
        }
    }
}

TEST(WebOffline, TheSettingHoldsFromTheFirstRequestAndAWrongTypeKeepsTheNetworkWithAWarning) {
    LoopbackHttpServer server;
    server.SetRoute("/probe", {.status = 200, .body = "ok"});
    {
        // The setting is taken in while the world is built, so the first request is already
        // refused without a call to SetNetworkEnabled.
        testsupport::EngineWorld world(nlohmann::json{{"web", {{"offline", true}}}});
        const auto request = world.engine().web().Get(server.Url("/probe"), 5);
        ASSERT_TRUE(PollUntilDone(world.engine().web(), *request));
        EXPECT_EQ(request->Error(), "network is unreachable");
        EXPECT_TRUE(server.Requests().empty());
    }
    // Cleared between the two worlds, so that a line logged by the first cannot satisfy the check
    // on the second.
    engine::Log::ClearCapture();
    // A string is not turned into a truth value: "yes" is ignored and the network stays on.
    testsupport::EngineWorld world(nlohmann::json{{"web", {{"offline", "yes"}}}});
    EXPECT_TRUE(world.engine().web().NetworkEnabled());
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/web/offline"));
}

TEST(WebRequestTimeOut, NoTimeOutMeansTheDefaultFromTheSettings) {
    LoopbackHttpServer server;
    // The delay is shorter than the 10 s bound of PollUntil. A request without any time-out would
    // therefore get its answer and fail on the result, instead of only running into the bound.
    server.SetRoute("/stalled", {.status = 200, .body = "never in time", .delayMs = 8000});
    testsupport::EngineWorld world(nlohmann::json{{"web", {{"defaultTimeoutSeconds", 1}}}});
    WebClient& client = world.engine().web();
    for (const int asked : {0, -1}) {
        SCOPED_TRACE(asked);
        const auto request = client.Get(server.Url("/stalled"), asked);
        // Ends at the 1 s default; the bound below only says it ended at all, long before the server answers.
        ASSERT_TRUE(PollUntilDone(client, *request));

        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
    }
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAreFetched) {
    server.SetRoute("/to-file", {.status = 302, .headers = {{"Location", "file:///etc/passwd"}}});
    // The first address is refused as asked for, the second only once the server redirects to it,
    // so the scheme has to be checked at each step and not just at the start.
    for (const std::string& url : {std::string("file:///etc/passwd"), server.Url("/to-file")}) {
        SCOPED_TRACE(url);
        const auto request = client.Get(url, 5);
        ASSERT_TRUE(PollUntilDone(client, *request));

        EXPECT_EQ(request->Result(), WebResult::ConnectionError);
        EXPECT_NE(request->Error().find("file"), std::string::npos) << request->Error();
        EXPECT_EQ(request->Text(), "");
    }
}

TEST_F(WebRequestTest, UndecodableBodyIsDataProcessingError) {
    // Plain text labelled as gzip: the transfer itself succeeds and only the unpacking fails,
    // which is why this is a data error and not a connection error.
    server.SetRoute("/packed", {.status = 200, .body = "this is not gzip", .headers = {{"Content-Encoding", "gzip"}}});
    const auto request = client.Get(server.Url("/packed"), 5);
    ASSERT_TRUE(PollUntilDone(client, *request));

    EXPECT_EQ(request->Result(), WebResult::DataProcessingError);
    EXPECT_FALSE(request->Error().empty());
}

TEST_F(WebRequestTest, NetworkOffEndsNewRequestsOnTheNextPollWithoutSending) {
    server.SetRoute("/probe", {.status = 200, .body = "ok"});
    client.SetNetworkEnabled(false);
    const auto offline = client.Get(server.Url("/probe"), 5);
    // Get does not end the request itself even with the network off, so the caller can still
    // attach a callback before the next poll hands the request out.
    EXPECT_FALSE(offline->IsDone());
    client.Poll();

    EXPECT_EQ(offline->Result(), WebResult::ConnectionError);
    EXPECT_EQ(offline->Error(), "network is unreachable");
    EXPECT_TRUE(server.Requests().empty());

    client.SetNetworkEnabled(true);
    const auto online = client.Get(server.Url("/probe"), 5);
    ASSERT_TRUE(PollUntilDone(client, *online));
    EXPECT_EQ(online->Result(), WebResult::Success);
}

TEST_F(WebRequestTest, CallbackRunsOnceOnThePollingThread) {
    server.SetRoute("/once", {.status = 200, .body = "x"});
    int calls = 0;
    std::thread::id callbackThread;
    std::thread::id pollingThread;
    int lateCalls = 0;
    // A thread of its own, so "the polling thread" cannot be confused with the test's main thread.
    std::thread poller([&] {
        pollingThread = std::this_thread::get_id();
        // This client is created, polled and destroyed on the one thread, so the fixture's client
        // is not shared between two.
        WebClient own;
        const auto request = own.Get(server.Url("/once"), 5);
        request->OnComplete([&](const WebRequest& done) {
            ++calls;
            callbackThread = std::this_thread::get_id();
            EXPECT_EQ(done.Text(), "x");
        });
        // A failed ASSERT returns from this lambda only, so the thread still ends and can be
        // joined.
        ASSERT_TRUE(PollUntilDone(own, *request));
        // The request has ended by now; a callback that ran again on later polls would raise the
        // count above 1.
        for (int i = 0; i < 5; ++i) own.Poll();
        request->OnComplete([&](const WebRequest&) { ++lateCalls; });  // already ended: called at once
    });
    // The variables written by the lambda are plain ones, so they may be read here only after the
    // join.
    poller.join();

    EXPECT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, pollingThread);
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(WebRequestTest, ThrowingCallbackIsLoggedAndOthersStillRun) {
    server.SetRoute("/a", {.status = 200, .body = "a"});
    engine::Log::ClearCapture();
    const auto first = client.Get(server.Url("/a"), 5);
    const auto second = client.Get(server.Url("/a"), 5);
    int laterCalls = 0;
    first->OnComplete([](const WebRequest&) { throw std::runtime_error("boom"); });
    // Registered after the one that throws, so it would be skipped if exceptions were caught
    // around the whole list of callbacks instead of around each one.
    first->OnComplete([&](const WebRequest&) { ++laterCalls; });
    // An int is not a std::exception: it passes a handler for that type and needs one that catches
    // everything, which has no message to log.
    second->OnComplete([](const WebRequest&) { throw 42; });
    second->OnComplete([&](const WebRequest&) { ++laterCalls; });
    ASSERT_TRUE(PollUntil(client, [&] { return first->IsDone() && second->IsDone(); }));

    EXPECT_EQ(laterCalls, 2);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "boom"));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "unknown exception"));
}

TEST_F(WebRequestTest, CallbackMayStartTheNextRequest) {
    server.SetRoute("/retry", {.status = 500});
    server.SetRoute("/ok", {.status = 200, .body = "fine"});
    std::shared_ptr<WebRequest> retry;
    const auto first = client.Get(server.Url("/retry"), 5);
    // This Get runs inside Poll, while the client is handing out an ended request, so the client
    // has to cope with a new request being added at that moment.
    first->OnComplete([&](const WebRequest&) { retry = client.Get(server.Url("/ok"), 5); });
    // The pointer is null until the first request has ended, so it is tested before it is used.
    ASSERT_TRUE(PollUntil(client, [&] { return retry && retry->IsDone(); }));

    EXPECT_EQ(first->Result(), WebResult::ProtocolError);
    EXPECT_EQ(retry->Text(), "fine");
}

TEST_F(WebRequestTest, DestroyedClientDropsPendingRequestsWithoutCallbacks) {
    server.SetRoute("/slow", {.status = 200, .delayMs = 2000});
    // Serves as a probe: each callback holds a copy, so the use count is 3 while both are
    // registered and falls back to 1 once both have been destroyed.
    auto captured = std::make_shared<int>(0);
    bool called = false;
    std::shared_ptr<WebRequest> pending;
    std::shared_ptr<WebRequest> offline;
    {
        WebClient shortLived;
        pending = shortLived.Get(server.Url("/slow"), 5);
        pending->OnComplete([&called, captured](const WebRequest&) { called = true; });
        // Makes sure that the first request is really in flight when the client goes. The second
        // one is made with the network off and never polled, so it is still waiting to be handed
        // out.
        ASSERT_TRUE(PollUntil(shortLived, [&] { return !server.Requests().empty(); }));
        shortLived.SetNetworkEnabled(false);
        offline = shortLived.Get(server.Url("/slow"), 5);
        offline->OnComplete([&called, captured](const WebRequest&) { called = true; });
    }

    EXPECT_FALSE(called);
    for (const auto& dropped : {pending, offline}) {
        // Both end as cancelled, even the one that the next poll would have ended because the
        // network is off.
        EXPECT_EQ(dropped->Result(), WebResult::ConnectionError);
        EXPECT_EQ(dropped->Error(), "cancelled");
    }
    EXPECT_EQ(captured.use_count(), 1);  // the dropped callbacks no longer hold what they captured
}

// A request whose holder goes is cancelled wherever it is: sent and waiting for its answer, waiting for
// the transport, or ended early by the network switch but not yet handed out.
TEST_F(WebRequestTest, AHeldRequestIsCancelledWhenItsHolderGoes) {
    // The delay of 60 s is longer than the 30 s time-out given below, so no answer can end a
    // request before it is cancelled.
    server.SetRoute("/slow", {.status = 200, .body = "late", .delayMs = 60000});
    struct Case {
        const char* name;
        bool reachesTheServer;
        bool networkOn;
    };
    for (const Case c : {Case{"in flight", true, true}, Case{"not yet sent", false, true}, Case{"network off", false, false}}) {
        SCOPED_TRACE(c.name);
        // The server's record grows over the rows, so each row counts from what is already there:
        // the second starts at 1, left by the first.
        const std::size_t received = server.Requests().size();
        client.SetNetworkEnabled(c.networkOn);
        bool called = false;
        const auto request = client.Get(server.Url("/slow"), 30);
        request->OnComplete([&called](const WebRequest&) { called = true; });
        {
            // The local pointer keeps the request alive after this scope, so it can still be
            // examined. Cancelling hangs on the end of the holder, not on the last reference.
            const engine::ScopedWebRequest held(client, request);
            if (c.reachesTheServer) {
                ASSERT_TRUE(PollUntil(client, [&] { return server.Requests().size() > received; }));
            }
            EXPECT_FALSE(held->IsDone());
        }
        // Checked before any further poll, so the cancelling must have happened when the holder
        // was destroyed.
        EXPECT_EQ(client.PendingCount(), 0u);
        EXPECT_EQ(request->Error(), "cancelled");
        // Gives a late callback or a late send the chance to show itself before both are ruled out
        // below.
        for (int i = 0; i < 20; ++i) client.Poll();
        EXPECT_FALSE(called);
        EXPECT_EQ(server.Requests().size(), received + (c.reachesTheServer ? 1 : 0));
    }
    client.SetNetworkEnabled(true);
}

}  // namespace
