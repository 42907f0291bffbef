#include "rooms/chordgraph/edge_face_renderer.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/chordgraph/tetraquark_chords.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"

namespace museum {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr std::array<int, 12> kQuadTriangles{0, 1, 2, 0, 2, 3, 0, 2, 1, 0, 3, 2};

Color WithAlpha(const Color& c, float a) { return Color(c.r, c.g, c.b, a); }

std::string Joined(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& t : s) out += (out.empty() ? "" : ",") + t;
    return out;
}

// A material of the first of these shaders that exists, else the engine's default.
std::shared_ptr<engine::Material> MaterialOn(std::initializer_list<const char*> shaders) {
    for (const char* name : shaders)
        if (const engine::Shader* s = engine::Shader::Find(name)) return std::make_shared<engine::Material>(s);
    return std::make_shared<engine::Material>(engine::Shader::Default());
}

}  // namespace

// ---- small rules ----------------------------------------------------------------------------

std::string EdgeFaceRenderer::EdgeKey(std::string_view a, std::string_view b, std::string_view tesseract) {
    const bool aFirst = a.compare(b) <= 0;
    const std::string_view lo = aFirst ? a : b, hi = aFirst ? b : a;
    std::string key;
    key.reserve(lo.size() + hi.size() + tesseract.size() + 2);
    key.append(lo).append("|").append(hi).append("|").append(tesseract);
    return key;
}

std::string EdgeFaceRenderer::DirectionToAxis(std::string_view direction) {
    if (direction.empty()) return "X";
    switch (direction[0]) {
        case 'W': return "W";
        case 'Y': return "Y";
        case 'Z': return "Z";
        default: return "X";
    }
}

int EdgeFaceRenderer::CornerCode(std::span<const float> coord4D) {
    int code = 0;
    for (std::size_t i = 0; i < coord4D.size() && i < 4; ++i)
        if (coord4D[i] > 0) code |= 1 << i;
    return code;
}

std::map<int, std::string> EdgeFaceRenderer::BuildNodeBitsMap(const TetraquarkDatabase& db, std::string_view tesseract) {
    std::map<int, std::string> map;
    for (const TetraquarkNode& n : db.Nodes())
        for (const TetraquarkMembership& m : n.memberships)
            if (m.tesseract == tesseract) map[CornerCode(m.coord4D)] = n.id;
    return map;
}

std::vector<int> EdgeFaceRenderer::EnumerateFixedCombos(int freeBits) {
    std::vector<int> combos{0};
    for (int i = 0; i < 4; ++i) {
        if (!(freeBits & (1 << i))) continue;
        const std::size_t before = combos.size();
        for (std::size_t k = 0; k < before; ++k) combos.push_back(combos[k] | (1 << i));
    }
    return combos;
}

Vector3 EdgeFaceRenderer::GetCoord3D(std::string_view nodeId, std::string_view tesseract) const {
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    const TetraquarkNode* n = db ? db->GetNode(nodeId) : nullptr;
    const TetraquarkProjector* p = TetraquarkProjector::Instance;
    if (!n || !p) return {0, 0, 0};
    if (const TetraquarkMembership* m = n->GetMembership(tesseract)) return p->ProjectTo3DForTesseract(m->coord4D, tesseract);
    // Drawn where it stands in its first tesseract.
    if (!n->memberships.empty())
        return p->ProjectTo3DForTesseract(n->memberships.front().coord4D, n->memberships.front().tesseract);
    return {0, 0, 0};
}

Color EdgeFaceRenderer::AxisBaseColor(std::string_view axis) const {
    if (axis == "X") return colorX;
    if (axis == "Y") return colorY;
    if (axis == "Z") return colorZ;
    if (axis == "W") return colorW;
    return colorGray;
}

