/*
 * Finds out which facelets lie on each side by casting a grid of nine parallel rays at it. Start
 * builds the ray origins before the first ReadState, since a reading without them finds nothing,
 * and then lets turns begin by raising CubeState::started. ReadState refills the side lists, then
 * updates the CubeMap, and keeps the rays in debugRays_. LateUpdate and showDebugRays draw that
 * record with a pool of lines.
 */
#include "rooms/others/rubik/read_cube.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/material.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/rubik/cube_map.hpp"

namespace museum {

using namespace engine;

namespace {
const Color kHitColour{1, 0.92156863f, 0.015686275f, 1};
const Color kMissColour{0, 1, 0, 1};
// Length at which a miss is drawn; the cast itself has no limit.
constexpr float kMissLength = 1000;
}  // namespace

// Returns Euler angles in degrees, not a vector; BuildRays makes them the anchor's local rotation.
// Up's pitch of 90 aims forward straight down in the parent's frame.
Vector3 ReadCube::RayDirection(CubeSide face) {
    switch (face) {
        case CubeSide::Up: return {90, 90, 0};
        case CubeSide::Down: return {270, 90, 0};
        case CubeSide::Left: return {0, 180, 0};
        case CubeSide::Right: return {0, 0, 0};
        case CubeSide::Front: return {0, 90, 0};
        case CubeSide::Back: return {0, 270, 0};
    }
    return {0, 0, 0};
}

Transform* ReadCube::anchor(CubeSide face) const {
    switch (face) {
        case CubeSide::Up: return tUp.get();
        case CubeSide::Down: return tDown.get();
        case CubeSide::Left: return tLeft.get();
        case CubeSide::Right: return tRight.get();
        case CubeSide::Front: return tFront.get();
        case CubeSide::Back: return tBack.get();
    }
    return nullptr;
}

const std::vector<Ref<GameObject>>& ReadCube::rayStarts(CubeSide face) const {
    switch (face) {
        case CubeSide::Up: return upRays;
        case CubeSide::Down: return downRays;
        case CubeSide::Left: return leftRays;
        case CubeSide::Right: return rightRays;
        case CubeSide::Front: return frontRays;
        case CubeSide::Back: return backRays;
    }
    return upRays;
}

void ReadCube::Start() {
    SetRayTransforms();
    cubeState = FindObjectOfType<CubeState>();
    cubeMap = FindObjectOfType<CubeMap>();
    ReadState();
    CubeState::started = true;
}

void ReadCube::SetRayTransforms() {
    upRays = BuildRays(tUp.get(), RayDirection(CubeSide::Up));
    downRays = BuildRays(tDown.get(), RayDirection(CubeSide::Down));
    leftRays = BuildRays(tLeft.get(), RayDirection(CubeSide::Left));
    rightRays = BuildRays(tRight.get(), RayDirection(CubeSide::Right));
    frontRays = BuildRays(tFront.get(), RayDirection(CubeSide::Front));
    backRays = BuildRays(tBack.get(), RayDirection(CubeSide::Back));
}

std::vector<Ref<GameObject>> ReadCube::BuildRays(Transform* rayTransform, const Vector3& direction) {
    std::vector<Ref<GameObject>> starts;
    if (!rayTransform || !emptyGO) return starts;
    int count = 0;
    const Vector3 local = rayTransform->localPosition();
    Transform* parent = rayTransform->parent();
    // Top row first, x rising: (-1, 1) is 0, (0, 0) is 4 and (1, -1) is 8. SelectFace relies on
    // this order when it takes index 4 as the centre.
    for (int y = 1; y >= -1; --y)
        for (int x = -1; x <= 1; ++x) {
            // Offsets are one unit in the parent's space, so the parent's scale widens or narrows
            // the grid.
            const Vector3 inParent = local + Vector3(static_cast<float>(x), static_cast<float>(y), 0);
            const Vector3 world = parent ? parent->TransformPoint(inParent) : inParent;
            GameObject* start = Instantiate(emptyGO.get(), world, QuaternionIdentity(), rayTransform);
            start->setName(std::to_string(count));
            start->SetActive(true);
            starts.emplace_back(start);
            ++count;
        }
    // Comes last, because the starts are children and swing with the anchor. For Front, the yaw of
    // 90 carries offset (1, 0, 0) to (0, 0, -1), which puts the grid square to the ray; this takes
    // an anchor that begins unrotated.
    rayTransform->setLocalRotation(Euler(direction));
    return starts;
}

void ReadCube::ReadState() {
    cubeState = FindObjectOfType<CubeState>();
    cubeMap = FindObjectOfType<CubeMap>();
    // Emptied once here, since the six ReadFace calls append to it.
    debugRays_.clear();
    if (cubeState) {
        for (CubeSide face : kReadOrder) cubeState->side(face) = ReadFace(rayStarts(face), anchor(face));
    }
    if (cubeMap) cubeMap->Set();
    if (raysShown_) showDebugRays();
    if (cubeState) Debug::Log("[ReadCube] read " + cubeState->GetStateString());
}

// Hits keep the order of the starts, but a miss adds no entry and later ones move up: if start 2
// alone misses, the centre lands at index 3 instead of 4.
FaceletList ReadCube::ReadFace(const std::vector<Ref<GameObject>>& rayStarts, Transform* rayTransform) {
    FaceletList hits;
    if (!rayTransform) return hits;
    const Vector3 forward = rayTransform->forward();
    for (const auto& start : rayStarts) {
        GameObject* go = start.get();
        if (!go) continue;
        const Vector3 from = go->transform()->position();
        RaycastHit hit;
        if (Physics::Raycast(from, forward, hit, Physics::Infinity, layerMask)) {
            hits.emplace_back(hit.gameObject());
            debugRays_.push_back({from, hit.point, kHitColour});
        } else {
            debugRays_.push_back({from, from + forward * kMissLength, kMissColour});
        }
    }
    return hits;
}

// The rays of the last reading show in the 3-D view while the debug overlay is on.
void ReadCube::LateUpdate() {
    const bool show = Vodavi::showDebug;
    // Acts on a change of the switch; while it stays on, ReadState redraws the lines.
    if (show == raysShown_) return;
    raysShown_ = show;
    if (show) showDebugRays();
    else
        for (auto& line : rayLines_)
            if (line) line->gameObject()->SetActive(false);
}

void ReadCube::showDebugRays() {
    if (!rayMaterial_) {
        rayMaterial_ = std::make_shared<Material>("Lines/Default");
        rayMaterial_->setName("Rubik Debug Ray");
    }
    // Grows the pool and never shrinks it; nine starts on six sides need at most 54 lines.
    while (rayLines_.size() < debugRays_.size()) {
        GameObject* go = GameObject::Create("Debug Ray " + std::to_string(rayLines_.size()), transform());
        auto* line = go->AddComponent<LineRenderer>();
        line->setSharedMaterial(rayMaterial_);
        line->setPositionCount(2);
        line->setStartWidth(0.01f);
        line->setEndWidth(0.01f);
        rayLines_.emplace_back(line);
    }
    // Goes through the whole pool, so lines left from a longer reading are switched off.
    for (std::size_t i = 0; i < rayLines_.size(); ++i) {
        LineRenderer* line = rayLines_[i].get();
        if (!line) continue;
        const bool used = i < debugRays_.size();
        line->gameObject()->SetActive(used);
        if (!used) continue;
        line->SetPosition(0, debugRays_[i].from);
        line->SetPosition(1, debugRays_[i].to);
        line->setStartColor(debugRays_[i].color);
        line->setEndColor(debugRays_[i].color);
    }
}

}  // namespace museum
