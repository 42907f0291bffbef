/*
 * Projects flat kites and sides onto the hat's current surface and turns them into meshes,
 * colliders and text. Init only copies a definition; Rebuild must follow it, because it reads
 * those coordinates, asks HatFactor for surface points, lifts them toward the viewer and then
 * updates material and collider. Triangles are rewritten only when the mesh layout changes, while
 * positions, normals and bounds are rewritten on each rebuild. Labels take another path:
 * RefreshText settles the string and SetShown creates, updates or hides the object that displays
 * it.
 */
#include "rooms/tilings/hat/hat_pieces.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/tilings/hat/hat_click_target.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/penrose/geometry/prism_geometry.hpp"
#include "rooms/tilings/penrose/tiles/label_placement.hpp"

namespace museum::RizezOvorido {

namespace {

using engine::Vector3;

// A unit vector, or `fallback` when the vector is too short to have a direction.
Vector3 UnitOr(const Vector3& v, const Vector3& fallback) {
    // The limit applies to the squared length, so vectors shorter than about 0.00003 use the
    // fallback. This covers directions that cancel when summed, where normalizing would have
    // nothing to work with.
    return engine::SqrMagnitude(v) <= 1e-9f ? fallback : engine::Normalized(v);
}

// A missing renderer or a null material leaves the object as it is, and a material already in
// place is not assigned again.
void PutMaterial(engine::GameObject* go, const std::shared_ptr<engine::Material>& m) {
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    if (renderer && m && renderer->sharedMaterial() != m) renderer->setSharedMaterial(m);
}

std::shared_ptr<engine::Mesh> FilterMesh(engine::GameObject* go) {
    auto* filter = go->GetComponent<engine::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

// A new mesh of that name for the object's filter (one is added when missing).
std::shared_ptr<engine::Mesh> MakeMesh(engine::GameObject* go, const std::string& name) {
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) filter = go->AddComponent<engine::MeshFilter>();
    auto mesh = std::make_shared<engine::Mesh>(name);
    mesh->MarkDynamic();
    filter->setMesh(mesh);
    return mesh;
}

}  // namespace

std::string EnumName(ColorRole role) {
    switch (role) {
        case ColorRole::HexFill: return "HexFill";
        case ColorRole::HexOutline: return "HexOutline";
        case ColorRole::KiteEdge: return "KiteEdge";
        case ColorRole::HatContour: return "HatContour";
    }
    // A value outside the enumeration, possible through a cast, is shown as its number.
    return std::to_string(static_cast<int>(role));
}

std::string EnumName(HatLabel::Kind kind) {
    switch (kind) {
        case HatLabel::Kind::NoteName: return "NoteName";
        case HatLabel::Kind::SegmentType: return "SegmentType";
        case HatLabel::Kind::HexagonName: return "HexagonName";
        case HatLabel::Kind::LevelTitle: return "LevelTitle";
        case HatLabel::Kind::Operation: return "Operation";
    }
    return std::to_string(static_cast<int>(kind));
}

// --- kites ---------------------------------------------------------------------------------

void HatKite::Init(const KiteDef& def) {
    level = def.level;
    hexagon = def.hexagon;
    index = def.index;
    for (std::size_t i = 0; i < 4; ++i) {
        cornersX[i] = def.corners[i].x;
        cornersY[i] = def.corners[i].y;
    }
}

// Adopts a mesh already on the object before making one. The topology is then unknown, and -1
// forces the next build to write triangles as well as vertices.
void HatKite::TakeMesh() {
    if (mesh_) return;
    mesh_ = FilterMesh(gameObject());
    if (!mesh_) mesh_ = MakeMesh(gameObject(), engine::Format("HatKite_L{0}_H{1}_{2}", level, hexagon, index));
    topology_ = -1;
}

// The mesh must be filled before UpdateCollider runs, since that call hands the same mesh to the
// collider.
void HatKite::Rebuild(const HatFactor& f) {
    TakeMesh();
    const float off = f.LevelOffset(level);
    if (f.IsCurvedProjection())
        BuildGrid(f, off);
    else
        BuildPrism(f, off);
    ApplyMaterial(f);
    UpdateCollider(f);
}

// Each corner is lifted along its own direction toward the viewer; the summed directions become
// the hint that WriteBoxMesh receives along with the thickness.
void HatKite::BuildPrism(const HatFactor& f, float off) {
    Vector3 sum(0);
    for (std::size_t i = 0; i < 4; ++i) {
        Vector3 toward;
        const Vector3 p = f.ProjectFlat(cornersX[i], cornersY[i], toward);
        outer_[i] = p + toward * off;
        sum += toward;
    }
    const Vector3 hint = UnitOr(sum, engine::Vec3::up);
    RizezOvoridoPrismGeometry::WriteBoxMesh(outer_, RizezOvoridoPrismGeometry::IdentityAffine, 0,
                                            f.kiteThickness * f.LengthScale(), positions_, normals_, hint);
    // UVs and triangles are written once for the prism and again after a switch from the grid or
    // when the vertex count does not match. Vertices go in before the triangles that index them.
    if (topology_ != 0 || mesh_->vertexCount() != RizezOvoridoPrismGeometry::VertCount) {
        mesh_->Clear();
        mesh_->SetVertices(positions_);
        mesh_->setUVs(0, RizezOvoridoPrismGeometry::BuildUVTemplate());
        mesh_->setTriangles(RizezOvoridoPrismGeometry::BuildTriangleTemplate());
        topology_ = 0;
    }
    mesh_->SetVertices(positions_);
    mesh_->SetNormals(normals_);
    mesh_->RecalculateBounds();
}

void HatKite::BuildGrid(const HatFactor& f, float off) {
    // The lower limit also keeps the grid's topology value apart from 0, which means prism. At the
    // upper limit a kite has 169 vertices and 1728 triangle indices.
    const int n = std::clamp(f.curvedKiteGrid, 2, 12);
    const std::size_t count = static_cast<std::size_t>((n + 1) * (n + 1));
    if (topology_ != n || gridPositions_.size() != count || gridNormals_.size() != count) {
        gridPositions_.assign(count, Vector3(0));
        gridNormals_.assign(count, engine::Vec3::up);
        std::vector<engine::Vector2> uv(count);
        std::vector<int> triangles;
        // Each cell needs two triangles on each of two sides, so 12 indices.
        triangles.reserve(static_cast<std::size_t>(12 * n * n));
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                uv[static_cast<std::size_t>(i * (n + 1) + j)] = {static_cast<float>(j) / n, static_cast<float>(i) / n};
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                // Vertices are stored row by row with n + 1 in each row. For n = 2, the cell at
                // row 0, column 1 has corners 1, 2, 4 and 5.
                const int q00 = i * (n + 1) + j, q01 = q00 + 1, q10 = q00 + n + 1, q11 = q10 + 1;
                // Both sides: the surface is seen from inside and, through the hat's gaps, from behind.
                triangles.insert(triangles.end(), {q00, q01, q11, q00, q11, q10, q00, q11, q01, q00, q10, q11});
            }
        mesh_->Clear();
        // These positions may be placeholders; they are only needed so the triangles have vertices
        // to refer to. The loop below computes the real ones.
        mesh_->SetVertices(gridPositions_);
        mesh_->setUVs(0, std::move(uv));
        mesh_->setTriangles(std::move(triangles));
        topology_ = n;
    }
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const double b = static_cast<double>(i) / n, d = static_cast<double>(j) / n;
            // Bilinear weights that sum to 1. They give corners 0, 1, 2 and 3 at (b, d) = (0,0),
            // (0,1), (1,1) and (1,0), so the kite's outline is kept; in the middle each weight is
            // 0.25.
            const double w0 = (1 - b) * (1 - d), w1 = (1 - b) * d, w2 = b * d, w3 = b * (1 - d);
            const double x = w0 * cornersX[0] + w1 * cornersX[1] + w2 * cornersX[2] + w3 * cornersX[3];
            const double y = w0 * cornersY[0] + w1 * cornersY[1] + w2 * cornersY[2] + w3 * cornersY[3];
            Vector3 toward;
            // The blend is done in flat coordinates and each point is projected separately.
            // Blending four projected corners instead would not follow the curved surface between
            // them.
            const Vector3 p = f.ProjectFlat(x, y, toward);
            const std::size_t k = static_cast<std::size_t>(i * (n + 1) + j);
            gridPositions_[k] = p + toward * off;
            // Both faces of the grid share these vertices, so the back triangles use the same
            // viewer-facing normals.
            gridNormals_[k] = toward;
        }
    mesh_->SetVertices(gridPositions_);
    mesh_->SetNormals(gridNormals_);
    mesh_->RecalculateBounds();
}

