#pragma once
// The hat tiling's controller, on the hat's root, with the pieces of its five levels below it
// (kites, sides and labels, grouped per level). It decides which levels are shown, lit and
// clickable: in solo one level is lit with the lower ones dimmed just behind it; otherwise every
// selected level is lit, each one spacing nearer the viewer than the one below. It maps the flat
// geometry onto the tiling settings' surface with the hat's own sizes, places the labels toward
// the viewer after every frame's updates in the chosen notation, drives the shared level and
// instrument materials with one hue shift (and puts their first-seen colours back), holds the
// sound settings the hat player reads and the recording, timing and movement windows of the hat
// work demo.
//
// It makes no pieces: it collects them when enabled and rebuilds their meshes when a setting
// that shapes them changes, 0.3 s of unscaled time after the last change (a settings signature
// is watched every frame; the notation and the label size stay out of it, since the labels
// follow them every frame). The enabled controller is published in `Active` and, for the
// observer placement, as the hat's raised plane viewpoint.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "rooms/tilings/hat/hat_clip_set.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"

namespace engine {
class AudioClip;
class Font;
class Material;
class Transform;
}  // namespace engine

namespace museum::RizezOvorido {

class TilingFactor;

class HatFactor : public engine::Component, public IHatPlaneViewpoint {
public:
    using MaterialRef = std::shared_ptr<engine::Material>;

    static constexpr float DefaultLevelSpacing = 1.0f;
    static constexpr const char* MontageResource = "RizezOvorido/Hat/Chapeau_MontageComplet";
    static constexpr const char* TimingAllResource = "RizezOvorido/Hat/Chapeau_timing";
    static constexpr const char* PhoneSceneName = "OmbrixRizezOvorido";
    static constexpr float RebuildDebounceSeconds = 0.3f;
    static constexpr float PatchFlatRadius = 20;   // the flat radius the covering fit reaches
    static const std::array<const char*, 5> DefaultLevelFill;
    static const std::array<const char*, 5> DefaultLevelContour;
    static const std::array<const char*, 4> DefaultInstrumentColors;
    static constexpr std::array<float, 5> DefaultMovementStart = HatTiming::DefaultMovementStart;
    static constexpr std::array<float, 5> DefaultMovementEnd = HatTiming::DefaultMovementEnd;

    // --- settings, in the scene's order ---
    engine::Ref<TilingFactor> tilingFactor;   // empty: the scene's first, found when enabled
    std::vector<bool> levelVisible{true, false, false, false, false};
    bool soloMode = true;
    int currentLevel = 1;                     // derived: the highest selected level
    bool allLevels = false;                   // derived: solo off and all five selected
    float levelSpacing = 1;
    bool useDepthSliderForSpacing = true;
    float depthToSpacing = 10;
    float dimOffset = 0.15f;
    float hatFlatScale = 5;
    float hatSizeFactor = 0.4f;
    float hatSizePlaneVertical = 1, hatSizePlane = 1, hatSizeCylinder = 0.8f, hatSizeSphere = 0.8f;
    float hatPlaneObserverHeight = 8.66f;
    float hatPlaneObserverPitch = 60;
    bool chainMovements = true;
    bool hatCoveringFitsPatch = true;
    bool hatMirrorX = false;
    float curvedSegmentPieceFlatLength = 0.4f;   // 0.1 to 2
    int curvedKiteGrid = 6;                      // 2 to 12
    float segmentWidth = 0.12f;
    float segmentLift = 0.03f;
    float kiteThickness = 0.05f;
    float globalHueShift = 0;                    // degrees, -180 to 180
    bool fieldsDriveMaterialColors = true;
    std::vector<engine::Color> levelFillColors = DefaultFills();
    std::vector<engine::Color> levelContourColors = DefaultContours();
    std::vector<engine::Color> instrumentColors = DefaultInstruments();
    std::vector<MaterialRef> levelFill, levelFillDim, levelContour, levelContourDim;
    MaterialRef hexFill, hexFillDim, hexOutline, hexOutlineDim, kiteEdge, kiteEdgeDim, hatContour, hatContourDim;
    std::vector<MaterialRef> instrumentMaterials, instrumentShapeMaterials;
    NoteNotation noteNotation = NoteNotation::Ilvane;
    bool showNoteNames = true, showSegmentTypes = false, showHexagonNames = true, showLevelTitle = true,
         showOperations = false;
    float labelSize = 0.2f;
    float labelLift = 0.3f;
    float labelOffset = 0.16f;
    bool clicksEnabled = true;
    bool clicksSuspended = false;
    int currentInstrument = 1;                   // 1 to 4
    float fadeOutSeconds = 0.03f;                // 0.005 to 0.1
    float hatVolume = 0.8f;
    float hatSpatialBlend = 1;
    float ballSize = 0.7f;
    float followerScale = 3;
    float segmentClickWidth = 0.6f, segmentClickThickness = 0.3f;
    std::vector<HatClipSet> shepardSets = DefaultShepardSets();
    bool hatDemoMuteWhenNoBall = false;
    std::vector<std::shared_ptr<engine::AudioClip>> hatMovementClips =
        std::vector<std::shared_ptr<engine::AudioClip>>(5);
    std::shared_ptr<engine::AudioClip> hatMovementRecording;
    std::shared_ptr<engine::TextAsset> hatTimingAll;
    std::vector<float> hatMovementStart = DefaultStarts();
    std::vector<float> hatMovementEnd = DefaultEnds();
    bool autoLoadMontageComplet = true;
    bool autoLoadMontageOnPhone = true;
    std::vector<engine::Ref<engine::Transform>> levelGroups = std::vector<engine::Ref<engine::Transform>>(5);
    int builtDataVersion = 0;

