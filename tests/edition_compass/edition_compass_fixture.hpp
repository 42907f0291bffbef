#pragma once
// The compass edition's scene for its tests, built as the app builds it at build index 16 on
// the portrait screen (450 × 1000), with a data folder of the test's own, the stepped mixer and
// scripted fingers. Screen positions are in pixels with y up.
#include <gtest/gtest.h>

#include <string>

#include "editions/analytics/apk_session_analytics.hpp"
#include "editions/compass/apk_compass_touch_input.hpp"
#include "editions/compass/apk_help_tab_buttons.hpp"
#include "editions/compass/quastel_compass_gui.hpp"
#include "editions/compass/quastel_scene.hpp"
#include "editions/compass/quastel_sky_toggle.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"
#include "support/room_scenes.hpp"
#include "support/temp_folder.hpp"

namespace quasteltest {

using namespace engine;
using namespace museum;
namespace SI = engine::ScriptedInput;

inline constexpr int kRate = 48000;
inline constexpr float kDelta = 1.0f / 64;

struct Edition {
    TempFolder data;
    TestLoop loop{kDelta};

    // `more` runs after the scene is built, before its first frame.
    explicit Edition(std::function<void()> more = {}) {
        Application::setPersistentDataPath(data / "data");
        Screen::setSize(450, 1000);
        InputDevices::Install();
        ui::Install();
        AudioSystem::Install(AudioOutput::NullStepped, kRate);
        roomtest::InstallRoom(16, "QuastelCompass", [more](Scene& s) {
            BuildQuastelCompassScene(s);
            if (more) more();
        });
        loop.start(16);
        loop.step(2);
    }

    static QuastelCompassGUI* gui() { return FindObjectOfType<QuastelCompassGUI>(true); }
    static QuastelSkyToggle* sky() { return FindObjectOfType<QuastelSkyToggle>(); }
    static Apk_HelpTabButtons* help() { return FindObjectOfType<Apk_HelpTabButtons>(true); }
    static CompassController* controller() { return CompassController::Instance(); }
    static GISSelector* gis() { return GISSelector::Instance(); }
    static WellFormedSelector* wf() { return WellFormedSelector::Instance(); }
    static CompassQuark* quark(int pc) { return GISSelector::FindQuarkAtPc(controller()->quarks, pc); }

    static ui::Button* button(const std::string& name) {
        for (auto* b : FindObjectsOfType<ui::Button>(true))
            if (b->gameObject()->name() == name) return b;
        ADD_FAILURE() << "no button " << name;
        return nullptr;
    }
    // Where the finger goes to touch a quark, or the middle of a button.
    static Vector2 at(const CompassQuark* q) {
        const Vector3 p = Camera::main()->WorldToScreenPoint(q->transform()->position());
        return {p.x, p.y};
    }
    static Vector2 at(const ui::Button* b) {
        const auto c = ui::RectTransform::Of(b->gameObject())->GetWorldCorners();
        return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
    }

    void tap(Vector2 p, int finger = 1) {
        SI::TouchDown(finger, p);
        loop.step(2);
        SI::TouchUp(finger);
        loop.step(2);
    }
    void press(const std::string& name) {
        if (ui::Button* b = button(name)) b->onClick.Invoke();
        loop.step();
    }
};

}  // namespace quasteltest