// Averages in flat coordinates before projecting, so the centre lands on the surface even when it
// is curved.
engine::Vector3 HatKite::WorldCentre(const HatFactor& f, float extraLift) const {
    double x = 0, y = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        x += cornersX[i];
        y += cornersY[i];
    }
    return f.WorldPoint(x / 4, y / 4, level, extraLift);
}

void HatKite::ApplyMaterial(const HatFactor& f) {
    // The override wins over the role's material for as long as it is set.
    PutMaterial(gameObject(), overrideMat ? overrideMat : f.MaterialFor(role, f.LevelLit(level), level));
}

// Finds or adds the collider and click target on first use, then refreshes the target's link and
// level on every call.
void HatKite::UpdateCollider(const HatFactor& f) {
    if (!collider_) {
        auto* c = GetComponent<engine::MeshCollider>();
        collider_ = c ? c : gameObject()->AddComponent<engine::MeshCollider>();
    }
    if (!target_) {
        auto* t = GetComponent<HatClickTarget>();
        target_ = t ? t : gameObject()->AddComponent<HatClickTarget>();
    }
    target_->kite = this;
    target_->level = level;
    const bool clickable = f.ClickableLevel(level);
    if (clickable) {
        // The mesh object stays the same while its vertices change, so it is taken away first to
        // make the second call a change of mesh for the collider.
        collider_->setSharedMesh(nullptr);
        collider_->setSharedMesh(mesh_);
    }
    if (collider_->enabled() != clickable) collider_->setEnabled(clickable);
}

