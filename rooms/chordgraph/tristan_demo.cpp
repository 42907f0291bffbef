/*
 * Runs three scripted walks through the chord graph, at most one at a time, each as a routine that
 * sends the shared navigator from chord to chord, traces the edges taken and slides a marker cube
 * along a row of columns. One walk is timed by the playback position of a recording, the other two
 * by waiting set numbers of seconds. Starting a walk first stops the one before and the autopilot,
 * then frames the view, fills the label rows and records the mode. That mode also decides who
 * traces: the walk itself while one runs, the navigator's change event when none does.
 */
#include "rooms/chordgraph/tristan_demo.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/guarded.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_autopilot.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tesseract_view_panel.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"

namespace museum {

namespace {

const char* ModeName(TristanDemo::Mode m) {
    switch (m) {
        case TristanDemo::Mode::Wave: return "Wave";
        case TristanDemo::Mode::Progression: return "Progression";
        case TristanDemo::Mode::Parsimony: return "Parsimony";
        default: return "None";
    }
}

constexpr tristan::Row kNumbers{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};

}  // namespace

// Buttons and the toggle are optional: one that isn't set in the scene is skipped here and the
// rest are still wired.
void TristanDemo::Awake() {
    auto bind = [this](const engine::Ref<engine::ui::Button>& b, Mode m) {
        if (engine::ui::Button* btn = b.get()) btn->onClick.AddListener(Guarded(this, [this, m] { Begin(m); }));
    };
    bind(btnTristanWave, Mode::Wave);
    bind(btnTristanProgression, Mode::Progression);
    bind(btnTristanParsimony, Mode::Parsimony);
    if (MyToggle* t = tglNecklaceFree.get()) t->onValueChanged.AddListener(Guarded(this, [this](bool on) { OnNecklaceFreeToggled(on); }));
}

void TristanDemo::Start() {
    if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) {
        // Remembers the starting chord, so the first change the autopilot makes already has an
        // edge to trace from.
        _prevAutoNode = nav->CurrentNodeId;
        nav->OnNodeChanged.add(this, &TristanDemo::OnNavNodeChanged);
        // Records that the listener was added, so OnDestroy removes it only in that case.
        _subscribed = true;
    }
}

void TristanDemo::OnDisable() { StopAll(); }

void TristanDemo::OnDestroy() {
    if (_subscribed)
        if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) nav->OnNodeChanged.remove(this, &TristanDemo::OnNavNodeChanged);
}

// Looks the panel up on first use and keeps it. A search that finds nothing is repeated at the
// next call, so callers must handle null; the two getters below work the same way.
TesseractViewPanel* TristanDemo::ViewPanel() {
    if (!_viewPanel) _viewPanel = engine::FindObjectOfType<TesseractViewPanel>();
    return _viewPanel.get();
}

EdgeFaceRenderer* TristanDemo::EdgeRenderer() {
    if (!_edgeRenderer) _edgeRenderer = engine::FindObjectOfType<EdgeFaceRenderer>();
    return _edgeRenderer.get();
}

HyperVoskAutopilot* TristanDemo::Autopilot() {
    if (!_autopilot) _autopilot = engine::FindObjectOfType<HyperVoskAutopilot>();
    return _autopilot.get();
}

// ---- starting and stopping ------------------------------------------------------------------------

void TristanDemo::Begin(Mode m) {
    // Read before StopAll, which resets _mode to None; afterwards the second press of a button
    // could not be told from a first.
    const Mode running = _mode;
    StopAll();
    if (running == m) return;  // the second press of a button ends its walk
    if (!HyperVoskNavigator::Instance) {
        engine::Debug::LogWarning("[TristanDemo] No HyperVoskNavigator in scene.");
        return;
    }
    // Wave() uses audioSource without testing it at its start, so this check is its precondition.
    // The other two walks need no sound.
    if (m == Mode::Wave && (!audioSource || !tristanClip)) {
        engine::Debug::LogWarning("[TristanDemo] The wave needs audioSource and tristanClip set in the scene.");
        return;
    }
    // Framing and labels come after the checks, so a refused start leaves both as they were.
    AutoFrameVarnow();
    if (m == Mode::Wave) PopulateLabels(tristan::kVarnowWave, tristan::kJazzWave);
    else PopulateLabels(tristan::kVarnowProg, tristan::kJazzProg);
    // Set before the routine starts, so the walk has its mode from the first step and
    // OnNavNodeChanged leaves the tracing to it.
    _mode = m;
    engine::Debug::Log(std::string("[TristanDemo] ") + ModeName(m) + " started");
    _running = StartRoutine(m == Mode::Wave ? Wave() : m == Mode::Progression ? Progression() : Parsimony());
}

