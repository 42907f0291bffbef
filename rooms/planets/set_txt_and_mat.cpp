/*
 * Paints notes and chords by the remainder of their number divided by three, and makes the set of
 * materials for it. AddCycleColours fills the materials at once, while Start reads them later
 * together with the three parents, so the parents must be set before Start runs.
 */
#include "rooms/planets/set_txt_and_mat.hpp"

#include <string>

#include "engine/core/transform.hpp"
#include "engine/render/renderers.hpp"

namespace museum {

using namespace engine;

void SetTxtandMat::Start() {
    auto find = [](GameObject* parent, int i) -> GameObject* {
        // A parent that is not set leaves its twelve entries null, and paint passes over them.
        if (!parent) return nullptr;
        Transform* t = parent->transform()->Find((i < 10 ? "P0" : "P") + std::to_string(i));
        return t ? t->gameObject() : nullptr;
    };
    auto paint = [](GameObject* go, const std::shared_ptr<Material>& m) {
        if (!go || !m) return;
        // Inactive children are searched too, so a hidden body is coloured before it is first
        // shown.
        if (auto* r = go->GetComponentInChildren<MeshRenderer>(true)) r->setSharedMaterial(m);
    };
    // The rows point at the members, and their order fixes the colour of each remainder: number 7
    // gives 7 % 3 = 1, the green entry. A null material leaves the object's own in place.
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

SetTxtandMat* AddCycleColours(GameObject* go, const std::string& prefix) {
    // The prefix keeps the material names of several coloured scenes or drawings apart.
    auto made = [&](const char* name, const Color& c) {
        auto m = std::make_shared<Material>("Standard");
        m->setName(prefix + " " + name);
        m->setColor(c);
        return m;
    };
    auto* colours = go->AddComponent<SetTxtandMat>();
    colours->redPlanet = made("Red Note", Color(0.95f, 0.3f, 0.28f, 1));
    colours->greenPlanet = made("Green Note", Color(0.3f, 0.88f, 0.4f, 1));
    colours->bluePlanet = made("Blue Note", Color(0.32f, 0.5f, 1.0f, 1));
    colours->redMinor = made("Red Minor", Color(0.66f, 0.2f, 0.2f, 1));
    colours->greenMinor = made("Green Minor", Color(0.2f, 0.6f, 0.28f, 1));
    colours->blueMinor = made("Blue Minor", Color(0.22f, 0.35f, 0.72f, 1));
    colours->redMajor = made("Red Major", Color(1, 0.6f, 0.55f, 1));
    colours->greenMajor = made("Green Major", Color(0.6f, 1, 0.65f, 1));
    colours->blueMajor = made("Blue Major", Color(0.6f, 0.72f, 1, 1));
    return colours;
}

}  // namespace museum
