/*
 * Stores the live view as a preset and glides the scene to a stored one. Load sets the switches at
 * once (mode, 2D, relief, helper buttons, sky), then keeps the live state as _from and the preset
 * as _to; LateUpdate blends the two through ApplyAt until FinishNow sets the end values. A glide
 * is running exactly while _to is set, and it ends through EndGlide, which also releases the
 * tiles' colliders. Save and Load call Ready first, because it finds the tiling objects that the
 * later steps use unchecked.
 */
#include "rooms/tilings/penrose/panel/presets.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/rig.hpp"
#include "engine/xr/xr.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace museum::RizezOvorido {

namespace {

engine::Ref<RizezOvoridoPresets> s_instance;

using engine::Vector3;
namespace Mathf = engine::Mathf;

// The signed shortest turn from a to b, in (-180, 180].
float ShortestTurn(float a, float b) {
    // From 350 to 10, Repeat(-340, 360) gives 20, a turn of +20. From 10 to 350 it gives 340,
    // which becomes -20. An exact half turn stays +180.
    float d = Mathf::Repeat(b - a, 360.0f);
    return d > 180.0f ? d - 360.0f : d;
}

// A stored value that is not finite is refused: the live value stays.
float Finite(float stored, float live) { return std::isfinite(stored) ? stored : live; }
// Each axis is judged alone: one bad number leaves the other two usable.
Vector3 Finite(const Vector3& stored, const Vector3& live) {
    return {Finite(stored.x, live.x), Finite(stored.y, live.y), Finite(stored.z, live.z)};
}
Vector3 Bound(const Vector3& v, float lo, float hi) {
    return {Mathf::Clamp(v.x, lo, hi), Mathf::Clamp(v.y, lo, hi), Mathf::Clamp(v.z, lo, hi)};
}
// A refused target becomes a itself, so the difference is 0 and the value stands still for the
// whole glide. Otherwise a = 2, b = 4, c = 0.25 gives 2.5.
float Lerp(float a, float b, float c) { return a + (Finite(b, a) - a) * c; }
Vector3 Lerp(const Vector3& a, const Vector3& b, float c) { return a + (Finite(b, a) - a) * c; }

struct ModePlacement {
    Vector3* position;
    Vector3* rotation;
};
// The pointers lead into the live TilingFactor, so Capture can read and ApplyAt can write through
// the same function. They must not be kept beyond the factor's life.
ModePlacement PlacementOf(TilingFactor& f, ProjectionMode mode) {
    switch (mode) {
        case ProjectionMode::Plane: return {&f.planePosition, &f.planeRotation};
        case ProjectionMode::Cylinder: return {&f.cylinderPosition, &f.cylinderRotation};
        case ProjectionMode::Sphere: return {&f.spherePosition, &f.sphereRotation};
        case ProjectionMode::PlaneVertical: break;
    }
    return {&f.planeVerticalPosition, &f.planeVerticalRotation};
}

bool SceneAllowed(const engine::GameObject* go) {
    // No object or no scene means not allowed.
    const engine::Scene* scene = go ? go->scene() : nullptr;
    if (!scene) return false;
    return scene->name() == RizezOvoridoPresets::PcSceneName || scene->name() == RizezOvoridoPresets::PhoneSceneName;
}

}  // namespace

RizezOvoridoPresets* RizezOvoridoPresets::Instance() { return s_instance.get(); }

bool RizezOvoridoPresets::InVR() { return engine::xr::XRSettings::isDeviceActive(); }

void RizezOvoridoPresets::Awake() {
    if (!SceneAllowed(gameObject())) {
        // In another scene the component neither becomes the instance nor reads files. The flag
        // stays set, so Ready refuses even if someone enables the component again.
        _inert = true;
        setEnabled(false);
        return;
    }
    s_instance = this;
    _defaults = RizezOvoridoPresetFiles::LoadDefaults();
    _user = RizezOvoridoPresetFiles::LoadUser();
}

