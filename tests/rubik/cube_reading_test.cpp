// Reading the cube with its face rays: the face lists, the state text against the solver's
// facelet model, the flat map, and what a reading that misses facelets gives.
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/others/rubik/rubik_pieces.hpp"
#include "engine/ui/graphic.hpp"
#include "rubik_fixture.hpp"

using namespace rubiktest;

TEST(RubikReading, AfterStartEveryFaceListsItsNineFaceletsInTheSolversOrder) {
    RubikRoom room;
    EXPECT_TRUE(CubeState::started);
    CubeState* s = room.state();
    const std::pair<CubeSide, char> faces[] = {{CubeSide::Up, 'U'},   {CubeSide::Right, 'R'}, {CubeSide::Front, 'F'},
                                               {CubeSide::Down, 'D'}, {CubeSide::Left, 'L'},  {CubeSide::Back, 'B'}};
    for (auto [side, letter] : faces) {
        const FaceletList& list = s->side(side);
        ASSERT_EQ(list.size(), 9u) << CubeSideName(side);
        for (int k = 0; k < 9; ++k)
            EXPECT_EQ(list[k]->name(), std::string(1, letter) + std::to_string(k + 1)) << CubeSideName(side);
        // Index 4 is what the ray named "4" hits, and it sits on the side's centre piece.
        const auto& starts = room.reader()->rayStarts(side);
        ASSERT_EQ(starts.size(), 9u);
        EXPECT_EQ(starts[4]->name(), "4");
        Transform* anchor = starts[4]->transform()->parent();
        const FaceletList one = room.reader()->ReadFace({starts[4]}, anchor);
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0].get(), list[4].get());
        EXPECT_EQ(list[4]->transform()->parent()->gameObject()->name(), std::string(1, letter));
    }
    EXPECT_EQ(s->GetStateString(), cube::FaceletCube::solvedText());
    // Every facelet sits on the piece the model places it on.
    for (int i = 0; i < cube::kFaceletCount; ++i) {
        GameObject* f = room.facelet(rubik::FaceletName(i));
        ASSERT_NE(f, nullptr) << i;
        EXPECT_EQ(f->transform()->parent()->gameObject()->name(), rubik::PieceName(cube::faceletPlace(i).piece));
        EXPECT_EQ(f->layer(), kFaceletLayer);
    }
}

TEST(RubikReading, TheBigCubeHoldsTheTwentySevenPiecesAndEachFaceletItsFourNoteTexts) {
    RubikRoom room;
    Transform* cube = room.cube()->transform();
    EXPECT_EQ(cube->childCount(), 27);
    EXPECT_EQ(cube->position(), Vector3(0, 0, 0));
    for (const char* name : {"FLU", "LD", "F", "BLD", "LB", "RBD", "BRU", "Core"})
        EXPECT_NE(cube->Find(name), nullptr) << name;
    int pivots = 0;
    for (Transform* piece : cube->children()) pivots += piece->gameObject()->GetComponent<PivotRotation>() ? 1 : 0;
    EXPECT_EQ(pivots, 6);
    GameObject* f = room.facelet("L9");   // the left face's lower front corner: piece "FLD"
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->transform()->parent()->gameObject()->name(), "FLD");
    for (std::size_t k = 0; k < kRubikTextTags.size(); ++k) {
        Transform* t = f->transform()->Find(std::string("TextLeft") + kRubikTextSuffixes[k]);
        ASSERT_NE(t, nullptr) << k;
        EXPECT_EQ(t->gameObject()->tag(), kRubikTextTags[k]);
        EXPECT_NE(t->gameObject()->GetComponent<TextMesh>(), nullptr);
    }
}

TEST(RubikReading, TheMapTakesTheColourOfEachFaceletsLetterAndLeavesOtherLettersAlone) {
    RubikRoom room;
    CubeMap* map = FindObjectOfType<CubeMap>();
    ASSERT_NE(map, nullptr);
    auto cell = [](const Ref<Transform>& panel, int k) {
        return panel->GetChild(k)->gameObject()->GetComponent<ui::Image>()->color;
    };
    EXPECT_EQ(cell(map->front, 0), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(cell(map->up, 8), Color(1, 0.92156863f, 0.015686275f, 1));
    EXPECT_EQ(cell(map->right, 4), Color(0, 0, 1, 1));
    // After R the front's right column shows the down face's white.
    room.Play({"R"});
    EXPECT_EQ(cell(map->front, 2), Color(1, 1, 1, 1));
    EXPECT_EQ(cell(map->up, 2), Color(1, 0.5f, 0, 1));
    // A letter outside the table keeps the image as it was and goes into the state text.
    room.facelet("F5")->setName("X5");
    EXPECT_EQ(room.Read().substr(18, 9), "FFDFXDFFD");
    EXPECT_EQ(cell(map->front, 4), Color(1, 0.5f, 0, 1));
}

TEST(RubikReading, AFaceletTheRaysMissLeavesItsFaceShortAndATurnOfThatSideIsRefused) {
    RubikRoom room;
    LogCapture log;
    // The up face's back right corner and the down face's corner under it, so that the ray
    // through one does not go on to the other.
    for (const char* name : {"U3", "D9"}) room.facelet(name)->GetComponent<BoxCollider>()->setEnabled(false);
    const std::string text = room.Read();
    EXPECT_EQ(text.size(), 52u);
    EXPECT_EQ(text.substr(0, 8), "UUUUUUUU");
    EXPECT_EQ(room.state()->up.size(), 8u);
    EXPECT_EQ(room.reader()->debugRays()[2].color, Color(0, 1, 0, 1));   // the miss, green
    EXPECT_EQ(room.reader()->debugRays()[0].color, Color(1, 0.92156863f, 0.015686275f, 1));
    Automate::moveList = {"U", "F"};
    ASSERT_TRUE(room.Settle());
    EXPECT_TRUE(log.contains("[Automate] cannot turn Up: its reading holds 8 facelets, not 9"));
    // The front turned; the up side, refused, did not, and nothing stayed blocked.
    for (const char* name : {"U3", "D9"}) room.facelet(name)->GetComponent<BoxCollider>()->setEnabled(true);
    EXPECT_EQ(room.Read(), ModelAfter("F"));
    EXPECT_FALSE(CubeState::autoRotating);
}

TEST(RubikReading, PickUpThenPutDownGivesEveryPieceBackToTheBigCubeAndTheCentreNeverMoves) {
    RubikRoom room;
    CubeState* s = room.state();
    Transform* cube = room.cube()->transform();
    Transform* centre = s->front[4]->transform()->parent();
    s->PickUp(s->front);
    EXPECT_EQ(centre->childCount(), 1 + 1 + 8);   // its body, its facelet, the eight pieces around it
    EXPECT_EQ(centre->parent(), cube);
    EXPECT_EQ(cube->childCount(), 27 - 8);
    s->PutDown(s->front, cube);
    EXPECT_EQ(cube->childCount(), 27);
    EXPECT_EQ(centre->parent(), cube);
    for (Transform* piece : cube->children()) EXPECT_EQ(piece->parent(), cube);
}
