#pragma once
// What a visitor can read of the interface on the screen, measured from the laid-out texts and
// rectangles (not guessed from a picture): every text that shows, with the height in screen
// pixels of its smallest glyph (its em: the font size the layout drew it at, through its canvas's
// scale and camera), and the faults that make a panel unreadable: a text smaller than asked, a
// text or control cut by the screen's edge, a caption wider than its control, and a control or a
// text covered by another control or text.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/build_list.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace readable {

using namespace engine;

// The museum's scene of that build index, headless on a screen of that size with its data in
// `dataPath`, after the frames its panels take to lay out.
inline void StartScene(TestLoop& loop, const std::string& dataPath, int scene, int width, int height) {
    Application::setPersistentDataPath(dataPath);
    Application::setHeadless(true);
    museum::Install();
    museum::InstallAppSystems(true, false, false);
    Screen::setSize(width, height);
    loop.start(scene);
    loop.step(20);
}

// A rectangle on the screen, pixels from the bottom left.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    Box intersect(const Box& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    // Whether the two overlap by more than `slack` pixels in both directions.
    bool overlaps(const Box& o, float slack = 1.0f) const {
        const Box i = intersect(o);
        return i.width() > slack && i.height() > slack;
    }
    bool inside(const Box& o, float slack = 0.5f) const {
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
};

