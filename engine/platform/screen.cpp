/*
 * Keeps one record of the window size, the screen inside it, display settings and the chosen
 * quality level, and answers reads from it. Changes to the window size or the aspect limit store
 * the input and then recompute the screen rectangle, so the two cannot drift apart. Enabled
 * portrait components form a list in order of enabling, and its newest entry drives the aspect
 * limit. Nothing here locks, and the setters for full screen, keep-awake and orientation only
 * store a value for others to read.
 */
#include "engine/platform/screen.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {

namespace {
struct ScreenState {
    int windowW = 1280, windowH = 720;
    // The screen within the window (pixels from its bottom left).
    int x = 0, y = 0, width = 1280, height = 720;
    // Width over height; 0 means no limit, and setMaxAspect turns negative values into 0.
    float maxAspect = 0;
    Rect safe{0, 0, 1280, 720};
    // Once true, fitScreen leaves the safe area alone until Reset.
    bool safeSet = false;
    float dpi = 96.0f;
    bool fullScreen = false;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool keepAwake = false;
    bool rotPortrait = true, rotUpsideDown = true, rotLeft = true, rotRight = true;
    // An index into Levels(); the lookups below do not check it, so it must stay within that list.
    int quality = 1;   // "Medium"
};

struct QualityLevel {
    std::string name;
    int antiAliasing;
};
const std::vector<QualityLevel>& Levels() {
    static const std::vector<QualityLevel> levels{{"Low", 0}, {"Medium", 0}, {"High", 4}};
    return levels;
}
ScreenState& S() {
    static ScreenState s;
    return s;
}

// The screen: the whole window, or its centred part that is at most maxAspect wide.
void fitScreen() {
    // With aspect 0.45 in a 1280x720 window, w is 324 and x is (1280 - 324) / 2 = 478. An odd
    // remainder leaves the extra pixel on the right.
    ScreenState& s = S();
    s.x = s.y = 0;
    s.width = s.windowW;
    s.height = s.windowH;
    if (s.maxAspect > 0) {
        const int w = std::max(1, static_cast<int>(std::lround(s.maxAspect * float(s.windowH))));
        // A 400x1000 window at 0.45 gives w = 450, which does not fit, so the screen stays 400
        // wide.
        if (w < s.windowW) {
            s.width = w;
            s.x = (s.windowW - w) / 2;
        }
    }
    // Safe area positions count from the screen's own corner, not the window's, hence 0, 0 rather
    // than x, y.
    if (!s.safeSet) s.safe = Rect{0, 0, float(s.width), float(s.height)};
}
}  // namespace

namespace Screen {
int width() { return S().width; }
int height() { return S().height; }
void setSize(int w, int h) {
    // At least one pixel each way, so ratios taken from the size never divide by zero.
    S().windowW = std::max(w, 1);
    S().windowH = std::max(h, 1);
    fitScreen();
}
int windowWidth() { return S().windowW; }
int windowHeight() { return S().windowH; }
void setMaxAspect(float aspect) {
    S().maxAspect = aspect > 0 ? aspect : 0;
    fitScreen();
}
float maxAspect() { return S().maxAspect; }
Rect viewport() { return Rect{float(S().x), float(S().y), float(S().width), float(S().height)}; }
// Not clamped: with the screen at x = 478, window x 500 becomes 22 and window x 100 becomes -378.
Vector2 WindowToScreenPoint(Vector2 p) { return {p.x - float(S().x), p.y - float(S().y)}; }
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
bool autorotateToPortrait() { return S().rotPortrait; }
bool autorotateToPortraitUpsideDown() { return S().rotUpsideDown; }
bool autorotateToLandscapeLeft() { return S().rotLeft; }
bool autorotateToLandscapeRight() { return S().rotRight; }
void setAutorotateToPortrait(bool on) { S().rotPortrait = on; }
void setAutorotateToPortraitUpsideDown(bool on) { S().rotUpsideDown = on; }
void setAutorotateToLandscapeLeft(bool on) { S().rotLeft = on; }
void setAutorotateToLandscapeRight(bool on) { S().rotRight = on; }
// Also puts the quality level back to 1 and lets the safe area follow the screen again. The list
// of portrait requests is separate and stays as it is.
void Reset() { S() = ScreenState{}; }
}  // namespace Screen

namespace {
// Never freed: objects still alive at exit leave after statics are gone.
std::vector<PortraitScreen*>& portraitRequests() {
    static auto* list = new std::vector<PortraitScreen*>;
    return *list;
}
}  // namespace

void PortraitScreen::OnEnable() {
    // Removing first keeps each component in the list once and moves a re-enabled one to the end,
    // where it takes over.
    std::erase(portraitRequests(), this);
    portraitRequests().push_back(this);
    Screen::setMaxAspect(aspect);
}

void PortraitScreen::OnDisable() {
    auto& list = portraitRequests();
    // Must be read before the erase, which changes the back. With A then B enabled, disabling A
    // changes nothing, while disabling B returns to A's aspect.
    const bool last = !list.empty() && list.back() == this;
    std::erase(list, this);
    if (last) Screen::setMaxAspect(list.empty() ? 0.0f : list.back()->aspect);
}

// OnDisable reads through the pointers in the list, so a destroyed object must not remain there.
PortraitScreen::~PortraitScreen() { std::erase(portraitRequests(), this); }

namespace QualitySettings {
int qualityLevel() { return S().quality; }
// With three levels, 7 becomes 2 and -1 becomes 0.
void setQualityLevel(int level) { S().quality = std::clamp(level, 0, static_cast<int>(Levels().size()) - 1); }
const std::vector<std::string>& names() {
    static const std::vector<std::string> list = [] {
        std::vector<std::string> n;
        for (auto& l : Levels()) n.push_back(l.name);
        return n;
    }();
    return list;
}
std::string levelName() { return Levels()[static_cast<std::size_t>(S().quality)].name; }
int antiAliasing() { return Levels()[static_cast<std::size_t>(S().quality)].antiAliasing; }
int IndexOf(const std::string& name) {
    // Folds only A to Z, so the result does not depend on the locale.
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    const std::string want = lower(name);
    for (std::size_t i = 0; i < Levels().size(); ++i)
        if (lower(Levels()[i].name) == want) return static_cast<int>(i);
    return -1;
}
bool SetQualityLevelByName(const std::string& name) {
    const int i = IndexOf(name);
    // -1 has to be caught here: setQualityLevel would clamp it to 0 and silently choose "Low".
    if (i < 0) {
        Debug::LogWarning("[QualitySettings] No quality level '" + name + "': level kept.");
        return false;
    }
    setQualityLevel(i);
    return true;
}
}  // namespace QualitySettings

}  // namespace engine
