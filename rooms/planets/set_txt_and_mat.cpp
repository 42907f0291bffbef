#include "rooms/planets/set_txt_and_mat.hpp"

#include <string>

#include "engine/core/transform.hpp"
#include "engine/render/renderers.hpp"

namespace museum {

using namespace engine;

void SetTxtandMat::Start() {
    auto find = [](GameObject* parent, int i) -> GameObject* {
        if (!parent) return nullptr;
        Transform* t = parent->transform()->Find((i < 10 ? "P0" : "P") + std::to_string(i));
        return t ? t->gameObject() : nullptr;
    };
    auto paint = [](GameObject* go, const std::shared_ptr<Material>& m) {
        if (!go || !m) return;
        if (auto* r = go->GetComponentInChildren<MeshRenderer>(true)) r->setSharedMaterial(m);
    };
    const std::shared_ptr<Material>* planet[3] = {&redPlanet, &greenPlanet, &bluePlanet};
    const std::shared_ptr<Material>* minor[3] = {&redMinor, &greenMinor, &blueMinor};
    const std::shared_ptr<Material>* major[3] = {&redMajor, &greenMajor, &blueMajor};
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        planetNotes[k] = find(allPlanet.get(), i);
        minorChords[k] = find(allMinor.get(), i);
        majorChords[k] = find(allMajor.get(), i);
        paint(planetNotes[k], *planet[i % 3]);
        paint(minorChords[k], *minor[i % 3]);
        paint(majorChords[k], *major[i % 3]);
    }
}

}  // namespace museum
