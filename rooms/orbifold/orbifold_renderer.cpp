/*
 * Builds the figures of each chord state that has four coordinates as soon as the database is
 * loaded, then keeps them placed, sized, turning and labelled towards the camera. Initialise
 * builds first, then subscribes to the layout manager and, once one exists, to the navigator;
 * their events lead to RepositionAll and OnNavigatorStateChanged. The setters store their value at
 * any time, but there are objects to change only after the build. Pyramid changes just set a dirty
 * flag, which LateUpdate turns into one rebuild.
 */
#include "rooms/orbifold/orbifold_renderer.hpp"

#include <algorithm>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"

namespace museum {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Pitch class of voice i: a negative remainder or a missing note counts as 0.
int PitchClassOf(const OrbifoldState& s, int i) {
    if (i < 0 || i >= static_cast<int>(s.notes.size())) return 0;
    // The remainder takes the sign of the note, so 62 gives 2, while -1 gives -1 and ends as 0.
    int r = s.notes[i] % 12;
    return r < 0 ? 0 : r;
}

bool HasCoordinates(const OrbifoldState& s) { return s.coord4D.size() == 4; }

const OrbifoldDatabase* LoadedDatabase() {
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    return db && db->IsLoaded() ? db : nullptr;
}

void SetLayerRecursive(GameObject* go, int layer) {
    go->setLayer(layer);
    for (Transform* c : go->transform()->children()) SetLayerRecursive(c->gameObject(), layer);
}

// Corner indices of each face into TetraVertices; the first three faces meet at the apex, the last
// is the base. All four are wound the same way seen from outside, so swapping two corners would
// turn that face's normal round.
constexpr std::array<std::array<int, 3>, 4> k_Faces{{{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}}};
const engine::Color k_MissingFace{0.5f, 0.5f, 0.5f, 1};

template <class T, class Map>
T* Lookup(const Map& m, int id) {
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.get();
}

}  // namespace

// The three lower corners lie r / 3 below the centre on a circle of radius a, which puts them at
// distance r like the apex. For r = 0.2 the apex is at y = 0.2 and the others at y = -0.067, about
// 0.189 from the axis.
std::array<Vector3, 4> OrbifoldRenderer::TetraVertices(float r) {
    const float a = r * 0.94280905f;
    return {Vector3(0, r, 0), Vector3(0, -r / 3, a), Vector3(a * 0.8660254f, -r / 3, -a * 0.5f),
            Vector3(-a * 0.8660254f, -r / 3, -a * 0.5f)};
}

// ---- lifecycle ------------------------------------------------------------------------

void OrbifoldRenderer::Awake() { Instance = this; }

void OrbifoldRenderer::Start() {
    _mainCamera = engine::Camera::main();
    StartRoutine(Initialise());
}

void OrbifoldRenderer::OnDestroy() {
    // Handlers are taken off the very objects they were added to, which the two references
    // remember; an object that was never subscribed to is skipped.
    if (LayoutManager* m = _layoutSubscribed.get()) {
        m->OnLayoutChanged.remove(this, &OrbifoldRenderer::RepositionAll);
        m->OnLayoutTransitioning.remove(this, &OrbifoldRenderer::OnLayoutTransitioning);
    }
    if (OrbifoldNavigator* nav = _navigatorSubscribed.get()) nav->OnStateChanged.removeTarget(this);
    if (Instance == this) Instance = nullptr;
}

engine::Routine OrbifoldRenderer::Initialise() {
    while (!LoadedDatabase()) co_await engine::NextFrame();
    // The build comes before the subscriptions, so a layout or navigator event finds the figures
    // in place.
    BuildAll();
    LayoutManager* manager = LayoutManager::GetOrCreate();
    manager->OnLayoutChanged.add(this, &OrbifoldRenderer::RepositionAll);
    manager->OnLayoutTransitioning.add(this, &OrbifoldRenderer::OnLayoutTransitioning);
    _layoutSubscribed = manager;
    if (OrbifoldNavigator* nav = OrbifoldNavigator::Instance) AttachNavigator(nav);
    else StartRoutine(WaitForNavigator());
}

engine::Routine OrbifoldRenderer::WaitForNavigator() {
    while (!OrbifoldNavigator::Instance) co_await engine::NextFrame();
    AttachNavigator(OrbifoldNavigator::Instance);
}

