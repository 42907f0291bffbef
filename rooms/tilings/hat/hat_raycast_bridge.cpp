/*
 * Turns a pointer ray into enter, exit and click calls on the hat's click targets. `Update` makes
 * one ray a frame, lets `Resolve` bring its hits down to one target, moves the hover to that
 * target and then spends the press on it. `TryClickAt` sends a tap through the same `Resolve`, so
 * taps and pointers choose by the same rules, but it leaves hover and press alone. Between frames
 * a bridge remembers the hovered target and whether the present press has clicked. The hover is
 * let go through `Forget`, which keeps enter and exit in pairs.
 */
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"

#include <array>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/xr/xr.hpp"
#include "frame/laser/pointer_ray.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"

namespace museum::RizezOvorido {

namespace {

// One buffer for every bridge and tap: a cast uses it whole before the next begins.
std::array<engine::RaycastHit, HatRaycastBridge::RayHitCapacity> s_hits;

constexpr float kFlatSpacing = 0.01f;      // levels this close lie in one plane
// Two sides whose hit distances differ by no more than this count as equally near, and their order
// decides.
constexpr float kSideTieDistance = 0.0001f;

HatClickTarget* TargetOf(const engine::RaycastHit& hit) {
    return hit.collider ? hit.collider->GetComponent<HatClickTarget>() : nullptr;
}

bool Usable(const engine::Camera* cam) { return cam && cam->isActiveAndEnabled(); }

}  // namespace

HatClickTarget* HatRaycastBridge::Resolve(const HatFactor* hat, const engine::Ray& ray, float maxDistance,
                                          int clickLayer, engine::Vector3& point) {
    // Set before the first return, so every way out without a target leaves (0, 0, 0) and not the
    // caller's old value.
    point = engine::Vector3(0, 0, 0);
    if (!hat) return nullptr;
    const int n = engine::Physics::RaycastNonAlloc(ray, s_hits, maxDistance, clickLayer,
                                                   engine::QueryTriggerInteraction::Ignore);
    if (n <= 0) return nullptr;
    // A spacing of exactly 0.01 still counts as flat. In solo mode the nearest hit's level is
    // taken, whatever the spacing.
    const bool flat = !hat->soloMode && hat->levelSpacing <= kFlatSpacing;

    // First pass: the clickable targets, the nearest one's level and the highest level.
    int nearestLevel = 0, highestLevel = 0;
    float nearest = 0;
    bool counted = false;
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = s_hits[static_cast<std::size_t>(i)];
        HatClickTarget* t = TargetOf(hit);
        if (!t || !hat->ClickableLevel(t->level)) continue;
        if (!counted || hit.distance < nearest) {
            nearest = hit.distance;
            nearestLevel = t->level;
        }
        if (!counted || t->level > highestLevel) highestLevel = t->level;
        counted = true;
    }
    if (!counted) return nullptr;
    // Example: level 2 is hit at 3.000 and level 4 at 3.002. Lying flat the choice is 4; spread
    // out it is 2.
    const int chosen = flat ? highestLevel : nearestLevel;

    // Second pass, on the chosen level: the nearest side (the lower order within a hair's
    // breadth), else the nearest kite.
    HatClickTarget *side = nullptr, *kite = nullptr;
    float sideDistance = 0, kiteDistance = 0;
    int sideOrder = 0;
    engine::Vector3 sidePoint{0, 0, 0}, kitePoint{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        const engine::RaycastHit& hit = s_hits[static_cast<std::size_t>(i)];
        HatClickTarget* t = TargetOf(hit);
        if (!t || t->level != chosen || !hat->ClickableLevel(t->level)) continue;
        if (HatSegment* s = t->segment.get()) {
            // Example: a side of order 5 at 2.00000 is held when one of order 3 comes at 2.00005.
            // The gap is within 0.0001, so the lower order wins; met the other way round, order 3
            // is kept as well.
            const bool better = !side || hit.distance < sideDistance - kSideTieDistance ||
                                (std::fabs(hit.distance - sideDistance) <= kSideTieDistance && s->order < sideOrder);
            if (better) {
                side = t;
                sideDistance = hit.distance;
                sideOrder = s->order;
                sidePoint = hit.point;
            }
        } else if (t->kite.get() && (!kite || hit.distance < kiteDistance)) {
            kite = t;
            kiteDistance = hit.distance;
            kitePoint = hit.point;
        }
    }
    // A side wins even over a nearer kite, since the sides lie on the kites and distance alone
    // could give the click to the kite beneath.
    if (side) {
        point = sidePoint;
        return side;
    }
    if (kite) point = kitePoint;
    return kite;
}

