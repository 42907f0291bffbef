/*
 * Keeps the cube as a string of letters and turns it by moving letters between fixed positions.
 * Facelet indices are mapped to a face and a piece offset, and the turn tables are worked out from
 * those by rotating offsets and normals instead of being written out by hand. Move text is parsed
 * into Move values, which apply() carries out as repeated quarter turns through the tables.
 */
#include "engine/cube/facelet_cube.hpp"

#include "engine/cube/geometry.hpp"

namespace engine::cube {

char faceLetter(Face f) { return kFaceLetters[static_cast<std::size_t>(f)]; }

std::optional<Face> faceFromLetter(char c) {
    auto at = kFaceLetters.find(c);
    if (at == std::string_view::npos) return std::nullopt;
    // The position in kFaceLetters is the enum value, so that string and Face must keep the same
    // order. Lower-case letters are not found.
    return static_cast<Face>(at);
}

// Opposite faces stand three apart in the enum, so U (0) gives D (3) and B (5) gives L's neighbour
// in the count, (5 + 3) % 6 = 2, which is F.
Face oppositeFace(Face f) { return static_cast<Face>((static_cast<int>(f) + 3) % 6); }

CubeOffset faceNormal(Face f) {
    switch (f) {
        case Face::U: return {0, 1, 0};
        case Face::R: return {1, 0, 0};
        case Face::F: return {0, 0, 1};
        case Face::D: return {0, -1, 0};
        case Face::L: return {-1, 0, 0};
        case Face::B: return {0, 0, -1};
    }
    return {};
}

// Expects an index in 0..53. Index 10 is face R, row 0, column 1, hence piece (1, 1, 0); index 5
// on U gives the same offset, so the two are the facelets of one edge.
FaceletPlace faceletPlace(int index) {
    FaceletPlace p;
    p.face = static_cast<Face>(index / 9);
    p.row = index % 9 / 3;
    p.column = index % 3;
    const int r = p.row, c = p.column;
    // Each face as it is seen in the net: which way its rows and columns run on the cube.
    switch (p.face) {
        case Face::U: p.piece = {c - 1, 1, r - 1}; break;
        case Face::R: p.piece = {1, 1 - r, 1 - c}; break;
        case Face::F: p.piece = {c - 1, 1 - r, 1}; break;
        case Face::D: p.piece = {c - 1, -1, 1 - r}; break;
        case Face::L: p.piece = {-1, 1 - r, c - 1}; break;
        case Face::B: p.piece = {1 - c, 1 - r, -1}; break;
    }
    return p;
}

int faceletIndex(Face face, int row, int column) { return static_cast<int>(face) * 9 + row * 3 + column; }

int faceletIndexAt(Face face, CubeOffset piece) {
    for (int i = static_cast<int>(face) * 9, end = i + 9; i < end; ++i)
        if (faceletPlace(i).piece == piece) return i;
    return -1;
}

const std::array<std::uint8_t, kFaceletCount>& quarterTurnTargets(Face face) {
    // A clockwise quarter turn seen from outside is a turn of -90 degrees about the
    // outward normal n: v -> n (n.v) - n x v, applied to the piece and to the facelet's normal.
    static const auto tables = [] {
        std::array<std::array<std::uint8_t, kFaceletCount>, kFaceCount> t{};
        for (int f = 0; f < kFaceCount; ++f) {
            const CubeOffset n = faceNormal(static_cast<Face>(f));
            for (int i = 0; i < kFaceletCount; ++i) {
                const FaceletPlace p = faceletPlace(i);
                // Only pieces in the layer next to the turned face move; the other facelets map to
                // themselves.
                if (dot(p.piece, n) != 1) {
                    t[f][i] = static_cast<std::uint8_t>(i);
                    continue;
                }
                const CubeOffset piece = quarterTurn(n, p.piece);
                const CubeOffset normal = quarterTurn(n, faceNormal(p.face));
                // Both the piece and the facelet's direction must turn, or the letter would land
                // on the wrong side. Under U, index 10 on R goes from piece (1, 1, 0) to (0, 1, 1)
                // and its normal from R to F, which is index 19.
                t[f][i] = static_cast<std::uint8_t>(faceletIndexAt(faceWithNormal(normal), piece));
            }
        }
        return t;
    }();
    return tables[static_cast<std::size_t>(face)];
}

Move moveAt(int k) { return Move{static_cast<Face>(k / 3), k % 3 + 1}; }
int moveIndex(Move m) { return static_cast<int>(m.face) * 3 + m.quarterTurns - 1; }
// Quarter turns 1 and 3 change places and 2 stays 2, so the result remains within 1..3.
Move inverse(Move m) { return Move{m.face, 4 - m.quarterTurns}; }

std::string moveName(Move m) {
    std::string s(1, faceLetter(m.face));
    if (m.quarterTurns == 2) s += '2';
    if (m.quarterTurns == 3) s += '\'';
    return s;
}

std::optional<Move> parseMove(std::string_view name) {
    if (name.empty() || name.size() > 2) return std::nullopt;
    auto face = faceFromLetter(name[0]);
    if (!face) return std::nullopt;
    if (name.size() == 1) return Move{*face, 1};
    if (name[1] == '2') return Move{*face, 2};
    if (name[1] == '\'') return Move{*face, 3};
    return std::nullopt;
}

std::optional<std::vector<Move>> parseMoves(std::string_view text) {
    std::vector<Move> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        // Only the blank separates moves; a tab or line break becomes part of a move and makes the
        // whole parse fail.
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        auto m = parseMove(text.substr(i, end - i));
        if (!m) return std::nullopt;
        out.push_back(*m);
        i = end;
    }
    return out;
}

