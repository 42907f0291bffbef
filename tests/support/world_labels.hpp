#pragma once
// Where the world's labels land on the screen: the rectangle a 3-D text's glyphs cover seen
// through a camera, the pixels of its em there, and the rectangle of the room menu on the
// screen, so that a test can tell a label that is readable, clear of its neighbours and not
// behind the menu from the laid-out text itself.
#include <algorithm>
#include <array>
#include <limits>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace testsupport {

// A rectangle of screen pixels (origin at the bottom left); empty when nothing of it is in
// front of the camera.
struct ScreenBox {
    float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
    float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
    bool behind = false;  // a corner lies behind the camera

    bool empty() const { return behind || x1 < x0 || y1 < y0; }
    void add(float x, float y) {
        x0 = std::min(x0, x); y0 = std::min(y0, y);
        x1 = std::max(x1, x); y1 = std::max(y1, y);
    }
    float width() const { return empty() ? 0 : x1 - x0; }
    float height() const { return empty() ? 0 : y1 - y0; }
    // The area two boxes share, in square pixels.
    float overlap(const ScreenBox& o) const {
        if (empty() || o.empty()) return 0;
        const float w = std::min(x1, o.x1) - std::max(x0, o.x0), h = std::min(y1, o.y1) - std::max(y0, o.y0);
        return w > 0 && h > 0 ? w * h : 0;
    }
    bool inside(float w, float h) const { return !empty() && x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h; }
};

// The glyphs of a 3-D text as the camera sees them.
inline ScreenBox GlyphBox(const engine::Camera& cam, engine::TextMesh& text) {
    ScreenBox box;
    const engine::Matrix4x4 toWorld = text.transform()->localToWorldMatrix();
    for (const engine::Vector3& v : text.mesh().vertices()) {
        const engine::Vector3 s = cam.WorldToScreenPoint(engine::Vector3(toWorld * engine::Vector4(v, 1)));
        if (s.z <= 0) box.behind = true;
        box.add(s.x, s.y);
    }
    return box;
}

// Pixels of the text's em (its font size on the screen) where it stands.
inline float EmPixels(const engine::Camera& cam, const engine::TextMesh& text) {
    const float em = (text.fontSize > 0 ? text.fontSize : 13.0f) * text.characterSize * 0.1f *
                     text.transform()->lossyScale().y;
    const engine::Vector3 at = text.transform()->position();
    const engine::Vector3 a = cam.WorldToScreenPoint(at), b = cam.WorldToScreenPoint(at + cam.transform()->up() * em);
    return a.z > 0 ? b.y - a.y : 0;
}

// Pixels of an interface text's em (the size its layout drew it at) where it stands, through
// the camera of its world-space canvas.
inline float EmPixels(const engine::Camera& cam, const engine::ui::TextBase& text) {
    const engine::Transform* t = text.transform();
    const float em = text.resolvedFontSize() * t->lossyScale().y;
    const engine::Vector3 at = t->position();
    const engine::Vector3 a = cam.WorldToScreenPoint(at), b = cam.WorldToScreenPoint(at + cam.transform()->up() * em);
    return a.z > 0 ? b.y - a.y : 0;
}

// The screen rectangle of an interface rectangle, through the camera its canvas draws with
// (for a screen-space canvas with a camera, the camera of the room).
inline ScreenBox RectBox(const engine::Camera& cam, engine::GameObject* go) {
    ScreenBox box;
    auto* r = engine::ui::RectTransform::Of(go);
    if (!r) return box;
    for (const engine::Vector3& c : r->GetWorldCorners()) {
        const engine::Vector3 s = cam.WorldToScreenPoint(c);
        if (s.z <= 0) box.behind = true;
        box.add(s.x, s.y);
    }
    return box;
}

// The room menu as it shows on the screen: its bar, its panel and what a room puts beside them
// in the same container (the Orbifold room's chord ring); empty without a menu.
// The screen boxes of the parts of the menu that are drawn (the bar, the menu, and what a room
// sets beside them), each apart: the space between them shows the room.
inline std::vector<ScreenBox> MenuParts(const engine::Camera& cam) {
    std::vector<ScreenBox> parts;
    engine::GameObject* menu = engine::GameObject::Find("RoomMenu");
    if (!menu || !menu->activeInHierarchy()) return parts;
    engine::Transform* container = menu->transform()->Find("AttachContainer");
    if (!container) return {RectBox(cam, menu)};
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject* part = container->GetChild(i)->gameObject();
        if (!part->activeSelf()) continue;
        const ScreenBox b = RectBox(cam, part);
        if (!b.empty()) parts.push_back(b);
    }
    return parts;
}

inline ScreenBox MenuBox(const engine::Camera& cam) {
    engine::GameObject* menu = engine::GameObject::Find("RoomMenu");
    if (!menu || !menu->activeInHierarchy()) return {};
    engine::Transform* container = menu->transform()->Find("AttachContainer");
    if (!container) return RectBox(cam, menu);
    ScreenBox box = RectBox(cam, container->gameObject());
    for (int i = 0; i < container->childCount(); ++i) {
        engine::GameObject* part = container->GetChild(i)->gameObject();
        if (!part->activeSelf()) continue;
        const ScreenBox b = RectBox(cam, part);
        if (b.empty()) continue;
        box.add(b.x0, b.y0);
        box.add(b.x1, b.y1);
    }
    return box;
}

}  // namespace testsupport
