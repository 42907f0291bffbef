#pragma once
// A small clock face of the twelve pitch classes: coloured balls on a circle (0 on top, the
// others clockwise) with number labels, grey balls for pitch classes outside a scale, lines
// closing the scale's polygon, four ring markers on the notes of a chord, and a recap path
// whose last note pulses. Built from scene-set templates as children of its own object.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

#include "engine/physics/rigidbody.hpp"
#include "engine/render/renderers.hpp"

namespace engine {
class TextMesh;
}  // namespace engine

namespace Orbifold {

// Which pitch classes a scale holds, by index; shared with the caller, who may change it
// and see the change at the next redraw.
using ScaleSet = std::shared_ptr<std::vector<bool>>;

// The chord a room's navigator stands on, as the ring follows it: the navigator registers
// itself as `Current` while it lives and raises `ChordStateChanged` after each arrival.
class IChordStateSource {
public:
    virtual ~IChordStateSource() = default;
    virtual engine::Event<>& ChordStateChanged() = 0;
    // The current chord's notes; none while the room's data is not there.
    virtual std::optional<std::vector<int>> CurrentChordNotes() const = 0;
    static inline IChordStateSource* Current = nullptr;
};

class MiniOstrel : public engine::Component {
public:
    static constexpr const char* kBallLayer = "OstrelBalls";

    std::vector<engine::Ref<engine::GameObject>> pitchClassPrefabs = std::vector<engine::Ref<engine::GameObject>>(12);
    engine::Ref<engine::GameObject> grayBallPrefab;
    engine::Ref<engine::LineRenderer> linePrefab;
    bool autoFitToPanel = true;
    float fitMargin = 0.72f;
    float contentDepth = -2.0f;
    float radius = 60.0f;
    float ballScale = 12.0f;
    float labelRadiusMult = 1.1f;
    float fontSize = 120.0f;
    engine::Color labelColor{1, 1, 1, 1};
    float labelDepthOffset = 1.0f;
    engine::Ref<engine::GameObject> ringPrefab;
    float ringScale = 1.5f;
    float flashAmplitude = 0.4f;
    float flashSpeed = 4.0f;

    engine::Event<int> OnRootSelected;

    static std::array<float, 12> InitBallWeights();
    static std::string BaseNDigit(int idx);

    void OnBallHoverEnter(int pitchClass);
    void OnBallHoverExit(int pitchClass);
    void OnBallClick(int pitchClass);
    void SetSelectedRoot(int pitchClass);
    void SetScaleSet(ScaleSet scaleSet);
    void ClearScaleSet();
    void SetCurrentNotes(const std::vector<int>& notes);
    void SetScaleLinesEnabled(bool on);
    void SetActiveSet(std::optional<std::vector<int>> chromaticPCsInOrder);
    void SetSegmentColoring(bool on) { _colorSegments = on; }
    void ResetPath();
    void AddPathPoint(int pitchClass, const engine::Color& segColor);
    void SetBallWeight(int pitchClass, float mult);
    void ReapplyAllWeights();
    engine::GameObject* GetColorBall(int pitchClass) const;
    void Rebuild();

    // What the build made and shows, for the room's other parts and for tests.
    bool IsBuilt() const { return _built; }
    float EffectiveRadius() const { return _effectiveRadius; }
    engine::Vector3 Position(int pc) const { return _positions[pc]; }
    engine::GameObject* GrayBall(int pc) const { return _grayBalls[pc].get(); }
    engine::TextMesh* LabelText(int pc) const;
    engine::GameObject* Ring(int k) const { return _rings ? (*_rings)[k].get() : nullptr; }
    const std::vector<engine::Ref<engine::LineRenderer>>& ScaleLines() const { return _activeLines; }
    const std::vector<engine::Ref<engine::LineRenderer>>& PathSegments() const { return _pathSegments; }
    int PathSegmentCount() const { return _pathSegCount; }
    int FlashPitchClass() const { return _flashPc; }
    engine::Vector3 FlashBaseScale() const { return _flashBaseScale; }
    int HoveredBall() const { return _hoveredBall; }
    int SelectedRoot() const { return _selectedRoot; }
    float BallWeight(int pc) const { return _ballWeights[pc]; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void BuildRings();
    void ApplyVisuals();
    void DrawActiveLines(const std::vector<int>& pcs);
    void ApplyActiveSet();
    void RefreshBallScale(int pc);
    void SetFlashNode(int pc);
    void AddSegment(const engine::Vector3& a, const engine::Vector3& b, const engine::Color& c);
    engine::LineRenderer* MakeLine(const std::string& name);
    void OnNavigatorStateChanged();
    engine::Routine FollowNavigator();

    std::array<engine::Ref<engine::GameObject>, 12> _colorBalls;
    std::array<engine::Ref<engine::GameObject>, 12> _grayBalls;
    std::array<engine::Ref<engine::GameObject>, 12> _labels;
    std::array<engine::Vector3, 12> _positions{};
    std::vector<engine::Ref<engine::LineRenderer>> _activeLines;
    std::vector<engine::Ref<engine::LineRenderer>> _pathSegments;
    int _pathSegCount = 0;
    int _pathLastPc = -1;
    bool _colorSegments = false;
    int _flashPc = -1;
    engine::Ref<engine::Transform> _flashBall;
    engine::Vector3 _flashBaseScale{1, 1, 1};
    std::optional<std::array<engine::Ref<engine::GameObject>, 4>> _rings;
    ScaleSet _currentScaleSet;
    bool _built = false;
    bool _drawScaleLines = true;
    std::optional<std::vector<int>> _activeSet;
    bool _hasActiveSet = false;
    std::array<int, 12> _pcIndexInActiveSet{};
    float _effectiveRadius = 0.0f;
    int _selectedRoot = -1;
    int _hoveredBall = -1;
    std::array<float, 12> _ballWeights = InitBallWeights();

    engine::Ref<engine::Component> _navigatorSubscribed;
};

// Moves its object up and down between two heights in a triangle wave on the running clock.
class VerticalOscillator : public engine::Component {
public:
    float yMin = 35.0f;
    float yMax = 45.0f;
    float speed = 0.5f;

    float CurrentY() const;
    void SetSpeedMultiplier(float m) { _speedMultiplier = m > 0.0f ? m : 0.0f; }
    float SpeedMultiplier() const { return _speedMultiplier; }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    float _speedMultiplier = 1.0f;
    float startX = 0.0f, startZ = 0.0f;
    engine::Ref<engine::Rigidbody> rb;
    bool useRigidbody = false;
};

}  // namespace Orbifold
