#pragma once
// What reacts when the visitor walks into a volume or uses a scene control: the hub's doors
// (which load their room and remember where the visitor comes back), plain volumes that load
// a scene, walls that push back, a sphere that teleports, and the home control.
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_events.hpp"
#include "engine/render/light.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/texture.hpp"

namespace museum {

// "name (Type)", how a collider reads in the log lines.
std::string ColliderText(const engine::Collider* c);

// A hub door. Its trigger volume sits on the same object; it stores its return marker as
// the hub position and loads its room. Its light dims as the visitor comes near.
class NewDoorScript : public engine::Component, public engine::PhysicsEvents {
public:
    std::string tabText;              // "Text on Tablet"
    int gotoSceneNr = 0;              // "Goto Scene Nr"
    float lightMax = 3;               // "Light Max"
    float rangeMin = 1;
    float rangeMax = 3;
    float lightMaxDist = 5;           // "Light Max at distance" (a squared distance)
    std::shared_ptr<engine::Texture> textureImage;   // "Screen Cube Texture"
    // References to My Elements
    engine::Ref<engine::GameObject> scrCube;
    engine::Ref<engine::Light> inLight;
    engine::Ref<engine::TextMesh> txtAbove;
    engine::Ref<engine::TextMesh> txtTablet;
    engine::Ref<engine::GameObject> ReturnPosition;   // "Dummy to return pos in Main"
    float distToMe = 0;
    float dd = 0;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

// Loads its scene when the player (a collider with a locomotion component on itself or a
// parent) enters; the hub position is left as it is.
class CollideGotoScene : public engine::Component, public engine::PhysicsEvents {
public:
    int gotoSceneNr = 0;
    void OnTriggerEnter(engine::Collider* other) override;
};

// The home control: the hub at its safe spawn point.
class ButonHome : public engine::Component {
public:
    engine::Ref<engine::GameObject> loadSphere;   // shown while the hub loads
    void Start() override;
    void GoHomeFromRemote();
};

// Pushes whatever stands in it by a fixed offset, at most every half second.
class CollideWall : public engine::Component, public engine::PhysicsEvents {
public:
    float kickMeX = 0;
    float kickMeZ = 0;
    static constexpr float kKickCooldown = 0.5f;
    float _lastKickTime = -1;

    void OnTriggerEnter(engine::Collider* other) override { kick(other); }
    void OnTriggerStay(engine::Collider* other) override { kick(other); }

private:
    void kick(engine::Collider* other);
};

// Teleports the player object to a marker when the player (or a child of it) touches it.
class MagicSphereTouch : public engine::Component, public engine::PhysicsEvents {
public:
    engine::Ref<engine::GameObject> go;               // moved; taken from playerController at start
    engine::Ref<engine::Transform> dummyGoTo;
    engine::Ref<engine::GameObject> playerController;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace museum
