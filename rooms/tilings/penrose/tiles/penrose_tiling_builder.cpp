/*
 * Turns a crop into scene objects in two passes. The first makes a tile for each four-cornered
 * crop entry, shapes it, adds a click target where an element resolves, and gathers the tiles of
 * each cube element. The second computes back faces from those gathered tiles, so it has to come
 * after. Tiles and faces take shared pointers to the materials in the settings, which means
 * MakeTileMaterials must have run before BuildPenroseTiling reads the slots.
 */
#include "rooms/tilings/penrose/tiles/penrose_tiling_builder.hpp"

#include <algorithm>
#include <map>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/back_face.hpp"
#include "rooms/tilings/penrose/geometry/cube_geometry.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// Lit per vertex: the tiles are thousands of small flat faces that fill the view.
std::shared_ptr<engine::Material> TileMaterial(const char* name, const engine::Color& color) {
    auto m = std::make_shared<engine::Material>("VertexLit");
    m->setName(name);
    m->SetFloat("_Glossiness", 0.3f);
    // A colour with alpha 1 leaves the material opaque; an alpha of 0.4, say, switches it to
    // transparent so that the alpha takes effect.
    if (color.a < 1) m->SetTransparent(true);
    m->SetColor("_BaseColor", color);
    return m;
}

ElementKind KindOf(char ring) {
    // Any letter other than 'B' and 'D' falls through to Fleur, including the '\0' that the
    // caller's ring starts from.
    return ring == 'B' ? ElementKind::CubeVert : ring == 'D' ? ElementKind::CubeBleu : ElementKind::Fleur;
}

}  // namespace

// Each call replaces the slots with new objects. Tiles built earlier keep the old materials
// through their own shared pointers, so later changes to the slots no longer reach them.
// ApplyMaterialColors comes last, once the slots are filled.
void MakeTileMaterials(TilingFactor& f) {
    f.normalViolet = TileMaterial("normalViolet", f.normalVioletColor);
    f.normalGreen = TileMaterial("normalGreen", f.normalGreenColor);
    f.litViolet = TileMaterial("litViolet", f.litVioletColor);
    f.litGreen = TileMaterial("litGreen", f.litGreenColor);
    f.selectedViolet = TileMaterial("selectedViolet", f.selectedVioletColor);
    f.selectedGreen = TileMaterial("selectedGreen", f.selectedGreenColor);
    f.backViolet = TileMaterial("backViolet", f.backVioletColor);
    f.backGreen = TileMaterial("backGreen", f.backGreenColor);
    f.flashViolet = TileMaterial("flashViolet", f.flashVioletColor);
    f.flashGreen = TileMaterial("flashGreen", f.flashGreenColor);
    f.pendingViolet = TileMaterial("pendingViolet", f.pendingVioletColor);
    f.pendingGreen = TileMaterial("pendingGreen", f.pendingGreenColor);
    f.ghostViolet = TileMaterial("ghostViolet", f.ghostVioletColor);
    f.ghostGreen = TileMaterial("ghostGreen", f.ghostGreenColor);
    f.ApplyMaterialColors();
}

