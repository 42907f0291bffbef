/*
 * Keeps world-space canvases at the scale that fits the hardware found. Awake subscribes the
 * single instance to scene loads, and each load runs ApplyToAllCanvases over the canvases that
 * exist then. A canvas made later keeps its own scale until the next load or a direct call.
 */
#include "frame/mode/gui_scale_manager.hpp"

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/input/zelm_input.hpp"

namespace museum {

using namespace engine;

Vector3 GUIScaleManager::CurrentScale() const {
    return ZELMInputSystem::ZELMInput::IsXRHardwarePresent() ? vrGuiScale : pcGuiScale;
}

void GUIScaleManager::ApplyToAllCanvases() {
    const Vector3 scale = CurrentScale();
    for (ui::Canvas* canvas : FindObjectsOfType<ui::Canvas>(true)) {
        GameObject* go = canvas->gameObject();
        if (canvas->renderMode != ui::RenderMode::WorldSpace || go->CompareTag(k_FixedScaleTag)) continue;
        canvas->transform()->setLocalScale(scale);
        Debug::Log(Format("GUIScaleManager: Applied {0} to {1} in {2}", scale, go->name(),
                          go->scene() ? go->scene()->name() : std::string()));
    }
}

void GUIScaleManager::Bootstrap() {
    if (Instance) return;
    GameObject::Create("GUIScaleManager (auto)")->AddComponent<GUIScaleManager>();
}

void GUIScaleManager::Awake() {
    if (Instance && Instance != this) {
        // Only the component goes, not its object. It never subscribed, so its OnDestroy removes
        // nothing and leaves Instance as it is.
        Destroy(this);
        return;
    }
    Instance = this;
    if (!Tags::Exists(k_FixedScaleTag)) Tags::Add(k_FixedScaleTag);
    DontDestroyOnLoad(gameObject());
    sceneListener_ = SceneManager::sceneLoaded().add([this](Scene&, LoadSceneMode) { ApplyToAllCanvases(); });
}

void GUIScaleManager::OnDestroy() {
    // The callback holds a bare this, so it must not outlive the component.
    if (sceneListener_) SceneManager::sceneLoaded().remove(sceneListener_);
    sceneListener_ = 0;
    if (Instance == this) Instance = nullptr;
}

}  // namespace museum
