#pragma once
// The one settings record of the tiling room, on the tiling's root beside the tiles
// controller. Drawing and playback read its values whenever they need them, so a change
// takes effect without notification. It does three things of its own: it recolours the
// fourteen shared tile materials from their base colours and hue shifts; it puts the
// observer at the default viewpoint whenever the projection mode changes and checks one
// frame later that nothing moved the camera away (a drift is only reported); and it
// debounces rebuild requests, calling the tiles' rebuild once 0.3 s of unscaled time after
// the last request. The record clamps nothing; its readers do where they must.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "rooms/tilings/penrose/playback/instruments.hpp"

namespace engine {
class Material;
}

namespace museum::RizezOvorido {

enum class ProjectionMode : std::int32_t { Plane = 0, Cylinder = 1, Sphere = 2, PlaneVertical = 3 };
std::string EnumName(ProjectionMode mode);

enum class RandomSyncMode : std::int32_t {
    Step = 0,       // a new chain starts at the next element boundary of a running chain
    TourStart = 1,  // it waits for the oldest running chain's next tour
};
std::string EnumName(RandomSyncMode mode);

// The height of a voice's ball above the centre of the clickable tile it is on.
struct RingCarrier {
    static constexpr float DefaultHeightOffset = 0.25f;
    float heightOffset = DefaultHeightOffset;
};

// What the debounced rebuild calls on the settings' own object (the tiles controller).
class IProjectionRebuildTarget {
public:
    virtual ~IProjectionRebuildTarget() = default;
    virtual void RebuildForProjectionChange() = 0;
};

using MaterialSlot = std::shared_ptr<engine::Material>;

class TilingFactor : public engine::Component {
public:
    // Display
    ProjectionMode projectionMode = ProjectionMode::PlaneVertical;
    float reliefP = 0.1f;                  // 0 to 1 (panel 0 to 0.3)
    float hatDepth = 0.1f;
    bool invertRelief = false;
    bool displayMode2D = false;
    float helperLabelCameraOffset = 1;     // 0 to 10
    float hatLabelCameraOffset = 1;
    float hueShiftViolet = 0;              // degrees, -180 to 180
    float hueShiftGreen = 0;
    // Horizontal plane
    engine::Vector3 planePosition{0, 0, 0};
    engine::Vector3 planeRotation{0, 0, 0};   // Euler degrees
    float planeScale = 1;
    float planeSize = 40;                     // diameter of the tiling, both planes
    // Vertical plane
    engine::Vector3 planeVerticalPosition{0, 0, 0};
    engine::Vector3 planeVerticalRotation{0, 0, 0};
    float planeVerticalScale = 1;
    bool planeVerticalFlipHandedness = false;
    // Cylinder
    engine::Vector3 cylinderPosition{0, 0, 0};
    engine::Vector3 cylinderRotation{0, 0, 0};
    float cylinderScale = 1;                  // 0.25 to 4
    float cylinderRadius = 6.22f;             // before scaling
    float arcDegrees = 180;                   // 36 to 360
    bool cylinderFlipHandedness = false;
    // Sphere
    engine::Vector3 spherePosition{0, 0, 0};
    engine::Vector3 sphereRotation{0, 0, 0};
    float sphereScale = 1;
    float sphereRadius = 6.22f;
    float maxPolarDegrees = 90;               // 18 to 180
    bool sphereFlipHandedness = true;
    float sphereLightFactor = 1;              // 0 to 2
    // Backdrop
    bool showPlaneBackdrop = false;
    MaterialSlot backdropMaterialPlane, backdropMaterialCylinder, backdropMaterialSphere;
    MaterialSlot backdropMaterial;            // an older fallback
    engine::Color backdropColor{0.5f, 0.5f, 0.5f, 0.3f};
    // Fill light
    float fillLightIntensity = 0.6f;          // 0 to 3
    engine::Color fillLightColor{1, 1, 1, 1};
    bool fillLightInPlane = false, fillLightInPlaneVertical = false;
    bool fillLightInCylinder = false, fillLightInSphere = false;
    // Tile materials: violet for thick tiles, green for thin; ghost for the decor tiles.
    MaterialSlot normalViolet, normalGreen, litViolet, litGreen, selectedViolet, selectedGreen;
    MaterialSlot backViolet, backGreen, flashViolet, flashGreen, pendingViolet, pendingGreen;
    MaterialSlot ghostViolet, ghostGreen;
    // Tile colours
    float normalLighten = 0.12f;              // 0 to 0.5
    engine::Color normalVioletColor{0.5f, 0.1f, 0.6f, 1}, normalGreenColor{0.15f, 0.55f, 0.2f, 1};
    engine::Color litVioletColor{0.7f, 0.46f, 0.76f, 1}, litGreenColor{0.49f, 0.73f, 0.52f, 1};
    engine::Color selectedVioletColor{0.7f, 0.46f, 0.76f, 0.6f}, selectedGreenColor{0.49f, 0.73f, 0.52f, 0.6f};
    engine::Color backVioletColor{0.7f, 0.46f, 0.76f, 0.5f}, backGreenColor{0.49f, 0.73f, 0.52f, 0.5f};
    engine::Color flashVioletColor{0.25f, 0.05f, 0.3f, 1}, flashGreenColor{0.08f, 0.28f, 0.1f, 1};
    engine::Color pendingVioletColor{0.5f, 0.1f, 0.6f, 0.35f}, pendingGreenColor{0.15f, 0.55f, 0.2f, 0.35f};
    engine::Color ghostVioletColor{0.25f, 0.05f, 0.3f, 1}, ghostGreenColor{0.08f, 0.28f, 0.1f, 1};
    // Interaction
    bool quantisedStart = true;
    int maxVoices = 4;                        // 1 to 4
    // Random mode
    bool randomMode = false;
    float randomTieTolerance = 0.05f;         // 0 to 0.5
    RandomSyncMode randomSyncMode = RandomSyncMode::Step;
    int randomCurrentMax = 4;                 // 1 to 4; kept, read by nothing
    // Hover label and flash
    bool labelEnabled = true;
    float labelSize = 3;
    engine::Color labelColor{1, 235.0f / 255, 4.0f / 255, 1};
    float labelHeightOffset = 0.15f;
    bool flashEnabled = true;
    float flashDuration = 0.7f;
    float flashRepeatInterval = 2;
    // Star labels
    float starLabelSize = 4.5f;
    engine::Color starLabelColor{1, 1, 1, 1};
    float starLabelHeightOffset = 0.3f;
    // Balls: ring B's carrier also serves ring A.
    RingCarrier carrierB, carrierC, carrierD;
    // Ball trails
    float trailSeconds = 2;                   // 0 to 10; 0 = no trail
    float trailWidth = 0.04f;                 // 0.005 to 0.5
    float trailJumpClearDistance = 1.5f;      // 0.1 to 20
    // Show path (the recorded work only)
    bool showPaths = true;
    float pathLineWidth = 0.04f;
    float pathLineHeightFraction = 1;         // 0 to 1
    MaterialSlot pathLineMaterial;
    // Voice colours
    bool voiceColorsEnabled = true;
    float voiceHue1 = 0.15f, voiceHue2 = 0, voiceHue3 = 0.536f, voiceHue4 = 0.333f, voiceHue5 = 0.88f, voiceHue6 = 0.05f;
    float lightSaturation = 0.8f, lightValue = 1;
    float textSaturation = 1, textValue = 0.5f;
    bool tintFollowerBalls = false;

