/*
 * Checks a keyframed curve: Hermite interpolation between keys, end values held outside them, keys
 * kept in time order and keys read from JSON. The expected numbers are worked out by hand, so the
 * first test pins the interpolation formula itself. A refused JSON document must give an empty
 * result and leave an error in the captured log.
 */
#include <gtest/gtest.h>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Log.h"

using engine::AnimationCurve;
using engine::Keyframe;
using engine::Log;
using engine::LogLevel;
using nlohmann::json;

namespace {

TEST(AnimationCurve, EvaluatesHermiteSegmentsAndHoldsTheEnds) {
    // The slope is 5 per unit of time, so 2 gives 15 and 1.5 gives 12.5; times 0 and 9 lie outside
    // the keys and take the end values 10 and 20.
    const AnimationCurve linear = AnimationCurve::Linear(1, 10, 3, 20);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    const AnimationCurve shaped({{0, 0, 0, 2}, {1, 1, 0, 0}, {2, 0, 0, 0}});
    const struct {
        const AnimationCurve& curve;
        float time;
        float value;
    } cases[] = {
        {linear, 2, 15},      {linear, 1.5f, 12.5f}, {linear, 0, 10},  {linear, 9, 20},
        {ease, 0.5f, 0.5f},   {ease, 0.25f, 0.15625f},  // smoothstep
        {shaped, 0.5f, 0.75f},  // h00·0 + h10·2 + h01·1 = 0.25 + 0.5
        {shaped, 1.5f, 0.5f}, {shaped, -1, 0},      {shaped, 1, 1},
    };
    for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-5f) << c.time;
    EXPECT_EQ(AnimationCurve().Evaluate(3), 0.0f);
    EXPECT_EQ(AnimationCurve({{2, 7}}).Evaluate(0), 7.0f);
}

TEST(AnimationCurve, KeepsKeysInTimeOrder) {
    // The keys arrive out of order, and the one added at 0.5 must land between them.
    AnimationCurve curve({{1, 1}, {0, 0}});
    curve.AddKey({0.5f, 3});
    ASSERT_EQ(curve.keys().size(), 3u);
    EXPECT_EQ(curve.keys()[1].value, 3.0f);
    EXPECT_EQ(curve.endTime(), 1.0f);
}

TEST(AnimationCurve, ReadsJsonKeysAndRefusesOtherShapes) {
    auto curve = AnimationCurve::FromJson(json::parse(R"([{"time": 0, "value": 1, "outTangent": -1},
                                                          {"time": 1, "value": 0, "inTangent": -1}])"),
                                          "test");
    ASSERT_TRUE(curve);
    // Both tangents equal the slope of -1, so the segment is a straight line and 0.25 gives 0.75.
    EXPECT_NEAR(curve->Evaluate(0.25f), 0.75f, 1e-5f);
    for (const char* bad : {R"({"time": 0})", R"([1, 2])", R"([{"time": 0}])", R"([{"time": "0", "value": 1}])",
                            R"([{"time": 0, "value": 1, "inTangent": null}])"}) {
        Log::ClearCapture();
        EXPECT_FALSE(AnimationCurve::FromJson(json::parse(bad), "test")) << bad;
        EXPECT_TRUE(Log::Contains(LogLevel::Error, "Curve in test")) << bad;
    }
}

}  // namespace
