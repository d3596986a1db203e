/*
 * Runs animations frame by frame in a test world and checks when notifications fire, which values
 * the tracks write and when playback ends. The fixture puts a Listener beside the Animation; it
 * logs each notification with the number of frames since Play, so the tests compare whole lists of
 * name@frame strings. A frame advances 1/60 s, so a time in seconds times 60 gives the expected
 * frame. The count is relative to playedAt, which has to be set whenever playback starts. The last
 * test reads clips from JSON and needs no world.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Animation.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "support/TestWorld.h"

using engine::Animation;
using engine::AnimationClip;
using engine::AnimationCurve;
using engine::Component;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::PlayMode;
using engine::Time;
using engine::WrapMode;
using nlohmann::json;

namespace {

// Notes the frame (counted from Play) of every notification it receives.
class Listener : public Component {
public:
    // Handlers are found by name at run time, so a notification named otherwise is not noted here.
    // The lambda copies the name pointer, which stays valid after the loop because it points at a
    // string literal.
    void Awake() override {
        for (const char* name : {"Begin", "Mark", "End"}) {
            DefineMessage(name, [this, name] { heard.push_back(fmt::format("{}@{}", name, FrameSincePlay())); });
        }
    }
    int64_t FrameSincePlay() const { return Time::FrameCount() - playedAt; }
    int64_t playedAt = 0;
    std::vector<std::string> heard;
};

// Gives a clip without events or curves; callers add them afterwards. The length passed here is a
// starting value, since SetCurve raises it when a curve ends later.
std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float length, WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->length = length;
    clip->wrapMode = mode;
    return clip;
}

class AnimationTest : public ::testing::Test {
protected:
    // Both components sit on the same object, because that is where the animation delivers its
    // notifications.
    void SetUp() override {
        object = world.scene().CreateObject("figure");
        listener = object->AddComponent<Listener>();
        anim = object->AddComponent<Animation>();
    }
    // Registers the clip under its own name and notes the frame count before playing, so the next
    // frame counts as 1. A failed ASSERT_TRUE ends this helper but not the calling test.
    void Play(const std::shared_ptr<AnimationClip>& clip) {
        anim->AddClip(clip, clip->name);
        listener->playedAt = Time::FrameCount();
        ASSERT_TRUE(anim->Play(clip->name));
    }

    testsupport::TestWorld world;
    GameObject* object = nullptr;
    Listener* listener = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, OnceClipFiresEachNotificationOnceOnTheFrameThatCrossesIt) {
    auto clip = MakeClip("Solve", 1.0f, WrapMode::Once);
    // The events are added latest first, yet they must fire in time order.
    clip->AddEvent({1.0f, "End"});
    clip->AddEvent({0.4f, "Mark"});
    clip->AddEvent({0.0f, "Begin"});
    Play(clip);
    // After 59 steps the time is 59/60, just short of the length, so the clip still plays; step 60
    // fires "End" and stops it. The five frames after that would show a notification fired twice.
    world.Frames(59);
    EXPECT_TRUE(anim->isPlaying());
    world.Frames(5);
    // 24 steps of 1/60 reach 0.4, 60 reach the end; the first frame after Play is already one step in.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Begin@1", "Mark@24", "End@60"}));
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FALSE(anim->IsPlaying("Solve"));
}

TEST_F(AnimationTest, PlayInsideAFrameStartsAtZeroThereWhateverTheComponentOrder) {
    auto clip = MakeClip("Solve", 1.0f, WrapMode::Once);
    clip->AddEvent({0.0f, "Begin"});
    clip->AddEvent({0.05f, "Mark"});
    anim->AddClip(clip, "Solve");
    world.Frame();
    // Calls Play from inside its own Update. Clearing the target afterwards limits it to one call,
    // so later frames do not start the clip again.
    struct Starter : Component {
        Animation* target = nullptr;
        void Update() override {
            if (target) target->Play("Solve");
            target = nullptr;
        }
    };
    object->AddComponent<Starter>()->target = anim;  // updates after the animation
    world.Frame();                                    // plays once the animation has updated
    // The base is the frame in which Play ran, so the following frame counts as 1. Had the clip
    // already advanced in the frame of the Play, "Mark" would come at 2 instead of 3.
    listener->playedAt = Time::FrameCount();
    world.Frames(5);
    // The same times as a Play before the animation's update: three steps reach 0.05.
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Begin@1", "Mark@3"}));
}

TEST_F(AnimationTest, LoopWrapsAndFiresOncePerPass) {
    auto clip = MakeClip("Pulse", 0.5f, WrapMode::Loop);
    clip->AddEvent({0.0f, "Begin"});
    clip->AddEvent({0.25f, "Mark"});
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 0.5f, 1));
    Play(clip);
    // 1.3 s is 78 frames and a pass is 30, so passes start at 0, 30 and 60, and "Mark" follows 15
    // frames into each. The next "Begin" would come at 90.
    world.Seconds(1.3f);
    EXPECT_EQ(listener->heard,
              (std::vector<std::string>{"Begin@1", "Mark@15", "Begin@30", "Mark@45", "Begin@60", "Mark@75"}));
    EXPECT_TRUE(anim->isPlaying());
    // The state's time runs on across passes instead of wrapping: it reads 1.3, while the curve is
    // sampled at 0.3 and, rising by 2 per second, gives 0.6.
    EXPECT_NEAR(anim->GetState("Pulse")->time, 1.3, 1e-4);
    EXPECT_NEAR(object->transform().localPosition.x, 0.6f, 1e-3f);  // 0.3 s into the third pass
}

TEST_F(AnimationTest, NotificationsLaterThanTheLengthFireWhenPlaybackReachesThem) {
    auto once = MakeClip("Short", 0.4f, WrapMode::Once);
    once->SetCurve("", "localScale.y", AnimationCurve::Linear(0, 1, 0.4f, 2));
    // The event lies 0.6 s past the clip's length. A Once clip has to stay in play until it has
    // fired, or "End" would be lost.
    once->AddEvent({1.0f, "End"});
    Play(once);
    world.Frames(59);
    EXPECT_TRUE(listener->heard.empty());
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(object->transform().localScale.y, 2.0f);  // holding the last pose
    world.Frame();
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"End@60"}));
    EXPECT_FALSE(anim->isPlaying());

    // The same listener hears the second clip, so what it noted for the first must go.
    listener->heard.clear();
    auto loop = MakeClip("Spin", 0.5f, WrapMode::Loop);
    loop->AddEvent({1.0f, "Mark"});
    Play(loop);
    // The event's time is two passes in, so it first fires at frame 60. From there it fires once
    // for every pass of 30 frames, at 90 and 120.
    world.Frames(125);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Mark@60", "Mark@90", "Mark@120"}));
}

TEST_F(AnimationTest, PingPongFiresOnTheWayBackAndTurnsOnce) {
    auto clip = MakeClip("Swing", 0.5f, WrapMode::PingPong);
    clip->AddEvent({0.5f, "End"});
    clip->AddEvent({0.1f, "Mark"});
    clip->AddEvent({0.0f, "Begin"});
    Play(clip);
    // One way takes 30 frames. "Mark" at 0.1 s is crossed at 6, on the way back at 60 - 6 = 54,
    // and on the next way out at 66. "End" and "Begin" sit on the turning points at 30 and 60 and
    // must fire once there, not once for each direction.
    world.Seconds(1.15f);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Begin@1", "Mark@6", "End@30", "Mark@54", "Begin@60",
                                                         "Mark@66"}));
}

TEST_F(AnimationTest, ClampForeverHoldsTheEndAndKeepsPlaying) {
    auto clip = MakeClip("Hold", 0.1f, WrapMode::ClampForever);
    clip->AddEvent({0.1f, "End"});
    clip->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, 0, 0.1f, 2));
    Play(clip);
    // The clip reaches its end at frame 6; the 24 frames after it must neither repeat "End" nor
    // end the playback.
    world.Frames(30);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"End@6"}));
    EXPECT_TRUE(anim->isPlaying());
    EXPECT_FLOAT_EQ(object->transform().localPosition.y, 2.0f);
}

TEST_F(AnimationTest, TracksDriveTransformsColoursAndFillOnTheObjectAndNamedChildren) {
    // The inner call runs first and makes the parent, so Star is a grandchild that the tracks
    // reach by the path "Figure/Star". An empty path means the animated object itself.
    GameObject* star = world.scene().CreateObject("Star", world.scene().CreateObject("Figure", object));
    auto* sprite = star->AddComponent<engine::SpriteRenderer>();
    auto* bar = world.scene().CreateObject("Bar", object)->AddComponent<engine::Image>();
    auto clip = MakeClip("Show", 0.0f, WrapMode::Once);
    clip->SetCurve("", "localScale.x", AnimationCurve::Linear(0, 1, 1, 3));
    clip->SetCurve("", "localEulerAngles.z", AnimationCurve::Linear(0, 0, 1, 90));
    clip->SetCurve("Figure/Star", "color.a", AnimationCurve::Linear(0, 0, 0.5f, 1));
    clip->SetCurve("Bar", "fillAmount", AnimationCurve::Linear(0, 0, 2, 1));
    // The clip began with length 0 and has grown to the end of its longest curve, the fillAmount
    // one.
    EXPECT_FLOAT_EQ(clip->length, 2.0f);
    Play(clip);
    // At 0.5 s the curves give 1 + 0.5 · 2 = 2 for the scale, 45 degrees, full alpha and 0.5 / 2 =
    // 0.25 for the fill.
    world.Seconds(0.5f);
    EXPECT_NEAR(object->transform().localScale.x, 2.0f, 1e-3f);
    EXPECT_NEAR(object->transform().localEulerAngles.z, 45.0f, 1e-2f);
    EXPECT_NEAR(sprite->color.a, 1.0f, 1e-3f);
    EXPECT_NEAR(bar->fillAmount, 0.25f, 1e-3f);

    Log::ClearCapture();
    // Both bad tracks join the clip while it is playing, one naming an absent child and one an
    // unknown property. They share a single warning.
    clip->SetCurve("Nobody", "localScale.y", AnimationCurve::Linear(0, 0, 1, 1));
    clip->SetCurve("", "colour.a", AnimationCurve::Linear(0, 0, 1, 1));
    world.Frames(3);
    EXPECT_EQ(Log::Captured().size(), 1u);  // one warning per play, not per frame
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "clip 'Show' has tracks whose object or property is missing"));
}

TEST_F(AnimationTest, PlayModesStopOthersAndPlayingAgainDoesNotRewind) {
    auto a = MakeClip("A", 1, WrapMode::Loop);
    auto b = MakeClip("B", 1, WrapMode::Loop);
    auto c = MakeClip("C", 1, WrapMode::Loop);
    anim->AddClip(a, "A");
    anim->AddClip(b, "B");
    anim->AddClip(c, "C");
    // The default mode stops states on the same layer. With C moved to layer 1, playing B ends A
    // and leaves C running.
    anim->GetState("C")->layer = 1;
    anim->Play("A");
    anim->Play("C");
    anim->Play("B");  // same layer as A
    EXPECT_FALSE(anim->IsPlaying("A"));
    EXPECT_TRUE(anim->IsPlaying("B"));
    EXPECT_TRUE(anim->IsPlaying("C"));
    // Ten frames take B to about 0.167 s. Playing it again with StopAll must stop C but leave B's
    // time where it is, hence the check for more than 0.1.
    world.Frames(10);
    anim->Play("B", PlayMode::StopAll);
    EXPECT_FALSE(anim->IsPlaying("C"));
    EXPECT_GT(anim->GetState("B")->time, 0.1);

    Log::ClearCapture();
    EXPECT_FALSE(anim->Play("Nope"));
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "The animation state Nope could not be played"));
}

TEST_F(AnimationTest, DefaultClipPlaysWhenEnabledAndStopsWhenHidden) {
    auto clip = MakeClip("Idle", 1, WrapMode::Loop);
    clip->AddEvent({0.0f, "Begin"});
    // The object is hidden while the clip is assigned, so that activating it, the moment the
    // default clip starts, already finds one.
    object->SetActive(false);
    anim->clip = clip;
    object->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("Idle"));
    world.Frame();
    object->SetActive(false);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(AnimationTest, ANotificationReachesEveryComponentAndMayStopThePlayback) {
    auto clip = MakeClip("Solve", 1, WrapMode::Once);
    clip->AddEvent({0.1f, "Mark"});
    // Both events share one time, so they fall due in the same frame and fire in the order they
    // were added.
    clip->AddEvent({0.1f, "End"});
    auto* second = object->AddComponent<Listener>();
    // Stops the playback in the middle of that frame's notifications. The first listener still
    // hears "Mark", while the pending "End" has to be dropped.
    second->DefineMessage("Mark", [this] { anim->Stop(); });
    Play(clip);
    world.Frames(20);
    EXPECT_EQ(listener->heard, (std::vector<std::string>{"Mark@6"}));  // "End" never came
    EXPECT_FALSE(anim->isPlaying());

    Log::ClearCapture();
    auto unheard = MakeClip("Quiet", 0.1f, WrapMode::Once);
    unheard->AddEvent({0.0f, "Whisper"});
    Play(unheard);
    world.Frame();
    EXPECT_TRUE(Log::Contains(LogLevel::Warning, "AnimationEvent 'Whisper' on animation 'Quiet' has no receiver!"));
}

TEST(AnimationClip, ReadsJsonAndRefusesBadDocuments) {
    auto clip = AnimationClip::FromJson(json::parse(R"({
        "name": "Complete", "length": 2.5, "wrapMode": "Loop",
        "events": [{"time": 1, "functionName": "AnimationEvent"}],
        "curves": [{"path": "Figure", "property": "localScale.x",
                    "keys": [{"time": 0, "value": 1}, {"time": 3, "value": 2}]}]
    })"), "L1");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "Complete");
    EXPECT_EQ(clip->wrapMode, WrapMode::Loop);
    EXPECT_FLOAT_EQ(clip->length, 3.0f);  // grown to the curve's end
    ASSERT_EQ(clip->events().size(), 1u);
    EXPECT_EQ(clip->events()[0].functionName, "AnimationEvent");
    ASSERT_EQ(clip->tracks().size(), 1u);
    EXPECT_EQ(clip->tracks()[0].path, "Figure");

    // Among the faults are an unknown wrap mode, a negative length, a name that is no string, an
    // event without a function name and a curve without keys. Each must give null and an error
    // carrying the label "L1" that was passed in, which tells the reader of the log which document
    // failed.
    for (const char* bad : {R"([])", R"({"wrapMode": "Forever"})", R"({"length": -1})", R"({"name": 3})",
                            R"({"events": [{"time": 1}]})", R"({"events": {}})",
                            R"({"curves": [{"property": "localScale.x"}]})",
                            R"({"curves": [{"property": "alpha", "keys": [{"value": 1}]}]})"}) {
        Log::ClearCapture();
        EXPECT_EQ(AnimationClip::FromJson(json::parse(bad), "L1"), nullptr) << bad;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "in L1")) << bad;
    }
}

}  // namespace
