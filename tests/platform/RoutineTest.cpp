/*
 * Checks when routines and delayed calls run, pause and die as a scripted world steps through
 * frames of 0.1 s. Each small coroutine writes its progress to a shared trace with the current
 * frame number, and a test starts it on a host component, advances the world and compares the
 * trace. A routine runs up to its first wait as soon as it starts, which is why first steps carry
 * frame 0. Other tests stop, deactivate or destroy the owner and check that the coroutine frame is
 * gone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "support/TestWorld.h"

using engine::Component;
using engine::GameObject;
using engine::Routine;

namespace {

class Host : public Component {};

// Records the frame at which each step ran.
struct Trace {
    // Entries read like "b@1", so comparing the whole vector checks both the order of the steps
    // and their frames.
    std::vector<std::string> steps;
    void Mark(const std::string& s) { steps.push_back(s + "@" + std::to_string(engine::Time::FrameCount())); }
};

Routine ScaledWait(Trace* trace, float seconds) {
    trace->Mark("begin");
    co_await engine::WaitForSeconds(seconds);
    trace->Mark("end");
}

Routine RealWait(Trace* trace, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    trace->Mark("real");
}

Routine FrameSteps(Trace* trace) {
    trace->Mark("a");
    co_await engine::NextFrame();
    trace->Mark("b");
    co_await engine::EndOfFrame();
    trace->Mark("eof");
    co_await engine::NextFrame();
    trace->Mark("c");
}

// Takes a pointer so that each test of the condition sees the caller's current value; the flag
// must outlive the wait.
Routine Until(Trace* trace, const bool* flag) {
    co_await engine::WaitUntil([flag] { return *flag; });
    trace->Mark("flag");
}

// Sets its flag when its frame is destroyed, so a test can see that a stopped routine is gone.
struct Sentinel {
    // Shared with the test, so the flag can still be read after the coroutine frame is gone.
    std::shared_ptr<bool> destroyed;
    ~Sentinel() { *destroyed = true; }
};

Routine Guarded(std::shared_ptr<bool> destroyed, Trace* trace) {
    // A local of the coroutine lives in its frame across the wait, so destroying the suspended
    // routine runs this destructor without reaching the mark below.
    Sentinel sentinel{std::move(destroyed)};
    co_await engine::WaitForSeconds(1.0f);
    trace->Mark("resumed");
}

Routine Child(Trace* trace) {
    trace->Mark("child");
    co_await engine::NextFrame();
    trace->Mark("child-done");
}

Routine Parent(Trace* trace) {
    co_await Child(trace);
    trace->Mark("parent");
}

class RoutineTest : public ::testing::Test {
protected:
    // Members initialise in this order: the object needs the world's scene, and the host needs the
    // object.
    testsupport::TestWorld world{0.1f};
    GameObject* object = world.scene().CreateObject("host");
    Host* host = object->AddComponent<Host>();
    Trace trace;
};

}  // namespace

TEST_F(RoutineTest, ScaledWaitFollowsTimeScaleAndRealWaitDoesNot) {
    engine::Time::SetTimeScale(0.5f);
    host->StartCoroutine(ScaledWait(&trace, 0.5f));
    host->StartCoroutine(RealWait(&trace, 0.5f));
    world.Frames(12);
    // 0.5 s real at 0.1 s a frame: frame 5; 0.5 s scaled at 0.05 s a frame: frame 10.
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"begin@0", "real@5", "end@10"}));
}

TEST_F(RoutineTest, FrameAndEndOfFrameWaits) {
    host->StartCoroutine(FrameSteps(&trace));
    world.Frames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"a@0", "b@1", "eof@1", "c@2"}));
}

TEST_F(RoutineTest, WaitUntilTestsOnceAFrame) {
    bool flag = false;
    host->StartCoroutine(Until(&trace, &flag));
    world.Frames(2);
    EXPECT_TRUE(trace.steps.empty());
    flag = true;
    world.Frame();
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"flag@3"}));
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeItsCaller) {
    host->StartCoroutine(Parent(&trace));
    // The parent resumes in the frame its child ends, so both mark frame 1; an extra frame's delay
    // would show as parent@2.
    world.Frames(2);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"child@0", "child-done@1", "parent@1"}));
}

TEST_F(RoutineTest, StoppedWhileWaitingIsDestroyedAtOnceAndNeverResumed) {
    auto destroyed = std::make_shared<bool>(false);
    auto handle = host->StartCoroutine(Guarded(destroyed, &trace));
    EXPECT_TRUE(host->IsRunning(handle));
    world.Frame();
    host->StopCoroutine(handle);
    // Checked before another frame passes, so the destruction must happen within the stop call
    // itself.
    EXPECT_TRUE(*destroyed);
    EXPECT_FALSE(host->IsRunning(handle));
    // Two seconds, well past the 1 s wait, so a surviving routine would have left its mark.
    world.Frames(20);
    EXPECT_TRUE(trace.steps.empty());
}

TEST_F(RoutineTest, OwnerRemovedOrDeactivatedWhileWaitingKillsItsRoutines) {
    auto onDeactivate = std::make_shared<bool>(false);
    host->StartCoroutine(Guarded(onDeactivate, &trace));
    object->SetActive(false);
    EXPECT_TRUE(*onDeactivate);

    // Needed because an inactive object refuses to start routines.
    object->SetActive(true);
    auto onDestroy = std::make_shared<bool>(false);
    host->StartCoroutine(Guarded(onDestroy, &trace));
    GameObject::Destroy(object);
    world.Frame();
    EXPECT_TRUE(*onDestroy);
    EXPECT_EQ(world.scene().RunningRoutineCount(), 0u);
    world.Frames(20);
    EXPECT_TRUE(trace.steps.empty());
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectDoesNothing) {
    object->SetActive(false);
    EXPECT_FALSE(host->StartCoroutine(FrameSteps(&trace)));
    EXPECT_TRUE(trace.steps.empty());
}

namespace {
Routine StopsItself(Host* host, Trace* trace) {
    trace->Mark("before");
    co_await engine::NextFrame();
    host->StopAllCoroutines();  // its own frame stays valid until it suspends
    trace->Mark("after-stop");
    co_await engine::NextFrame();
    trace->Mark("never");
}
}  // namespace

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    host->StartCoroutine(StopsItself(host, &trace));
    // The third frame is the one in which a surviving routine would mark "never".
    world.Frames(3);
    EXPECT_EQ(trace.steps, (std::vector<std::string>{"before@0", "after-stop@1"}));
}

namespace {
class Caller : public Component {
public:
    int calls = 0;
    void Awake() override { DefineMessage("Ping", [this] { ++calls; }); }
};
}  // namespace

TEST_F(RoutineTest, DelayedCallsRunOnceAndCanBeCancelled) {
    auto* caller = object->AddComponent<Caller>();
    // Two frames reach only 0.2 s; the third reaches 0.3 s and makes the call.
    caller->Invoke("Ping", 0.25f);
    EXPECT_TRUE(caller->IsInvoking("Ping"));
    world.Frames(2);
    EXPECT_EQ(caller->calls, 0);
    world.Frames(1);
    EXPECT_EQ(caller->calls, 1);
    world.Frames(5);
    EXPECT_EQ(caller->calls, 1);
    EXPECT_FALSE(caller->IsInvoking("Ping"));

    caller->Invoke("Ping", 0.1f);
    caller->CancelInvoke("Ping");
    world.Frames(5);
    EXPECT_EQ(caller->calls, 1);

    caller->Invoke("Ping", 0.1f);
    GameObject::Destroy(object);
    world.Frames(5);
    // Asks the scene, since the caller was destroyed along with its object.
    EXPECT_EQ(world.scene().PendingInvokeCount(), 0u);
}
