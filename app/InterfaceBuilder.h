#pragma once
// Lays out interface elements in canvas units of the 540 × 960 reference screen: each element is placed by
// one anchor point of its parent (fractions, x from the left, y from the bottom), an offset from it and a
// size, or stretched over its parent. Pictures are interface sprites under "Interface/". The reference
// screen always fits whole (a taller or wider drawing area has more canvas units), so a layout that fits
// 540 × 960 with its elements anchored to the nearest edge fits every supported shape.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Text.h"

namespace engine {
class AnimationClip;
class Canvas;
class GameObject;
class Image;
class Scene;
class Toggle;
}  // namespace engine

class UIButton;

namespace layout {

// Anchor points.
inline constexpr engine::Vector2 kTop{0.5f, 1.0f};
inline constexpr engine::Vector2 kBottom{0.5f, 0.0f};
inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kTopRight{1.0f, 1.0f};
inline constexpr engine::Vector2 kTopLeft{0.0f, 1.0f};
inline constexpr engine::Vector2 kBottomRight{1.0f, 0.0f};
inline constexpr engine::Vector2 kBottomLeft{0.0f, 0.0f};

struct Place {
    engine::Vector2 anchor = kCentre;
    engine::Vector2 at;  // the element's centre, from the anchor point
    engine::Vector2 size = {100.0f, 100.0f};
};

// How a button looks: its face picture and colour, its caption's size and colour.
struct ButtonStyle {
    std::string face;  // interface sprite; empty: a plain rectangle
    engine::Color faceColor;
    int fontSize = 34;
    engine::Color textColor = engine::Color::White();
};

}  // namespace layout

class InterfaceBuilder {
public:
    explicit InterfaceBuilder(engine::Scene& scene);

    // A root drawing surface scaled from the reference screen, drawn above those of lower order.
    engine::GameObject* Canvas(const std::string& name, int sortingOrder, engine::GameObject* parent = nullptr);
    engine::GameObject* Rect(engine::GameObject* parent, const std::string& name, const layout::Place& place);
    engine::GameObject* Stretch(engine::GameObject* parent, const std::string& name);

    engine::Image* Image(engine::GameObject* parent, const std::string& name, const layout::Place& place,
                         engine::Color color, const std::string& sprite = "");
    // A picture over the whole parent.
    engine::Image* Cover(engine::GameObject* parent, const std::string& name, engine::Color color,
                         const std::string& sprite = "");
    engine::Text* Text(engine::GameObject* parent, const std::string& name, const std::string& text,
                       const layout::Place& place, int fontSize, engine::Color color = engine::Color::White(),
                       bool bold = false, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A game button: an engine button on the face picture, with the click animation, and the caption when
    // there is one.
    UIButton* Button(engine::GameObject* parent, const std::string& name, const std::string& caption,
                     const layout::Place& place, const layout::ButtonStyle& style);
    // A round button showing an icon picture; the icon is the button's first child.
    UIButton* IconButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                         const layout::Place& place, engine::Color face, float iconScale = 0.6f);

    // An on/off switch over the whole row: a box with the check mark on the left, the label beside it.
    engine::Toggle* Toggle(engine::GameObject* parent, const std::string& name, const std::string& label,
                           const layout::Place& place, engine::Color box, engine::Color mark, int fontSize);

private:
    engine::Scene& scene_;
    std::shared_ptr<engine::AnimationClip> click_;
};
