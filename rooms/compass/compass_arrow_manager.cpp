/*
 * Creates, locks and removes the compass arrows in answer to the events of two selectors. A GIS
 * state change draws the arrows among the chosen quarks A, B and C, and a change in the
 * well-formed selection draws a chain of generator arrows. Both share a single floating arrow
 * slot, so either selector can remove the other's pointer line. While that slot is filled, Update
 * feeds it the pointer's world position, which the arrow draws in its own LateUpdate. Hover calls
 * write a preview interval on the same arrow.
 */
#include "rooms/compass/compass_arrow_manager.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/base/guid.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/xr/xr.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/compass_raycast_bridge.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;
using Type = CompassArrow::ArrowType;

namespace {
constexpr const char* kEditionScene = "QuastelCompass";
constexpr float kPointerRayLength = 50;
// Distance along the pointer ray at which the floating arrow ends when the ray hits nothing.
constexpr float kPointerFallback = 4;
}  // namespace

void CompassArrowManager::Awake() {
    // The first manager to wake keeps the role; a later one removes itself and leaves _instance
    // alone.
    if (_instance && _instance != this) {
        Destroy(this);
        return;
    }
    _instance = this;
}

// Both selectors must be assigned before this runs, since one that is still unset here gets no
// listeners. The subscribed references are kept apart so that OnDestroy detaches from the same
// objects.
void CompassArrowManager::Start() {
    if (GISSelector* gis = gisSelector.get()) {
        _gisState = gis->OnStateChanged.add([this](int s) { OnGISStateChanged(s); });
        _gisReset = gis->OnReset.add([this] { ClearGISArrows(); });
        _subscribedGis = gis;
    }
    if (WellFormedSelector* wf = wfSelector.get()) {
        _wfChanged = wf->OnSelectionChanged.add([this] { OnWFSelectionChanged(); });
        _subscribedWf = wf;
    }
}

void CompassArrowManager::OnDestroy() {
    if (GISSelector* gis = _subscribedGis.get()) {
        gis->OnStateChanged.remove(_gisState);
        gis->OnReset.remove(_gisReset);
    }
    if (WellFormedSelector* wf = _subscribedWf.get()) wf->OnSelectionChanged.remove(_wfChanged);
    // A duplicate being destroyed must not clear the surviving manager's instance.
    if (_instance == this) _instance = nullptr;
}

void CompassArrowManager::Update() {
    CompassArrow* floating = _floatingArrow.get();
    if (floating && floating->isFloating) floating->SetFloatingTarget(GetPointerWorldPosition());
}

std::vector<CompassArrow*> CompassArrowManager::GeneratorArrows() const {
    std::vector<CompassArrow*> out;
    for (const Ref<CompassArrow>& a : _generatorArrows)
        if (a) out.push_back(a.get());
    return out;
}

// ---------------------------------------------------------------- arrows

CompassArrow* CompassArrowManager::SpawnArrow(Type type, const Color& colour) {
    const std::string name = Format("Arrow_{0}_{1}", type, Guid::NewGuid().ToString().substr(0, 4));
    GameObject* go = GameObject::Create(name);
    if (Transform* pool = arrowPool.get()) go->transform()->SetParent(pool, false);
    auto* arrow = go->AddComponent<CompassArrow>();
    if (lineMaterial) {
        arrow->defaultLineMaterial = lineMaterial;
        // AddComponent has already run the arrow's Awake, which chose a material without knowing
        // this one, so setting defaultLineMaterial alone would not change the line.
        if (LineRenderer* lr = arrow->line()) lr->setSharedMaterial(lineMaterial);
    }
    arrow->arrowType = type;
    // Works here because Awake has built the head and label, which take the colour together with
    // the line.
    arrow->SetColor(colour);
    return arrow;
}

// Destroys the whole object, including a head and label built as its children. Emptying the slot
// at once keeps later code in the same frame from using an arrow that is on its way out. An empty
// slot is accepted.
void CompassArrowManager::DespawnArrow(Ref<CompassArrow>& slot) {
    if (CompassArrow* a = slot.get()) Destroy(a->gameObject());
    slot = nullptr;
}

// Reversing swaps the ends, which moves the head and flips the label's sign: 0 to 4 reads "+4",
// reversed "-4". Half the circle reads "+6" both ways.
void CompassArrowManager::LockArrow(CompassArrow* arrow, CompassQuark* from, CompassQuark* to, bool reversed) {
    if (!arrow) return;
    if (reversed)
        arrow->Lock(to, from);
    else
        arrow->Lock(from, to);
}

void CompassArrowManager::ClearGeneratorArrows() {
    for (Ref<CompassArrow>& a : _generatorArrows) DespawnArrow(a);
    _generatorArrows.clear();
}