// Switches clicking without a rebuild. Before the first rebuild the cached collider is empty, so
// the component is looked up; if there is none, nothing happens.
void HatKite::SetClickable(bool on) {
    engine::MeshCollider* c = collider_.get();
    if (!c) c = GetComponent<engine::MeshCollider>();
    if (!c) return;
    // While the level was off, rebuilds did not pass on the new shape, so the mesh is given again
    // before enabling. A collider already on needs nothing.
    if (on && !c->enabled() && mesh_) {
        c->setSharedMesh(nullptr);
        c->setSharedMesh(mesh_);
    }
    if (c->enabled() != on) c->setEnabled(on);
}

// --- sides ---------------------------------------------------------------------------------

void HatSegment::Init(const SegmentDef& d) {
    level = d.level;
    order = d.order;
    contourRole = d.role;
    kind = d.kind;
    hexagon = d.hexagon;
    edge = d.edge;
    basePc = d.basePc;
    // Stored as float; quarter-tone values such as 7.5 are represented exactly.
    delta = static_cast<float>(d.delta);
    pc = static_cast<float>(d.pc);
    noteLabel = d.label;
    opText = d.op;
    kiteOrder = d.kiteOrder;
    ax = d.a.x;
    ay = d.a.y;
    bx = d.b.x;
    by = d.b.y;
}

double HatSegment::FlatLength() const { return std::hypot(bx - ax, by - ay); }

