#include "engine/platform/screen.hpp"

#include <algorithm>

namespace engine {

namespace {
struct ScreenState {
    int width = 1280, height = 720;
    Rect safe{0, 0, 1280, 720};
    bool safeSet = false;
    float dpi = 96.0f;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool keepAwake = false;
    int quality = 2;
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
}  // namespace

namespace Screen {
int width() { return S().width; }
int height() { return S().height; }
void setSize(int w, int h) {
    S().width = std::max(w, 1);
    S().height = std::max(h, 1);
    if (!S().safeSet) S().safe = Rect{0, 0, float(S().width), float(S().height)};
}
Rect safeArea() { return S().safe; }
void setSafeArea(const Rect& r) {
    S().safe = r;
    S().safeSet = true;
}
float dpi() { return S().dpi; }
void setDpi(float d) { S().dpi = d; }
bool fullScreen() { return S().fullScreen; }
void setFullScreen(bool on) { S().fullScreen = on; }
ScreenOrientation orientation() { return S().orientation; }
void setOrientation(ScreenOrientation o) { S().orientation = o; }
bool keepAwake() { return S().keepAwake; }
void setKeepAwake(bool on) { S().keepAwake = on; }
void Reset() { S() = ScreenState{}; }
}  // namespace Screen

namespace QualitySettings {
int qualityLevel() { return S().quality; }
void setQualityLevel(int level) { S().quality = std::max(level, 0); }
}  // namespace QualitySettings

}  // namespace engine
