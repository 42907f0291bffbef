#pragma once
// Scenes: a build list of index, name and builder; loads replace the active scene at
// the end of the frame; persistent objects live in their own scene.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/event.hpp"

namespace engine {

namespace detail { struct Internals; }

class GameObject;

class Scene {
public:
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    bool isValid() const { return handle_ != 0; }
    // Root objects in order (destroyed ones left out).
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend struct detail::Internals;
    std::string name_;
    int buildIndex_ = -1;
    int handle_ = 0;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// How a room makes its scene: it creates the objects and sets their fields.
using SceneBuilder = std::function<void(Scene&)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

class SceneManager {
public:
    static void SetBuildList(std::vector<SceneEntry> list);
    static int sceneCountInBuildSettings();
    // Name of the scene at a build index, "no scene" beyond the list.
    static std::string SceneNameAtBuildIndex(int index);
    static int BuildIndexOfName(const std::string& name);

    // Replaces the active scene at the end of the frame; the last request of a frame wins.
    static void LoadScene(int buildIndex);
    static void LoadScene(const std::string& name);
    static bool loadPending();
    static int pendingBuildIndex();

    static Scene& GetActiveScene();
    static Scene& persistentScene();
    // Moves a root object (with its children) into another loaded scene.
    static void MoveGameObjectToScene(GameObject* go, Scene& scene);
    static double timeSinceLevelLoad();

    // (old, new) after a load has made and woken the new scene's objects.
    static Event<Scene&, Scene&>& activeSceneChanged();
    static Event<Scene&, LoadSceneMode>& sceneLoaded();
    static Event<Scene&>& sceneUnloaded();
};

// Marks a root object (and its children) to survive scene loads.
void DontDestroyOnLoad(GameObject* go);

}  // namespace engine
