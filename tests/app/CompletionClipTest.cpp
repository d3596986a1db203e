// The completion clip of a solved level in the running game: a looping clip shorter than a second
// notifies at one second and on every pass after, and the next button comes as it does after a clip of
// one second that plays once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "gameplay/Level.h"
#include "platform/engine/Resources.h"
#include "support/GameSession.h"
#include "support/TempFolder.h"

using nlohmann::json;
using testsupport::GameSession;

namespace {

json Clip(const char* name, float length, const char* wrapMode) {
    const json keys = {
        {{"time", 0}, {"value", 1}}, {{"time", length / 2}, {"value", 1.1}}, {{"time", length}, {"value", 1}}};
    return {{"clip",
             {{"name", name},
              {"length", length},
              {"wrapMode", wrapMode},
              {"curves", {{{"path", ""}, {"property", "localScale.x"}, {"keys", keys}}}}}}};
}

class CompletionClip : public ::testing::Test {
protected:
    // The shipped resources, with the first level's completion animation replaced.
    void UseFirstLevelAnimation(const json& animation) {
        const std::filesystem::path copy = folder.path() / "resources";
        std::filesystem::remove_all(copy);
        std::filesystem::copy(shipped, copy, std::filesystem::copy_options::recursive);
        const std::filesystem::path level = copy / "Levels" / "L1.json";
        json document = json::parse(std::ifstream(level));
        document["complete"]["animation"] = animation;
        std::ofstream(level) << document.dump();
        engine::Resources::SetRoot(copy);
    }
    void TearDown() override { engine::Resources::SetRoot(shipped); }

    struct Outcome {
        double nextButtonAfter = -1.0;  // seconds from the solve
        int notifications = 0;          // OnCompleteClip in the 3 s after the solve
    };
    static Outcome SolveTheFirstLevel() {
        GameSession s;
        Outcome outcome;
        s.game().CurrentLevel()->OnCompleteClip.AddListener([&outcome] { ++outcome.notifications; });
        EXPECT_TRUE(s.runner().Solve());
        for (int frame = 1; frame <= 3 * 60; ++frame) {
            s.Frames(1);
            if (outcome.nextButtonAfter < 0.0 && s.ButtonNamed("NextButton")) outcome.nextButtonAfter = frame / 60.0;
        }
        return outcome;
    }

    testsupport::TempFolder folder;
    const std::filesystem::path shipped = engine::Resources::Root();
};

TEST_F(CompletionClip, AShortLoopingClipBringsTheNextButtonAsAOneSecondClipDoesAndNotifiesOnEveryPass) {
    UseFirstLevelAnimation(Clip("Once", 1.0f, "Once"));
    const Outcome once = SolveTheFirstLevel();
    UseFirstLevelAnimation(Clip("Flicker", 0.4f, "Loop"));
    const Outcome looping = SolveTheFirstLevel();

    ASSERT_GT(once.nextButtonAfter, 1.35);  // the notification, its pause, then the count-up
    EXPECT_NEAR(looping.nextButtonAfter, once.nextButtonAfter, 1.0 / 60.0);
    EXPECT_LT(looping.nextButtonAfter, 2.5) << "about a second for the notification, then the count-up";
    EXPECT_EQ(once.notifications, 1);
    EXPECT_EQ(looping.notifications, 5);  // 1.35, 1.75, 2.15, 2.55 and 2.95 s after the solve
    EXPECT_FALSE(engine::Log::Contains(engine::LogLevel::Error, ""));
}

}  // namespace
