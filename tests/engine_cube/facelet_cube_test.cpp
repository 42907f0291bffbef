#include <gtest/gtest.h>

#include "engine/base/random.hpp"
#include "engine/cube/cubie_cube.hpp"
#include "engine/cube/facelet_cube.hpp"

using namespace engine;
using namespace engine::cube;

namespace {

// The letters of a row or column of one face, read in the net.
std::string row(const FaceletCube& c, Face f, int r) {
    std::string s;
    for (int col = 0; col < 3; ++col) s += c.at(faceletIndex(f, r, col));
    return s;
}
std::string column(const FaceletCube& c, Face f, int col) {
    std::string s;
    for (int r = 0; r < 3; ++r) s += c.at(faceletIndex(f, r, col));
    return s;
}

}  // namespace

TEST(FaceletModel, PlacesFollowTheUnfoldedNet) {
    struct Case {
        Face face;
        int row, column;
        CubeOffset piece;  // right, up, front
    };
    // The top left facelet of every face, and a centre.
    const Case cases[] = {
        {Face::U, 0, 0, {-1, 1, -1}},  // U seen from above, the B edge at the top
        {Face::R, 0, 0, {1, 1, 1}},    // side faces upright
        {Face::F, 0, 0, {-1, 1, 1}},
        {Face::D, 0, 0, {-1, -1, 1}},  // D seen from below, the F edge at the top
        {Face::L, 0, 0, {-1, 1, -1}},
        {Face::B, 0, 0, {1, 1, -1}},
        {Face::F, 1, 1, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        const int i = faceletIndex(c.face, c.row, c.column);
        EXPECT_EQ(faceletPlace(i).piece, c.piece) << faceLetter(c.face) << c.row << c.column;
        EXPECT_EQ(faceletIndexAt(c.face, c.piece), i);
    }
    EXPECT_EQ(FaceletCube().text(), "UUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB");
    EXPECT_EQ(faceletIndexAt(Face::U, {0, 0, 1}), -1);  // the front centre has no U side
}

TEST(FaceletModel, EachMoveIsAClockwiseQuarterTurnSeenFromOutsideItsFace) {
    // What lands on a neighbouring face's row or column when the face turns clockwise.
    struct Case {
        const char* move;
        Face face;
        bool isRow;
        int index;
        const char* letters;
    };
    const Case cases[] = {
        {"U", Face::F, true, 0, "RRR"},  {"U'", Face::F, true, 0, "LLL"}, {"U2", Face::F, true, 0, "BBB"},
        {"R", Face::U, false, 2, "FFF"}, {"F", Face::U, true, 2, "LLL"},  {"D", Face::F, true, 2, "LLL"},
        {"L", Face::U, false, 0, "BBB"}, {"B", Face::U, true, 0, "RRR"},
    };
    for (const Case& c : cases) {
        FaceletCube cube;
        ASSERT_TRUE(cube.apply(c.move));
        EXPECT_EQ(c.isRow ? row(cube, c.face, c.index) : column(cube, c.face, c.index), c.letters) << c.move;
    }
    // The turned face's own facelets go round clockwise: its top left corner goes top right.
    FaceletCube marked = *FaceletCube::fromText("XUUUUUUUURRRRRRRRRFFFFFFFFFDDDDDDDDDLLLLLLLLLBBBBBBBBB");
    marked.apply(Move{Face::U, 1});
    EXPECT_EQ(marked.at(faceletIndex(Face::U, 0, 2)), 'X');
}

TEST(FaceletModel, MovesUndoAndRepeatAsTurnsDo) {
    Random random(7);
    for (int k = 0; k < kMoveCount; ++k) {
        const Move m = moveAt(k);
        FaceletCube c;
        c.apply(m);
        EXPECT_FALSE(c.isSolved()) << moveName(m);
        c.apply(inverse(m));
        EXPECT_TRUE(c.isSolved()) << moveName(m);
        for (int i = 0; i < 4; ++i) c.apply(m);
        EXPECT_TRUE(c.isSolved()) << moveName(m);
    }
    // A random sequence followed by its reverse of inverses.
    std::vector<Move> seq;
    for (int i = 0; i < 40; ++i) seq.push_back(moveAt(random.Range(0, kMoveCount)));
    FaceletCube c;
    c.apply(seq);
    for (auto it = seq.rbegin(); it != seq.rend(); ++it) c.apply(inverse(*it));
    EXPECT_EQ(c.text(), FaceletCube::solvedText());
}

TEST(FaceletModel, MoveNamesReadBackAndAnythingElseIsRefused) {
    for (int k = 0; k < kMoveCount; ++k) EXPECT_EQ(parseMove(moveName(moveAt(k))), moveAt(k));
    EXPECT_EQ(formatMoves(*parseMoves("  R U2  F' ")), "R U2 F'");
    EXPECT_TRUE(parseMoves("")->empty());
    for (const char* bad : {"u", "R3", "R''", "X", "R2'", ".", "R,U"}) EXPECT_FALSE(parseMove(bad)) << bad;
    FaceletCube c;
    EXPECT_FALSE(c.apply("R U X"));
    EXPECT_TRUE(c.isSolved());  // nothing applied
    EXPECT_FALSE(FaceletCube::fromText("UUU"));
}

TEST(CubieCube, PiecesAndFaceletsAgreeUnderEveryMove) {
    Random random(11);
    for (int trial = 0; trial < 50; ++trial) {
        CubieCube pieces = CubieCube::solved();
        FaceletCube facelets;
        for (int i = 0; i < 25; ++i) {
            const int k = random.Range(0, kMoveCount);
            pieces = pieces.then(moveCube(k));
            facelets.apply(moveAt(k));
        }
        ASSERT_EQ(toFacelets(pieces), facelets.text());
        CubieCube read;
        ASSERT_EQ(readFacelets(facelets.text(), read), CubeError::None);
        EXPECT_EQ(read, pieces);
        EXPECT_TRUE(pieces.then(pieces.inverse()).isSolved());
    }
    // Drawn cubes read back whole, and their coordinates set back what they read.
    for (int trial = 0; trial < 50; ++trial) {
        const CubieCube c = randomCubieCube(random);
        CubieCube read;
        ASSERT_EQ(readFacelets(toFacelets(c), read), CubeError::None);
        EXPECT_EQ(read, c);
        CubieCube rebuilt = CubieCube::solved();
        rebuilt.setTwist(c.twist());
        rebuilt.setFlip(c.flip());
        rebuilt.setCornerPerm(c.cornerPerm());
        EXPECT_EQ(rebuilt.co, c.co);
        EXPECT_EQ(rebuilt.eo, c.eo);
        EXPECT_EQ(rebuilt.cp, c.cp);
    }
}

TEST(CubieCube, OnlyTheSideQuarterTurnsLeaveTheSubgroup) {
    // U, D and half turns keep corners twisted right, edges flipped right and the middle
    // layer's edges in it; R, L, F and B quarter turns do not.
    for (int k = 0; k < kMoveCount; ++k) {
        const Move m = moveAt(k);
        const CubieCube& c = moveCube(k);
        const bool stays = m.face == Face::U || m.face == Face::D || m.quarterTurns == 2;
        EXPECT_EQ(c.twist() == 0 && c.flip() == 0 && c.slice() == 0, stays) << moveName(m);
    }
}
