/*
 * Draws one arrow and keeps it attached to its quarks as they move. Awake builds the missing
 * parts; after that BeginFloating or Lock chooses the state, and isFloating tells UpdateCurve
 * whether the end point is the pointer position or the target quark. LateUpdate redraws each
 * frame, so line, head and label follow positions set earlier in that frame. The redraw leaves
 * colours and label text alone; those change through their own setters.
 */
#include "rooms/compass/compass_arrow.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"

namespace museum {

using namespace engine;

namespace {
constexpr const char* kEditionScene = "QuastelCompass";
// The label's glyphs: font size 5 at this character size, times the label's scale of 6,
// gives letters about half a metre high.
constexpr float kLabelCharacterSize = 0.15f;
}  // namespace

const char* EnumName(CompassArrow::ArrowType t) {
    switch (t) {
        case CompassArrow::ArrowType::Composition: return "Composition";
        case CompassArrow::ArrowType::Generator: return "Generator";
        default: return "Direct";
    }
}

// Gives the shorter way round the circle with its sign. With m = 12, 0 to 4 is "+4", while 0 to 7
// is 7, more than half the circle, and becomes "-5". Exactly half stays positive ("+6"), and equal
// pitch classes give "+0".
std::string CompassArrow::FormatInterval(int fromPc, int toPc) {
    const CompassController* c = CompassController::Instance();
    const int m = c && c->contentMode() == CompassController::ContentMode::Rhythm ? c->rhythmPoints : 12;
    int d = compass::Mod(toPc - fromPc + m, m);
    if (d > m / 2) d -= m;
    return d < 0 ? Format("{0}", d) : Format("+{0}", d);
}

void CompassArrow::Awake() {
    _lr = GetComponent<LineRenderer>();
    if (!_lr) _lr = gameObject()->AddComponent<LineRenderer>();
    LineRenderer* lr = _lr.get();
    lr->useWorldSpace = true;
    lr->setPositionCount(2);
    lr->setStartWidth(startWidth);
    lr->setEndWidth(endWidth);
    // Both ends start at the arrow's own position, so the line has no length until the first
    // UpdateCurve with a source.
    lr->SetPosition(0, transform()->position());
    lr->SetPosition(1, transform()->position());
    if (defaultLineMaterial) {
        lr->setSharedMaterial(defaultLineMaterial);
    } else {
        const Shader* shader = nullptr;
        // Takes the first shader that exists, in order of preference; if none does, the line keeps
        // whatever material it had and a warning is logged.
        for (const char* name : {"Universal Render Pipeline/Unlit", "Sprites/Default", "Unlit/Color"})
            if ((shader = Shader::Find(name))) break;
        if (shader)
            lr->setSharedMaterial(std::make_shared<Material>(shader));
        else
            Debug::LogWarning(
                "[CompassArrow] No fallback shader found (URP/Unlit, Sprites/Default, Unlit/Color all missing); line "
                "may render pink. Assign defaultLineMaterial in Inspector.");
    }
    EnsureHead();
    EnsureLabel();
}

// A head assigned beforehand is kept as it is. A built one starts inactive, and Lock switches it
// on.
void CompassArrow::EnsureHead() {
    if (arrowHead) return;
    GameObject* head = CreatePrimitive(PrimitiveType::Capsule);
    head->setName("ArrowHead");
    head->transform()->SetParent(transform(), false);
    head->transform()->setLocalScale({0.06f, 0.12f, 0.06f});
    // The primitive's collider has to go, since the manager's pointer ray tests every layer and
    // would stop at the arrow head. Immediate destruction takes effect before any later ray in the
    // same frame.
    if (auto* col = head->GetComponent<Collider>()) DestroyImmediate(col);
    head->SetActive(false);
    arrowHead = head->transform();
}

void CompassArrow::EnsureLabel() {
    if (intervalLabel) return;
    GameObject* go = GameObject::Create("IntervalLabel", transform());
    auto* text = go->AddComponent<TextMesh>();
    text->fontSize = 5;
    text->characterSize = kLabelCharacterSize;
    text->anchor = TextAnchor::MiddleCenter;
    text->alignment = TextAlignment::Center;
    text->enableWordWrapping = false;
    text->color = Color::white();
    intervalLabel = text;
}

void CompassArrow::Lock(CompassQuark* source, CompassQuark* target) {
    _source = source;
    _target = target;
    // Has to be cleared before UpdateCurve runs, which otherwise would draw to the pointer
    // position and leave the head where it was.
    isFloating = false;
    if (LineRenderer* lr = _lr.get()) lr->setEnabled(true);
    if (Transform* head = arrowHead.get()) head->gameObject()->SetActive(true);
    UpdateCurve();
    UpdateLabel();
}

void CompassArrow::BeginFloating(CompassQuark* source, const Vector3& circleCenter) {
    _source = source;
    _target = nullptr;
    isFloating = true;
    // Decided once per floating phase; UpdateCurve then keeps the line hidden however often a
    // pointer position arrives.
    _suppressFloatingPreview = SceneManager::GetActiveScene().name() == kEditionScene;
    _floatingTarget = source ? source->transform()->position() : Vector3(0);
    _circleCenter = circleCenter;
    if (Transform* head = arrowHead.get()) head->gameObject()->SetActive(false);
    SetLabelText("");
    // Discards the readiness left from an earlier floating phase, so the line stays hidden until
    // SetFloatingTarget is called again.
    _floatingTargetReady = false;
    if (LineRenderer* lr = _lr.get()) lr->setEnabled(false);
}

void CompassArrow::SetFloatingTarget(const Vector3& world) {
    _floatingTarget = world;
    _floatingTargetReady = true;
}

void CompassArrow::LateUpdate() { UpdateCurve(); }

void CompassArrow::UpdateCurve() {
    const CompassQuark* source = _source.get();
    LineRenderer* lr = _lr.get();
    if (!source || !lr) return;
    // Leaving here also skips the label, which keeps its last place and scale while the line is
    // hidden.
    if (isFloating && (!_floatingTargetReady || _suppressFloatingPreview)) {
        if (lr->enabled()) lr->setEnabled(false);
        return;
    }
    lr->setEnabled(true);
    const Vector3 start = source->transform()->position();
    const CompassQuark* target = _target.get();
    // A locked arrow whose target quark is gone falls back to the last stored floating position.
    const Vector3 end = isFloating || !target ? _floatingTarget : target->transform()->position();
    lr->SetPosition(0, start);
    lr->SetPosition(1, end);
    if (!isFloating)
        if (Transform* head = arrowHead.get()) {
            head->setPosition(end);
            const Vector3 dir = Normalized(end - start);
            // When both ends practically coincide there is no direction to aim at, so the head
            // keeps its last rotation.
            if (SqrMagnitude(dir) > 1e-4f) head->setRotation(LookRotation(dir, Vec3::up));
        }
    if (TextMesh* label = intervalLabel.get()) {
        Transform* t = label->transform();
        const float scale = intervalLabelSize * _intervalLabelScaleMultiplier;
        const Vector3 mid = (start + end) * 0.5f;
        t->setLocalScale(Vector3(scale));
        const Camera* cam = Camera::main();
        // Beside the middle of the arrow, on its left as the camera sees it: a label in the
        // line's own colour laid on the line could not be read.
        Vector3 side{0, 0, 0};
        if (cam) side = Normalized(Cross(end - start, cam->transform()->position() - mid));
        // Approximate letter height in world units: 5 * 0.15 * 0.1 * 6 = 0.45 with the defaults.
        // The offset below is then half the line width plus 0.6 of that, 0.12 + 0.27 = 0.39, so it
        // shrinks along with a smaller label. Without a camera the side vector is zero and the
        // label sits on the midpoint.
        const float em = label->fontSize * label->characterSize * 0.1f * scale;
        t->setPosition(mid + side * (0.5f * std::max(startWidth, endWidth) + 0.6f * em));
        if (cam) {
            t->LookAt(cam->transform());
            // LookAt turns the label's forward axis to the camera; the half turn then points it
            // away, so that the text's readable side faces the viewer.
            t->Rotate(Vec3::up, 180, Space::Self);
        }
    }
}

// Does nothing unless both quarks are present, so a floating arrow keeps the text that hovering
// gave it.
void CompassArrow::UpdateLabel() {
    if (!_source || !_target) return;
    SetLabelText(FormatInterval(_source->pitchClass, _target->pitchClass));
}

void CompassArrow::SetLabelText(const std::string& text) {
    if (TextMesh* label = intervalLabel.get()) label->setText(text);
}

void CompassArrow::SetColor(const Color& c) {
    if (LineRenderer* lr = _lr.get()) {
        lr->setStartColor(c);
        lr->setEndColor(c);
    }
    if (Transform* head = arrowHead.get())
        if (auto* r = head->gameObject()->GetComponent<MeshRenderer>()) r->material()->setColor(c);
    if (TextMesh* label = intervalLabel.get()) label->color = c;
}

// Changes the line's two end colours and leaves head and label opaque. Call it after SetColor,
// which overwrites the alpha with that of its own colour.
void CompassArrow::SetAlpha(float alpha) {
    LineRenderer* lr = _lr.get();
    if (!lr) return;
    lr->setStartColor(lr->startColor().withAlpha(alpha));
    lr->setEndColor(lr->endColor().withAlpha(alpha));
}

}  // namespace museum
