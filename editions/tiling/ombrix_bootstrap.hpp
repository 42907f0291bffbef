#pragma once
// The run-time bootstrap the tiling edition's small components share, so that its scene works
// whether or not they were placed in it by hand. Each such class has a static hook run once
// after the first scene has loaded (registered by InstallTilingEdition): it takes its
// scene-loaded handler off the engine's event and puts it on again (never twice), then makes
// sure of its component in the active scene; the handler does the same for every scene
// loaded later. Only the edition's scene "OmbrixRizezOvorido" gets one: a new object named
// "<Class> (runtime)", moved into that scene, which goes with the scene.
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace museum::ombrix {

inline constexpr const char* kEditionScene = "OmbrixRizezOvorido";

inline bool IsEditionScene(const engine::Scene& scene) { return scene.name() == kEditionScene; }
inline bool ActiveSceneIsEdition() { return IsEditionScene(engine::SceneManager::GetActiveScene()); }
inline bool OwnSceneIsEdition(const engine::Component& c) {
    const engine::Scene* s = c.gameObject() ? c.gameObject()->scene() : nullptr;
    return s && IsEditionScene(*s);
}

// Registers `onLoaded` on the scene-loaded event under `id`, removing an earlier registration.
inline void Rehook(engine::ListenerId& id, void (*onLoaded)(engine::Scene&, engine::LoadSceneMode)) {
    auto& loaded = engine::SceneManager::sceneLoaded();
    if (id) loaded.remove(id);
    id = loaded.add(onLoaded);
}

// Whether a component of that class exists in any loaded scene, inactive and disabled ones too.
template <class T>
bool ExistsInLoadedScenes() {
    return !engine::FindObjectsOfType<T>(true).empty();
}

// Whether a component of that class exists on an object of that scene, inactive and disabled
// ones too.
template <class T>
bool ExistsInScene(const engine::Scene& scene) {
    for (T* c : engine::FindObjectsOfType<T>(true))
        if (c->gameObject()->scene() == &scene) return true;
    return false;
}

// Handles on every component of that class in the loaded scenes, inactive and disabled ones too.
template <class T>
std::vector<engine::Ref<T>> CollectAll() {
    std::vector<engine::Ref<T>> out;
    for (T* t : engine::FindObjectsOfType<T>(true)) out.emplace_back(t);
    return out;
}

// A new object "<name>" moved into the scene, carrying the component.
template <class T>
T* CreateRuntime(engine::Scene& scene, const std::string& name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    if (go->scene() != &scene) engine::SceneManager::MoveGameObjectToScene(go, scene);
    return go->AddComponent<T>();
}

}  // namespace museum::ombrix