void RizezOvoridoPresets::OnDisable() {
    if (_to) {
        const engine::Scene* scene = gameObject()->scene();
        // A glide cut short by disabling jumps to its end, so the view is not left halfway. During
        // an unload the objects it would write to may be going away, so then it is only dropped.
        if (scene && scene->isLoaded()) FinishNow();
    }
    EndGlide();
}

void RizezOvoridoPresets::OnDestroy() {
    // Another component may have become the instance since, and must not be cleared by this one.
    if (s_instance.get() == this) s_instance = nullptr;
}

// The visitor's preset comes first, then the default, then a record of initial values that carries
// the slot's number. The result is a copy, so callers may change or move it.
RizezOvoridoPreset RizezOvoridoPresets::Get(int slot) const {
    if (const RizezOvoridoPreset* p = _user.Find(slot)) return *p;
    if (const RizezOvoridoPreset* p = _defaults.Find(slot)) return *p;
    RizezOvoridoPreset fresh;
    fresh.slot = slot;
    return fresh;
}

// _gui is held as a component, so it is cast back to the interface at each use; the result is null
// without a panel, and callers test for that.
IRizezOvoridoPresetView* RizezOvoridoPresets::Gui() { return dynamic_cast<IRizezOvoridoPresetView*>(_gui.get()); }

OmbrixSkyToggle* RizezOvoridoPresets::ActiveSkyToggle() const {
    return engine::FindObjectOfType<OmbrixSkyToggle>();
}

bool RizezOvoridoPresets::Ready(int slot) {
    if (slot < 1 || slot > RizezOvoridoPresetFiles::SlotCount) return false;
    if (_inert || !isActiveAndEnabled() || Instance() != this) return false;
    // The references are looked up on first use and kept, and looked up again if empty. Only the
    // factor and the tiles are required; instruments, orbit camera and panel may be absent, and
    // their part is then skipped.
    if (!_factor) _factor = engine::FindObjectOfType<TilingFactor>();
    if (!_tiles) _tiles = engine::FindObjectOfType<RizezOvoridoTilesController>();
    if (!_instruments) _instruments = engine::FindObjectOfType<RizezOvoridoInstrumentsController>();
    if (!_orbit) _orbit = engine::FindObjectOfType<OmbrixOrbitCamera>();
    if (!_gui)
        if (auto* view = engine::FindObjectOfType<IRizezOvoridoPresetView>())
            _gui = dynamic_cast<engine::Component*>(view);
    if (!_factor || !_tiles) {
        engine::Debug::LogWarning("[RizezOvoridoPresets] TilingFactor or RizezOvoridoTilesController not found.");
        return false;
    }
    return true;
}

RizezOvoridoPresets::Viewpoint RizezOvoridoPresets::FindViewpoint() const {
    Viewpoint v;
    engine::xr::XROrigin* rig = RizezOvoridoObserverPlacement::FindRig();
    v.camera = RizezOvoridoObserverPlacement::FindUserCamera(rig);
    if (!v.camera) return v;
    // Without a rig the camera's own transform plays the rig, and the flag tells later steps to
    // put pitch and yaw on that one transform.
    v.rigIsCamera = rig == nullptr;
    v.rig = rig ? rig->transform() : v.camera->transform();
    return v;
}

float RizezOvoridoPresets::ReadPitch(const Viewpoint& v) {
    if (!v.camera) return 0;
    // Under a rig the yaw belongs to the rig, so the pitch is read from the camera's local angle;
    // a lone camera holds both in its world angles.
    float x = v.rigIsCamera ? v.camera->transform()->eulerAngles().x : v.camera->transform()->localEulerAngles().x;
    x = Mathf::Repeat(x, 360.0f);
    // Rounding can lift a tiny negative angle to 360 itself, which means 0. Past this, 350 becomes
    // -10 and 90 stays 90.
    if (x >= 360.0f) x = 0;
    return x > 180.0f ? x - 360.0f : x;
}

