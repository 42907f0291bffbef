/*
 * Holds one settings record and carries its values to the rig, the mixer, the loop player and the
 * statics on Vodavi. Setters bring a value into range where it has one, store it and save; some
 * also push it out through an Apply method. Start-up, a reset and a scene load all end in
 * ApplyAll. This object outlives scenes but a rig may not, so the rig references are looked up
 * again after each scene load, before anything is applied.
 */
#include "frame/settings/zelm_settings.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/xr/rig.hpp"
#include "engine/xr/xr.hpp"
#include "frame/records/vodavi.hpp"

namespace museum {

using namespace engine;

namespace {

// A value that is not a number keeps the old one (it could not be written back readably).
float finiteOr(float v, float old) { return std::isfinite(v) ? v : old; }

}  // namespace

// ------------------------------------------------------------------ rig, tracking and loop player
namespace {

struct OriginFound {
    GameObject* root = nullptr;
    Transform* floorOffset = nullptr;
};

// Both members are null when no XROrigin exists; only the floor offset is null when the origin
// names no offset object. AcquireRigReferences has a fallback for each case.
OriginFound findXrOrigin() {
    auto* origin = FindObjectOfType<xr::XROrigin>();
    if (!origin) return {};
    Transform* offset = origin->cameraFloorOffsetObject ? origin->cameraFloorOffsetObject->transform() : nullptr;
    return {origin->gameObject(), offset};
}

void recentreXrTracking() {
    std::vector<xr::InputSubsystem*> inputs;
    xr::Subsystems::GetInputSubsystems(inputs);
    for (auto* s : inputs) s->TryRecenter();
}

}  // namespace

// ------------------------------------------------------------------ properties
void ZELMSettings::SetSeatedMode(bool v) {
    _data.seatedMode = v;
    ApplyHeight();
    Save();
}
void ZELMSettings::SetStandingHeight(float v) {
    // finiteOr must run before the clamp: comparisons with NaN are false, so clamp would let it
    // through. 3.5 becomes 2.8, while infinity keeps the old height instead of landing on the
    // limit.
    _data.standingHeight = std::clamp(finiteOr(v, _data.standingHeight), 0.2f, 2.8f);
    Save();
}
void ZELMSettings::SetSeatedHeight(float v) {
    _data.seatedHeight = std::clamp(finiteOr(v, _data.seatedHeight), 0.2f, 2.8f);
    Save();
}
void ZELMSettings::SetMovementSpeedMultiplier(float v) {
    // There is a floor but no ceiling: 0 and negative values become 0.1, and 5 stays 5.
    _data.movementSpeedMultiplier = std::max(finiteOr(v, _data.movementSpeedMultiplier), 0.1f);
    Save();
}
void ZELMSettings::SetSnapTurn(bool v) {
    _data.snapTurn = v;
    Save();
}
void ZELMSettings::SetSnapTurnAngle(float v) {
    _data.snapTurnAngle = std::clamp(finiteOr(v, _data.snapTurnAngle), 15.0f, 90.0f);
    Save();
}
void ZELMSettings::SetMasterVolume(float v) {
    _data.masterVolume = std::clamp(finiteOr(v, _data.masterVolume), 0.0f, 1.0f);
    ApplyVolume();
    Save();
}
void ZELMSettings::SetForceFlight(bool v) {
    _data.forceFlight = v;
    Save();
}
void ZELMSettings::SetShowDebugWindow(bool v) {
    _data.showDebugWindow = v;
    // Loaded values do not pass through this setter, so ApplyAll copies the flag to the static as
    // well.
    Vodavi::showDebug = v;
    Save();
}
void ZELMSettings::SetBackLoopVolume(float v) {
    _data.backLoopVolume = std::clamp(finiteOr(v, _data.backLoopVolume), 0.0f, 1.0f);
    ApplyBackLoop();
    Save();
}
void ZELMSettings::SetBackLoopEnabled(bool v) {
    _data.backLoopEnabled = v;
    ApplyBackLoop();
    Save();
}

// ------------------------------------------------------------------ application
void ZELMSettings::ApplyAll() {
    ApplyHeight();
    ApplyVolume();
    ApplyBackLoop();
    Vodavi::showDebug = _data.showDebugWindow;
}

// Picks the seated or standing height and echoes it in playerHeight. The controller's centre sits
// at half the height, which keeps its lower end at the root: 1.7 gives a centre of 0.85. The
// camera offset takes the full height as its y and keeps its x and z. Either part may be absent.
void ZELMSettings::ApplyHeight() {
    const float h = _data.seatedMode ? _data.seatedHeight : _data.standingHeight;
    _data.playerHeight = h;
    if (_cc) {
        _cc->setHeight(h);
        _cc->setCenter({0, h * 0.5f, 0});
    }
    if (_cameraOffset) {
        Vector3 p = _cameraOffset->localPosition();
        _cameraOffset->setLocalPosition({p.x, h, p.z});
    }
}

// The logarithm runs to minus infinity at zero, hence the fixed level at the quiet end. 1 gives 0
// dB, 0.8 about -1.9 dB and 0.5 about -6 dB.
float ZELMSettings::VolumeToDecibels(float volume) {
    return volume > 0.0001f ? 20.0f * std::log10(volume) : -80.0f;
}

void ZELMSettings::ApplyVolume() {
    if (_mixer) _mixer->SetFloat("MasterVolume", VolumeToDecibels(_data.masterVolume));
}

// Switching the loop off sends volume 0 but keeps the stored volume for the next time it is on.
// The event is raised on volume changes too, so listeners must accept the same state several times
// in a row.
void ZELMSettings::ApplyBackLoop() {
    Vodavi::backLoopVol = _data.backLoopEnabled ? _data.backLoopVolume : 0.0f;
    BackLoopSwitched.invoke(_data.backLoopEnabled);
}

// Returns the root to the pose noted by the last AcquireRigReferences, then asks each XR input
// subsystem to recentre.
void ZELMSettings::Recenter() {
    if (_xrOriginGO) _xrOriginGO->transform()->setPositionAndRotation(_xrOriginStartPos, _xrOriginStartRot);
    recentreXrTracking();
}

// Looks for the root by its XROrigin component, then by two names, and last falls back on the
// reference already held. With no root at all the references are cleared, and ApplyHeight and
// Recenter then skip the rig.
void ZELMSettings::AcquireRigReferences() {
    OriginFound origin = findXrOrigin();
    GameObject* root = origin.root;
    Transform* offset = origin.root ? origin.floorOffset : nullptr;
    if (!root) root = GameObject::Find("XROrigin_ZELM");
    if (!root) root = GameObject::Find("XR Origin (XR Rig)");
    if (!root && _xrOriginGO) root = _xrOriginGO.get();
    if (!root) {
        _cc = nullptr;
        _cameraOffset = nullptr;
        _xrOriginGO = nullptr;
        return;
    }
    _xrOriginGO = root;
    _cc = root->GetComponent<CharacterController>();
    if (!offset) {
        // Searches direct children only; a deeper "Camera Offset" is not found.
        for (Transform* child : root->transform()->children())
            if (child->gameObject()->name() == "Camera Offset") {
                offset = child;
                break;
            }
    }
    if (offset) _cameraOffset = offset;
    // This pose is what Recenter goes back to, so calling this after the visitor has moved makes
    // the new place the start.
    _xrOriginStartPos = root->transform()->position();
    _xrOriginStartRot = root->transform()->rotation();
}

// ------------------------------------------------------------------ files
std::string ZELMSettings::UserFilePath() { return Paths::Combine(Paths::persistentDataPath(), k_UserFile); }
std::string ZELMSettings::DefaultFilePath() { return Paths::Combine(Paths::streamingAssetsPath(), k_DefaultFile); }

void ZELMSettings::Load() {
    // A file that is missing is skipped; one that cannot be read leaves the values as they were.
    // A file above the size cap is refused unread ("too large") and left as it is.
    std::string error;
    if (File::Exists(DefaultFilePath()) && !Json::OverlayFile(DefaultFilePath(), _data, &error, Json::kMaxSettingsBytes))
        Debug::LogWarning("[ZELMSettings] Default load failed: " + error);
    // Keeps a message about the default file out of the user file's warning.
    error.clear();
    if (File::Exists(UserFilePath()) && !Json::OverlayFile(UserFilePath(), _data, &error, Json::kMaxSettingsBytes))
        Debug::LogWarning("[ZELMSettings] User load failed: " + error);
}

void ZELMSettings::Save() {
    _data.app_version = Application::version();
    // Written whole through a temporary file and a rename: a crash leaves the old file. A
    // failure is said once until a save succeeds again (a slider saves on every step).
    std::string error;
    const std::string path = UserFilePath();
    if (Json::WriteFile(path, _data, &error)) DataFolder::Succeeded(path);
    else if (DataFolder::FirstFailure(path)) Debug::LogWarning("[ZELMSettings] Save failed: " + error);
}

// The record is rebuilt from the field defaults first, so keys that the default file lacks do not
// keep the visitor's values. Nothing is saved here; the user file comes back with the next Save.
void ZELMSettings::ResetToDefaults() {
    File::Delete(UserFilePath());
    _data = SettingsData{};
    if (File::Exists(DefaultFilePath())) Json::OverlayFile(DefaultFilePath(), _data, nullptr, Json::kMaxSettingsBytes);
    ApplyAll();
}

// ------------------------------------------------------------------ life cycle
void ZELMSettings::Awake() {
    // A second copy, such as one in a newly loaded scene, removes itself and leaves the first
    // one's values and references alone.
    if (Instance && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    // ApplyAll comes last because it needs both the rig references and the loaded values.
    AcquireRigReferences();
    Load();
    ApplyAll();
}

void ZELMSettings::OnEnable() {
    // A duplicate never subscribes, and a listener already held is not added twice; OnDisable sets
    // the id to 0 so that enabling again works.
    if (Instance != this || sceneListener_) return;
    sceneListener_ = SceneManager::sceneLoaded().add([this](Scene& s, LoadSceneMode m) { onSceneLoaded(s, m); });
}

void ZELMSettings::OnDisable() {
    if (!sceneListener_) return;
    SceneManager::sceneLoaded().remove(sceneListener_);
    sceneListener_ = 0;
}

void ZELMSettings::OnDestroy() {
    // The check stops a duplicate's destruction from clearing the surviving instance.
    if (Instance == this) Instance = nullptr;
}

void ZELMSettings::onSceneLoaded(Scene&, LoadSceneMode) {
    AcquireRigReferences();
    // Forced flight ends with every scene load. The file is written only when the flag was on.
    if (_data.forceFlight) {
        _data.forceFlight = false;
        Save();
    }
    ApplyAll();
}

}  // namespace museum
