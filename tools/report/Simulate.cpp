#include "tools/report/Simulate.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/engine/DataFolder.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace report {

namespace {

namespace fs = std::filesystem;
using engine::Log;
using nlohmann::json;

// The studio's experiment: three sets of remote values, one per player.
const std::array<json, 3> kRemoteVariants = {
    json{{"rate_special_level", 4}, {"first_interstitial_show", 3}, {"interstitial_timeout", 30},
         {"app_review_initial_level", 5}, {"app_review_remind_rate", 10}},
    json{{"rate_special_level", 3}, {"first_interstitial_show", 2}, {"interstitial_timeout", 60},
         {"app_review_initial_level", 4}, {"app_review_remind_rate", 6}},
    json{{"rate_special_level", 5}, {"first_interstitial_show", 5}, {"interstitial_timeout", 20},
         {"app_review_initial_level", 8}, {"app_review_remind_rate", 0}}};

// Seconds an advertisement stays up before it closes itself: past the longest watch time for a player
// who watches to the end, before the rewarded one's for one who does not.
double AdSeconds(const PlayerModel& player) { return player.watchesAdsToTheEnd ? 16.0 : 4.0; }

bool Chance(std::mt19937_64& random, double p) { return std::bernoulli_distribution(p)(random); }

int Geometric(std::mt19937_64& random, double p, int cap) { return std::min(cap, std::geometric_distribution<int>(p)(random)); }

json Wait(double seconds) { return {{"wait", seconds}}; }
json Tap(const char* button) { return {{"tap", button}}; }

// A short stroke across the middle: it misses most of any figure's points, so it is judged a failure.
json FailedStroke(std::mt19937_64& random) {
    std::uniform_real_distribution<double> at(-0.4, 0.4);
    const double x = at(random), y = at(random);
    return {{"stroke", {{x, y}, {x + 0.15, y + 0.1}}}};
}

// After a solve the game shows the level-complete screen or the bonus offer; the scenario cannot see which, so the player taps their answer to each in turn, and a
// tap on a button that is not shown is only a line in the game's log.
void MoveOn(const PlayerModel& player, json& actions) {
    actions.push_back(Wait(2.6));  // completion clip, count-up, and the offer's skip button
    if (player.takesFreeBonus) actions.push_back(Tap("TryFreeButton"));
    if (player.unlocksBonusWithAd) {
        actions.push_back(Tap("UnlockButton"));
        actions.push_back(Wait(AdSeconds(player) + 3.5));  // the rewarded ad, the reward's wait, the next level
    }
    actions.push_back(Tap("SkipButton"));
    actions.push_back(Tap("NextButton"));
    if (player.clicksAds) {
        actions.push_back(Wait(1.0));
        actions.push_back(Tap("AdClickArea"));  // on the interstitial, when one came
    }
    actions.push_back(Wait(AdSeconds(player) + 1.5));  // an interstitial between levels
}

}  // namespace

PlayerModel DrawPlayer(std::mt19937_64& random) {
    static constexpr std::array<const char*, 3> kRateAnswers = {"RateYesButton", "RateCloseButton", "RateNoButton"};
    PlayerModel player;
    player.sessions = 1 + Geometric(random, 0.3, 8);
    player.levelsPerSession = 3 + Geometric(random, 0.12, 20);
    player.failChance = std::uniform_real_distribution<double>(0.05, 0.65)(random);
    player.quitInPlayChance = std::uniform_real_distribution<double>(0.05, 0.4)(random);
    player.takesFreeBonus = Chance(random, 0.7);
    player.unlocksBonusWithAd = Chance(random, 0.4);
    player.watchesAdsToTheEnd = Chance(random, 0.75);
    player.clicksAds = Chance(random, 0.1);
    player.rateAnswer = kRateAnswers[std::discrete_distribution<std::size_t>({3, 5, 2})(random)];
    player.opensRemoveAds = Chance(random, 0.15);
    player.buysRemoveAds = player.opensRemoveAds && Chance(random, 0.4);
    player.remoteVariant = static_cast<int>(std::uniform_int_distribution<std::size_t>(0, kRemoteVariants.size() - 1)(random));
    return player;
}