// Ends the walk at once, with its sound and its traced path. The autopilot is left running;
// StopAll is the variant that switches it off too.
void TristanDemo::StopDemo() {
    StopRoutine(_running);
    _mode = Mode::None;
    if (engine::AudioSource* a = audioSource.get(); a && a->isPlaying()) a->Stop();
    if (EdgeFaceRenderer* e = EdgeRenderer()) e->ClearPathTrace();
}

void TristanDemo::StopAll() {
    StopDemo();
    if (HyperVoskAutopilot* a = Autopilot(); a && a->IsActive()) a->SetActive(false);
}

void TristanDemo::AutoFrameVarnow() {
    if (!autoFrameTristanAsVarnow) return;
    if (TesseractViewPanel* p = ViewPanel()) p->NecklaceT3();
    if (MyToggle* t = tglNecklaceFree.get()) t->SetOn(false, false);
}

// Switching on ends a running walk before the necklace is taken away, but does not touch the
// autopilot. Switching off brings back the same necklace that AutoFrameVarnow sets.
void TristanDemo::OnNecklaceFreeToggled(bool on) {
    TesseractViewPanel* p = ViewPanel();
    if (!p) return;
    if (on) {
        StopDemo();
        p->NecklaceNo();
    } else {
        p->NecklaceT3();
    }
    p->SetSolo(on);
}

// ---- tracing --------------------------------------------------------------------------------------

void TristanDemo::TracePath(const std::string& from, const std::string& to, const std::string& tesseract) {
    if (!showPathTrace || from.empty() || to.empty()) return;
    if (EdgeFaceRenderer* e = EdgeRenderer()) e->HighlightEdge(from, to, pathEdgeColor, tesseract);
}

void TristanDemo::OnNavNodeChanged() {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    if (!nav) return;
    const std::string cur = nav->CurrentNodeId;
    // Walks trace their own steps through TracePath, so only autopilot moves outside a walk are
    // traced here.
    if (traceAutopilot && showPathTrace && _mode == Mode::None) {
        HyperVoskAutopilot* a = Autopilot();
        if (a && a->IsActive() && !_prevAutoNode.empty() && _prevAutoNode != cur)
            if (EdgeFaceRenderer* e = EdgeRenderer()) e->HighlightEdge(_prevAutoNode, cur, pathEdgeColor, nav->CurrentTesseract);
    }
    // Updated on every change, traced or not, so that a later trace starts at the chord just left
    // and not at an old one.
    _prevAutoNode = cur;
}

// ---- the walks ------------------------------------------------------------------------------------

engine::Routine TristanDemo::Wave() {
    engine::AudioSource* source = audioSource.get();
    source->clip = tristanClip;
    source->Play();
    std::size_t i = 0;
    while (i < tristan::kWave.size()) {
        engine::AudioSource* a = audioSource.get();
        HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
        // The steps follow the recording's own position; at most one step a frame.
        if (a && nav && a->time() >= tristan::kWave[i].dep) {
            const tristan::Step& s = tristan::kWave[i];
            // Taken before the navigator is sent on, so the trace starts at the chord being left.
            const std::string from = nav->CurrentNodeId;
            // The glide fills the time between departure and arrival: 2.0 to 2.5 gives 0.5
            // seconds, while equal times give the minimum of 0.05.
            const float glide = std::max(s.arr - s.dep, 0.05f);
            nav->GoToNodeDirect(std::string(s.node), std::string(s.tess), glide, false);
            TracePath(from, std::string(s.node), std::string(s.tess));
            MoveCube(tristan::kColumnX[tristan::kWaveColIdx[i]], glide);
            ++i;
        }
        co_await engine::NextFrame();
    }
    while (audioSource && audioSource->isPlaying()) co_await engine::NextFrame();
    Finish();
}

