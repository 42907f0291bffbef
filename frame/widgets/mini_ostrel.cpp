/*
 * Builds the clock face's objects once and from then on moves, recolours and hides them. Scale,
 * active set, weights and selected root are kept as state apart from the objects, so they can be
 * set before the build, which applies them at its end; chord notes and path points need a finished
 * build. Chord changes arrive through the navigator's event and move the rings. Lines are pooled
 * and reused, and Update pulses the last path note. A separate component below swings an object
 * between two heights with the same triangle wave.
 */
#include "frame/widgets/mini_ostrel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Orbifold {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr engine::Color kGreyLabel{0.35f, 0.35f, 0.35f, 1.0f};

// -1 stands for "none" in the hover, root, flash and path fields, so this test comes before
// indexing with them.
bool InRange(int pc) { return pc >= 0 && pc < 12; }

// Triangle wave of s: 0 at even s, 1 at odd s.
float Triangle(float s) {
    // Taking off whole periods with floor also works for negative s: 2.5 gives p = 0.5 and a
    // result of 0.5, and -0.5 gives p = 1.5 and again 0.5. The clamps absorb rounding at the ends.
    float p = s - 2.0f * std::floor(s / 2.0f);
    p = std::clamp(p, 0.0f, 2.0f);
    return std::clamp(1.0f - std::fabs(p - 1.0f), 0.0f, 1.0f);
}

// Hides the object before destroying it, so it is out of view whenever the destruction takes
// effect. An empty slot is fine.
void Kill(engine::Ref<GameObject>& slot) {
    if (GameObject* go = slot.get()) {
        go->SetActive(false);
        engine::Destroy(go);
    }
    slot = nullptr;
}

}  // namespace

std::array<float, 12> MiniOstrel::InitBallWeights() {
    std::array<float, 12> w;
    w.fill(1.0f);
    return w;
}

// Gives one character for each index from 0 to 11: 7 is "7", 10 is "a", 11 is "b". Other values
// come out in plain decimal.
std::string MiniOstrel::BaseNDigit(int idx) {
    if (idx == 10) return "a";
    if (idx == 11) return "b";
    return std::to_string(idx);
}

void MiniOstrel::Start() {
    if (!_built) Build();   // a room may have built it while it was hidden
    StartRoutine(FollowNavigator());
}

void MiniOstrel::OnDestroy() {
    // The source's event holds this object as a target and may outlive it, so the target has to be
    // withdrawn here. If the source went first, there is nothing to withdraw from.
    if (IChordStateSource* source = IChordStateSource::Current) source->ChordStateChanged().removeTarget(this);
}

// The source may register later than this object starts, so the routine looks once a frame until
// there is one, then subscribes and ends.
engine::Routine MiniOstrel::FollowNavigator() {
    while (!IChordStateSource::Current) co_await engine::NextFrame();
    IChordStateSource::Current->ChordStateChanged().add(this, &MiniOstrel::OnNavigatorStateChanged);
}

void MiniOstrel::OnNavigatorStateChanged() {
    const IChordStateSource* source = IChordStateSource::Current;
    if (!source) return;
    // No value leaves the rings as they are, whereas an empty list of notes hides them all.
    if (auto notes = source->CurrentChordNotes()) SetCurrentNotes(*notes);
}

