/*
 * Finds the tiles, back faces and click targets, indexes them by element id, and drives their
 * shape, state and selection. Pointer events arrive from the click targets and go to the
 * instruments if there are any, otherwise straight to SelectElement. A reshape rewrites the meshes
 * at once but leaves the tile colliders to a cursor, nextCollider_, that Update advances and a
 * press can run to the end. OnEnable fills the caches that the other methods walk, so it has to
 * come before them. The backdrop and the fill light follow the projection mode in the settings.
 */
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/tilings/penrose/geometry/back_face.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/label_placement.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"

namespace museum::RizezOvorido {

namespace {

using engine::Vector2;
using engine::Vector3;

// Shared empty results let the look-ups return a reference even for an unknown id.
const std::vector<RizezOvoridoTile*> kNoTiles;
const std::vector<RizezOvoridoBackFace*> kNoBackFaces;

std::string JoinSorted(const std::set<std::string>& names) {
    std::string s;
    // The set has already sorted the names and dropped repeats, so b, a, b comes out as "a,b".
    for (const std::string& n : names) s += (s.empty() ? "" : ",") + n;
    return s;
}

std::string Join(const std::vector<std::string>& names, const char* separator) {
    std::string s;
    for (std::size_t i = 0; i < names.size(); ++i) s += (i ? separator : "") + names[i];
    return s;
}

}  // namespace

// --- look-ups ------------------------------------------------------------------------------

RizezOvoridoTile* RizezOvoridoTilesController::GetClickableTile(const std::string& elementId) const {
    // Yields the one tile whose click target carries this id, not just any tile that belongs to
    // the element; TilesOf gives those.
    if (elementId.empty()) return nullptr;
    auto it = clickableTileByElement_.find(elementId);
    return it == clickableTileByElement_.end() ? nullptr : it->second;
}

// The reference points into the cache and holds until the next CacheTiles, which clears the map.
// An unknown id gives an empty list.
const std::vector<RizezOvoridoTile*>& RizezOvoridoTilesController::TilesOf(const std::string& elementId) const {
    auto it = tilesByElement_.find(elementId);
    return it == tilesByElement_.end() ? kNoTiles : it->second;
}

const std::vector<RizezOvoridoBackFace*>& RizezOvoridoTilesController::BackFacesOf(const std::string& elementId) const {
    auto it = backFacesByElement_.find(elementId);
    return it == backFacesByElement_.end() ? kNoBackFaces : it->second;
}

// Rebuilds the raw-pointer caches from the objects that exist now. Tiles or faces made later stay
// unknown to the controller until this runs again.
void RizezOvoridoTilesController::CacheTiles() {
    allTiles_ = engine::FindObjectsOfType<RizezOvoridoTile>(true);
    // A cursor at the end means no collider is waiting; a reshape sets it back to 0.
    nextCollider_ = allTiles_.size();
    tilesByElement_.clear();
    clickableTileByElement_.clear();
    for (RizezOvoridoTile* tile : allTiles_) {
        // A tile that belongs to two elements is listed under both.
        for (const std::string& id : tile->elementIds)
            if (!id.empty()) tilesByElement_[id].push_back(tile);
        // If two tiles carry the same clickable id, the one found last is kept.
        if (auto* target = tile->GetComponent<RizezOvoridoClickTarget>(); target && !target->elementId.empty())
            clickableTileByElement_[target->elementId] = tile;
    }
    allBackFaces_ = engine::FindObjectsOfType<RizezOvoridoBackFace>(true);
    backFacesByElement_.clear();
    for (RizezOvoridoBackFace* face : allBackFaces_)
        if (!face->cubeId.empty()) backFacesByElement_[face->cubeId].push_back(face);
}

// --- shape ---------------------------------------------------------------------------------

void RizezOvoridoTilesController::ApplyRelief() {
    const TilingFactor* f = Settings();
    const float p = f ? f->EffectiveP() : 0.0f;
    // The meshes are rewritten now and the colliders deferred. Until a tile's turn comes, its
    // collider still has the previous shape, which is why a press settles them first.
    for (RizezOvoridoTile* tile : allTiles_) tile->SetRelief(p, f, true);
    for (RizezOvoridoBackFace* face : allBackFaces_) face->SetRelief(p, f);
    // Starts over even when an earlier pass was only half done, since the colliders refreshed so
    // far are out of date again.
    nextCollider_ = 0;
    reshapedFrame_ = engine::Time::frameCount();
}

int RizezOvoridoTilesController::PendingColliders() const {
    // With 1000 tiles and the cursor at 960 this gives 40. The minimum keeps the unsigned
    // subtraction from wrapping if the cursor were ever past the end.
    return static_cast<int>(allTiles_.size() - std::min(nextCollider_, allTiles_.size()));
}

void RizezOvoridoTilesController::RefreshColliders(int count) {
    // Stops at the end of the list, so a count larger than what is pending does no harm.
    for (; count > 0 && nextCollider_ < allTiles_.size(); --count) allTiles_[nextCollider_++]->RefreshCollider();
}

void RizezOvoridoTilesController::SettleColliders() { RefreshColliders(PendingColliders()); }

// Static, so that the pointer code can bring the colliders up to date without holding a
// controller.
void RizezOvoridoTilesController::SettleAllColliders() {
    for (RizezOvoridoTilesController* c : Enabled()) c->SettleColliders();
}

std::vector<RizezOvoridoTilesController*>& RizezOvoridoTilesController::Enabled() {
    // A local static is constructed on first use, so it is ready whichever controller is enabled
    // first. It holds raw pointers: OnEnable adds one and OnDisable has to take it out.
    static std::vector<RizezOvoridoTilesController*> enabled;
    return enabled;
}

void RizezOvoridoTilesController::RefreshDisplayMode() {
    ApplyRelief();
    const TilingFactor* f = Settings();
    if (f && f->displayMode2D) {
        for (RizezOvoridoBackFace* face : allBackFaces_) face->SetVisible(false);
        return;
    }
    // The selection outlives the flat display, so leaving that mode brings the selected element's
    // faces back. A flower has an empty list here and shows none.
    if (!selectedElement_.empty())
        for (RizezOvoridoBackFace* face : BackFacesOf(selectedElement_)) face->SetVisible(true);
}

// Copies the controller's thickness and bevel into the tiles and faces before rebuilding them.
// RebuildShape is needed instead of SetRelief because a new bevel changes the inset.
void RizezOvoridoTilesController::ApplyTileShape() {
    const TilingFactor* f = Settings();
    const float p = f ? f->EffectiveP() : 0.0f;
    for (RizezOvoridoTile* tile : allTiles_) {
        tile->thickness = tileThickness;
        tile->bevelWidth = tileBevelWidth;
        tile->RebuildShape(p, f, true);
    }
    nextCollider_ = 0;
    reshapedFrame_ = engine::Time::frameCount();
    for (RizezOvoridoBackFace* face : allBackFaces_) {
        face->thickness = tileThickness;
        face->bevelWidth = tileBevelWidth;
        face->RebuildShape(p, f);
    }
}

// Covers what depends on the projection mode and leaves the states and the selection alone.
void RizezOvoridoTilesController::RebuildForProjectionChange() {
    ApplyRelief();
    ApplyBackdrop();
    ApplyFillLight();
}

// --- states --------------------------------------------------------------------------------

void RizezOvoridoTilesController::RepairMaterialsIfMissing(RizezOvoridoTile& tile) {
    // Without settings there is no palette to repair from, and the slots stay as they are.
    const TilingFactor* f = Settings();
    if (!f) return;
    const bool thick = tile.type == TileType::Thick;
    const char* prefab = thick ? "TileThick" : "TileThin";
    std::string names;
    auto repair = [&](std::shared_ptr<engine::Material>& slot, const MaterialSlot& from, const char* field) {
        // Leaves a filled slot alone, and also an empty one whose palette entry is empty, so the
        // error is logged only when a repair took place. The joined names are built at most once
        // per tile, at the first repair.
        if (slot || !from) return;
        slot = from;
        if (names.empty()) names = Join(tile.names, ",");
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoTilesController] Tile {0} ({1}): {2} was null — repaired from TilingFactor's palette this time, but check the {3} prefab (its MeshRenderer/RizezOvoridoTile fields may be out of sync).",
            tile.tileIndex, names, field, prefab));
    };
    // A ghost's other slots are empty by design; going on would fill them and log an error for
    // each.
    if (tile.isGhost) {
        repair(tile.normalMaterial, thick ? f->ghostViolet : f->ghostGreen, "normalMaterial");
        return;
    }
    repair(tile.normalMaterial, thick ? f->normalViolet : f->normalGreen, "normalMaterial");
    repair(tile.litMaterial, thick ? f->litViolet : f->litGreen, "litMaterial");
    repair(tile.selectedMaterial, thick ? f->selectedViolet : f->selectedGreen, "selectedMaterial");
    repair(tile.backMaterial, thick ? f->backViolet : f->backGreen, "backMaterial");
    repair(tile.flashMaterial, thick ? f->flashViolet : f->flashGreen, "flashMaterial");
    repair(tile.pendingMaterial, thick ? f->pendingViolet : f->pendingGreen, "pendingMaterial");
}

