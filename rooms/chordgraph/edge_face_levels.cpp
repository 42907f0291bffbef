// The level cross-sections of EdgeFaceRenderer: in each tesseract the corners with one, two
// and three positive coordinates, drawn as the lower tetrahedron, the octahedron (with its
// three diagonals) and the upper tetrahedron, each a translucent two-sided solid with light
// grey edge lines.
#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/tetraquark_chords.hpp"

namespace museum {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

const char* LevelName(EdgeFaceRenderer::LevelType l) {
    switch (l) {
        case EdgeFaceRenderer::LevelType::LowerTetra: return "LowerTetra";
        case EdgeFaceRenderer::LevelType::Octa: return "Octa";
        default: return "UpperTetra";
    }
}

// Every face once in each winding, so that it shows from both sides.
std::vector<int> TetraTriangles() {
    return {1, 2, 3, 1, 3, 2, 0, 2, 3, 0, 3, 2, 0, 1, 3, 0, 3, 1, 0, 1, 2, 0, 2, 1};
}

std::vector<int> OctaTriangles() {
    std::vector<int> t;
    for (int a : {0, 1})
        for (int b : {2, 3})
            for (int c : {4, 5}) t.insert(t.end(), {a, b, c, a, c, b});
    return t;
}

std::vector<int> EdgePairs(std::size_t vertices) {
    std::vector<int> p;
    for (int i = 0; i < static_cast<int>(vertices); ++i)
        for (int j = i + 1; j < static_cast<int>(vertices); ++j) p.insert(p.end(), {i, j});
    return p;
}

}  // namespace

void EdgeFaceRenderer::BuildLevelSurfaces() {
    _levelRoot = GameObject::Create("LevelSurfaces", transform());
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    if (db)
        for (std::string_view t : tetraquark::kTesseracts) {
            const std::string tess(t);
            const std::map<int, std::string> map = BuildNodeBitsMap(*db, tess);
            BuildTetraSurface(tess, LevelType::UpperTetra, UpperTetraBits, tetraColor, map);
            BuildOctaSurface(tess, octaColor, map);
            BuildTetraSurface(tess, LevelType::LowerTetra, LowerTetraBits, tetraColor, map);
        }
    UpdateLevelVisibility();
}

void EdgeFaceRenderer::BuildTetraSurface(const std::string& tesseract, LevelType level, const std::array<int, 4>& codes,
                                         const Color& color, const std::map<int, std::string>& map) {
    std::vector<std::string> ids;
    for (int c : codes) {
        auto it = map.find(c);
        if (it == map.end()) return;
        ids.push_back(it->second);
    }
    CreateLevelSurface(tesseract, level, std::move(ids), TetraTriangles(), color);
}

void EdgeFaceRenderer::BuildOctaSurface(const std::string& tesseract, const Color& color,
                                        const std::map<int, std::string>& map) {
    std::vector<std::string> ids;
    for (const auto& pair : OctaPairs)
        for (int c : pair) {
            auto it = map.find(c);
            if (it == map.end()) return;
            ids.push_back(it->second);
        }
    CreateLevelSurface(tesseract, LevelType::Octa, std::move(ids), OctaTriangles(), color);
}

