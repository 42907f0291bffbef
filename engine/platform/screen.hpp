#pragma once
// The screen the application draws to: its size in pixels and the settings phones
// make of it. The window keeps the size current; without a window it stays at the
// size of a 1280x720 display.
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

namespace Screen {
int width();
int height();
// Set by the window when it opens or is resized; the safe area follows the size
// unless it was set on its own.
void setSize(int width, int height);
// The part of the screen no notch or rounded corner covers, in pixels from the bottom left
// like every screen position.
Rect safeArea();
void setSafeArea(const Rect& r);
float dpi();
void setDpi(float d);
bool fullScreen();
void setFullScreen(bool on);   // recorded; the window applies it
ScreenOrientation orientation();
void setOrientation(ScreenOrientation o);   // recorded on the desktop
// Which orientations automatic rotation may turn to (recorded on the desktop).
bool autorotateToPortrait();
bool autorotateToPortraitUpsideDown();
bool autorotateToLandscapeLeft();
bool autorotateToLandscapeRight();
void setAutorotateToPortrait(bool on);
void setAutorotateToPortraitUpsideDown(bool on);
void setAutorotateToLandscapeLeft(bool on);
void setAutorotateToLandscapeRight(bool on);
// Keep the display awake (no screen saver) while on; off gives the desktop's own setting
// back. The window applies it.
bool keepAwake();
void setKeepAwake(bool on);
// Resets every value to the start-up state (tests, fresh runs).
void Reset();
}  // namespace Screen

// The quality levels of the project, by index: "Low", "Medium" and "High". Each has its
// anti-aliasing (samples per pixel, 0 for none), which the renderer follows: Low and Medium
// none, High 4. The museum runs at "Medium"; the phone editions choose theirs by name.
namespace QualitySettings {
int qualityLevel();
void setQualityLevel(int level);   // clamped to the levels there are
const std::vector<std::string>& names();
std::string levelName();           // the current level's name
int antiAliasing();                // the current level's samples per pixel
// The index of the first level of that name, ignoring case (ordinal); -1 for none.
int IndexOf(const std::string& name);
// Chooses the level of that name; an unknown name keeps the level, with a warning.
bool SetQualityLevelByName(const std::string& name);
}  // namespace QualitySettings

}  // namespace engine