engine::Routine TristanDemo::Progression() {
    // A glide of 0.1 or more is cut to the step time, so it is over when the next pillar is due:
    // glide 2 with step 1.5 gives 1.5. Smaller settings become 0.1.
    const float glide = pillarGlideSeconds < 0.1f ? 0.1f : std::min(pillarGlideSeconds, pillarStepSeconds);
    for (std::size_t i = 0; i < tristan::kPillarNodes.size(); ++i) {
        if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) {
            const std::string from = nav->CurrentNodeId;
            const std::string node(tristan::kPillarNodes[i]), tess(tristan::kPillarTess[i]);
            nav->GoToNodeDirect(node, tess, glide, true);
            TracePath(from, node, tess);
        }
        MoveCube(tristan::kColumnX[i], glide);
        co_await engine::WaitForSeconds(pillarStepSeconds);
    }
    Finish();
}

engine::Routine TristanDemo::Parsimony() {
    // These three chords are found by their pitch classes in the loaded data; other steps carry
    // their node id themselves.
    const std::string dim = ResolveNodeIdByPcSet(tristan::kDimSevenPcSet, _dimSevenNodeId);
    const std::string ab7 = ResolveNodeIdByPcSet(tristan::kAbSevenPcSet, _abSevenNodeId);
    const std::string gsm7 = ResolveNodeIdByPcSet(tristan::kGsMinorPcSet, _gsMinorNodeId);
    const float glide = std::max(edgeGlideDuration, 0.05f);
    int pillarColumn = 0;
    for (const tristan::WalkStep& step : tristan::kParsimony) {
        std::string node;
        switch (step.chord) {
            case tristan::WalkChord::DimSeven: node = dim; break;
            case tristan::WalkChord::AbSeven: node = ab7; break;
            case tristan::WalkChord::GsMinor: node = gsm7; break;
            default: node = std::string(step.node); break;
        }
        // A chord that could not be resolved is passed over without a wait, and the walk goes on
        // with the next step.
        if (node.empty()) continue;
        const std::string tess(step.tess);
        if (HyperVoskNavigator* nav = HyperVoskNavigator::Instance) {
            const std::string from = nav->CurrentNodeId;
            nav->GoToNodeDirect(node, tess, glide, step.pillar);
            TracePath(from, node, tess);
        }
        float hold = edgeHoldDuration;
        if (step.pillar) {
            // Only pillar steps move the cube, one column each; from the twelfth pillar on the
            // index stays at 11.
            MoveCube(tristan::kColumnX[std::min(pillarColumn, 11)], glide);
            ++pillarColumn;
            hold = pillarHoldDuration;
        }
        // The hold begins after the glide: 0.4 plus 1 waits 1.4 seconds. A negative hold counts as
        // zero.
        co_await engine::WaitForSeconds(glide + std::max(hold, 0.0f));
    }
    Finish();
}

// Reached when a walk runs to its end by itself. The traced path stays on show until the next
// StopDemo clears it.
void TristanDemo::Finish() {
    const Mode ended = _mode;
    _mode = Mode::None;
    const EdgeFaceRenderer* e = EdgeRenderer();
    engine::Debug::Log(engine::Format("[TristanDemo] {0} ended: {1} edges and {2} trail segments traced", ModeName(ended),
                                      e ? e->PathHighlights().size() : 0, e ? e->TrailSegs().size() : 0));
}

// ---- chords by pitch classes ------------------------------------------------------------------------

bool TristanDemo::IsSamePcSet(std::span<const int> a, std::span<const int> b) {
    if (a.empty() || b.empty() || a.size() != b.size()) return false;
    return std::all_of(b.begin(), b.end(), [&](int v) { return std::find(a.begin(), a.end(), v) != a.end(); });
}

