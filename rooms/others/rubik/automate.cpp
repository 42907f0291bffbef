/*
 * Plays named moves by turning text into a side and an angle, then starting the rotation on that
 * side's centre piece. `PlayNamedMove` does the whole sequence for one move, and `Automate` feeds
 * it from the shared list, at most one per frame and only while the cube is idle.
 * `CubeState::autoRotating` links the two: it is raised before a turn starts and holds back the
 * next move.
 */
#include "rooms/others/rubik/automate.hpp"

#include "engine/base/random.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"
#include "rooms/others/rubik/pivot_rotation.hpp"
#include "rooms/others/rubik/read_cube.hpp"

namespace museum {

using namespace engine;

std::optional<NamedMove> LookUpMove(std::string_view name) {
    // Longer names such as "U2'" stop here, and `name[1]` below is reached only when there are two
    // characters. "R2" gives Right and -180.
    if (name.empty() || name.size() > 2) return std::nullopt;
    NamedMove m;
    switch (name[0]) {
        case 'U': m.side = CubeSide::Up; break;
        case 'D': m.side = CubeSide::Down; break;
        case 'L': m.side = CubeSide::Left; break;
        case 'R': m.side = CubeSide::Right; break;
        case 'F': m.side = CubeSide::Front; break;
        case 'B': m.side = CubeSide::Back; break;
        default: return std::nullopt;
    }
    if (name.size() == 1) m.angle = -90;
    else if (name[1] == '\'') m.angle = 90;
    else if (name[1] == '2') m.angle = -180;
    else return std::nullopt;
    return m;
}

bool RotateSideOf(const FaceletList& side, float angle, std::string_view who) {
    // Index 4 is the centre facelet; its parent is the piece that carries the rotation. A shorter
    // list or a lost facelet ends in the warning below.
    GameObject* centreFacelet = side.size() > 4 ? side[4].get() : nullptr;
    Transform* centre = centreFacelet ? centreFacelet->transform()->parent() : nullptr;
    auto* pivot = centre ? centre->gameObject()->GetComponent<PivotRotation>() : nullptr;
    if (!pivot) {
        Debug::LogWarning(Tagged(who, "no PivotRotation under the side's centre facelet"));
        return false;
    }
    pivot->StartAutoRotate(side, angle);
    return true;
}

bool PlayNamedMove(std::string_view move, std::string_view who) {
    // Earlier turns have moved the facelets, so the lists are refreshed before a side is taken
    // from them.
    if (auto* reader = FindObjectOfType<ReadCube>()) reader->ReadState();
    auto* cubeState = FindObjectOfType<CubeState>();
    const std::optional<NamedMove> m = LookUpMove(move);
    if (!m) {
        std::string what = "unknown move '";
        what += move;
        what += "' turns nothing";
        Debug::LogWarning(Tagged(who, what));
        return false;
    }
    if (!cubeState) return false;
    const FaceletList& side = cubeState->side(m->side);
    if (!CubeState::CanTurn(side, who, CubeSideName(m->side))) return false;
    CubeState::autoRotating = true;
    if (!RotateSideOf(side, m->angle, who)) {
        // Without this reset a turn that never started would keep `Busy()` true and stall the move
        // list.
        CubeState::autoRotating = false;
        return false;
    }
    return true;
}

void Automate::Start() {
    cubeState = FindObjectOfType<CubeState>();
    readCube = FindObjectOfType<ReadCube>();
}

void Automate::Update() {
    if (moveList.empty() || CubeState::Busy() || !CubeState::started) return;
    const std::string move = moveList.front();
    // The move leaves the list before it is played, so one that is refused is dropped, not retried
    // every frame.
    moveList.erase(moveList.begin());
    DoMove(move);
}

void Automate::Shuffle() {
    Random& random = Random::shared();
    const int count = random.Range(10, 30);
    std::vector<std::string> moves;
    // The upper bound is excluded, so the index runs from 0 to 17, and the same move may come up
    // twice in a row.
    for (int i = 0; i < count; ++i) moves.push_back(allMoves[static_cast<std::size_t>(random.Range(0, 18))]);
    moveList = std::move(moves);
}

void Automate::DoMove(const std::string& move) { PlayNamedMove(move, "Automate"); }

void Automate::RotateSide(const FaceletList& side, float angle) { RotateSideOf(side, angle, "Automate"); }

}  // namespace museum
