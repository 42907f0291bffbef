/*
 * Turns the crop's JSON text into tile records and those into a single mesh. Parse fills the
 * records, and Build lays their corners out as separate quads, packing tile number, mask, kind and
 * lift indices into texture channels and colours. Quads share no vertices, so neighbouring tiles
 * can carry different data at the same point.
 */
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"

#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"

namespace museum::RizezOvorido {

CropFile PenroseMeshBuilder::Parse(std::string_view json) {
    CropFile crop;
    std::string error;
    if (!engine::Json::Overlay(json, crop, &error)) {
        engine::Debug::LogError("[PenroseMeshBuilder] The crop file could not be read (" + error +
                                ") — no tiles.");
        // A fresh record, so that whatever was read into crop before the failure is dropped.
        return CropFile{};
    }
    return crop;
}

std::shared_ptr<engine::Mesh> PenroseMeshBuilder::Build(const CropFile& data, float scale) {
    std::size_t built = 0;
    // Counts the usable tiles first so the arrays are sized once; the test has to match the one in
    // the loop below.
    for (const Tile& t : data.tiles) built += t.corners.size() == 4;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv0, uv1, uv2;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;
    vertices.reserve(built * 4);
    uv0.reserve(built * 4);
    uv1.reserve(built * 4);
    uv2.reserve(built * 4);
    colors.reserve(built * 4);
    triangles.reserve(built * 6);

    for (const Tile& t : data.tiles) {
        if (t.corners.size() != 4) {
            engine::Debug::LogError(engine::Format("[PenroseMeshBuilder] tile {0} has {1} corners, expected 4 — skipped.",
                                                   t.tileIndex, static_cast<int>(t.corners.size())));
            continue;
        }
        // The quad's first vertex. Skipped tiles leave no gap, so a vertex's tile has to be read
        // from channel 1, not worked out as vertex / 4.
        const int v = static_cast<int>(vertices.size());
        const engine::Color color = t.thick ? engine::Color(1, 0, 0, 1) : engine::Color(0, 0, 0, 1);
        for (int i = 0; i < 4; ++i) {
            const Corner& c = t.corners[static_cast<std::size_t>(i)];
            vertices.emplace_back(c.x * scale, 0.0f, c.y * scale);
            uv0.push_back(QuadUV[static_cast<std::size_t>(i)]);
            uv1.emplace_back(static_cast<float>(t.tileIndex), static_cast<float>(t.groupMask));
            uv2.emplace_back(static_cast<float>(c.index), 0.0f);
            colors.push_back(color);
        }
        triangles.insert(triangles.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
    }

    auto mesh = std::make_shared<engine::Mesh>(engine::Format("PenroseCropN{0}", data.generation));
    // The size is read before the vertices are moved out. 16383 quads make 65532 vertices and stay
    // at 16 bits; one more makes 65536 and switches to 32.
    mesh->setIndexFormat(vertices.size() >= 65536 ? engine::IndexFormat::UInt32 : engine::IndexFormat::UInt16);
    mesh->setVertices(std::move(vertices));
    mesh->setUVs(0, std::move(uv0));
    mesh->setUVs(1, std::move(uv1));
    mesh->setUVs(2, std::move(uv2));
    mesh->setColors(std::move(colors));
    mesh->setTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    // The mesh is flat; the relief lifts its corners by their index (channel 2) when drawn.
    engine::Bounds b = mesh->bounds();
    // Has to follow RecalculateBounds, which would otherwise set the height back to that of the
    // flat vertices.
    b.extents.y += ReliefBoundsMargin;
    mesh->setBounds(b);
    return mesh;
}

}  // namespace museum::RizezOvorido