// Creates new "Tiles" and "BackFaces" parents on every call without looking for existing ones, so
// a second call on the same root adds a second tiling. The relief is read once, which gives tiles
// and back faces the same depth.
PenroseTilingCounts BuildPenroseTiling(engine::Transform* root, const CropFile& crop, TilingFactor& f) {
    using engine::GameObject;
    PenroseTilingCounts counts;
    const float p = f.EffectiveP();
    engine::Transform* tilesRoot = GameObject::Create("Tiles", root)->transform();
    // Cube element id to its tiles, in crop order. That order carries on to the second pass, where
    // tile k becomes the partner of back face k.
    std::map<std::string, std::vector<const RizezOvoridoTile*>> cubeTiles;
    for (const Tile& t : crop.tiles) {
        // The tile's corner array has exactly four places and the copy below reads indices 0 to 3.
        // A skipped entry is in none of the counts and adds nothing to its cube.
        if (t.corners.size() != 4) {
            engine::Debug::LogWarning(engine::Format("[RizezOvoridoScene] Crop tile {0} has {1} corners — no tile made.",
                                                     t.tileIndex, static_cast<int>(t.corners.size())));
            continue;
        }
        GameObject* go = GameObject::Create(engine::Format("Tile {0}", t.tileIndex), tilesRoot);
        go->AddComponent<engine::MeshFilter>();
        go->AddComponent<engine::MeshRenderer>();
        go->AddComponent<engine::MeshCollider>();
        auto* tile = go->AddComponent<RizezOvoridoTile>();
        tile->tileIndex = t.tileIndex;
        tile->names = t.names;
        tile->type = t.thick ? TileType::Thick : TileType::Thin;
        tile->elementIds = RizezOvoridoElementId::ComputeElementIds(t.names);
        // No element id means a decor tile. It gets a normal material and leaves the other slots
        // null, which SetState handles by falling back to the normal one.
        tile->isGhost = tile->elementIds.empty();
        for (std::size_t i = 0; i < 4; ++i) tile->corners[i] = {t.corners[i].x, t.corners[i].y, t.corners[i].index};
        if (tile->isGhost) {
            tile->normalMaterial = t.thick ? f.ghostViolet : f.ghostGreen;
        } else {
            tile->normalMaterial = t.thick ? f.normalViolet : f.normalGreen;
            tile->litMaterial = t.thick ? f.litViolet : f.litGreen;
            tile->selectedMaterial = t.thick ? f.selectedViolet : f.selectedGreen;
            tile->backMaterial = t.thick ? f.backViolet : f.backGreen;
            tile->flashMaterial = t.thick ? f.flashViolet : f.flashGreen;
            tile->pendingMaterial = t.thick ? f.pendingViolet : f.pendingGreen;
            ++counts.coreTiles;
        }
        // Has to follow the corners and materials, since it shapes the prism from the first and
        // shows one of the second. The collider component must exist by now too, or it would not
        // receive the shape.
        tile->BuildMesh(p, &f);
        ++counts.tiles;
        // A tile may belong to several elements and is then listed under each of its cubes. Ring
        // 'C' is left out because flowers have no back faces.
        for (const std::string& id : tile->elementIds) {
            const char ring = RizezOvoridoElementId::RingLetterOf(id);
            if (ring == 'B' || ring == 'D') cubeTiles[id].push_back(tile);
        }

        const std::optional<std::string> click =
            RizezOvoridoElementId::ComputeClickableElementId(t.thick, t.groupMask, t.names);
        // A tile without a clickable id is still drawn and still has its collider; it merely gets
        // no target.
        if (!click) continue;
        auto* target = go->AddComponent<RizezOvoridoClickTarget>();
        int star = 0, group = 0;
        char ring = '\0';
        RizezOvoridoElementId::TryParseElementId(*click, star, ring, group);
        target->kind = KindOf(ring);
        target->groupNumber = group;
        target->tileIndex = t.tileIndex;
        target->names = t.names;
        target->elementId = *click;
        // The crop's y becomes the world's z. The bounds stay in crop units until the footprint is
        // scaled: x from 0.1 to 0.3 at a mesh scale of 20 gives a width of 4.
        float minX = t.corners[0].x, maxX = minX, minZ = t.corners[0].y, maxZ = minZ;
        for (const Corner& c : t.corners) {
            target->centroidX += c.x * tile->meshScale / 4;
            target->centroidZ += c.y * tile->meshScale / 4;
            // Dividing each corner's share by 4 accumulates the mean: indices 1, 2, 2 and 3 give
            // 2.
            target->avgIndex += static_cast<float>(c.index) / 4;
            minX = std::min(minX, c.x), maxX = std::max(maxX, c.x), minZ = std::min(minZ, c.y), maxZ = std::max(maxZ, c.y);
        }
        target->baseFootprint = {(maxX - minX) * tile->meshScale, (maxZ - minZ) * tile->meshScale};
        ++counts.clickTargets;
    }

    // The hidden faces of each cube element, opposite its three tiles.
    engine::Transform* facesRoot = GameObject::Create("BackFaces", root)->transform();
    for (const auto& [cubeId, tiles] : cubeTiles) {
        std::vector<std::vector<CornerData>> corners;
        for (const RizezOvoridoTile* tile : tiles) corners.emplace_back(tile->corners.begin(), tile->corners.end());
        const CubeResult cube = RizezOvoridoCubeGeometry::Compute(corners);
        if (!cube.valid) {
            engine::Debug::LogWarning("[RizezOvoridoScene] Cube " + cubeId + " has no back faces: " + cube.error + ".");
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            GameObject* go = GameObject::Create(engine::Format("BackFace {0}/{1}", cubeId, k), facesRoot);
            go->AddComponent<engine::MeshFilter>();
            go->AddComponent<engine::MeshRenderer>();
            auto* face = go->AddComponent<RizezOvoridoBackFace>();
            // Face k takes its type and scale from tile k, the one it lies opposite. The index
            // runs to 2, so a valid cube result has to mean at least three tiles.
            const RizezOvoridoTile* mirrored = tiles[static_cast<std::size_t>(k)];
            face->cubeId = cubeId;
            face->faceIndex = k;
            face->type = mirrored->type;
            face->meshScale = mirrored->meshScale;
            for (std::size_t i = 0; i < 4; ++i) face->corners[i] = cube.backCorners[static_cast<std::size_t>(k)][i];
            face->backMaterial = face->type == TileType::Thick ? f.backViolet : f.backGreen;
            face->BuildMesh(p, &f);
            ++counts.backFaces;
        }
    }

    // The fill light of the projection modes, off until a mode's flag asks for it: it shines
    // forward and up, onto faces that look down at the viewer, as inside the sphere.
    GameObject* fill = GameObject::Create("ProjectionFillLight", root);
    // A pitch of -50 degrees gives a direction of about (0, 0.77, 0.64). The object's name and its
    // place directly under the root matter as well: ApplyFillLight finds it by that name among its
    // direct children.
    fill->transform()->setLocalEulerAngles({-50, 0, 0});
    auto* light = fill->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->intensity = f.fillLightIntensity;
    light->color = f.fillLightColor;
    light->setEnabled(false);
    return counts;
}

}  // namespace museum::RizezOvorido