// Reads the live state without changing it; _factor must be set, which Ready sees to. It serves as
// the record to store in Save and as the starting point in Load, where the missing sky is no news
// and warnSky is false.
RizezOvoridoPreset RizezOvoridoPresets::Capture(bool warnSky) {
    RizezOvoridoPreset p;
    TilingFactor& f = *_factor;
    const std::string modeName = EnumName(f.projectionMode);
    p.projectionMode = modeName;
    p.mode2D = f.displayMode2D;
    p.invertRelief = f.invertRelief;
    p.depthP = f.reliefP;
    p.cylinderArcDegrees = f.arcDegrees;
    p.sphereMaxPolarDegrees = f.maxPolarDegrees;
    p.planeScale = f.planeScale;
    p.planeVerticalScale = f.planeVerticalScale;
    p.cylinderScale = f.cylinderScale;
    p.sphereScale = f.sphereScale;
    p.hueLarge = f.hueShiftViolet;
    p.hueThin = f.hueShiftGreen;
    p.labelOffset = f.helperLabelCameraOffset;
    // Without instruments the light values keep the record's initial numbers.
    if (_instruments) {
        p.lightIntensity = _instruments->userLightIntensity;
        p.lightDirection = _instruments->userLightYaw;
        p.followerLight = _instruments->followerLightIntensity;
    }
    if (IRizezOvoridoPresetView* gui = Gui()) gui->ReadHelperButtons(p.stars, p.paths);

    engine::Transform* t = f.transform();
    p.tiling.saved = true;
    p.tiling.position = t->position();
    p.tiling.rotation = t->eulerAngles();
    p.tiling.scale = t->localScale();
    // Only the placement of the current mode is captured; the other modes' placements are not part
    // of a preset.
    ModePlacement placement = PlacementOf(f, f.projectionMode);
    p.tiling.modePosition = *placement.position;
    p.tiling.modeRotation = *placement.rotation;

    if (_orbit) {
        OmbrixOrbitCamera::PresetPose pose = _orbit->GetPresetPose();
        p.phone.saved = true;
        p.phone.mode = modeName;
        p.phone.yaw = pose.yaw;
        p.phone.pitch = pose.pitch;
        p.phone.distance = pose.distance;
        p.phone.fov = pose.fov;
        p.phone.pan = pose.pan;
        if (OmbrixSkyToggle* sky = ActiveSkyToggle()) {
            p.phone.sky = sky->ShowingBlack() ? 1 : 0;
        } else {
            p.phone.sky = -1;
            if (warnSky)
                engine::Debug::LogWarning(
                    "[RizezOvoridoPresets] No active OmbrixSkyToggle in the scene: this preset stores no sky "
                    "(\"sky\": -1) and will show the rotating sky when loaded.");
        }
        // With an orbit camera the visitor part stays unsaved here. Save then fills it from the
        // slot's earlier preset.
        return p;
    }
    Viewpoint v = FindViewpoint();
    if (v.camera) {
        p.user.saved = true;
        p.user.mode = modeName;
        // The eye is the camera's place but the yaw is the rig's. PrepareViewpoint relies on this
        // pairing when it works out where the rig has to stand.
        p.user.eye = v.camera->transform()->position();
        p.user.rigYaw = v.rig->eulerAngles().y;
        // With a headset the pitch comes from the visitor's head, so none is stored.
        p.user.pitch = InVR() ? 0.0f : ReadPitch(v);
    }
    return p;
}

