/*
 * Arranges the three tesseracts either side by side, through the projector's offsets, or solo,
 * with only the navigator's current one visible. Both ways end by setting the projector's
 * displacement flag, then the visible set, then repositioning both renderers. Update polls the
 * navigator each frame, so the label, the flash and the solo view follow a tesseract change from
 * whatever source.
 */
#include "rooms/chordgraph/tesseract_view_panel.hpp"

#include <set>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "frame/panels/guarded.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "rooms/chordgraph/tetraquark_renderer.hpp"

namespace museum {

void TesseractViewPanel::Awake() {
    if (!Instance) Instance = this;
    // The preset is captured by value, since the handler runs long after this helper has returned.
    auto bind = [this](const engine::Ref<engine::ui::Button>& b, CubePreset p) {
        if (engine::ui::Button* btn = b.get()) btn->onClick.AddListener(Guarded(this, [this, p] { SetNecklace(p); }));
    };
    bind(btnNecklaceNo, CubePreset::None);
    bind(btnNecklaceT1, CubePreset::T1);
    bind(btnNecklaceT2, CubePreset::T2);
    bind(btnNecklaceT3, CubePreset::T3);
    if (engine::ui::Toggle* t = tglSolo.get()) t->onValueChanged.AddListener(Guarded(this, [this](bool on) { OnSoloToggled(on); }));
}

void TesseractViewPanel::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

// No value means there is no navigator; empty text means it has no tesseract yet. Callers have to
// allow for both.
std::optional<std::string> TesseractViewPanel::ActiveTesseract() {
    const HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    if (!nav) return std::nullopt;
    return nav->CurrentTesseract;
}

void TesseractViewPanel::EnsureRenderers() {
    // The search is repeated on each call until a renderer turns up, and is skipped from then on.
    if (!_tetraRenderer) _tetraRenderer = engine::FindObjectOfType<TetraquarkRenderer>();
    if (!_edgeRenderer) _edgeRenderer = engine::FindObjectOfType<EdgeFaceRenderer>();
}

void TesseractViewPanel::SetNecklace(CubePreset preset) {
    // Choosing an arrangement ends solo. The toggle is changed without notifying, as OnSoloToggled
    // would otherwise reposition everything once more before the new offsets are set.
    if (_isSoloActive) {
        _isSoloActive = false;
        if (engine::ui::Toggle* t = tglSolo.get()) t->SetIsOnWithoutNotify(false);
    }
    ApplyCubePlacement(preset);
}

void TesseractViewPanel::ApplyCubePlacement(CubePreset preset) {
    TetraquarkProjector* p = TetraquarkProjector::Instance;
    if (!p) {
        engine::Debug::LogWarning("[TesseractViewPanel] No TetraquarkProjector for cube view.");
        return;
    }
    // The chosen tesseract stays at zero and the other two move to opposite sides: T1 gives 0, -2,
    // 2 and T2 gives -2, 0, 2. None leaves all three at zero.
    float t1 = 0, t2 = 0, t3 = 0;
    switch (preset) {
        case CubePreset::T1: t2 = -2, t3 = 2; break;
        case CubePreset::T2: t1 = -2, t3 = 2; break;
        case CubePreset::T3: t1 = 2, t2 = -2; break;
        default: break;
    }
    p->offsetT1 = engine::Vector4(t1);
    p->offsetT2 = engine::Vector4(t2);
    p->offsetT3 = engine::Vector4(t3);
    ShowAllAndReproject();
}

void TesseractViewPanel::OnSoloToggled(bool on) {
    _isSoloActive = on;
    if (!on) {
        ShowAllAndReproject();
        return;
    }
    // If no tesseract is known yet, solo stays switched on and Update applies it when a name
    // appears.
    if (std::optional<std::string> t = ActiveTesseract()) ApplySolo(*t);
}

void TesseractViewPanel::SetSolo(bool on) {
    // Set silently and then handled by a direct call, so the change runs exactly once and also
    // works without a toggle.
    if (engine::ui::Toggle* t = tglSolo.get()) t->SetIsOnWithoutNotify(on);
    OnSoloToggled(on);
}

void TesseractViewPanel::ApplySolo(const std::string& tesseract) {
    if (tesseract.empty()) return;
    // Remembered so that Update applies solo again only when the tesseract changes, not every
    // frame.
    _lastActiveTess = tesseract;
    // Only the flag is turned off; the offsets keep their values, so leaving solo brings back the
    // last arrangement.
    if (TetraquarkProjector* p = TetraquarkProjector::Instance) p->useDisplacement = false;
    EnsureRenderers();
    const std::set<std::string> only{tesseract};
    if (TetraquarkRenderer* r = _tetraRenderer.get()) r->SetVisibleTesseracts(only);
    if (EdgeFaceRenderer* e = _edgeRenderer.get()) e->SetVisibleTesseracts(only);
    if (TetraquarkRenderer* r = _tetraRenderer.get()) r->RepositionAll();
    if (EdgeFaceRenderer* e = _edgeRenderer.get()) e->RepositionAll();
}

void TesseractViewPanel::ShowAllAndReproject() {
    if (TetraquarkProjector* p = TetraquarkProjector::Instance) p->useDisplacement = true;
    EnsureRenderers();
    const std::set<std::string> all{"T1", "T2", "T3"};
    if (TetraquarkRenderer* r = _tetraRenderer.get()) r->SetVisibleTesseracts(all);
    if (EdgeFaceRenderer* e = _edgeRenderer.get()) e->SetVisibleTesseracts(all);
    if (TetraquarkRenderer* r = _tetraRenderer.get()) r->RepositionAll();
    if (EdgeFaceRenderer* e = _edgeRenderer.get()) e->RepositionAll();
}

void TesseractViewPanel::FlashActiveTesseract(const std::string& tesseract) {
    EnsureRenderers();
    if (TetraquarkRenderer* r = _tetraRenderer.get()) r->FlashTesseractNodes(tesseract, switchFlashColor, switchFlashDuration);
}

void TesseractViewPanel::Update() {
    const std::optional<std::string> t = ActiveTesseract();
    if (t && !t->empty() && t != _lastFlashTess) {
        // The first tesseract seen after start only sets the label.
        if (_lastFlashTess) FlashActiveTesseract(*t);
        // Updated only for a non-empty name, so the wait for the data set does not count as the
        // first tesseract.
        _lastFlashTess = t;
        if (engine::ui::TextBase* text = currentTesseractText.get()) text->text = *t;
    }
    // Checked apart from the flash, because solo keeps its own record of the tesseract it last
    // showed. Moving from T1 to T2 under solo flashes T2 and then hides T1.
    if (_isSoloActive && t && !t->empty() && t != _lastActiveTess) ApplySolo(*t);
}

}  // namespace museum
