// A window run takes the flags a headless one takes: a scenario or the autoplay drives it on the fixed
// step, and the dump and the picture are the headless run's. Tests run on SDL's dummy video driver.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/engine/Resources.h"
#include "support/GameRun.h"

namespace {

using testsupport::DumpLogHas;
using testsupport::GameRun;
using testsupport::RunGame;
using testsupport::TempFolder;

// The signature and the image header with the picture's width and height.
constexpr std::size_t kPngHeaderSize = 24;

// The dump without its log, which a window run adds its own lines to.
nlohmann::json StateOf(nlohmann::json dump) {
    if (dump.is_object()) dump.erase("log");
    return dump;
}

TEST(WindowRun, ScenarioAndAutoplayGiveTheHeadlessRunsDumpAndPicture) {
    struct Case {
        const char* name;
        const char* scenario;
        const char* flags;
    };
    const Case cases[] = {
        {"scenario",
         R"({"actions": [{"tap": "PlayButton"}, {"frames": 5}, {"solve": true}, {"frames": 5}, {"pause": true},
                         {"frames": 2}]})",
         ""},
        {"autoplay", "", "--autoplay 1"},
    };
    for (const Case& c : cases) {
        TempFolder windowDir;
        TempFolder headlessDir;
        const auto shot = [&](const TempFolder& dir) { return " --screenshot " + (dir / "shot.png").string(); };
        const GameRun window = RunGame(windowDir, c.scenario, c.flags + shot(windowDir));
        const GameRun headless = RunGame(headlessDir, c.scenario, std::string("--headless ") + c.flags + shot(headlessDir));

        ASSERT_EQ(window.status, 0) << c.name << "\n" << window.output;
        ASSERT_EQ(headless.status, 0) << c.name << "\n" << headless.output;
        EXPECT_TRUE(DumpLogHas(window.dump, "info", "Window 540x960")) << c.name;
        EXPECT_EQ(window.dump["prefs"]["completedLevels"], 1) << c.name;
        EXPECT_EQ(StateOf(window.dump), StateOf(headless.dump)) << c.name;
        // The window's picture is a PNG of the headless one's size (cached text may differ in its edges).
        const std::string windowShot = engine::ReadTextFile(windowDir / "shot.png").value_or("");
        const std::string headlessShot = engine::ReadTextFile(headlessDir / "shot.png").value_or("");
        ASSERT_GE(headlessShot.size(), kPngHeaderSize) << c.name;
        EXPECT_EQ(windowShot.substr(0, kPngHeaderSize), headlessShot.substr(0, kPngHeaderSize)) << c.name;
    }
}

// A landscape window shows the game as a 3:4 one between black bars, in the window as in a headless
// picture of the same size.
TEST(WindowRun, ALandscapeWindowShowsTheGameBetweenBars) {
    for (const char* backend : {"", "--headless "}) {
        TempFolder dir;
        const GameRun run = RunGame(dir, R"({"actions": [{"frames": 3}]})",
                                    std::string(backend) + "--size 1280x720 --screenshot " + (dir / "shot.png").string());
        ASSERT_EQ(run.status, 0) << backend << "\n" << run.output;
        SDL_Surface* loaded = IMG_Load((dir / "shot.png").c_str());
        ASSERT_NE(loaded, nullptr) << backend << IMG_GetError();
        SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->w, 1280) << backend;
        EXPECT_EQ(picture->h, 720) << backend;
        auto brightness = [picture](int x, int y) {
            const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + x * 4;
            return p[0] + p[1] + p[2];
        };
        EXPECT_EQ(brightness(100, 360), 0) << backend << ": the left bar";
        EXPECT_EQ(brightness(1180, 360), 0) << backend << ": the right bar";
        EXPECT_EQ(brightness(368, 360), 0) << backend << ": the left bar's inner edge";
        EXPECT_GT(brightness(372, 360), 0) << backend << ": the game's left edge";
        EXPECT_GT(brightness(640, 30), 0) << backend << ": the game";
        SDL_FreeSurface(picture);
    }
}

// The sound device is opened on a worker thread after the first picture, so the frames never wait for
// it; the game plays on silently when there is none.
TEST(WindowRun, SoundOpensAfterTheFirstFrameOrTheGamePlaysSilently) {
    struct Case {
        const char* driver;
        const char* level;
        const char* line;
    };
    const Case cases[] = {
        {"dummy", "info", "Sound through the dummy device"},
        {"penstroke-no-such-driver", "warning", "Sound is not available"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        TempFolder dir;
        const GameRun run = RunGame(dir, R"({"actions": [{"frames": 60}]})", "", "scenario",
                                    std::string("env SDL_AUDIODRIVER=") + c.driver + " ");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto& log = run.dump["log"];
        const auto at = [&](const std::string& level, const std::string& text) {
            for (std::size_t i = 0; i < log.size(); ++i) {
                if (log[i]["level"] == level && log[i]["text"].get<std::string>().find(text) != std::string::npos) return i;
            }
            return log.size();
        };
        const std::size_t shown = at("info", "First frame shown");
        const std::size_t sound = at(c.level, c.line);
        ASSERT_LT(shown, log.size()) << run.output;
        ASSERT_LT(sound, log.size()) << run.output;
        EXPECT_LT(shown, sound);
    }
}

// Without a scenario the player drives the window until it is closed (SDL turns SIGTERM into a quit);
// the dump is written then.
TEST(WindowRun, ThePlayersRunWritesTheDumpWhenTheWindowCloses) {
    TempFolder dir;
    const auto output = dir / "out.txt";
    const auto dump = dir / "dump.json";
    const std::string game = std::string(PENSTROKE_BINARY_DIR) + "/penstroke";
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string data = (dir / "data").string();
        if (!freopen(output.c_str(), "w", stdout) || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(127);
        execl(game.c_str(), game.c_str(), "--data", data.c_str(), "--dump", dump.c_str(), nullptr);
        _exit(127);
    }
    // Waits (with an upper bound) until the first picture is on screen.
    bool shown = false;
    for (int i = 0; i < 600 && !shown; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        shown = engine::ReadTextFile(output).value_or("").find("First frame shown") != std::string::npos;
    }
    kill(pid, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(shown) << engine::ReadTextFile(output).value_or("");
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const auto dumped = nlohmann::json::parse(engine::ReadTextFile(dump).value_or(""), nullptr, false);
    ASSERT_TRUE(dumped.is_object());
    EXPECT_GE(dumped["frame"].get<int>(), 1);
    EXPECT_FALSE(dumped["scene"].get<std::string>().empty());
}

}  // namespace