void MiniOstrel::Build() {
    _effectiveRadius = radius;
    if (autoFitToPanel)
        if (const auto* rt = GetComponent<engine::ui::RectTransform>()) {
            const engine::Rect r = rt->rect();
            // Half the shorter side keeps the circle inside the panel: 200 by 100 with a margin of
            // 0.72 gives a radius of 36. Without a RectTransform the set radius stays.
            _effectiveRadius = fitMargin * (std::min(r.width, r.height) * 0.5f);
        }

    const int ballLayer = engine::LayerMask::Register(kBallLayer);
    for (int i = 0; i < 12; ++i) {
        // Starts at the top and goes clockwise in steps of 30 degrees: index 0 is at 90 degrees,
        // index 3 at 0 degrees, which is the right-hand side.
        const float theta = glm::radians(90.0f - 30.0f * float(i));
        const float x = _effectiveRadius * std::cos(theta), y = _effectiveRadius * std::sin(theta);
        _positions[i] = Vector3(x, y, contentDepth);

        // A missing template leaves the slot empty; later code tests each slot before use.
        const GameObject* tpl = i < int(pitchClassPrefabs.size()) ? pitchClassPrefabs[i].get() : nullptr;
        if (tpl) {
            GameObject* ball = engine::Instantiate(tpl, transform());
            ball->setName("Ball_" + std::to_string(i));
            ball->setLayer(ballLayer);
            ball->transform()->setLocalPosition(_positions[i]);
            ball->transform()->setLocalScale(Vector3(ballScale));
            if (auto* c = ball->GetComponent<engine::SphereCollider>()) c->setEnabled(true);
            _colorBalls[i] = ball;
        }
        if (const GameObject* g = grayBallPrefab.get()) {
            GameObject* gray = engine::Instantiate(g, transform());
            gray->setName("GrayBall_" + std::to_string(i));
            gray->setLayer(ballLayer);
            // The depths keep the layers apart. With the default fields the grey ball lies at
            // -1.8, the coloured ball at -2, the ring at -2.5 and the label at -3.
            gray->transform()->setLocalPosition(Vector3(x, y, contentDepth + 0.2f));
            gray->transform()->setLocalScale(Vector3(ballScale));
            if (auto* c = gray->GetComponent<engine::SphereCollider>()) c->setEnabled(true);
            gray->SetActive(false);
            _grayBalls[i] = gray;
        }
        GameObject* label = GameObject::Create("Label_" + std::to_string(i), transform());
        label->transform()->setLocalPosition(
            Vector3(x * labelRadiusMult, y * labelRadiusMult, contentDepth - labelDepthOffset));
        auto* text = label->AddComponent<engine::TextMesh>();
        text->setText(std::to_string(i));
        text->fontSize = fontSize;
        text->anchor = engine::TextAnchor::MiddleCenter;
        text->alignment = engine::TextAlignment::Center;
        text->enableWordWrapping = false;
        text->color = labelColor;
        _labels[i] = label;
    }
    BuildRings();

    // Must be set before ApplyVisuals, which does nothing while it is false.
    _built = true;
    ApplyVisuals();
    ReapplyAllWeights();
    // Runs after ApplyVisuals because it overrides the ball visibility set there and the label
    // numbers.
    if (_hasActiveSet) ApplyActiveSet();
}

void MiniOstrel::BuildRings() {
    // The array exists even when no template is found; its slots are then empty and
    // SetCurrentNotes passes over them.
    _rings.emplace();
    const GameObject* tpl = ringPrefab.get();
    if (!tpl && !pitchClassPrefabs.empty()) tpl = pitchClassPrefabs[0].get();
    if (!tpl) return;
    for (int k = 0; k < 4; ++k) {
        GameObject* ring = engine::Instantiate(tpl, transform());
        ring->setName("Ring_" + std::to_string(k));
        ring->setLayer(engine::LayerMask::Default);
        ring->transform()->setLocalPosition(Vector3(0, 0, contentDepth - 0.5f));
        ring->transform()->setLocalScale(Vector3(ballScale * ringScale));
        ring->SetActive(false);
        (*_rings)[k] = ring;
    }
}

// Removes everything the build made, then builds again. Scale, active set, weights, hover and
// selected root survive and are applied anew; the path and the flash are dropped, and the rings
// stay hidden until the next notes arrive.
void MiniOstrel::Rebuild() {
    for (int i = 0; i < 12; ++i) {
        Kill(_colorBalls[i]);
        Kill(_grayBalls[i]);
        Kill(_labels[i]);
    }
    for (auto* list : {&_activeLines, &_pathSegments}) {
        for (auto& l : *list)
            if (engine::LineRenderer* lr = l.get()) engine::Destroy(lr->gameObject());
        list->clear();
    }
    _flashPc = -1;
    _flashBall = nullptr;
    _pathSegCount = 0;
    _pathLastPc = -1;
    if (_rings)
        for (auto& r : *_rings) Kill(r);
    _rings.reset();
    _built = false;
    Build();
}

