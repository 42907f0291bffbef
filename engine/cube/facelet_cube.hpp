#pragma once
// The 3x3x3 cube as 54 facelet letters, the text the solver reads and the room writes.
//
// Faces come in the order U, R, F, D, L, B; each face's nine facelets are read row by row
// as in the usual unfolded net: U seen from above with the B edge at the top, the four side
// faces upright, D seen from below with the F edge at the top. A letter names the face whose
// centre has that colour, so the solved cube reads "UUUUUUUUURRRRRRRRRFFFFFFFFF...".
//
// Places are given on the cube's own axes (toward R, toward U, toward F), so a scene can
// check its facelets against this model whatever its own frame. A move is a face letter
// alone (a clockwise quarter turn seen from outside that face), with "'" (anticlockwise)
// or with "2" (half turn).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::cube {

enum class Face : std::uint8_t { U, R, F, D, L, B };
inline constexpr int kFaceCount = 6;
inline constexpr int kFaceletCount = 54;
inline constexpr std::string_view kFaceLetters = "URFDLB";

char faceLetter(Face f);
std::optional<Face> faceFromLetter(char c);
Face oppositeFace(Face f);

// Offsets of a point on the cube's axes: each of `right`, `up`, `front` is -1, 0 or +1.
struct CubeOffset {
    int right = 0, up = 0, front = 0;
    friend bool operator==(const CubeOffset&, const CubeOffset&) = default;
};
// The outward direction of a face (U is up +1, L is right -1, ...).
CubeOffset faceNormal(Face f);

// Where a facelet lies: its face, its row and column in the net (0..2, from the top left),
// and the little cube (piece) that carries it.
struct FaceletPlace {
    Face face = Face::U;
    int row = 0, column = 0;
    CubeOffset piece;
};
FaceletPlace faceletPlace(int index);
int faceletIndex(Face face, int row, int column);
// The facelet on `face` of the piece at `piece`, or -1 when the piece has no such side.
int faceletIndexAt(Face face, CubeOffset piece);

struct Move {
    Face face = Face::U;
    int quarterTurns = 1;  // 1 clockwise, 2 half turn, 3 anticlockwise
    friend bool operator==(const Move&, const Move&) = default;
};
inline constexpr int kMoveCount = 18;
// Move k of the 18: face k / 3, quarter turns k % 3 + 1 ("U", "U2", "U'", "R", ...).
Move moveAt(int k);
int moveIndex(Move m);
Move inverse(Move m);
std::string moveName(Move m);
std::optional<Move> parseMove(std::string_view name);
// Moves separated by blanks (runs of blanks and empty text allowed); none when a piece is not a move.
std::optional<std::vector<Move>> parseMoves(std::string_view text);
std::string formatMoves(const std::vector<Move>& moves);

class FaceletCube {
public:
    FaceletCube();  // solved
    // Any 54 characters (turning moves the letters whatever they are); none for another length.
    static std::optional<FaceletCube> fromText(std::string_view text);

    const std::string& text() const { return letters_; }
    char at(int index) const { return letters_[static_cast<std::size_t>(index)]; }
    bool isSolved() const;

    void apply(Move m);
    void apply(const std::vector<Move>& moves);
    // False, with the cube unchanged, when a piece of the text is not a move.
    bool apply(std::string_view moves);

    static const std::string& solvedText();

private:
    std::string letters_;
};

// Where each facelet goes under a clockwise quarter turn of `face`: target[i] is the new
// place of the letter at i.
const std::array<std::uint8_t, kFaceletCount>& quarterTurnTargets(Face face);

}  // namespace engine::cube