// Uses the fixed tap distance and layer mask, so a bridge's own `maxDistance` and `clickLayer` do
// not affect taps. The target gets a click without an enter before it.
bool HatRaycastBridge::TryClickAt(const engine::Ray& ray) {
    HatFactor* hat = HatFactor::Active();
    if (!hat || !hat->isActiveAndEnabled()) return false;
    engine::Vector3 point;
    HatClickTarget* target = Resolve(hat, ray, TapDistance, EveryLayerButIgnore, point);
    if (!target) return false;
    target->OnRaycastClick(point);
    return true;
}

engine::Camera* HatRaycastBridge::UsedCamera() {
    engine::Camera* user = RizezOvoridoObserverPlacement::FindUserCamera(RizezOvoridoObserverPlacement::FindRig());
    if (Usable(user)) return user;
    if (engine::Camera* main = engine::Camera::main(); Usable(main)) return main;
    engine::Camera* best = nullptr;
    for (engine::Camera* cam : engine::Camera::allCameras())
        if (Usable(cam) && !cam->targetTexture && (!best || cam->depth > best->depth)) best = cam;
    return best;
}

// The scene's name is compared once here and `Update` tests only the flag. An object without a
// scene counts as not being in the phone edition.
void HatRaycastBridge::Awake() {
    phoneScene_ = gameObject()->scene() && gameObject()->scene()->name() == HatFactor::PhoneSceneName;
}

// Clears the hover after its exit, so calling this again sends nothing more.
void HatRaycastBridge::Forget() {
    if (HatClickTarget* old = hovered_.get()) old->OnRaycastExit();
    hovered_ = nullptr;
}

void HatRaycastBridge::Update() {
    if (phoneScene_) return;
    HatFactor* hat = HatFactor::Active();
    if (!hat || !hat->isActiveAndEnabled()) {
        Forget();
        return;
    }

    const bool vr = engine::xr::XRSettings::isDeviceActive();
    engine::Ray ray;
    if (vr) {
        ray = pointer::PointerRay(*this, rayOrigin.get(), laser_, nextLaserSearchFrame_);
    } else {
        const engine::ui::EventSystem* events = engine::ui::EventSystem::current();
        if (events && events->IsPointerOverGameObject()) {
            Forget();
            held_ = false;
            return;
        }
        const engine::Camera* cam = engine::Camera::main();
        if (!cam) return;
        const engine::Mouse* mouse = engine::Mouse::current();
        ray = cam->ScreenPointToRay(mouse ? mouse->position() : engine::Vector2(0, 0));
    }

    engine::Vector3 point;
    HatClickTarget* target = Resolve(hat, ray, maxDistance, clickLayer, point);
    // The old target gets its exit before the new one gets its enter. While the target stays the
    // same neither is sent, so a stay gives one enter, not one a frame.
    if (target != hovered_.get()) {
        Forget();
        if (target) target->OnRaycastEnter(point);
        hovered_ = target;
    }

    if (!pointer::ClickHeld(vr)) {
        held_ = false;
    } else if (!held_ && target) {
        // Marks the press as spent, not merely as begun: it is set only together with a click, and
        // only a release, a panel or disabling clears it.
        held_ = true;
        target->OnRaycastClick(point);
    }
}

// No later `Update` can be counted on to send the exit once the bridge is disabled, so it is sent
// here.
void HatRaycastBridge::OnDisable() {
    Forget();
    held_ = false;
}

}  // namespace museum::RizezOvorido