json SessionScenario(const PlayerModel& player, std::mt19937_64& random) {
    json actions = {Wait(1.5), Tap("PlayButton"), Wait(AdSeconds(player) + 1.0)};
    if (player.opensRemoveAds && Chance(random, 0.5)) {
        actions.push_back(Tap("NoAdsButton"));
        actions.push_back(Wait(1.0));
        actions.push_back(Tap(player.buysRemoveAds ? "StoreBuyButton" : "StoreCancelButton"));
        actions.push_back(Wait(1.0));
    }
    const int levels = 1 + Geometric(random, 1.0 / player.levelsPerSession, 30);
    for (int level = 0; level < levels; ++level) {
        // The rate prompt comes up over a level that has just opened.
        actions.push_back(Tap(player.rateAnswer));
        actions.push_back(Wait(0.5));
        const int failures = Geometric(random, 1.0 - player.failChance, 8);
        for (int i = 0; i < failures; ++i) {
            actions.push_back(FailedStroke(random));
            actions.push_back(Wait(0.3));
        }
        if (level + 1 == levels && Chance(random, player.quitInPlayChance)) break;  // gives up on this one
        actions.push_back({{"solve", true}});
        MoveOn(player, actions);
    }
    return {{"actions", actions}};
}

json SessionSettings(const PlayerModel& player, std::uint64_t seed, int session) {
    // Sessions a day apart, from 2027-01-01 on.
    constexpr double kFirstDay = 1798761600.0;
    // Nothing answers on the network here: a refused connection fails the currency feeds at once, where
    // the shipped address would wait on a name lookup that cannot succeed.
    constexpr const char* kNoFeeds = "http://127.0.0.1:9/[isoCurrencyCode].json";
    return {{"SDKTools", {{"currencyFeedsUrl", kNoFeeds}}},
            {"random", {{"seed", static_cast<std::int64_t>(seed % (1ULL << 62)) + session}}},
            {"clock", {{"start", kFirstDay + 86400.0 * session}}},
            {"adNetwork", {{"autoCloseSeconds", AdSeconds(player)}}},
            {"remoteConfig", {{"values", kRemoteVariants[static_cast<std::size_t>(player.remoteVariant)]}}}};
}

namespace {

// The game's exit status: 0, or 1 when a scenario action failed (a tap on a button not shown, which a
// model that cannot see the screen makes on purpose); nullopt when it could not run or did not end by
// itself.
std::optional<int> RunGame(const fs::path& game, const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::string program = game.string();
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies) argv.push_back(argument.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return std::nullopt;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
}

bool WriteJson(const fs::path& file, const json& document) {
    return engine::WriteFileAtomically(file, document.dump());
}

bool PlayPlayer(const SimulateOptions& options, const fs::path& scratch, int index) {
    std::mt19937_64 random(options.seed * 0x9E3779B97F4A7C15ULL + static_cast<std::uint64_t>(index));
    const PlayerModel player = DrawPlayer(random);
    const fs::path folder = options.out / fmt::format("player-{0:04}", index + 1);
    const fs::path script = scratch / fmt::format("{0}.scenario.json", index);
    const fs::path settings = scratch / fmt::format("{0}.settings.json", index);
    for (int session = 0; session < player.sessions; ++session) {
        if (!WriteJson(script, SessionScenario(player, random)) ||
            !WriteJson(settings, SessionSettings(player, random(), session))) {
            return false;
        }
        const auto status = RunGame(options.game, {"--headless", "--data", folder.string(), "--settings", settings.string(),
                                                   "--script", script.string()});
        if (!status || *status > 1) {
            Log::Error("Simulate: the game did not play {0} (session {1}): {2}", folder.string(), session + 1,
                       status ? fmt::format("exit status {0}", *status) : std::string("it did not run or end"));
            return false;
        }
    }
    std::error_code ignored;
    fs::remove(script, ignored);
    fs::remove(settings, ignored);
    return true;
}

}  // namespace

bool Simulate(const SimulateOptions& options) {
    std::error_code error;
    if (!fs::is_regular_file(options.game, error)) {
        Log::Error("Simulate: no game at {0}; build it first (cmake --build --preset release --target penstroke)",
                   options.game.string());
        return false;
    }
    const fs::path scratch = options.out / ".scenarios";
    fs::create_directories(scratch, error);
    if (error) {
        Log::Error("Simulate: cannot make {0}: {1}", scratch.string(), error.message());
        return false;
    }
    std::atomic<int> next = 0;
    std::atomic<bool> failed = false;
    std::vector<std::thread> workers;
    for (int job = 0; job < std::max(1, options.jobs); ++job) {
        workers.emplace_back([&] {
            for (int index = next++; index < options.players && !failed; index = next++) {
                if (!PlayPlayer(options, scratch, index)) failed = true;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    fs::remove_all(scratch, error);
    if (!failed) Log::Info("Simulate: {0} players played into {1}", options.players, options.out.string());
    return !failed;
}

}  // namespace report
