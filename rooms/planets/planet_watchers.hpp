#pragma once
// Three small components of the planet rooms' scenes:
// - CollideMain (the family's contact rule, in the frame) watches a trigger at the place that
//   faces the visitor and reports the last note or chord that entered it to the room state;
// - CreateChordSounds gathers the twelve minor and twelve major chords and logs each with its
//   three notes;
// - ChangeTonnetzTexts writes each note's name on its label: its number, French or English.
// Notes and chords are numbered by the two digits their names end with ("P07" is 7).
#include <array>
#include <string>
#include <string_view>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "frame/records/planet_contact.hpp"

namespace museum {

class CreateChordSounds : public engine::Component {
public:
    engine::Ref<engine::GameObject> allMinor, allMajor;
    std::array<engine::GameObject*, 12> minorChords{}, majorChords{};
    void Start() override;
};

class ChangeTonnetzTexts : public engine::Component {
public:
    int nameWanted = 1;   // 1 French, 2 English, any other number the pitch class
    int nameType = 1;     // the kind last written
    std::array<std::string, 12> planetNames{"do", "do#", "ré", "mib", "mi", "fa", "fa#", "sol", "lab", "la", "sib", "si"};
    std::array<std::string, 12> planetNamesEn{"c", "c#", "d", "d#", "e", "f", "f#", "g", "ab", "a", "a#", "b"};

    void SetNames();
    void Start() override;
    void Update() override;
};

}  // namespace museum
