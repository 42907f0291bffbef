/*
 * Hides each name that would overlap a nearer shown one on the screen, in a single pass from near
 * to far. KeepNamesApart collects the labels once, so the notes must exist by then, and LateUpdate
 * measures them again each frame through the main camera.
 */
#include "rooms/planets/planet_names.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/mesh.hpp"

namespace museum::planets {

using namespace engine;

void PlanetNames::LateUpdate() {
    if (!_camera) _camera = Camera::main();
    const Camera* cam = _camera.get();
    if (!cam) return;
    _seen.clear();
    for (const Ref<TextMesh>& ref : names) {
        TextMesh* t = ref.get();
        // A name hidden earlier is still measured, because only its enabled state was changed;
        // otherwise it could not come back.
        if (!t || t->text().empty() || !t->gameObject()->activeInHierarchy()) continue;
        // The glyphs' corners on the screen; a name behind the camera is left as it is.
        const Bounds b = t->mesh().bounds();
        const Matrix4x4 toWorld = t->transform()->localToWorldMatrix();
        Seen s{t, 0, 1e9f, 1e9f, -1e9f, -1e9f};
        bool inFront = true;
        for (float x : {b.min().x, b.max().x})
            for (float y : {b.min().y, b.max().y}) {
                const Vector3 p = cam->WorldToScreenPoint(Vector3(toWorld * Vector4(x, y, 0, 1)));
                inFront = inFront && p.z > 0;
                s.depth = std::max(s.depth, p.z);
                s.x0 = std::min(s.x0, p.x);
                s.y0 = std::min(s.y0, p.y);
                s.x1 = std::max(s.x1, p.x);
                s.y1 = std::max(s.y1, p.y);
            }
        if (inFront) _seen.push_back(s);
    }
    // Nearest first, so the nearer names are already settled for this frame when a name is judged.
    std::sort(_seen.begin(), _seen.end(), [](const Seen& a, const Seen& b) { return a.depth < b.depth; });
    for (std::size_t i = 0; i < _seen.size(); ++i) {
        const Seen& s = _seen[i];
        bool clear = true;
        for (std::size_t k = 0; k < i && clear; ++k) {
            const Seen& n = _seen[k];
            // A hidden name takes up no room: if A covers B and B covers C, but A and C stand
            // apart, B is hidden and C stays.
            if (!n.text->enabled()) continue;
            // One free side is enough. With a gap of 2, a name ending at x = 100 clears one
            // starting at 102, but not one at 101.
            clear = s.x1 + gap <= n.x0 || n.x1 + gap <= s.x0 || s.y1 + gap <= n.y0 || n.y1 + gap <= s.y0;
        }
        if (s.text->enabled() != clear) s.text->setEnabled(clear);
    }
}

PlanetNames* KeepNamesApart(GameObject* notes) {
    auto* keeper = notes->AddComponent<PlanetNames>();
    for (int i = 0; i < notes->transform()->childCount(); ++i)
        if (Transform* label = notes->transform()->GetChild(i)->Find("Label"))
            if (auto* text = label->gameObject()->GetComponent<TextMesh>()) keeper->names.emplace_back(text);
    return keeper;
}

}  // namespace museum::planets
