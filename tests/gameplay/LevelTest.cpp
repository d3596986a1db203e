/*
 * Places levels in a test world and follows them from their first state through solving to the
 * completion event, stepping frames to let time pass. On a solve, SetIsCompleted swaps the
 * pictures and NotifyComplete starts the wait that ends in OnCompleteClip. With an animation, a
 * notification sits on one clip at its length held between 1 and 3 s, and the event follows 0.35 s
 * later; without one it comes after 0.5 s. Other tests cover the draw area, the choice of the
 * notified clip, who may raise events, and the preview drawing.
 */
#include "gameplay/Level.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/AnimationEventHandler.h"
#include "gameplay/Drawer.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/StrokeReferee.h"
#include "platform/engine/Animation.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Time.h"
#include "support/LevelDocument.h"
#include "support/TestWorld.h"

using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::Time;
using engine::Vector2;
using nlohmann::json;
using testsupport::LevelDocument;

namespace {

// Time tolerances are written in frames, as events are noticed only when a frame runs: 1.5 frames
// are 25 ms.
constexpr float kFrame = 1.0f / 60.0f;

// Whether code outside the event's owner can raise it with these arguments.
template <typename Event, typename... Args>
concept RaisableFromOutside = requires(const Event& event, Args... args) { event.Invoke(args...); };

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Some tests end by expecting that no error was logged, so lines from earlier tests have
        // to go first.
        Log::ClearCapture();
        LevelTemplate::Register();
    }

    // The callers check for null before they use the result.
    Level* Place(const LevelDocument& document) {
        return Level::Instantiate(document.Template(), world.scene());
    }

    // What the game flow does on a solving stroke; the seconds until OnCompleteClip, or -1 if it never came.
    double SecondsToCompleteClip(Level* level, float giveUp = 10.0f) {
        // A negative value means that the event has not come yet. It keeps the wait going, and
        // after giveUp seconds it turns into the result -1.
        double firedAt = -1.0;
        level->OnCompleteClip.AddListener([&firedAt] { firedAt = Time::TimeAsDouble(); });
        world.Frame();
        // Read after the frame above and right before the solve, so that frame is not part of the
        // measured time.
        const double solvedAt = Time::TimeAsDouble();
        level->SetIsCompleted(true);
        // The waiting loop ends at the first event, so the repeats of a looping clip do not shift
        // the result.
        level->NotifyComplete();
        while (firedAt < 0.0 && Time::TimeAsDouble() < solvedAt + giveUp) world.Frame();
        return firedAt < 0.0 ? -1.0 : firedAt - solvedAt;
    }

    // Square(2) leaves a full unit between the points and the edge of the area. Tests that need an
    // animation or other points change the copy they get.
    static LevelDocument ThreePoints() {
        LevelDocument d;
        d.points = {{{-1, 0}}, {{0, 1}}, {{1, 0}}};
        d.drawArea = LevelDocument::Square(2);
        return d;
    }

    testsupport::TestWorld world;
};

TEST_F(LevelTest, PolyCheckIsTheEvenOddRuleAndAreasOfFewerThanThreeVerticesHoldNothing) {
    const std::vector<Vector2> square = LevelDocument::Square(1);
    const std::vector<Vector2> one = {{0, 0}};
    const std::vector<Vector2> two = {{-1, -1}, {1, 1}};
    // Even-odd by example: from (1.5, 0) a ray to the right meets only the side x = 2, one
    // crossing, so it is inside. From (0, 0.8) it meets a diagonal at x = 1.6 and then that side,
    // two crossings, so it is outside.
    const std::vector<Vector2> bowTie = {{-2, -1}, {2, 1}, {2, -1}, {-2, 1}};  // crosses itself at the origin
    // The points tested against one and two vertices lie exactly on the vertex or the segment, and
    // still count as outside.
    const struct {
        const std::vector<Vector2>* area;
        Vector2 at;
        bool inside;
    } cases[] = {
        {&square, {0, 0}, true},       {&square, {2, 0}, false},   {&square, {0, 1.5f}, false},
        {&square, {-0.99f, 0.99f}, true}, {&one, {0, 0}, false},   {&two, {0, 0}, false},
        {&two, {0.5f, 0.5f}, false},   {&bowTie, {1.5f, 0}, true}, {&bowTie, {0, 0.8f}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Level::PolyCheck(c.at, *c.area), c.inside) << c.at.x << ", " << c.at.y << " in " << c.area->size();
    }
}

