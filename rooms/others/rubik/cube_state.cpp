/*
 * Holds the six face lists and the operations a turn needs on them. `CanTurn` checks that a side
 * was read completely, `PickUp` hangs its pieces under the centre piece for the rotation, and
 * `PutDown` hands them to the given pivot afterwards. Pieces are reached through their facelets'
 * parents, so both calls of one turn need the same list of facelets.
 */
#include "rooms/others/rubik/cube_state.hpp"

#include "engine/core/log.hpp"
#include "engine/core/transform.hpp"

namespace museum {

using namespace engine;

const char* CubeSideName(CubeSide s) {
    switch (s) {
        case CubeSide::Up: return "Up";
        case CubeSide::Down: return "Down";
        case CubeSide::Left: return "Left";
        case CubeSide::Right: return "Right";
        case CubeSide::Front: return "Front";
        case CubeSide::Back: return "Back";
    }
    return "Up";
}

void CubeState::Awake() {
    autoRotating = false;
    dragging = false;
}

FaceletList& CubeState::side(CubeSide s) {
    // The cast is valid because this overload runs on a non-const object; it keeps the choice of
    // list in one switch.
    return const_cast<FaceletList&>(static_cast<const CubeState*>(this)->side(s));
}

const FaceletList& CubeState::side(CubeSide s) const {
    switch (s) {
        case CubeSide::Up: return up;
        case CubeSide::Down: return down;
        case CubeSide::Left: return left;
        case CubeSide::Right: return right;
        case CubeSide::Front: return front;
        case CubeSide::Back: return back;
    }
    return up;
}

// Compares the objects themselves, in order, so the same facelets in another order do not match.
// The first match in `kReadOrder` wins: while all six lists are empty, an empty list gives Up.
std::optional<CubeSide> CubeState::sideOf(const FaceletList& facelets) const {
    auto same = [](const FaceletList& a, const FaceletList& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].get() != b[i].get()) return false;
        return true;
    };
    for (CubeSide s : kReadOrder)
        if (same(side(s), facelets)) return s;
    return std::nullopt;
}

namespace {
Transform* pieceOf(const Ref<GameObject>& facelet) {
    GameObject* go = facelet.get();
    return go ? go->transform()->parent() : nullptr;
}
}  // namespace

void CubeState::PickUp(const FaceletList& cubeSide) {
    // With fewer than five entries there is no centre at index 4 to hang the pieces under.
    if (cubeSide.size() < 5) return;
    Transform* centre = pieceOf(cubeSide[4]);
    if (!centre) return;
    for (std::size_t i = 0; i < cubeSide.size(); ++i)
        if (i != 4)
            if (Transform* piece = pieceOf(cubeSide[i]); piece && piece != centre) piece->SetParent(centre, true);
}

// The centre piece is skipped because `PickUp` never changed its parent.
void CubeState::PutDown(const FaceletList& littleCubes, Transform* pivot) {
    for (std::size_t i = 0; i < littleCubes.size(); ++i)
        if (i != 4)
            if (Transform* piece = pieceOf(littleCubes[i]); piece && piece != pivot) piece->SetParent(pivot, true);
}

std::string Tagged(std::string_view who, std::string_view what) {
    std::string s = "[";
    s += who;
    s += "] ";
    s += what;
    return s;
}

bool CubeState::CanTurn(const FaceletList& side, std::string_view who, std::string_view sideName) {
    int present = 0;
    for (const auto& f : side) present += f.get() ? 1 : 0;
    // Both counts matter: nine entries with one lost facelet are refused and reported as 8.
    if (side.size() == 9 && present == 9) return true;
    std::string what = "cannot turn ";
    what += sideName;
    what += ": its reading holds ";
    what += std::to_string(present);
    what += " facelets, not 9";
    Debug::LogWarning(Tagged(who, what));
    return false;
}

std::string CubeState::GetStateString() const {
    std::string s;
    // This order differs from `kReadOrder` and must stay as the solver's text expects it.
    for (CubeSide f : {CubeSide::Up, CubeSide::Right, CubeSide::Front, CubeSide::Down, CubeSide::Left, CubeSide::Back})
        s += GetSideString(side(f));
    return s;
}

std::string CubeState::GetSideString(const FaceletList& side) {
    std::string s;
    // A missing facelet adds no letter and no placeholder, so one miss gives 53 letters and moves
    // all later ones forward by one.
    for (const auto& f : side)
        if (GameObject* go = f.get(); go && !go->name().empty()) s += go->name()[0];
    return s;
}

}  // namespace museum
