#pragma once
// The social back-end: app activation, deferred app links and app events, and the social operations
// (login, logout, invite, share, friends) that the game itself does not call. All state lives in the
// social client library.
#include <string>

#include "platform/engine/Component.h"
#include "platform/services/social/Social.h"
#include "sdk/analytics/EventParameters.h"

namespace SDK::Analytics::Controllers {

class FacebookController : public engine::Component {
public:
    // The read permissions a login asks for, in this order.
    static constexpr const char* kReadPermissions[] = {"public_profile", "email", "user_friends"};
    static constexpr const char* kInviteMessage = "Come play this great game!";

    void Initialize();
    // The social library's initialised flag.
    bool IsInitialized() const;
    // An app event, once the library is initialised; dropped before.
    void ReportEvent(const std::string& key, const EventParameters& parameters);

    void InitAfterVelmora();
    void FacebookLoginSilently();
    void LoginStatusCallback(const engine::SocialLoginResult& result);
    void FacebookLogin();
    void AuthCallback(const engine::SocialLoginResult& result);
    void FacebookLogout();
    void Invite();
    void Share();
    void ShareCallback(const engine::SocialShareResult& result);
    void GetFriendsPlayingThisGame();

    // The address that Share() posts, from "/analytics/facebookShareUrl" of the settings.
    static std::string ShareUrl();

private:
    void OnInitComplete();
    void RequestAppLinks();
};

}  // namespace SDK::Analytics::Controllers