TEST_F(LevelTest, DrawAreaFollowsTheWorldPositionsOfItsVerticesAndIsUnlimitedWithoutThem) {
    LevelDocument d = ThreePoints();
    d.drawArea = LevelDocument::Square(1);
    Level* level = Place(d);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->WrongPoints.size(), 4u);
    EXPECT_TRUE(level->IsInDrawArea({0, 0}));
    EXPECT_FALSE(level->IsInDrawArea({2, 0}));
    // Moving the level shifts the unit square to x from 1 to 3, so the two answers swap. No
    // further Init is needed: the vertices are taken at their present world positions.
    level->transform().localPosition = {2, 0, 0};
    EXPECT_TRUE(level->IsInDrawArea({2, 0}));
    EXPECT_FALSE(level->IsInDrawArea({0, 0}));

    d.drawArea.clear();
    Level* unlimited = Place(d);
    ASSERT_NE(unlimited, nullptr);
    // No vertices means no limit, although PolyCheck on an empty or tiny area would hold nothing.
    // IsInDrawArea has to treat this case apart.
    EXPECT_TRUE(unlimited->WrongPoints.empty());
    for (Vector2 at : {Vector2{0, 0}, Vector2{50, -70}}) EXPECT_TRUE(unlimited->IsInDrawArea(at));
}

TEST_F(LevelTest, InitTakesTheActivePointsInOrderHidesThemAndShowsTheUnsolvedPicture) {
    LevelDocument d = ThreePoints();
    // Placed between two active points, so the test notices both a point wrongly taken and a
    // disturbed order.
    d.points.insert(d.points.begin() + 1, {{5, 5}, false, 1.0f, false});  // inactive in the template
    Level* level = Place(d);
    ASSERT_NE(level, nullptr);

    const std::vector<engine::Vector3> positions = level->GetPositions();
    ASSERT_EQ(positions.size(), 3u);
    EXPECT_EQ(Vector2(positions[0]), Vector2(-1, 0));
    EXPECT_EQ(Vector2(positions[1]), Vector2(0, 1));
    EXPECT_EQ(Vector2(positions[2]), Vector2(1, 0));
    // Every point has two renderers on the same layer: a white one at order 99 and a black one
    // just below it at 98. Both start disabled.
    for (const Point* p : level->Points) {
        EXPECT_FALSE(p->IsVisible());
        EXPECT_FALSE(p->IsChecked());
        EXPECT_FALSE(p->rend->enabled());
        EXPECT_FALSE(p->rendSecong->enabled());
        EXPECT_EQ(p->rend->color, engine::Color::White());
        EXPECT_EQ(p->rendSecong->color, engine::Color::Black());
        EXPECT_EQ(p->rend->sortingLayerName, "Level");
        EXPECT_EQ(p->rendSecong->sortingLayerName, "Level");
        EXPECT_EQ(p->rend->sortingOrder, 99);
        EXPECT_EQ(p->rendSecong->sortingOrder, 98);
    }
    EXPECT_FALSE(level->IsPointsVisible());
    EXPECT_FALSE(level->IsCompleted());
    EXPECT_TRUE(level->begin->activeSelf());
    EXPECT_FALSE(level->complete->activeSelf());
    for (GameObject* picture : {level->begin, level->complete}) {
        // The argument true asks for inactive objects as well. The complete picture is inactive at
        // this moment, and its renderers would be passed over otherwise.
        for (auto* drawer : picture->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
            EXPECT_EQ(drawer->sortingLayerName, "Level");
        }
    }
}

TEST_F(LevelTest, SolvingHidesThePointsWhateverTheyWereAndSwapsThePictures) {
    Level* level = Place(ThreePoints());
    ASSERT_NE(level, nullptr);
    // The points are shown first, so that solving has something to hide.
    level->SetIsPointsVisible(true);
    EXPECT_TRUE(level->Points[0]->rend->enabled());

    level->SetIsCompleted(true);
    EXPECT_FALSE(level->IsPointsVisible());
    for (const Point* p : level->Points) EXPECT_FALSE(p->IsVisible());
    EXPECT_FALSE(level->begin->activeSelf());
    EXPECT_TRUE(level->complete->activeSelf());

    level->SetIsCompleted(false);  // a failed stroke shows the unsolved picture again
    EXPECT_TRUE(level->begin->activeSelf());
    EXPECT_FALSE(level->complete->activeSelf());
}