engine::TextMesh* MiniOstrel::LabelText(int pc) const {
    const GameObject* go = InRange(pc) ? _labels[pc].get() : nullptr;
    return go ? go->GetComponent<engine::TextMesh>() : nullptr;
}

engine::GameObject* MiniOstrel::GetColorBall(int pc) const { return InRange(pc) ? _colorBalls[pc].get() : nullptr; }

void MiniOstrel::RefreshBallScale(int pc) {
    GameObject* ball = GetColorBall(pc);
    if (!ball) return;
    const float w = InRange(pc) ? _ballWeights[pc] : 1.0f;
    // The selected root wins over hover. With a ball scale of 12 and weight 1, the root is 18, a
    // hovered ball 15.6 and the others 12.
    const float e = pc == _selectedRoot ? 1.5f : pc == _hoveredBall ? 1.3f : 1.0f;
    ball->transform()->setLocalScale(Vector3(ballScale * w * e));
}

void MiniOstrel::ReapplyAllWeights() {
    for (int i = 0; i < 12; ++i) RefreshBallScale(i);
}

void MiniOstrel::SetBallWeight(int pc, float mult) {
    if (!InRange(pc)) return;
    // Zero and negative weights become 0.3 so that the ball does not vanish or flip; a small
    // positive weight such as 0.1 is kept. The weight is stored even when there is no ball yet.
    _ballWeights[pc] = mult <= 0.0f ? 0.3f : mult;
    RefreshBallScale(pc);
}

void MiniOstrel::OnBallHoverEnter(int pc) {
    _hoveredBall = pc;
    RefreshBallScale(pc);
}

void MiniOstrel::OnBallHoverExit(int pc) {
    // Entering the next ball may be reported before leaving the last one. After enter 5, a late
    // exit from 4 must leave 5 hovered.
    if (pc == _hoveredBall) _hoveredBall = -1;
    RefreshBallScale(pc);
}

void MiniOstrel::OnBallClick(int pc) {
    // A click is only reported; the highlight changes when SetSelectedRoot is called.
    if (OnRootSelected) OnRootSelected(pc);
}

void MiniOstrel::SetSelectedRoot(int pc) {
    const int previous = _selectedRoot;
    // The field changes before the refreshes because RefreshBallScale reads it: the old root then
    // shrinks and the new one grows. -1 just clears the selection.
    _selectedRoot = pc;
    if (InRange(previous)) RefreshBallScale(previous);
    if (InRange(pc)) RefreshBallScale(pc);
}

void MiniOstrel::SetScaleSet(ScaleSet scaleSet) {
    _currentScaleSet = std::move(scaleSet);
    ApplyVisuals();
}

void MiniOstrel::ClearScaleSet() {
    _currentScaleSet.reset();
    ApplyVisuals();
}

void MiniOstrel::SetScaleLinesEnabled(bool on) {
    _drawScaleLines = on;
    if (_built) ApplyVisuals();
}

void MiniOstrel::ApplyVisuals() {
    if (!_built) return;  // the build applies them
    const std::vector<bool>* s = _currentScaleSet.get();
    std::vector<int> in;
    for (int i = 0; i < 12; ++i) {
        // Without a scale every pitch class counts as in and no grey ball shows. Entries beyond
        // the end of a short scale count as out: with 7 entries, 7 to 11 are grey.
        const bool isIn = !s || (i < int(s->size()) && (*s)[i]);
        if (GameObject* b = _colorBalls[i].get()) b->SetActive(isIn);
        if (GameObject* g = _grayBalls[i].get()) g->SetActive(s && !isIn);
        if (engine::TextMesh* t = LabelText(i)) t->color = isIn ? labelColor : kGreyLabel;
        if (isIn) in.push_back(i);
    }
    DrawActiveLines(in);
}

