#pragma once
// The pieces the hat is drawn with, each a component on its own object under its level's group:
// - HatKite: one kite of a level, a thin prism on the two planes (the room's one prism writer)
//   and a curved, double-sided grid that follows the cylinder or the sphere;
// - HatSegment: one side of a level, a flat double-sided ribbon along it, cut into pieces on the
//   curved surfaces, with a click box on its child "Click";
// - HatLabel: one text (a note name, a side type, an element's name, a level title or an
//   operation), shown by 3-D text on its child "Text", which never catches a click.
// The pieces are made once with the scene; the hat's controller rebuilds kites and sides when
// the shape changes and shows and places the labels every frame. Each piece keeps its mesh and
// vertex arrays between rebuilds: a kite's prism arrays are made once and its grid only when
// the grid size changes, a side's arrays only when its piece count changes; a collider is given
// its mesh again only while its level is clickable, and stays off (and stale) otherwise.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/tilings/hat/hat_click_target.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"

namespace engine {
class Material;
class Mesh;
class Transform;
}  // namespace engine

namespace museum::RizezOvorido {

class HatFactor;

// The role of a material a piece asks the controller for.
enum class ColorRole : std::int32_t { HexFill = 0, HexOutline = 1, KiteEdge = 2, HatContour = 3 };
std::string EnumName(ColorRole role);

class HatKite : public engine::Component {
public:
    int level = 0;
    int hexagon = 0;
    int index = 0;
    ColorRole role = ColorRole::HexFill;
    std::array<double, 4> cornersX{}, cornersY{};
    std::shared_ptr<engine::Material> overrideMat;   // a lit piece: used instead of the role's material

    void Init(const KiteDef& def);
    void Rebuild(const HatFactor& f);
    void ApplyMaterial(const HatFactor& f);
    void SetClickable(bool on);
    // The mean of the four corners on the hat's surface, `extraLift` further toward the viewer.
    engine::Vector3 WorldCentre(const HatFactor& f, float extraLift = 0) const;
    HatClickTarget* ClickTarget() const { return target_.get(); }
    // What the mesh holds: -1 not known yet, 0 the prism, N >= 2 the grid of N x N cells.
    int Topology() const { return topology_; }
    const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh_; }

private:
    void TakeMesh();
    void BuildPrism(const HatFactor& f, float off);
    void BuildGrid(const HatFactor& f, float off);
    void UpdateCollider(const HatFactor& f);

    std::shared_ptr<engine::Mesh> mesh_;
    engine::Ref<engine::MeshCollider> collider_;
    engine::Ref<HatClickTarget> target_;
    std::array<engine::Vector3, 40> positions_{}, normals_{};
    std::array<engine::Vector3, 4> outer_{};
    int topology_ = -1;
    std::vector<engine::Vector3> gridPositions_, gridNormals_;
};

class HatSegment : public engine::Component {
public:
    static constexpr int MaxPieces = 40;

    int level = 0;
    int order = 0;
    std::string contourRole;   // "hexagon", "largeKite", "kite" or "hat"
    SegKind kind = SegKind::HalfSide;
    int hexagon = 0, edge = 0;
    int basePc = 0;
    float delta = 0, pc = 0;
    std::string noteLabel, opText;
    int kiteOrder = 0;
    ColorRole role = ColorRole::HexOutline;
    double ax = 0, ay = 0, bx = 0, by = 0;
    std::shared_ptr<engine::Material> overrideMat;

    void Init(const SegmentDef& d);
    void Rebuild(const HatFactor& f);
    void ApplyMaterial(const HatFactor& f);
    void SetClickable(bool on);
    // The lifted ends and the common direction toward the viewer.
    void WorldEnds(const HatFactor& f, engine::Vector3& a, engine::Vector3& b, engine::Vector3& toward) const;
    // The lifted point at fraction u from a (from b when rev), and the direction toward the viewer there.
    engine::Vector3 PointAlong(const HatFactor& f, float u, bool rev, engine::Vector3& toward) const;
    int PiecesFor(const HatFactor& f) const;
    float MaxDeviationFromChord(const engine::Vector3& a, const engine::Vector3& b, int pieces) const;
    void EnsureMesh(int pieces);
    void UpdateCollider(const HatFactor& f, const engine::Vector3& a, const engine::Vector3& b,
                        const engine::Vector3& toward, float deviation);
    HatClickTarget* ClickTarget() const { return target_.get(); }
    int Pieces() const { return pieces_; }
    const std::shared_ptr<engine::Mesh>& Mesh() const { return mesh_; }
    engine::BoxCollider* ClickBox() const { return box_.get(); }
    double FlatLength() const;

private:
    float Lift(const HatFactor& f) const;

    std::shared_ptr<engine::Mesh> mesh_;
    engine::Ref<engine::Transform> click_;
    engine::Ref<engine::BoxCollider> box_;
    engine::Ref<HatClickTarget> target_;
    int pieces_ = -1;
    std::vector<engine::Vector3> ribbon_, ribbonNormals_, centre_;
};

class HatLabel : public engine::Component {
public:
    enum class Kind : std::int32_t { NoteName = 0, SegmentType = 1, HexagonName = 2, LevelTitle = 3, Operation = 4 };

    Kind kind = Kind::NoteName;
    int level = 0;
    double flatX = 0, flatY = 0;
    float extraLift = 0;
    std::string text;
    double inX = 0, inY = 0;   // unit direction into the labelled shape
    int offsetSteps = 0;
    std::string ilvaneLabel;   // set on a note label: its text follows the notation
    double pc = 0;
    std::string opText;        // with the flat sign

    void RefreshText(NoteNotation notation, bool flatGlyphAvailable);
    void SetShown(bool on, float size);
    const std::string& DisplayText() const { return text; }
    engine::TextMesh* TextComponent() const { return textMesh_.get(); }

private:
    engine::Ref<engine::TextMesh> textMesh_;
};
std::string EnumName(HatLabel::Kind kind);

}  // namespace museum::RizezOvorido
