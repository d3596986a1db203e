#include "platform/services/OverlayKit.h"

#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Text.h"

namespace engine::overlay {

GameObject* Canvas(Scene& scene, const std::string& name) {
    GameObject* root = scene.CreateObject(name);
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->referenceResolution = {540.0f, 960.0f};
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    return root;
}

Image* Shade(Scene& scene, GameObject* root, const std::string& name) {
    auto* shade = scene.CreateObject(name, root)->AddComponent<RectTransform>();
    shade->anchorMin = {0.0f, 0.0f};
    shade->anchorMax = {1.0f, 1.0f};
    shade->sizeDelta = {0.0f, 0.0f};
    auto* image = shade->gameObject().AddComponent<Image>();
    image->color = kShade;
    return image;
}

RectTransform* Place(Scene& scene, GameObject* parent, const std::string& name, Vector2 at, Vector2 size) {
    auto* rect = scene.CreateObject(name, parent)->AddComponent<RectTransform>();
    rect->anchoredPosition = at;
    rect->sizeDelta = size;
    return rect;
}

Image* Panel(Scene& scene, GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color) {
    auto* image = Place(scene, parent, name, at, size)->gameObject().AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vector2 at,
            Vector2 size, int fontSize, Color color, bool bold) {
    auto* label = Place(scene, parent, name, at, size)->gameObject().AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return label;
}

Button* FaceButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption, Vector2 at,
                   Vector2 size, Color face) {
    Image* image = Panel(scene, parent, name, at, size, face);
    auto* button = image->gameObject().AddComponent<Button>();
    button->targetGraphic = image;
    Label(scene, &image->gameObject(), name + "Caption", caption, {}, size, 30, Color::White(), true);
    return button;
}

}  // namespace engine::overlay