    // Run-time state
    float pendingProjectionRebuildAt = -1;    // unscaled time; -1 = none pending
    std::optional<ProjectionMode> lastPlacedMode;
    bool verifyPlacementNextFrame = false;
    engine::Vector3 placementTarget{0, 0, 0};

    static constexpr float DepthSliderMax = 0.3f;
    static constexpr float DefaultReliefP = 0.1f;
    static constexpr float DefaultHatLabelOffset = 1;
    static constexpr int InteractiveVoicesCap = 4;
    static constexpr int RandomVoicesCap = 4;
    static constexpr float DefaultTrailSeconds = 2;
    static constexpr float TrailSecondsMax = 10;
    static constexpr int VoiceColorCount = 6;
    static constexpr float ProjectionRebuildDebounceSeconds = 0.3f;
    static constexpr float DefaultHeightOffset = RingCarrier::DefaultHeightOffset;
    static constexpr float MaxPlacementDrift = 0.05f;

    // The relief every tile, back face and star position is built with.
    float EffectiveP() const;
    int EffectiveMaxVoices() const;
    float VoiceHue(int voice) const;
    engine::Color VoiceLightColor(int voice) const;
    engine::Color VoiceTextColor(int voice) const;
    // Changes whenever an input of the voice colours does; compared with the last one seen.
    int VoicePaletteKey() const;
    RingCarrier& CarrierFor(RizezOvoridoInstrument::Ring ring);
    void ResetCarrierDefaults();
    void RequestTileRebuild();
    void MarkObserverPlaced(ProjectionMode mode, bool verify);
    void ApplyMaterialColors();
    void ResetHueViolet();
    void ResetHueGreen();

    static engine::Color ShiftHue(const engine::Color& baseColor, float degrees);
    static engine::Color Lighten(const engine::Color& c, float amount);
    static void Apply(const MaterialSlot& mat, const engine::Color& color);

    void OnEnable() override;
    void Update() override;
};

}  // namespace museum::RizezOvorido