void OrbifoldRenderer::AttachNavigator(OrbifoldNavigator* nav) {
    nav->OnStateChanged.add(this, &OrbifoldRenderer::OnNavigatorStateChanged);
    _navigatorSubscribed = nav;
    // The navigator may already stand on a chord when it is attached, so its state is taken over
    // now and not only at its next move.
    OnNavigatorStateChanged();
}

void OrbifoldRenderer::OnLayoutTransitioning(ChordLayout*, ChordLayout*, float) { RepositionAll(); }

// ---- build ----------------------------------------------------------------------------

GameObject* OrbifoldRenderer::TemplateOf(int pc) const {
    if (pc < 0 || pc >= static_cast<int>(pitchClassPrefabs.size())) return nullptr;
    return pitchClassPrefabs[pc].get();
}

// Needs a loaded database and does nothing without one. The figures come first, then the tables
// indexed by chord id, then the edge pool; _built is set after all of these because the other
// methods take it as leave to touch them.
void OrbifoldRenderer::BuildAll() {
    const OrbifoldDatabase* db = LoadedDatabase();
    if (!db) return;
    _chordLayer = engine::LayerMask::Register(k_ChordLayer);
    _stateCache = db->States();
    for (auto* m : {&_nodeGOs, &_nodeTetraGOs, &_nodePointGOs}) m->reserve(k_StateCapacity);
    _nodeLabels.reserve(k_StateCapacity);
    _nodeColliders.reserve(k_StateCapacity);
    _nodeTierCache.reserve(k_StateCapacity);
    // Three objects per chord are entered here: node, pyramid and point.
    _idOfObject.reserve(3 * k_StateCapacity);
    _figures.reserve(_stateCache.size());
    for (std::size_t i = 0; i < _stateCache.size(); ++i) BuildState(i);
    int largestId = -1;
    for (const Figure& f : _figures) largestId = std::max(largestId, f.id);
    // Ids serve directly as indices, so they must not be negative. Figures with ids 0 and 2 give
    // the table 0, -1, 1; without figures it is empty.
    _figureOfId.assign(static_cast<std::size_t>(largestId + 1), -1);
    for (std::size_t i = 0; i < _figures.size(); ++i) _figureOfId[_figures[i].id] = static_cast<int>(i);
    // Measured over all cached states, including those without a figure, since ranks and filter
    // flags are kept by chord id whether or not the chord is drawn.
    int largestStateId = -1;
    for (const OrbifoldState& st : _stateCache) largestStateId = std::max(largestStateId, st.id);
    _rankOfId.assign(static_cast<std::size_t>(largestStateId + 1), 0);
    _hiddenByFilter.reserve(_rankOfId.size());
    _autoLabelSet.reserve(_rankOfId.size());
    _matched.reserve(_stateCache.size());
    BuildEdges();
    _built = true;
    _activeChordCount = static_cast<int>(_stateCache.size());
    engine::Debug::Log(engine::Format("[OrbifoldRenderer] Built {0} nodes.", _nodeGOs.size()));
}

