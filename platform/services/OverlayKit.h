#pragma once
// The pieces the local stand-ins build their sheets from (the store's confirmation, the review service's
// rating sheet, the notice of an opened address): a canvas above every canvas of the game, measured on the
// game's reference screen, with centred rectangles, labels and buttons in its units.
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;

namespace overlay {

// Above every canvas of the game; the ad network's views stay above these.
inline constexpr int kSortingOrder = 1000;

inline constexpr Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
inline constexpr Color kPanel{0.97f, 0.97f, 0.98f, 1.0f};
inline constexpr Color kInk{0.13f, 0.13f, 0.16f, 1.0f};
inline constexpr Color kMuted{0.40f, 0.41f, 0.46f, 1.0f};
inline constexpr Color kGo{0.16f, 0.55f, 0.33f, 1.0f};
inline constexpr Color kQuiet{0.55f, 0.56f, 0.60f, 1.0f};

// A root canvas; the whole reference screen shows on every screen shape.
GameObject* Canvas(Scene& scene, const std::string& name);
// A shade over the whole canvas that takes every tap that misses what lies above it.
Image* Shade(Scene& scene, GameObject* root, const std::string& name);
// Centred on the parent's centre, offset by `at`.
RectTransform* Place(Scene& scene, GameObject* parent, const std::string& name, Vector2 at, Vector2 size);
Image* Panel(Scene& scene, GameObject* parent, const std::string& name, Vector2 at, Vector2 size, Color color);
Text* Label(Scene& scene, GameObject* parent, const std::string& name, const std::string& text, Vector2 at,
            Vector2 size, int fontSize, Color color, bool bold = false);
// A plain face with a bold white caption.
Button* FaceButton(Scene& scene, GameObject* parent, const std::string& name, const std::string& caption, Vector2 at,
                   Vector2 size, Color face);

}  // namespace overlay
}  // namespace engine
