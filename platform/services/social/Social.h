#pragma once
// The social network's client library: initialisation, app activation and app events, app links, login
// with read permissions, app requests, link sharing and social-graph requests. Every answer arrives later
// on the main thread, for the owner that asked; while one of its dialogs covers the game the library says
// so through the hide-game handler given at initialisation.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/MainThreadQueue.h"

namespace engine {

struct SocialAccessToken {
    std::string userId;
    std::vector<std::string> permissions;  // granted
};

// The answer to an app request, a graph request or an app-link query; `rawResult` is the JSON text.
struct SocialResult {
    std::string error;  // empty: none
    bool cancelled = false;
    std::string rawResult;
    std::string url;  // app-link queries only
};

struct SocialLoginResult {
    std::string error;
    bool cancelled = false;
    bool failed = false;  // no access token could be had
    std::optional<SocialAccessToken> accessToken;
    std::string rawResult;
};

struct SocialShareResult {
    std::string error;
    bool cancelled = false;
    std::string postId;
    std::string rawResult;
};

class SocialClient {
public:
    using Answer = std::function<void(const SocialResult&)>;
    using LoginAnswer = std::function<void(const SocialLoginResult&)>;
    using ShareAnswer = std::function<void(const SocialShareResult&)>;

    virtual ~SocialClient() = default;

    virtual bool IsInitialized() const = 0;
    // `onHideGame(shown)`: false while a dialog of the library covers the game, true once it is gone.
    virtual void Init(OwnerToken owner, std::function<void()> onInitComplete,
                      std::function<void(bool shown)> onHideGame) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                             const nlohmann::json& parameters) = 0;

    virtual void FetchDeferredAppLinkData(OwnerToken owner, Answer answer) = 0;
    virtual void GetAppLink(OwnerToken owner, Answer answer) = 0;
    virtual void ClearAppLink() = 0;

    virtual void RetrieveLoginStatus(OwnerToken owner, LoginAnswer answer) = 0;
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions, OwnerToken owner,
                                          LoginAnswer answer) = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual std::optional<SocialAccessToken> CurrentAccessToken() const = 0;
    virtual void LogOut() = 0;

    virtual void AppRequest(const std::string& message, OwnerToken owner, Answer answer) = 0;
    virtual void ShareLink(const std::string& url, const std::string& title, const std::string& description,
                           OwnerToken owner, ShareAnswer answer) = 0;
    // GET only.
    virtual void GraphRequest(const std::string& path, OwnerToken owner, Answer answer) = 0;
};

// How a dialog of the local social service ends.
enum class SocialAnswerKind { Success, Cancel, Error };
std::optional<SocialAnswerKind> ParseSocialAnswerKind(std::string_view name);  // "success", "cancel", "error"

// The local stand-in, configured from the "social" settings section. Every call it takes is appended to
// the event log (service "social", kind the operation: "init", "activate_app", "app_event",
// "deferred_app_link", "app_link", "clear_app_link", "login_status", "login", "logout", "app_request",
// "share", "graph"). Calls before the initialisation has completed are refused with a warning (those with
// an answer get an error answer). A login is kept for the run; `storedLogin` starts the run logged in.
class LocalSocialService : public SocialClient {
public:
    struct Behaviour {
        float initLatencySeconds = 0.2f;
        bool initSucceeds = true;
        float answerLatencySeconds = 0.3f;
        std::string userId = "100000000000001";
        bool storedLogin = false;
        SocialAnswerKind loginAnswer = SocialAnswerKind::Success;
        std::string loginError = "Login failed";
        std::vector<std::string> declinedPermissions{};
        SocialAnswerKind shareAnswer = SocialAnswerKind::Success;
        std::string sharePostId{};
        std::string shareError = "Share failed";
        SocialAnswerKind inviteAnswer = SocialAnswerKind::Success;
        std::vector<std::string> inviteRecipients = {"100000000000002"};
        std::string inviteError = "App request failed";
        nlohmann::json friends = nlohmann::json::array();  // [{"id": ..., "name": ...}]
        std::string graphError{};  // non-empty: every graph request fails with it
        std::string appLink{};
        std::string deferredAppLink{};

        // From the "/social/..." settings of the same names; a bad value means the default, with a warning.
        static Behaviour FromSettings();
    };

    LocalSocialService();
    explicit LocalSocialService(Behaviour behaviour);

    bool IsInitialized() const override { return initialized_; }
    void Init(OwnerToken owner, std::function<void()> onInitComplete, std::function<void(bool shown)> onHideGame) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const nlohmann::json& parameters) override;
    void FetchDeferredAppLinkData(OwnerToken owner, Answer answer) override;
    void GetAppLink(OwnerToken owner, Answer answer) override;
    void ClearAppLink() override;
    void RetrieveLoginStatus(OwnerToken owner, LoginAnswer answer) override;
    void LogInWithReadPermissions(const std::vector<std::string>& permissions, OwnerToken owner,
                                  LoginAnswer answer) override;
    bool IsLoggedIn() const override { return token_.has_value(); }
    std::optional<SocialAccessToken> CurrentAccessToken() const override { return token_; }
    void LogOut() override;
    void AppRequest(const std::string& message, OwnerToken owner, Answer answer) override;
    void ShareLink(const std::string& url, const std::string& title, const std::string& description, OwnerToken owner,
                   ShareAnswer answer) override;
    void GraphRequest(const std::string& path, OwnerToken owner, Answer answer) override;

    Behaviour behaviour;
    bool GameHidden() const { return dialogsOpen_ > 0; }

private:
    // False, with a warning, before the initialisation has completed.
    bool Accepts(const char* operation) const;
    void Record(const char* kind, std::string name, nlohmann::json params = nlohmann::json::object());
    void Later(OwnerToken owner, double seconds, std::function<void()> answer);
    // A dialog covers the game until its answer arrives; `answer` is told whether the asker is still there.
    void Dialog(OwnerToken owner, std::function<void(bool askerThere)> answer);
    SocialResult AppLinkAnswer(const std::string& url) const;
    SocialResult GraphAnswer(const std::string& path) const;

    bool initialized_ = false;
    bool initStarted_ = false;
    OwnerToken hideOwner_;
    std::function<void(bool)> onHideGame_;
    std::optional<SocialAccessToken> token_;
    std::string appLink_;
    int dialogsOpen_ = 0;
    int nextRequestId_ = 1;
    Lifetime lifetime_;
};

}  // namespace engine
