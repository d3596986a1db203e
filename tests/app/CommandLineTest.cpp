/*
 * Checks the command line at two levels. The first tests call the parser directly and look at the
 * fields it fills or the error text it leaves. The later ones start the built executable in a
 * fresh temporary folder and judge it from outside, by its exit status, console output, JSON dump
 * and screenshot. Refused input must end with status 2, a finished run or the help with 0, and a
 * run cut short by a signal with 1.
 */
#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "platform/engine/Resources.h"
#include "support/GameRun.h"
#include "support/TempFolder.h"

TEST(CommandLine, ReadsEveryFlag) {
    std::string error;
    auto cl = CommandLine::Parse({"--headless", "--data", "d", "--settings", "s.json", "--script", "x.json", "--dt",
                                  "0.05", "--autoplay", "7", "--dump", "out.json", "--screenshot", "shot.png", "--size", "1280x720"},
                                 error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->dataFolder, "d");
    EXPECT_EQ(cl->settingsFile, "s.json");
    EXPECT_EQ(cl->scriptFile, "x.json");
    EXPECT_FLOAT_EQ(cl->dt, 0.05f);
    EXPECT_EQ(cl->autoplayLevels, 7);
    EXPECT_EQ(cl->dumpFile, "out.json");
    EXPECT_EQ(cl->screenshotFile, "shot.png");
    EXPECT_EQ(cl->windowSize, std::pair(1280, 720));
}

TEST(CommandLine, RefusesBadInput) {
    // Each list is a whole command line: an unknown flag, a flag without its value, a word that is
    // no flag, and values out of range or malformed. A step of 5 is refused although 0.05 passes
    // above, so the step has an upper limit as well as a lower one.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus", "1"}, {"--data"}, {"--dt", "0"}, {"--dt", "abc"}, {"--dt", "5"}, {"--autoplay", "-1"}, {"stray"},
        {"--size", "0x960"}, {"--size", "540x"}, {"--size", "540*960"}, {"--size", "540x99999"}, {"--size", "x"},
    };
    for (const auto& args : cases) {
        // A new string for each case, so a message left by an earlier case cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(CommandLine, HelpAndAPictureNamedAsPng) {
    std::string error;
    // Help is accepted next to other flags, and the parser only marks it; leaving early is up to
    // the caller.
    for (const char* flag : {"--help", "-h"}) {
        const auto cl = CommandLine::Parse({"--headless", flag}, error);
        ASSERT_TRUE(cl) << flag;
        EXPECT_TRUE(cl->help) << flag;
    }
    // The ending is matched without regard to case.
    for (const char* name : {"shot.png", "dir/Shot.PNG"}) {
        EXPECT_TRUE(CommandLine::Parse({"--screenshot", name}, error)) << name;
    }
    // The last two have no usable name: ".png" is an ending with nothing before it, and "dir/"
    // names a folder. In "shot.png.txt" only the last ending counts.
    for (const char* name : {"shot.jpg", "shot", "shot.png.txt", ".png", "dir/"}) {
        // The string is shared by the whole loop, so without clearing it the message of the
        // previous name would pass for this one.
        error.clear();
        EXPECT_FALSE(CommandLine::Parse({"--screenshot", name}, error)) << name;
        EXPECT_NE(error.find("--screenshot needs a file name ending in .png"), std::string::npos) << error;
    }
}

namespace {

struct Exit {
    int status = -1;
    std::string output;
};

// The game executable with these arguments, its console output captured.
Exit RunPenstroke(const testsupport::TempFolder& dir, const std::string& arguments) {
    const auto output = dir / "out.txt";
    const std::string command =
        std::string(PENSTROKE_BINARY_DIR) + "/penstroke " + arguments + " > " + output.string() + " 2>&1";
    // The shell's result is a wait status, not the exit code, so it has to be unpacked. A game
    // that ends through a signal must not look like one that returned a code.
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, engine::ReadTextFile(output).value_or("")};
}

}  // namespace