void CompassArrowManager::ClearGISArrows() {
    DespawnArrow(_floatingArrow);
    DespawnArrow(_arrowAB);
    DespawnArrow(_arrowBC);
    DespawnArrow(_arrowAC);
}

// Removes arrows only; the role marks on the quarks stay until ClearAllQuarkRoles.
void CompassArrowManager::ClearAll() {
    ClearGISArrows();
    ClearGeneratorArrows();
    Debug::Log("[CompassArrowManager] ClearAll");
}

// Brings locked arrows up to date at once instead of waiting for their LateUpdate. The floating
// arrow is left out, as it follows the pointer every frame.
void CompassArrowManager::RedrawLocked() {
    for (CompassArrow* a : {_arrowAB.get(), _arrowBC.get(), _arrowAC.get()})
        if (a) a->Redraw();
    for (const Ref<CompassArrow>& a : _generatorArrows)
        if (a) a->Redraw();
}

void CompassArrowManager::ClearAllQuarkRoles() {
    const CompassController* c = CompassController::Instance();
    if (!c) return;
    for (const Ref<CompassQuark>& q : c->quarks)
        if (q) q->ClearRole();
}

CompassQuark* CompassArrowManager::FindQuarkByPitchClass(int pc) const {
    const CompassController* c = CompassController::Instance();
    return c ? GISSelector::FindQuarkAtPc(c->quarks, pc) : nullptr;
}

Vector3 CompassArrowManager::GetCircleCenter() const {
    const CompassController* c = CompassController::Instance();
    return c && c->quarkRing ? c->quarkRing->position() : Vector3(0);
}

// Picks a ray and returns its first hit, or a point a fixed way along it. With a headset active,
// the bridge's pointer position is returned directly if there is one, and otherwise the ray
// follows the camera's gaze. On the desktop it goes through the mouse position. Without a camera
// the result is the world origin.
Vector3 CompassArrowManager::GetPointerWorldPosition() const {
    Vector3 origin, direction;
    if (xr::XRSettings::isDeviceActive()) {
        const CompassRaycastBridge* bridge = CompassRaycastBridge::Instance();
        if (bridge && bridge->HasPointer()) return bridge->PointerWorldPos();
        const Camera* cam = Camera::main();
        if (!cam) return Vector3(0);
        origin = cam->transform()->position();
        direction = Normalized(cam->transform()->forward());
    } else {
        const Camera* cam = Camera::main();
        if (!cam) return Vector3(0);
        const Mouse* mouse = Mouse::current();
        const Ray ray = cam->ScreenPointToRay(mouse ? mouse->position() : Vector2(0, 0));
        origin = ray.origin;
        direction = ray.direction;
    }
    RaycastHit hit;
    if (Physics::Raycast(origin, direction, hit, kPointerRayLength, LayerMask::Everything)) return hit.point;
    return origin + direction * kPointerFallback;
}

// ---------------------------------------------------------------- hover

void CompassArrowManager::OnQuarkHovered(CompassQuark* quark) {
    // Remembered before the checks below, so the hovered quark is known even when no arrow is
    // floating.
    _hoveredQuark = quark;
    CompassArrow* f = _floatingArrow.get();
    // The source itself is excluded, so hovering it does not put "+0" on the line.
    if (!f || !f->isFloating || !f->sourceLocked() || !f->intervalLabel || !quark || quark == f->sourceLocked()) return;
    f->SetLabelText(CompassArrow::FormatInterval(f->sourceLocked()->pitchClass, quark->pitchClass));
}

void CompassArrowManager::OnQuarkHoverExit() {
    _hoveredQuark = nullptr;
    if (CompassArrow* f = _floatingArrow.get()) f->SetLabelText("");
}

// ---------------------------------------------------------------- the selectors

