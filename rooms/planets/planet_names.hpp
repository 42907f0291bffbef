#pragma once
// The names of a planet room's planets as the visitor's camera sees them. Where planets line
// up, a farther planet's name lands on a nearer one's; each frame, once everything has moved
// and turned, a name that would lie on a nearer name on the screen is hidden until it stands
// clear again, so the names never pile up.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"

namespace museum::planets {

class PlanetNames : public engine::Component {
public:
    std::vector<engine::Ref<engine::TextMesh>> names;
    // Pixels kept free around a shown name.
    float gap = 2;

    void LateUpdate() override;

private:
    struct Seen {
        engine::TextMesh* text;
        float depth, x0, y0, x1, y1;
    };
    engine::Ref<engine::Camera> _camera;
    std::vector<Seen> _seen;
};

// The names of the notes under `notes` (each note's first "Label"), kept apart by a
// PlanetNames on `notes`.
PlanetNames* KeepNamesApart(engine::GameObject* notes);

}  // namespace museum::planets
