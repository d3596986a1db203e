#pragma once
// `penstroke-author simulate`: plays many headless players, each into a data folder of its own, so the
// report has real logs to read. Every player is the game itself, driven by scenarios that a seeded
// model of a player writes: how many sessions, how many levels a session, failed strokes before a
// solve, quitting in the middle of a level, and what they tap on the bonus offer, the rate prompt and
// the remove-ads offer. The same seed gives the same players.
#include <cstdint>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

namespace report {

struct SimulateOptions {
    int players = 10;
    std::filesystem::path out;       // player folders player-0001, ... are made here
    std::filesystem::path game;      // the game executable
    std::uint64_t seed = 1;
    int jobs = 4;                    // players played at once
};

// One player's habits, drawn from the player's own random source.
struct PlayerModel {
    int sessions = 1;
    int levelsPerSession = 5;     // the mean; each session draws its own
    double failChance = 0.3;      // a stroke misses, again and again with this chance
    double quitInPlayChance = 0.2;  // a session ends in the middle of a level
    bool takesFreeBonus = true;
    bool unlocksBonusWithAd = false;
    bool watchesAdsToTheEnd = true;
    bool clicksAds = false;
    const char* rateAnswer = "RateCloseButton";
    bool opensRemoveAds = false;
    bool buysRemoveAds = false;
    int remoteVariant = 0;        // which of the studio's remote-value sets the player is served
};

PlayerModel DrawPlayer(std::mt19937_64& random);

// One session's scenario and settings for the game.
nlohmann::json SessionScenario(const PlayerModel& player, std::mt19937_64& random);
nlohmann::json SessionSettings(const PlayerModel& player, std::uint64_t seed, int session);

// Plays every player; false when a game could not be started or ended abnormally.
bool Simulate(const SimulateOptions& options);

}  // namespace report
