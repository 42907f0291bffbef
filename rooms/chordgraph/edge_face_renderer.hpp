#pragma once
// The lattice between the chord graph's spheres: one line per edge and tesseract in its axis
// colour (bright round the current chord, dimmer elsewhere in the current tesseract, grey in
// the others), the 24 square faces of each tesseract as translucent two-sided quads shown for
// the current tesseract only, the level cross-sections (two tetrahedra and an octahedron per
// tesseract, switched off at start), and a path trace of recoloured edges and trail segments.
// It builds itself once, when the data set and the projector are there; afterwards nothing runs
// per frame, and a projection change rewrites the lines' points and the meshes' vertices in
// place. Setters store their values before the build, which uses them.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"

namespace engine {
class LineRenderer;
class Material;
class MeshFilter;
}  // namespace engine

namespace museum {

class TetraquarkProjector;

class EdgeFaceRenderer : public engine::Component {
public:
    enum class LevelType { LowerTetra = 0, Octa = 1, UpperTetra = 2 };

    struct EdgeData {
        std::string nodeA, nodeB, tesseract, axis;
    };
    struct FaceData {
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::MeshFilter> mf;
        std::string tesseract;
        std::string n00, n10, n11, n01;
        engine::Color c00, c10, c11, c01;
    };
    struct TrailSeg {
        engine::Ref<engine::LineRenderer> lr;
        std::string nodeA, nodeB, tess;
    };
    struct LevelSurfaceData {
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::MeshFilter> mf;
        std::string tesseract;
        LevelType level = LevelType::LowerTetra;
        std::vector<std::string> nodeIds;
        std::vector<int> triangles;
        std::vector<engine::Ref<engine::LineRenderer>> edgeLRs;
        std::vector<int> edgePairs;
        engine::Color faceColor;
    };

    // ---- edges and faces ----
    engine::Color colorX{0.2f, 1, 0.2f, 1};
    engine::Color colorY{1, 0.6f, 0.1f, 1};
    engine::Color colorZ{0.2f, 0.4f, 1, 1};
    engine::Color colorW{0.8f, 0.2f, 1, 1};
    engine::Color colorGray{0.4f, 0.4f, 0.4f, 1};
    engine::Color colorFaceX{0, 1, 0, 1};
    engine::Color colorFaceY{1, 0.5f, 0, 1};
    engine::Color colorFaceZ{0, 0.2f, 1, 1};
    engine::Color colorFaceW{0.6f, 0, 1, 1};
    float edgeThickness = 0.06f;
    bool showEdges = true;
    std::shared_ptr<engine::Material> edgeMaterial;  // none: a line material made per line
    bool showFaces = true;
    float faceAlpha = 0.02f;
    std::shared_ptr<engine::Material> faceMaterial;  // none: a transparent vertex-colour material made here
    // ---- level cross-sections ----
    engine::Color tetraColor{1, 1, 1, 0.4f};
    engine::Color octaColor{0.5f, 0.5f, 0.5f, 0.4f};
    float levelFaceAlpha = 0.4f;
    engine::Color levelEdgeColor{0.75f, 0.75f, 0.75f, 1};
    float levelEdgeThicknessFactor = 0.5f;
    bool showLowerTetra = false;
    bool showOcta = false;
    bool showUpperTetra = false;
    std::shared_ptr<engine::Material> levelMaterial;  // none: faceMaterial, else one made here

    static constexpr std::array<int, 4> UpperTetraBits{7, 11, 13, 14};
    static constexpr std::array<int, 4> LowerTetraBits{1, 2, 4, 8};
    static constexpr std::array<std::array<int, 2>, 3> OctaPairs{{{3, 12}, {5, 10}, {6, 9}}};

    void SetCurrentNode(const std::string& nodeId, const std::string& tesseract);
    void SetCurrentTesseract(const std::string& tesseract);
    // A copy of the set is kept (an empty one hides everything); the caller sends it again after
    // editing it.
    void SetVisibleTesseracts(const std::set<std::string>& tesseracts);
    void SetEdgeThickness(float width);
    void SetFaceAlpha(float alpha);
    void SetEdgesVisible(bool on);
    void SetFacesVisible(bool on);
    void SetShowCurrentOnly(bool on);
    void SetPinnedTesseract(std::optional<std::string> tesseract);
    void RepositionAll();
    void HighlightEdge(const std::string& a, const std::string& b, const engine::Color& color,
                       const std::optional<std::string>& tesseract = std::nullopt);
    void ClearPathTrace();
    void SetLowerTetraVisible(bool on);
    void SetOctaVisible(bool on);
    void SetUpperTetraVisible(bool on);
    void SetLevelFaceAlpha(float alpha);