TEST_F(LevelTest, CompletionClipFiresAtTheClampedClipLengthPlusAShortPause) {
    // The expected time is the start of the notified clip, plus its length held between 1 and 3 s,
    // plus 0.35 s. A 0.4 s clip gives 1 + 0.35 = 1.35, a 5 s clip 3 + 0.35 = 3.35. In the queue of
    // three, "In" runs 0.5 s before "Sway" adds 2.0 s, so the event comes at 2.85 s and "Out"
    // plays no part.
    const struct {
        const char* name;
        json animation;
        double seconds;
        double slack;  // a queue starts playing in the frame after the figure is shown
    } cases[] = {
        {"0.4 s clip", {{"clip", LevelDocument::Clip("Short", 0.4f, "Once")}}, 1.35, 1.5 * kFrame},
        {"2.2 s clip", {{"clip", LevelDocument::Clip("Mid", 2.2f, "Once")}}, 2.55, 1.5 * kFrame},
        {"5 s clip", {{"clip", LevelDocument::Clip("Long", 5.0f, "Once")}}, 3.35, 1.5 * kFrame},
        {"looping 1.5 s clip", {{"clip", LevelDocument::Clip("Spin", 1.5f, "Loop")}}, 1.85, 1.5 * kFrame},
        {"no animation", nullptr, 0.5, 1.5 * kFrame},
        {"empty queue", {{"queue", json::array()}}, 0.5, 1.5 * kFrame},
        {"queue of one", {{"queue", {{{"clip", LevelDocument::Clip("Only", 0.4f, "Once")}}}}}, 1.35, 2.5 * kFrame},
        // Played in order: the looping second clip holds the queue and carries the notification.
        {"three clips, the second looping",
         {{"queue",
           {{{"clip", LevelDocument::Clip("In", 0.5f, "Once")}},
            {{"clip", LevelDocument::Clip("Sway", 2.0f, "Loop")}},
            {{"clip", LevelDocument::Clip("Out", 1.0f, "Once")}}}}},
         0.5 + 2.0 + 0.35, 2.5 * kFrame},
        {"two clips, none looping: the last",
         {{"queue",
           {{{"clip", LevelDocument::Clip("In", 0.5f, "Once")}, {"mode", "StopAll"}},
            {{"clip", LevelDocument::Clip("Out", 1.5f, "Once")}}}}},
         0.5 + 1.5 + 0.35, 2.5 * kFrame},
    };
    for (const auto& c : cases) {
        LevelDocument d = ThreePoints();
        d.animation = c.animation;
        Level* level = Place(d);
        ASSERT_NE(level, nullptr) << c.name;
        // An event that never comes yields -1, which is far outside the slack of every case.
        EXPECT_NEAR(SecondsToCompleteClip(level), c.seconds, c.slack) << c.name;
        // The level goes before the next case runs frames. Its listener refers to a local variable
        // of the helper, which has returned by now.
        GameObject::Destroy(&level->gameObject());
    }
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

TEST_F(LevelTest, QueueHangsTheNotificationOnTheFirstLoopingClipElseOnTheLast) {
    // All clips last 1 s, so the wrap mode and the place in the queue are all that can decide the
    // choice.
    auto clip = [](const char* name, engine::WrapMode mode) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = 1.0f;
        c->wrapMode = mode;
        return c;
    };
    using engine::WrapMode;
    const auto a = clip("a", WrapMode::Once), b = clip("b", WrapMode::Loop), c = clip("c", WrapMode::Loop);
    const auto d = clip("d", WrapMode::PingPong);
    // Both b and c loop; the earlier one wins, because the queue never gets past it.
    EXPECT_EQ(Level::NotifiedClip({{a}, {b}, {c}}), b);
    EXPECT_EQ(Level::NotifiedClip({{nullptr}, {a}, {d}}), d);  // ping-pong is not a loop
    // Without a looping clip only the last entry counts. When it is unset the answer is null, not
    // the earlier clip a.
    EXPECT_EQ(Level::NotifiedClip({{a}, {nullptr}}), nullptr);  // the fallback must be set
    EXPECT_EQ(Level::NotifiedClip({{nullptr}}), nullptr);
    EXPECT_EQ(Level::NotifiedClip({}), nullptr);

    LevelDocument doc = ThreePoints();
    doc.animation = {{"queue",
                      {{{"clip", LevelDocument::Clip("In", 0.5f, "Once")}},
                       {{"clip", LevelDocument::Clip("Sway", 2.0f, "Loop")}},
                       {{"clip", LevelDocument::Clip("Out", 1.0f, "Once")}}}}};
    Level* level = Place(doc);
    ASSERT_NE(level, nullptr);
    // The queue component sits on the first child of complete, where the template puts the
    // picture.
    const auto* queue = level->complete->children().front()->GetComponent<AnimationQueue>();
    ASSERT_NE(queue, nullptr);
    ASSERT_EQ(queue->Clips().size(), 3u);
    // Only "Sway" loops, so it alone carries the event, at its own length of 2.0 s, which already
    // lies between 1 and 3 s.
    const std::vector<float> expected = {-1.0f, 2.0f, -1.0f};  // notification time per clip, -1: none
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& events = queue->Clips()[i].clip->events();
        if (expected[i] < 0) {
            EXPECT_TRUE(events.empty()) << i;
        } else {
            // The size is asserted before events[0] is read.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].functionName, "AnimationEvent");
            EXPECT_EQ(events[0].time, expected[i]);
        }
    }
    EXPECT_NE(level->animationEventHandler, nullptr);
}

