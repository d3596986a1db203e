#include "gameplay/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gameplay/PrefsKeys.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

using engine::Log;
using engine::LogLevel;
using LevelData = GameData::LevelData;

namespace {

class GameDataTest : public ::testing::Test {
protected:
    void SetUp() override { Log::ClearCapture(); }

    // What the level completion does: load, mark solved with this play's strokes, save.
    void Complete(const std::string& id, int strokes) {
        LevelData data = gameData->Load(id);
        data.completed = true;
        data.attempts = strokes;
        gameData->Save(data);
    }
    std::string Stored(const std::string& id) const { return prefs.GetString(PrefsKeys::Level(id)); }

    testsupport::TempFolder folder;
    engine::SettingsStore prefs{folder / "settings.sqlite"};
    testsupport::TestWorld world;
    GameData* gameData = world.scene().CreateObject("GameData")->AddComponent<GameData>(prefs);
};

TEST_F(GameDataTest, CompletionStoresTheRecordInItsExactFormAndLaterCompletionsOverwriteAttempts) {
    Complete("L17", 3);
    EXPECT_EQ(Stored("L17"), R"({"id":"L17","attempts":3,"time":0.0,"completed":true})");

    Complete("L17", 5);
    EXPECT_EQ(Stored("L17"), R"({"id":"L17","attempts":5,"time":0.0,"completed":true})");
    const LevelData reloaded = gameData->Load("L17");
    EXPECT_EQ(reloaded.id, "L17");
    EXPECT_EQ(reloaded.attempts, 5);
    EXPECT_TRUE(reloaded.completed);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(GameDataTest, AbsentRecordIsFreshWithoutAnyLogLine) {
    const LevelData data = gameData->Load("L3");
    EXPECT_EQ(data.id, "L3");
    EXPECT_EQ(data.attempts, 0);
    EXPECT_EQ(data.time, 0.0f);
    EXPECT_FALSE(data.completed);
    EXPECT_TRUE(Log::Captured().empty());
}

TEST_F(GameDataTest, TimeIsWrittenWithADigitAfterThePointAndReadsBackTheSame) {
    const struct {
        float time;
        const char* text;
    } cases[] = {{0.0f, "0.0"}, {2.0f, "2.0"}, {1.5f, "1.5"}, {0.1f, "0.1"}, {-3.25f, "-3.25"}, {1e20f, "1.0e+20"}};
    for (const auto& c : cases) {
        gameData->Save({.id = "L1", .attempts = 1, .time = c.time, .completed = false});
        EXPECT_EQ(Stored("L1"), std::string(R"({"id":"L1","attempts":1,"time":)") + c.text + R"(,"completed":false})");
        EXPECT_EQ(gameData->Load("L1").time, c.time) << c.text;
    }
}

TEST_F(GameDataTest, ReadsMembersInAnyOrderAndKeepsDefaultsForAbsentOnes) {
    const struct {
        const char* text;
        int attempts;
        float time;
        bool completed;
    } cases[] = {
        {R"({"completed":true,"time":2.5,"attempts":4,"id":"L17"})", 4, 2.5f, true},
        {R"({"completed":true})", 0, 0.0f, true},
        {R"({"attempts":7,"extra":[1,2]})", 7, 0.0f, false},
        {R"({"time":3,"attempts":null})", 0, 3.0f, false},
        {R"({})", 0, 0.0f, false},
    };
    for (const auto& c : cases) {
        prefs.SetString(PrefsKeys::Level("L17"), c.text);
        const LevelData data = gameData->Load("L17");
        EXPECT_EQ(data.id, "L17") << c.text;
        EXPECT_EQ(data.attempts, c.attempts) << c.text;
        EXPECT_EQ(data.time, c.time) << c.text;
        EXPECT_EQ(data.completed, c.completed) << c.text;
    }
    EXPECT_TRUE(Log::Captured().empty());
}

// The key names the level: a record naming another level must not be saved over that level's record.
TEST_F(GameDataTest, RecordIsSavedUnderTheKeyItWasLoadedFrom) {
    prefs.SetString(PrefsKeys::Level("L17"), R"({"id":"L18","attempts":2,"completed":true})");
    Complete("L17", 4);
    EXPECT_EQ(Stored("L17"), R"({"id":"L17","attempts":4,"time":0.0,"completed":true})");
    EXPECT_FALSE(prefs.HasKey(PrefsKeys::Level("L18")));
}

TEST_F(GameDataTest, UnreadableRecordIsReportedAndReplacedByTheNextCompletion) {
    prefs.SetString(PrefsKeys::Level("L17"), "abc");
    Complete("L17", 2);
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
    EXPECT_TRUE(Log::Captured()[0].text.starts_with("Cannot load level L17 data! ")) << Log::Captured()[0].text;
    EXPECT_EQ(Stored("L17"), R"({"id":"L17","attempts":2,"time":0.0,"completed":true})");
}

TEST_F(GameDataTest, RecordsOfTheWrongShapeGiveAWarningAndAFreshRecord) {
    const char* cases[] = {
        R"([1,2])",
        R"("L17")",
        R"({"id":17})",
        R"({"attempts":"3"})",
        R"({"attempts":2.5})",
        R"({"attempts":true})",
        R"({"attempts":4294967296})",
        R"({"attempts":-2147483649})",
        R"({"time":"0"})",
        R"({"time":1e300})",
        R"({"completed":1})",
        "",
    };
    for (const char* text : cases) {
        Log::ClearCapture();
        prefs.SetString(PrefsKeys::Level("L5"), text);
        const LevelData data = gameData->Load("L5");
        EXPECT_EQ(data.attempts, 0) << text;
        EXPECT_EQ(data.time, 0.0f) << text;
        EXPECT_FALSE(data.completed) << text;
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Cannot load level L5 data! ")) << text;
    }
}

// Every malformed document of the JSON test suite is refused with the warning, never a crash.
TEST_F(GameDataTest, MalformedJsonOfTheTestSuiteGivesAWarningAndAFreshRecord) {
    const std::filesystem::path suite = std::filesystem::path(PENSTROKE_TESTDATA) / "JSONTestSuite" / "test_parsing";
    int refused = 0;
    Log::SetConsoleEnabled(false);  // hundreds of expected warnings
    for (const auto& entry : std::filesystem::directory_iterator(suite)) {
        if (!entry.path().filename().string().starts_with("n_")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        prefs.SetString(PrefsKeys::Level("L9"), std::string(std::istreambuf_iterator<char>(in), {}));
        Log::ClearCapture();
        const LevelData data = gameData->Load("L9");
        EXPECT_FALSE(data.completed) << entry.path().filename();
        EXPECT_TRUE(Log::Contains(LogLevel::Warning, "Cannot load level L9 data! ")) << entry.path().filename();
        ++refused;
    }
    Log::SetConsoleEnabled(true);
    EXPECT_GT(refused, 100);
}

}  // namespace
