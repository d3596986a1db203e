/*
 * Switches the interface between sets of screens in a coroutine. ShowScreen stores the wanted set
 * and restarts the wait; when it ends, the registered screens are closed, the wanted ones opened
 * in order, and the set before and after is passed to analytics. Initialize must have filled the
 * registry, or there is nothing to close or to find by type.
 */
#include "interface/UI.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "sdk/analytics/AnalyticsController.h"

namespace {

// The open screens as a logged custom key, through the analytics router when there is one.
void SetScreensKey(const char* key, const std::string& screens) {
    if (auto* analytics = SDK::Analytics::AnalyticsController::Instance()) analytics->SetCustomKey(key, screens, true);
}

}  // namespace

void UI::Initialize() {
    activeScreens.clear();
    screens.clear();
    for (engine::GameObject* child : gameObject().children()) {
        if (auto* screen = child->GetComponent<UIScreen>()) screens.push_back(screen);
    }
    for (UIScreen* screen : screens) screen->Close();
}

void UI::ShowScreen(UIScreen* screen, float delay) { ShowScreen(std::vector<UIScreen*>{screen}, delay); }

void UI::ShowScreen(std::vector<UIScreen*> requested, float delay) {
    screensToShow = std::move(requested);
    // Ending the old wait keeps two requests from both switching, for example one after 2 seconds
    // and one at once.
    StopCoroutine(pendingShow_);
    pendingShow_ = StartCoroutine(ShowDelayedScreen(delay));
}

engine::Routine UI::ShowDelayedScreen(float delay) {
    co_await engine::WaitForSeconds(delay);
    SetScreensKey("previous_screens", GetActiveScreens());
    // A registered screen that belongs to both sets is closed and then opened anew.
    for (UIScreen* screen : screens) {
        if (auto it = std::find(activeScreens.begin(), activeScreens.end(), screen); it != activeScreens.end()) {
            activeScreens.erase(it);
        }
        screen->Close();
    }
    // A screen's Open may ask for another switch, which replaces screensToShow: this one goes on with
    // the set it was started for.
    const std::vector<UIScreen*> toShow = screensToShow;
    for (UIScreen* screen : toShow) {
        // Listed before it opens, so code run by Open or OnOpen already finds it among the active
        // screens.
        activeScreens.push_back(screen);
        screen->Open();
        OnOpen.Invoke(screen);
    }
    SetScreensKey("active_screens", GetActiveScreens());
}

// Hiding gets through whatever showAdLoader says.
void UI::ShowLoader(bool show) { ShowAdLoader(show && showAdLoader); }

void UI::ShowAdLoader(bool show) {
    if (loader) loader->SetActive(show);
}

bool UI::IsLoaderActive() const { return loader && loader->activeInHierarchy(); }

std::string UI::GetActiveScreens() const {
    std::string names;
    for (const UIScreen* screen : activeScreens) {
        if (!names.empty()) names += ", ";
        names += screen->ClassName();
    }
    return names;
}
