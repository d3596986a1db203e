#pragma once
// Small pieces shared by the screens and side views. Every one of them tolerates an unwired (null)
// scene reference, so a view works on whatever part of its layout the scene provides.
#include <functional>
#include <string>

#include "platform/engine/Event.h"

namespace engine {
class Component;
class GameObject;
}  // namespace engine

struct Views {
    Views() = delete;

    // Sets the object active or inactive; for a component, its object.
    static void SetShown(engine::GameObject* object, bool shown);
    static void SetShown(const engine::Component* component, bool shown);

    // Listens to the clicks of a button's object: its UIButton's OnClick when it has one (a UIButton drops
    // every run-time listener of the engine button whenever it is disabled), else the engine button's own.
    // An empty connection when the object has no button.
    static engine::Connection OnClickOf(engine::GameObject* object, std::function<void()> listener);

    // The level caption: the text when there is one, else "Level <number>".
    static std::string LevelCaption(int number, const std::string& text);
};
