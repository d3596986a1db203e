/*
 * Drives a Drawer through presses, moves and releases and checks the events it raises and the
 * positions it puts into its lines. The fixture listens to the three events and records names and
 * positions in parallel lists. A line starts with two positions at the press, and each accepted
 * sample appends one more; up to three positions it still counts as empty. The last sample
 * outlives its stroke, so the place where one stroke ended decides whether the next press adds a
 * point.
 */
#include "gameplay/Drawer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Log.h"
#include "support/StrokePlayer.h"

using engine::Log;
using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;

namespace {

class DrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::ClearCapture();
        drawer->OnBeginDraw.AddListener([this](Vector2 at) { Heard("begin", at); });
        drawer->OnDraw.AddListener([this](Vector2 at) { Heard("draw", at); });
        drawer->OnEndDraw.AddListener([this](Vector2 at) {
            Heard("end", at);
            // Asked inside the event, while the stroke's line is still current. After the stroke
            // lineRenderer is null and IsEmpty() is true whatever was drawn.
            emptyAtEnd.push_back(drawer->IsEmpty());
        });
    }

    // The world position the drawer reads for a pointer at the screen position of `at`.
    Vector3 Sampled(Vector2 at) const {
        // The detour through screen space gives the same rounding as the drawer's own reading,
        // which lets the tests compare positions exactly.
        const Vector3 screen = player.camera->WorldToScreenPoint({at.x, at.y, 0});
        return player.camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    }
    void Heard(const std::string& what, Vector2 at) {
        heard.push_back(what);
        carried.push_back(at);
    }
    int Count(const std::string& what) const { return static_cast<int>(std::count(heard.begin(), heard.end(), what)); }

    testsupport::StrokePlayer player;
    // Has to stay below player: members are initialised in the order of their declaration, and
    // this one reads from it.
    Drawer* drawer = player.drawer;
    std::vector<std::string> heard;
    std::vector<Vector2> carried;  // the position each event carried, in the order heard
    std::vector<bool> emptyAtEnd;
};

TEST_F(DrawerTest, RepeatThresholdIsTenMicrounitsSquaredInSinglePrecision) {
    EXPECT_EQ(Drawer::kRepeatDistanceSquared, 1e-5f * 1e-5f);
    // The product of two rounded floats is not the float nearest to 1e-10, so writing the
    // threshold as a literal would change its value.
    EXPECT_NE(Drawer::kRepeatDistanceSquared, 1e-10f);
}

TEST_F(DrawerTest, FirstPressOfARunAtTheOriginAppendsNothingYetStillBeginsTheStroke) {
    // CurrentPosition still lies at the origin, so this sample counts as a repeat: the stroke
    // begins with its two starting positions but no draw event follows.
    player.Press({0, 0});
    EXPECT_EQ(heard, std::vector<std::string>{"begin"});
    ASSERT_NE(drawer->lineRenderer, nullptr);
    EXPECT_EQ(drawer->lineRenderer->positionCount(), 2);
    const Vector3 pressed = Sampled({0, 0});
    EXPECT_EQ(drawer->lineRenderer->GetPosition(0), pressed);  // all three components of the conversion
    EXPECT_EQ(drawer->lineRenderer->GetPosition(1), pressed);
    EXPECT_EQ(pressed.z, player.camera->transform().position().z);

    player.Move({1, 0.5f});
    EXPECT_EQ(heard.back(), "draw");
    // Going through Vector2 drops the converted depth. Appended samples lie flat, unlike the two
    // starting positions, which keep the camera's z.
    EXPECT_EQ(drawer->lineRenderer->GetPosition(2), Vector3(Vector2(Sampled({1, 0.5f}))));
    EXPECT_EQ(drawer->CurrentPosition, Vector2(Sampled({1, 0.5f})));
}

TEST_F(DrawerTest, TheEventsCarryThePressPositionEachAcceptedSampleAndTheLastSample) {
    const auto at = [this](Vector2 p) { return Vector2(Sampled(p)); };
    // The press begins the stroke and is also its first accepted sample, hence begin and draw at
    // the same place. The second {1, 1} is a repeat, so four points give three draws.
    player.Stroke({{0.5f, 0.5f}, {1, 1}, {1, 1}, {2, 1}});
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "draw", "draw", "draw", "end"}));
    EXPECT_EQ(carried, (std::vector<Vector2>{at({0.5f, 0.5f}), at({0.5f, 0.5f}), at({1, 1}), at({2, 1}), at({2, 1})}));

    // A tap on the last sample accepts none: its end carries the sample of the stroke before.
    heard.clear();
    carried.clear();
    player.Stroke({{2, 1}});
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "end"}));
    EXPECT_EQ(carried, (std::vector<Vector2>{at({2, 1}), at({2, 1})}));
}

