#include <gtest/gtest.h>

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

    line->SetPositionCount(4);
    EXPECT_EQ(line->GetPosition(3), (Vector3{}));
    line->SetPositionCount(1);
    EXPECT_EQ(line->positionCount(), 1);

    Log::ClearCapture();
    line->SetPosition(1, {9, 9, 9});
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
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.8f);
    EXPECT_EQ(line->ColorAt(0.5f), (engine::Color{0.5f, 0, 0.5f, 0.5f}));
    const Rect b = line->bounds();  // grown by half the widest width
    EXPECT_FLOAT_EQ(b.x, 9.4f);
    EXPECT_FLOAT_EQ(b.width, 3.2f);
}

}  // namespace
