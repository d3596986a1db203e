/*
 * Plays short JSON scenarios through the headless game executable and judges the runs from
 * outside, by exit status, JSON dump, console text or the requests a local server received. The
 * tests go through RunScenario, which hands the scenario and flags to the shared launcher and
 * returns a GameRun. Status 0 means the actions went through, 1 that some action was reported as
 * an error while the run went on and still wrote its dump, and 2 that the scenario or settings
 * were refused. Frame totals serve as the clock: one start-up frame, then the frames the actions
 * take, at 1/60 s unless --dt changes the step.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/GameRun.h"
#include "support/LoopbackHttpServer.h"

namespace {

using testsupport::DumpLogHas;
using testsupport::GameRun;

// Runs the game executable headless on a scenario and reads its dump.
GameRun RunScenario(const testsupport::TempFolder& dir, const std::string& scenario, const std::string& extraFlags = "") {
    // The space after --headless keeps it apart from the first extra flag.
    return testsupport::RunGame(dir, scenario, "--headless " + extraFlags);
}

}  // namespace

TEST(ScenarioRunner, PlaysActionsAndWritesTheDocumentedDump) {
    testsupport::TempFolder dir;
    GameRun run = RunScenario(dir, R"({"actions": [
        {"frames": 10}, {"wait": 0.5}, {"clock": 3600}, {"network": false}, {"focus": false},
        {"focus": true}, {"pause": true}, {"pause": false}
    ]})");
    ASSERT_EQ(run.status, 0);
    // Fatal, because the reads below index the dump by key, which throws on a JSON array or
    // string.
    ASSERT_TRUE(run.dump.is_object());
    for (const char* key : {"frame", "scene", "level", "screens", "prefs", "events", "custom_keys", "log"}) {
        EXPECT_TRUE(run.dump.contains(key)) << key;
    }
    // One start-up frame, 10, 30 for half a second at 1/60 s, then one for each of the other six.
    EXPECT_EQ(run.dump["frame"], 1 + 10 + 30 + 6);
    EXPECT_TRUE(run.dump["prefs"].is_object());
    EXPECT_TRUE(run.dump["events"].is_array());
}

TEST(ScenarioRunner, FixedStepFollowsDt) {
    testsupport::TempFolder dir;
    // One second in steps of 0.1 s is 10 frames; at the default step it would be 60, so the total
    // shows that the flag took effect.
    GameRun run = RunScenario(dir, R"({"actions": [{"wait": 1.0}]})", "--dt 0.1");
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.dump["frame"], 1 + 10);
}

TEST(ScenarioRunner, BadActionsAreReportedAndSkipped) {
    testsupport::TempFolder dir;
    // The fifth action joins two valid members and is refused whole: had its "frames" or "wait"
    // been played, the total below would be higher. The good action stands last to show that the
    // run gets past the bad ones.
    GameRun run = RunScenario(dir, R"({"actions": [
        {"jump": 3}, {"frames": "many"}, {"press": [1]}, {"tap": "NoSuchButton"}, {"frames": 2, "wait": 1}, {"frames": 1}
    ]})");
    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(run.dump.is_object());
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "unknown action \"jump\""));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "frames needs a number"));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "press needs [x, y]"));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "NoSuchButton"));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "expected an object with one member"));
    EXPECT_EQ(run.dump["frame"], 1 + 6);  // every action, good or bad, took a frame
}

TEST(ScenarioRunner, SolveNeedsALevelInPlay) {
    testsupport::TempFolder dir;
    // The second solve comes while the first level shows its solved figure.
    GameRun run = RunScenario(dir, R"({"actions": [{"tap": "PlayButton"}, {"frames": 10}, {"solve": true}, {"solve": true}]})");
    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(run.dump.is_object());
    // The first solve counted and the refused one added nothing.
    EXPECT_EQ(run.dump["prefs"]["completedLevels"], 1);
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "solve needs a level in play"));
}

TEST(ScenarioRunner, AClockJumpPastTheClocksRangeStopsAtItsEndAndTheGamePlaysOn) {
    testsupport::TempFolder dir;
    // The jumps build on each other: the first stops at the end of the range, the second goes from
    // there past the start, and the third is larger than any 64-bit integer could hold. The solve
    // afterwards shows that levels can still be completed at the clamped time.
    GameRun run = RunScenario(dir, R"({"actions": [{"clock": 1e10}, {"clock": -2e10}, {"clock": 1e300},
        {"tap": "PlayButton"}, {"frames": 10}, {"solve": true}]})");
    // A shortened jump is a warning, not an error, so the status stays 0.
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.dump.is_object());
    EXPECT_TRUE(DumpLogHas(run.dump, "warning", "a jump of 10000000000 s passes the end of the clock's range"));
    EXPECT_TRUE(DumpLogHas(run.dump, "warning", "passes the start of the clock's range"));
    EXPECT_EQ(run.dump["prefs"]["completedLevels"], 1);
}

TEST(ScenarioRunner, ASettingsFileNestedTooDeepIsRefusedWithALine) {
    testsupport::TempFolder dir;
    const auto settings = dir / "deep.json";
    // The brackets balance, so the text is well-formed JSON and depth is the only ground for
    // refusing it.
    std::ofstream(settings) << "{\"game\": " << std::string(200000, '[') << std::string(200000, ']') << "}";
    GameRun run = RunScenario(dir, R"({"actions": [{"frames": 1}]})", "--settings " + settings.string());
    EXPECT_EQ(run.status, 2);  // a settings file that cannot be read
    EXPECT_NE(run.output.find("nested deeper than 512 levels"), std::string::npos) << run.output;
}

TEST(ScenarioRunner, MalformedScenarioIsRefused) {
    testsupport::TempFolder dir;
    // In turn: JSON cut off in the middle, a root that is not an object, actions that are not an
    // array, and bytes that are not valid UTF-8.
    for (const char* text : {"{\"actions\": [", "[1, 2]", "{\"actions\": {}}", "\xff\xfe"}) {
        GameRun run = RunScenario(dir, text);
        EXPECT_EQ(run.status, 2) << text;
    }
}

TEST(ScenarioRunner, TapSwitchesTogglesAndUntilWaitsForALogLineWrittenAfterItStarts) {
    struct Case {
        const char* name;
        const char* scenario;
        int status;
        const char* error;  // "" when none is expected
    };
    // The first and third rows wait for the same line after the same tap. In the first the wait
    // starts right after the tap and meets the line; in the third, 30 frames pass beforehand, the
    // line is already in the log, and the wait runs out.
    const Case cases[] = {
        {"consent off, then play",
         R"({"actions": [{"tap": "ConsentToggle"}, {"tap": "PlayButton"}, {"until": "Set level: L1", "timeout": 2}]})",
         0, ""},
        {"terms off: play stays inert",
         R"({"actions": [{"tap": "TermsToggle"}, {"tap": "PlayButton"}, {"until": "Set level: L1", "timeout": 1}]})",
         1, "no log line containing \"Set level: L1\" within 1 s"},
        {"a line written before the action does not count",
         R"({"actions": [{"tap": "PlayButton"}, {"frames": 30}, {"until": "Set level: L1", "timeout": 0.5}]})",
         1, "no log line containing \"Set level: L1\" within 0.5 s"},
        {"bad until actions",
         R"({"actions": [{"until": 5}, {"until": ""}, {"until": "x", "timeout": -1}, {"until": "x", "timeout": "soon"},
                         {"until": "x", "then": 1}]})",
         1, "until needs the text of a log line"},
    };
    for (const Case& c : cases) {
        testsupport::TempFolder dir;
        GameRun run = RunScenario(dir, c.scenario);
        EXPECT_EQ(run.status, c.status) << c.name;
        ASSERT_TRUE(run.dump.is_object()) << c.name;
        // Tests the first character: for "" that is the terminator, so a row without an expected
        // error skips the search.
        if (*c.error) {
            EXPECT_TRUE(DumpLogHas(run.dump, "error", c.error)) << c.name;
        }
        // Only the first row ends with 0, and it is the one that tapped the consent toggle, hence
        // the stored 0.
        if (c.status == 0) {
            EXPECT_EQ(run.dump["level"], "L1") << c.name;
            EXPECT_EQ(run.dump["prefs"]["allowConsent"], 0) << c.name;
        }
    }
}

TEST(ScenarioRunner, UntilTakesAFrameAtLeastAndTheWholeTimeOutWhenTheLineNeverComes) {
    testsupport::TempFolder dir;
    // The second action names no timeout, so it gets the default of ten seconds, seen both in its
    // message and in its 600 frames.
    GameRun run = RunScenario(dir, R"({"actions": [{"until": "Scene loaded: Loader", "timeout": 0}, {"until": "never"},
                                                   {"until": "never", "timeout": 0.5}]})");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "no log line containing \"Scene loaded: Loader\" within 0 s"));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "no log line containing \"never\" within 10 s"));
    // The start-up frame, one for the first (its line came before it), ten seconds, half a second.
    EXPECT_EQ(run.dump["frame"], 1 + 1 + 600 + 30);
}

// Pixel coordinates land far outside the camera's view: the run says so, but plays on. A stroke whose
// ends lie outside while it crosses the view is a real stroke and passes unremarked.
TEST(ScenarioRunner, AStrokeThatNeverTouchesTheVisibleWorldIsWarnedAbout) {
    testsupport::TempFolder dir;
    // The second stroke passes through the origin with both ends outside, and the third lies
    // within the view. The last is a single point outside, which has no segment that could cross
    // the view and is warned about too.
    GameRun run = RunScenario(dir, R"({"actions": [
        {"stroke": [[100, 200], [300, 400]]}, {"stroke": [[-50, 0], [50, 0]]}, {"stroke": [[0.5, 0.5], [1, 1]]},
        {"stroke": [[-40, -30]]}
    ]})");
    EXPECT_EQ(run.status, 0);
    ASSERT_TRUE(run.dump.is_object());
    std::vector<std::string> warnings;
    // The warnings are collected in log order instead of searched for one by one, since their
    // number matters as well: a third would mean that a good stroke was flagged.
    for (const auto& line : run.dump["log"]) {
        const std::string text = line["text"];
        if (line["level"] == "warning" && text.find("never touches the visible world") != std::string::npos) {
            warnings.push_back(text);
        }
    }
    ASSERT_EQ(warnings.size(), 2u);
    // Actions are numbered from 1 in the messages, so the first and last strokes are 1 and 4.
    EXPECT_NE(warnings[0].find("action 1:"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("world units"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[1].find("action 4:"), std::string::npos) << warnings[1];
}

TEST(ScenarioRunner, AWaitOrFramesBeyondAnHourOfGameTimeIsRefused) {
    testsupport::TempFolder dir;
    // With a step of 1 s the permitted hour costs 3600 frames instead of 216000. The 216001 frames
    // are one more than an hour holds at 60 a second, and far beyond an hour at this step.
    GameRun run = RunScenario(dir, R"({"actions": [
        {"wait": 1e9}, {"frames": 216001}, {"until": "never written", "timeout": 4000}, {"wait": 3600}, {"frames": 1}
    ]})", "--dt 1");
    EXPECT_EQ(run.status, 1);
    ASSERT_TRUE(run.dump.is_object());
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "wait 1000000000 is more than an hour of game time"));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "frames 216001 is more than an hour of game time"));
    EXPECT_TRUE(DumpLogHas(run.dump, "error", "until's timeout 4000 is more than an hour of game time"));
    // Each refused action took its one frame; an hour exactly is still played (3600 frames at 1 s).
    EXPECT_EQ(run.dump["frame"], 1 + 3 + 3600 + 1);
}

// Network switched off by the first action, or by the settings, holds from the first frame: not one of
// the requests the start-up sends (currency feeds, remote values) reaches the server.
TEST(ScenarioRunner, ANetworkSwitchedOffUpFrontHoldsFromTheFirstFrame) {
    struct Case {
        const char* name;
        const char* firstAction;
        bool offlineSetting;
        bool requestsExpected;
    };
    // The online row is the control: it shows that start-up does send requests to this server,
    // without which an empty list in the other two rows would prove nothing.
    const Case cases[] = {
        {"online", R"({"frames": 1})", false, true},
        {"first action", R"({"network": false})", false, false},
        {"setting", R"({"frames": 1})", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each row, so that requests from the online run cannot be counted
        // against the offline ones.
        testsupport::LoopbackHttpServer server;
        testsupport::TempFolder dir;
        nlohmann::json settings = {{"SDKTools", {{"currencyFeedsUrl", server.Url("/currency/[isoCurrencyCode].json")}}}};
        if (c.offlineSetting) settings["web"]["offline"] = true;
        std::ofstream(dir / "settings.json") << settings.dump();
        // The wait keeps the game running until the currency converter has logged a line, so
        // requests are counted after it has done its work and not merely before it began. Status 0
        // requires that line offline as well. The 600 s are game time and stay under the one-hour
        // limit.
        GameRun run = RunScenario(dir, std::string(R"({"actions": [)") + c.firstAction + R"(, {"until": "CurrencyConverter: ", "timeout": 600}]})",
                                  "--settings " + (dir / "settings.json").string());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(server.Requests().empty(), !c.requestsExpected) << server.Requests().size();
    }
}
