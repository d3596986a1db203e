#include "interface/Loader.h"

#include "gameplay/PrefsKeys.h"
#include "interface/SoundManager.h"
#include "interface/StartEventJournal.h"
#include "interface/UIButton.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/ServiceRegistry.h"
#include "platform/engine/Toggle.h"
#include "platform/services/system/System.h"
#include "sdk/ads/AdsController.h"
#include "sdk/analytics/AnalyticsController.h"
#include "sdk/purchases/IAPController.h"

using engine::Log;

namespace {

constexpr int kStartMusic = 0;
constexpr const char* kAppOpen = "DefaultAppOpen";

void Store(const char* key, bool on) { engine::Prefs().SetInt(key, on ? 1 : 0); }

// After the first start the switches are hidden, so terms that read as not accepted (the key lost,
// unreadable or off) would leave the play button dimmed for good: the start view asks again instead.
bool StoredTermsAccepted(const engine::SettingsStore& prefs) {
    const std::optional<int32_t> terms = prefs.FindInt(PrefsKeys::TermsAndPolicy);
    if (terms && *terms != 0) return true;
    const char* state = terms ? "off" : prefs.HasKey(PrefsKeys::TermsAndPolicy) ? "unreadable" : "missing";
    Log::Warning("Stored {0} is {1} after the first start; the start view asks for the terms and consent again",
                 PrefsKeys::TermsAndPolicy, state);
    return false;
}

}  // namespace

void Loader::Awake() {
    connections_.push_back(analytics->OnInitialize.Connect([] { Log::Info("OnInitialize Analytics"); }));
    connections_.push_back(analytics->OnFetchRemoteConfig.Connect([] { Log::Info("OnFetchRemoteConfig Analytics"); }));
    analytics->Initialize();
    iap->Initialize();
}

void Loader::Start() {
    engine::SettingsStore& prefs = engine::Prefs();
    const bool answeredBefore = prefs.GetInt(PrefsKeys::AskForConsent) >= 1;
    askForConsent = !answeredBefore || !StoredTermsAccepted(prefs);
    if (!prefs.HasKey(PrefsKeys::FirstStart)) {
        // The first start and its report are kept together, so a report is neither lost nor sent twice.
        engine::SettingsStore::WriteGroup firstStart(prefs);
        prefs.SetInt(PrefsKeys::FirstStart, 1);
        prefs.Save();
        journal->ReportEvent("install_app");
        journal->ReportDesignEvent("install_app");
    }
    if (askForConsent) {
        // Both switches start on; a player asked again keeps the consent answer given before.
        engine::SettingsStore::WriteGroup switches(prefs);
        Store(PrefsKeys::TermsAndPolicy, true);
        if (!answeredBefore || !prefs.FindInt(PrefsKeys::AllowConsent)) Store(PrefsKeys::AllowConsent, true);
        prefs.Save();
    } else {
        // Raised just before the controller counts as initialised, so the app-open advertisement itself
        // comes with the controller's own requests that follow.
        connections_.push_back(ads->OnInitialized.Connect([this] { ads->Request(kAppOpen); }));
    }
    if (SoundManager::Instance) SoundManager::Instance->PlayMusic(kStartMusic);
    terms->SetIsOnWithoutNotify(prefs.GetInt(PrefsKeys::TermsAndPolicy) != 0);
    consent->SetIsOnWithoutNotify(prefs.GetInt(PrefsKeys::AllowConsent) != 0);
    terms->gameObject().SetActive(askForConsent);
    consent->gameObject().SetActive(askForConsent);
    // A returning player's stored consent reaches the ad service before it starts.
    if (!askForConsent) ads->SetConsent(prefs.GetInt(PrefsKeys::AllowConsent) != 0);
    ads->Initialize();
    connections_.push_back(play->OnClick.Connect([this] { Play(); }));
}

// The play button is dimmed and inert while the terms are not accepted.
void Loader::Update() { play->SetInteractable(terms->isOn()); }

void Loader::PrivacyPolicy() const { engine::Service<engine::SystemServices>().OpenURL(config.PolicyUrl); }

void Loader::Terms() const { engine::Service<engine::SystemServices>().OpenURL(config.TermsUrl); }

// A tap while the game scene loads is not a second start. The choices, the answered question and the
// reports they cause are stored together.
void Loader::Play() {
    if (operation) return;
    {
        engine::SettingsStore& prefs = engine::Prefs();
        engine::SettingsStore::WriteGroup choices(prefs);
        Store(PrefsKeys::TermsAndPolicy, terms->isOn());
        Store(PrefsKeys::AllowConsent, consent->isOn());
        prefs.SetInt(PrefsKeys::AskForConsent, 1);
        prefs.Save();
        ads->SetConsent(prefs.GetInt(PrefsKeys::AllowConsent) != 0);
        journal->ReportEvent("start_app");
        if (!prefs.HasKey(PrefsKeys::TermsAccepted)) {
            prefs.SetInt(PrefsKeys::TermsAccepted, 1);
            prefs.Save();
            journal->ReportEvent("terms_accepted");
            journal->ReportDesignEvent("terms_accepted");
        }
    }
    StartCoroutine(LoadAsyncronously());
}

// The game scene follows this one and replaces it as soon as it has loaded.
engine::Routine Loader::LoadAsyncronously() {
    engine::SceneManager& scenes = engine::Engine::Get().scenes();
    operation = scenes.LoadSceneAsync(scenes.ActiveBuildIndex() + 1);
    if (operation) operation->allowSceneActivation = true;
    co_await engine::EndOfFrame();
}
