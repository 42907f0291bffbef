// Turning the cube: named moves against the solver's facelet model, the snap of a drag, side
// drags and whole-cube swipes with the mouse, and a reload in the middle of a move.
#include <gtest/gtest.h>

#include "engine/base/random.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "rubik_fixture.hpp"

using namespace rubiktest;

namespace {

// A turning side hangs its eight outer pieces on its centre, leaving 19 under the cube. A count of
// 27 therefore shows that they were handed back, and the parent check that both ends of the link
// agree.
void ExpectEveryPieceOnTheBigCube(RubikRoom& room) {
    Transform* cube = room.cube()->transform();
    EXPECT_EQ(cube->childCount(), 27);
    for (Transform* piece : cube->children()) EXPECT_EQ(piece->parent(), cube) << piece->gameObject()->name();
}

}  // namespace

TEST(RubikTurning, EachOfTheEighteenMovesChangesTheCubeAsInTheFaceletModel) {
    RubikRoom room;
    LogCapture log;
    // Neither the model nor the room is reset between moves, so each move is tested on the state
    // the earlier ones left, not only on a solved cube.
    cube::FaceletCube model;
    for (const std::string& move : Automate::allMoves) {
        model.apply(*cube::parseMove(move));
        EXPECT_EQ(room.Play({move}), model.text()) << move;
        ExpectEveryPieceOnTheBigCube(room);
    }
    // Three of the eighteen moves belong to each side; for the upper one they are U, U' and U2,
    // and each must settle exactly once.
    EXPECT_EQ(log.count("[PivotRotation] Up settled"), 3);
}

TEST(RubikTurning, ASeededSequenceOfThirtyMovesAgreesWithTheModelAfterEveryMove) {
    RubikRoom room;
    room.setTurnSpeed(900);
    // The test's own generator, not the shared one, so draws made by the room cannot shift the
    // sequence.
    Random random(20240614);
    cube::FaceletCube model;
    for (int i = 0; i < 30; ++i) {
        // The upper bound has to be exclusive: eighteen names have the indexes 0 to 17.
        const std::string move = Automate::allMoves[static_cast<std::size_t>(random.Range(0, 18))];
        model.apply(*cube::parseMove(move));
        // Fatal, because after one wrong turn the later comparisons would fail too and hide the
        // move that caused it.
        ASSERT_EQ(room.Play({move}), model.text()) << "move " << i << ": " << move;
    }
    ExpectEveryPieceOnTheBigCube(room);
}

TEST(RubikTurning, ANamedMoveTurnsClockwiseSeenFromOutsideAndAHalfTurnEndsExactly) {
    RubikRoom room;
    PivotRotation* front = room.pivot("F");
    Automate::moveList = {"F2"};
    // One frame is enough to take the move and set its target, while the turn itself is still
    // under way.
    room.loop.step();
    ASSERT_TRUE(front->isAutoRotating());
    EXPECT_TRUE(CubeState::autoRotating);
    const Quaternion target = front->target();
    EXPECT_NEAR(TurnAngle(target, QuaternionIdentity()), 180, 1e-3f);
    ASSERT_TRUE(room.Settle());
    // The side must end on the target itself; a small remainder would be carried into the next
    // turn.
    EXPECT_EQ(front->transform()->localRotation(), target);
    EXPECT_EQ(room.Read(), ModelAfter("F2"));
}

TEST(RubikTurning, UnknownMoveNamesAreRefusedAndTheNextMoveFollows) {
    RubikRoom room;
    LogCapture log;
    // These cover an unknown letter, a wrong count, a doubled prime, an empty name and a
    // lower-case letter.
    for (const char* bad : {"X", "U3", "R''", "", "f"}) {
        Automate::moveList = {bad};
        room.loop.step();
        EXPECT_FALSE(CubeState::autoRotating) << bad;
    }
    EXPECT_TRUE(log.contains("[Automate] unknown move 'X' turns nothing"));
    // The refused name must leave the list, or R2 behind it would never get its turn and the cube
    // would still read as solved.
    EXPECT_EQ(room.Play({"Q", "R2"}), ModelAfter("R2"));
}

