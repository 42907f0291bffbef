#include "rooms/chordgraph/tetraquark_renderer.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"

namespace museum {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The membership that places a chord: the one in the tesseract, else its first.
const TetraquarkMembership* PlacingMembership(const TetraquarkNode& n, std::string_view tesseract) {
    if (const TetraquarkMembership* m = n.GetMembership(tesseract)) return m;
    return n.memberships.empty() ? nullptr : &n.memberships.front();
}

Color Grey(const Color& c) {
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    return Color(l, l, l, 0.35f * c.a);
}

void SetCarrierColor(engine::MeshRenderer* r, const Color& c) {
    if (!r) return;
    if (auto m = r->material()) m->setColor(c);
}

std::string Joined(const std::set<std::string>& s) {
    std::string out;
    for (const std::string& t : s) out += (out.empty() ? "" : ",") + t;
    return out;
}

}  // namespace

std::array<Vector3, 4> TetraquarkRenderer::TetraPositions(float r) {
    const float a = 0.94280905f * r, h = -r / 3;
    return {Vector3(0, r, 0), Vector3(0, h, a), Vector3(0.8660254f * a, h, -0.50000006f * a),
            Vector3(-0.86602545f * a, h, -0.4999999f * a)};
}

std::string TetraquarkRenderer::LabelText(const TetraquarkNode& node, LabelMode mode) {
    switch (mode) {
        case LabelMode::Full: return node.full;
        case LabelMode::Simple: return node.simple;
        case LabelMode::None: return "";
        default: return node.chordName;
    }
}

int TetraquarkRenderer::NodeLevel(const TetraquarkNode& node, std::string_view tesseract) {
    const TetraquarkMembership* m = PlacingMembership(node, tesseract);
    if (!m || m->coord4D.size() != 4) return -1;
    int level = 0;
    for (float c : m->coord4D) level += c > 0 ? 1 : 0;
    return level;
}

// ---- lifecycle --------------------------------------------------------------------------

void TetraquarkRenderer::Update() {
    if (!_built) {
        if (const TetraquarkDatabase* db = TetraquarkDatabase::Loaded()) BuildAll(*db);
        return;
    }
    if (rotationMode == RotationMode::SlowRotation) {
        const float step = slowRotationSpeed * engine::Time::deltaTime();
        for (NodeView& v : _views)
            if (GameObject* go = v.go.get()) {
                go->transform()->Rotate(engine::Vec3::up, step, engine::Space::Self);
                go->transform()->Rotate(engine::Vec3::right, step * 0.5f, engine::Space::Self);
            }
    }
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Quaternion facing = cam->transform()->rotation();
        for (NodeView& v : _views)
            if (engine::TextMesh* l = v.label.get()) l->transform()->setRotation(facing);
    }
}

void TetraquarkRenderer::OnDestroy() {
    if (TetraquarkProjector* p = _subscribed.get()) p->OnProjectionChanged.remove(this, &TetraquarkRenderer::RepositionAll);
}

// ---- building ---------------------------------------------------------------------------

void TetraquarkRenderer::BuildAll(const TetraquarkDatabase& db) {
    _nodes = db.NodeList();
    _views.reserve(_nodes->size());
    for (const TetraquarkNode& n : *_nodes) BuildNode(n);
    engine::Debug::Log(engine::Format("[TetraquarkRenderer] Built {0} node objects.", _views.size()));
    _built = true;
    ApplyVisibility();
    if (TetraquarkProjector* p = TetraquarkProjector::Instance) {
        p->OnProjectionChanged.add(this, &TetraquarkRenderer::RepositionAll);
        _subscribed = p;
    }
}

