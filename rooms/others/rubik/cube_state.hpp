#pragma once
// The cube as the room knows it: the facelets that the face rays of `ReadCube` hit, one list
// per face in ray order (index 4 is the face's centre), each replaced whole by every reading.
// The room keeps no other model of the cube. A turn regroups the pieces of a side under its
// centre piece (`PickUp`) and gives them back to the big cube when it has settled (`PutDown`).
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

namespace museum {

using FaceletList = std::vector<engine::Ref<engine::GameObject>>;

enum class CubeSide { Up, Down, Left, Right, Front, Back };
// The order in which the faces are read and their rays built.
inline constexpr std::array<CubeSide, 6> kReadOrder{CubeSide::Up,    CubeSide::Down,  CubeSide::Left,
                                                    CubeSide::Right, CubeSide::Front, CubeSide::Back};
// "Up", "Down", ...: the names of the face markers and of the top face.
const char* CubeSideName(CubeSide s);

// "[who] what": a log line of the room's components.
std::string Tagged(std::string_view who, std::string_view what);

// The facelet layer (8) and its mask, the only layer the face rays and the face picker hit.
inline constexpr int kFaceletLayer = 8;
inline constexpr int kFaceletLayerMask = 1 << kFaceletLayer;

class CubeState : public engine::Component {
public:
    FaceletList front, back, up, down, left, right;

    // A side is turning automatically (a named move, or the snap after a drag); no new turn
    // starts meanwhile. Static, so shared by the room's components; a load of the room clears
    // it, so a reload during a turn never blocks the turns after it.
    static inline bool autoRotating = false;
    // The cube has been read once: named moves and the solver wait for it. Never cleared.
    static inline bool started = false;
    // A side is being dragged by hand. Named moves wait for it too: a move that picked up
    // pieces under a second centre while one side is held would tear the cube apart.
    static inline bool dragging = false;
    // A turn of either kind is under way.
    static bool Busy() { return autoRotating || dragging; }

    void Awake() override;

    FaceletList& side(CubeSide s);
    const FaceletList& side(CubeSide s) const;
    // Which of the six lists holds exactly these facelets, if any.
    std::optional<CubeSide> sideOf(const FaceletList& facelets) const;

    // Makes the piece of every facelet but the centre one (index 4) a child of the centre
    // piece, so that turning the centre piece turns the side.
    void PickUp(const FaceletList& cubeSide);
    // Makes the piece of every facelet but the centre one a child of `pivot` (the big cube).
    void PutDown(const FaceletList& littleCubes, engine::Transform* pivot);

    // A turn needs the whole side: nine facelets, the centre's at index 4. Otherwise it logs
    // the warning "[<who>] cannot turn <side>: its reading holds N facelets, not 9" and says no.
    static bool CanTurn(const FaceletList& side, std::string_view who, std::string_view sideName);

    // The faces up, right, front, down, left, back, each as `GetSideString`: 54 letters when
    // every ray hit, the solver's facelet text.
    std::string GetStateString() const;
    // The first letter of each facelet's name, in list order.
    static std::string GetSideString(const FaceletList& side);
};

}  // namespace museum
