/*
 * Plays a social network's login, sharing, invites, app links and friend list from configured
 * answers. Apart from Init, a call must first pass Accepts, which needs a successful
 * initialization; a refused call with a callback is answered with an error, the others are
 * dropped. Accepted calls are recorded in the event log and, where they owe an answer, give it
 * through Later, or through Dialog for login, invites and sharing, which also hides and shows the
 * game. The login token is shared state: a login sets it, LogOut clears it, and GraphRequest and
 * RetrieveLoginStatus read it.
 */
#include "platform/services/social/Social.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/services/eventlog/EventLog.h"
#include "platform/services/Latency.h"

namespace engine {
namespace {

constexpr const char* kNotInitialized = "The social service is not initialized";

constexpr std::array<std::pair<SocialAnswerKind, const char*>, 3> kAnswerNames = {{
    {SocialAnswerKind::Success, "success"},
    {SocialAnswerKind::Cancel, "cancel"},
    {SocialAnswerKind::Error, "error"},
}};

// An absent or empty setting falls back silently; a name that is not in kAnswerNames falls back
// with a warning.
SocialAnswerKind AnswerSetting(const char* pointer, SocialAnswerKind fallback) {
    const std::string name = Setting<std::string>(pointer, "");
    if (name.empty()) return fallback;
    if (const auto kind = ParseSocialAnswerKind(name)) return *kind;
    Log::Warning("Setting {0}: unknown answer '{1}'; use success, cancel or error", pointer, name);
    return fallback;
}

nlohmann::json FriendsSetting(const nlohmann::json& fallback) {
    const nlohmann::json friends = Setting<nlohmann::json>("/social/friends", fallback);
    // One bad entry rejects the whole list, while an empty list passes. The order of the checks
    // matters: reading a missing key from a const json object is undefined behaviour, so contains
    // must come before the lookup of "id".
    const bool wellFormed = friends.is_array() && std::all_of(friends.begin(), friends.end(), [](const auto& f) {
                                return f.is_object() && f.contains("id") && f["id"].is_string();
                            });
    if (wellFormed) return friends;
    Log::Warning("Setting /social/friends must be a list of objects with a text \"id\"; using none");
    return fallback;
}

std::string ErrorText(const std::string& message) { return nlohmann::json{{"error", message}}.dump(); }

// Fills in the cancel and error forms of a dialog's answer; true when the dialog succeeded, whose
// answer the caller fills in.
template <typename Result>
bool Succeeded(Result& result, SocialAnswerKind kind, const std::string& error) {
    // Works on any result type with cancelled, error and rawResult, which the login, invite and
    // share results have in common.
    switch (kind) {
        case SocialAnswerKind::Success:
            return true;
        case SocialAnswerKind::Cancel:
            result.cancelled = true;
            result.rawResult = nlohmann::json{{"cancelled", true}}.dump();
            return false;
        case SocialAnswerKind::Error:
            result.error = error;
            result.rawResult = ErrorText(error);
            return false;
    }
    // Reached only by a value outside the enum, which leaves the result untouched.
    return false;
}

}  // namespace

std::optional<SocialAnswerKind> ParseSocialAnswerKind(std::string_view name) {
    for (const auto& [kind, text] : kAnswerNames) {
        if (name == text) return kind;
    }
    return std::nullopt;
}

LocalSocialService::Behaviour LocalSocialService::Behaviour::FromSettings() {
    // Starts with the defaults, and each read passes its own field as the fallback, so absent
    // settings change nothing.
    Behaviour b;
    b.initLatencySeconds = LatencySetting("/social/initLatencySeconds", b.initLatencySeconds);
    b.initSucceeds = Setting<bool>("/social/initSucceeds", b.initSucceeds);
    b.answerLatencySeconds = LatencySetting("/social/answerLatencySeconds", b.answerLatencySeconds);
    b.userId = Setting<std::string>("/social/userId", b.userId);
    b.storedLogin = Setting<bool>("/social/storedLogin", b.storedLogin);
    b.loginAnswer = AnswerSetting("/social/loginAnswer", b.loginAnswer);
    b.loginError = Setting<std::string>("/social/loginError", b.loginError);
    b.declinedPermissions = Setting<std::vector<std::string>>("/social/declinedPermissions", b.declinedPermissions);
    b.shareAnswer = AnswerSetting("/social/shareAnswer", b.shareAnswer);
    b.sharePostId = Setting<std::string>("/social/sharePostId", b.sharePostId);
    b.shareError = Setting<std::string>("/social/shareError", b.shareError);
    b.inviteAnswer = AnswerSetting("/social/inviteAnswer", b.inviteAnswer);
    b.inviteRecipients = Setting<std::vector<std::string>>("/social/inviteRecipients", b.inviteRecipients);
    b.inviteError = Setting<std::string>("/social/inviteError", b.inviteError);
    b.friends = FriendsSetting(b.friends);
    b.graphError = Setting<std::string>("/social/graphError", b.graphError);
    b.appLink = Setting<std::string>("/social/appLink", b.appLink);
    b.deferredAppLink = Setting<std::string>("/social/deferredAppLink", b.deferredAppLink);
    return b;
}

LocalSocialService::LocalSocialService() : LocalSocialService(Behaviour{}) {}

LocalSocialService::LocalSocialService(Behaviour behaviour) : behaviour(std::move(behaviour)) {
    // The parameter has the same name as the member and has just been moved from, hence this->
    // here and below.
    appLink_ = this->behaviour.appLink;
    // A stored login holds only public_profile, so a friends request made with it yields an empty
    // list until a login grants user_friends.
    if (this->behaviour.storedLogin) token_ = SocialAccessToken{this->behaviour.userId, {"public_profile"}};
}

bool LocalSocialService::Accepts(const char* operation) const {
    if (initialized_) return true;
    Log::Warning("Social: {0} before the initialization has completed", operation);
    return false;
}

void LocalSocialService::Record(const char* kind, std::string name, nlohmann::json params) {
    Service<EventLog>().Append({"social", kind, std::move(name), std::move(params)});
}

void LocalSocialService::Later(OwnerToken owner, double seconds, std::function<void()> answer) {
    // The answer needs both the one who asked and this service.
    OwnerToken self = lifetime_.Token();
    // The token is captured by value because many answers use this; once the service is gone, the
    // token is all that can still be checked.
    PostAfterLatency("Social", std::move(owner), seconds, [self, answer = std::move(answer)] {
        if (self.lock()) answer();
    });
}

void LocalSocialService::Dialog(OwnerToken owner, std::function<void(bool askerThere)> answer) {
    ++dialogsOpen_;
    // The owner is checked at each call, not when the dialog opens, so one that has gone in the
    // meantime is not called.
    const auto hide = [this](bool shown) {
        if (onHideGame_ && !hideOwner_.expired()) onHideGame_(shown);
    };
    Later(hideOwner_, 0, [hide] { hide(false); });
    // The dialog ends whether or not the one who opened it is still there to hear how.
    Later(lifetime_.Token(), behaviour.answerLatencySeconds, [this, hide, owner, answer = std::move(answer)] {
        // The game is told it is visible again before the answer arrives. The service owns this
        // step, so a login still takes effect when the asker has gone; askerThere then tells the
        // answer to skip the callback.
        --dialogsOpen_;
        hide(true);
        answer(!owner.expired());
    });
}

void LocalSocialService::Init(OwnerToken owner, std::function<void()> onInitComplete,
                              std::function<void(bool shown)> onHideGame) {
    Record("init", "Init");
    // Set before the repeat check, so a second Init replaces the hide callback and its owner
    // although it does not start the initialization again.
    hideOwner_ = owner;
    onHideGame_ = std::move(onHideGame);
    if (initStarted_) {
        Log::Warning("Social: Init called again");
        Later(owner, 0, std::move(onInitComplete));
        return;
    }
    initStarted_ = true;
    Later(owner, behaviour.initLatencySeconds, [this, onInitComplete = std::move(onInitComplete)] {
        // The completion callback runs on failure too; initialized_ then stays false and Accepts
        // goes on refusing calls.
        initialized_ = behaviour.initSucceeds;
        if (!initialized_) Log::Error("Social: initialization failed");
        onInitComplete();
    });
}

void LocalSocialService::ActivateApp() {
    if (Accepts("ActivateApp")) Record("activate_app", "ActivateApp");
}

void LocalSocialService::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const nlohmann::json& parameters) {
    if (!Accepts("LogAppEvent")) return;
    // Anything but an object, null included, counts as no parameters. A given value overwrites a
    // parameter already called valueToSum: {"level":3} with 2.5 becomes
    // {"level":3,"valueToSum":2.5}.
    nlohmann::json params = parameters.is_object() ? parameters : nlohmann::json::object();
    if (valueToSum) params["valueToSum"] = *valueToSum;
    Record("app_event", name, std::move(params));
}