void RizezOvoridoTilesController::ClearAllStates() {
    for (RizezOvoridoTile* tile : allTiles_) {
        // Repairing comes first so that SetState has a material to show.
        RepairMaterialsIfMissing(*tile);
        tile->SetState(TileState::Normal);
    }
    const TilingFactor* f = Settings();
    for (RizezOvoridoBackFace* face : allBackFaces_) {
        if (!face->backMaterial && f) {
            // The renderer is given the material right here too, because nothing later in this
            // loop would assign it.
            face->backMaterial = face->type == TileType::Thin ? f->backGreen : f->backViolet;
            if (auto* renderer = face->GetComponent<engine::MeshRenderer>(); renderer && face->backMaterial)
                renderer->setSharedMaterial(face->backMaterial);
            engine::Debug::LogError(engine::Format(
                "[RizezOvoridoTilesController] Back face {0}/{1}: backMaterial was null — repaired from TilingFactor's palette this time, but check the BackFace prefab.",
                face->cubeId, face->faceIndex));
        }
        face->SetVisible(false);
    }
}

// Unlike the rejected case in SelectElement, this also stops the instruments.
void RizezOvoridoTilesController::ClearSelection() {
    ClearAllStates();
    selectedElement_.clear();
    if (IRizezOvoridoInstruments* instruments = Instruments()) instruments->StopAll();
}

