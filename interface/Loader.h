#pragma once
// The start-up scene's controller: starts the analytics router, the purchase and advertising controllers
// and the music, shows the start view (the play button and, on the first run only, the terms and the
// consent switches), records the player's choices, reports the install and start events and, on the play
// tap, loads the game scene asynchronously.
#include <memory>

#include "gameplay/Configuration.h"
#include "gameplay/SdkControllerDeclarations.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace engine {
class AsyncOperation;
class Toggle;
}  // namespace engine


class StartEventJournal;
class UIButton;

class Loader : public engine::Component {
public:
    SDK::Monetization::Ads::AdsController* ads = nullptr;
    Configuration config;  // supplies TermsUrl and PolicyUrl
    UIButton* play = nullptr;
    engine::Toggle* terms = nullptr;
    engine::Toggle* consent = nullptr;
    SDK::Monetization::IAP::IAPController* iap = nullptr;
    SDK::Analytics::AnalyticsController* analytics = nullptr;
    StartEventJournal* journal = nullptr;  // the start-up events go through it
    std::shared_ptr<engine::AsyncOperation> operation;  // the scene load, once started
    bool askForConsent = false;  // the player has never passed the start view

    ~Loader() override { StopAllCoroutines(); }  // its sequences touch members until they go

    void Awake() override;
    void Start() override;
    void Update() override;

    // The start view's links.
    void PrivacyPolicy() const;
    void Terms() const;

private:
    void Play();
    engine::Routine LoadAsyncronously();

    std::vector<engine::Connection> connections_;
};