TEST(RubikTurning, MovesWaitForTheFirstReadingAndDoNothingWithAnEmptyList) {
    RubikRoom room;
    const std::string before = room.Read();
    CubeState::started = false;
    Automate::moveList = {"U"};
    room.loop.step(5);
    EXPECT_FALSE(CubeState::autoRotating);
    // The move must still be in the list: it is held back until the first reading, not dropped.
    EXPECT_EQ(Automate::moveList.size(), 1u);
    CubeState::started = true;
    // Cleared before the next frame runs; otherwise the waiting U would play now that the flag is
    // set again.
    Automate::moveList.clear();
    room.loop.step(5);
    EXPECT_FALSE(CubeState::autoRotating);
    EXPECT_EQ(room.Read(), before);
}

TEST(RubikTurning, AShuffleDrawsTenToTwentyNineOfTheEighteenMoves) {
    RubikRoom room;
    CubeState::started = false;   // so that nothing plays them meanwhile
    // The rounds also show that a shuffle replaces the list: if it appended, three rounds of ten
    // or more would already pass 29.
    for (int i = 0; i < 200; ++i) {
        room.automate()->Shuffle();
        ASSERT_GE(Automate::moveList.size(), 10u);
        ASSERT_LE(Automate::moveList.size(), 29u);
        for (const std::string& m : Automate::moveList) ASSERT_TRUE(LookUpMove(m).has_value()) << m;
    }
}

TEST(RubikTurning, RightAnglesRoundToTheNearestQuarterAndHalvesToTheEvenOne) {
    // The ties go to the even multiple of 90: 45 is 0.5 quarters and gives 0, 135 is 1.5 and gives
    // 180, 225 is 2.5 and also gives 180. The result is not wrapped, so 315 gives 360 and not 0.
    const std::pair<float, float> cases[] = {{0, 0},       {44, 0},      {46, 90},     {45, 0},     {135, 180},
                                             {-44, 0},     {-46, -90},   {-45, 0},     {-135, -180}, {225, 180},
                                             {315, 360},   {269.9f, 270}, {314.99f, 270}, {89.5f, 90}, {-180, -180}};
    for (auto [angle, expected] : cases) EXPECT_FLOAT_EQ(RoundToRightAngle(angle), expected) << angle;
}

TEST(RubikTurning, ADragReleasedBetweenRightAnglesSnapsToTheNearestOne) {
    RubikRoom room;
    struct Case {
        const char* piece;
        Vector3 axis;    // the centre's own axis of its turns
        float dragged, snapped;
    };
    // Some wanted angles differ in sign from the drag because they name the same orientation: -135
    // rounds to -180, which is 180, and -225 is the same turn as 135.
    const Case cases[] = {{"U", {0, 1, 0}, 44, 0},    {"U", {0, 1, 0}, 46, 90},    {"U", {0, 1, 0}, 45, 0},
                          {"U", {0, 1, 0}, -46, -90}, {"U", {0, 1, 0}, 135, 180},  {"F", {1, 0, 0}, -135, 180},
                          {"F", {1, 0, 0}, 100, 90},  {"R", {0, 0, 1}, -44, 0},    {"R", {0, 0, 1}, -225, 180}};
    for (const Case& c : cases) {
        PivotRotation* p = room.pivot(c.piece);
        p->transform()->setLocalRotation(AngleAxis(c.dragged, c.axis));
        p->RotateToRightAngle();
        // The angle between the two rotations is measured, not their numbers, so -180 and 180
        // count as equal.
        EXPECT_NEAR(TurnAngle(p->target(), AngleAxis(c.snapped, c.axis)), 0, 0.01f) << c.piece << " " << c.dragged;
        // Several cases share a centre; the turn to the target must finish before the next case
        // sets the rotation by hand.
        room.Settle();
    }
}

