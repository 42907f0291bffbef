/*
 * Labels the solved cube from a fixed table with one row per facelet. `Awake` goes through the
 * rows once and calls `SetTextToObject` four times for each, building the name of the target text
 * object from the row's face. A corner piece has three rows and an edge two, and the face in the
 * object name keeps their texts apart. `theCube` has to be set before `Awake` runs, since the
 * table is not applied again later.
 */
#include "rooms/others/rubik/create_rubik_texts.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/gadgets/gadgets.hpp"

namespace museum {

using namespace engine;

// face, position, piece, solfège, pitch class, English
const std::array<RubikNote, 54> kRubikNotes{{
    {"Left", "100", "BLD", "La", "9", "A"},
    {"Left", "101", "LB", "Fa", "5", "F"},
    {"Left", "102", "BLU", "Ré", "2", "D"},
    {"Left", "110", "LD", "La", "9", "A"},
    {"Left", "111", "L", "Fa", "5", "F"},
    {"Left", "112", "LU", "Ré", "2", "D"},
    {"Left", "120", "FLD", "La", "9", "A"},
    {"Left", "121", "FL", "Fa", "5", "F"},
    {"Left", "122", "FLU", "Ré", "2", "D"},
    {"Front", "200", "FLD", "Fa#", "6", "F#"},
    {"Front", "201", "FL", "Do", "0", "C"},
    {"Front", "202", "FLU", "La", "9", "A"},
    {"Front", "210", "FD", "La", "9", "A"},
    {"Front", "211", "F", "Do", "0", "C"},
    {"Front", "212", "FU", "Do", "0", "C"},
    {"Front", "220", "FRD", "Lab", "8", "Ab"},
    {"Front", "221", "FR", "Do", "0", "C"},
    {"Front", "222", "FRU", "Do", "0", "C"},
    {"Down", "300", "BLD", "Sol", "7", "G"},
    {"Down", "301", "LD", "Mi", "4", "E"},
    {"Down", "302", "FLD", "Do", "0", "C"},
    {"Down", "310", "BD", "Mi", "4", "E"},
    {"Down", "311", "D", "Do", "0", "C"},
    {"Down", "312", "FD", "Sol", "7", "G"},
    {"Down", "320", "RBD", "Do", "0", "C"},
    {"Down", "321", "RD", "Sol", "7", "G"},
    {"Down", "322", "FRD", "Mi", "4", "E"},
    {"Up", "400", "FLU", "Fa", "5", "F"},
    {"Up", "401", "LU", "Fa", "5", "F"},
    {"Up", "402", "BLU", "La", "9", "A"},
    {"Up", "410", "FU", "La", "9", "A"},
    {"Up", "411", "U", "Fa", "5", "F"},
    {"Up", "412", "BU", "Ré", "2", "D"},
    {"Up", "420", "FRU", "Fa", "5", "F"},
    {"Up", "421", "RU", "Fa", "5", "F"},
    {"Up", "422", "BRU", "Mi", "4", "E"},
    {"Right", "500", "FRD", "Mi", "4", "E"},
    {"Right", "501", "FR", "Mi", "4", "E"},
    {"Right", "502", "FRU", "Si", "11", "B"},
    {"Right", "510", "RD", "Sol", "7", "G"},
    {"Right", "511", "R", "Mi", "4", "E"},
    {"Right", "512", "RU", "Sol", "7", "G"},
    {"Right", "520", "RBD", "Mi", "4", "E"},
    {"Right", "521", "RB", "Mi", "4", "E"},
    {"Right", "522", "BRU", "Sol", "7", "G"},
    {"Back", "600", "RBD", "Mib", "3", "Eb"},
    {"Back", "601", "RB", "Sol", "7", "G"},
    {"Back", "602", "BRU", "Mi", "4", "E"},
    {"Back", "610", "BD", "Sol", "7", "G"},
    {"Back", "611", "B", "Mi", "4", "E"},
    {"Back", "612", "BU", "Fa#", "6", "F#"},
    {"Back", "620", "BLD", "Mib", "3", "Eb"},
    {"Back", "621", "LB", "Mi", "4", "E"},
    {"Back", "622", "BLU", "Mi", "4", "E"},
}};

void CreateRubikTexts::Awake() {
    for (const RubikNote& n : kRubikNotes) {
        // The first row writes "La" to TextLeft, "A" to TextLeftEn, "9" to TextLeftNoteNr and
        // "100" to TextLeftFaceNr, all below the piece BLD. These names must match the objects in
        // the cube.
        const std::string word = std::string("Text") + n.face;
        SetTextToObject(n.piece, word, n.solfege);
        SetTextToObject(n.piece, word + "En", n.english);
        SetTextToObject(n.piece, word + "NoteNr", n.number);
        SetTextToObject(n.piece, word + "FaceNr", n.position);
    }
    Debug::Log("Init Texts");
    // Set once the table has been gone through, even if some texts were not found; it does not
    // mean that every label was written.
    initDone = true;
}

// Looks through the cube's direct children for the piece, then searches below it for the text
// object. With no cube set nothing is written and the call ends in the warning.
void CreateRubikTexts::SetTextToObject(const std::string& piece, const std::string& face, const std::string& text) {
    bool written = false;
    if (GameObject* cube = theCube.get()) {
        for (Transform* child : cube->transform()->children()) {
            // Activation comes before the name test and the loop has no early exit, so every child
            // of the cube is switched on, including those after the match.
            child->gameObject()->SetActive(true);
            if (written || child->gameObject()->name() != piece) continue;
            Transform* target = TransformExtensions::FindChildRecursive(child, face);
            auto* mesh = target ? target->gameObject()->GetComponent<TextMesh>() : nullptr;
            // `written` stays false here, so a later child of the same name can still take the
            // text.
            if (!mesh) continue;
            mesh->setText(text);
            written = true;
        }
    }
    // One warning per text, not per piece: a row whose piece is missing logs four.
    if (!written) Debug::LogWarning(piece + " has no Text");
}

}  // namespace museum