// A looping clip shorter than the earliest notification time reaches it on a later pass: at 1 s of
// playback, then once a pass.
TEST_F(LevelTest, AShortLoopingClipNotifiesAtOneSecondAndOnEveryPassAfter) {
    LevelDocument d = ThreePoints();
    d.animation = {{"clip", LevelDocument::Clip("Flicker", 0.4f, "Loop")}};
    Level* level = Place(d);
    ASSERT_NE(level, nullptr);
    std::vector<double> firedAt;
    // Collects every firing, whereas SecondsToCompleteClip stops at the first one and could not
    // show the repeats.
    level->OnCompleteClip.AddListener([&firedAt] { firedAt.push_back(Time::TimeAsDouble()); });
    world.Frame();
    const double solvedAt = Time::TimeAsDouble();
    level->SetIsCompleted(true);
    level->NotifyComplete();
    while (Time::TimeAsDouble() < solvedAt + 2.5) world.Frame();

    // Notifications at 1.0, 1.4, 1.8 and 2.2 s of playback, each followed 0.35 s later by OnCompleteClip.
    const std::vector<double> expected = {1.35, 1.75, 2.15};
    // The notification at 2.2 s would raise the event at 2.55 s, just after the 2.5 s window
    // closes, so three firings are expected and not four.
    ASSERT_EQ(firedAt.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(firedAt[i] - solvedAt, expected[i], 1.5 * kFrame) << i;
    EXPECT_FALSE(Log::Contains(LogLevel::Error, ""));
}

// A ping-pong clip turns back before 1 s and never reaches the time: the level completes as one without
// animation, so it still moves on.
TEST_F(LevelTest, AShortPingPongClipFallsBackToTheCompletionWithoutAnimation) {
    Level* level = Place(ThreePoints());
    ASSERT_NE(level, nullptr);
    // The clip is made by hand and handed to the level directly, because a template with a
    // ping-pong clip this short is refused before a level exists.
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Flicker";
    clip->length = 0.4f;
    clip->wrapMode = engine::WrapMode::PingPong;
    level->AddAnimationCallback(clip);
    EXPECT_TRUE(clip->events().empty());
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "the ping-pong clip 'Flicker' is shorter than 1 s"));
    // The clip got no notification, so the level takes the 0.5 s path instead of waiting for an
    // event that cannot come.
    EXPECT_NEAR(SecondsToCompleteClip(level), 0.5, 1.5 * kFrame);
}

