/*
 * Works on the scene part of the shared World: the build list, the pending load index and the
 * persistent scene. A load request is checked against the build list and then only noted as an
 * index, so the active scene is unchanged when LoadScene returns. DontDestroyOnLoad goes through
 * MoveGameObjectToScene, which keeps the root lists of both scenes in step with the objects.
 */
#include "engine/core/scene.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace engine {

using detail::Internals;
using detail::world;

// Builds a fresh list on each call, so a caller may move roots to another scene while walking it;
// rootCount pays for this copy too.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (auto* g : roots_)
        if (g->alive()) out.push_back(g);
    return out;
}

void SceneManager::SetBuildList(std::vector<SceneEntry> list) { world().buildList = std::move(list); }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(world().buildList.size()); }

std::string SceneManager::SceneNameAtBuildIndex(int index) {
    auto& l = world().buildList;
    if (index < 0 || index >= static_cast<int>(l.size())) return "no scene";
    return l[index].name;
}
// With duplicate names the lowest index wins; later entries can be loaded by index only.
int SceneManager::BuildIndexOfName(const std::string& name) {
    auto& l = world().buildList;
    for (int i = 0; i < static_cast<int>(l.size()); ++i)
        if (l[i].name == name) return i;
    return -1;
}

void SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCountInBuildSettings()) {
        Debug::LogError("Scene with build index " + std::to_string(index) +
                        " couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    // Overwrites an earlier request; a rejected index returns above and leaves the earlier request
    // standing.
    world().pendingLoad = index;
}
void SceneManager::LoadScene(const std::string& name) {
    int i = BuildIndexOfName(name);
    if (i < 0) {
        Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
        return;
    }
    world().pendingLoad = i;
}
bool SceneManager::loadPending() { return world().pendingLoad >= 0; }
int SceneManager::pendingBuildIndex() { return world().pendingLoad; }

Scene& SceneManager::GetActiveScene() { return Internals::sceneForNewObjects(); }

Scene& SceneManager::persistentScene() {
    auto& w = world();
    // Made on first use; index -1 keeps it outside the build list's range.
    if (!w.persistent) w.persistent = Internals::makeScene("DontDestroyOnLoad", -1);
    return *w.persistent;
}

void SceneManager::MoveGameObjectToScene(GameObject* go, Scene& scene) {
    if (!go || !go->alive()) return;
    if (go->transform()->parent()) {
        Debug::LogError("Only root objects can be moved to another scene.");
        return;
    }
    if (go->scene() == &scene) return;
    // Must leave the old root list while go->scene() still names the old scene; setSceneRecursive
    // replaces that link.
    Internals::removeRoot(go);
    go->setSceneRecursive(&scene);
    Internals::addRoot(go, &scene);
}

double SceneManager::timeSinceLevelLoad() { return world().time - world().levelLoadTime; }

Event<Scene&, Scene&>& SceneManager::activeSceneChanged() {
    static Event<Scene&, Scene&> e;
    return e;
}
Event<Scene&, LoadSceneMode>& SceneManager::sceneLoaded() {
    static Event<Scene&, LoadSceneMode> e;
    return e;
}
Event<Scene&>& SceneManager::sceneUnloaded() {
    static Event<Scene&> e;
    return e;
}

void DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    // A child brings its whole tree along, since MoveGameObjectToScene refuses an object that has
    // a parent.
    GameObject* root = go->transform()->root()->gameObject();
    if (root != go) Debug::LogWarning("DontDestroyOnLoad only works for root objects; the root '" + root->name() + "' is kept.");
    SceneManager::MoveGameObjectToScene(root, SceneManager::persistentScene());
}

}  // namespace engine
