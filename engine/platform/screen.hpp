#pragma once
// The screen the application draws to: its size in pixels and the settings phones
// make of it. The window keeps the size current; without a window it stays at the
// size of a 1280x720 display.
#include "engine/base/geometry.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

namespace Screen {
int width();
int height();
// Set by the window when it opens or is resized; the safe area follows the size
// unless it was set on its own.
void setSize(int width, int height);
Rect safeArea();
void setSafeArea(const Rect& r);
float dpi();
void setDpi(float d);
bool fullScreen();
void setFullScreen(bool on);   // recorded; the window applies it
ScreenOrientation orientation();
void setOrientation(ScreenOrientation o);
// Keep the display awake (no screen saver) while the application runs.
bool keepAwake();
void setKeepAwake(bool on);
// Resets every value to the start-up state (tests, fresh runs).
void Reset();
}  // namespace Screen

namespace QualitySettings {
int qualityLevel();
void setQualityLevel(int level);
}  // namespace QualitySettings

}  // namespace engine
