#pragma once
// Draws the Orbifold room's chord space: for every chord state, once, a tetraquark (four
// spheres in the voices' pitch-class colours at the corners of a tetrahedron), a solid
// pyramid with the four colours on its faces, a point marker and a label; and a pool of
// eight lines from the current chord to its one-voice neighbours. Everything is placed by
// the layout manager and follows layout changes and transitions.
#include <array>
#include <climits>
#include <memory>
#include <set>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/orbifold/chord_interaction.hpp"
#include "rooms/orbifold/orbifold_state.hpp"

namespace engine {
class Camera;
class LineRenderer;
class Material;
class Mesh;
class MeshFilter;
class MeshRenderer;
class SphereCollider;
class TextMesh;
}  // namespace engine

namespace museum {

class ChordLayout;
class LayoutManager;
class OrbifoldDatabase;
class OrbifoldNavigator;
struct FilterTests;

// A set of chord ids kept as one flag per id: look-ups and inserts without allocation once
// it has grown to the largest id.
class ChordIdSet {
public:
    void insert(int id) {
        if (id < 0) return;
        if (static_cast<std::size_t>(id) >= _flags.size()) _flags.resize(static_cast<std::size_t>(id) + 1, 0);
        if (!_flags[id]) {
            _flags[id] = 1;
            ++_count;
        }
    }
    void erase(int id) {
        if (contains(id)) {
            _flags[id] = 0;
            --_count;
        }
    }
    bool contains(int id) const {
        return id >= 0 && static_cast<std::size_t>(id) < _flags.size() && _flags[id];
    }
    std::size_t count(int id) const { return contains(id) ? 1 : 0; }
    std::size_t size() const { return _count; }
    bool empty() const { return _count == 0; }
    void clear() {
        if (_count) std::fill(_flags.begin(), _flags.end(), 0);
        _count = 0;
    }
    void reserve(std::size_t ids) {
        if (_flags.size() < ids) _flags.resize(ids, 0);
    }
    // The ids in ascending order.
    std::vector<int> ids() const {
        std::vector<int> out;
        for (std::size_t i = 0; i < _flags.size(); ++i)
            if (_flags[i]) out.push_back(static_cast<int>(i));
        return out;
    }

private:
    std::vector<unsigned char> _flags;
    std::size_t _count = 0;
};

class OrbifoldRenderer : public engine::Component, public IChordDisplay {
public:
    static inline OrbifoldRenderer* Instance = nullptr;

    // Sphere template of each pitch class; its material's colour is the pitch-class colour.
    std::vector<engine::Ref<engine::GameObject>> pitchClassPrefabs = std::vector<engine::Ref<engine::GameObject>>(12);
    int ncnLabel = 8;
    int ncnTetra = 30;
    int ncnPyra = 120;
    float sphereRadius = 0.5f;       // 0.1..1, of tetraRadius
    float tetraRadius = 0.2f;        // 0.01..1, room units
    float pyramidScaleFactor = 1;    // 0.1..5
    float rotationSpeed = 8;         // degrees per second, 0..120
    float labelSize = 0.25f;
    float labelYOffset = 1.5f;
    bool showEdges = true;
    float edgeWidth = 0.02f;         // 0.005..0.1
    engine::Color edgeColor{0.8f, 0.8f, 0.2f, 0.9f};
    engine::Ref<engine::GameObject> pointMarkerPrefab;

    static constexpr std::array<int, 7> LabelSliderSteps{0, 1, 4, 8, 12, 48, INT_MAX};
    static constexpr int k_EdgeCount = 8;
    static constexpr int k_StateCapacity = 1365;
    static constexpr const char* k_ChordLayer = "ChordNodes";

    bool HoverLabelEnabled = true;

    void SetSphereRadius(float r);
    void SetTetraRadius(float r);
    void SetPyramidScaleFactor(float f);
    void RebuildAllPyramidMeshes();
    void SetEdgesVisible(bool v);
    void SetEdgeWidth(float w);
    void SetRotationSpeed(float s);
    void SetLabelSize(float s);
    float TetraRadius() const { return tetraRadius; }

    // The chord of a node, pyramid or point marker object; -1 for anything else.
    int GetNodeId(const engine::GameObject* go) const;
    // Where the layout manager puts a state ((0, 0, 0) for none).
    static engine::Vector3 GetLayoutPos(const OrbifoldState* s);
    void UpdateEdges(int currentStateId);
    void RepositionAll();

