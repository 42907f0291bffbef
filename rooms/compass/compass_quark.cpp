/*
 * Runs one node of the circle: its size, its label and its reaction to the pointer. Enter and exit
 * events set the hover state and inform the controller and the arrow manager, while a click goes
 * to the selector of the active pilot. Giving the node a role marks it as selected, and Update
 * turns hover and selection into a size, frame by frame. Label changes go through RefreshLabel,
 * which picks the beat number or the pitch name.
 */
#include "rooms/compass/compass_quark.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_arrow_manager.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;

void CompassQuark::Awake() {
    _renderer = GetComponent<MeshRenderer>();
    if (!labelRoot)
        if (Transform* t = transform()->Find(kLabelName)) labelRoot = t->gameObject();
    if (!noteLabel && labelRoot) noteLabel = labelRoot->GetComponentInChildren<ui::TextBase>(true);
}

void CompassQuark::Start() {
    // The scale found here is the base for hover and selection, so whoever places the node must
    // size it before Start runs.
    _startScale = transform()->localScale();
    if (_renderer && defaultMaterial) _renderer->setSharedMaterial(defaultMaterial);
}

void CompassQuark::Update() {
    // Hovering wins over selection, so a chosen node still grows from 1.5 to 1.8 when pointed at.
    const float factor = _hovered ? hoverScaleMultiplier : _selected ? selectedScaleMultiplier : 1.0f;
    // Closes a share of the remaining gap per frame: at 0.02 s and a duration of 0.2 s that is a
    // tenth. The clamp stops a long frame from overshooting, and a duration of zero jumps at once.
    const float rate = scaleLerpDuration > 0 ? Mathf::Clamp01(Time::deltaTime() / scaleLerpDuration) : 1.0f;
    const Vector3 s = transform()->localScale();
    transform()->setLocalScale(s + (_startScale * factor - s) * rate);
}

void CompassQuark::SetRole(const std::string& role) {
    _role = role;
    _selected = !_role.empty();
    RefreshLabel();
}

void CompassQuark::ClearRole() {
    _role.clear();
    _selected = false;
    RefreshLabel();
}

std::string CompassQuark::LabelText(const std::string& name, const std::string& role, const Color& prefixColor) {
    if (role.empty()) return name;
    std::string lower = role;
    // Taking unsigned char matters, because tolower is undefined for negative values other than
    // EOF, which bytes above 127 can be in a signed char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return "<color=#" + ToHtmlRGB(prefixColor) + ">(" + lower + ")</color>\n" + name;
}

void CompassQuark::RefreshLabel() {
    ui::TextBase* label = noteLabel.get();
    if (!label) return;
    if (_isRhythm) {
        label->text = std::to_string(_rhythmIndex);
        return;
    }
    const CompassController* c = CompassController::Instance();
    const std::string name = c ? c->GetLabelForPitchClass(pitchClass) : noteName;
    label->text = LabelText(name, _role, rolePrefixColor);
}

void CompassQuark::SetPitchMode() {
    _isRhythm = false;
    RefreshLabel();
}

void CompassQuark::SetRhythmMode(int beatIndex) {
    _rhythmIndex = beatIndex;
    _isRhythm = true;
    // The beat also replaces the pitch class, so hover and click sounds then use the beat number.
    pitchClass = beatIndex;
    RefreshLabel();
}

void CompassQuark::FaceCamera() {
    GameObject* root = labelRoot.get();
    const Camera* cam = Camera::main();
    if (!root || !cam) return;
    Transform* t = root->transform();
    t->LookAt(cam->transform());
    // LookAt turns the forward axis to the camera, but the text reads from its back, hence the
    // half turn.
    t->Rotate(Vec3::up, 180, Space::Self);
}

void CompassQuark::ApplyLabelSize(float size) {
    GameObject* root = labelRoot.get();
    if (!root) return;
    if (size <= 0) {
        root->SetActive(false);
        return;
    }
    root->SetActive(true);
    root->transform()->setLocalScale(Vector3(size));
}

void CompassQuark::OnRaycastEnter() {
    _hovered = true;
    const float now = Time::time();
    if (now - _lastHoverTime > HoverCooldown) {
        if (CompassController* c = CompassController::Instance()) c->PlayHover(pitchClass);
        _lastHoverTime = now;
    }
    if (CompassArrowManager* arrows = CompassArrowManager::Instance()) arrows->OnQuarkHovered(this);
}

void CompassQuark::OnRaycastExit() {
    _hovered = false;
    // Clearing the time lets the next entry sound at once; the cooldown holds back repeated
    // entries without an exit between them.
    _lastHoverTime = -1;
    if (CompassArrowManager* arrows = CompassArrowManager::Instance()) arrows->OnQuarkHoverExit();
}

void CompassQuark::OnRaycastClick() {
    CompassController* c = CompassController::Instance();
    if (!c) return;
    c->PlayClickOrgan(pitchClass);
    Debug::Log(Format("[Compass] Click on {0} (pc={1}, pilot={2})", gameObject()->name(), pitchClass, c->activePilot()));
    // Any mode other than WellFormed goes to the interval-system selector.
    if (c->activePilot() == CompassController::PilotMode::WellFormed) {
        if (WellFormedSelector* wf = WellFormedSelector::Instance()) wf->OnQuarkClicked(this);
    } else if (GISSelector* gis = GISSelector::Instance()) {
        gis->OnQuarkClicked(this);
    }
}

}  // namespace museum
