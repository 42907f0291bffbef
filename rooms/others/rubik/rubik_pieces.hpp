#pragma once
// Where the pieces and facelets of the room's cube sit, in the big cube's own frame. The
// cube's front looks along −x, its right side along −z and its top along +y (the room's
// visitor stands on the −x side), pieces one unit apart around the centre. Facelet places
// and their order come from the solver's facelet model, so the scene and the solver agree.
#include <string>

#include "engine/base/math.hpp"
#include "engine/cube/facelet_cube.hpp"

namespace museum::rubik {

// A piece's position in the big cube's frame.
engine::Vector3 PiecePosition(engine::cube::CubeOffset piece);
// The outward direction of a face, and the direction that is up on it in the unfolded net
// (the side faces upright, the top face with its back edge up, the bottom face with its front edge up).
engine::Vector3 FaceOutward(engine::cube::Face face);
engine::Vector3 FaceNetUp(engine::cube::Face face);
// The piece's name by the faces it touches, as the note table spells it ("FLU", "LB", "F";
// "Core" for the hidden middle one).
std::string PieceName(engine::cube::CubeOffset piece);
// "Up", "Right", "Front", "Down", "Left", "Back".
std::string FaceWord(engine::cube::Face face);
// "U1".."U9", "R1", ..., "B9": the facelet's solved face and its place in that face's nine.
std::string FaceletName(int index);

}  // namespace museum::rubik