// Tells whether the tiles must be rebuilt along the way; a is the live state and b the target.
bool RizezOvoridoPresets::ShapeDiffers(const RizezOvoridoPreset& a, const RizezOvoridoPreset& b) {
    if (a.depthP != b.depthP || a.cylinderArcDegrees != b.cylinderArcDegrees ||
        a.sphereMaxPolarDegrees != b.sphereMaxPolarDegrees || a.planeScale != b.planeScale ||
        a.planeVerticalScale != b.planeVerticalScale || a.cylinderScale != b.cylinderScale ||
        a.sphereScale != b.sphereScale)
        return true;
    if (!b.tiling.saved) return false;
    // The test below compares squared lengths, so 1e-10 means a move of 0.00001. A move of 0.00002
    // gives 4e-10 and counts; one of 0.000005 gives 2.5e-11 and does not.
    Vector3 dp = b.tiling.modePosition - a.tiling.modePosition;
    Vector3 dr = b.tiling.modeRotation - a.tiling.modeRotation;
    // A non-finite difference compares false here and, like any refused value, changes nothing.
    return dp.x * dp.x + dp.y * dp.y + dp.z * dp.z >= 1e-10f || dr.x * dr.x + dr.y * dr.y + dr.z * dr.z >= 1e-10f;
}

void RizezOvoridoPresets::Save(int slot) {
    if (!Ready(slot)) return;
    // A running glide is completed first, or a half-blended view would be stored.
    FinishNow();
    RizezOvoridoPreset p = Capture(true);
    p.slot = slot;
    // Read before the old entry is erased: the viewpoint of the other platform is carried over
    // from it, so saving on the phone does not lose the one stored on a PC.
    RizezOvoridoPreset stored = Get(slot);
    if (_orbit)
        p.user = stored.user;
    else
        p.phone = stored.phone;
    // Find returns the first match, so every older entry of the slot has to go before the new one
    // is appended.
    std::erase_if(_user.presets, [slot](const RizezOvoridoPreset& q) { return q.slot == slot; });
    _user.presets.push_back(std::move(p));
    if (RizezOvoridoPresetFiles::SaveUser(_user))
        engine::Debug::Log(engine::Format("[RizezOvoridoPresets] Preset {0} saved in {1}", slot,
                                          RizezOvoridoPresetFiles::UserFile()));
}

void RizezOvoridoPresets::Load(int slot) {
    if (!Ready(slot)) return;
    TilingFactor& f = *_factor;
    RizezOvoridoPreset p = Get(slot);
    const ProjectionMode mode = p.Mode();
    // Remembered so that LateUpdate can notice a mode change made by someone else during the
    // glide.
    _mode = mode;
    // Compared before the two switches are overwritten, since afterwards there would be no
    // difference to see.
    const bool displayChanged = p.mode2D != f.displayMode2D || p.invertRelief != f.invertRelief;
    f.displayMode2D = p.mode2D;
    f.invertRelief = p.invertRelief;
    if (mode != f.projectionMode) {
        f.projectionMode = mode;
        f.MarkObserverPlaced(mode, false);
        if (displayChanged)
            _tiles->RefreshDisplayMode();
        else
            _tiles->ApplyRelief();
        _tiles->ApplyBackdrop();
        _tiles->ApplyFillLight();
    } else if (displayChanged) {
        _tiles->RefreshDisplayMode();
    }
    if (IRizezOvoridoPresetView* gui = Gui()) gui->ApplyHelperButtons(p.stars, p.paths);
    // Black is shown only for a stored 1; a sky of 0 or -1, or a preset without a phone part, does
    // not show it.
    if (_orbit)
        if (OmbrixSkyToggle* sky = ActiveSkyToggle()) sky->Show(p.phone.saved && p.phone.sky == 1);

    // Captured after the mode switch, so that both ends hold the placement of the same mode. If a
    // glide was running, the new one starts from where it stood.
    _from = Capture(false);
    _to = std::move(p);
    _time = 0;
    _nextRebuild = rebuildInterval;
    _shapeChanges = ShapeDiffers(*_from, *_to);
    // The tiles are reshaped every rebuildInterval on the way: their colliders wait for the end.
    _tiles->HoldColliders(_shapeChanges);
    PrepareViewpoint(EnumName(mode));
    // With no transition time the end is applied within this call, and LateUpdate finds nothing to
    // do.
    if (transitionSeconds <= 0) FinishNow();
}

