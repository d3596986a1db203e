/*
 * Passes app activation, app events, login, invites and shares on to the engine's social client,
 * which each call looks up afresh. Initialize either just activates the app or starts the client,
 * whose completion comes back through OnInitComplete to activate the app and request app links.
 * ReportEvent, Invite and Share quietly do nothing until the client is initialised, whereas the
 * login, logout and friends calls go through without that check. Answers from the client end up in
 * the log at most; no result is kept here or returned to the caller.
 */
#include "sdk/analytics/facebook/FacebookController.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Time.h"
#include "sdk/analytics/EventParametersJson.h"

namespace SDK::Analytics::Controllers {
namespace {

engine::SocialClient& Library() { return engine::Service<engine::SocialClient>(); }

}  // namespace

std::string FacebookController::ShareUrl() {
    return engine::Setting<std::string>("/analytics/facebookShareUrl", "https://social.penstroke.example/");
}

bool FacebookController::IsInitialized() const { return Library().IsInitialized(); }

void FacebookController::Initialize() {
    // A repeated call only activates the app again; the app links are not requested a second time
    // on this path.
    if (Library().IsInitialized()) {
        Library().ActivateApp();
        return;
    }
    Library().Init(LifetimeToken(), [this] { OnInitComplete(); },
                   // Game time stands still while the social library covers the game.
                   [](bool shown) { engine::Time::SetTimeScale(shown ? 1.0f : 0.0f); });
}

void FacebookController::OnInitComplete() {
    // The completion alone does not mean success, so the flag is read again; on failure neither
    // the activation nor the app link requests are made.
    if (!Library().IsInitialized()) {
        engine::Log::Error("FB GetAppLink");
        return;
    }
    Library().ActivateApp();
    RequestAppLinks();
    engine::Log::Info("FB Init");
}

void FacebookController::RequestAppLinks() {
    // The answer is ignored; the request is made only for what the client itself does with it.
    Library().FetchDeferredAppLinkData(LifetimeToken(), [](const engine::SocialResult&) {});
    // Clearing waits for the answer, since clearing straight after the call could run before the
    // link has arrived.
    Library().GetAppLink(LifetimeToken(), [](const engine::SocialResult&) { Library().ClearAppLink(); });
}

void FacebookController::ReportEvent(const std::string& key, const EventParameters& parameters) {
    if (!Library().IsInitialized()) return;
    // Absent parameters become an empty JSON object, because a default-constructed JSON value
    // would be null instead.
    Library().LogAppEvent(key, std::nullopt, parameters ? ParametersToJson(*parameters) : nlohmann::json::object());
}

void FacebookController::InitAfterVelmora() { RequestAppLinks(); }

void FacebookController::FacebookLoginSilently() {
    Library().RetrieveLoginStatus(LifetimeToken(), [this](const engine::SocialLoginResult& r) { LoginStatusCallback(r); });
}

void FacebookController::LoginStatusCallback(const engine::SocialLoginResult& result) {
    // The order of the tests matters: an error text wins over the other fields, and the last
    // branch may read the token only because the second has ruled out a missing one.
    if (!result.error.empty()) {
        engine::Log::Info("Error: " + result.error);
    } else if (result.failed || !result.accessToken) {
        engine::Log::Info("Failure: Access Token could not be retrieved");
    } else {
        engine::Log::Info("Success: " + result.accessToken->userId);
    }
}

void FacebookController::FacebookLogin() {
    const std::vector<std::string> permissions(std::begin(kReadPermissions), std::end(kReadPermissions));
    Library().LogInWithReadPermissions(permissions, LifetimeToken(),
                                       [this](const engine::SocialLoginResult& r) { AuthCallback(r); });
}

// The result passed in is ignored and the client's own state decides: without both a logged-in
// flag and a current token, the login counts as cancelled, whatever the reason was.
void FacebookController::AuthCallback(const engine::SocialLoginResult&) {
    const std::optional<engine::SocialAccessToken> token = Library().CurrentAccessToken();
    if (!Library().IsLoggedIn() || !token) {
        engine::Log::Info("User cancelled login");
        return;
    }
    engine::Log::Info(token->userId);
    for (const std::string& permission : token->permissions) engine::Log::Info(permission);
}

void FacebookController::FacebookLogout() { Library().LogOut(); }

void FacebookController::Invite() {
    if (!Library().IsInitialized()) return;
    Library().AppRequest(kInviteMessage, LifetimeToken(),
                         [](const engine::SocialResult& r) { engine::Log::Info(r.rawResult); });
}

void FacebookController::Share() {
    if (!Library().IsInitialized()) return;
    Library().ShareLink(ShareUrl(), "", "", LifetimeToken(),
                        [this](const engine::SocialShareResult& r) { ShareCallback(r); });
}

void FacebookController::ShareCallback(const engine::SocialShareResult& result) {
    // Cancelling counts as an error even when the error text is empty, so the log line may end
    // after the colon. An empty post id is still a success, just one without an id to log.
    if (result.cancelled || !result.error.empty()) {
        engine::Log::Info("ShareLink Error: " + result.error);
    } else if (result.postId.empty()) {
        engine::Log::Info("ShareLink success!");
    } else {
        engine::Log::Info(result.postId);
    }
}

void FacebookController::GetFriendsPlayingThisGame() {
    Library().GraphRequest("/me/friends", LifetimeToken(), [](const engine::SocialResult& r) {
        const std::optional<nlohmann::json> answer = engine::ParseJson(r.rawResult, "the friends answer");
        // The test for a missing answer has to come first, as the others dereference it. Text that
        // does not parse, an array such as [] and an object without "data" all end in the same
        // warning; a good answer is only checked, not stored.
        if (!answer || !answer->is_object() || !answer->contains("data")) {
            engine::Log::Warning("FB friends answer without data: " + r.rawResult);
        }
    });
}

}  // namespace SDK::Analytics::Controllers