void TetraquarkRenderer::BuildNode(const TetraquarkNode& n) {
    // Of two chords with one id, the first is drawn.
    if (ViewOf(n.id)) return;
    if (n.memberships.empty()) {
        engine::Debug::LogWarning("[TetraquarkRenderer] Node '" + n.id + "' has no memberships — skipped.");
        return;
    }
    const TetraquarkMembership& first = n.memberships.front();
    if (first.coord4D.size() != 4) {
        engine::Debug::LogWarning("[TetraquarkRenderer] Node '" + n.id + "' has invalid coord4D — skipped.");
        return;
    }
    NodeView v;
    v.node = &n;
    GameObject* go = GameObject::Create(n.id, transform());
    if (const TetraquarkProjector* p = TetraquarkProjector::Instance)
        go->transform()->setPosition(p->ProjectTo3DForTesseract(first.coord4D, first.tesseract));
    v.go = go;

    const std::array<Vector3, 4> corners = TetraPositions(tetraRadius);
    for (int slot = 0; slot < 4; ++slot) {
        const int pc = slot < static_cast<int>(n.pitchClasses.size()) ? std::clamp(n.pitchClasses[slot], 0, 11) : 0;
        GameObject* tmpl = pitchClassPrefabs[pc].get();
        if (!tmpl) {
            engine::Debug::LogWarning(engine::Format(
                "[TetraquarkRenderer] pitchClassPrefabs[{0}] is null — sphere skipped for node '{1}'.", pc, n.id));
            continue;
        }
        GameObject* sphere = engine::Instantiate(tmpl, go->transform());
        sphere->setName(tmpl->name());
        sphere->transform()->setLocalPosition(corners[slot]);
        sphere->transform()->setLocalScale(Vector3(2 * sphereRadius));
        v.spheres[slot] = sphere;
        if (auto* surface = sphere->GetComponent<engine::MeshRenderer>()) {
            v.carriers.emplace_back(surface);
            auto m = surface->sharedMaterial();
            v.restColors.push_back(m ? m->color() : Color::white());
        }
    }
    if (n.shared)
        if (GameObject* haloTmpl = haloSource.get()) {
            GameObject* halo = engine::Instantiate(haloTmpl, go->transform());
            halo->transform()->setLocalPosition(Vector3(0));
            halo->transform()->setLocalScale(Vector3(2 * sphereRadius * 1.5f));
            v.halo = halo;
        }

    GameObject* labelGo = GameObject::Create("Label_" + n.id, transform());
    auto* label = labelGo->AddComponent<engine::TextMesh>();
    if (labelFont) label->setFont(labelFont);
    label->setText(LabelText(n, labelMode));
    label->fontSize = 10 * labelSize;
    label->anchor = engine::TextAnchor::MiddleCenter;
    label->alignment = engine::TextAlignment::Center;
    label->enableWordWrapping = false;
    v.label = label;
    PlaceLabel(v);

    _viewOf[n.id] = _views.size();
    _views.push_back(std::move(v));
}

void TetraquarkRenderer::PlaceLabel(NodeView& v) {
    GameObject* go = v.go.get();
    engine::TextMesh* l = v.label.get();
    if (go && l) l->transform()->setPosition(go->transform()->position() + Vector3(0, labelYOffset, 0));
}

TetraquarkRenderer::NodeView* TetraquarkRenderer::ViewOf(std::string_view id) {
    auto it = _viewOf.find(id);
    return it == _viewOf.end() ? nullptr : &_views[it->second];
}

const TetraquarkRenderer::NodeView* TetraquarkRenderer::ViewOf(std::string_view id) const {
    auto it = _viewOf.find(id);
    return it == _viewOf.end() ? nullptr : &_views[it->second];
}

// ---- placement ----------------------------------------------------------------------------

void TetraquarkRenderer::RepositionAll() {
    const TetraquarkProjector* p = TetraquarkProjector::Instance;
    if (!_built || !p) return;
    for (NodeView& v : _views) {
        GameObject* go = v.go.get();
        if (!go) continue;
        const TetraquarkMembership* m = PlacingMembership(*v.node, _currentTesseract);
        if (!m || m->coord4D.size() != 4) continue;
        go->transform()->setPosition(p->ProjectTo3DForTesseract(m->coord4D, m->tesseract));
        PlaceLabel(v);
    }
}