// Kites use the level offset alone, so a positive segmentLift places the sides in front of the
// kites of their own level.
float HatSegment::Lift(const HatFactor& f) const { return f.LevelOffset(level) + f.segmentLift * f.LengthScale(); }

int HatSegment::PiecesFor(const HatFactor& f) const {
    if (!f.IsCurvedProjection()) return 1;
    // A side of length 2 with a piece length of 0.3 gives 6.67, rounded up to 7. The divisor is at
    // least 0.05, so even a zero setting stays finite: length 2 then gives 40 pieces, the maximum.
    const double q = FlatLength() / std::max(static_cast<double>(f.curvedSegmentPieceFlatLength), 0.05);
    // A non-finite setting could make the quotient NaN, which must not reach the integer cast.
    if (!std::isfinite(q)) return 1;
    return static_cast<int>(std::clamp(std::ceil(q), 1.0, static_cast<double>(MaxPieces)));
}

// Afterwards the arrays match the piece count, with one centre and two ribbon vertices per point.
// Rebuild relies on this before writing by index, so it calls this first.
void HatSegment::EnsureMesh(int pieces) {
    if (!mesh_) {
        mesh_ = FilterMesh(gameObject());
        if (!mesh_) mesh_ = MakeMesh(gameObject(), engine::Format("HatSeg_L{0}_{1}", level, order));
        // A newly taken mesh may hold other triangles; -1 matches no piece count and forces them
        // to be rewritten.
        pieces_ = -1;
    }
    if (pieces == pieces_) return;
    const std::size_t points = static_cast<std::size_t>(pieces + 1);
    if (ribbon_.size() != 2 * points) {
        ribbon_.assign(2 * points, Vector3(0));
        ribbonNormals_.assign(2 * points, engine::Vec3::up);
        centre_.assign(points, Vector3(0));
    }
    std::vector<int> triangles;
    triangles.reserve(static_cast<std::size_t>(12 * pieces));
    for (int k = 0; k < pieces; ++k) {
        const int c = 2 * k;
        // Vertices c and c + 1 are the two edges at the piece's start, c + 2 and c + 3 those at
        // its end. Piece 1 uses 2, 3, 4 and 5, sharing 2 and 3 with piece 0, so no gap opens at
        // the joint. The last two triangles repeat the first two with reversed winding.
        triangles.insert(triangles.end(), {c, c + 1, c + 3, c, c + 3, c + 2, c, c + 3, c + 1, c, c + 2, c + 3});
    }
    mesh_->Clear();
    mesh_->SetVertices(ribbon_);
    mesh_->setTriangles(std::move(triangles));
    pieces_ = pieces;
}

void HatSegment::WorldEnds(const HatFactor& f, Vector3& a, Vector3& b, Vector3& toward) const {
    const float lift = Lift(f);
    Vector3 ta, tb;
    a = f.ProjectFlat(ax, ay, ta);
    b = f.ProjectFlat(bx, by, tb);
    a += ta * lift;
    b += tb * lift;
    // The sum points midway between the two ends' directions; up stands in when they cancel out.
    toward = UnitOr(ta + tb, engine::Vec3::up);
}

Vector3 HatSegment::PointAlong(const HatFactor& f, float u, bool rev, Vector3& toward) const {
    // With rev set, u = 0.25 becomes t = 0.75. Values outside 0 to 1 stop at the ends of the side.
    const double t = std::clamp(static_cast<double>(rev ? 1 - u : u), 0.0, 1.0);
    const Vector3 p = f.ProjectFlat(ax + (bx - ax) * t, ay + (by - ay) * t, toward);
    return p + toward * Lift(f);
}

// Removes from each inner centre point its part along the chord; what remains is the distance to
// the chord. It reads centre_, so it is meaningful only after Rebuild has filled that array for
// the same ends.
float HatSegment::MaxDeviationFromChord(const Vector3& a, const Vector3& b, int pieces) const {
    const Vector3 chord = b - a;
    const float length = engine::Magnitude(chord);
    if (pieces <= 1 || length < 1e-6f) return 0;
    const Vector3 dir = chord / length;
    float worst = 0;
    for (int i = 1; i < pieces && static_cast<std::size_t>(i) < centre_.size(); ++i) {
        const Vector3 v = centre_[static_cast<std::size_t>(i)] - a;
        worst = std::max(worst, engine::Magnitude(v - dir * engine::Dot(v, dir)));
    }
    return worst;
}