TEST(RubikTurning, DraggingTheFrontSideTurnsItWithTheMouseAndSnapsItOnRelease) {
    RubikRoom room;
    // The open menu covers the front, and a press on it would not reach the cube.
    room.CloseMenu();
    LogCapture log;
    GameObject* centre = room.facelet("F5");
    const Vector2 at = room.ScreenOf(centre);
    // 100 px to the right and 50 up: 150 × 0.4 = 60 degrees about the front's axis while held.
    room.Drag(MouseButton::Left, at, at + Vector2(100, 50), 10, false);
    EXPECT_TRUE(log.contains("[SelectFace] drag Front"));
    EXPECT_TRUE(CubeState::dragging);
    EXPECT_FALSE(CubeState::autoRotating);
    PivotRotation* front = room.pivot("F");
    EXPECT_TRUE(front->isDragging());
    EXPECT_NEAR(TurnAngle(front->transform()->localRotation(), QuaternionIdentity()), 60, 0.5f);
    // While held, the front's eight outer pieces hang on its centre, and the centre itself stays
    // under the cube.
    EXPECT_EQ(room.cube()->transform()->childCount(), 27 - 8);
    // A named move waits while the side is held.
    Automate::moveList = {"U"};
    room.loop.step(10);
    EXPECT_EQ(Automate::moveList.size(), 1u);
    ScriptedInput::MouseUp(MouseButton::Left);
    room.loop.step();
    EXPECT_FALSE(CubeState::dragging);
    ASSERT_TRUE(room.Settle());
    EXPECT_TRUE(log.contains("[PivotRotation] Front settled"));
    // The 60 degrees are 0.67 of a quarter and snap to 90, a full F. The U that waited plays only
    // after that, so the order in the text matters.
    EXPECT_EQ(room.Read(), ModelAfter("F U"));
    ExpectEveryPieceOnTheBigCube(room);
}

TEST(RubikTurning, AClickWithoutADragAndADiagonalDragTurnNothing) {
    RubikRoom room;
    const Vector2 at = room.ScreenOf(room.facelet("F5"));
    room.Drag(MouseButton::Left, at, at, 3);
    ASSERT_TRUE(room.Settle());
    // (+40, -40): the offsets cancel.
    room.Drag(MouseButton::Left, at, at + Vector2(40, -40), 8);
    ASSERT_TRUE(room.Settle());
    EXPECT_EQ(room.Read(), cube::FaceletCube::solvedText());
    EXPECT_EQ(room.pivot("F")->transform()->localRotation(), QuaternionIdentity());
    ExpectEveryPieceOnTheBigCube(room);
    // A click beside the cube picks no side.
    room.Drag(MouseButton::Left, {1200, 650}, {1250, 700}, 4);
    EXPECT_FALSE(CubeState::Busy());
}

TEST(RubikTurning, SwipesFallIntoTheirClassesInOrder) {
    // The pairs 0.49 and 0.5 mark the border: a height of 0.5, 30 degrees from the horizontal for
    // a unit vector, is already diagonal. A swipe with no sideways part belongs to no class, and
    // neither does one of zero length.
    const std::pair<Vector2, SwipeClass> cases[] = {
        {{-1, 0}, SwipeClass::LeftSwipe},        {{-0.9f, 0.43f}, SwipeClass::LeftSwipe},
        {{1, 0}, SwipeClass::RightSwipe},        {{0.87f, -0.49f}, SwipeClass::RightSwipe},
        {{-0.6f, 0.8f}, SwipeClass::UpLeftSwipe}, {{-0.866f, 0.5f}, SwipeClass::UpLeftSwipe},
        {{0.6f, 0.8f}, SwipeClass::UpRightSwipe}, {{0.866f, 0.5f}, SwipeClass::UpRightSwipe},
        {{-0.6f, -0.8f}, SwipeClass::DownLeftSwipe}, {{-0.866f, -0.5f}, SwipeClass::DownLeftSwipe},
        {{0.6f, -0.8f}, SwipeClass::DownRightSwipe}, {{0.866f, -0.5f}, SwipeClass::DownRightSwipe},
        {{0, 1}, SwipeClass::None},              {{0, -1}, SwipeClass::None},
        {{0, 0}, SwipeClass::None},
    };
    for (auto [swipe, expected] : cases)
        EXPECT_EQ(ClassifySwipe(swipe), expected) << swipe.x << ", " << swipe.y;
}