inline std::string PathOf(const GameObject* go) {
    std::string path = go->name();
    for (Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// The camera a canvas's items reach the screen through (none for an overlay).
inline const Camera* CameraOf(const ui::Canvas* canvas) {
    const ui::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root || root->renderMode == ui::RenderMode::ScreenSpaceOverlay) return nullptr;
    return root->eventCamera();
}

// A point of an object's rectangle, in its local units, on the screen; false behind the camera.
inline bool ToScreen(const Transform* t, const ui::Canvas* canvas, Vector3 local, Vector2& out) {
    const Vector3 world = t->TransformPoint(local);
    const Camera* cam = CameraOf(canvas);
    if (!cam) {
        out = {world.x, world.y};
        return true;
    }
    const Vector3 s = cam->WorldToScreenPoint(world);
    out = {s.x, s.y};
    return s.z > 0;
}

// The screen box of a rectangle given in an object's local units.
inline bool BoxOf(const Transform* t, const ui::Canvas* canvas, const Rect& local, Box& out) {
    out = {1e9f, 1e9f, -1e9f, -1e9f};
    for (Vector3 c : {Vector3(local.xMin(), local.yMin(), 0), Vector3(local.xMax(), local.yMin(), 0),
                      Vector3(local.xMin(), local.yMax(), 0), Vector3(local.xMax(), local.yMax(), 0)}) {
        Vector2 s;
        if (!ToScreen(t, canvas, c, s)) return false;
        out.x0 = std::min(out.x0, s.x);
        out.y0 = std::min(out.y0, s.y);
        out.x1 = std::max(out.x1, s.x);
        out.y1 = std::max(out.y1, s.y);
    }
    return true;
}

inline bool BoxOf(const ui::RectTransform* r, const ui::Canvas* canvas, Box& out) {
    return r && BoxOf(r->transform(), canvas, r->rect(), out);
}

inline Box ScreenBox() { return {0, 0, float(Screen::width()), float(Screen::height())}; }

// The part of the screen the masks above a graphic let it show in (the whole screen without one).
inline Box VisibleArea(const ui::Graphic* g, const ui::Canvas* canvas) {
    Box area = ScreenBox();
    for (Transform* t = g->transform()->parent(); t; t = t->parent()) {
        GameObject* go = t->gameObject();
        auto* mask = go->GetComponent<ui::Mask>();
        auto* rect2d = go->GetComponent<ui::RectMask2D>();
        if (!(mask && mask->isActiveAndEnabled()) && !(rect2d && rect2d->isActiveAndEnabled())) continue;
        Box b;
        if (BoxOf(ui::RectTransform::Of(go), canvas, b)) area = area.intersect(b);
    }
    return area;
}

// Whether a graphic is drawn: active and enabled on an enabled canvas, not faded out.
inline bool Drawn(const ui::Graphic* g) {
    if (!g || !g->isActiveAndEnabled() || !g->canvas()) return false;
    return g->drawnColor().a > 0.02f;
}

struct Label {
    const ui::TextBase* text = nullptr;
    std::string path;
    float px = 0;          // the em of its smallest glyph, in screen pixels
    float units = 0;       // and in its canvas's units
    Box lines;             // where its lines are drawn (inside its masks)
    bool masked = false;   // its masks cut it (a scrolled text)
};

struct Control {
    const ui::Selectable* control = nullptr;
    std::string path;
    Box box;
};

struct Panel {
    std::vector<Label> labels;
    std::vector<Control> controls;
};

// Pixels of the screen per unit of the text's rectangle, upwards at its middle.
inline float PixelsPerUnit(const ui::TextBase* t, const ui::Canvas* canvas) {
    const Rect r = t->rectTransform()->rect();
    const Vector2 mid = r.center();
    Vector2 a, b;
    if (!ToScreen(t->transform(), canvas, {mid.x, mid.y, 0}, a) || !ToScreen(t->transform(), canvas, {mid.x, mid.y + 1, 0}, b))
        return 0;
    return glm::length(b - a);
}

// Everything the canvases show on the screen.
inline Panel Gather() {
    Panel p;
    const Box screen = ScreenBox();
    for (ui::TextBase* t : FindObjectsOfType<ui::TextBase>()) {
        ui::Canvas* canvas = t->canvas();
        if (!Drawn(t)) continue;
        const ui::RichLayout& glyphs = t->GlyphLayout();
        float em = 1e9f;
        for (const ui::RichGlyph& g : glyphs.glyphs)
            if (g.cp != U' ' && g.cp != U'\u00a0' && g.size > 0) em = std::min(em, g.size);
        if (em == 1e9f) continue;   // nothing but spaces
        Box lines{1e9f, 1e9f, -1e9f, -1e9f};
        bool behind = false;
        for (const ui::RichLine& l : glyphs.lines) {
            if (l.glyphCount == 0 || l.width <= 0) continue;
            Box b;
            if (!BoxOf(t->transform(), canvas, Rect{l.x, l.top - l.height, l.width, l.height}, b)) behind = true;
            lines = {std::min(lines.x0, b.x0), std::min(lines.y0, b.y0), std::max(lines.x1, b.x1), std::max(lines.y1, b.y1)};
        }
        if (behind || lines.empty()) continue;
        const Box area = VisibleArea(t, canvas);
        Label label{t, PathOf(t->gameObject()), em * PixelsPerUnit(t, canvas), em, lines.intersect(area), false};
        label.masked = !lines.inside(area);
        // A text of the world that is off the screen, or scrolled out of its view, is not read.
        if (label.lines.empty() || !label.lines.overlaps(screen, 0)) continue;
        p.labels.push_back(label);
    }
    for (ui::Selectable* s : FindObjectsOfType<ui::Selectable>()) {
        if (!s->isActiveAndEnabled()) continue;
        const ui::Graphic* g = s->targetGraphic.get();
        if (!g) g = s->GetComponent<ui::Graphic>();
        if (!Drawn(g)) continue;
        Box b;
        if (!BoxOf(ui::RectTransform::Of(s->gameObject()), g->canvas(), b)) continue;
        const Box area = VisibleArea(g, g->canvas());
        if (!b.overlaps(area, 0)) continue;   // scrolled out of its view
        p.controls.push_back({s, PathOf(s->gameObject()), b.intersect(area)});
    }
    return p;
}

inline bool IsAbove(const Transform* upper, const Transform* t) {
    for (; t; t = t->parent())
        if (t == upper) return true;
    return false;
}

inline std::string Where(const Box& b) {
    std::ostringstream s;
    s << "[" << std::lround(b.x0) << "," << std::lround(b.y0) << " " << std::lround(b.width()) << "x"
      << std::lround(b.height()) << "]";
    return s.str();
}

// The faults of the panel for a visitor of a screen of this size: each one line naming the
// text or control.
inline std::vector<std::string> Faults(const Panel& p, float minPx) {
    std::vector<std::string> out;
    const Box screen = ScreenBox();
    auto quote = [](const Label& l) { return "\"" + l.text->text.substr(0, 40) + "\" (" + l.path + ")"; };
    for (const Label& l : p.labels) {
        if (l.px + 1e-3f < minPx) {
            std::ostringstream s;
            s.precision(3);
            s << quote(l) << " is " << l.px << " px high (" << l.units << " units)";
            out.push_back(s.str());
        }
        if (!l.lines.inside(screen)) out.push_back(quote(l) + " is cut by the screen's edge " + Where(l.lines));
        // A caption reaches no further than its control.
        for (const Control& c : p.controls)
            if (IsAbove(c.control->transform(), l.text->transform()) && !l.lines.inside(c.box, 1.0f))
                out.push_back(quote(l) + " runs out of " + c.path + " " + Where(l.lines) + " " + Where(c.box));
    }
    for (const Control& c : p.controls)
        if (!c.box.inside(screen)) out.push_back(c.path + " is cut by the screen's edge " + Where(c.box));
    for (std::size_t i = 0; i < p.controls.size(); ++i)
        for (std::size_t k = i + 1; k < p.controls.size(); ++k) {
            const Control &a = p.controls[i], &b = p.controls[k];
            if (IsAbove(a.control->transform(), b.control->transform()) || IsAbove(b.control->transform(), a.control->transform()))
                continue;
            if (a.box.overlaps(b.box)) out.push_back(a.path + " and " + b.path + " overlap");
        }
    for (const Label& l : p.labels) {
        for (const Control& c : p.controls)
            if (!IsAbove(c.control->transform(), l.text->transform()) && l.lines.overlaps(c.box))
                out.push_back(quote(l) + " runs under " + c.path);
        for (const Label& o : p.labels)
            if (&o < &l && o.lines.overlaps(l.lines)) out.push_back(quote(l) + " and " + quote(o) + " overlap");
    }
    return out;
}

inline std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += "  " + l + "\n";
    return s;
}

// The smallest label shown, for the message of a passing check.
inline const Label* Smallest(const Panel& p) {
    const Label* best = nullptr;
    for (const Label& l : p.labels)
        if (!best || l.px < best->px) best = &l;
    return best;
}

}  // namespace readable
