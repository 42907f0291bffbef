/*
 * Switches the input module of the loaded scene's event system: Install registers the startup
 * hook, and Apply does the work when the hook fires.
 */
#include "editions/pi/apk_pi_event_system_fix.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/ui/event_system.hpp"
#include "frame/phone/phone_touch_module.hpp"

namespace museum {

using namespace engine;

// Acts only when the active scene is MOBILE_SCENE. A scene without an event system gets a warning
// and no change.
void Apk_PiEventSystemFix::Apply() {
    if (SceneManager::GetActiveScene().name() != MOBILE_SCENE) return;
    ui::EventSystem* es = FindObjectOfType<ui::EventSystem>(true);
    if (!es) {
        Debug::LogWarning("[Apk_PiEventSystemFix] no EventSystem found in PELVOPi.");
        return;
    }
    phone::UseTouchAndMouseModule(*es->gameObject());
    Debug::Log("[Apk_PiEventSystemFix] EventSystem now uses the touch and mouse UI module in PELVOPi.");
}

void Apk_PiEventSystemFix::Install() {
    Engine::instance().addStartupHook(StartupHook::AfterFirstScene, [] { Apply(); });
}

}  // namespace museum