TEST_F(DrawerTest, WhereThePointerLiftsIsTheStrokesLastSample) {
    const auto at = [this](Vector2 p) { return Vector2(Sampled(p)); };
    player.Press({0.5f, 0.5f});
    player.Move({1, 1});
    // The release frame still takes its own sample: draws come from the press, the move and the
    // lift. With the two starting positions that makes five, the last at index 4.
    player.ReleaseAt({2, 1});  // the last move and the release in one frame
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "draw", "draw", "draw", "end"}));
    EXPECT_EQ(carried.back(), at({2, 1}));
    EXPECT_EQ(drawer->LastPosition, at({2, 1}));
    ASSERT_EQ(drawer->renderers.size(), 1u);
    EXPECT_EQ(drawer->renderers[0]->positionCount(), 5);
    EXPECT_EQ(drawer->renderers[0]->GetPosition(4), Vector3(at({2, 1})));
}

TEST_F(DrawerTest, ASampleWithinTenMicrounitsOfTheLastOneIsARepeat) {
    // Near 1.25 neighbouring floats are about 1.2e-7 apart, so offsets of 0.95e-5 and 1.05e-5
    // survive rounding and stay on their own sides of the 1e-5 limit.
    const Vector2 at = {1.25f, -0.75f};
    const Vector3 world = Sampled(at);
    const struct {
        float offset;
        bool appended;
    } cases[] = {{0.0f, false}, {0.6e-5f, false}, {0.95e-5f, false}, {1.05e-5f, true}, {1e-3f, true}};
    for (const auto& c : cases) {
        heard.clear();
        // Plants the previous sample at a known distance from the coming press, so only the offset
        // decides whether the press is appended.
        drawer->CurrentPosition = {world.x - c.offset, world.y};
        player.Press(at);
        EXPECT_EQ(drawer->lineRenderer->positionCount(), c.appended ? 3 : 2) << c.offset;
        EXPECT_EQ(Count("draw"), c.appended ? 1 : 0) << c.offset;
        EXPECT_EQ(Count("begin"), 1) << c.offset;
        // Ends the stroke, so that the next case starts with a fresh press and a new line.
        player.Release();
    }
}

TEST_F(DrawerTest, APressWhereThePreviousStrokeEndedAddsNothingInItsFirstFrame) {
    player.Stroke({{-1, 0}, {0, 0}, {1, 1}});
    EXPECT_EQ(drawer->LastPosition, Vector2(Sampled({1, 1})));
    heard.clear();
    player.Press({1, 1});
    EXPECT_EQ(heard, std::vector<std::string>{"begin"});
    EXPECT_EQ(drawer->lineRenderer->positionCount(), 2);
}

TEST_F(DrawerTest, ATapLeavesAnEmptyLineAndTwoSamplesMakeItNonEmpty) {
    player.Stroke({{1, 1}});  // one accepted sample: three positions
    player.Stroke({{1, 1}, {1.5f, 1}});  // the press repeats the last sample: one accepted
    player.Stroke({{-1, 1}, {-1.5f, 1}});  // two accepted samples: four positions
    EXPECT_EQ(emptyAtEnd, (std::vector<bool>{true, true, false}));
    ASSERT_EQ(drawer->renderers.size(), 3u);
    EXPECT_EQ(drawer->renderers[0]->positionCount(), 3);
    EXPECT_EQ(drawer->renderers[1]->positionCount(), 3);
    EXPECT_EQ(drawer->renderers[2]->positionCount(), 4);
    // Finished lines stay in renderers, but there is no current line until the next press.
    EXPECT_EQ(drawer->lineRenderer, nullptr);
    EXPECT_TRUE(drawer->IsEmpty());
}

TEST_F(DrawerTest, HoldingStillAppendsNothing) {
    player.Press({0.5f, 0.5f});
    player.Move({1, 1});
    heard.clear();
    for (int i = 0; i < 30; ++i) player.Move({1, 1});
    EXPECT_TRUE(heard.empty());
    // Two starting positions, the press and the one move; the thirty frames at rest add none.
    EXPECT_EQ(drawer->lineRenderer->positionCount(), 4);
}

