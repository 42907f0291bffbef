#pragma once
// The screen the application draws to: its size in pixels and the settings phones
// make of it. The window keeps the size current; without a window it stays at the
// size of a 1280x720 display. A scene made for a phone's portrait screen asks for that shape
// (`PortraitScreen` on its camera): in a wider window the screen is then the centred part of
// it of the phone's proportions, with bars beside it, and everything that reads the screen
// (cameras, canvases, pointer positions, the picture) sees that part alone.
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/core/component.hpp"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

namespace Screen {
// The screen's size: the window's, or the part of it a portrait scene asked for.
int width();
int height();
// Set by the window when it opens or is resized (the off-screen picture's size without one);
// the safe area follows the screen unless it was set on its own.
void setSize(int width, int height);
// The window's own size, which the screen sits in.
int windowWidth();
int windowHeight();
// At most this wide for its height (width / height; 0 or less: the whole window). A window
// that is no wider than that is the screen whole.
void setMaxAspect(float aspect);
float maxAspect();
// Where the screen sits in the window: window pixels from the bottom left.
Rect viewport();
// A window position (pixels from the bottom left) as a screen position; outside the screen
// in the bars.
Vector2 WindowToScreenPoint(Vector2 windowPoint);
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

// Asks, while enabled, for a portrait screen of the phone's proportions (see Screen::setMaxAspect);
// a scene made for a phone puts it on its camera. The last one enabled holds.
class PortraitScreen : public Component {
public:
    static constexpr float kPhoneAspect = 450.0f / 1000.0f;   // the editions' phone screen
    float aspect = kPhoneAspect;
    void OnEnable() override;
    void OnDisable() override;
    ~PortraitScreen() override;
};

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