void RizezOvoridoPresets::PrepareViewpoint(const std::string& modeName) {
    // Both flags start cleared, so a view that cannot be found stays where it is while the tiling
    // still glides.
    _phoneView = _userView = false;
    const RizezOvoridoPreset& to = *_to;
    if (_orbit) {
        _fromPhone = _orbit->GetPresetPose();
        // A viewpoint fits only the projection it was stored in. For another mode, or when none
        // was saved, the default pose is used.
        if (to.phone.saved && to.phone.mode == modeName) {
            _toPhone.yaw = Finite(to.phone.yaw, _fromPhone.yaw);
            _toPhone.pitch = Finite(to.phone.pitch, _fromPhone.pitch);
            _toPhone.distance = Finite(to.phone.distance, _fromPhone.distance);
            _toPhone.fov = Finite(to.phone.fov, _fromPhone.fov);
            _toPhone.pan = Bound(Finite(to.phone.pan, _fromPhone.pan), -PositionBound, PositionBound);
        } else {
            _toPhone = _orbit->GetDefaultPresetPose();
        }
        // The target yaw is rewritten as start plus shortest turn, so that a plain blend goes the
        // short way: from 350 to 10 the target becomes 370.
        _toPhone.yaw = _fromPhone.yaw + ShortestTurn(_fromPhone.yaw, _toPhone.yaw);
        _phoneView = true;
        return;
    }
    Viewpoint v = FindViewpoint();
    if (!v.camera) return;
    _rig = v.rig;
    _camera = v.camera;
    _rigIsCamera = v.rigIsCamera;
    const Vector3 camera = v.camera->transform()->position();
    _fromRig = v.rig->position();
    _fromYaw = v.rig->eulerAngles().y;
    _fromPitch = ReadPitch(v);
    Vector3 eye;
    if (to.user.saved && to.user.mode == modeName) {
        eye = Bound(Finite(to.user.eye, camera), -PositionBound, PositionBound);
        _toYaw = Finite(to.user.rigYaw, _fromYaw);
        _toPitch = Finite(to.user.pitch, _fromPitch);
    } else {
        engine::Quaternion look;
        RizezOvoridoObserverPlacement::TryComputeDefaultPose(_mode, eye, look);
        // For the default pose only the eye is taken from the computation; the view ends level at
        // yaw 0.
        _toYaw = 0;
        _toPitch = 0;
    }
    // The rig must stand so that the camera ends at the eye. The offset from rig to camera is
    // turned back by the old yaw and on by the new one. For a half turn, (0, 1.6, 0.2) becomes (0,
    // 1.6, -0.2), and an eye at (5, 1.6, 0) puts the rig at (5, 0, 0.2). When the rig is the
    // camera, the offset is zero.
    Vector3 offset = camera - _fromRig;
    offset = engine::Euler(0, -_fromYaw, 0) * offset;
    offset = engine::Euler(0, _toYaw, 0) * offset;
    _toRig = eye - offset;
    _userView = true;
}

