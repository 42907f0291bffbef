#pragma once
// Three small components of the planet rooms' scenes:
// - CollideMain watches a trigger at the place that faces the visitor and reports the last note
//   or chord that entered it to the room state (collNr, collTag), where the chord moves and
//   walks take their start;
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
#include "engine/physics/physics_events.hpp"

namespace museum {

// The number the last two characters of a name form ("P07" 7, "P19" 19, " 7" 7); 0 when they
// are no number or the name is shorter.
int NumberAtEndOfName(std::string_view name);

class CollideMain : public engine::Component, public engine::PhysicsEvents {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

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
