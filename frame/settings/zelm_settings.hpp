#pragma once
// The visitor's comfort and audio settings: one store that lives across scene loads. The
// values come from the shipped default file overlaid by the user file; every change made
// through a setter is applied at once and written back to the user file.
#include <memory>
#include <string>

#include "engine/base/fields.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/character_controller.hpp"

namespace museum {

// One JSON object whose keys are the field names, in this order.
struct SettingsData {
    float playerHeight = 1.7f;  // the height in force: an echo of the seated or standing height
    bool seatedMode = false;
    float standingHeight = 1.7f;
    float seatedHeight = 1.0f;
    float movementSpeedMultiplier = 1.0f;
    bool snapTurn = false;
    float snapTurnAngle = 30;
    float masterVolume = 0.8f;
    bool showDebugWindow = false;
    bool forceFlight = false;
    float backLoopVolume = 0.5f;
    bool backLoopEnabled = false;
    std::string app_version;

    ZELM_FIELDS(playerHeight, seatedMode, standingHeight, seatedHeight, movementSpeedMultiplier, snapTurn, snapTurnAngle,
                masterVolume, showDebugWindow, forceFlight, backLoopVolume, backLoopEnabled, app_version)
};

class ZELMSettings : public engine::Component {
public:
    static inline ZELMSettings* Instance = nullptr;
    // Raised whenever the background loop's switch is applied (on: play it, off: stop it);
    // the loop player listens.
    static inline engine::Event<bool> BackLoopSwitched;

    std::shared_ptr<engine::AudioMixer> _mixer;     // its "MasterVolume" takes the master volume
    engine::Ref<engine::GameObject> _xrOriginGO;  // fallback rig root set in the scene
    engine::Ref<engine::Transform> _cameraOffset;
    SettingsData _data;
    engine::Ref<engine::CharacterController> _cc;  // the rig's, when it has one
    engine::Vector3 _xrOriginStartPos{0, 0, 0};
    engine::Quaternion _xrOriginStartRot{1, 0, 0, 0};
    static constexpr const char* k_UserFile = "ZELMSettings_user.json";
    static constexpr const char* k_DefaultFile = "ZELMSettings_default.json";

    // Properties: every setter stores, applies where it says, and saves the user file.
    float PlayerHeight() const { return _data.playerHeight; }
    bool SeatedMode() const { return _data.seatedMode; }
    void SetSeatedMode(bool v);
    float StandingHeight() const { return _data.standingHeight; }
    void SetStandingHeight(float v);
    float SeatedHeight() const { return _data.seatedHeight; }
    void SetSeatedHeight(float v);
    float MovementSpeedMultiplier() const { return _data.movementSpeedMultiplier; }
    void SetMovementSpeedMultiplier(float v);
    bool SnapTurn() const { return _data.snapTurn; }
    void SetSnapTurn(bool v);
    float SnapTurnAngle() const { return _data.snapTurnAngle; }
    void SetSnapTurnAngle(float v);
    float MasterVolume() const { return _data.masterVolume; }
    void SetMasterVolume(float v);
    bool ForceFlight() const { return _data.forceFlight; }
    void SetForceFlight(bool v);
    bool ShowDebugWindow() const { return _data.showDebugWindow; }
    void SetShowDebugWindow(bool v);
    float BackLoopVolume() const { return _data.backLoopVolume; }
    void SetBackLoopVolume(float v);
    bool BackLoopEnabled() const { return _data.backLoopEnabled; }
    void SetBackLoopEnabled(bool v);

    void ApplyAll();
    void ApplyHeight();
    void ApplyVolume();
    void ApplyBackLoop();
    void Recenter();
    void Save();
    void Load();
    void ResetToDefaults();
    void AcquireRigReferences();

    // The mixer level for a linear volume: 20 log10(v), and -80 dB at 0.0001 and below.
    static float VolumeToDecibels(float volume);
    static std::string UserFilePath();
    static std::string DefaultFilePath();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void onSceneLoaded(engine::Scene& scene, engine::LoadSceneMode mode);
    engine::ListenerId sceneListener_ = 0;
};

}  // namespace museum