// Needs linePrefab to be set; callers check that first. The identity local transform and
// local-space points let ball positions serve directly as line ends.
engine::LineRenderer* MiniOstrel::MakeLine(const std::string& name) {
    GameObject* go = engine::Instantiate(linePrefab->gameObject(), transform());
    go->setName(name);
    go->transform()->setLocalPosition(Vector3(0));
    go->transform()->setLocalRotation(engine::Quaternion(1, 0, 0, 0));
    go->transform()->setLocalScale(Vector3(1));
    auto* lr = go->GetComponent<engine::LineRenderer>();
    lr->useWorldSpace = false;
    if (auto m = lr->material()) m->setColor(engine::Color(1, 1, 1, 1));
    return lr;
}

void MiniOstrel::DrawActiveLines(const std::vector<int>& pcs) {
    if (!linePrefab.get()) return;
    if (!_drawScaleLines) {
        for (auto& l : _activeLines)
            if (engine::LineRenderer* lr = l.get()) lr->gameObject()->SetActive(false);
        return;
    }
    // One note makes no polygon, so fewer than two need no lines. The pool grows to n and is not
    // cut back here; spare lines are hidden below.
    const int n = pcs.size() < 2 ? 0 : int(pcs.size());
    while (int(_activeLines.size()) < n) {
        engine::LineRenderer* lr = MakeLine(linePrefab->gameObject()->name());
        lr->setPositionCount(2);
        _activeLines.emplace_back(lr);
    }
    for (int k = 0; k < int(_activeLines.size()); ++k) {
        engine::LineRenderer* lr = _activeLines[k].get();
        if (!lr) continue;
        if (k < n) {
            lr->SetPosition(0, _positions[pcs[k]]);
            lr->SetPosition(1, _positions[pcs[(k + 1) % n]]);
        }
        lr->gameObject()->SetActive(k < n);
    }
}

void MiniOstrel::SetCurrentNotes(const std::vector<int>& notes) {
    // Before the build there are no rings, and the notes are dropped rather than kept.
    if (!_rings) return;
    const int shown = std::min<int>(int(notes.size()), 4);
    for (int k = 0; k < 4; ++k) {
        GameObject* ring = (*_rings)[k].get();
        if (!ring) continue;
        if (k < shown) {
            // C++ remainders keep the sign, hence the second step: 14 gives 2, and -1 gives -1,
            // then 11. Notes past the fourth have no ring.
            const int p = ((notes[k] % 12) + 12) % 12;
            ring->transform()->setLocalPosition(Vector3(_positions[p].x, _positions[p].y, contentDepth - 0.5f));
        }
        ring->SetActive(k < shown);
    }
}

void MiniOstrel::SetActiveSet(std::optional<std::vector<int>> order) {
    _activeSet = std::move(order);
    _hasActiveSet = _activeSet.has_value();
    _pcIndexInActiveSet.fill(-1);
    if (_activeSet)
        for (int j = 0; j < int(_activeSet->size()); ++j)
            if (const int pc = (*_activeSet)[j]; InRange(pc)) _pcIndexInActiveSet[pc] = j;
    if (_built && _activeSet) ApplyActiveSet();
}

void MiniOstrel::ApplyActiveSet() {
    for (int i = 0; i < 12; ++i) {
        const int j = _pcIndexInActiveSet[i];
        if (GameObject* b = _colorBalls[i].get()) b->SetActive(j >= 0);
        if (GameObject* g = _grayBalls[i].get()) g->SetActive(false);
        if (GameObject* l = _labels[i].get()) {
            l->SetActive(j >= 0);
            // Labels now count places in the set instead of pitch classes: with {0, 4, 7}, ball 7
            // reads "2".
            if (j >= 0) l->GetComponent<engine::TextMesh>()->setText(BaseNDigit(j));
        }
    }
}

