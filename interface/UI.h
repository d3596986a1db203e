#pragma once
// The screen manager: keeps the screens that are its direct children, switches between sets of them
// after a delay (one pending switch at a time, the latest request wins), and drives the loader overlay.
#include <string>
#include <typeinfo>
#include <vector>

#include "interface/UIScreen.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace engine {
class GameObject;
}

class UI : public engine::Component {
public:
    engine::GameObject* loader = nullptr;  // the overlay shown while an advertisement is fetched
    bool showAdLoader = false;             // whether ShowLoader may show it
    std::vector<UIScreen*> screens;        // the registry, filled by Initialize
    std::vector<UIScreen*> screensToShow;  // the set asked for by the latest ShowScreen
    std::vector<UIScreen*> activeScreens;  // opened by the last completed switch, in opening order
    engine::OwnedEvent<UI, UIScreen*> OnOpen;  // once per opened screen
    // At the start of every click of a UIButton below this object, whichever button.
    engine::OwnedEvent<UI> OnButtonClick;

    // Registers the screens among the direct children, in scene order, and closes them all.
    void Initialize();
    // A UIButton below has been clicked: raises OnButtonClick.
    void ButtonClicked() { OnButtonClick.Invoke(); }

    // The registered screen of exactly that run-time type (the last one if several), or null.
    template <typename T> T* GetScreen() const {
        T* found = nullptr;
        for (UIScreen* screen : screens) {
            if (typeid(*screen) == typeid(T)) found = static_cast<T*>(screen);
        }
        return found;
    }
    // Shows the registered screen(s) of exactly that run-time type; nothing when there is none.
    template <typename T> void ShowScreen(float delay) {
        for (UIScreen* screen : screens) {
            if (typeid(*screen) == typeid(T)) ShowScreen(screen, delay);
        }
    }
    void ShowScreen(UIScreen* screen, float delay);
    // After `delay` seconds (at the next frame at the soonest), closes every registered screen and
    // opens these in order. Replaces a switch still pending.
    void ShowScreen(std::vector<UIScreen*> screens, float delay);

    void ShowLoader(bool show);    // shown only when showAdLoader allows it
    void ShowAdLoader(bool show);  // regardless of showAdLoader
    bool IsLoaderActive() const;

    // The open screens' class names joined by ", "; empty when none is open.
    std::string GetActiveScreens() const;
    const std::vector<UIScreen*>& ActiveScreens() const { return activeScreens; }

private:
    engine::Routine ShowDelayedScreen(float delay);

    engine::RoutineHandle pendingShow_;
};