void HatSegment::Rebuild(const HatFactor& f) {
    const int pieces = PiecesFor(f);
    EnsureMesh(pieces);
    Vector3 a, b, toward;
    WorldEnds(f, a, b, toward);
    // A single straight piece reuses the ends already projected and lifted by WorldEnds.
    if (pieces == 1) {
        centre_[0] = a;
        centre_[1] = b;
    } else {
        const float lift = Lift(f);
        for (int i = 0; i <= pieces; ++i) {
            const double t = static_cast<double>(i) / pieces;
            Vector3 pointToward;
            const Vector3 p = f.ProjectFlat(ax + (bx - ax) * t, ay + (by - ay) * t, pointToward);
            centre_[static_cast<std::size_t>(i)] = p + pointToward * lift;
        }
    }
    // Half the width, because the two edges lie this far on either side of the centre line.
    const float w = f.segmentWidth * f.LengthScale() * 0.5f;
    for (int j = 0; j <= pieces; ++j) {
        // The direction at an inner point runs from its previous to its next neighbour, which
        // smooths the joints. At the ends the clamped indices leave a one-sided difference: point
        // 0 uses point 1 minus point 0.
        const Vector3 d = centre_[static_cast<std::size_t>(std::min(j + 1, pieces))] -
                          centre_[static_cast<std::size_t>(std::max(j - 1, 0))];
        const Vector3 cross = engine::Cross(d, toward);
        // When the direction is zero or parallel to toward, the cross product gives no sideways
        // direction; the ribbon then narrows to nothing at that point instead of being normalized
        // from almost zero.
        const Vector3 side = engine::SqrMagnitude(cross) <= 1e-12f ? Vector3(0) : engine::Normalized(cross) * w;
        const Vector3& c = centre_[static_cast<std::size_t>(j)];
        ribbon_[static_cast<std::size_t>(2 * j)] = c - side;
        ribbon_[static_cast<std::size_t>(2 * j + 1)] = c + side;
        ribbonNormals_[static_cast<std::size_t>(2 * j)] = toward;
        ribbonNormals_[static_cast<std::size_t>(2 * j + 1)] = toward;
    }
    mesh_->SetVertices(ribbon_);
    mesh_->SetNormals(ribbonNormals_);
    mesh_->RecalculateBounds();
    ApplyMaterial(f);
    // The deviation is measured last because it needs the finished centre line.
    UpdateCollider(f, a, b, toward, MaxDeviationFromChord(a, b, pieces));
}

void HatSegment::ApplyMaterial(const HatFactor& f) {
    PutMaterial(gameObject(), overrideMat ? overrideMat : f.MaterialFor(role, f.LevelLit(level), level));
}