SocialResult LocalSocialService::AppLinkAnswer(const std::string& url) const {
    // Filled by position: no error, not cancelled, the raw text, then the link itself, which so
    // appears twice.
    return {"", false, nlohmann::json{{"url", url}}.dump(), url};
}

void LocalSocialService::FetchDeferredAppLinkData(OwnerToken owner, Answer answer) {
    if (!Accepts("FetchDeferredAppLinkData")) {
        Later(owner, 0, [answer] { answer({kNotInitialized, false, ErrorText(kNotInitialized), ""}); });
        return;
    }
    Record("deferred_app_link", "FetchDeferredAppLinkData");
    const SocialResult result = AppLinkAnswer(behaviour.deferredAppLink);
    Later(owner, behaviour.answerLatencySeconds, [answer, result] { answer(result); });
}

void LocalSocialService::GetAppLink(OwnerToken owner, Answer answer) {
    if (!Accepts("GetAppLink")) {
        Later(owner, 0, [answer] { answer({kNotInitialized, false, ErrorText(kNotInitialized), ""}); });
        return;
    }
    Record("app_link", "GetAppLink");
    // The link is read now, so a ClearAppLink during the latency does not alter this answer.
    const SocialResult result = AppLinkAnswer(appLink_);
    Later(owner, behaviour.answerLatencySeconds, [answer, result] { answer(result); });
}

