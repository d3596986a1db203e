/*
 * Supplies the same members as FacebookController.cpp with bodies that do nothing, so a program
 * links one or the other. Callbacks handed to the real client never come up here, and no app
 * event, login or share leaves the game.
 */
#include "sdk/analytics/facebook/FacebookController.h"

namespace SDK::Analytics::Controllers {

void FacebookController::Initialize() {}
// Without the service there is nothing to wait for.
bool FacebookController::IsInitialized() const { return true; }
void FacebookController::ReportEvent(const std::string&, const EventParameters&) {}
void FacebookController::InitAfterVelmora() {}
void FacebookController::FacebookLoginSilently() {}
void FacebookController::LoginStatusCallback(const engine::SocialLoginResult&) {}
void FacebookController::FacebookLogin() {}
void FacebookController::AuthCallback(const engine::SocialLoginResult&) {}
void FacebookController::FacebookLogout() {}
void FacebookController::Invite() {}
void FacebookController::Share() {}
void FacebookController::ShareCallback(const engine::SocialShareResult&) {}
void FacebookController::GetFriendsPlayingThisGame() {}
// An empty address is harmless to Share() here, because that does not read it.
std::string FacebookController::ShareUrl() { return {}; }
void FacebookController::OnInitComplete() {}
void FacebookController::RequestAppLinks() {}

}  // namespace SDK::Analytics::Controllers