void RizezOvoridoTilesController::SelectElement(const std::string& elementId, RizezOvoridoClickTarget* sourceTarget) {
    // Clearing before the id is checked means that an unknown id still ends the previous
    // selection.
    ClearAllStates();
    const std::vector<RizezOvoridoTile*>& tiles = TilesOf(elementId);
    if (elementId.empty() || tiles.empty()) {
        engine::Debug::LogWarning("[RizezOvoridoTilesController] SelectElement('" + elementId +
                                  "'): no tiles found for this element id — ignored.");
        selectedElement_.clear();
        return;
    }
    // Ring 'C' is a flower and gets the Lit look. The other rings are cubes: their tiles become
    // Selected and their back faces are shown.
    const bool flower = RizezOvoridoElementId::RingLetterOf(elementId) == 'C';
    for (RizezOvoridoTile* tile : tiles) tile->SetState(flower ? TileState::Lit : TileState::Selected);
    const std::vector<RizezOvoridoBackFace*>* faces = nullptr;
    if (!flower) {
        faces = &BackFacesOf(elementId);
        const TilingFactor* f = Settings();
        // In the flat display the faces stay hidden but the list still goes to the report, which
        // then reads 0/3 for a cube with three faces.
        if (!(f && f->displayMode2D))
            for (RizezOvoridoBackFace* face : *faces) face->SetVisible(true);
    }
    selectedElement_ = elementId;
    // Comes last because the report reads the states back from the tiles.
    ReportClick(elementId, sourceTarget, faces);
}

// Checks a selection by comparing the names the element should have with the names of the tiles
// that really changed. With a and b expected and b and c found, a is missing and c is extra.
void RizezOvoridoTilesController::ReportClick(const std::string& elementId, const RizezOvoridoClickTarget* source,
                                              const std::vector<RizezOvoridoBackFace*>* backFaces) const {
    std::set<std::string> expected, actual;
    for (const RizezOvoridoTile* tile : TilesOf(elementId)) expected.insert(tile->names.begin(), tile->names.end());
    // Goes through the whole tiling rather than the element's tiles; otherwise a tile left
    // highlighted elsewhere could never show up as extra.
    for (const RizezOvoridoTile* tile : allTiles_)
        if (tile->State() != TileState::Normal) actual.insert(tile->names.begin(), tile->names.end());
    std::set<std::string> missing, extra;
    std::set_difference(expected.begin(), expected.end(), actual.begin(), actual.end(), std::inserter(missing, missing.end()));
    std::set_difference(actual.begin(), actual.end(), expected.begin(), expected.end(), std::inserter(extra, extra.end()));

    std::string report = engine::Format("[RizezOvoridoTilesController] === Click: element {0}, clicked tile {1} ({2}) ===\n",
                                        elementId, source ? source->tileIndex : -1,
                                        source && !source->names.empty() ? source->names.front() : std::string("?"));
    report += "  EXPECTED tiles (by name): [" + JoinSorted(expected) + "]\n";
    report += "  ACTUALLY non-Normal tiles (read from the tile objects themselves): [" + JoinSorted(actual) + "]\n";
    report += missing.empty() && extra.empty()
                  ? std::string("  VERDICT: MATCH\n")
                  : "  VERDICT: MISMATCH — missing=[" + JoinSorted(missing) + "], extra=[" + JoinSorted(extra) + "]\n";
    // The pointer is null for a flower. A cube element without any cached faces takes the same
    // branch as a flower.
    if (backFaces && !backFaces->empty()) {
        int shown = 0;
        for (const RizezOvoridoBackFace* face : *backFaces) shown += face->IsVisible();
        report += engine::Format("  back faces shown: {0}/{1}\n", shown, static_cast<int>(backFaces->size()));
    } else {
        report += "  back faces shown: n/a (fleur has none)\n";
    }
    engine::Debug::Log(report);
}