void LocalSocialService::ClearAppLink() {
    if (!Accepts("ClearAppLink")) return;
    Record("clear_app_link", "ClearAppLink");
    // Later GetAppLink calls still succeed, with an empty url; the deferred link is kept apart and
    // stays.
    appLink_.clear();
}

void LocalSocialService::RetrieveLoginStatus(OwnerToken owner, LoginAnswer answer) {
    if (!Accepts("RetrieveLoginStatus")) {
        Later(owner, 0, [answer] { answer({kNotInitialized, false, true, std::nullopt, ErrorText(kNotInitialized)}); });
        return;
    }
    Record("login_status", "RetrieveLoginStatus");
    SocialLoginResult result;
    // Having no login sets failed without writing an error text, and the raw result is {}. The
    // state is that of the call, so a LogOut during the latency does not show.
    result.failed = !token_;
    result.accessToken = token_;
    result.rawResult = token_ ? nlohmann::json{{"user_id", token_->userId}}.dump() : "{}";
    Later(owner, behaviour.answerLatencySeconds, [answer, result] { answer(result); });
}

void LocalSocialService::LogInWithReadPermissions(const std::vector<std::string>& permissions, OwnerToken owner,
                                                  LoginAnswer answer) {
    if (!Accepts("LogInWithReadPermissions")) {
        Later(owner, 0, [answer] { answer({kNotInitialized, false, true, std::nullopt, ErrorText(kNotInitialized)}); });
        return;
    }
    Record("login", "LogInWithReadPermissions", {{"permissions", permissions}});
    // The configured answer is read when the dialog closes, so changing loginAnswer while it is
    // open changes the outcome.
    Dialog(owner, [this, permissions, answer](bool askerThere) {
        SocialLoginResult result;
        // Cancel and error leave token_ alone, so an earlier login stays in force.
        if (!Succeeded(result, behaviour.loginAnswer, behaviour.loginError)) {
            result.failed = true;
        } else {
            // Declining a permission does not fail the login: asking for public_profile and
            // user_friends with user_friends declined grants just public_profile. The new token
            // replaces the old one; their permissions are not merged.
            SocialAccessToken token{behaviour.userId, {}};
            for (const std::string& p : permissions) {
                if (std::find(behaviour.declinedPermissions.begin(), behaviour.declinedPermissions.end(), p) ==
                    behaviour.declinedPermissions.end()) {
                    token.permissions.push_back(p);
                }
            }
            token_ = token;
            result.accessToken = token;
            result.rawResult = nlohmann::json{{"user_id", token.userId}, {"granted_permissions", token.permissions}}.dump();
        }
        if (askerThere) answer(result);
    });
}

