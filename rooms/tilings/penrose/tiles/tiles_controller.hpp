#pragma once
// The Penrose tiling's root component, beside the tiling settings. It indexes the tiles
// and back faces by element identifier when enabled, wires the click targets to the
// instruments controller (or, without one, selects the clicked element and logs a click
// report that checks the lit tiles against the element's names), shows the hover label,
// repairs missing materials from the settings' palette, applies the relief, shape and
// projection to every tile and back face, and draws the backdrop and fill light of each
// projection mode. Look-ups by element go through the maps built when it is enabled.
//
// A rebuild rewrites every tile's and back face's mesh at once, so the picture changes in one
// frame; the tiles' colliders, which cost several times the meshes, follow over the frames
// after it, `CollidersPerFrame` a frame, so that no frame of a rebuild is long. While the
// colliders are held (a glide that reshapes the tiles again every few frames) they wait for
// the last shape instead of following each one. A press of the pointer settles them first
// (SettleColliders), so that a click hits what is drawn.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tiles_links.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace engine {
class GameObject;
class Material;
class Mesh;
}  // namespace engine

namespace museum::RizezOvorido {

class RizezOvoridoBackFace;
class RizezOvoridoTile;

class RizezOvoridoTilesController : public engine::Component, public IProjectionRebuildTarget {
public:
    engine::Ref<TilingFactor> tilingFactor;   // the one on this object when empty
    float tileThickness = 0.02f;
    float tileBevelWidth = 0;
    engine::Ref<IRizezOvoridoInstruments> instrumentsController;

    static constexpr float BackdropRadiusFactor = 1.1f;
    static constexpr float DeepestCornerDepth = 3;
    static constexpr float BackdropReliefMargin = 0.1f;
    static constexpr int BackdropSegments = 48;
    static constexpr int BackdropRings = 24;
    static constexpr int CollidersPerFrame = 600;

    const std::string& SelectedElementId() const { return selectedElement_; }
    const std::vector<RizezOvoridoTile*>& AllTiles() const { return allTiles_; }
    const std::vector<RizezOvoridoBackFace*>& AllBackFaces() const { return allBackFaces_; }
    RizezOvoridoTile* GetClickableTile(const std::string& elementId) const;
    // The tiles and back faces of an element, empty for none.
    const std::vector<RizezOvoridoTile*>& TilesOf(const std::string& elementId) const;
    const std::vector<RizezOvoridoBackFace*>& BackFacesOf(const std::string& elementId) const;

    void ApplyRelief();
    void RefreshDisplayMode();
    void ApplyTileShape();
    void RebuildForProjectionChange() override;
    // The colliders still to take their tile's new shape after a rebuild (none when settled).
    int PendingColliders() const;
    void SettleColliders();
    // Holds the colliders at the shape they have until released (a press still settles them).
    void HoldColliders(bool hold) { collidersHeld_ = hold; }
    bool CollidersHeld() const { return collidersHeld_; }
    // Settles the colliders of every tiling in the scene (before a press is resolved).
    static void SettleAllColliders();
    void ApplyBackdrop();
    void ApplyFillLight();
    void SelectElement(const std::string& elementId, RizezOvoridoClickTarget* sourceTarget);
    void ClearSelection();
    void ClearAllStates();
    std::optional<engine::Vector3> GetElementAnchor(const std::string& elementId) const;
    bool TryGetMotifCenter(const std::string& elementId, engine::Vector3& center) const;
    std::string ResolveHoverText(const std::string& elementId) const;
    void RefreshClickTargetSubscriptions();
    float CurvedBackdropRadius(float effectiveR, float modeScale, const TilingFactor& f) const;

    // The hover label (made on first use) and the backdrop, for readers and tests.
    engine::GameObject* HoverLabel() const { return hoverLabel_.get(); }
    engine::GameObject* Backdrop() const { return backdrop_.get(); }
    RizezOvoridoClickTarget* HoveredTarget() const { return hoveredTarget_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    TilingFactor* Settings() const { return tilingFactor.get(); }
    IRizezOvoridoInstruments* Instruments() const { return instrumentsController.get(); }
    void CacheTiles();
    void SubscribeClickTargets();
    void UnsubscribeClickTargets();
    void RepairMaterialsIfMissing(RizezOvoridoTile& tile);
    void ReportClick(const std::string& elementId, const RizezOvoridoClickTarget* source,
                     const std::vector<RizezOvoridoBackFace*>* backFaces) const;
    void OnTargetClicked(RizezOvoridoClickTarget* target);
    void OnTargetEntered(RizezOvoridoClickTarget* target);
    void OnTargetExited(RizezOvoridoClickTarget* target);
    engine::GameObject* EnsureHoverLabel();
    void HideHoverLabel();
    void BuildBackdropMesh(ProjectionMode mode, const TilingFactor& f);
    void RefreshColliders(int count);
    static std::vector<RizezOvoridoTilesController*>& Enabled();
    std::shared_ptr<engine::Material> ResolveBackdropMaterial(ProjectionMode mode, const TilingFactor& f);

    std::vector<RizezOvoridoTile*> allTiles_;
    std::size_t nextCollider_ = 0;   // tiles from here on have colliders still to refresh
    int reshapedFrame_ = -1;         // the frame of the last rebuild: its colliders start after it
    bool collidersHeld_ = false;
    std::map<std::string, std::vector<RizezOvoridoTile*>> tilesByElement_;
    std::vector<RizezOvoridoBackFace*> allBackFaces_;
    std::map<std::string, std::vector<RizezOvoridoBackFace*>> backFacesByElement_;
    std::map<std::string, RizezOvoridoTile*> clickableTileByElement_;
    struct Subscription {
        engine::Ref<RizezOvoridoClickTarget> target;
        engine::ListenerId clicked = 0, entered = 0, exited = 0;
    };
    std::vector<Subscription> subscribed_;
    std::string selectedElement_;
    engine::Ref<engine::GameObject> hoverLabel_;
    engine::Ref<engine::TextMesh> hoverText_;
    engine::Ref<RizezOvoridoClickTarget> hoveredTarget_;
    engine::Ref<engine::GameObject> backdrop_;
    std::shared_ptr<engine::Mesh> backdropMesh_;
    std::shared_ptr<engine::Material> autoBackdropMaterial_;
};

}  // namespace museum::RizezOvorido