TEST_F(LevelTest, OnlyTheGameObjectsRaiseTheirEventsAndTheLevelsCommandsReachEveryListener) {
    // These checks run at compile time: making Invoke reachable on one of these events stops the
    // build.
    static_assert(!RaisableFromOutside<decltype(Level::OnLoad)>);
    static_assert(!RaisableFromOutside<decltype(Level::OnPlay)>);
    static_assert(!RaisableFromOutside<decltype(Level::OnComplete)>);
    static_assert(!RaisableFromOutside<decltype(Level::OnCompleteClip)>);
    // The argument types have to match the event's own. With the wrong ones the call would not
    // compile for that reason alone, and the check would pass without proving anything.
    static_assert(!RaisableFromOutside<decltype(Drawer::OnBeginDraw), Vector2>);
    static_assert(!RaisableFromOutside<decltype(Drawer::OnDraw), Vector2>);
    static_assert(!RaisableFromOutside<decltype(Drawer::OnEndDraw), Vector2>);
    static_assert(!RaisableFromOutside<decltype(StrokeReferee::OnLevelJudged), bool>);
    static_assert(!RaisableFromOutside<decltype(AnimationEventHandler::OnEvent)>);
    // The counterpart that shows the concept can hold: a plain engine::Event can be raised by
    // anyone, so the refusals above come from the events' types.
    static_assert(RaisableFromOutside<engine::Event<>>);

    Level* level = Place(ThreePoints());
    ASSERT_NE(level, nullptr);
    std::vector<std::string> heard;
    level->OnLoad.AddListener([&] { heard.push_back("load"); });
    level->OnPlay.AddAuthoredListener([&] { heard.push_back("play (authored)"); });
    level->OnPlay.AddListener([&] { heard.push_back("play"); });
    level->NotifyLoaded();
    level->NotifyPlay();
    level->OnPlay.RemoveAllListeners();  // the run-time listeners go, the authored one stays
    level->NotifyPlay();
    // The first NotifyPlay reaches both play listeners, the second only the authored one, which
    // makes four entries with the load.
    EXPECT_EQ(heard, (std::vector<std::string>{"load", "play (authored)", "play", "play (authored)"}));
}

TEST_F(LevelTest, RemovingTheLevelDropsItsScheduledCompletion) {
    Level* level = Place(ThreePoints());
    ASSERT_NE(level, nullptr);
    bool fired = false;
    level->OnCompleteClip.AddListener([&fired] { fired = true; });
    level->SetIsCompleted(true);
    // This level is expected to raise OnCompleteClip 0.5 s after this call, so it is removed while
    // the event is still pending. The 1 s wait below runs well past that moment.
    level->NotifyComplete();
    GameObject::Destroy(&level->gameObject());
    world.Seconds(1.0f);
    EXPECT_FALSE(fired);
}

TEST_F(LevelTest, PreviewDrawsTheRingInRedAndTheCatchCirclesOfThePoints) {
    LevelDocument d;
    d.points = {{{0, 0}, false, 1.0f}, {{1, 1}, true, 2.0f}};
    d.drawArea = {{-2, -2}, {2, -2}, {0, 2}};
    d.correctRangeMultiplier = 1.5f;
    Level* level = Place(d);
    ASSERT_NE(level, nullptr);
    // Nothing is drawn until Setup has been called, even though the level already has its points
    // and area.
    EXPECT_TRUE(level->Preview().lines.empty());
    EXPECT_TRUE(level->Preview().spheres.empty());

    level->Setup();
    LevelPreview preview = level->Preview();
    ASSERT_EQ(preview.lines.size(), 3u);
    // The third line closes the ring from the last vertex back to the first.
    EXPECT_EQ(preview.lines[2].from, Vector2(0, 2));
    EXPECT_EQ(preview.lines[2].to, Vector2(-2, -2));
    for (const auto& line : preview.lines) EXPECT_EQ(line.color, engine::Color(1, 0, 0, 1));
    ASSERT_EQ(preview.spheres.size(), 2u);
    // The circle shows the radius used for judging: level factor 1.5 times base 0.5 times point
    // factor, so 0.75 here and 1.5 for the second point. The required point is green, the optional
    // one blue.
    EXPECT_FLOAT_EQ(preview.spheres[0].radius, 1.5f * 0.5f * 1.0f);
    EXPECT_EQ(preview.spheres[0].color, engine::Color(0, 1, 0, 0.4f));
    EXPECT_FLOAT_EQ(preview.spheres[1].radius, 1.5f * 0.5f * 2.0f);
    EXPECT_EQ(preview.spheres[1].color, engine::Color(0, 0, 1, 0.4f));
    EXPECT_EQ(preview.spheres[1].centre, Vector2(1, 1));

    // Of the edges 0-1, 1-2 and 2-0 only the last avoids vertex 1, so the line starting at (0, 2)
    // remains. The neighbours of the gap are not joined to each other.
    level->gizmosWrongArea[1] = nullptr;  // a missing vertex drops both edges that touch it
    preview = level->Preview();
    ASSERT_EQ(preview.lines.size(), 1u);
    EXPECT_EQ(preview.lines[0].from, Vector2(0, 2));

    level->RemoveDebug();
    EXPECT_TRUE(level->Preview().lines.empty());
    EXPECT_TRUE(level->Preview().spheres.empty());
}

}  // namespace
