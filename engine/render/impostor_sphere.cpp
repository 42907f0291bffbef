/*
 * Copies the built-in sphere once, on the first call, and extends the copy's own list of levels,
 * so that the primitive itself stays as it was.
 */
#include "engine/render/impostor_sphere.hpp"

#include <vector>

namespace engine {

const std::shared_ptr<Mesh>& ImpostorSphere() {
    static const std::shared_ptr<Mesh> mesh = [] {
        const std::shared_ptr<Mesh> sphere = Mesh::GetPrimitive(PrimitiveType::Sphere);
        auto m = std::make_shared<Mesh>(*sphere);
        std::vector<Mesh::Lod> lods = sphere->lods();
        lods.push_back({nullptr, 16.0f, true});
        m->setLods(std::move(lods));
        return m;
    }();
    return mesh;
}

}  // namespace engine