// Segments are hidden, not destroyed, so the next path can reuse them from the first slot.
void MiniOstrel::ResetPath() {
    for (int k = 0; k < _pathSegCount && k < int(_pathSegments.size()); ++k)
        if (engine::LineRenderer* lr = _pathSegments[k].get()) lr->gameObject()->SetActive(false);
    _pathSegCount = 0;
    _pathLastPc = -1;
    SetFlashNode(-1);
}

void MiniOstrel::AddPathPoint(int pc, const engine::Color& segColor) {
    if (!InRange(pc) || !_built) return;
    // The first point has no predecessor and only starts the flash; 0, 4, 7 draws two segments.
    if (_pathLastPc >= 0 && linePrefab.get()) AddSegment(_positions[_pathLastPc], _positions[pc], segColor);
    _pathLastPc = pc;
    SetFlashNode(pc);
}

void MiniOstrel::AddSegment(const Vector3& a, const Vector3& b, const engine::Color& c) {
    // Takes the next pooled line. If that slot's renderer is gone, a new line fills the same slot;
    // past the end, it is appended.
    engine::LineRenderer* lr = _pathSegCount < int(_pathSegments.size()) ? _pathSegments[_pathSegCount].get() : nullptr;
    if (!lr) {
        lr = MakeLine("RecapPathSeg");
        lr->setPositionCount(0);
        if (_pathSegCount < int(_pathSegments.size()))
            _pathSegments[_pathSegCount] = lr;
        else
            _pathSegments.emplace_back(lr);
    }
    lr->SetPositions({a, b});
    if (_colorSegments) {
        lr->setStartColor(c);
        lr->setEndColor(c);
    }
    lr->gameObject()->SetActive(true);
    ++_pathSegCount;
}

void MiniOstrel::SetFlashNode(int pc) {
    // The old ball gets its resting scale back before the new base is read. When the same note
    // comes twice in a row, the base would otherwise be taken in mid-pulse.
    if (engine::Transform* t = _flashBall.get()) t->setLocalScale(_flashBaseScale);
    _flashPc = -1;
    _flashBall = nullptr;
    if (GameObject* ball = GetColorBall(pc)) {
        _flashPc = pc;
        _flashBall = ball->transform();
        _flashBaseScale = ball->transform()->localScale();
    }
}

void MiniOstrel::Update() {
    engine::Transform* t = _flashBall.get();
    if (!t) return;
    const float tri = Triangle(engine::Time::time() * flashSpeed);
    // Swings evenly around 1: an amplitude of 0.4 gives factors from 0.6 to 1.4. Scaling the
    // stored base rather than the current scale keeps the pulse from building up over frames.
    const float factor = 1.0f + 2.0f * (tri - 0.5f) * flashAmplitude;
    t->setLocalScale(_flashBaseScale * factor);
}

// ---- VerticalOscillator ----------------------------------------------------------------

float VerticalOscillator::CurrentY() const {
    // A full swing takes 2 / (speed * multiplier) seconds: at 0.5 and 1 it rises from 35 to 45 in
    // two seconds and falls in two more. A multiplier of 0 holds yMin.
    const float tri = Triangle(engine::Time::time() * speed * _speedMultiplier);
    return yMin + (yMax - yMin) * tri;
}

void VerticalOscillator::Start() {
    const Vector3 p = transform()->position();
    // x and z are fixed here in world space; each move writes them back, so sideways shifts made
    // later do not last.
    startX = p.x;
    startZ = p.z;
    rb = GetComponent<engine::Rigidbody>();
    useRigidbody = rb.get() != nullptr;
}

void VerticalOscillator::Update() {
    // A rigidbody is moved in FixedUpdate instead, so the two never both drive the object. If the
    // body goes away, the transform takes over.
    if (useRigidbody && rb.get()) return;
    transform()->setPosition(Vector3(startX, CurrentY(), startZ));
}

void VerticalOscillator::FixedUpdate() {
    if (engine::Rigidbody* body = useRigidbody ? rb.get() : nullptr) body->MovePosition(Vector3(startX, CurrentY(), startZ));
}

}  // namespace Orbifold