Color EdgeFaceRenderer::GetAxisColor(std::string_view axis, std::string_view edgeTesseract, bool neighbourEdge) const {
    if (edgeTesseract != _currentTesseract) return WithAlpha(colorGray, 0.25f);
    const Color c = AxisBaseColor(axis);
    return neighbourEdge ? c : WithAlpha(c, 0.45f);
}

Color EdgeFaceRenderer::FaceAxisIndexColor(int axis) const {
    switch (axis) {
        case 0: return colorFaceX;
        case 1: return colorFaceY;
        case 2: return colorFaceZ;
        case 3: return colorFaceW;
        default: return colorGray;
    }
}

bool EdgeFaceRenderer::FilterShows(const std::string& tesseract) const {
    return !_visibleFilter || _visibleFilter->count(tesseract) > 0;
}

// ---- materials and lines ----------------------------------------------------------------------

std::shared_ptr<engine::Material> EdgeFaceRenderer::LineMaterial() const {
    return edgeMaterial ? edgeMaterial : MaterialOn({"Lines/Default"});
}

std::shared_ptr<engine::Material> EdgeFaceRenderer::FaceBaseMaterial() {
    if (faceMaterial) return faceMaterial;
    if (!_madeFaceMaterial) _madeFaceMaterial = MaterialOn({"Unlit/Transparent Vertex Color", "Particles/Unlit", "Standard"});
    return _madeFaceMaterial;
}

std::shared_ptr<engine::Material> EdgeFaceRenderer::LevelBaseMaterial() {
    if (levelMaterial) return levelMaterial;
    if (faceMaterial) return faceMaterial;
    if (!_madeLevelMaterial) _madeLevelMaterial = MaterialOn({"Lines/Default", "Particles/Unlit", "Standard"});
    return _madeLevelMaterial;
}

engine::LineRenderer* EdgeFaceRenderer::MakeLine(const std::string& name, engine::Transform* parent, float width,
                                                 const Color& c) {
    GameObject* go = GameObject::Create(name, parent);
    auto* lr = go->AddComponent<engine::LineRenderer>();
    lr->useWorldSpace = true;
    lr->setPositionCount(2);
    lr->setStartWidth(width);
    lr->setEndWidth(width);
    lr->setSharedMaterial(LineMaterial());
    lr->setStartColor(c);
    lr->setEndColor(c);
    return lr;
}

void EdgeFaceRenderer::SetLine(engine::LineRenderer* lr, const Vector3& a, const Vector3& b) {
    lr->SetPosition(0, a);
    lr->SetPosition(1, b);
}

// ---- lifecycle and build ------------------------------------------------------------------------

void EdgeFaceRenderer::Update() {
    // Once built, nothing more happens here: the rest is driven by events and setters.
    if (_built) return;
    if (!TetraquarkDatabase::Loaded() || !TetraquarkProjector::Instance) return;
    BuildAll();
    _built = true;
    UpdateAllEdgeColors();
    TetraquarkProjector::Instance->OnProjectionChanged.add(this, &EdgeFaceRenderer::RepositionAll);
    _subscribed = TetraquarkProjector::Instance;
}

void EdgeFaceRenderer::OnDestroy() {
    if (TetraquarkProjector* p = _subscribed.get()) p->OnProjectionChanged.remove(this, &EdgeFaceRenderer::RepositionAll);
}

void EdgeFaceRenderer::BuildAll() {
    const TetraquarkDatabase& db = *TetraquarkDatabase::Loaded();
    _nodes = db.NodeList();
    std::set<std::string> seen;
    for (const TetraquarkNode& n : *_nodes)
        for (const TetraquarkMembership& m : n.memberships)
            for (int d = 0; d < 8; ++d) {
                const std::optional<std::string>& other = m.neighbors[d];
                if (!other || other->empty()) continue;
                std::string key = EdgeKey(n.id, *other, m.tesseract);
                if (!seen.insert(key).second) continue;
                CreateEdge(key, n.id, *other, m.tesseract, DirectionToAxis(tetraquark::kDirections[d]));
            }
    BuildFaces();
    BuildLevelSurfaces();
}

