#pragma once
// What renderers hand to the drawing pass for one camera: items of geometry with their
// material, placement and tint.
#include <cstdint>
#include <vector>

#include "engine/base/math.hpp"

namespace engine {
class Mesh;
class Material;
class Texture;
class Renderer;
}  // namespace engine

namespace engine::render {

struct ViewInfo {
    Vector3 position{0, 0, 0};
    Vector3 forward{0, 0, 1};
    Matrix4x4 view{1.0f};
    Matrix4x4 proj{1.0f};
    bool orthographic = false;
    // Pixels per world unit at distance 1 (perspective) or at any distance (orthographic).
    float pixelScale = 1.0f;
};

struct DrawItem {
    const Mesh* mesh = nullptr;
    int submesh = 0;
    const Material* material = nullptr;
    const Texture* texture = nullptr;  // main texture in place of the material's, when set
    Matrix4x4 model{1.0f};
    Color tint{1, 1, 1, 1};             // material colour (or the property block's) times the renderer's
    int sortingLayer = 0;
    int sortingOrder = 0;
    float distance = 0;                 // from the camera, for back-to-front sorting
    const Renderer* renderer = nullptr;
    // Set by the drawing pass: the frame's lights that reach the item (indices, 255 none),
    // and whether it is drawn as a sphere impostor (see Mesh::Lod).
    std::uint8_t lights[4] = {255, 255, 255, 255};
    bool impostor = false;
};

class DrawSink {
public:
    std::vector<DrawItem> items;
    const ViewInfo* view = nullptr;
    // Where the items that are drawn over the scene go (labels that must be read wherever
    // they stand, see TextMesh::overScene); none: with the scene's own.
    DrawSink* over = nullptr;
};

}  // namespace engine::render