// --- pointer -------------------------------------------------------------------------------

void RizezOvoridoTilesController::SubscribeClickTargets() {
    // Dropping the old handlers first makes the call repeatable; without it a second call would
    // handle each click twice.
    UnsubscribeClickTargets();
    for (RizezOvoridoClickTarget* target : engine::FindObjectsOfType<RizezOvoridoClickTarget>(true)) {
        if (target->elementId.empty()) continue;
        Subscription s;
        s.target = target;
        // The three handlers capture this controller, so they have to be removed before it goes
        // away. The stored tokens make that possible, and OnDisable does it.
        s.clicked = target->Clicked.add([this](RizezOvoridoClickTarget* t) { OnTargetClicked(t); });
        s.entered = target->Entered.add([this](RizezOvoridoClickTarget* t) { OnTargetEntered(t); });
        s.exited = target->Exited.add([this](RizezOvoridoClickTarget* t) { OnTargetExited(t); });
        subscribed_.push_back(std::move(s));
    }
}

void RizezOvoridoTilesController::UnsubscribeClickTargets() {
    for (Subscription& s : subscribed_)
        if (RizezOvoridoClickTarget* target = s.target.get()) {
            target->Clicked.remove(s.clicked);
            target->Entered.remove(s.entered);
            target->Exited.remove(s.exited);
        }
    subscribed_.clear();
}

void RizezOvoridoTilesController::RefreshClickTargetSubscriptions() { SubscribeClickTargets(); }

void RizezOvoridoTilesController::OnTargetClicked(RizezOvoridoClickTarget* target) {
    // When instruments are present they decide what a click does, and the selection is not touched
    // here.
    if (IRizezOvoridoInstruments* instruments = Instruments())
        instruments->HandleTileClicked(target);
    else
        SelectElement(target->elementId, target);
}

void RizezOvoridoTilesController::OnTargetEntered(RizezOvoridoClickTarget* target) {
    IRizezOvoridoInstruments* instruments = Instruments();
    // While interaction is suspended an enter leaves no trace: no hovered target, no label, no
    // flash.
    if (instruments && instruments->IsInteractionSuspended()) return;
    hoveredTarget_ = target;
    const TilingFactor* f = Settings();
    const IElementPinning* panel = IElementPinning::Instance();
    // A pinned element gets no hover label but still counts as hovered and can still flash, since
    // the flash has its own switch.
    if (f && f->labelEnabled && !(panel && panel->IsElementPinned(target->elementId))) {
        engine::GameObject* label = EnsureHoverLabel();
        if (engine::TextMesh* text = hoverText_.get()) text->setText(ResolveHoverText(target->elementId));
        // Only shown here; Update puts it in place, which it does only for an active label.
        label->SetActive(true);
    }
    if (f && f->flashEnabled && instruments) instruments->TriggerHoverFlash(target->elementId);
}

void RizezOvoridoTilesController::OnTargetExited(RizezOvoridoClickTarget* target) {
    // The check keeps an exit from one target from wiping a hover that already belongs to another.
    if (hoveredTarget_.get() == target) hoveredTarget_ = nullptr;
    HideHoverLabel();
    if (IRizezOvoridoInstruments* instruments = Instruments()) instruments->CancelHoverFlash();
}

engine::GameObject* RizezOvoridoTilesController::EnsureHoverLabel() {
    // Made on first use and kept. If the label has been destroyed the reference gives null and a
    // new one is made.
    if (engine::GameObject* label = hoverLabel_.get()) return label;
    engine::GameObject* label = engine::GameObject::Create("HoverLabel", transform());
    label->transform()->setLocalPosition({0, 0, 0});
    label->transform()->setLocalRotation(engine::QuaternionIdentity());
    // Keeps the label from catching the pointer's rays in front of the tile it names.
    RizezOvoridoLabelPlacement::MakeNeverClickable(label);
    auto* text = label->AddComponent<engine::TextMesh>();
    text->anchor = engine::TextAnchor::MiddleCenter;
    text->alignment = engine::TextAlignment::Center;
    text->color = engine::Color::white();
    label->SetActive(false);
    hoverLabel_ = label;
    hoverText_ = text;
    return label;
}