TEST(RubikTurning, ARightDragTurnsTheCubeFreelyThenItEasesToTheSwipedTarget) {
    RubikRoom room;
    Transform* cube = room.cube()->transform();
    Transform* target = room.target()->transform();
    // 200 px to the left, held: the cube turns with the mouse, the target stays.
    room.Drag(MouseButton::Right, {900, 400}, {700, 400}, 10, false);
    // 200 px for 20 degrees makes a tenth of a degree per pixel.
    EXPECT_NEAR(TurnAngle(cube->rotation(), AngleAxis(20, Vec3::up)), 0, 0.1f);
    EXPECT_EQ(target->rotation(), QuaternionIdentity());
    ScriptedInput::MouseUp(MouseButton::Right);
    room.loop.step();
    // Released: a left swipe, so the target turned a quarter about the world's up.
    const Quaternion goal = AngleAxis(90, Vec3::up);
    EXPECT_NEAR(TurnAngle(target->rotation(), goal), 0, 0.01f);
    EXPECT_EQ(FindObjectOfType<RotateBigCube>()->lastSwipe(), SwipeClass::LeftSwipe);
    // 70 degrees to go at 30 a second.
    room.loop.runFor(1.0);
    EXPECT_NEAR(TurnAngle(cube->rotation(), goal), 40, 1);
    room.loop.runFor(1.5);
    // In 1.5 s the cube could turn 45 degrees with only 40 left, so this also checks that it stops
    // at the goal and does not run past it.
    EXPECT_NEAR(TurnAngle(cube->rotation(), goal), 0, 0.01f);
    // The faces still read as the cube's own: a named move turns its own front.
    EXPECT_EQ(room.Play({"F"}), ModelAfter("F"));
    // A right click that does not move turns nothing.
    room.Drag(MouseButton::Right, {900, 400}, {900, 400}, 2);
    EXPECT_NEAR(TurnAngle(target->rotation(), goal), 0, 0.01f);
}

TEST(RubikTurning, AReloadInTheMiddleOfANamedMoveLeavesTheCubeFreeToTurn) {
    RubikRoom room;
    Automate::moveList = {"R", "U"};
    // After ten frames R is still turning and U is still in the list, so the reload meets one move
    // of each kind.
    room.loop.step(10);
    ASSERT_TRUE(CubeState::autoRotating);
    SceneManager::LoadScene(kRubikIndex);
    room.loop.step(3);
    EXPECT_TRUE(CubeState::started);
    // The cube is built afresh; the move under way is lost, the waiting one plays.
    ASSERT_TRUE(room.Settle());
    // The list outlives the reload. A turning flag left set from the lost R would block U for
    // good, and a reading of R then U would mean that the old cube had survived.
    EXPECT_EQ(room.Read(), ModelAfter("U"));
    ExpectEveryPieceOnTheBigCube(room);
}

TEST(RubikTurning, APressOnAPanelOverTheCubeIsLeftToThePanel) {
    RubikRoom room;
    room.CloseMenu();
    LogCapture log;
    // A panel over the whole screen, as the menu is over the part of the screen it covers.
    GameObject* cv = ui::CreateUIObject("Overlay");
    cv->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
    cv->AddComponent<ui::GraphicRaycaster>();
    GameObject* sheet = ui::CreateUIObject("Sheet", cv->transform());
    auto* r = ui::RectTransform::Of(sheet);
    // Anchors at opposite corners with zero offsets stretch the sheet over the whole canvas, so it
    // covers the facelet wherever that appears on the screen.
    r->setAnchors({0, 0}, {1, 1});
    r->setOffsetMin({0, 0});
    r->setOffsetMax({0, 0});
    // The image gives the raycaster something to hit; the bare rectangle has no graphic.
    sheet->AddComponent<ui::Image>();
    room.loop.step(2);
    const Vector2 at = room.ScreenOf(room.facelet("F5"));
    room.Drag(MouseButton::Left, at, at + Vector2(200, 0), 5);
    EXPECT_FALSE(log.contains("[SelectFace] drag"));
    EXPECT_FALSE(CubeState::Busy());
    Destroy(cv);
    room.loop.step(2);
    // The same drag again without the panel: it now takes hold of the front, which shows that the
    // panel stopped the first one and not a badly aimed press.
    room.Drag(MouseButton::Left, at, at + Vector2(200, 0), 5);
    EXPECT_TRUE(log.contains("[SelectFace] drag Front"));
}