// ---- visibility and colour ------------------------------------------------------------------

void TetraquarkRenderer::ApplyVisibility() {
    if (!_built) return;
    std::optional<std::string> filter = _pinnedTesseract;
    if (!filter && _showCurrentOnly) filter = _currentTesseract;
    for (NodeView& v : _views) {
        bool pass = true;
        if (_visibleTesseracts) {
            pass = std::any_of(v.node->memberships.begin(), v.node->memberships.end(),
                               [&](const TetraquarkMembership& m) { return _visibleTesseracts->count(m.tesseract) > 0; });
        } else if (filter) {
            pass = v.node->GetMembership(*filter) != nullptr;
        }
        const int level = NodeLevel(*v.node, _currentTesseract);
        const bool show = pass && (level < 0 || _levelVisible[level]);
        if (GameObject* go = v.go.get()) go->SetActive(show);
        if (engine::TextMesh* l = v.label.get()) l->gameObject()->SetActive(show);
    }
}

void TetraquarkRenderer::ApplyTint() {
    for (NodeView& v : _views) {
        const bool active = v.node->GetMembership(_currentTesseract) != nullptr;
        for (std::size_t i = 0; i < v.carriers.size() && i < v.restColors.size(); ++i)
            SetCarrierColor(v.carriers[i].get(), active ? v.restColors[i] : Grey(v.restColors[i]));
    }
}

void TetraquarkRenderer::SetVisibleTesseracts(const std::set<std::string>& tesseracts) {
    _visibleTesseracts = tesseracts;
    engine::Debug::Log(engine::Format("[TetraquarkRenderer.SetVisibleTesseracts] filter={0} _built={1} nodes={2}",
                                      Joined(tesseracts), _built,
                                      _built ? std::to_string(_views.size()) : std::string()));
    ApplyVisibility();
}

void TetraquarkRenderer::SetShowCurrentOnly(bool on) {
    _pinnedTesseract.reset();
    _showCurrentOnly = on;
    ApplyVisibility();
}

void TetraquarkRenderer::SetPinnedTesseract(std::optional<std::string> tesseract) {
    _pinnedTesseract = std::move(tesseract);
    _showCurrentOnly = false;
    ApplyVisibility();
}

void TetraquarkRenderer::SetCurrentTesseract(const std::string& tesseract) {
    _currentTesseract = tesseract;
    if (_showCurrentOnly) ApplyVisibility();
    if (_built) ApplyTint();
}

void TetraquarkRenderer::SetLevelQuarkVisible(int level, bool visible) {
    if (level < 0 || level > 4) return;
    _levelVisible[level] = visible;
    ApplyVisibility();
}

void TetraquarkRenderer::SetVisible(std::string_view id, bool visible) {
    if (NodeView* v = ViewOf(id))
        if (GameObject* go = v->go.get()) go->SetActive(visible);
}

void TetraquarkRenderer::HighlightNode(const std::string& id) {
    if (NodeView* prev = ViewOf(_highlighted))
        if (GameObject* go = prev->go.get()) go->transform()->setLocalScale(Vector3(1));
    if (NodeView* v = ViewOf(id))
        if (GameObject* go = v->go.get()) go->transform()->setLocalScale(Vector3(highlightScale));
    _highlighted = id;
}

// ---- flash ----------------------------------------------------------------------------------

void TetraquarkRenderer::EndFlash() {
    StopRoutine(_flash);
    for (const FlashCarrier& f : _flashCarriers) SetCarrierColor(f.carrier.get(), f.rest);
    _flashCarriers.clear();
}