void RizezOvoridoTilesController::HideHoverLabel() {
    if (engine::GameObject* label = hoverLabel_.get()) label->SetActive(false);
}

// The star picks the instrument and the ring letter picks the clip whose name is shown. Wherever
// that chain breaks, from a missing instrument set to a missing clip, the element id itself is the
// text.
std::string RizezOvoridoTilesController::ResolveHoverText(const std::string& elementId) const {
    const IRizezOvoridoInstruments* instruments = Instruments();
    int star = 0, group = 0;
    char letter = '\0';
    if (elementId.empty() || !instruments || !RizezOvoridoElementId::TryParseElementId(elementId, star, letter, group))
        return elementId;
    const RizezOvoridoSongInstrument* instrument = instruments->ResolveSongInstrument(star);
    if (!instrument) return elementId;
    const std::shared_ptr<engine::AudioClip> clip = instrument->ClipFor(IRizezOvoridoInstruments::RingOfLetter(letter));
    return clip ? clip->name() : elementId;
}

// Prefers the clickable tile's centre. The mean over the element's tiles steps in when there is no
// such tile or its mesh is incomplete; if that fails as well, there is no anchor.
std::optional<Vector3> RizezOvoridoTilesController::GetElementAnchor(const std::string& elementId) const {
    if (elementId.empty()) return std::nullopt;
    Vector3 c;
    if (const RizezOvoridoTile* tile = GetClickableTile(elementId); tile && tile->TryGetOuterCentroid(c)) return c;
    if (TryGetMotifCenter(elementId, c)) return c;
    return std::nullopt;
}

bool RizezOvoridoTilesController::TryGetMotifCenter(const std::string& elementId, Vector3& center) const {
    center = Vector3(0);
    if (elementId.empty()) return false;
    int n = 0;
    Vector3 sum(0), c;
    // Tiles without a full prism mesh add neither to the sum nor to the count: five tiles with one
    // of them incomplete are divided by 4.
    for (const RizezOvoridoTile* tile : TilesOf(elementId))
        if (tile->TryGetOuterCentroid(c)) sum += c, ++n;
    if (n == 0) return false;
    center = sum / static_cast<float>(n);
    return true;
}

// --- backdrop and fill light -----------------------------------------------------------------

float RizezOvoridoTilesController::CurvedBackdropRadius(float effectiveR, float modeScale, const TilingFactor& f) const {
    // The larger of two radii wins: a fixed proportion of the surface radius, or the surface plus
    // the deepest corner and a margin. Taking the relief as at least the slider's maximum keeps
    // the backdrop still, and behind the tiles, while the slider moves within its range.
    const float r = std::max(effectiveR, 0.01f);
    return std::max(BackdropRadiusFactor * r,
                    r + DeepestCornerDepth * std::max(f.reliefP, TilingFactor::DepthSliderMax) * modeScale +
                        BackdropReliefMargin * modeScale);
}