void EdgeFaceRenderer::CreateLevelSurface(const std::string& tesseract, LevelType level, std::vector<std::string> ids,
                                          const std::vector<int>& triangles, const Color& color) {
    GameObject* go = GameObject::Create(engine::Format("Level_{0}_{1}", LevelName(level), tesseract), _levelRoot->transform());
    go->transform()->setPosition({0, 0, 0});
    go->transform()->setRotation(engine::Quaternion(1, 0, 0, 0));
    go->transform()->setLocalScale(Vector3(1));
    auto mesh = std::make_shared<engine::Mesh>(go->name());
    mesh->MarkDynamic();
    std::vector<Vector3> v;
    for (const std::string& id : ids) v.push_back(GetCoord3D(id, tesseract));
    mesh->setVertices(v);
    mesh->setTriangles(triangles);
    mesh->setColors(std::vector<Color>(ids.size(), Color(color.r, color.g, color.b, levelFaceAlpha)));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    auto* mf = go->AddComponent<engine::MeshFilter>();
    mf->setMesh(mesh);
    auto own = LevelBaseMaterial()->Copy();
    own->setColor(Color(1, 1, 1, 1));
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(own);

    LevelSurfaceData s;
    s.go = go;
    s.mf = mf;
    s.tesseract = tesseract;
    s.level = level;
    s.triangles = triangles;
    s.edgePairs = EdgePairs(ids.size() == 6 ? 6 : 4);
    s.faceColor = color;
    const float width = edgeThickness * levelEdgeThicknessFactor;
    for (std::size_t k = 0; k + 1 < s.edgePairs.size(); k += 2) {
        engine::LineRenderer* lr = MakeLine("LevelEdge", go->transform(), width, levelEdgeColor);
        SetLine(lr, v[s.edgePairs[k]], v[s.edgePairs[k + 1]]);
        s.edgeLRs.emplace_back(lr);
    }
    s.nodeIds = std::move(ids);
    _levelSurfaces.push_back(std::move(s));
}

void EdgeFaceRenderer::UpdateLevelVisibility() {
    for (LevelSurfaceData& s : _levelSurfaces) {
        GameObject* go = s.go.get();
        if (!go) continue;
        const bool on = s.level == LevelType::LowerTetra ? showLowerTetra
                        : s.level == LevelType::Octa     ? showOcta
                                                         : showUpperTetra;
        go->SetActive(on && s.tesseract == _currentTesseract && FilterShows(s.tesseract));
    }
}

void EdgeFaceRenderer::RepositionLevelSurfaces() {
    for (LevelSurfaceData& s : _levelSurfaces) {
        engine::MeshFilter* mf = s.mf.get();
        if (!mf) continue;
        _scratchVertices.clear();
        for (const std::string& id : s.nodeIds) _scratchVertices.push_back(GetCoord3D(id, s.tesseract));
        engine::Mesh& mesh = *mf->mesh();
        mesh.SetVertices(_scratchVertices);
        mesh.RecalculateNormals();
        mesh.RecalculateBounds();
        for (std::size_t k = 0; k < s.edgeLRs.size() && 2 * k + 1 < s.edgePairs.size(); ++k)
            if (engine::LineRenderer* lr = s.edgeLRs[k].get())
                SetLine(lr, _scratchVertices[s.edgePairs[2 * k]], _scratchVertices[s.edgePairs[2 * k + 1]]);
    }
}

void EdgeFaceRenderer::SetLevelFaceAlpha(float alpha) {
    levelFaceAlpha = alpha;
    for (LevelSurfaceData& s : _levelSurfaces) {
        engine::MeshFilter* mf = s.mf.get();
        if (!mf) continue;
        _scratchColors.assign(s.nodeIds.size(), Color(s.faceColor.r, s.faceColor.g, s.faceColor.b, alpha));
        mf->mesh()->SetColors(_scratchColors);
    }
}

void EdgeFaceRenderer::UpdateLevelEdgeWidths() {
    const float width = edgeThickness * levelEdgeThicknessFactor;
    for (LevelSurfaceData& s : _levelSurfaces)
        for (auto& e : s.edgeLRs)
            if (engine::LineRenderer* lr = e.get()) {
                lr->setStartWidth(width);
                lr->setEndWidth(width);
            }
}

void EdgeFaceRenderer::SetLowerTetraVisible(bool on) {
    showLowerTetra = on;
    if (_built) UpdateLevelVisibility();
}

void EdgeFaceRenderer::SetOctaVisible(bool on) {
    showOcta = on;
    if (_built) UpdateLevelVisibility();
}

void EdgeFaceRenderer::SetUpperTetraVisible(bool on) {
    showUpperTetra = on;
    if (_built) UpdateLevelVisibility();
}

}  // namespace museum