// Each call blends afresh from the two fixed ends and not from the last frame, so no error builds
// up and the frame rate does not change the path.
void RizezOvoridoPresets::ApplyAt(float t) {
    const float c = Mathf::Clamp01(t);
    TilingFactor& f = *_factor;
    const RizezOvoridoPreset& a = *_from;
    const RizezOvoridoPreset& b = *_to;
    // Stored numbers were not limited on loading, so each value is clamped here, after the blend.
    f.reliefP = Mathf::Clamp(Lerp(a.depthP, b.depthP, c), 0.0f, 1.0f);
    f.arcDegrees = Mathf::Clamp(Lerp(a.cylinderArcDegrees, b.cylinderArcDegrees, c), 36.0f, 360.0f);
    f.maxPolarDegrees = Mathf::Clamp(Lerp(a.sphereMaxPolarDegrees, b.sphereMaxPolarDegrees, c), 18.0f, 180.0f);
    f.planeScale = Mathf::Clamp(Lerp(a.planeScale, b.planeScale, c), 0.25f, 4.0f);
    f.planeVerticalScale = Mathf::Clamp(Lerp(a.planeVerticalScale, b.planeVerticalScale, c), 0.25f, 4.0f);
    f.cylinderScale = Mathf::Clamp(Lerp(a.cylinderScale, b.cylinderScale, c), 0.25f, 4.0f);
    f.sphereScale = Mathf::Clamp(Lerp(a.sphereScale, b.sphereScale, c), 0.25f, 4.0f);
    f.helperLabelCameraOffset = Mathf::Clamp(Lerp(a.labelOffset, b.labelOffset, c), 0.0f, 10.0f);
    // Recolouring is left out when the hues already agree, which spares the materials a write in
    // every frame.
    if (a.hueLarge != b.hueLarge || a.hueThin != b.hueThin) {
        f.hueShiftViolet = Mathf::Clamp(Lerp(a.hueLarge, b.hueLarge, c), -180.0f, 180.0f);
        f.hueShiftGreen = Mathf::Clamp(Lerp(a.hueThin, b.hueThin, c), -180.0f, 180.0f);
        f.ApplyMaterialColors();
    }
    if (_instruments) {
        _instruments->SetUserLightIntensity(Lerp(a.lightIntensity, b.lightIntensity, c));
        // Turned the short way: from 350 to 10, the halfway value is 360 and not 180.
        _instruments->SetUserLightYaw(a.lightDirection +
                                      c * ShortestTurn(a.lightDirection, Finite(b.lightDirection, a.lightDirection)));
        _instruments->SetFollowerLightIntensity(Lerp(a.followerLight, b.followerLight, c));
    }
    if (b.tiling.saved) {
        engine::Transform* tr = f.transform();
        tr->setPosition(Bound(Lerp(a.tiling.position, b.tiling.position, c), -PositionBound, PositionBound));
        // Blended as rotations, not angle by angle, so the object turns evenly even where the
        // angles wrap.
        tr->setRotation(engine::Slerp(engine::Euler(a.tiling.rotation),
                                      engine::Euler(Finite(b.tiling.rotation, a.tiling.rotation)), c));
        tr->setLocalScale(Bound(Lerp(a.tiling.scale, b.tiling.scale, c), MinObjectScale, MaxObjectScale));
        ModePlacement placement = PlacementOf(f, f.projectionMode);
        *placement.position =
            Bound(Lerp(a.tiling.modePosition, b.tiling.modePosition, c), -PositionBound, PositionBound);
        // At the end the stored angles are written as they are. A trip through a quaternion can
        // return other angles for the same rotation, and ShapeDiffers, which compares angles,
        // would then see a change at the next load.
        const Vector3 toRotation = Finite(b.tiling.modeRotation, a.tiling.modeRotation);
        *placement.rotation =
            t >= 1 ? toRotation
                   : engine::EulerAngles(engine::Slerp(engine::Euler(a.tiling.modeRotation), engine::Euler(toRotation), c));
    }
    ApplyViewpoint(c);
    if (IRizezOvoridoPresetView* gui = Gui()) gui->ShowViewValues();
}

