/*
 * Runs engines on temporary folders and checks scene switches, callbacks posted to the main
 * thread, service teardown, pausing, settings and what state ends with an engine. Scene builders
 * are registered under a build index and fill the scene when it is opened. LoadSceneAsync, Post
 * and Destroy only queue their work, which takes effect in a later Frame, so the number and order
 * of Frame calls are part of what is tested. Failures that do not stop the engine are looked up in
 * the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/SortingLayer.h"
#include "support/TempFolder.h"

namespace {

// Counts the lifecycle calls that reach a component. Only entering pause and losing focus are
// counted; resuming or regaining focus adds 0, so a pause followed by a resume leaves pauses at 1.
class Counter : public engine::Component {
public:
    int updates = 0;
    int pauses = 0;
    int focusLosses = 0;
    void Update() override { ++updates; }
    void OnApplicationPause(bool paused) override { pauses += paused ? 1 : 0; }
    void OnApplicationFocus(bool focused) override { focusLosses += focused ? 0 : 1; }
};

}  // namespace

TEST(Engine, CarriedObjectsSurviveASceneSwitchAndOthersGo) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    engine::GameObject* kept = nullptr;
    engine.scenes().Register(0, "Loader", [&](engine::Scene& scene) {
        kept = scene.CreateObject("Sound");
        engine::SceneManager::CarryOver(kept);
        scene.CreateObject("LoaderOnly");
    });
    engine.scenes().Register(1, "Game", [](engine::Scene& scene) { scene.CreateObject("GameManager"); });

    engine.scenes().LoadScene(0);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Loader");

    auto operation = engine.scenes().LoadSceneAsync(1);
    ASSERT_TRUE(operation);
    // With activation withheld, the load stops at 0.9 and Loader stays the active scene through
    // all ten frames. Setting the flag back lets the next single frame finish the switch.
    operation->allowSceneActivation = false;
    for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    operation->allowSceneActivation = true;
    engine.Frame(1 / 60.f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Game");
    // Compares addresses: the carried object itself must move to the new scene, since a recreated
    // one of the same name would leave kept dangling.
    EXPECT_EQ(engine.scene().Find("Sound"), kept);
    EXPECT_EQ(engine.scene().Find("LoaderOnly", true), nullptr);
    EXPECT_NE(engine.scene().Find("GameManager"), nullptr);

    // An index with no registered scene yields a null operation and an error line, so callers have
    // to check the result before using it.
    EXPECT_EQ(engine.scenes().LoadSceneAsync(7), nullptr);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "build index 7"));
}

TEST(Engine, PostedCallbacksRunOnTheMainThreadGuarded) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    engine::Lifetime owner;
    int ran = 0;
    std::thread worker([&] {
        // The first callback throws on purpose. The engine must catch and log it, then still run
        // the second one, or ran would stay 0.
        engine.mainThread().Post(owner.Token(), [] { throw std::runtime_error("boom"); });
        engine.mainThread().Post(owner.Token(), [&] { ++ran; });
    });
    // Joining first means both callbacks are queued before ran is read. It is still 0 because Post
    // does not run anything on the calling thread, and that is also why a plain int is enough
    // here.
    worker.join();
    EXPECT_EQ(ran, 0);
    engine.Frame(1 / 60.f);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "boom"));
}

TEST(Engine, ACallbackWhoseOwnerIsGoneIsDroppedAndPausedGamesStillDrain) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    engine::GameObject* object = engine.scene().CreateObject("Listener");
    auto* gone = object->AddComponent<Counter>();
    auto* kept = engine.scene().CreateObject("Kept")->AddComponent<Counter>();
    // The token is taken while the component lives and is used again after it has been destroyed,
    // when gone itself must no longer be dereferenced.
    const engine::OwnerToken goneToken = gone->LifetimeToken();
    int goneRan = 0;
    int keptRan = 0;
    engine.mainThread().Post(goneToken, [&] { ++goneRan; });
    engine.mainThread().Post(kept->LifetimeToken(), [&] { ++keptRan; });
    engine::GameObject::Destroy(object);
    engine.Frame(1 / 60.f);  // the destroyed component goes at the end of this frame
    // The owner is gone by now, so this callback is dropped in the next frame and goneRan stays at
    // 1.
    engine.mainThread().Post(goneToken, [&] { ++goneRan; });
    engine.Frame(1 / 60.f);
    EXPECT_EQ(goneRan, 1);  // posted before the component went and drained while it still lived
    EXPECT_EQ(keptRan, 1);

    // Pausing stops component updates but not the callback queue, so work arriving from other
    // threads is still delivered.
    engine.SetPaused(true);
    engine.mainThread().Post(kept->LifetimeToken(), [&] { ++keptRan; });
    engine.Frame(1 / 60.f);
    EXPECT_EQ(keptRan, 2);
}

TEST(Engine, ServicesAreReplacedInTheirSlotAndGoDownInReverseOrder) {
    // Static because the destructors of the local structs can use it only then; an automatic
    // variable is out of their reach. It keeps its contents if the test is repeated in one
    // process, hence the clear below.
    static std::vector<std::string> order;
    struct First {
        ~First() { order.push_back("first"); }
    };
    struct Second {
        ~Second() { order.push_back("second"); }
    };
    order.clear();
    {
        engine::ServiceRegistry registry;
        registry.Install(std::make_unique<First>());
        registry.Install(std::make_unique<Second>());
        registry.Install(std::make_unique<First>());  // the old one goes at once; the slot stays first
        EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    }
    // Replacing First wrote the leading "first". The registry then goes down from the last slot to
    // the first: Second, then the new First, which kept the slot of the old one. Had it been
    // appended instead, the result would be first, first, second.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second", "first"}));
}

TEST(Engine, PauseStopsUpdatesAndLifecycleReachesComponents) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    auto* counter = engine.scene().CreateObject("c")->AddComponent<Counter>();
    engine.Frame(0.1f);
    engine.SetPaused(true);
    engine.Frame(0.1f);
    engine.SetPaused(false);
    engine.SetFocused(false);
    engine.Frame(0.1f);
    // The first and third frames update and the paused second one does not, which gives 2. Losing
    // focus alone does not stop updates.
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->pauses, 1);
    EXPECT_EQ(counter->focusLosses, 1);
}

TEST(Engine, SettingsMergeDeepAndTypedReadsFallBack) {
    nlohmann::json base = {{"ads", {{"fill", 1.0}, {"latency", 0.5}}}, {"name", "x"}};
    // Nested objects merge key by key: fill is overwritten with 0.0, its neighbour latency
    // survives, and the unknown key extra is added.
    engine::MergeSettings(base, {{"ads", {{"fill", 0.0}}}, {"extra", true}});
    EXPECT_EQ(base["ads"]["fill"], 0.0);
    EXPECT_EQ(base["ads"]["latency"], 0.5);
    EXPECT_EQ(base["extra"], true);

    testsupport::TempFolder dir;
    engine::Engine engine({dir.path(), base});
    EXPECT_EQ(engine::Setting<double>("/ads/latency", 9.0), 0.5);
    EXPECT_EQ(engine::Setting<double>("/ads/missing", 9.0), 9.0);
    // The value is the string "x", so a read as int gives the fallback 3 and logs a warning naming
    // the path.
    EXPECT_EQ(engine::Setting<int>("/name", 3), 3);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "/name"));
}

TEST(Engine, OpeningTheFirstSceneFollowsTheSceneItOpensAtOnce) {
    testsupport::TempFolder dir;
    engine::Engine engine({dir.path()});
    engine.scenes().Register(0, "Loader", [&](engine::Scene& scene) {
        engine::SceneManager::CarryOver(scene.CreateObject("Music"));
        // Requested while Loader is still being built. Open has to notice this and go on to Game
        // before it returns, still carrying Music over.
        engine.scenes().LoadScene(1);
    });
    engine.scenes().Register(1, "Game", [](engine::Scene& scene) { scene.CreateObject("Level"); });
    engine.scenes().Open(engine.scene(), 0);
    EXPECT_EQ(engine.scenes().ActiveSceneName(), "Game");  // before any frame
    EXPECT_NE(engine.scene().Find("Music"), nullptr);
    EXPECT_NE(engine.scene().Find("Level"), nullptr);
}

// Resources still arriving hold a switch, whether the first scene opens the next at once or a later
// frame does, with one log line per wait; once they are in, the switch happens at the next chance.
TEST(Engine, ASceneSwitchWaitsForResourcesStillArriving) {
    struct Case {
        const char* how;
        bool atOnce;  // the first scene loads the next while it is being opened
    };
    for (const Case& c : {Case{"a later frame", false}, Case{"at once", true}}) {
        SCOPED_TRACE(c.how);
        testsupport::TempFolder dir;
        engine::Engine engine({dir.path()});
        bool arriving = true;
        // The predicate reads arriving by reference, so changing the variable further down is
        // enough to release the switch.
        engine.scenes().HoldSwitchWhile([&] { return arriving; });
        engine.scenes().Register(0, "Loader", [&](engine::Scene&) {
            if (c.atOnce) engine.scenes().LoadScene(1);
        });
        engine.scenes().Register(1, "Game", [](engine::Scene&) {});
        // Only lines written after this mark are counted. Both passes log the same text, so
        // without it the second pass could count the line of the first.
        uint64_t mark = engine::Log::WrittenCount();
        engine.scenes().Open(engine.scene(), 0);
        // In the other case the builder has already asked for scene 1, and the request is waiting.
        if (!c.atOnce) {
            ASSERT_TRUE(engine.scenes().LoadSceneAsync(1));
        }
        for (int i = 0; i < 10; ++i) engine.Frame(1 / 60.f);
        EXPECT_EQ(engine.scenes().ActiveSceneName(), "Loader");
        const auto lines = engine::Log::CapturedSince(mark);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const engine::LogEntry& line) { return line.text == "Scene Game waits for its resources to arrive"; }),
                  1);
        arriving = false;
        engine.Frame(1 / 60.f);
        EXPECT_EQ(engine.scenes().ActiveSceneName(), "Game");
    }
}

// What the backend and the game set on one engine — the screen's size, the pointer, the draw layers —
// stays with it: the next engine of the process starts afresh.
TEST(Engine, TheScreenThePointerAndTheLayersBelongToTheirEngine) {
    testsupport::TempFolder dir;
    {
        engine::Engine first({dir / "first"});
        engine::Screen::SetSize(100, 200);
        engine::Input::BeginFrame(true, {5, 5});
        engine::SortingLayer::Register("OnlyInTheFirst");
        ASSERT_TRUE(engine::Input::GetMouseButton(0));
    }
    engine::Engine second({dir / "second"});
    EXPECT_EQ(engine::Screen::width(), 540);
    EXPECT_EQ(engine::Screen::height(), 960);
    EXPECT_FALSE(engine::Input::GetMouseButton(0));
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3{});
    EXPECT_EQ(engine::SortingLayer::Names(), std::vector<std::string>{"Default"});
}
