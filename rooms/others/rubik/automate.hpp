#pragma once
// Named moves. A move is a face letter ("U", "D", "L", "R", "F", "B": the side of that list
// of `CubeState`) with an optional suffix giving the angle about the side's inward axis:
// none −90 (a clockwise quarter turn seen from outside), "'" +90 (anticlockwise), "2" −180.
// `Automate` plays the shared `moveList` one move at a time, each once the cube has been read
// and no side is turning or being dragged; the solver's answer and `Shuffle` fill the list.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/others/rubik/cube_state.hpp"

namespace museum {

class ReadCube;

struct NamedMove {
    CubeSide side = CubeSide::Up;
    float angle = -90;   // degrees about the side's inward axis
};
// The notation table; none for a name that is not one of the eighteen moves.
std::optional<NamedMove> LookUpMove(std::string_view name);

// Turns the side of `side` (as read) by `angle`: the `PivotRotation` of the piece under its
// facelet 4 starts the turn. False, with a warning from `who`, when that piece has none.
bool RotateSideOf(const FaceletList& side, float angle, std::string_view who);

// A named move as `Automate` and the room manager play it: read the cube, look the name up
// (an unknown name is refused with a warning and turns nothing), refuse a side that reads
// short, then set `CubeState::autoRotating` and start the turn. True when a turn started.
bool PlayNamedMove(std::string_view move, std::string_view who);

class Automate : public engine::Component {
public:
    // The moves still to play, shared by the whole room and kept over reloads.
    static inline std::vector<std::string> moveList;
    static inline const std::array<std::string, 18> allMoves{"U",  "D",  "L",  "R",  "F",  "B",
                                                             "U2", "D2", "L2", "R2", "F2", "B2",
                                                             "U'", "D'", "L'", "R'", "F'", "B'"};

    void Start() override;
    void Update() override;

    // Replaces `moveList` with 10 to 29 moves, each drawn from `allMoves`.
    void Shuffle();
    void DoMove(const std::string& move);
    void RotateSide(const FaceletList& side, float angle);

private:
    engine::Ref<CubeState> cubeState;
    engine::Ref<ReadCube> readCube;
};

}  // namespace museum