TEST(CommandLineRun, HelpPrintsTheUsageAndRunsNothing) {
    testsupport::TempFolder dir;
    const Exit run = RunPenstroke(dir, "--help --data " + (dir / "data").string());
    EXPECT_EQ(run.status, 0);
    // Searching backwards from position 0 can match only at the start, so nothing may be printed
    // before the usage.
    EXPECT_EQ(run.output.rfind("usage: penstroke", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("--screenshot FILE"), std::string::npos);
    // The data folder was named on the command line but must not be created, which shows that help
    // wins before the game touches its files.
    EXPECT_FALSE(std::filesystem::exists(dir / "data"));
}

TEST(CommandLineRun, BadInputIsRefusedWithWhatIsWrongAndStatus2) {
    testsupport::TempFolder dir;
    std::filesystem::create_directories(dir / "folder");
    const std::string data = " --headless --data " + (dir / "data").string();
    struct Case {
        std::string arguments;
        std::string message;
    };
    // The first two name an existing folder where a file is wanted, which gets a message of its
    // own, apart from that for a file that is missing.
    const Case cases[] = {
        {"--settings " + (dir / "folder").string(), "The settings file " + (dir / "folder").string() + " is a folder"},
        {"--script " + (dir / "folder").string(), "The scenario " + (dir / "folder").string() + " is a folder"},
        {"--settings " + (dir / "missing.json").string(), "Cannot read the settings file"},
        {"--screenshot " + (dir / "shot.jpg").string(), "--screenshot needs a file name ending in .png"},
    };
    for (const Case& c : cases) {
        const Exit run = RunPenstroke(dir, c.arguments + data);
        EXPECT_EQ(run.status, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST(CommandLineRun, ASettingsSectionNothingReadsGetsOneWarningNamingIt) {
    testsupport::TempFolder dir;
    // Of the three sections only the misspelt "gmae" may be reported. "game" is known even when
    // empty, and so is "web".
    std::ofstream(dir / "settings.json") << R"({"gmae": {"levelToShowBonus": 2}, "game": {}, "web": {"offline": true}})";
    const testsupport::GameRun run = testsupport::RunGame(dir, R"({"actions": [{"frames": 1}]})",
                                                          "--headless --settings " + (dir / "settings.json").string());
    EXPECT_EQ(run.status, 0);
    int warnings = 0;
    for (const auto& line : run.dump["log"]) {
        // Counting every warning that starts with the prefix, not just the expected one, catches a
        // false warning about a known section.
        if (line["level"] == "warning" && line["text"].get<std::string>().find("Settings: ") == 0) ++warnings;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(testsupport::DumpLogHas(run.dump, "warning",
                                        "Settings: no part of the game reads the section \"gmae\"; it is ignored"));
}

namespace {

// Starts the game on a scenario that would play for most of an hour, sends the signal once the game has
// written its first lines, and waits for it to end.
std::optional<int> SignalMidRun(const testsupport::TempFolder& dir, int signal) {
    // 3000 seconds of game time, so the scenario cannot be over when the signal arrives.
    std::ofstream(dir / "long.json") << R"({"actions": [{"wait": 3000}, {"frames": 1}]})";
    const int child = testsupport::StartGame({"--headless", "--data", (dir / "data").string(), "--script",
                                              (dir / "long.json").string(), "--dump", (dir / "dump.json").string(),
                                              "--screenshot", (dir / "shot.png").string()},
                                             dir / "out.txt");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The output file may not exist yet, hence the empty fallback. After 60 seconds the signal is
    // sent even if the text never came, so a stuck start fails the test instead of hanging it.
    while (engine::ReadTextFile(dir / "out.txt").value_or("").find("CurrencyConverter") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // By default either signal ends a process at once, with no dump and no picture, so it must not
    // be sent before the game has started up.
    kill(child, signal);
    return testsupport::WaitForExit(child, std::chrono::seconds(60));
}

}  // namespace

TEST(CommandLineRun, SigtermAndSigintEndAHeadlessRunAsAClosedWindowWithTheDumpAndThePicture) {
    for (const auto& [signal, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        testsupport::TempFolder dir;
        EXPECT_EQ(SignalMidRun(dir, signal), 1);  // ended by the signal, the scenario not played to its end
        // With exceptions off, a missing or broken dump parses to a discarded value, which the
        // next check turns into a plain failure.
        const auto dump = nlohmann::json::parse(engine::ReadTextFile(dir / "dump.json").value_or(""), nullptr, false);
        ASSERT_TRUE(dump.is_object());
        EXPECT_TRUE(testsupport::DumpLogHas(dump, "info", std::string("Headless run: ") + name + " received"));
        // The signal may land before the long wait begins, or during it.
        EXPECT_TRUE(testsupport::DumpLogHas(dump, "warning", "Scenario: the window was closed before action "));
        // 3000 seconds at 60 frames each make 180000 frames; a dump at or past that would mean the
        // wait had been played to its end.
        EXPECT_LT(dump["frame"].get<int>(), 3000 * 60);
        EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 0u);
    }
}
