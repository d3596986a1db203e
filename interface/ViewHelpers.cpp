/*
 * Null-tolerant helpers for showing objects, listening to clicks and captioning levels; a missing
 * object or button ends in a no-op or an empty connection.
 */
#include "interface/ViewHelpers.h"

#include <utility>

#include <fmt/format.h>

#include "interface/UIButton.h"
#include "platform/engine/Button.h"
#include "platform/engine/GameObject.h"

void Views::SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void Views::SetShown(const engine::Component* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}

engine::Connection Views::OnClickOf(engine::GameObject* object, std::function<void()> listener) {
    if (!object) return {};
    if (auto* button = object->GetComponent<UIButton>()) return button->OnClick.Connect(std::move(listener));
    // The listener is still intact here: the move above happens only in the branch that returns.
    if (auto* button = object->GetComponent<engine::Button>()) return button->onClick.Connect(std::move(listener));
    return {};
}

std::string Views::LevelCaption(int number, const std::string& text) {
    // Number 7 with an empty text gives "Level 7".
    return text.empty() ? fmt::format("Level {0}", number) : text;
}