    // --- defaults ---
    static engine::Color ParseHex(const char* hex);
    static std::vector<engine::Color> DefaultFills();
    static std::vector<engine::Color> DefaultContours();
    static std::vector<engine::Color> DefaultInstruments();
    static std::vector<HatClipSet> DefaultShepardSets();
    static std::vector<float> DefaultStarts();
    static std::vector<float> DefaultEnds();
    static engine::Color DimOf(const engine::Color& c);
    static engine::Color ShapeOf(const engine::Color& c);

    // The enabled controller, or none.
    static HatFactor* Active();

    // --- levels ---
    void SetLevel(int level);
    void ToggleLevel(int level);
    void SetSolo(bool on);
    void ToggleSolo();
    void SelectAll();
    void SetAllLevels(bool on);
    void SelectionChanged();
    bool IsLevelSelected(int level) const;
    bool LevelVisible(int level) const;
    bool LevelLit(int level) const;
    bool ClickableLevel(int level) const;
    void RefreshClickable();
    int LevelMask() const;
    void NormalizeLevels();
    engine::Event<> LevelChanged;

    // --- placement ---
    engine::Vector3 ProjectFlat(double x, double y, engine::Vector3& towardUser) const;
    engine::Vector3 WorldPoint(double x, double y, int level, float extraLift) const;
    float LevelOffset(int level) const;
    float LengthScale() const;
    float SizeFactor() const;
    bool IsCurvedProjection() const;
    float CoveringFit() const;

    // --- materials and colours ---
    MaterialRef MaterialFor(ColorRole role, bool lit, int level) const;
    MaterialRef InstrumentMaterial(int index0) const;
    MaterialRef InstrumentShapeMaterial(int index0) const;
    engine::Color InstrumentColor(int index0) const;
    void ApplyColors();
    void RestoreHue();
    engine::Color Shift(const engine::Color& c) const;

    // --- notes, sound and demo ---
    std::optional<std::string> NoteTextOf(const HatSegment& segment) const;
    std::optional<std::string> NoteTextOf(const std::optional<std::string>& ilvaneLabel, double pc) const;
    void SetNotation(NoteNotation n) { noteNotation = n; }
    // Whether the labels' font can show U+266D: asked once a run (a line is logged once when not).
    static bool FlatGlyphAvailable();
    // The labels' font (none: the engine's default); setting one asks the flat sign again.
    static void SetTextFont(std::shared_ptr<engine::Font> font);
    static std::shared_ptr<engine::Font> TextFont();
    bool SingleRecordingMode() const { return hatMovementRecording && hatTimingAll; }
    // Loads the one recording and timing file when allowed and missing; a message, or none.
    std::optional<std::string> EnsureMontageLoaded();
    float MovementStart(int movement) const;
    float MovementEnd(int movement) const;

    // --- pieces ---
    void Rebuild();
    void ResetSpacing();
    void EnsureArrays();
    void CollectChildren();
    const std::vector<engine::Ref<HatKite>>& Kites() const { return kites_; }
    const std::vector<engine::Ref<HatSegment>>& Segments() const { return segments_; }
    const std::vector<engine::Ref<HatLabel>>& Labels() const { return labels_; }
    engine::Event<> Rebuilt;
    float PendingRebuildAt() const { return rebuildAt_; }

    // The hat's raised plane viewpoint, read by the observer placement.
    bool IsShown() const override { return isActiveAndEnabled(); }
    float PlaneObserverHeight() const override { return hatPlaneObserverHeight; }
    float PlaneObserverPitch() const override { return hatPlaneObserverPitch; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    TilingFactor* Settings() const { return tilingFactor.get(); }
    std::uint64_t SettingsSignature() const;
    void UpdateLabels();
    engine::Camera* LabelCamera();
    void Remember(const MaterialRef& m);

    std::vector<engine::Ref<HatKite>> kites_;
    std::vector<engine::Ref<HatSegment>> segments_;
    std::vector<engine::Ref<HatLabel>> labels_;
    float rebuildAt_ = -1;
    std::uint64_t signature_ = 0;
    bool signatureTaken_ = false;
    engine::Ref<engine::Camera> labelCamera_;
    struct FirstSeen {
        std::weak_ptr<engine::Material> material;
        engine::Color color;
    };
    std::vector<FirstSeen> firstSeen_;
    std::optional<NoteNotation> appliedNotation_;
    bool appliedFlat_ = false;
    bool destroying_ = false;
};

}  // namespace museum::RizezOvorido
