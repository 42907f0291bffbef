#pragma once
// The room's view presets: the default and user lists, the capture of the current view into a
// slot, and the load of a slot as a half-second glide from the current view to the stored one.
// Shape values, hues and lights are interpolated, the tiling object moves and turns, and the
// viewpoint follows: the visitor's rig (VR or PC) or, in the phone edition, the orbit camera.
// One component per scene; it works only in the room's two scenes and is inert elsewhere.
// A preset carries one viewpoint per platform: saving on one keeps the other's.
//
// Values read from a (possibly hand-edited) file are limited when applied: a non-finite value
// leaves its field as it is, positions stay within ±1000, the object's scale within 0.01 to
// 100, and the shape values within the panel's ranges.
#include <array>
#include <optional>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/penrose/panel/preset_files.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

namespace museum::RizezOvorido {

// The room panel as the presets see it: its star and path label buttons and its view values.
class IRizezOvoridoPresetView {
public:
    virtual ~IRizezOvoridoPresetView() = default;
    virtual void ReadHelperButtons(std::array<bool, 6>& stars, std::array<bool, 4>& paths) const = 0;
    virtual void ApplyHelperButtons(const std::array<bool, 6>& stars, const std::array<bool, 4>& paths) = 0;
    virtual void ShowViewValues() = 0;
};

class RizezOvoridoPresets : public engine::Component {
public:
    static constexpr const char* PcSceneName = "17RizezOvorido";
    static constexpr const char* PhoneSceneName = "OmbrixRizezOvorido";
    static constexpr float MaxFrameStep = 0.1f;
    static constexpr float MinRebuildInterval = 0.02f;
    static constexpr float PositionBound = 1000;
    static constexpr float MinObjectScale = 0.01f;
    static constexpr float MaxObjectScale = 100;

    float transitionSeconds = 0.5f;   // 0 or less applies at once
    float rebuildInterval = 0.1f;     // while the shape changes, rebuild at most this often

    static RizezOvoridoPresets* Instance();

    void Load(int slot);
    void Save(int slot);
    // The user's preset of the slot, else the default one, else a fresh one.
    RizezOvoridoPreset Get(int slot) const;
    void CancelTransition();
    void FinishNow();
    static bool InVR();

    bool Gliding() const { return _to.has_value(); }
    const RizezOvoridoPresetList& UserList() const { return _user; }
    const RizezOvoridoPresetList& DefaultList() const { return _defaults; }

    int executionOrder() const override { return 300; }
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Viewpoint {
        engine::Transform* rig = nullptr;
        engine::Camera* camera = nullptr;
        bool rigIsCamera = false;
    };
    bool Ready(int slot);
    RizezOvoridoPreset Capture(bool warnSky);
    static float ReadPitch(const Viewpoint& v);
    static bool ShapeDiffers(const RizezOvoridoPreset& a, const RizezOvoridoPreset& b);
    void PrepareViewpoint(const std::string& modeName);
    void ApplyAt(float t);
    void ApplyViewpoint(float c);
    // The glide forgotten and the tiles' colliders free to follow their shape.
    void EndGlide();
    Viewpoint FindViewpoint() const;
    IRizezOvoridoPresetView* Gui();
    OmbrixSkyToggle* ActiveSkyToggle() const;

    RizezOvoridoPresetList _defaults, _user;
    engine::Ref<TilingFactor> _factor;
    engine::Ref<RizezOvoridoTilesController> _tiles;
    engine::Ref<RizezOvoridoInstrumentsController> _instruments;
    engine::Ref<engine::Component> _gui;
    engine::Ref<OmbrixOrbitCamera> _orbit;
    bool _inert = false;

    std::optional<RizezOvoridoPreset> _from, _to;
    ProjectionMode _mode = ProjectionMode::PlaneVertical;
    float _time = 0, _nextRebuild = 0;
    bool _shapeChanges = false;
    OmbrixOrbitCamera::PresetPose _fromPhone, _toPhone;
    bool _phoneView = false, _userView = false;
    engine::Vector3 _fromRig{0, 0, 0}, _toRig{0, 0, 0};
    float _fromYaw = 0, _toYaw = 0, _fromPitch = 0, _toPitch = 0;
    engine::Ref<engine::Transform> _rig;   // the viewpoint of the glide, found once at its start
    engine::Ref<engine::Camera> _camera;
    bool _rigIsCamera = false;
};

}  // namespace museum::RizezOvorido