void CompassArrowManager::OnGISStateChanged(int state) {
    Debug::Log(Format("[CompassArrowManager] GIS state → {0}", state));
    const GISSelector* gis = gisSelector.get();
    CompassQuark* a = gis ? gis->QuarkA.get() : nullptr;
    CompassQuark* b = gis ? gis->EffectiveQuarkB() : nullptr;
    CompassQuark* c = gis ? gis->EffectiveQuarkC() : nullptr;
    const bool reversed = gis && gis->isReversed();
    const Vector3 centre = GetCircleCenter();
    switch (state) {
        case 0:
            ClearGISArrows();
            ClearAllQuarkRoles();
            return;
        case 1:
            ClearGISArrows();
            ClearAllQuarkRoles();
            if (!a) return;
            if (enableCursorFollowLine) {
                _floatingArrow = SpawnArrow(Type::Direct, directArrowColor);
                _floatingArrow->BeginFloating(a, centre);
            }
            a->SetRole("A");
            return;
        case 2:
            ClearGISArrows();
            ClearAllQuarkRoles();
            if (a && b) {
                _arrowAB = SpawnArrow(Type::Direct, directArrowColor);
                LockArrow(_arrowAB.get(), a, b, reversed);
            }
            if (a) a->SetRole("A");
            if (b) b->SetRole("B");
            if (b && enableCursorFollowLine) {
                // Starts the line for choosing C at B; the one that started at A went with
                // ClearGISArrows above.
                _floatingArrow = SpawnArrow(Type::Direct, directArrowColor);
                _floatingArrow->BeginFloating(b, centre);
            }
            return;
        case 3:
            DespawnArrow(_floatingArrow);
            ClearAllQuarkRoles();
            // Locks the existing arrow again rather than respawning it, which picks up a changed
            // effective B or a changed direction.
            if (a && b && _arrowAB) LockArrow(_arrowAB.get(), a, b, reversed);
            // State 3 can be reported repeatedly, so the old pair goes first; otherwise the slots
            // would be overwritten and their arrows left in the scene.
            DespawnArrow(_arrowBC);
            DespawnArrow(_arrowAC);
            if (b && c) {
                _arrowBC = SpawnArrow(Type::Direct, directArrowColor);
                LockArrow(_arrowBC.get(), b, c, reversed);
            }
            if (a && c) {
                // The composition of the two steps has its own colour. For A = 0, B = 4, C = 7 on
                // twelve points the labels read "+4", "+3" and "-5", since 4 + 3 = 7 is the same
                // place as -5.
                _arrowAC = SpawnArrow(Type::Composition, compositionArrowColor);
                LockArrow(_arrowAC.get(), a, c, reversed);
            }
            if (a) a->SetRole("A");
            if (b) b->SetRole("B");
            if (c) c->SetRole("C");
            return;
        default:
            return;
    }
}

void CompassArrowManager::OnWFSelectionChanged() {
    // Old arrows go before any early return, so a reset or incomplete selection leaves none
    // standing.
    DespawnArrow(_floatingArrow);
    ClearGeneratorArrows();
    const WellFormedSelector* wf = wfSelector.get();
    if (!wf) return;
    // A negative generator means that only the root has been chosen, so a line to the pointer
    // stands in for the chain.
    if (CompassQuark* root = wf->Root(); root && wf->Generator() < 0) {
        if (enableCursorFollowLine) {
            _floatingArrow = SpawnArrow(Type::Direct, directArrowColor);
            _floatingArrow->BeginFloating(root, GetCircleCenter());
            Debug::Log("[Compass] WF floating arrow spawned from Root=" + root->gameObject()->name());
        }
        return;
    }
    const std::vector<int> pcs = wf->GetScalePitchClasses();
    if (pcs.size() < 2) return;
    // Joins each note to the next in the selector's order and does not close the circle: five
    // notes give at most four arrows. A pair with a missing quark is skipped, which is why the
    // count k is taken from the arrows made and not from the notes.
    for (std::size_t i = 1; i < pcs.size(); ++i) {
        CompassQuark* from = FindQuarkByPitchClass(pcs[i - 1]);
        CompassQuark* to = FindQuarkByPitchClass(pcs[i]);
        if (!from || !to) continue;
        CompassArrow* arrow = SpawnArrow(Type::Generator, generatorArrowColor);
        LockArrow(arrow, from, to, false);
        _generatorArrows.emplace_back(arrow);
    }
    const int k = static_cast<int>(_generatorArrows.size());
    // The last arrow is fully opaque and each earlier one is fainter by fadeStep, down to
    // minAlpha. With four arrows and a step of 0.1 the alphas run 0.7, 0.8, 0.9, 1, provided
    // minAlpha is lower.
    if (enableGeneratorFade)
        for (int i = 0; i < k; ++i)
            _generatorArrows[static_cast<std::size_t>(i)]->SetAlpha(
                std::max(minAlpha, 1 - fadeStep * static_cast<float>(k - 1 - i)));
    // In this scene a chain from more than five notes keeps full-size labels at its two ends and
    // halves those between: seven notes make six arrows, of which the middle four get 0.5.
    if (pcs.size() > 5 && SceneManager::GetActiveScene().name() == kEditionScene)
        for (int i = 0; i < k; ++i)
            _generatorArrows[static_cast<std::size_t>(i)]->setIntervalLabelScaleMultiplier(i == 0 || i == k - 1 ? 1.0f
                                                                                                                : 0.5f);
    Debug::Log(Format("[CompassArrowManager] WF generator arrows: {0}", k));
}

}  // namespace museum
