#pragma once
// Small components that turn, orient, fade, move or sound single scene objects, and a
// depth-first search for a named descendant. Each works on its own object from the fields
// a scene sets (and a few room records).
#include <string>

#include "engine/base/async_assets.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/bezier_path.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/render/texture.hpp"

namespace engine {
class AudioSource;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace museum {

class SheppardScale;

// Turns in its own axes: −speedY about Y, then −speedX about Z, then +speedZ about X.
class Rotate3Axis : public engine::Component {
public:
    float speedX = 0, speedY = 0, speedZ = 0;   // degrees per second
    void Update() override;
};

class RotateCircle : public engine::Component {
public:
    float speed = 0;   // degrees per second, about its own Y axis (clockwise seen from above)
    void Update() override;
};

// Turns about its own Z axis at the Voices room's tipi speed.
class RotateTipi : public engine::Component {
public:
    bool reverse = false;
    void Update() override;
};

class UIImageSpin : public engine::Component {
public:
    float speedX = 0, speedY = 0, speedZ = 90;
    void Awake() override;
    void Update() override;

private:
    engine::ui::RectTransform* rect_ = nullptr;
};

// Keeps a label turned away from the camera, so that it reads from the camera.
class TextFacesMe : public engine::Component {
public:
    bool forceHorizontal = false;   // "Force text to stay horizontal"
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Camera> cam_;
};

class BillboardFaceCamera : public engine::Component {
public:
    // "Keep the object upright (yaw only). Recommended for floor/standing props."
    bool yawOnly = true;
    engine::Ref<engine::Camera> cam;
    void LateUpdate() override;
};

class TextFadeOnDisytance : public engine::Component {};

// A trailer ride: carries "PlayerController" along with this object and opens and closes
// the near plane of a 360 camera over time.
class AnimateTrailer : public engine::Component {
public:
    engine::Ref<engine::GameObject> player;
    engine::Ref<engine::Camera> Cam360;
    float tWait = 5, tToMax = 10, tOnMax = 5, tToMin = 5;
    float dMin = 2, dMax = 20;
    float onTime = 0;
    float dd = 0;
    // The near plane distance at a time since start.
    float NearAt(float t) const;
    void Start() override;
    void Update() override;
};

class AddressableSpriteLoader : public engine::Component {
public:
    engine::AssetReference newSprite;
    std::string newSpriteAddress;
    bool useAddress = false;
    engine::AsyncOperationHandle<engine::Sprite> handle;
    void Start() override;
    void OnDestroy() override;
};

class AssetReferenceUtility : public engine::Component {
public:
    engine::AssetReference objectToLoad;
    engine::AssetReference accessoryObjectToLoad;
    engine::Ref<engine::GameObject> instantiatedObject;
    engine::AsyncOperationHandle<engine::Prefab> objectHandle;
    engine::InstantiateHandle accessoryHandle;
    void Start() override;
    void OnDestroy() override;
};

// Sounds the note, dyad or triad that its parent stands for (by the parent's tag and name)
// on its children "Ton", "Third" and "Fifth".
class MakeMySound : public engine::Component {
public:
    engine::Ref<SheppardScale> sheppardScale;
    bool showDebug = false;
    engine::Ref<engine::AudioSource> ton, third, fifth;
    // The pitch numbers read from a parent's tag and name, and how many voices sound.
    struct Voices {
        int root = 0, third = 0, fifth = 0, count = 0;
    };
    static Voices Read(const std::string& tag, const std::string& name);
    void Start() override;
};

// Fades its object and its label with the squared distance to the player's root.
class MaterialBlendonDistance : public engine::Component {
public:
    float dMin0 = 10;    // "Trans before dMin0"
    float dMin1 = 60;    // "Lerp up ton  dMin1"
    float dMax0 = 200;   // "Lerp after dMax0"
    float dMax1 = 300;   // "Trans after  dMax1"
    float alpha = 0;
    engine::Color baseColor = engine::Color::white();
    // The alpha at squared distance q with these thresholds.
    static float AlphaAt(float q, float dMin0, float dMin1, float dMax0, float dMax1);
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::TextMesh> text_;
    engine::MaterialPropertyBlock block_;
};

// Runs along a path, a set distance ahead of its start.
class FollowPathInAdvance : public engine::Component {
public:
    engine::Ref<engine::PathCreator> demoPathCreator;
    float advanceOnPath = 2;   // "Ho far away front : In Units "
    engine::EndOfPathInstruction endOfPathInstruction = engine::EndOfPathInstruction::Loop;
    float pathSpeed = 1;
    float distanceTravelled = 0;
    float actualSpeed = 0;
    void Start() override;
    void FixedUpdate() override;
};

struct TransformExtensions {
    // The first descendant named `name` (exact), depth first; none for no parent.
    static engine::Transform* FindChildRecursive(engine::Transform* parent, const std::string& name);
};

}  // namespace museum