void LocalSocialService::LogOut() {
    if (!Accepts("LogOut")) return;
    Record("logout", "LogOut");
    token_.reset();
}

void LocalSocialService::AppRequest(const std::string& message, OwnerToken owner, Answer answer) {
    if (!Accepts("AppRequest")) {
        Later(owner, 0, [answer] { answer({kNotInitialized, false, ErrorText(kNotInitialized), ""}); });
        return;
    }
    Record("app_request", message, {{"message", message}});
    Dialog(owner, [this, answer](bool askerThere) {
        SocialResult result;
        if (Succeeded(result, behaviour.inviteAnswer, behaviour.inviteError)) {
            // The request number goes up only on success, so cancelled and failed invites leave no
            // gaps.
            result.rawResult =
                nlohmann::json{{"request", std::to_string(nextRequestId_++)}, {"to", behaviour.inviteRecipients}}.dump();
        }
        if (askerThere) answer(result);
    });
}

void LocalSocialService::ShareLink(const std::string& url, const std::string& title, const std::string& description,
                                   OwnerToken owner, ShareAnswer answer) {
    if (!Accepts("ShareLink")) {
        // SocialShareResult has the post id third and the raw text last, the other way round from
        // SocialResult, where the raw text comes third.
        Later(owner, 0, [answer] { answer({kNotInitialized, false, "", ErrorText(kNotInitialized)}); });
        return;
    }
    Record("share", url, {{"url", url}, {"title", title}, {"description", description}});
    Dialog(owner, [this, answer](bool askerThere) {
        SocialShareResult result;
        if (Succeeded(result, behaviour.shareAnswer, behaviour.shareError)) {
            result.postId = behaviour.sharePostId;
            result.rawResult = nlohmann::json{{"postId", result.postId}}.dump();
        }
        if (askerThere) answer(result);
    });
}

// The configured error comes first, then the login, then the path, and the first that applies
// decides the message: without a login even an unknown path gives "No user is logged in".
SocialResult LocalSocialService::GraphAnswer(const std::string& path) const {
    const auto failure = [](const std::string& message) {
        return SocialResult{message, false, nlohmann::json{{"error", {{"message", message}}}}.dump(), ""};
    };
    if (!behaviour.graphError.empty()) return failure(behaviour.graphError);
    if (!token_) return failure("No user is logged in");
    if (path != "/me/friends") return failure("Unknown path " + path);
    const auto& granted = token_->permissions;
    const bool mayList = std::find(granted.begin(), granted.end(), "user_friends") != granted.end();
    // A missing user_friends permission is no error, only an empty list. With three friends
    // configured, total_count is 3 with the permission and 0 without.
    const nlohmann::json friends = mayList ? behaviour.friends : nlohmann::json::array();
    return {"", false, nlohmann::json{{"data", friends}, {"summary", {{"total_count", friends.size()}}}}.dump(), ""};
}

void LocalSocialService::GraphRequest(const std::string& path, OwnerToken owner, Answer answer) {
    if (!Accepts("GraphRequest")) {
        Later(owner, 0, [answer] { answer({kNotInitialized, false, ErrorText(kNotInitialized), ""}); });
        return;
    }
    Record("graph", path, {{"method", "GET"}});
    // Built at the time of the call, so a login or logout during the latency has no effect on it.
    const SocialResult result = GraphAnswer(path);
    Later(owner, behaviour.answerLatencySeconds, [answer, result] { answer(result); });
}

}  // namespace engine
