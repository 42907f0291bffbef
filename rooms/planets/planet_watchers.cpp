/*
 * Finds the chord objects by their two-digit names and logs them, and rewrites the notes' labels
 * when another kind of name is wanted. SetNames records the kind it writes before it looks for
 * notes, so Update compares two numbers in a frame and touches the labels only after a change.
 */
#include "rooms/planets/planet_watchers.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/records/planet_records.hpp"

namespace museum {

using namespace engine;

void CreateChordSounds::Start() {
    auto child = [](GameObject* parent, int i) -> GameObject* {
        // A missing parent or child gives a null entry, which the log below shows with an empty
        // tag.
        if (!parent) return nullptr;
        Transform* t = parent->transform()->Find(std::string("P") + (i < 10 ? "0" : "") + std::to_string(i));
        return t ? t->gameObject() : nullptr;
    };
    for (int i = 0; i < 12; ++i) {
        GameObject* minor = minorChords[static_cast<std::size_t>(i)] = child(allMinor.get(), i);
        GameObject* major = majorChords[static_cast<std::size_t>(i)] = child(allMajor.get(), i);
        // The third and fifth wrap within the octave: root 9 logs 0 and 4.
        Debug::Log((minor ? minor->tag() : std::string()) + Format(" Minor  {0}  3->{1}  5->{2}  ", i, (i + 3) % 12, (i + 7) % 12));
        Debug::Log((major ? major->tag() : std::string()) + Format(" Major  {0}  3->{1}  5->{2}  ", i, (i + 4) % 12, (i + 7) % 12));
    }
}

void ChangeTonnetzTexts::SetNames() {
    nameType = nameWanted;
    if (!Tags::Exists("PlanetNote")) return;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("PlanetNote")) {
        // The second modulo keeps the index in 0 to 11 even for a negative number: 14 gives 2, and
        // -1 gives 11.
        const int n = ((NumberAtEndOfName(go->name()) % 12) + 12) % 12;
        const auto& children = go->transform()->children();
        if (children.empty()) continue;
        // The label is looked for on the first child alone, so the order of a note's children
        // matters.
        auto* label = children.front()->gameObject()->GetComponent<TextMesh>();
        if (!label) continue;
        if (nameType == 2) label->setText(planetNamesEn[static_cast<std::size_t>(n)]);
        else if (nameType == 1) label->setText(planetNames[static_cast<std::size_t>(n)]);
        else label->setText(std::to_string(n));
    }
}

void ChangeTonnetzTexts::Start() { SetNames(); }

void ChangeTonnetzTexts::Update() {
    if (nameType != nameWanted) SetNames();
}

}  // namespace museum