void OrbifoldRenderer::BuildState(std::size_t index) {
    const OrbifoldState& s = _stateCache[index];
    // A state without coordinates stays in _stateCache but gets no figure, so positions in the two
    // lists can differ; Figure::state holds the cache index for that reason.
    if (!HasCoordinates(s)) return;
    const std::string id = std::to_string(s.id);
    const Vector3 at = GetLayoutPos(&s);
    Figure f;
    f.id = s.id;
    f.state = index;

    // The tetraquark: one sphere per voice.
    GameObject* node = GameObject::Create(id, transform());
    node->setLayer(_chordLayer);
    node->transform()->setPosition(at);
    auto* collider = node->AddComponent<engine::SphereCollider>();
    collider->setRadius(tetraRadius);
    for (int i = 0; i < 4; ++i) {
        const int pc = PitchClassOf(s, i);
        GameObject* tmpl = TemplateOf(pc);
        // Without a template the voice has no child under the node, and the later spheres move up
        // one place in the child list, by which corners are given out below.
        if (!tmpl) {
            engine::Debug::LogWarning(
                engine::Format("[OrbifoldRenderer] pitchClassPrefabs[{0}] is null — sphere skipped for node {1}.", pc, s.id));
            continue;
        }
        GameObject* sphere = engine::Instantiate(tmpl, node->transform());
        sphere->setName(tmpl->name());
        // The template's whole subtree is moved to the chord layer, whatever layers its parts had.
        SetLayerRecursive(sphere, _chordLayer);
    }

    // The pyramid, hidden until the display logic shows it.
    GameObject* pyramid = GameObject::Create("Tetra_" + id, transform());
    // Starts hidden to agree with the figure's initial pyramidOn = false; the point marker below
    // does the same with pointOn.
    pyramid->SetActive(false);
    pyramid->setLayer(_chordLayer);
    pyramid->transform()->setPosition(at);
    f.pyramidFilter = pyramid->AddComponent<engine::MeshFilter>();
    f.pyramidFilter->setMesh(MakePyramidMesh(s));
    f.pyramidRenderer = pyramid->AddComponent<engine::MeshRenderer>();
    f.pyramidRenderer->setSharedMaterials(MakeFaceMaterials(s));
    f.pyramidCollider = pyramid->AddComponent<engine::SphereCollider>();
    // The same product sizes the mesh in MakePyramidMesh, so the collider passes through the
    // pyramid's corners.
    f.pyramidCollider->setRadius(pyramidScaleFactor * tetraRadius);

    // The point marker: a small copy of the marker template (or of the first sphere).
    GameObject* point = GameObject::Create("Point_" + id, transform());
    point->SetActive(false);
    point->transform()->setPosition(at);
    GameObject* marker = pointMarkerPrefab.get() ? pointMarkerPrefab.get() : TemplateOf(0);
    if (marker) {
        GameObject* m = engine::Instantiate(marker, point->transform());
        m->transform()->setLocalPosition(Vector3(0));
        m->transform()->setLocalScale(Vector3(0.05f));
    }

    GameObject* labelGo = GameObject::Create("Label_" + id, transform());
    // The label hangs under this object and not under the node, so the node's spinning does not
    // carry it along.
    labelGo->transform()->setPosition(at + Vector3(0, labelYOffset, 0));
    auto* label = labelGo->AddComponent<engine::TextMesh>();
    label->fontSize = 10 * labelSize;
    label->anchor = engine::TextAnchor::MiddleCenter;
    label->alignment = engine::TextAlignment::Center;
    label->enableWordWrapping = false;
    // Over the figures: the current chord's and its neighbours' names read wherever they stand.
    label->overScene = true;
    // The short name wins, then the full one; a state 42 with neither shows "42".
    label->setText(!s.simple.empty() ? s.simple : !s.full.empty() ? s.full : id);

    f.node = node;
    f.pyramid = pyramid;
    f.point = point;
    f.label = label;
    f.nodeT = node->transform();
    f.pyramidT = pyramid->transform();
    f.pointT = point->transform();
    f.labelT = labelGo->transform();
    _nodeGOs[s.id] = node;
    _nodeColliders[s.id] = collider;
    _nodeTetraGOs[s.id] = pyramid;
    _nodePointGOs[s.id] = point;
    _nodeLabels[s.id] = label;
    _idOfObject[node] = s.id;
    _idOfObject[pyramid] = s.id;
    _idOfObject[point] = s.id;
    // The local figure is moved from here, so the code below works on the stored one.
    _figures.push_back(std::move(f));
    // Spheres are placed by the same rule that re-applies the sizes.
    Figure& built = _figures.back();
    // The centres are drawn inwards by the sphere size: with tetraRadius 0.2 and sphereRadius 0.5
    // they sit 0.1 from the middle and the scale is 0.2. The cap at 0.99 keeps the four centres
    // apart for a sphereRadius of 1 or more.
    const auto v = TetraVertices(std::max(0.0f, tetraRadius * (1 - std::min(sphereRadius, 0.99f))));
    const float scale = 2 * sphereRadius * tetraRadius;
    const auto& spheres = built.nodeT->children();
    for (std::size_t i = 0; i < spheres.size() && i < 4; ++i) {
        spheres[i]->setLocalPosition(v[i]);
        spheres[i]->setLocalScale(Vector3(scale));
    }
}