void RizezOvoridoPresets::ApplyViewpoint(float c) {
    if (_phoneView) {
        if (!_orbit) return;
        OmbrixOrbitCamera::PresetPose pose;
        // A plain blend is enough for the yaw, because PrepareViewpoint has already placed the
        // target on the short way.
        pose.yaw = Mathf::LerpUnclamped(_fromPhone.yaw, _toPhone.yaw, c);
        pose.pitch = Mathf::LerpUnclamped(_fromPhone.pitch, _toPhone.pitch, c);
        pose.distance = Mathf::LerpUnclamped(_fromPhone.distance, _toPhone.distance, c);
        pose.fov = Mathf::LerpUnclamped(_fromPhone.fov, _toPhone.fov, c);
        pose.pan = engine::LerpUnclamped(_fromPhone.pan, _toPhone.pan, c);
        _orbit->SetPresetPose(pose);
        return;
    }
    // Rig and camera are tested in each step, as they may disappear while the glide runs.
    if (!_userView || !_rig || !_camera) return;
    const Viewpoint v{_rig.get(), _camera.get(), _rigIsCamera};
    const float yaw = _fromYaw + c * ShortestTurn(_fromYaw, _toYaw);
    const float pitch = Mathf::LerpUnclamped(_fromPitch, _toPitch, c);
    if (v.rigIsCamera) {
        v.rig->setRotation(engine::Euler(pitch, yaw, 0));
    } else {
        // With a headset, or without the locomotion component, only the yaw is turned, so the rig
        // stays level. Otherwise the locomotion receives pitch and yaw together and sets its mouse
        // look by them.
        auto* loco = v.rig->gameObject()->GetComponent<BaseVRLocomotion>();
        if (InVR() || !loco)
            v.rig->setRotation(engine::Euler(0, yaw, 0));
        else
            loco->AlignMouseLookToRotation(engine::Euler(pitch, yaw, 0));
    }
    // The rig moves in a straight line while it turns, so the eye is sure to be at its target only
    // at c = 1, where the yaw matches the one used for _toRig.
    v.rig->setPosition(engine::LerpUnclamped(_fromRig, _toRig, c));
}

void RizezOvoridoPresets::LateUpdate() {
    if (!_to) return;
    // When the tiling is gone or its mode was changed from elsewhere, the glide stops where it is:
    // its end values belong to the old mode.
    if (!_factor || !_tiles || _factor->projectionMode != _mode) {
        EndGlide();
        return;
    }
    // The step is capped, so one long frame does not swallow the whole glide.
    _time += std::min(engine::Time::unscaledDeltaTime(), MaxFrameStep);
    if (_time >= transitionSeconds) {
        FinishNow();
        return;
    }
    const float u = Mathf::Clamp01(_time / transitionSeconds);
    // Eases in and out: a quarter of the time gives 0.0625 * 2.5 = 0.156 of the way, half the time
    // gives exactly 0.5.
    ApplyAt(u * u * (3 - 2 * u));
    if (_shapeChanges && _time >= _nextRebuild) {
        // Counted from now and not from the planned moment, so late frames do not cause a burst of
        // rebuilds, and never closer than the minimum even if rebuildInterval is 0.
        _nextRebuild = _time + std::max(rebuildInterval, MinRebuildInterval);
        _tiles->RebuildForProjectionChange();
    }
}

// Also called when no glide is running, as Save does; then nothing is applied.
void RizezOvoridoPresets::FinishNow() {
    if (_to && _from && _factor && _tiles) {
        ApplyAt(1);
        // Rebuilt while the colliders are still held, so that EndGlide releases them on the final
        // shape.
        if (_shapeChanges) _tiles->RebuildForProjectionChange();
    }
    EndGlide();
}

// Stops the glide where it stands, unlike FinishNow, which jumps to the end.
void RizezOvoridoPresets::CancelTransition() {
    if (!_to) return;
    const bool shape = _shapeChanges;
    EndGlide();
    // Rebuilds come only at intervals, so the tiles may lag behind the shape values reached; one
    // more is requested to catch up.
    if (shape && _factor) _factor->RequestTileRebuild();
}

void RizezOvoridoPresets::EndGlide() {
    _to.reset();
    _from.reset();
    // The tiles are not known before the first Ready, and disabling the component can come
    // earlier.
    if (RizezOvoridoTilesController* tiles = _tiles.get()) tiles->HoldColliders(false);
}

}  // namespace museum::RizezOvorido