void TetraquarkRenderer::FlashTesseractNodes(const std::string& tesseract, const Color& color, float duration) {
    if (!_built || tesseract.empty()) return;
    if (_flash.running() || !_flashCarriers.empty()) EndFlash();
    for (const NodeView& v : _views) {
        if (!v.node->GetMembership(tesseract)) continue;
        for (std::size_t i = 0; i < v.carriers.size(); ++i) {
            engine::MeshRenderer* r = v.carriers[i].get();
            if (!r) continue;
            Color rest = i < v.restColors.size() ? v.restColors[i] : r->material()->color();
            _flashCarriers.push_back({v.carriers[i], rest});
        }
    }
    if (_flashCarriers.empty()) return;
    _flash = StartRoutine(Flash(color, std::max(duration, 0.05f)));
}

engine::Routine TetraquarkRenderer::Flash(Color color, float duration) {
    for (const FlashCarrier& f : _flashCarriers) SetCarrierColor(f.carrier.get(), color);
    float elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
        if (elapsed >= duration) break;
        const float k = std::clamp(elapsed / duration, 0.0f, 1.0f);
        for (const FlashCarrier& f : _flashCarriers) SetCarrierColor(f.carrier.get(), color + (f.rest - color) * k);
    }
    for (const FlashCarrier& f : _flashCarriers) SetCarrierColor(f.carrier.get(), f.rest);
    _flashCarriers.clear();
}

// ---- size and mode setters --------------------------------------------------------------------

void TetraquarkRenderer::SetRotationMode(RotationMode mode) {
    rotationMode = mode;
    if (mode != RotationMode::None) return;
    for (NodeView& v : _views)
        if (GameObject* go = v.go.get()) go->transform()->setLocalRotation(engine::Quaternion(1, 0, 0, 0));
}

void TetraquarkRenderer::SetLabelMode(LabelMode mode) {
    labelMode = mode;
    for (NodeView& v : _views)
        if (engine::TextMesh* l = v.label.get()) l->setText(LabelText(*v.node, mode));
}

void TetraquarkRenderer::SetSphereRadius(float r) {
    sphereRadius = r;
    for (NodeView& v : _views) {
        for (auto& s : v.spheres)
            if (GameObject* go = s.get()) go->transform()->setLocalScale(Vector3(2 * r));
        if (GameObject* h = v.halo.get()) h->transform()->setLocalScale(Vector3(3 * r));
    }
}

void TetraquarkRenderer::SetTetraRadius(float r) {
    tetraRadius = r;
    const std::array<Vector3, 4> corners = TetraPositions(r);
    for (NodeView& v : _views) {
        for (int slot = 0; slot < 4; ++slot)
            if (GameObject* go = v.spheres[slot].get()) go->transform()->setLocalPosition(corners[slot]);
        PlaceLabel(v);
    }
}

void TetraquarkRenderer::SetLabelSize(float s) {
    labelSize = s;
    for (NodeView& v : _views)
        if (engine::TextMesh* l = v.label.get()) l->fontSize = 10 * s;
}

void TetraquarkRenderer::SetLabelDistance(float d) {
    labelYOffset = d;
    for (NodeView& v : _views) PlaceLabel(v);
}

// ---- look-ups -----------------------------------------------------------------------------------

GameObject* TetraquarkRenderer::GetNodeGO(std::string_view id) const {
    const NodeView* v = ViewOf(id);
    return v ? v->go.get() : nullptr;
}

engine::TextMesh* TetraquarkRenderer::Label(std::string_view id) const {
    const NodeView* v = ViewOf(id);
    return v ? v->label.get() : nullptr;
}

GameObject* TetraquarkRenderer::Sphere(std::string_view id, int slot) const {
    const NodeView* v = ViewOf(id);
    return v && slot >= 0 && slot < 4 ? v->spheres[slot].get() : nullptr;
}

GameObject* TetraquarkRenderer::Halo(std::string_view id) const {
    const NodeView* v = ViewOf(id);
    return v ? v->halo.get() : nullptr;
}

std::vector<Color> TetraquarkRenderer::SphereColors(std::string_view id) const {
    std::vector<Color> out;
    if (const NodeView* v = ViewOf(id))
        for (const auto& c : v->carriers)
            if (engine::MeshRenderer* r = c.get()) out.push_back(r->material()->color());
    return out;
}

}  // namespace museum