// Makes the fixed pool of lines once, all hidden; UpdateEdges only moves and switches them, so a
// move of the current chord creates no objects.
void OrbifoldRenderer::BuildEdges() {
    _edgeLines.clear();
    _edgeMaterials.clear();
    for (int k = 0; k < k_EdgeCount; ++k) {
        GameObject* go = GameObject::Create("Edge_" + std::to_string(k), transform());
        go->SetActive(false);
        auto* line = go->AddComponent<engine::LineRenderer>();
        line->setPositionCount(2);
        line->setStartWidth(edgeWidth);
        line->setEndWidth(edgeWidth);
        line->setStartColor(edgeColor);
        line->setEndColor(edgeColor);
        // The end points come from the layout as world positions, so this object's own transform
        // must not be applied to them again.
        line->useWorldSpace = true;
        auto mat = std::make_shared<engine::Material>("Sprites/Default");
        mat->setColor(edgeColor);
        line->setSharedMaterial(mat);
        _edgeMaterials.push_back(mat);
        _edgeLines.push_back(line);
    }
}

// Falls back to grey when the template, its renderer or its material is absent; found lets a
// caller tell that grey from a template that really is grey.
engine::Color OrbifoldRenderer::TemplateColor(int pc, bool& found) const {
    found = false;
    GameObject* tmpl = TemplateOf(pc);
    if (!tmpl) return k_MissingFace;
    auto* r = tmpl->GetComponent<engine::Renderer>();
    if (!r || !r->sharedMaterial()) return k_MissingFace;
    found = true;
    return r->sharedMaterial()->color();
}

