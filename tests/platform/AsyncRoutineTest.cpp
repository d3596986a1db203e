/*
 * Runs a coroutine that awaits a web request to a local server and then a scene load, while the
 * test turns the frame loop by hand. The coroutine leaves the fetched text and its thread id on a
 * component, where the test reads them after the loop.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"

namespace {

class Fetcher : public engine::Component {
public:
    std::string text;
    std::thread::id resumedOn;
};

// A web request and a scene load awaited from a timed sequence, resumed by the frame loop.
engine::Routine FetchThenLoad(Fetcher* fetcher, std::string url) {
    // The url is a by-value parameter, so the coroutine keeps its own copy. A reference would
    // dangle after the first wait, because the caller passes a temporary.
    auto request = engine::Engine::Get().web().Get(url, 5);
    co_await engine::WaitFor(request);
    fetcher->text = request->Text();
    fetcher->resumedOn = std::this_thread::get_id();
    co_await engine::WaitFor(engine::Engine::Get().scenes().LoadSceneAsync(1));
}

}  // namespace

TEST(AsyncRoutine, WebRequestsAndSceneLoadsResumeTheSequenceOnTheMainThread) {
    testsupport::TempFolder dir;
    testsupport::LoopbackHttpServer server;
    server.SetRoute("/rates.json", {.status = 200, .body = "{\"EUR\": 1.0}"});
    engine::Engine engine({dir.path()});
    engine.scenes().Register(1, "Game", [](engine::Scene& scene) { scene.CreateObject("Loaded"); });
    engine::GameObject* holder = engine.scene().CreateObject("Fetcher");
    // The awaited load replaces the scene. Without the carry-over the component, its coroutine and
    // the results checked below would go with the old one.
    engine::SceneManager::CarryOver(holder);
    auto* fetcher = holder->AddComponent<Fetcher>();
    fetcher->StartCoroutine(FetchThenLoad(fetcher, server.Url("/rates.json")));

    // The request needs real time, so the loop sleeps a little between frames, and the deadline
    // turns a hang into a failed check.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!engine.scene().Find("Loaded") && std::chrono::steady_clock::now() < deadline) {
        engine.Frame(1 / 60.f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(fetcher->text, "{\"EUR\": 1.0}");
    EXPECT_EQ(fetcher->resumedOn, std::this_thread::get_id());
    EXPECT_NE(engine.scene().Find("Loaded"), nullptr);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Game");
}
