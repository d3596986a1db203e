/*
 * Plays real game sessions and compares the number of children under the open level's LevelPreview
 * object with the level's own data. With the debug setting on there must be one for each wrong
 * point and each point, on the first level and on the next.
 */
#include <gtest/gtest.h>

#include "gameplay/GameManager.h"
#include "gameplay/Level.h"
#include "platform/engine/GameObject.h"
#include "support/GameSession.h"

namespace {

std::size_t PreviewLines(const Level& level) {
    const engine::Transform* preview = level.transform().Find("LevelPreview");
    // A level without the preview object counts as zero lines.
    return preview ? preview->childCount() : 0;
}

}  // namespace

TEST(LevelPreviewOverlay, DrawsTheAreaAndCatchCirclesOfEveryLevelWhenAskedFor) {
    testsupport::GameSession session(nlohmann::json{{"debug", {{"levelPreview", true}}}});
    session.Frames(2);
    const Level* first = session.game().CurrentLevel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(PreviewLines(*first), first->WrongPoints.size() + first->Points.size());

    ASSERT_TRUE(session.SolveAndMoveOn());
    session.Frames(2);
    const Level* second = session.game().CurrentLevel();
    EXPECT_EQ(PreviewLines(*second), second->WrongPoints.size() + second->Points.size());
}

TEST(LevelPreviewOverlay, IsOffByDefault) {
    testsupport::GameSession session;
    session.Frames(2);
    EXPECT_EQ(PreviewLines(*session.game().CurrentLevel()), 0u);
}
