#pragma once
// Helpers for developers and testers in the running museum: the debug text overlay, the
// Voices room's key lights, the developer tab's scene switcher, switches for a test run,
// and the build's company, product, version and date on labels.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/ui/controls.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text.hpp"
#include "frame/laser/laser_input_module.hpp"

namespace museum {

class DebugTextScript : public engine::Component {
public:
    engine::Ref<engine::ui::Text> debugText;
    // The frame rate for a frame time, raised to the next multiple of ten (0 for no time).
    static int RoundedFps(float unscaledDeltaTime);
    // The overlay's whole text for this frame.
    static std::string Compose(float unscaledDeltaTime);
    void Update() override;
};

// A backdrop shown only while its text has something to say: the debug overlay's panel is
// dark behind the lines while the overlay is on and gone while its label is empty.
class TextBackdrop : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> backdrop;
    int executionOrder() const override { return 100; }   // after the text is written
    void LateUpdate() override;
};

// The debug overlay of the scene being built: its lines in the top right of the view, over
// every camera, written by a DebugTextScript while the overlay is switched on (Tab).
engine::GameObject* PlaceDebugOverlay();

class HotKeysShow : public engine::Component {
public:
    engine::Ref<engine::ui::Text> TextE, TextR, TextT, TextY, TextU, TextI, TextO, TextS, TextD, TextF, TextG,
        TextH, TextJ, TextX, TextC, TextV, TextB, TextN, TextSpace, Text0, Text1, Text2, Text3, TextEscape,
        TextF1, TextF2, TextF3, TextF4;
    void Update() override;
};

class DevTabController : public engine::Component {
public:
    engine::Ref<engine::GameObject> devTabObject;
    engine::Ref<engine::ui::Text> scnNameText;
    engine::Ref<engine::ui::Button> btnGo;
    int _selectedIndex = -1;

    void SelectScene(int buildIndex);
    void GoToScene();
    void Start() override;
};

class ForceGame : public engine::Component {
public:
    // "Scene Loading"
    bool autoLoadScene = false;
    float loadDelay = 5;
    int targetSceneIndex = 4;
    // "PC Mode Control"
    bool forcePCMode = false;
    // "Song Control"
    bool forceSongPlay = false;
    float songDelay = 0;
    bool wasPCModeForced = false;
    bool taskExecuted = false;
    engine::Ref<LaserInputModule> laserModule;

    void Start() override;
    void Update() override;
};

class BuildTimeDisplay : public engine::Component {
public:
    engine::Ref<engine::ui::Text> labelCompany, labelProduct, labelVersion, labelBuildDate;
    void Start() override;
};

}  // namespace museum