std::shared_ptr<engine::Mesh> OrbifoldRenderer::MakePyramidMesh(const OrbifoldState& s) const {
    auto mesh = std::make_shared<engine::Mesh>("OrbifoldTetra_" + std::to_string(s.id));
    const auto v = TetraVertices(tetraRadius * pyramidScaleFactor);
    std::vector<Vector3> verts;
    // Each face has three vertices of its own, twelve in all, so the faces share no normals and
    // stay flat with sharp edges.
    verts.reserve(12);
    for (const auto& face : k_Faces)
        for (int corner : face) verts.push_back(v[corner]);
    mesh->setVertices(std::move(verts));
    mesh->setSubMeshCount(4);
    // One submesh per face lets each take its own material; face 2, for example, uses vertices 6,
    // 7 and 8.
    for (int f = 0; f < 4; ++f) mesh->SetTriangles({3 * f, 3 * f + 1, 3 * f + 2}, f, false);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

// Entry f is the colour of voice f and is drawn on submesh f, so this order has to match the face
// order of the mesh.
std::vector<std::shared_ptr<engine::Material>> OrbifoldRenderer::MakeFaceMaterials(const OrbifoldState& s) const {
    std::vector<std::shared_ptr<engine::Material>> mats;
    mats.reserve(4);
    for (int f = 0; f < 4; ++f) {
        bool found = false;
        auto m = std::make_shared<engine::Material>("Unlit/Color");
        m->setColor(TemplateColor(PitchClassOf(s, f), found));
        mats.push_back(std::move(m));
    }
    return mats;
}

// ---- geometry -------------------------------------------------------------------------

void OrbifoldRenderer::ApplySphereGeometry() {
    // Must stay the same formula as in BuildState, or the first size change would make the spheres
    // jump.
    const auto v = TetraVertices(std::max(0.0f, tetraRadius * (1 - std::min(sphereRadius, 0.99f))));
    const Vector3 scale(2 * sphereRadius * tetraRadius);
    for (Figure& f : _figures) {
        if (!f.node) continue;
        const auto& spheres = f.nodeT->children();
        for (std::size_t i = 0; i < spheres.size() && i < 4; ++i) {
            spheres[i]->setLocalPosition(v[i]);
            spheres[i]->setLocalScale(scale);
        }
    }
}

// Gives each pyramid a new mesh, new face materials and a new collider radius, so it also picks up
// changed template colours. This is the costly part of a size change, hence the dirty flag in the
// setters.
void OrbifoldRenderer::RebuildPyramids() {
    ++_pyramidRebuilds;
    const float radius = pyramidScaleFactor * tetraRadius;
    for (Figure& f : _figures) {
        if (!f.pyramid || !f.pyramidFilter) continue;
        const OrbifoldState& s = _stateCache[f.state];
        f.pyramidFilter->setMesh(MakePyramidMesh(s));
        if (f.pyramidRenderer) f.pyramidRenderer->setSharedMaterials(MakeFaceMaterials(s));
        if (f.pyramidCollider) f.pyramidCollider->setRadius(radius);
    }
}

void OrbifoldRenderer::SetSphereRadius(float r) {
    sphereRadius = std::max(r, 0.001f);
    if (_built) ApplySphereGeometry();
}

void OrbifoldRenderer::SetTetraRadius(float r) {
    // The lower bound keeps the size positive. Spheres and node colliders follow at once, while
    // pyramids wait for the late step, so several calls in one frame cost one rebuild.
    tetraRadius = std::max(r, 0.001f);
    if (!_built) return;
    ApplySphereGeometry();
    for (auto& [id, c] : _nodeColliders)
        if (c) c->setRadius(tetraRadius);
    _pyramidRebuildDirty = true;
}

void OrbifoldRenderer::SetPyramidScaleFactor(float f) {
    pyramidScaleFactor = std::clamp(f, 0.1f, 5.0f);
    if (_built) _pyramidRebuildDirty = true;
}

void OrbifoldRenderer::RebuildAllPyramidMeshes() {
    if (_built) _pyramidRebuildDirty = true;
}

void OrbifoldRenderer::SetEdgesVisible(bool v) {
    // Hiding acts at once; after switching on, the lines return with the next UpdateEdges, which
    // knows their end points.
    showEdges = v;
    if (_built && !v)
        for (auto& line : _edgeLines)
            if (line) line->gameObject()->SetActive(false);
}

void OrbifoldRenderer::SetEdgeWidth(float w) {
    edgeWidth = std::max(w, 0.001f);
    // Before the build the pool is empty and only the value is kept; BuildEdges reads it later.
    for (auto& line : _edgeLines)
        if (line) {
            line->setStartWidth(edgeWidth);
            line->setEndWidth(edgeWidth);
        }
}

void OrbifoldRenderer::SetRotationSpeed(float s) {
    rotationSpeed = std::max(s, 0.0f);
    // Update stops turning at speed zero and would leave the figures tilted, so they are set
    // upright here. Any other speed goes on from the present rotation.
    if (!_built || rotationSpeed != 0) return;
    const engine::Quaternion upright(1, 0, 0, 0);
    for (Figure& f : _figures) {
        if (f.node) f.nodeT->setLocalRotation(upright);
        if (f.pyramid) f.pyramidT->setLocalRotation(upright);
    }
}

void OrbifoldRenderer::SetLabelSize(float s) {
    labelSize = std::max(s, 0.01f);
    if (!_built) return;
    // The factor 10 is the one used in BuildState: a labelSize of 0.25 gives a font size of 2.5.
    for (auto& [id, label] : _nodeLabels)
        if (label) label->fontSize = 10 * labelSize;
}

// ---- look-ups and placement -----------------------------------------------------------

int OrbifoldRenderer::GetNodeId(const GameObject* go) const {
    // Only the node, pyramid and point objects themselves are registered; a child such as a single
    // sphere gives -1.
    if (!go) return -1;
    auto it = _idOfObject.find(go);
    if (it == _idOfObject.end()) return -1;
    // Only while the chord's own object is alive (an address can be taken again later).
    for (const auto* map : {&_nodeGOs, &_nodeTetraGOs, &_nodePointGOs})
        if (Lookup<GameObject>(*map, it->second) == go) return it->second;
    return -1;
}

GameObject* OrbifoldRenderer::NodeObject(int id) const { return Lookup<GameObject>(_nodeGOs, id); }
GameObject* OrbifoldRenderer::PyramidObject(int id) const { return Lookup<GameObject>(_nodeTetraGOs, id); }
GameObject* OrbifoldRenderer::PointObject(int id) const { return Lookup<GameObject>(_nodePointGOs, id); }
engine::TextMesh* OrbifoldRenderer::Label(int id) const { return Lookup<engine::TextMesh>(_nodeLabels, id); }
engine::SphereCollider* OrbifoldRenderer::NodeCollider(int id) const {
    return Lookup<engine::SphereCollider>(_nodeColliders, id);
}
engine::LineRenderer* OrbifoldRenderer::EdgeLine(int k) const {
    return k >= 0 && k < static_cast<int>(_edgeLines.size()) ? _edgeLines[k].get() : nullptr;
}

Vector3 OrbifoldRenderer::GetLayoutPos(const OrbifoldState* s) {
    if (!s) return Vector3(0);
    // May create the layout manager as a side effect, so a position can be asked for before
    // Initialise has reached its own GetOrCreate.
    LayoutManager* m = LayoutManager::Instance ? LayoutManager::Instance : LayoutManager::GetOrCreate();
    return m->GetPosition(s);
}

// Expects the id of the navigator's current chord: the start point comes from the argument, but
// the moves come from the navigator itself. All lines are hidden first, so an early return leaves
// none showing and unused lines need no further care.
void OrbifoldRenderer::UpdateEdges(int currentStateId) {
    for (auto& line : _edgeLines)
        if (line) line->gameObject()->SetActive(false);
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldDatabase* db = LoadedDatabase();
    if (!showEdges || !nav || !db) return;
    const OrbifoldState* cur = db->GetState(currentStateId);
    if (!cur) return;
    std::array<OrbifoldMoveResult, OrbifoldNavigator::k_MaxMoves> moves;
    const int n = nav->GetValidMoves(moves);
    const Vector3 from = GetLayoutPos(cur);
    for (int k = 0; k < n && k < k_EdgeCount && k < static_cast<int>(_edgeLines.size()); ++k) {
        const OrbifoldState* target = db->GetState(moves[k].targetStateId);
        engine::LineRenderer* line = _edgeLines[k].get();
        if (!target || !line) continue;
        line->SetPosition(0, from);
        line->SetPosition(1, GetLayoutPos(target));
        line->gameObject()->SetActive(true);
    }
}

// Runs on a finished layout change and for each transition step. Hidden figures are moved too, so
// they are in the right place whenever they are shown.
void OrbifoldRenderer::RepositionAll() {
    if (!_built) return;
    const Vector3 lift(0, labelYOffset, 0);
    for (Figure& f : _figures) {
        const Vector3 at = GetLayoutPos(&_stateCache[f.state]);
        if (f.node) f.nodeT->setPosition(at);
        if (f.pyramid) f.pyramidT->setPosition(at);
        if (f.point) f.pointT->setPosition(at);
        if (f.label) f.labelT->setPosition(at + lift);
    }
    // The edges hold copies of the positions and would otherwise stay behind at the old places.
    if (const OrbifoldNavigator* nav = OrbifoldNavigator::Instance) UpdateEdges(nav->CurrentStateId);
}

// ---- each frame -----------------------------------------------------------------------

void OrbifoldRenderer::Update() {
    if (_built && rotationSpeed > 0) {
        // Scaling by the frame time makes the speed independent of the frame rate: 8 degrees per
        // second over a 0.05 s frame is 0.4 degrees.
        const float deg = rotationSpeed * engine::Time::deltaTime();
        const engine::Quaternion nodeTurn = engine::AngleAxis(deg, engine::Vec3::up) *
                                            engine::AngleAxis(deg * 0.5f, engine::Vec3::right);
        const engine::Quaternion pyramidTurn = engine::AngleAxis(deg, engine::Vec3::up);
        for (Figure& f : _figures) {
            // Multiplying on the right turns the figure about its own axes, so the node tumbles,
            // while the pyramid only spins about its upright axis. Figures switched off keep their
            // rotation until shown again.
            if (f.node && f.node->activeSelf()) f.nodeT->setLocalRotation(f.nodeT->localRotation() * nodeTurn);
            if (f.pyramid && f.pyramid->activeSelf())
                f.pyramidT->setLocalRotation(f.pyramidT->localRotation() * pyramidTurn);
        }
    }
    // Looked up again while there is no camera, as when none existed at Start.
    if (!_mainCamera) _mainCamera = engine::Camera::main();
    if (engine::Camera* cam = _mainCamera.get()) {
        // The labels' own rotation under this object that faces them the camera's way; only
        // labels that are not turned so yet are touched.
        const engine::Quaternion facing = glm::inverse(transform()->rotation()) * cam->transform()->rotation();
        for (Figure& f : _figures)
            if (f.label && f.label->gameObject()->activeSelf() && f.labelT->localRotation() != facing)
                f.labelT->setLocalRotation(facing);
    }
}

void OrbifoldRenderer::LateUpdate() { ApplyPendingPyramidRebuild(); }

void OrbifoldRenderer::ApplyPendingPyramidRebuild() {
    // The flag is the only link between the setters and the rebuild, so calling this without a
    // pending change costs nothing, and calling it early leaves nothing for the late step.
    if (!_pyramidRebuildDirty) return;
    _pyramidRebuildDirty = false;
    RebuildPyramids();
}

}  // namespace museum