    // Move handling: tiers, filters, figures and labels around the navigator's chord.
    void OnNavigatorStateChanged();

    // ---- tiers: 0 current, 1 near, 2 farther, 3 never given, 4 hidden by a filter ----
    void ApplyLOD(int currentStateId);
    void RefreshLOD();
    void SetMetric(DistanceMetric m);
    DistanceMetric CurrentMetric() const { return _metric; }
    int GetTier(int nodeId, int currentId, const OrbifoldDatabase* db) const;
    void SetNodeTier(int nodeId, int tier);
    int GetCachedTier(int nodeId) const;

    // ---- filters ----
    void RedispatchAll();
    void SetActiveFilters(const std::set<ChordType>& filters);
    void ClearFilter();
    // Entry i of the set for pitch class i; missing entries count as false.
    void SetScaleFilter(std::span<const bool> scaleSet);
    void ClearScaleFilter();
    void SetRootFilter(const std::set<int>& roots);
    void ClearRootFilter();
    void SetRedundancyFilter(int max);
    void SetBypassNCN(bool bypass);
    // Whether any filter is in force (the bypass flag and a redundancy limit below 3 count).
    bool FilterActive() const;
    bool PassesRedundancyFilter(const OrbifoldState* s) const;
    // Sum of the absolute differences; the largest float for arrays of different lengths.
    static float ManhattanDist(std::span<const float> a, std::span<const float> b);
    // The chords visible under the filters, in data-set order, the current one included.
    std::vector<int> GetVisibleStateIds() const;
    // Whether a chord passes the filters in force on its own (the visible list always
    // holds the current chord, whether it passes or not).
    bool PassesFilters(int stateId) const;
    void GetVisibleStateIds(std::vector<int>& out) const;

    // ---- figures ----
    void ApplyVisualType(VisualType type);
    void ApplyVisualTypeInternal();
    void ApplyVisualTypeToNode(int nodeId);
    VisualType CurrentVisualType() const { return _visualType; }

    // ---- labels ----
    void SetLabelSliderStep(int step);
    int AutoLabelCount() const { return _autoLabelN; }
    void RecomputeAutoLabelSet();
    void RefreshAllNodeLabels();
    void RefreshNodeLabel(int chordId) override;
    void RefreshAllPinnedLabels();
    void UpdateCurrentStateLabelColor(int currentId);

    // ---- pointer display (the interaction manager calls these after updating itself) ----
    void SetHoverState(int chordId, bool hovered) override;
    void SetPinState(int chordId, bool pinned) override;
    void SetSelectionState(int chordId, bool selected) override;
    // Panel sliders kept for their log line only.
    void SetNCNLabel(int v) { (void)v; }
    void SetNCNTetra(int v) { (void)v; }
    void SetNCNPyra(int v) { (void)v; }

    // The room's hover, pin and selection state; none until an interaction manager sets it.
    engine::Ref<IChordInteraction> interaction;

    // What the build made, for the room's other parts and for tests.
    bool IsBuilt() const { return _built; }
    int ActiveChordCount() const { return _activeChordCount; }
    engine::GameObject* NodeObject(int id) const;
    engine::GameObject* PyramidObject(int id) const;
    engine::GameObject* PointObject(int id) const;
    engine::TextMesh* Label(int id) const;
    engine::SphereCollider* NodeCollider(int id) const;
    engine::LineRenderer* EdgeLine(int k) const;
    int PyramidRebuildCount() const { return _pyramidRebuilds; }
    // The pending pyramid rebuild now, if one is marked (the late step does this each frame).
    void ApplyPendingPyramidRebuild();
    // The vertices of a regular tetrahedron of radius r, apex up.
    static std::array<engine::Vector3, 4> TetraVertices(float r);

    OrbifoldRenderer() = default;
    OrbifoldRenderer(const OrbifoldRenderer&) = delete;

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Figure {
        int id = 0;
        std::size_t state = 0;  // index into _stateCache
        engine::Ref<engine::GameObject> node, pyramid, point;
        engine::Ref<engine::TextMesh> label;
        engine::Transform* nodeT = nullptr;
        engine::Transform* pyramidT = nullptr;
        engine::Transform* pointT = nullptr;
        engine::Transform* labelT = nullptr;
        engine::MeshFilter* pyramidFilter = nullptr;
        engine::MeshRenderer* pyramidRenderer = nullptr;
        engine::SphereCollider* pyramidCollider = nullptr;
        // What the display logic wants shown; applied to the objects by FlushFigures, so a
        // chord whose figure is decided in several steps is switched at most once.
        bool nodeOn = true, pyramidOn = false, pointOn = false, labelOn = true;
        float nodeScale = 1, pyramidScale = 1, labelScale = 1;
        engine::Color labelColor = engine::Color::white();
    };

