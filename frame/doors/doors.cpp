/*
 * Turns trigger contacts and the home control into scene loads or moves of the visitor. Whatever
 * must outlast a load, such as the hub position, goes into VodaviPersistent before LoadScene is
 * called. Moves inside a scene set the transform directly, with an enabled CharacterController
 * switched off for that moment. The log and the shared debug lines record what happened.
 */
#include "frame/doors/doors.hpp"

#include <filesystem>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

// Accepts null, so trigger handlers can log a collider before checking it.
std::string ColliderText(const Collider* c) {
    if (!c) return "null";
    return c->name() + " (" + c->typeName() + ")";
}

namespace {

// The file name without extension of the scene at a build index.
std::string sceneFileName(int buildIndex) {
    // "Rooms/Hall.unity" gives "Hall".
    return std::filesystem::path(SceneManager::SceneNameAtBuildIndex(buildIndex)).stem().string();
}

}  // namespace

// ---------------------------------------------------------------- NewDoorScript

void NewDoorScript::Start() {
    if (txtTablet) txtTablet->setText(tabText);
    if (scrCube && textureImage)
        if (auto* r = scrCube->GetComponent<Renderer>()) r->material()->setMainTexture(textureImage);
}

void NewDoorScript::Update() {
    Transform* root = Vodavi::root.get();
    if (!root) return;
    const Vector3 d = transform()->position() - root->position();
    // Stays squared, which saves a root and is why lightMaxDist is a squared distance too: 5 means
    // about 2.24 units away.
    distToMe = d.x * d.x + d.y * d.y + d.z * d.z;
    // Caps the ratio used below at 1, so the light never exceeds lightMax or rangeMax however far
    // away the visitor is.
    if (distToMe > lightMaxDist) distToMe = lightMaxDist;
    if (Light* l = inLight.get()) {
        // With the default values, a visitor 2 units away gives 4 / 5 * 3 = 2.4 for both intensity
        // and range. At 1 unit both come to 0.6, and the range is then raised to rangeMin, 1.
        l->intensity = distToMe / lightMaxDist * lightMax;
        float range = distToMe / lightMaxDist * rangeMax;
        if (range < rangeMin) range = rangeMin;
        l->range = range;
    }
}

void NewDoorScript::OnTriggerEnter(Collider* other) {
    VodaviPersistent::firstStart = false;
    Debug::Log("--> Touch Cube Coll" + ColliderText(other));
    Debug::Log("Exit from  " + SceneManager::GetActiveScene().name() + " -> " + std::to_string(gotoSceneNr) + ":" +
               sceneFileName(gotoSceneNr));
    if (GameObject* marker = ReturnPosition.get()) {
        // Must be stored before the load at the end of this method, since the marker belongs to
        // the scene being left.
        const Vector3 p = marker->transform()->position();
        Debug::Log("To Position " + ToString(p));
        VodaviPersistent::LocoMainX = p.x;
        VodaviPersistent::LocoMainY = p.y;
        VodaviPersistent::LocoMainZ = p.z;
    } else {
        // Without its marker the door still opens; the hub keeps the position it had.
        Debug::LogWarning("[NewDoorScript] ReturnPosition not assigned on " + name() + ": the hub position is kept");
    }
    SceneManager::LoadScene(gotoSceneNr);
}

// ---------------------------------------------------------------- CollideGotoScene

void CollideGotoScene::OnTriggerEnter(Collider* other) {
    // Ignores balls, props and other colliders that have no locomotion component above them.
    if (!other || !other->GetComponentInParent<BaseVRLocomotion>(true)) return;
    Debug::Log("--> Touch Cube Coll" + ColliderText(other));
    SceneManager::LoadScene(gotoSceneNr);
}

// ---------------------------------------------------------------- ButonHome

void ButonHome::Start() {
    if (loadSphere) loadSphere->SetActive(true);
    else Debug::Log("loadSphere not assigned - this is OK if not needed");
}

void ButonHome::GoHomeFromRemote() {
    if (loadSphere) loadSphere->SetActive(true);
    // Replaces the stored hub position before scene 0 loads, so a door's earlier return point is
    // not used.
    VodaviPersistent::SetHubSafeSpawn();
    Debug::Log("--> Asked from Home");
    SceneManager::LoadScene(0);
}

// ---------------------------------------------------------------- CollideWall

void CollideWall::kick(Collider* other) {
    if (!other) return;
    const float now = Time::time();
    // Enter and stay both arrive here, so the cooldown sets the pace: after a kick at 10.0 s,
    // contact at 10.3 s is ignored and at 10.5 s kicks again. Starting _lastKickTime at -1 lets a
    // kick through even at time 0.
    if (now - _lastKickTime < kKickCooldown) return;
    // Moves the top of the hierarchy, so a touch by a hand or other child shifts the whole
    // visitor.
    Transform* root = other->transform()->root();
    CharacterController* cc = root->GetComponent<CharacterController>();
    const bool wasOn = cc && cc->enabled();
    // Switched off only around the move and restored only if it was on, so a controller disabled
    // elsewhere stays disabled.
    if (wasOn) cc->setEnabled(false);
    root->setPosition(root->position() + Vector3{kickMeX, 0, kickMeZ});
    if (wasOn) cc->setEnabled(true);
    _lastKickTime = now;
    FormatTo(Vodavi::debAddTxt[3], "Coll {0}/{1} WasAt:{2} Kick:({3:F1},{4:F1})", name(), other->name(), root->position(),
             kickMeX, kickMeZ);
}

// ---------------------------------------------------------------- MagicSphereTouch

void MagicSphereTouch::Start() {
    // Overwrites whatever go held before, so playerController is the one to assign.
    go = playerController;
    if (!playerController) Debug::LogWarning("[MagicSphereTouch] playerController not assigned: the sphere teleports nothing");
    if (!dummyGoTo) Debug::LogWarning("[MagicSphereTouch] dummyGoTo not assigned: the sphere teleports nothing");
}

void MagicSphereTouch::OnTriggerEnter(Collider* other) {
    if (!other) return;
    GameObject* entering = other->gameObject();
    Debug::Log("Magic Sphere — entered by: " + entering->name() + " (tag: " + entering->tag() + ")");
    GameObject* player = playerController.get();
    if (!player) return;
    // Accepts the player object itself or anything below it, such as a hand collider.
    if (entering != player && !entering->transform()->IsChildOf(player->transform())) return;
    Debug::Log("Magic Sphere — PLAYER confirmed, teleporting");
    if (!dummyGoTo) return;
    // If go has become empty, the player that was just confirmed is moved instead.
    GameObject* target = go ? go.get() : player;
    CharacterController* cc = target->GetComponent<CharacterController>();
    const bool wasOn = cc && cc->enabled();
    if (wasOn) cc->setEnabled(false);
    target->transform()->setPosition(dummyGoTo->position());
    if (wasOn) cc->setEnabled(true);
}

}  // namespace museum