std::string formatMoves(const std::vector<Move>& moves) {
    std::string s;
    for (const Move& m : moves) {
        if (!s.empty()) s += ' ';
        s += moveName(m);
    }
    return s;
}

const std::string& FaceletCube::solvedText() {
    static const std::string text = [] {
        std::string s;
        for (char c : kFaceLetters) s.append(9, c);
        return s;
    }();
    return text;
}

FaceletCube::FaceletCube() : letters_(solvedText()) {}

std::optional<FaceletCube> FaceletCube::fromText(std::string_view text) {
    if (text.size() != kFaceletCount) return std::nullopt;
    FaceletCube c;
    c.letters_.assign(text);
    return c;
}

// Compares each facelet with the first of its own face and not with solvedText(), so a cube that
// is uniform on every face counts as solved whichever letters the faces carry.
bool FaceletCube::isSolved() const {
    for (int f = 0; f < kFaceCount; ++f)
        for (int i = 1; i < 9; ++i)
            if (letters_[static_cast<std::size_t>(f * 9 + i)] != letters_[static_cast<std::size_t>(f * 9)]) return false;
    return true;
}

void FaceletCube::apply(Move m) {
    const auto& target = quarterTurnTargets(m.face);
    for (int q = 0; q < m.quarterTurns; ++q) {
        // Letters are read from the old string and written to a copy, since writing in place would
        // overwrite letters not yet moved. The targets form a permutation, so every position of
        // the copy is filled.
        std::string next = letters_;
        for (int i = 0; i < kFaceletCount; ++i) next[target[static_cast<std::size_t>(i)]] = letters_[static_cast<std::size_t>(i)];
        letters_ = std::move(next);
    }
}

void FaceletCube::apply(const std::vector<Move>& moves) {
    for (const Move& m : moves) apply(m);
}

bool FaceletCube::apply(std::string_view moves) {
    // The whole text is parsed before the first turn, which is what keeps the cube unchanged on
    // failure.
    auto parsed = parseMoves(moves);
    if (!parsed) return false;
    apply(*parsed);
    return true;
}

}  // namespace engine::cube