TEST_F(DrawerTest, ClearInsideTheEndOfAStrokeStillAnswersForThatStrokeAndRemovesTheLinesAtFrameEnd) {
    std::vector<bool> emptyAfterClear;
    drawer->OnEndDraw.AddListener([&](Vector2) {
        // The lines are removed only when the frame ends, so IsEmpty() can still answer for the
        // stroke that is just ending.
        drawer->Clear();
        emptyAfterClear.push_back(drawer->IsEmpty());
    });
    // Taken before the first stroke, so the later comparison shows that no line object is left in
    // the scene.
    const std::size_t objects = player.world.scene().ObjectCount();
    player.Stroke({{-1, -1}});
    player.Stroke({{1, 1}, {2, 1}, {2, 2}});
    // The tap has three positions and is empty; the second stroke has three samples, so five
    // positions, and is not.
    EXPECT_EQ(emptyAfterClear, (std::vector<bool>{true, false}));
    EXPECT_TRUE(drawer->renderers.empty());
    EXPECT_EQ(player.world.scene().ObjectCount(), objects);  // both lines are gone
}

TEST_F(DrawerTest, ALineClearedMidStrokeIsNotTouchedOnceRemovedAndEndsNoStroke) {
    player.Press({0.5f, 0.5f});
    player.Move({1, 1});
    drawer->Clear();
    EXPECT_FALSE(drawer->IsEmpty());  // still readable until the frame ends
    player.Move({1.5f, 1});  // the line is gone: the sample is taken, nothing is appended
    EXPECT_EQ(drawer->CurrentPosition, Vector2(Sampled({1.5f, 1})));
    EXPECT_TRUE(drawer->IsEmpty());
    heard.clear();
    // With its line gone, the stroke has nothing to finish, so letting go raises no end event.
    player.Release();
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(drawer->lineRenderer, nullptr);
}

TEST_F(DrawerTest, WhileDisabledNothingIsCapturedAndAReleaseThenIsNoticedOnceEnabled) {
    player.Press({1, 1});
    drawer->Enabled = false;
    player.Move({2, 2});
    // The pointer goes up while the drawer is disabled, so no end is raised and the stroke stays
    // open.
    player.Release();
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "draw"}));
    drawer->Enabled = true;
    // The pointer is already up; this frame only lets the enabled drawer see that and end the open
    // stroke.
    player.Release();
    EXPECT_EQ(heard, (std::vector<std::string>{"begin", "draw", "end"}));

    drawer->Enabled = false;
    heard.clear();
    player.Stroke({{-1, -1}, {-2, -2}});
    EXPECT_TRUE(heard.empty());
    // Just the line of the first stroke: a whole stroke made while disabled creates none.
    EXPECT_EQ(drawer->renderers.size(), 1u);
}

TEST_F(DrawerTest, BrushTemplatesAreCheckedAndEveryStrokeGetsItsOwnCopy) {
    player.Stroke({{1, 1}, {2, 2}});
    player.Stroke({{-1, 1}, {-2, 2}});
    ASSERT_EQ(drawer->renderers.size(), 2u);
    // Strokes sharing one renderer would overwrite each other's positions.
    EXPECT_NE(drawer->renderers[0], drawer->renderers[1]);
    EXPECT_FLOAT_EQ(drawer->renderers[0]->startWidth, 0.14f);
    EXPECT_EQ(drawer->renderers[0]->sortingLayerName, "Line");

    // Each text is valid JSON with one unusable value: 1e300 parses as a double but does not fit a
    // float, a colour of two numbers is too short, and 0.5 is not a whole order.
    const char* bad[] = {R"({"kind": "Brush", "width": -1})", R"({"kind": "Brush", "width": 1e300})", R"({"kind": "Brush", "color": [1, 1]})",
                         R"({"kind": "Brush", "sortingLayer": 3})", R"({"kind": "Brush", "sortingOrder": 0.5})"};
    for (const char* text : bad) {
        Log::ClearCapture();
        auto data = engine::ParseJson(text, "brush");
        ASSERT_TRUE(data);
        // A refused brush gives null and an error line with the template's name, not an object
        // with default values.
        EXPECT_EQ(engine::TemplateFactory::Instantiate({"Bad", "Bad", *data}, player.world.scene()), nullptr) << text;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Brush template Bad")) << text;
    }
}

}  // namespace
