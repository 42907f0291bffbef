#pragma once
// The Rubik room ("14Rubik"): a 3 × 3 × 3 cube floating before the visitor whose facelets
// carry notes, read by rays, turned side by side with the mouse or by named moves, turned whole
// toward an orientation target, and solved on request; the notes of the face on top sound;
// its map and controls on the room's menu.
//
// The big cube "RubikCube" stands at the origin; its 27 direct children are the pieces, named
// by the faces they touch, the hidden "Core" among them. Every outer face of a piece has a
// facelet on layer 8, named after its solved face and its place in the solver's facelet order
// ("U1".."B9"), with four note texts. The six ray anchors and the six face markers sit under
// the core, so they turn with the cube and never with a side.
#include <array>
#include <map>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"
#include "engine/cube/facelet_cube.hpp"
#include "rooms/others/rubik/automate.hpp"
#include "rooms/others/rubik/create_rubik_texts.hpp"
#include "rooms/others/rubik/game_manager_rubik.hpp"
#include "rooms/others/rubik/rubik_sphere_collider.hpp"
#include "rooms/others/rubik/solve_two_phase.hpp"
#include "rooms/others/rubik/cube_map.hpp"
#include "rooms/others/rubik/cube_state.hpp"
#include "rooms/others/rubik/pivot_rotation.hpp"
#include "rooms/others/rubik/read_cube.hpp"
#include "rooms/others/rubik/rotate_big_cube.hpp"

namespace museum {

inline constexpr const char* kRubikCubeName = "RubikCube";
inline constexpr const char* kRubikTargetName = "CubeTarget";
// The tags of the four note texts on every facelet, and the suffixes of their names.
inline constexpr std::array<const char*, 4> kRubikTextTags{"RubikText", "RubikTextEn", "RubikTextNoteNr",
                                                           "RubikTextFaceNr"};
inline constexpr std::array<const char*, 4> kRubikTextSuffixes{"", "En", "NoteNr", "FaceNr"};

// Where the visitor stands (feet) and the point the view is aimed at.
inline constexpr engine::Vector3 kRubikStandFeet{-6.6f, 1.0f, -3.4f};
inline constexpr engine::Vector3 kRubikViewTarget{0, -0.2f, 1.4f};
// The trigger sphere over the cube that only the top face's marker reaches.
inline constexpr engine::Vector3 kRubikSphereCentre{0, 2.2f, 0};
inline constexpr float kRubikSphereRadius = 0.5f;

struct RubikCubeParts {
    engine::GameObject* cube = nullptr;     // the big cube, with RotateBigCube
    engine::GameObject* core = nullptr;     // "Core": the anchors and markers ride on it
    engine::GameObject* target = nullptr;   // the orientation target
    engine::GameObject* manager = nullptr;  // "Rubik": CubeState, ReadCube, CubeMap, SelectFace, Automate
    std::map<std::string, engine::GameObject*> pieces;
    std::array<engine::GameObject*, engine::cube::kFaceletCount> facelets{};   // by solver index
    CubeState* state = nullptr;
    ReadCube* reader = nullptr;
    CubeMap* map = nullptr;
    SelectFace* picker = nullptr;
    Automate* automate = nullptr;
    RotateBigCube* turner = nullptr;
    CreateRubikTexts* texts = nullptr;
    SolveTwoPhase* solver = nullptr;
};

// The cube with its note texts, its target, the ray anchors and face markers, the sphere over
// it, and the room's cube components with the solver, in the scene being built.
RubikCubeParts BuildRubikCube();

void BuildRubikScene(engine::Scene& scene);

}  // namespace museum