void HatSegment::UpdateCollider(const HatFactor& f, const Vector3& a, const Vector3& b, const Vector3& toward,
                                float deviation) {
    if (!click_) {
        // An existing child named Click is reused, so repeated rebuilds do not add more boxes.
        engine::Transform* found = transform()->Find("Click");
        click_ = found ? found : engine::GameObject::Create("Click", transform())->transform();
    }
    engine::GameObject* child = click_->gameObject();
    if (!box_) {
        auto* box = child->GetComponent<engine::BoxCollider>();
        box_ = box ? box : child->AddComponent<engine::BoxCollider>();
    }
    if (!target_) {
        auto* t = child->GetComponent<HatClickTarget>();
        target_ = t ? t : child->AddComponent<HatClickTarget>();
    }
    target_->segment = this;
    target_->level = level;
    const Vector3 chord = b - a;
    const float length = engine::Magnitude(chord);
    // Without a usable chord there is no direction to turn to, so the box keeps its previous
    // placement and size.
    if (length > 1e-6f) {
        // The rotation sets the box's z axis along the chord and its y axis toward the viewer,
        // which is why the size below lists width, thickness and length in that order.
        click_->setPositionAndRotation((a + b) * 0.5f, engine::LookRotation(chord / length, toward));
        click_->setLocalScale({1, 1, 1});
        const float s = f.LengthScale();
        box_->setCenter(Vector3(0));
        // The box is centred on the straight chord while the side may bow away from it, so it
        // grows by the deviation on both sides. A scaled width below 0.05 with a deviation of 0.1
        // gives 0.05 + 0.2 = 0.25.
        box_->setSize({std::max(f.segmentClickWidth * s, 0.05f) + 2 * deviation,
                       std::max(f.segmentClickThickness * s, 0.05f) + 2 * deviation, length});
    }
    const bool clickable = f.ClickableLevel(level);
    if (box_->enabled() != clickable) box_->setEnabled(clickable);
}

void HatSegment::SetClickable(bool on) {
    // The box may not be cached before the first rebuild, so it is looked up on the child. Unlike
    // a kite's mesh collider it needs no refresh when switched on: UpdateCollider sizes it even
    // while it is off.
    if (!box_)
        if (engine::Transform* child = transform()->Find("Click")) box_ = child->gameObject()->GetComponent<engine::BoxCollider>();
    if (engine::BoxCollider* box = box_.get(); box && box->enabled() != on) box->setEnabled(on);
}

// --- labels --------------------------------------------------------------------------------

void HatLabel::RefreshText(NoteNotation notation, bool flatGlyphAvailable) {
    // Stays empty for the other kinds and for labels without a source string, and their text is
    // then left as it was set.
    std::optional<std::string> next;
    if (kind == Kind::NoteName && !ilvaneLabel.empty())
        next = HatGeometry::NoteText(notation, ilvaneLabel, pc, flatGlyphAvailable);
    else if (kind == Kind::Operation && !opText.empty())
        next = flatGlyphAvailable ? opText : HatGeometry::FlatsAsB(opText);
    if (next && *next != text) text = std::move(*next);
    // If no text component exists yet, only the stored string changes; SetShown passes it on when
    // it creates one.
    if (engine::TextMesh* t = textMesh_.get(); t && t->text() != text) t->setText(text);
}

void HatLabel::SetShown(bool on, float size) {
    engine::TextMesh* t = textMesh_.get();
    // Hiding comes before creation, so a label that has never been shown has no text child made
    // for it here.
    if (!on) {
        if (t && t->gameObject()->activeSelf()) t->gameObject()->SetActive(false);
        return;
    }
    if (!t) {
        engine::GameObject* child = engine::GameObject::Create("Text", transform());
        RizezOvoridoLabelPlacement::MakeNeverClickable(child);
        t = child->AddComponent<engine::TextMesh>();
        if (std::shared_ptr<engine::Font> font = HatFactor::TextFont()) t->setFont(std::move(font));
        t->anchor = engine::TextAnchor::MiddleCenter;
        t->alignment = engine::TextAlignment::Center;
        t->color = engine::Color::white();
        textMesh_ = t;
    }
    // The string is public and may have changed since the last showing, so it is compared again
    // here.
    if (t->text() != text) t->setText(text);
    // The font size is ten times the requested size: 0.3 becomes 3.
    const float want = size * 10;
    // The tolerance is relative, about 0.000003 at a font size of 3, so rounding noise does not
    // rewrite the size on every call.
    if (std::fabs(t->fontSize - want) > std::max(1e-6f * std::fabs(want), std::numeric_limits<float>::epsilon()))
        t->fontSize = want;
    // Activated last, once the text and size are up to date.
    if (!t->gameObject()->activeSelf()) t->gameObject()->SetActive(true);
}

}  // namespace museum::RizezOvorido
