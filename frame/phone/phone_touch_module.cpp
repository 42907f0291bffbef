/*
 * Leaves the touch and mouse module as the active kind on an event system's object, first
 * disabling the others.
 */
#include "frame/phone/phone_touch_module.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/event_system.hpp"

namespace museum::phone {

using namespace engine;

void UseTouchAndMouseModule(GameObject& go) {
    // The cast also matches classes derived from the standalone module, so those keep their state.
    for (auto* m : go.GetComponents<ui::BaseInputModule>())
        if (m->enabled() && !dynamic_cast<ui::StandaloneInputModule*>(m)) m->setEnabled(false);
    auto* module = go.GetComponent<ui::StandaloneInputModule>();
    if (!module) module = go.AddComponent<ui::StandaloneInputModule>();
    module->setEnabled(true);
}

void TouchModuleAtStart::Start() {
    if (auto* es = FindObjectOfType<ui::EventSystem>(true)) UseTouchAndMouseModule(*es->gameObject());
}

}  // namespace museum::phone