// The caller passes one cache string per chord. The first match is stored there and ends later
// searches; a failure leaves it empty, so the next walk tries again. Before the data has loaded
// the result is empty, without a warning.
std::string TristanDemo::ResolveNodeIdByPcSet(std::span<const int> set, std::string& cache) {
    if (!cache.empty()) return cache;
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    if (!db || !db->IsLoaded()) return "";
    for (const TetraquarkNode& n : db->Nodes())
        if (IsSamePcSet(n.pitchClasses, set)) {
            cache = n.id;
            break;
        }
    if (cache.empty()) {
        std::string joined;
        for (int v : set) {
            if (!joined.empty()) joined += ',';
            joined += std::to_string(v);
        }
        engine::Debug::LogWarning("[TristanDemo] Node with pc-set {" + joined +
                                  "} not found in dataset — Mode 3 step skipped.");
    }
    return cache;
}

// ---- the strip ------------------------------------------------------------------------------------

void TristanDemo::MoveCube(float targetX, float duration) {
    if (!followerCube) return;
    // Two glides at once would both write the cube's x, so the old one is stopped first. The new
    // one starts from wherever the cube then is.
    StopRoutine(_cubeMove);
    _cubeMove = StartRoutine(AnimateCubeX(targetX, duration));
}

engine::Routine TristanDemo::AnimateCubeX(float target, float duration) {
    engine::Transform* t = followerCube ? followerCube->transform() : nullptr;
    if (!t) co_return;
    const float startX = t->localPosition().x;
    const float d = std::max(duration, 0.05f);
    float elapsed = 0;
    while (elapsed < d) {
        elapsed += engine::Time::deltaTime();
        const float s = std::clamp(elapsed / d, 0.0f, 1.0f);
        // Eases in and out: a quarter of the time gives 0.15625 of the way, so from x 0 to 4 the
        // cube stands at 0.625.
        const float e = 3 * s * s - 2 * s * s * s;
        // The cube may be gone after any wait, so it is tested again each frame. Its position is
        // read afresh too, which keeps y and z as they are now.
        if (followerCube) {
            engine::Vector3 p = followerCube->transform()->localPosition();
            p.x = startX + (target - startX) * e;
            followerCube->transform()->setLocalPosition(p);
        }
        co_await engine::NextFrame();
    }
    if (followerCube) {
        engine::Vector3 p = followerCube->transform()->localPosition();
        // Sets the exact target, free of rounding from the interpolation.
        p.x = target;
        followerCube->transform()->setLocalPosition(p);
    }
}

// With asciiFallback on, "A♭" becomes "Ab"; otherwise the text is returned unchanged.
std::string TristanDemo::G(std::string_view text) const {
    if (!asciiFallback || text.empty()) return std::string(text);
    return engine::Str::Replace(engine::Str::Replace(engine::Str::Replace(text, "♭", "b"), "ø", "o"), "♯", "#");
}

void TristanDemo::PopulateLabels(const tristan::Row& first, const tristan::Row& jazz) {
    SetRow(chordVarnowParent.get(), &first);
    SetRow(chordJazzParent.get(), &jazz);
    SetRow(chordNrParent.get(), &kNumbers);
}

// Child i gets label i, so the order of the children in the scene sets the columns. Surplus
// children keep their text. With only ten children, found is at most 10 and the warning appears; a
// row without a parent is skipped silently.
void TristanDemo::SetRow(engine::GameObject* parent, const tristan::Row* labels) {
    if (!parent || !labels) return;
    engine::Transform* t = parent->transform();
    const int n = std::min(t->childCount(), static_cast<int>(labels->size()));
    int found = 0;
    for (int i = 0; i < n; ++i) found += SetChildLabel(t->GetChild(i)->gameObject(), G((*labels)[i]));
    if (found <= 11)
        engine::Debug::LogWarning(engine::Format("[TristanDemo] Row '{0}' resolved {1} text labels (expected 12).",
                                                 parent->name(), found));
}

// Returns 1 or 0 so that SetRow can add up the labels it managed to set. The plain text type is
// tried first.
int TristanDemo::SetChildLabel(engine::GameObject* child, const std::string& text) {
    if (auto* plain = child->GetComponentInChildren<engine::ui::Text>(true)) {
        plain->text = text;
        return 1;
    }
    if (auto* rich = child->GetComponentInChildren<engine::ui::TextBase>(true)) {
        rich->text = text;
        return 1;
    }
    return 0;
}

}  // namespace museum