    Figure* FigureOf(int id);
    const Figure* FigureOf(int id) const;
    void FlushFigures();
    void FlushFigure(Figure& f);
    // Marks the chords within distance rank ncnLabel of c in _rankOfId, and clears them again.
    void MarkNear(int c, const OrbifoldDatabase& db);
    void UnmarkNear(const OrbifoldDatabase& db);
    int NearTier(int id, int c) const;
    void Lod(int c);
    void SetNodeTierDeferred(Figure& f, int tier);
    void FigurePass();
    void FigureOfNode(Figure& f);
    void LabelOf(Figure& f);
    void TintCurrentLabel(int currentId);
    void Redispatch();
    FilterTests CurrentTests() const;
    bool IsHoveredChord(int id) const;
    bool IsSelectedChord(int id) const;
    bool IsPinnedChord(int id) const;

    engine::Routine Initialise();
    engine::Routine WaitForNavigator();
    void AttachNavigator(OrbifoldNavigator* nav);
    void OnLayoutTransitioning(ChordLayout*, ChordLayout*, float);
    void BuildAll();
    void BuildState(std::size_t index);
    void BuildEdges();
    void ApplySphereGeometry();
    void RebuildPyramids();
    std::shared_ptr<engine::Mesh> MakePyramidMesh(const OrbifoldState& s) const;
    std::vector<std::shared_ptr<engine::Material>> MakeFaceMaterials(const OrbifoldState& s) const;
    engine::Color TemplateColor(int pc, bool& found) const;
    engine::GameObject* TemplateOf(int pc) const;

public:
    // Fields shared with the tier, filter and label logic.
    std::unordered_map<int, engine::Ref<engine::GameObject>> _nodeGOs;
    std::unordered_map<int, engine::Ref<engine::TextMesh>> _nodeLabels;
    std::unordered_map<int, engine::Ref<engine::GameObject>> _nodeTetraGOs;
    std::unordered_map<int, engine::Ref<engine::GameObject>> _nodePointGOs;
    std::unordered_map<int, engine::Ref<engine::SphereCollider>> _nodeColliders;
    std::vector<engine::Ref<engine::LineRenderer>> _edgeLines;
    bool _built = false;
    bool _pyramidRebuildDirty = false;
    DistanceMetric _metric = DistanceMetric::Manhattan;
    std::vector<OrbifoldState> _stateCache;
    int _currentStateId = 0;
    VisualType _visualType = VisualType::OnlyPyramids;
    std::set<ChordType> _activeFilters;
    bool _filterEnabled = false;
    bool _bypassNCN = false;
    bool _scaleFilterEnabled = false;
    std::array<bool, 12> _scaleSet{};
    bool _rootFilterEnabled = false;
    std::set<int> _activeRoots;
    int _redundancyMax = 3;
    int _activeChordCount = 0;
    ChordIdSet _hiddenByFilter;
    std::unordered_map<int, int> _nodeTierCache;
    ChordIdSet _autoLabelSet;
    int _autoLabelN = 12;
    engine::Ref<engine::Camera> _mainCamera;

private:
    std::vector<Figure> _figures;
    std::vector<int> _figureOfId;  // index into _figures by chord id, -1 for none
    // Working lists of a move, kept to reuse their storage.
    std::vector<int> _rankOfId;
    std::vector<std::pair<float, int>> _matched;
    int _nearMarked = 0, _nearOf = 0;
    // Node, pyramid and point objects back to their chord, for the pointer's look-ups.
    std::unordered_map<const engine::GameObject*, int> _idOfObject;
    std::vector<std::shared_ptr<engine::Material>> _edgeMaterials;
    engine::Ref<LayoutManager> _layoutSubscribed;
    engine::Ref<OrbifoldNavigator> _navigatorSubscribed;
    int _chordLayer = 0;
    int _pyramidRebuilds = 0;
};

}  // namespace museum
