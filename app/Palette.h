#pragma once
// The colours and button styles of the game's interface, shared by the start view and the game's screens.
#include "app/InterfaceBuilder.h"
#include "platform/engine/Math.h"

namespace palette {
constexpr engine::Color kInk = engine::Color::White();
constexpr engine::Color kMuted{0.70f, 0.74f, 0.85f, 1.0f};
constexpr engine::Color kGo{0.30f, 0.78f, 0.45f, 1.0f};      // buttons that move the player on
constexpr engine::Color kWarm{1.00f, 0.64f, 0.26f, 1.0f};    // bonus levels and rewards
constexpr engine::Color kGold{1.00f, 0.82f, 0.30f, 1.0f};
// What lies over the playfield is opaque: the stroke is drawn beneath the interface and must not show
// through a button, a panel or a popup.
constexpr engine::Color kPanel{0.17f, 0.20f, 0.33f, 1.0f};
constexpr engine::Color kIconFace{0.25f, 0.27f, 0.34f, 1.0f};  // round buttons on the playfield
// The bonus offer covers the solved level whole: a figure showing faintly behind its medal reads as a
// leftover of the art.
constexpr engine::Color kBackdrop{0.07f, 0.08f, 0.15f, 1.0f};
constexpr engine::Color kDim{0.0f, 0.0f, 0.0f, 0.72f};
constexpr engine::Color kAlert{0.86f, 0.31f, 0.36f, 1.0f};
constexpr engine::Color kNotice{0.09f, 0.10f, 0.18f, 1.0f};
constexpr engine::Color kClear{0.0f, 0.0f, 0.0f, 0.0f};

inline const layout::ButtonStyle kGoButton{"Pill", kGo, 40};
inline const layout::ButtonStyle kQuietButton{"", kClear, 30, kMuted};
}  // namespace palette
