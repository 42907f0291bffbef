#pragma once
// The phone scenes' screen: portrait, of the phone's proportions (the scene's camera asks for it,
// so that a landscape window shows it between bars), and canvases laid out in units of a screen
// 1000 wide, whatever its pixels.
#include "engine/core/game_object.hpp"
#include "engine/platform/screen.hpp"

namespace museum::phone {

inline constexpr float kCanvasWidth = 1000;
inline constexpr float kCanvasHeight = kCanvasWidth / engine::PortraitScreen::kPhoneAspect;
// Text sizes in those units: the smallest is 11 px high on the narrowest screen a phone scene
// gets, the museum's 720-px window (324 px wide); the others read as body text and headings.
inline constexpr float kSmallText = 34, kText = 36, kLargeText = 42;

// A portrait screen while the camera's object lives.
void AskForPortraitScreen(engine::GameObject& camera);
// The canvas's scale follows the screen's width: kCanvasWidth units across.
void AddPhoneScaler(engine::GameObject& canvas);

}  // namespace museum::phone