void EdgeFaceRenderer::CreateEdge(const std::string& key, const std::string& a, const std::string& b,
                                  const std::string& tesseract, const std::string& axis) {
    engine::LineRenderer* lr = MakeLine("Edge_" + key, transform(), edgeThickness, colorGray);
    SetLine(lr, GetCoord3D(a, tesseract), GetCoord3D(b, tesseract));
    lr->setEnabled(showEdges);
    _edgeKeys.push_back(key);
    _edges[key] = Edge{lr, EdgeData{a, b, tesseract, axis}};
}

void EdgeFaceRenderer::BuildFaces() {
    GameObject* root = GameObject::Create("Faces", transform());
    _facesRoot = root;
    const TetraquarkDatabase& db = *TetraquarkDatabase::Loaded();
    static constexpr std::array<std::array<int, 2>, 6> kPairs{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
    for (std::string_view t : tetraquark::kTesseracts) {
        const std::string tess(t);
        const std::map<int, std::string> map = BuildNodeBitsMap(db, tess);
        if (map.size() < 4) continue;
        for (const auto& [a, b] : kPairs) {
            const int A = 1 << a, B = 1 << b;
            const Color ca = FaceAxisIndexColor(a), cb = FaceAxisIndexColor(b);
            const Color mid = ca + (cb - ca) * 0.5f;
            for (int c : EnumerateFixedCombos(15 & ~A & ~B)) {
                auto at = [&](int code) { return map.find(code); };
                if (at(c) == map.end() || at(c + A) == map.end() || at(c + A + B) == map.end() || at(c + B) == map.end())
                    continue;
                _faces.push_back(CreateFace(tess, {map.at(c), map.at(c + A), map.at(c + A + B), map.at(c + B)},
                                            {mid, ca, mid, cb}));
            }
        }
    }
    UpdateFaceVisibility();
}

EdgeFaceRenderer::FaceData EdgeFaceRenderer::CreateFace(const std::string& tesseract, const std::array<std::string, 4>& ids,
                                                        const std::array<Color, 4>& colors) {
    GameObject* go = GameObject::Create("Face_" + tesseract, _facesRoot->transform());
    go->transform()->setPosition({0, 0, 0});
    go->transform()->setRotation(engine::Quaternion(1, 0, 0, 0));
    go->transform()->setLocalScale(Vector3(1));
    auto mesh = std::make_shared<engine::Mesh>("Face_" + tesseract);
    mesh->MarkDynamic();
    std::vector<Vector3> v;
    std::vector<Color> c;
    for (int i = 0; i < 4; ++i) {
        v.push_back(GetCoord3D(ids[i], tesseract));
        c.push_back(WithAlpha(colors[i], faceAlpha));
    }
    mesh->setVertices(std::move(v));
    mesh->setTriangles(std::vector<int>(kQuadTriangles.begin(), kQuadTriangles.end()));
    mesh->setColors(std::move(c));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    auto* mf = go->AddComponent<engine::MeshFilter>();
    mf->setMesh(mesh);
    auto* mr = go->AddComponent<engine::MeshRenderer>();
    auto own = FaceBaseMaterial()->Copy();
    own->setColor(Color(1, 1, 1, 1));
    mr->setSharedMaterial(own);
    return FaceData{go, mf, tesseract, ids[0], ids[1], ids[2], ids[3], colors[0], colors[1], colors[2], colors[3]};
}

// ---- refreshes ------------------------------------------------------------------------------------

void EdgeFaceRenderer::RefreshAll() {
    UpdateAllEdgeColors();
    UpdateFaceVisibility();
    UpdateLevelVisibility();
}

void EdgeFaceRenderer::UpdateAllEdgeColors() {
    _neighbourSet.clear();
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    if (const TetraquarkNode* cur = db && !_currentNodeId.empty() ? db->GetNode(_currentNodeId) : nullptr)
        for (const TetraquarkMembership& m : cur->memberships)
            if (m.tesseract == _currentTesseract)
                for (const auto& n : m.neighbors)
                    if (n && !n->empty()) _neighbourSet.insert(*n);
    std::optional<std::string> edgeFilter = _pinnedTesseract;
    if (!edgeFilter && _showCurrentOnly) edgeFilter = _currentTesseract;
    for (const std::string& key : _edgeKeys) {
        Edge& e = _edges[key];
        engine::LineRenderer* lr = e.lr.get();
        if (!lr) continue;
        const EdgeData& d = e.data;
        const bool visible = showEdges && (_visibleFilter ? _visibleFilter->count(d.tesseract) > 0
                                                          : !edgeFilter || d.tesseract == *edgeFilter);
        lr->setEnabled(visible);
        if (!visible) continue;
        const bool neighbour = d.tesseract == _currentTesseract &&
                               (_currentNodeId == d.nodeA || _currentNodeId == d.nodeB) &&
                               (_neighbourSet.count(d.nodeA) || _neighbourSet.count(d.nodeB));
        auto traced = _pathHighlights.find(key);
        const Color c = traced != _pathHighlights.end() ? traced->second : GetAxisColor(d.axis, d.tesseract, neighbour);
        lr->setStartColor(c);
        lr->setEndColor(c);
    }
}

void EdgeFaceRenderer::UpdateFaceVisibility() {
    for (FaceData& f : _faces)
        if (GameObject* go = f.go.get())
            go->SetActive(showFaces && FilterShows(f.tesseract) && f.tesseract == _currentTesseract);
}

// ---- placement ------------------------------------------------------------------------------------

void EdgeFaceRenderer::RepositionAll() {
    if (!_built) return;
    for (const std::string& key : _edgeKeys) {
        const Edge& e = _edges[key];
        if (engine::LineRenderer* lr = e.lr.get())
            SetLine(lr, GetCoord3D(e.data.nodeA, e.data.tesseract), GetCoord3D(e.data.nodeB, e.data.tesseract));
    }
    RepositionFaces();
    RepositionLevelSurfaces();
    for (const TrailSeg& t : _trailSegs)
        if (engine::LineRenderer* lr = t.lr.get()) SetLine(lr, GetCoord3D(t.nodeA, t.tess), GetCoord3D(t.nodeB, t.tess));
}

void EdgeFaceRenderer::RepositionFaces() {
    for (const FaceData& f : _faces) {
        engine::MeshFilter* mf = f.mf.get();
        if (!mf) continue;
        const std::array<Vector3, 4> v{GetCoord3D(f.n00, f.tesseract), GetCoord3D(f.n10, f.tesseract),
                                       GetCoord3D(f.n11, f.tesseract), GetCoord3D(f.n01, f.tesseract)};
        engine::Mesh& mesh = *mf->mesh();
        mesh.SetVertices(v);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
    }
}

// ---- setters --------------------------------------------------------------------------------------

void EdgeFaceRenderer::SetCurrentNode(const std::string& nodeId, const std::string& tesseract) {
    _currentNodeId = nodeId;
    _currentTesseract = tesseract;
    if (_built) RefreshAll();
}

void EdgeFaceRenderer::SetCurrentTesseract(const std::string& tesseract) {
    _currentTesseract = tesseract;
    if (_built) RefreshAll();
}

void EdgeFaceRenderer::SetVisibleTesseracts(const std::set<std::string>& tesseracts) {
    _visibleFilter = tesseracts;
    engine::Debug::Log(
        engine::Format("[EdgeFaceRenderer.SetVisibleTesseracts] filter={0} _built={1}", Joined(tesseracts), _built));
    if (_built) RefreshAll();
}

void EdgeFaceRenderer::SetEdgeThickness(float width) {
    edgeThickness = width;
    for (const std::string& key : _edgeKeys)
        if (engine::LineRenderer* lr = _edges[key].lr.get()) {
            lr->setStartWidth(width);
            lr->setEndWidth(width);
        }
    UpdateLevelEdgeWidths();
}

void EdgeFaceRenderer::SetFaceAlpha(float alpha) {
    faceAlpha = alpha;
    for (const FaceData& f : _faces) {
        engine::MeshFilter* mf = f.mf.get();
        if (!mf) continue;
        const std::array<Color, 4> c{WithAlpha(f.c00, alpha), WithAlpha(f.c10, alpha), WithAlpha(f.c11, alpha),
                                     WithAlpha(f.c01, alpha)};
        mf->mesh()->SetColors(c);
    }
}

void EdgeFaceRenderer::SetEdgesVisible(bool on) {
    showEdges = on;
    if (_built) UpdateAllEdgeColors();
}

void EdgeFaceRenderer::SetFacesVisible(bool on) {
    showFaces = on;
    if (_built) UpdateFaceVisibility();
}

void EdgeFaceRenderer::SetShowCurrentOnly(bool on) {
    _pinnedTesseract.reset();
    _showCurrentOnly = on;
    if (_built) RefreshAll();
}

void EdgeFaceRenderer::SetPinnedTesseract(std::optional<std::string> tesseract) {
    _pinnedTesseract = std::move(tesseract);
    _showCurrentOnly = false;
    if (_built) RefreshAll();
}

// ---- path trace -----------------------------------------------------------------------------------

void EdgeFaceRenderer::HighlightEdge(const std::string& a, const std::string& b, const Color& color,
                                     const std::optional<std::string>& tesseract) {
    if (!_built || a.empty() || b.empty() || a == b) return;
    const std::string* found = nullptr;
    const std::string* anywhere = nullptr;
    for (const std::string& key : _edgeKeys) {
        const EdgeData& d = _edges[key].data;
        if (!((d.nodeA == a && d.nodeB == b) || (d.nodeA == b && d.nodeB == a))) continue;
        if (!anywhere) anywhere = &key;
        if (!tesseract || d.tesseract == *tesseract) {
            found = &key;
            break;
        }
    }
    if (!found) found = anywhere;
    if (found) {
        _pathHighlights[*found] = color;
        UpdateAllEdgeColors();
        return;
    }
    AddTrailSegment(a, b, tesseract ? *tesseract : _currentTesseract, color);
}

void EdgeFaceRenderer::AddTrailSegment(const std::string& a, const std::string& b, const std::string& tesseract,
                                       const Color& color) {
    if (!_trailRoot) _trailRoot = GameObject::Create("PathTrail", transform());
    engine::LineRenderer* lr = MakeLine("Trail_" + a + "_" + b, _trailRoot->transform(), edgeThickness * 1.2f, color);
    SetLine(lr, GetCoord3D(a, tesseract), GetCoord3D(b, tesseract));
    _trailSegs.push_back(TrailSeg{lr, a, b, tesseract});
}

void EdgeFaceRenderer::ClearPathTrace() {
    _pathHighlights.clear();
    for (const TrailSeg& t : _trailSegs)
        if (engine::LineRenderer* lr = t.lr.get()) engine::Destroy(lr->gameObject());
    _trailSegs.clear();
    if (_built) UpdateAllEdgeColors();
}

// ---- look-ups -------------------------------------------------------------------------------------

engine::LineRenderer* EdgeFaceRenderer::EdgeLine(const std::string& key) const {
    auto it = _edges.find(key);
    return it == _edges.end() ? nullptr : it->second.lr.get();
}

const EdgeFaceRenderer::EdgeData* EdgeFaceRenderer::EdgeDataOf(const std::string& key) const {
    auto it = _edges.find(key);
    return it == _edges.end() ? nullptr : &it->second.data;
}

}  // namespace museum
