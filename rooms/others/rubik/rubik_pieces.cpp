/*
 * Translates the solver's cube model, given as offsets to the right, up and front, into positions,
 * directions and names for the scene. The directions are built on the same axis mapping as the
 * piece positions, so changing that mapping moves both together.
 */
#include "rooms/others/rubik/rubik_pieces.hpp"

#include <array>
#include <utility>

namespace museum::rubik {

using engine::Vector3;
using engine::cube::CubeOffset;
using engine::cube::Face;

// The piece at right 1, up 1, front 1 ("FRU") lands at (-1, 1, -1).
Vector3 PiecePosition(CubeOffset p) {
    return {static_cast<float>(-p.front), static_cast<float>(p.up), static_cast<float>(-p.right)};
}

Vector3 FaceOutward(Face face) { return PiecePosition(engine::cube::faceNormal(face)); }

// For the top and bottom faces, +y runs along the outward direction and cannot serve as up, so a
// neighbouring face's direction is used: B gives (1, 0, 0) for the top.
Vector3 FaceNetUp(Face face) {
    switch (face) {
        case Face::U: return FaceOutward(Face::B);
        case Face::D: return FaceOutward(Face::F);
        default: return {0, 1, 0};
    }
}

// Spellings follow no single letter order ("BRU" but "RBD"), so they are listed, not composed. The
// scene looks pieces up by these names, so they must stay unique.
std::string PieceName(CubeOffset p) {
    struct Named {
        CubeOffset at;
        const char* name;
    };
    // right, up, front
    static const std::array<Named, 27> kNames{{
        {{-1, 1, 1}, "FLU"},  {{-1, -1, 1}, "FLD"}, {{1, 1, 1}, "FRU"},  {{1, -1, 1}, "FRD"},
        {{-1, 1, -1}, "BLU"}, {{-1, -1, -1}, "BLD"}, {{1, 1, -1}, "BRU"}, {{1, -1, -1}, "RBD"},
        {{-1, 0, -1}, "LB"},  {{-1, -1, 0}, "LD"},  {{-1, 1, 0}, "LU"},   {{-1, 0, 1}, "FL"},
        {{0, -1, 1}, "FD"},   {{0, 1, 1}, "FU"},    {{1, 0, 1}, "FR"},    {{0, -1, -1}, "BD"},
        {{0, 1, -1}, "BU"},   {{1, -1, 0}, "RD"},   {{1, 1, 0}, "RU"},    {{1, 0, -1}, "RB"},
        {{-1, 0, 0}, "L"},    {{0, 0, 1}, "F"},     {{0, -1, 0}, "D"},    {{0, 1, 0}, "U"},
        {{1, 0, 0}, "R"},     {{0, 0, -1}, "B"},    {{0, 0, 0}, "Core"},
    }};
    for (const Named& n : kNames)
        if (n.at == p) return n.name;
    // Reached only for an offset outside -1..1.
    return "Core";
}

std::string FaceWord(Face face) {
    switch (face) {
        case Face::U: return "Up";
        case Face::R: return "Right";
        case Face::F: return "Front";
        case Face::D: return "Down";
        case Face::L: return "Left";
        case Face::B: return "Back";
    }
    return "Up";
}

std::string FaceletName(int index) {
    const engine::cube::FaceletPlace place = engine::cube::faceletPlace(index);
    std::string name(1, engine::cube::faceLetter(place.face));
    // Row and column count from 0, the name from 1: row 1, column 2 of the top face gives "U6".
    name += std::to_string(place.row * 3 + place.column + 1);
    return name;
}

}  // namespace museum::rubik
