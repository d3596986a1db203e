#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/Tutorial.h"
#include "geometry/Spline.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/TempFolder.h"

using engine::Vector3;

namespace {

// Shows the hint from inside its Update, as the game controller does when a level opens.
class Opener : public engine::Component {
public:
    Tutorial* tutorial = nullptr;
    std::vector<Vector3> points;
    void Update() override {
        if (!points.empty()) tutorial->Show(std::exchange(points, {}), 1, 1, false);
    }
};

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() {
        engine::GameObject* object = engine.scene().CreateObject("Tutorial");
        tutorial = object->AddComponent<Tutorial>();
        engine::GameObject* marker = engine.scene().CreateObject("Marker", object);
        tutorial->sr = marker->AddComponent<engine::SpriteRenderer>();
        tutorial->sr->sprite = engine::Sprites::Load(Tutorial::kMarkerSprite);
        tutorial->sr->color = {1.0f, 0.9f, 0.2f, 1.0f};
        tutorial->sr->SetEnabled(false);
        tutorial->transparencyOverPath = engine::AnimationCurve::Linear(0, 0.2f, 1, 1);
        Frame();  // the game shows the hint once frames run
    }

    void Frame() { engine.Frame(1 / 60.f); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    Vector3 Marker() const { return tutorial->sr->transform().position(); }
    bool Visible() const { return tutorial->sr->enabled(); }

    testsupport::TempFolder dir;
    engine::Engine engine{{dir.path()}};
    Tutorial* tutorial;
    const std::vector<Vector3> line = {{0, 0, 0}, {6, 0, 0}};  // x = 6 × path fraction
};

}  // namespace

TEST_F(TutorialTest, ShownMarkerStartsAtThePathsStartAtOnce) {
    ASSERT_TRUE(tutorial->sr->sprite);
    tutorial->Show(line, 1, 1, true);
    EXPECT_TRUE(Visible());
    EXPECT_EQ(Marker(), (Vector3{0, 0, 0}));
    EXPECT_FLOAT_EQ(tutorial->sr->color.a, 0.2f);
    Frame();
    EXPECT_NEAR(Marker().x, 0.1f, 1e-5);
    EXPECT_NEAR(tutorial->sr->color.a, 0.2f + 0.8f / 60, 1e-5);
    EXPECT_FLOAT_EQ(tutorial->sr->color.r, 1.0f);
    EXPECT_FLOAT_EQ(tutorial->sr->color.g, 0.9f);
}

TEST_F(TutorialTest, APassTakesItsDurationThenTheMarkerRestsForThePause) {
    tutorial->Show(line, 1, 1, false);
    std::vector<float> xs = {Marker().x};
    for (int i = 0; i < 150; ++i) {
        Frame();
        xs.push_back(Marker().x);
    }
    // One step of 0.1 a frame, never reaching the end of the path.
    EXPECT_NEAR(xs[30], 3.0f, 1e-4);
    const float last = xs[59];
    EXPECT_NEAR(last, 5.9f, 0.11f);
    EXPECT_LT(*std::max_element(xs.begin(), xs.end()), 6.0f);
    // About a second at the last position, then the next pass from the start.
    int restart = 0;
    for (int i = 60; i < static_cast<int>(xs.size()); ++i) {
        if (xs[i] < 1.0f) {
            restart = i;
            break;
        }
    }
    EXPECT_NEAR(restart, 120, 1);
    for (int i = 61; i < restart; ++i) EXPECT_EQ(xs[i], xs[60]) << "frame " << i;
    EXPECT_EQ(xs[restart], 0.0f);
}

TEST_F(TutorialTest, PathFollowsThePointsInTheirGivenOrder) {
    const std::vector<Vector3> corner = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    for (bool sort : {false, true}) {
        SCOPED_TRACE(sort);
        tutorial->Show(corner, 1, 1, sort);
        Frames(15);  // a quarter of the way: halfway along the first segment
        EXPECT_NEAR(Marker().x, 1.0f, 1e-4);
        EXPECT_NEAR(Marker().y, 0.0f, 1e-4);
        Frames(30);
        EXPECT_NEAR(Marker().x, 2.0f, 1e-4);
        EXPECT_NEAR(Marker().y, 1.0f, 1e-4);
    }
}

TEST_F(TutorialTest, ClosedDuringThePauseItStaysHidden) {
    tutorial->Show(line, 1, 1, false);
    Frames(80);
    const Vector3 rested = Marker();
    tutorial->Close();
    EXPECT_FALSE(Visible());
    Frames(200);
    EXPECT_FALSE(Visible());
    EXPECT_EQ(Marker(), rested);
}

TEST_F(TutorialTest, ShowDuringAPassJumpsToTheNewPath) {
    tutorial->Show(line, 1, 1, false);
    Frames(30);
    tutorial->Show({{10, 10, 0}, {12, 10, 0}}, 2, 1, false);
    EXPECT_EQ(Marker(), (Vector3{10, 10, 0}));
    Frame();
    EXPECT_NEAR(Marker().x, 10 + 2.0f / 120, 1e-5);
    EXPECT_NEAR(Marker().y, 10, 1e-5);
}

TEST_F(TutorialTest, NoPointsLeavesTheHintAlone) {
    engine::Log::ClearCapture();
    tutorial->Show({}, 1, 1, false);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "Tutorial: no points"));
    EXPECT_FALSE(Visible());
}

// Disabled until the frame loop holds back sequences started during the update pass to the next frame;
// today the first wait of a hint shown from an Update is over in the same frame, so it steps twice.
TEST_F(TutorialTest, ShownFromAnUpdateTheFirstFrameShowsThePathsStart) {
    auto* opener = engine.scene().CreateObject("Opener")->AddComponent<Opener>();
    opener->tutorial = tutorial;
    opener->points = line;
    Frame();
    EXPECT_EQ(Marker(), (Vector3{0, 0, 0}));
    Frame();
    EXPECT_NEAR(Marker().x, 0.1f, 1e-5);
}
