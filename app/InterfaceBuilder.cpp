/*
 * Builds interface elements in steps that rest on one another: Rect and Stretch create a placed
 * object, Image, Cover and Text add a graphic to it, and Button, IconButton and Toggle combine
 * those into controls. Objects are created in the scene given to the constructor, which is held by
 * reference, so the scene must outlive the builder. In a composite control only the bottom picture
 * takes taps; the pictures and labels on top of it let them through.
 */
#include "app/InterfaceBuilder.h"

#include "interface/UIButton.h"
#include "platform/engine/AnimationClip.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"

using engine::Color;
using engine::GameObject;

namespace {

// A short press: the button dips and springs back.
std::shared_ptr<engine::AnimationClip> ClickClip() {
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "Click";
    // Each key is a time and a scale: down to 0.9 at 0.07 s, past full size to 1.04 at 0.18 s and
    // back to 1 at 0.26 s. Ending on 1 leaves the button at its normal size.
    const engine::AnimationCurve dip({{0.0f, 1.0f}, {0.07f, 0.9f}, {0.18f, 1.04f}, {0.26f, 1.0f}});
    // One curve drives both axes, so the button keeps its proportions during the press.
    clip->SetCurve("", "localScale.x", dip);
    clip->SetCurve("", "localScale.y", dip);
    return clip;
}

std::shared_ptr<const engine::Sprite> InterfaceSprite(const std::string& name) {
    // Without a name the sprite is null and the image is a plain rectangle. The name "Round" loads
    // "Interface/Round".
    return name.empty() ? nullptr : engine::Sprites::Load("Interface/" + name);
}

}  // namespace

// The click clip is made once per builder and shared by all its buttons, so a change to the clip
// reaches each of them.
InterfaceBuilder::InterfaceBuilder(engine::Scene& scene) : scene_(scene), click_(ClickClip()) {}

GameObject* InterfaceBuilder::Canvas(const std::string& name, int sortingOrder, GameObject* parent) {
    GameObject* object = scene_.CreateObject(name, parent);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->sortingOrder = sortingOrder;
    // In a 1080 × 2400 window the smaller ratio, 1080 / 540 = 2, sets the scale, so the canvas
    // measures 540 × 1200 units.
    canvas->referenceResolution = {540.0f, 960.0f};
    // The whole reference screen fits every window shape; a longer side gives room between the edges.
    canvas->screenMatchMode = engine::Canvas::ScreenMatchMode::Expand;
    return object;
}

GameObject* InterfaceBuilder::Rect(GameObject* parent, const std::string& name, const layout::Place& place) {
    GameObject* object = scene_.CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With both anchors on one point, sizeDelta is the element's own size. A 320 × 110 button at
    // {0, 330} from kBottom, on a canvas 540 wide, covers x 110 to 430 and y 275 to 385.
    rect->anchorMin = rect->anchorMax = place.anchor;
    rect->anchoredPosition = place.at;
    rect->sizeDelta = place.size;
    return object;
}

GameObject* InterfaceBuilder::Stretch(GameObject* parent, const std::string& name) {
    GameObject* object = scene_.CreateObject(name, parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // With the anchors on opposite corners, sizeDelta is the difference from the parent's size, so
    // zero covers the parent exactly and follows it when it is resized.
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->sizeDelta = {0.0f, 0.0f};
    return object;
}

engine::Image* InterfaceBuilder::Image(GameObject* parent, const std::string& name, const layout::Place& place,
                                       Color color, const std::string& sprite) {
    auto* image = Rect(parent, name, place)->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = InterfaceSprite(sprite);
    return image;
}

engine::Image* InterfaceBuilder::Cover(GameObject* parent, const std::string& name, Color color,
                                       const std::string& sprite) {
    auto* image = Stretch(parent, name)->AddComponent<engine::Image>();
    image->color = color;
    image->sprite = InterfaceSprite(sprite);
    return image;
}

engine::Text* InterfaceBuilder::Text(GameObject* parent, const std::string& name, const std::string& text,
                                     const layout::Place& place, int fontSize, Color color, bool bold,
                                     engine::TextAnchor alignment) {
    auto* label = Rect(parent, name, place)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->alignment = alignment;
    label->raycastTarget = false;  // taps go to what lies under a caption
    return label;
}

UIButton* InterfaceBuilder::Button(GameObject* parent, const std::string& name, const std::string& caption,
                                   const layout::Place& place, const layout::ButtonStyle& style) {
    engine::Image* face = Image(parent, name, place, style.faceColor, style.face);
    GameObject& object = face->gameObject();
    object.AddComponent<engine::Button>()->targetGraphic = face;
    auto* button = object.AddComponent<UIButton>();
    button->clickAnimation = click_;
    // Without a caption no child is made. IconButton relies on this to have its icon as the first
    // child.
    if (!caption.empty()) {
        // The caption's box has the button's size and centre, so the text sits in the middle of
        // the face.
        Text(&object, name + "Caption", caption, {layout::kCentre, {}, place.size}, style.fontSize, style.textColor, true);
    }
    return button;
}

UIButton* InterfaceBuilder::IconButton(GameObject* parent, const std::string& name, const std::string& icon,
                                       const layout::Place& place, Color face, float iconScale) {
    UIButton* button = Button(parent, name, "", place, {"Round", face});
    // The icon's size follows the button's: a 100 × 100 button at the default scale of 0.6 shows a
    // 60 × 60 icon.
    engine::Image* picture =
        Image(&button->gameObject(), name + "Icon", {layout::kCentre, {}, place.size * iconScale}, Color::White(), icon);
    picture->raycastTarget = false;
    return button;
}

engine::Toggle* InterfaceBuilder::Toggle(GameObject* parent, const std::string& name, const std::string& label,
                                         const layout::Place& place, Color box, Color mark, int fontSize) {
    engine::Image* row = Image(parent, name, place, Color{0.0f, 0.0f, 0.0f, 0.0f});  // takes the taps
    auto* toggle = row->gameObject().AddComponent<engine::Toggle>();
    // The row's height sets the size of the box, which is square and flush with the row's left
    // edge. The check mark takes 62% of it: a row 56 high has a mark of about 35 × 35.
    const float side = place.size.y;
    engine::Image* frame = Image(&row->gameObject(), name + "Box", {layout::kBottomLeft, {side / 2, side / 2}, {side, side}},
                                 box, "Round");
    frame->raycastTarget = false;
    toggle->targetGraphic = frame;
    engine::Image* check = Image(&frame->gameObject(), name + "Check", {layout::kCentre, {}, {side * 0.62f, side * 0.62f}},
                                 mark, "Check");
    check->raycastTarget = false;
    toggle->graphic = check;
    // The label gets what the box and a gap of 16 leave. In a 460 × 56 row it is 460 - 56 - 16 =
    // 388 wide and centred at 72 + 194 = 266, so it runs from 72 to the right edge at 460.
    const float labelWidth = place.size.x - side - 16.0f;
    Text(&row->gameObject(), name + "Label", label,
         {layout::kBottomLeft, {side + 16.0f + labelWidth / 2, side / 2}, {labelWidth, side}}, fontSize,
         Color::White(), false, engine::TextAnchor::MiddleLeft);
    return toggle;
}
