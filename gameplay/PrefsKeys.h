#pragma once
// The keys the game keeps in the persistent settings store. Booleans are stored as 1 and 0 (any non-zero
// value reads as true); presence keys are only tested for existence and always hold 1. The sound switches
// and the store-review state are kept by their owners (SoundManager, InAppReview).
#include <string>
#include <string_view>

#include "platform/services/system/Haptics.h"

struct PrefsKeys {
    // int, absent 0: position of the current regular level in the level list.
    static constexpr const char* LevelIndex = "levelIndex";
    // int, absent 0: regular levels solved since installation.
    static constexpr const char* CompletedLevels = "completedLevels";
    // int, absent 0: bonus levels earned since installation.
    static constexpr const char* LastBonusLevel = "lastBonusLevel";
    // int, absent 0: number of game starts; its presence also tells the ad hooks a game has started.
    static constexpr const char* GameSession = "gameSession";
    // bool, absent false: the remove-ads purchase is owned, as last known to the game.
    static constexpr const char* RemoveAds = "removeAds";
    // bool, absent false: the advertising controller's own copy of the remove-ads flag.
    static constexpr const char* AdsControllerRemoveAds = "AdsControllerRemoveAds";
    // int, absent 0: level position of the last rate prompt.
    static constexpr const char* LastReviewLevel = "lastReviewLevel";
    // presence key: the first bonus level has been reported.
    static constexpr const char* Earnup = "earnup";
    // presence key: the free bonus try is used up.
    static constexpr const char* FirstFreeBonus = "first_free_bonus";
    // presence key: the game has been started before.
    static constexpr const char* FirstStart = "first_start";
    // bool, absent false: terms of use and privacy policy accepted.
    static constexpr const char* TermsAndPolicy = "termsAndPolicy";
    // bool, absent false: advertising consent given.
    static constexpr const char* AllowConsent = "allowConsent";
    // int, absent 0: 1 once the consent question has been answered; the toggles show while it is <= 0.
    static constexpr const char* AskForConsent = "askForConsent";
    // string (JSON), absent: none. Start-up events reported before the analytics router was up, as
    // [kind, name] pairs, until it has delivered them.
    static constexpr const char* PendingStartEvents = "pendingStartEvents";
    // presence key: the terms acceptance has been reported.
    static constexpr const char* TermsAccepted = "terms_accepted";
    // bool, absent true: haptic feedback on.
    static constexpr const char* Vibration = engine::Haptics::kSettingKey;

    // string (JSON), absent: a fresh record. The per-level record of GameData.
    static std::string Level(std::string_view id) { return "level_" + std::string(id); }
};
