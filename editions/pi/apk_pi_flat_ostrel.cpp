/*
 * Draws a melody as a chain of segments between dots. AddPathPoint joins the previous dot to the
 * new one through AddSegment, then moves _current and _lastPc on, and Update pulses the dot that
 * _current names. Segment images are pooled: _segCount counts the slots in use, and ResetPath
 * hides them for the next path to take over.
 */
#include "editions/pi/apk_pi_flat_ostrel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;

namespace {

Image* Dot(const std::vector<Ref<Image>>& dots, int pc) {
    return pc >= 0 && pc < static_cast<int>(dots.size()) ? dots[pc].get() : nullptr;
}

}  // namespace

void Apk_PiFlatOstrel::Awake() { ApplyAll(); }

// A dot without an entry in colors keeps its own colour, made opaque. The current dot's scale is
// left to Update; the others return to 1, which ends the pulse of the dot just left.
void Apk_PiFlatOstrel::ApplyAll() {
    const int n = std::min<int>(12, static_cast<int>(dots.size()));
    for (int i = 0; i < n; ++i) {
        Image* dot = dots[i].get();
        if (!dot) continue;
        Color c = i < static_cast<int>(colors.size()) ? colors[i] : dot->color;
        c.a = 1;
        dot->color = c;
        if (i != _current) dot->transform()->setLocalScale({1, 1, 1});
    }
}

void Apk_PiFlatOstrel::ApplyColorsToDots() {
    const int n = std::min(static_cast<int>(dots.size()), static_cast<int>(colors.size()));
    for (int i = 0; i < n; ++i)
        if (Image* dot = dots[i].get()) dot->color = Color(colors[i].r, colors[i].g, colors[i].b, 1);
}

// The first point after a reset draws nothing, as _lastPc is -1. _lastPc advances even when a dot
// is missing, so the segments on both sides of that note are left out.
void Apk_PiFlatOstrel::AddPathPoint(int pc, const Color& segColor) {
    if (pc < 0 || pc > 11) return;
    Image* from = Dot(dots, _lastPc);
    Image* to = Dot(dots, pc);
    if (_lastPc >= 0 && from && to)
        AddSegment(RectTransform::Of(from)->anchoredPosition(), RectTransform::Of(to)->anchoredPosition(), segColor);
    _current = _lastPc = pc;
    ApplyAll();
}

// Centres the segment between a and b and turns it along them: from (0, 0) to (30, 40) it sits at
// (15, 20), 50 long, at about 53 degrees. The ends are the dots' anchored positions, so they meet
// the dots only if those are anchored to the centre too.
void Apk_PiFlatOstrel::AddSegment(Vector2 a, Vector2 b, const Color& c) {
    if (!_lines) {
        GameObject* lines = CreateUIObject("Lines", transform());
        RectTransform* r = RectTransform::Of(lines);
        r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->setPivot({0.5f, 0.5f});
        r->setAnchoredPosition({0, 0});
        r->setSizeDelta({0, 0});
        r->setLocalScale({1, 1, 1});
        lines->transform()->SetAsFirstSibling();
        _lines = lines;
    }
    Image* seg = _segCount < static_cast<int>(_segments.size()) ? _segments[_segCount].get() : nullptr;
    if (!seg) {
        GameObject* go = CreateUIObject("Seg", _lines->transform());
        RectTransform* r = RectTransform::Of(go);
        r->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        r->setPivot({0.5f, 0.5f});
        seg = go->AddComponent<Image>();
        seg->raycastTarget = false;
        if (_segCount < static_cast<int>(_segments.size())) _segments[_segCount] = seg;
        else _segments.emplace_back(seg);
    }
    seg->gameObject()->SetActive(true);
    seg->color = c;
    RectTransform* r = RectTransform::Of(seg);
    const Vector2 d = b - a;
    r->setAnchoredPosition((a + b) * 0.5f);
    r->setSizeDelta({glm::length(d), lineThickness});
    seg->transform()->setLocalEulerAngles({0, 0, Mathf::Rad2Deg * std::atan2(d.y, d.x)});
    ++_segCount;
}

void Apk_PiFlatOstrel::ResetPath() {
    // Cleared before ApplyAll, so that the dot that was pulsing also goes back to scale 1.
    _current = _lastPc = -1;
    for (int k = 0; k < _segCount && k < static_cast<int>(_segments.size()); ++k)
        if (Image* seg = _segments[k].get()) seg->gameObject()->SetActive(false);
    _segCount = 0;
    ApplyAll();
}

void Apk_PiFlatOstrel::Update() {
    Image* dot = Dot(dots, _current);
    if (!dot) return;
    const float s = 1 + pulseAmplitude * std::fabs(std::sin(Time::unscaledTime() * pulseSpeed));
    dot->transform()->setLocalScale({s, s, 1});
}

}  // namespace museum