    // ---- pieces of the work, open to tests ----
    // Lesser id (ordinal) | greater id | tesseract.
    static std::string EdgeKey(std::string_view a, std::string_view b, std::string_view tesseract);
    static std::string DirectionToAxis(std::string_view direction);
    static int CornerCode(std::span<const float> coord4D);
    // Corner code → chord id for a tesseract; a later chord with the same code replaces an earlier.
    static std::map<int, std::string> BuildNodeBitsMap(const TetraquarkDatabase& db, std::string_view tesseract);
    static std::vector<int> EnumerateFixedCombos(int freeBits);
    engine::Vector3 GetCoord3D(std::string_view nodeId, std::string_view tesseract) const;
    engine::Color GetAxisColor(std::string_view axis, std::string_view edgeTesseract, bool neighbourEdge) const;
    void UpdateAllEdgeColors();
    void UpdateFaceVisibility();
    void UpdateLevelVisibility();

    // What was built, for the room's other parts and for tests.
    bool IsBuilt() const { return _built; }
    // The edges in build order.
    const std::vector<std::string>& EdgeKeys() const { return _edgeKeys; }
    engine::LineRenderer* EdgeLine(const std::string& key) const;
    const EdgeData* EdgeDataOf(const std::string& key) const;
    const std::vector<FaceData>& Faces() const { return _faces; }
    const std::vector<TrailSeg>& TrailSegs() const { return _trailSegs; }
    const std::vector<LevelSurfaceData>& LevelSurfaces() const { return _levelSurfaces; }
    const std::map<std::string, engine::Color>& PathHighlights() const { return _pathHighlights; }
    const std::string& CurrentTesseract() const { return _currentTesseract; }

    EdgeFaceRenderer() = default;
    EdgeFaceRenderer(const EdgeFaceRenderer&) = delete;

    void Update() override;
    void OnDestroy() override;

private:
    void BuildAll();
    void CreateEdge(const std::string& key, const std::string& a, const std::string& b, const std::string& tesseract,
                    const std::string& axis);
    void BuildFaces();
    FaceData CreateFace(const std::string& tesseract, const std::array<std::string, 4>& ids,
                        const std::array<engine::Color, 4>& colors);
    void AddTrailSegment(const std::string& a, const std::string& b, const std::string& tesseract,
                         const engine::Color& color);
    void RefreshAll();
    void RepositionFaces();
    engine::Color FaceAxisIndexColor(int axis) const;
    engine::Color AxisBaseColor(std::string_view axis) const;
    std::shared_ptr<engine::Material> LineMaterial() const;
    std::shared_ptr<engine::Material> FaceBaseMaterial();
    std::shared_ptr<engine::Material> LevelBaseMaterial();
    engine::LineRenderer* MakeLine(const std::string& name, engine::Transform* parent, float width, const engine::Color& c);
    void SetLine(engine::LineRenderer* lr, const engine::Vector3& a, const engine::Vector3& b);
    bool FilterShows(const std::string& tesseract) const;
    // Level cross-sections.
    void BuildLevelSurfaces();
    void BuildTetraSurface(const std::string& tesseract, LevelType level, const std::array<int, 4>& codes,
                           const engine::Color& color, const std::map<int, std::string>& map);
    void BuildOctaSurface(const std::string& tesseract, const engine::Color& color, const std::map<int, std::string>& map);
    void CreateLevelSurface(const std::string& tesseract, LevelType level, std::vector<std::string> ids,
                            const std::vector<int>& triangles, const engine::Color& color);
    void RepositionLevelSurfaces();
    void UpdateLevelEdgeWidths();

    struct Edge {
        engine::Ref<engine::LineRenderer> lr;
        EdgeData data;
    };
    std::vector<std::string> _edgeKeys;
    std::unordered_map<std::string, Edge> _edges;
    std::vector<FaceData> _faces;
    engine::Ref<engine::GameObject> _facesRoot;
    std::string _currentNodeId;
    std::string _currentTesseract = "T1";
    bool _built = false;
    bool _showCurrentOnly = false;
    std::optional<std::string> _pinnedTesseract;
    std::optional<std::set<std::string>> _visibleFilter;
    std::map<std::string, engine::Color> _pathHighlights;
    std::vector<TrailSeg> _trailSegs;
    engine::Ref<engine::GameObject> _trailRoot;
    std::vector<LevelSurfaceData> _levelSurfaces;
    engine::Ref<engine::GameObject> _levelRoot;
    std::shared_ptr<engine::Material> _madeFaceMaterial, _madeLevelMaterial;
    std::shared_ptr<const std::vector<TetraquarkNode>> _nodes;
    std::set<std::string> _neighbourSet;          // reused by every recolouring
    std::vector<engine::Vector3> _scratchVertices;  // reused by every reposition
    std::vector<engine::Color> _scratchColors;
    engine::Ref<TetraquarkProjector> _subscribed;
};

}  // namespace museum
