#pragma once
// Draws every chord of the graph as a "tetraquark": four spheres in the colours of its pitch
// classes at the corners of a small regular tetrahedron, placed at the chord's projected
// corner, with a label above it and a halo around the hub chords. It follows the projection,
// shows or hides chords by tesseract and by level (the number of positive coordinates), greys
// the chords outside the current tesseract, enlarges the current chord, flashes a tesseract's
// chords and can turn the tetrahedra slowly. Setters only store their values until the data
// set has loaded and the nodes are built with them.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"

namespace engine {
class Font;
class MeshRenderer;
class TextMesh;
}  // namespace engine

namespace museum {

class TetraquarkProjector;

class TetraquarkRenderer : public engine::Component {
public:
    enum class LabelMode { Full = 0, Simple = 1, ChordName = 2, None = 3 };
    enum class RotationMode { None = 0, SlowRotation = 1 };

    // The sphere of each pitch class, its colour in its material.
    std::array<engine::Ref<engine::GameObject>, 12> pitchClassPrefabs{};
    float sphereRadius = 0.4f;   // spheres are scaled to twice this
    float tetraRadius = 0.25f;   // sphere centres from the node's centre
    RotationMode rotationMode = RotationMode::None;
    float slowRotationSpeed = 8;  // degrees per second
    LabelMode labelMode = LabelMode::Simple;
    float labelSize = 0.3f;       // font size is ten times this
    float labelYOffset = 1.25f;   // label height above the node's centre
    float highlightScale = 1.3f;
    engine::Ref<engine::GameObject> haloSource;
    std::shared_ptr<engine::Font> labelFont;  // none: the engine's default font

    // A copy of the set is kept (an empty set hides every chord); none lifts the filter.
    void SetVisibleTesseracts(const std::set<std::string>& tesseracts);
    void SetShowCurrentOnly(bool on);
    void SetPinnedTesseract(std::optional<std::string> tesseract);
    void SetCurrentTesseract(const std::string& tesseract);
    void SetLevelQuarkVisible(int level, bool visible);
    void SetVisible(std::string_view id, bool visible);
    void HighlightNode(const std::string& id);
    void FlashTesseractNodes(const std::string& tesseract, const engine::Color& color, float duration);
    void RepositionAll();
    void SetRotationMode(RotationMode mode);
    void SetRotationSpeed(float degreesPerSecond) { slowRotationSpeed = degreesPerSecond; }
    void SetLabelMode(LabelMode mode);
    void SetSphereRadius(float r);
    void SetTetraRadius(float r);
    void SetLabelSize(float s);
    void SetLabelDistance(float d);
    engine::GameObject* GetNodeGO(std::string_view id) const;

    // The local sphere positions of a tetrahedron of circumradius r, one corner straight up.
    static std::array<engine::Vector3, 4> TetraPositions(float r);
    static std::string LabelText(const TetraquarkNode& node, LabelMode mode);
    // Number of positive coordinates of the chord's corner in the tesseract (else its first
    // membership); -1 without a four-number corner.
    static int NodeLevel(const TetraquarkNode& node, std::string_view tesseract);

    // What was built, for the room's other parts and for tests.
    bool IsBuilt() const { return _built; }
    int NodeCount() const { return static_cast<int>(_views.size()); }
    engine::TextMesh* Label(std::string_view id) const;
    engine::GameObject* Sphere(std::string_view id, int slot) const;
    engine::GameObject* Halo(std::string_view id) const;
    // The colours the spheres of a chord show now, in slot order of the spheres made.
    std::vector<engine::Color> SphereColors(std::string_view id) const;
    const std::string& CurrentTesseract() const { return _currentTesseract; }
    const std::string& HighlightedId() const { return _highlighted; }

    TetraquarkRenderer() = default;
    TetraquarkRenderer(const TetraquarkRenderer&) = delete;

    void Update() override;
    void OnDestroy() override;

private:
    struct NodeView {
        const TetraquarkNode* node = nullptr;
        engine::Ref<engine::GameObject> go;
        engine::Ref<engine::TextMesh> label;
        std::array<engine::Ref<engine::GameObject>, 4> spheres{};
        std::vector<engine::Ref<engine::MeshRenderer>> carriers;
        std::vector<engine::Color> restColors;
        engine::Ref<engine::GameObject> halo;
    };
    struct FlashCarrier {
        engine::Ref<engine::MeshRenderer> carrier;
        engine::Color rest;
    };

    void BuildAll(const TetraquarkDatabase& db);
    void BuildNode(const TetraquarkNode& node);
    void ApplyVisibility();
    void ApplyTint();
    void PlaceLabel(NodeView& v);
    NodeView* ViewOf(std::string_view id);
    const NodeView* ViewOf(std::string_view id) const;
    void EndFlash();
    engine::Routine Flash(engine::Color color, float duration);

    std::shared_ptr<const std::vector<TetraquarkNode>> _nodes;  // kept once built
    std::vector<NodeView> _views;                               // in build order
    std::map<std::string, std::size_t, std::less<>> _viewOf;
    bool _built = false;
    std::string _highlighted;
    bool _showCurrentOnly = false;
    std::string _currentTesseract = "T1";
    std::optional<std::string> _pinnedTesseract;
    std::optional<std::set<std::string>> _visibleTesseracts;
    std::array<bool, 5> _levelVisible{true, true, true, true, true};
    engine::RoutineHandle _flash;
    std::vector<FlashCarrier> _flashCarriers;
    engine::Ref<TetraquarkProjector> _subscribed;
};

}  // namespace museum
