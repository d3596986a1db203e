/*
 * Drives a LineRenderer, attached to an object in a TestWorld that each test builds for itself, by
 * editing its list of positions and reading the results back. The first test covers resizing and
 * bad indices, the second the values derived from positions, widths, colours and the transform.
 * The last one covers change tracking: note a revision, edit the line, then ask for the first
 * index that may differ from then.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/LineRenderer.h"
#include "platform/engine/Log.h"
#include "support/TestWorld.h"

using engine::LineRenderer;
using engine::Log;
using engine::LogLevel;
using engine::Rect;
using engine::Vector3;

namespace {

TEST(LineRenderer, GrowsAndSetsPositionsLikeTheBrushNeeds) {
    testsupport::TestWorld world;
    auto* line = world.scene().CreateObject("brush")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 1, -10});
    line->SetPosition(1, {1, 1, -10});
    line->SetPositionCount(line->positionCount() + 1);
    line->SetPosition(2, {3, 2, 0});
    EXPECT_EQ(line->positions(), (std::vector<Vector3>{{1, 1, -10}, {1, 1, -10}, {3, 2, 0}}));

    // Growing from 3 to 4 fills the new slot with the zero vector; shrinking to 1 drops the tail.
    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), (Vector3{}));
    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);

    // Emptied here so that the errors looked for below can only come from the two bad calls.
    Log::ClearCapture();
    line->SetPosition(1, {9, 9, 9});
    // A bad read yields the zero vector and is not clamped to position 0, which holds {1, 1, -10}.
    // The bad write has not grown the list either.
    EXPECT_EQ(line->GetPosition(-1), (Vector3{}));
    EXPECT_EQ(line->positionCount(), 1);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "LineRenderer.SetPosition: index 1 is out of bounds"));
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "LineRenderer.GetPosition: index -1 is out of bounds"));
}

TEST(LineRenderer, ReportsWorldPositionsWidthsColoursAndBounds) {
    testsupport::TestWorld world;
    auto* line = world.scene().CreateObject("brush")->AddComponent<LineRenderer>();
    const std::vector<Vector3> points = {{0, 0, 0}, {2, 1, 0}};
    line->SetPositions(points);
    line->useWorldSpace = false;
    line->transform().localPosition = {10, 0, 0};
    line->startWidth = 0.2f;
    line->endWidth = 0.6f;
    line->widthMultiplier = 2;
    line->startColor = {1, 0, 0, 1};
    line->endColor = {0, 0, 1, 0};
    EXPECT_EQ(line->WorldPosition(1), (Vector3{12, 1, 0}));
    // Halfway between 0.2 and 0.6 is 0.4, and the multiplier doubles it to 0.8.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.8f);
    EXPECT_EQ(line->ColorAt(0.5f), (engine::Color{0.5f, 0, 0.5f, 0.5f}));
    const Rect b = line->bounds();  // grown by half the widest width
    // The widest width is 0.6 * 2 = 1.2, so each side gains 0.6: x is 10 - 0.6 = 9.4 and the width
    // 2 + 1.2 = 3.2.
    EXPECT_FLOAT_EQ(b.x, 9.4f);
    EXPECT_FLOAT_EQ(b.width, 3.2f);
}

// A drawer that kept the line as it was at some revision learns from which position on it may differ.
TEST(LineRenderer, TellsFromWhichPositionItChangedSinceARevision) {
    testsupport::TestWorld world;
    auto* line = world.scene().CreateObject("brush")->AddComponent<LineRenderer>();
    const std::vector<Vector3> four = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    line->SetPositions(four);
    const uint64_t seen = line->revision();
    EXPECT_EQ(line->FirstChangedSince(seen), 4);  // nothing since

    struct Case {
        const char* what;
        void (*change)(LineRenderer&);
        // Index of the first position that may differ; 4, the starting count, where the four
        // starting positions are untouched.
        int firstChanged;
    };
    const Case cases[] = {
        {"grown by one", [](LineRenderer& l) {
             l.SetPositionCount(5);
             l.SetPosition(4, {4, 1, 0});
         }, 4},
        {"the last moved", [](LineRenderer& l) { l.SetPosition(3, {3, 1, 0}); }, 3},
        {"cut to two", [](LineRenderer& l) { l.SetPositionCount(2); }, 2},
        {"a middle one set to what it was", [](LineRenderer& l) { l.SetPosition(1, {1, 0, 0}); }, 4},
        {"the same positions again", [](LineRenderer& l) { l.SetPositions(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}); }, 4},
        {"positions differing from the third",
         [](LineRenderer& l) { l.SetPositions(std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {9, 9, 0}}); }, 2},
        {"a middle one moved, then more grown", [](LineRenderer& l) {
             l.SetPosition(1, {1, 5, 0});
             l.SetPositionCount(6);
         }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Restored before the revision is read, so the edits of the previous case don't count as
        // changes of this one.
        line->SetPositions(four);
        const uint64_t before = line->revision();
        c.change(*line);
        EXPECT_EQ(line->FirstChangedSince(before), std::min(c.firstChanged, line->positionCount()));
    }

    // A revision too far back to tell: everything may have changed.
    const uint64_t old = line->revision();
    // The last case left six positions, so index 5 is valid. Only that one moves, yet the answer
    // is 0, because so many changes outrun what the line remembers.
    for (int i = 0; i < 40; ++i) line->SetPosition(5, {static_cast<float>(i), 0, 0});
    EXPECT_EQ(line->FirstChangedSince(old), 0);
    // Serials tell two renderers apart, which revisions alone would not promise.
    EXPECT_NE(line->serial(), world.scene().CreateObject("other")->AddComponent<LineRenderer>()->serial());
}

}  // namespace