// Fills backdropMesh_, which has to exist already, with a cylinder wall, a sphere or a flat disc.
// A mode other than cylinder or sphere gives the disc.
void RizezOvoridoTilesController::BuildBackdropMesh(ProjectionMode mode, const TilingFactor& f) {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    const int segments = BackdropSegments;
    const float tau = 2 * engine::Mathf::PI;
    if (mode == ProjectionMode::Cylinder) {
        // bigR is the radius of the tiled surface and r the larger one of the backdrop.
        // Subtracting bigR from z sets the axis behind the origin: with bigR 3 and r 3.5 the wall
        // stands at z 0.5 in front of the viewer and at -6.5 on the far side.
        const float bigR = std::max(f.cylinderRadius * f.cylinderScale, 0.01f);
        const float r = CurvedBackdropRadius(f.cylinderRadius * f.cylinderScale, f.cylinderScale, f);
        // Half the height with a tenth added: a real height of 4 gives 2.2, so the wall runs from
        // -2.2 to 2.2.
        const float h = 1.1f * RizezOvoridoProjection::CylinderRealHeight(f) / 2;
        // The last column lies on the first but has u = 1 instead of 0. Sharing one column would
        // squeeze the whole texture backwards into the last segment.
        for (int k = 0; k <= segments; ++k) {
            const float th = tau * static_cast<float>(k) / segments, s = std::sin(th), c = std::cos(th);
            v.push_back({r * s, -h, r * c - bigR});
            v.push_back({r * s, h, r * c - bigR});
            n.push_back({-s, 0, -c});
            n.push_back({-s, 0, -c});
            uv.push_back({static_cast<float>(k) / segments, 0});
            uv.push_back({static_cast<float>(k) / segments, 1});
        }
        // Wound toward the axis, where the viewer is, like the normals.
        for (int k = 0; k < segments; ++k)
            t.insert(t.end(), {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 1, 2 * k + 3, 2 * k + 2});
    } else if (mode == ProjectionMode::Sphere) {
        const float bigR = std::max(f.sphereRadius * f.sphereScale, 0.01f);
        const float r = CurvedBackdropRadius(f.sphereRadius * f.sphereScale, f.sphereScale, f);
        for (int i = 0; i <= BackdropRings; ++i) {
            const float phi = engine::Mathf::PI * static_cast<float>(i) / BackdropRings;
            for (int j = 0; j <= segments; ++j) {
                const float th = tau * static_cast<float>(j) / segments;
                const Vector3 dir{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
                // The centre lies bigR below the origin: with bigR 5 and r 6 the top is at y 1 and
                // the bottom at -11. The normals point inward, to a viewer inside.
                v.push_back({r * dir.x, r * dir.y - bigR, r * dir.z});
                n.push_back(-dir);
                uv.push_back({static_cast<float>(j) / segments, static_cast<float>(i) / BackdropRings});
            }
        }
        for (int i = 0; i < BackdropRings; ++i)
            for (int j = 0; j < segments; ++j) {
                // A ring holds segments + 1 vertices, and 49 is that stride for 48 segments, so it
                // has to change together with BackdropSegments. For i = 1 and j = 2, c is 51 and
                // the vertex on the next ring is 100.
                const int c = 49 * i + j;
                t.insert(t.end(), {c, c + 49, c + 1, c + 1, c + 49, c + 50});
            }
    } else {
        const bool standing = mode == ProjectionMode::PlaneVertical;
        const float scale = standing ? f.planeVerticalScale : f.planeScale;
        const float k = standing ? RizezOvoridoProjection::PlaneVerticalK(&f) : RizezOvoridoProjection::PlaneK(&f);
        // A tenth more than half the plane: a plane size of 10 at scale 1 gives a radius of 5.5.
        const float rho = 1.1f * f.planeSize / 2 * scale;
        // The disc has to clear the deepest relief the slider can reach, plus 0.1, and keeps at
        // least 2% of the plane size, which is 0.2 for a size of 10. Standing, it moves back along
        // +z; lying, down along -y.
        const float gap = std::max(0.02f * f.planeSize,
                                   DeepestCornerDepth * std::max(f.reliefP, TilingFactor::DepthSliderMax) * k * scale + 0.1f);
        const Vector3 centre = standing ? Vector3(0, 0, gap) : Vector3(0, -gap, 0);
        const Vector3 normal = standing ? Vector3(0, 0, -1) : Vector3(0, 1, 0);
        // Vertex 0 is the centre, so the ring points start at index 1 and the triangles below
        // count from there.
        v.push_back(centre);
        n.push_back(normal);
        uv.push_back({0.5f, 0.5f});
        for (int j = 0; j <= segments; ++j) {
            const float th = tau * static_cast<float>(j) / segments, c = std::cos(th), s = std::sin(th);
            v.push_back(standing ? Vector3(rho * c, rho * s, gap) : Vector3(rho * c, -gap, rho * s));
            n.push_back(normal);
            uv.push_back({0.5f + 0.5f * c, 0.5f + 0.5f * s});
        }
        // The last triangle closes on ring point 1: ring point 49 is never used.
        for (int j = 1; j <= segments; ++j) {
            // The cross product tells which way the fan winds, and the two ring points are swapped
            // when it opposes the normal. Lying flat, neighbouring ring points give a product
            // along -y against a normal of +y, so they are swapped.
            const int a = j, b = j == segments ? 1 : j + 1;
            const bool facing = engine::Dot(normal, engine::Cross(v[static_cast<std::size_t>(a)] - centre,
                                                                  v[static_cast<std::size_t>(b)] - centre)) >= 0;
            t.insert(t.end(), {0, facing ? a : b, facing ? b : a});
        }
    }
    // The modes have different vertex counts. Clearing first keeps old triangles from pointing
    // past the end of a shorter vertex list.
    backdropMesh_->Clear();
    backdropMesh_->setVertices(std::move(v));
    backdropMesh_->setNormals(std::move(n));
    backdropMesh_->setUVs(0, std::move(uv));
    backdropMesh_->setTriangles(std::move(t));
    backdropMesh_->RecalculateBounds();
}

std::shared_ptr<engine::Material> RizezOvoridoTilesController::ResolveBackdropMaterial(ProjectionMode mode,
                                                                                      const TilingFactor& f) {
    std::shared_ptr<engine::Material> m;
    if (mode == ProjectionMode::Sphere) m = f.backdropMaterialSphere;
    else if (mode == ProjectionMode::Cylinder) m = f.backdropMaterialCylinder;
    else m = f.backdropMaterialPlane ? f.backdropMaterialPlane : f.backdropMaterialSphere;
    if (!m) m = f.backdropMaterial;
    if (!m) {
        // Made once and reused, so repeated calls do not pile up materials.
        if (!autoBackdropMaterial_) {
            // "Standard" is the engine's lit shader.
            autoBackdropMaterial_ = std::make_shared<engine::Material>("Standard");
            autoBackdropMaterial_->setName("RizezOvoridoAutoBackdrop");
            autoBackdropMaterial_->SetFloat("_Surface", 1);
            autoBackdropMaterial_->SetOverrideTag("RenderType", "Transparent");
            autoBackdropMaterial_->SetFloat("_SrcBlend", static_cast<float>(engine::BlendMode::SrcAlpha));
            autoBackdropMaterial_->SetFloat("_DstBlend", static_cast<float>(engine::BlendMode::OneMinusSrcAlpha));
            // The backdrop blends over what is already drawn and writes no depth, so it cannot
            // hide transparent surfaces drawn after it.
            autoBackdropMaterial_->SetFloat("_ZWrite", 0);
            autoBackdropMaterial_->DisableKeyword("_SURFACE_TYPE_OPAQUE");
            autoBackdropMaterial_->EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
            autoBackdropMaterial_->setRenderQueue(engine::RenderQueue::Transparent);
        }
        m = autoBackdropMaterial_;
    }
    // Writes into the chosen material itself, not a copy, so anything else that uses that material
    // changes colour with it.
    m->SetColor("_BaseColor", f.backdropColor);
    return m;
}

void RizezOvoridoTilesController::ApplyBackdrop() {
    const TilingFactor* f = Settings();
    if (!f) return;
    engine::GameObject* backdrop = backdrop_.get();
    // Looks for an existing child before making one, so a reference that has been lost does not
    // lead to a second backdrop.
    if (!backdrop)
        if (engine::Transform* found = transform()->Find("Backdrop")) backdrop = found->gameObject();
    if (!backdrop) {
        backdrop = engine::GameObject::Create("Backdrop", transform());
        backdrop->transform()->setLocalPosition({0, 0, 0});
        backdrop->transform()->setLocalRotation(engine::QuaternionIdentity());
        backdrop->transform()->setLocalScale({1, 1, 1});
        RizezOvoridoLabelPlacement::MakeNeverClickable(backdrop);
    }
    backdrop_ = backdrop;
    auto* filter = backdrop->GetComponent<engine::MeshFilter>();
    if (!filter) filter = backdrop->AddComponent<engine::MeshFilter>();
    auto* renderer = backdrop->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = backdrop->AddComponent<engine::MeshRenderer>();

    const ProjectionMode mode = f->projectionMode;
    const bool plane = mode == ProjectionMode::Plane || mode == ProjectionMode::PlaneVertical;
    // Hides the renderer and keeps the object, ready for a mode that shows it. The mesh is not
    // rebuilt in this case.
    if (plane && !f->showPlaneBackdrop) {
        renderer->setEnabled(false);
        return;
    }
    if (!backdropMesh_) {
        backdropMesh_ = std::make_shared<engine::Mesh>("RizezOvoridoBackdrop");
        backdropMesh_->MarkDynamic();
    }
    BuildBackdropMesh(mode, *f);
    filter->setSharedMesh(backdropMesh_);
    // Starts from the lying plane's pose, and the lines below replace it for the other modes.
    engine::Vector3 position = f->planePosition, rotation = f->planeRotation;
    if (mode == ProjectionMode::PlaneVertical) position = f->planeVerticalPosition, rotation = f->planeVerticalRotation;
    if (mode == ProjectionMode::Cylinder) position = f->cylinderPosition, rotation = f->cylinderRotation;
    if (mode == ProjectionMode::Sphere) position = f->spherePosition, rotation = f->sphereRotation;
    backdrop->transform()->setLocalPosition(position);
    backdrop->transform()->setLocalRotation(engine::Euler(rotation));
    renderer->setSharedMaterial(ResolveBackdropMaterial(mode, *f));
    renderer->setEnabled(true);
}

void RizezOvoridoTilesController::ApplyFillLight() {
    const TilingFactor* f = Settings();
    if (!f) return;
    engine::Transform* child = nullptr;
    // Looks at direct children only and takes the first with the name the tiling builder gives its
    // light. Without that child, or a light on it, nothing happens.
    for (engine::Transform* c : transform()->children())
        if (c->gameObject()->name() == "ProjectionFillLight") {
            child = c;
            break;
        }
    engine::Light* light = child ? child->gameObject()->GetComponent<engine::Light>() : nullptr;
    if (!light) return;
    // The lying plane's flag is the default, and each other mode replaces it with its own.
    bool on = f->fillLightInPlane;
    if (f->projectionMode == ProjectionMode::Cylinder) on = f->fillLightInCylinder;
    else if (f->projectionMode == ProjectionMode::Sphere) on = f->fillLightInSphere;
    else if (f->projectionMode == ProjectionMode::PlaneVertical) on = f->fillLightInPlaneVertical;
    light->setEnabled(on);
    light->intensity = f->fillLightIntensity;
    light->color = f->fillLightColor;
}

// --- lifecycle -------------------------------------------------------------------------------

void RizezOvoridoTilesController::OnEnable() {
    Enabled().push_back(this);
    // The settings are needed by the steps below, and the caches by the loops in them, so these
    // two come first. Materials are repaired before the shapes are written, and the pointer is
    // connected last, when tiles and faces are ready for a click.
    if (!tilingFactor) tilingFactor = GetComponent<TilingFactor>();
    CacheTiles();
    ClearAllStates();
    ApplyRelief();
    ApplyBackdrop();
    ApplyFillLight();
    SubscribeClickTargets();
}

void RizezOvoridoTilesController::OnDisable() {
    // Takes the controller out of the list before it can be destroyed, as SettleAllColliders would
    // otherwise call a dead object. The caches are left, since OnEnable builds them anew.
    std::erase(Enabled(), this);
    UnsubscribeClickTargets();
}

void RizezOvoridoTilesController::OnDestroy() {
    backdropMesh_.reset();
    autoBackdropMaterial_.reset();
}

void RizezOvoridoTilesController::Update() {
    // Skipping the frame of a reshape means that a slider dragged every frame, which resets the
    // cursor each time, spends nothing on colliders soon out of date. At 50 a frame, 1000 tiles
    // would take 20 frames. The hold stops only this gradual refresh; SettleColliders ignores it.
    if (!collidersHeld_ && engine::Time::frameCount() != reshapedFrame_) RefreshColliders(CollidersPerFrame);
    IRizezOvoridoInstruments* instruments = Instruments();
    engine::GameObject* label = hoverLabel_.get();
    const bool labelShown = label && label->activeSelf();
    if (instruments && instruments->IsInteractionSuspended()) {
        // A suspension can begin while a tile is hovered, with no exit event to clear it, so the
        // hover is dropped here.
        if (hoveredTarget_.get() || labelShown) {
            hoveredTarget_ = nullptr;
            HideHoverLabel();
        }
        return;
    }
    RizezOvoridoClickTarget* target = hoveredTarget_.get();
    if (!target || !labelShown) return;
    // Asked anew each frame because a reshape moves the tile under a resting pointer.
    const std::optional<Vector3> anchor = GetElementAnchor(target->elementId);
    if (!anchor) return;
    const TilingFactor* f = Settings();
    // The distance from the tile toward the user, with 0.15 standing in when there are no
    // settings.
    const float offset = f ? f->labelHeightOffset : 0.15f;
    RizezOvoridoLabelPlacement::Place(label->transform(),
                                      *anchor + offset * RizezOvoridoProjection::GetTowardUser(*anchor, f),
                                      engine::Camera::main(), f);
    if (engine::TextMesh* text = hoverText_.get()) {
        // Size and colour are read each frame, so a change in the settings shows while the label
        // is up.
        if (f) {
            text->fontSize = f->labelSize;
            text->color = f->labelColor;
        }
        // Resolved again each frame, so the label follows if the element's instrument or clip
        // changes during the hover.
        text->setText(ResolveHoverText(target->elementId));
    }
}

}  // namespace museum::RizezOvorido
