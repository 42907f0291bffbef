#pragma once
// Writes the notes onto the facelets at creation: each facelet of the solved cube carries its
// note in four notations (solfège, English name, pitch-class number) and its position number
// (face digit 1 Left, 2 Front, 3 Down, 4 Up, 5 Right, 6 Back, then the column from the left
// and the row from the bottom, as the face is seen from outside in the unfolded net). The
// texts ride with their facelets through every turn.
#include <array>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace museum {

struct RubikNote {
    const char* face;      // "Left", "Front", "Down", "Up", "Right", "Back"
    const char* position;  // "FaceNr"
    const char* piece;
    const char* solfege;   // no suffix
    const char* number;    // "NoteNr"
    const char* english;   // "En"
};
// The 54 facelets' notes, face by face.
extern const std::array<RubikNote, 54> kRubikNotes;

class CreateRubikTexts : public engine::Component {
public:
    engine::Ref<engine::GameObject> theCube;
    bool initDone = false;

    void Awake() override;

    // Sets `text` on the first object named `face` below the piece named `piece` (a direct
    // child of the cube), activating every piece on the way; a piece without that object or
    // its text is skipped with the warning "<piece> has no Text".
    void SetTextToObject(const std::string& piece, const std::string& face, const std::string& text);
};

}  // namespace museum
