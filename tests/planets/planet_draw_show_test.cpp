// The planet drawing and the planet show as their rooms build them: the drawing's short-way
// animation and its rest on the target, its J rows, the mode buttons out of a mode it does not
// draw, a scene missing references; the show's key frames, the smooth turn across a wrap of
// the table, the loop's restart and its last key frame, the hearing distance of the dummy and
// a scene without its dummy.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/transform.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/draw_planet4d.hpp"
#include "rooms/planets/planet_draw_scene.hpp"
#include "rooms/planets/planet_show.hpp"
#include "rooms/planets/planet_show_scene.hpp"
#include "support/room_scenes.hpp"

using namespace engine;
using namespace museum;
using Pilot = DodovuPilotP4D;

namespace {

void ExpectNear(const Vector3& got, const Vector3& want, float tol) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

class PlanetRooms : public ::testing::Test {
protected:
    // Builds room `index` (`edit` may change the scene after the builder) and runs two frames.
    void Open(int index, const std::string& name, SceneBuilder build, SceneBuilder edit = nullptr) {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        AudioSystem::Install(AudioOutput::NullStepped, 48000);
        roomtest::InstallRoom(index, name, [build, edit](Scene& scene) {
            build(scene);
            if (edit) edit(scene);
        });
        loop.start(index);
        loop.step(2);
    }
    void OpenDrawing(SceneBuilder edit = nullptr) {
        Open(7, "7PlanetDraw", BuildPlanetDrawScene, edit);
        draw = FindObjectOfType<DrawPlanet4D>();
        ASSERT_TRUE(draw);
    }
    void OpenShow(SceneBuilder edit = nullptr) {
        Open(9, "9PlanetShow", BuildPlanetShowScene, edit);
        show = FindObjectOfType<PlanetShow>();
        ASSERT_TRUE(show);
    }
    // A press of a button of the drawing's "Moves" tab, shown first as a click on it shows it.
    void Press(const std::string& button) {
        FindObjectOfType<ListSelectionHelper>()->SelectItemQX("ItemMoves");
        loop.step();
        GameObject* go = GameObject::FindIncludingInactive(button);
        ASSERT_TRUE(go) << button;
        go->GetComponent<ui::Button>()->Press();
        loop.step();
    }
    void Request(Vector2 from, Vector2 to, float seconds) {
        Pilot::Alpha0 = from.x;
        Pilot::Theta0 = from.y;
        Pilot::Alpha1 = to.x;
        Pilot::Theta1 = to.y;
        Pilot::timeToGo = seconds;
        Pilot::fireAnimation = true;
    }

    TestLoop loop{1.0f / 60};
    DrawPlanet4D* draw = nullptr;
    PlanetShow* show = nullptr;
};

}  // namespace

TEST_F(PlanetRooms, TheDrawingTurnsTheShortWayAndRestsReportingItsTarget) {
    Pilot::ResetForTests();
    ASSERT_NO_FATAL_FAILURE(OpenDrawing());
    const struct {
        Vector2 from, to;
        float dAlpha;
    } cases[] = {{{350, 0}, {10, 0}, 20}, {{0, 0}, {180, 0}, 180}, {{0, 0}, {-180, 0}, 180}, {{90, 0}, {-90, 0}, 180}};
    for (const auto& c : cases) {
        Request(c.from, c.to, 1.01f);
        loop.step();
        EXPECT_FLOAT_EQ(draw->dAlpha, c.dAlpha) << c.from.x << " to " << c.to.x;
        EXPECT_FLOAT_EQ(draw->dTheta, 0);
        EXPECT_TRUE(Pilot::isMoving);
        loop.step(70);
        EXPECT_FALSE(Pilot::isMoving);
    }
    // The first case again: once the time has passed, the room state has the target though the
    // last drawn frame (through 0, not back round) fell short of it.
    Request({350, 0}, {10, 0}, 1.01f);
    float lastDrawn = 0;
    for (int i = 0; i < 70; ++i) {
        loop.step();
        if (Pilot::isMoving) lastDrawn = draw->planetAngle[0].x;
    }
    EXPECT_FLOAT_EQ(Pilot::Alpha, 10);
    EXPECT_GT(lastDrawn, 369.0f);
    EXPECT_LT(lastDrawn, 370.0f);
    EXPECT_FLOAT_EQ(draw->planetAngle[0].x, lastDrawn) << "nothing redrawn at rest";
    ExpectNear(draw->planetNote(0)->transform()->position(), draw->QtoXYZ(lastDrawn, 0), 1e-4f);
    EXPECT_EQ(Vodavi::debAddTxt[5], "Dest Al010 Th000");
}

TEST_F(PlanetRooms, WithOneBallAJRowHoldsTwoBallsOnTheNoteAndOnItsMajorTriadAndBringsPAndL) {
    Pilot::ResetForTests();
    ASSERT_NO_FATAL_FAILURE(OpenDrawing([](Scene&) { FindObjectOfType<DrawPlanet4D>()->nbBalls = 1; }));
    Pilot::showJBalls = true;
    Pilot::showRBalls = true;
    Pilot::showPLines = true;
    Pilot::forceRedraw = true;
    loop.step();
    ASSERT_EQ(draw->jBalls.perRow, 2);
    for (int i = 0; i < 12; ++i) {
        ExpectNear(draw->jBalls.points[static_cast<std::size_t>(2 * i)], draw->planetXYZ[static_cast<std::size_t>(i)], 1e-4f);
        ExpectNear(draw->jBalls.points[static_cast<std::size_t>(2 * i + 1)], draw->majorXYZ[static_cast<std::size_t>(i)], 1e-4f);
        EXPECT_TRUE(draw->jBalls.balls[static_cast<std::size_t>(2 * i + 1)]->activeSelf());
    }
    EXPECT_FALSE(draw->showRBalls) << "J rows come without R rows";
    EXPECT_TRUE(draw->showPBalls && draw->showLBalls);
    EXPECT_FALSE(draw->rBalls.balls[0]->activeSelf());
    // P row i from minor triad i to major triad i + 3; its only ball sits on the minor triad.
    ExpectNear(draw->pBalls.points[0], draw->minorXYZ[0], 1e-4f);
    LineRenderer* p0 = draw->chordLine('P', 0);
    ASSERT_EQ(p0->positionCount(), 2);
    ExpectNear(p0->GetPosition(1), draw->majorXYZ[3], 1e-4f);
}

TEST_F(PlanetRooms, EnteringWithTheJqzModeLeftOnTheModeButtonsBringBackPlacesTheDrawingDraws) {
    Pilot::ResetForTests();
    Pilot::currentMode = static_cast<int>(Pilot::DisplayMode::JQZ);   // left so by the Zazuze-4Z room
    ASSERT_NO_FATAL_FAILURE(OpenDrawing());
    Press("MajorC");
    const Vector2 jqz{Pilot::Alpha1, Pilot::Theta1};
    EXPECT_NE(jqz, Vector2(-80, -30)) << "the JQZ place, which this drawing does not draw";
    loop.step(60);
    Press("ModeChords");
    EXPECT_EQ(Pilot::currentMode, 1);
    Press("MajorC");
    EXPECT_EQ(Vector2(Pilot::Alpha1, Pilot::Theta1), Vector2(-80, -30));
    loop.step(60);
    Pilot::forceRedraw = true;   // the drawing at rest on its target
    loop.step();
    ExpectNear(draw->majorChord(0)->transform()->position(), draw->QtoXYZ(0, 0), 1e-3f);
    EXPECT_GT(Distance(draw->majorChord(0)->transform()->position(), draw->QtoXYZ(-80, -30)), 1.0f);
}

TEST_F(PlanetRooms, ADrawingWithMissingReferencesNamesThemOnceAndDrawsTheRest) {
    Pilot::ResetForTests();
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenDrawing([](Scene&) {
        auto* d = FindObjectOfType<DrawPlanet4D>();
        d->allMinor = nullptr;
        d->refJBall = nullptr;
    }));
    Pilot::showJBalls = true;
    Request({0, 0}, {120, 0}, 0.5f);
    loop.step(60);
    EXPECT_EQ(log.count("[DrawPlanet4D] Missing scene references, skipped: allMinor, refJBall."), 1);
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
    EXPECT_FLOAT_EQ(Pilot::Alpha, 120);
    EXPECT_LT(draw->majorChord(0)->transform()->position().z, -1.0f) << "the majors turned with the offset";
}

TEST_F(PlanetRooms, TheShowsKeyFramesEaseEachMoveAndHoldBetween) {
    ASSERT_NO_FATAL_FAILURE(OpenShow());
    const struct {
        int n;
        float alpha, theta;
    } entries[] = {{0, 0, 0},           {5, 0, 0},           {6, 0, -13.2971f},   {7, 0, -33.5471f},   {8, 0, -56.4529f},
                   {9, 0, -76.7029f},   {10, 0, -90},        {14, 0, -90},        {26, 0, -193.2971f}, {29, 0, -256.7029f},
                   {30, 0, 90},         {50, -120, 0},       {75, 0, 0},          {81, -17.7295f, 13.2971f},
                   {95, 120, -180},     {200, 0, 0},         {320, 0, 0},         {324, 0, 0}};
    for (const auto& e : entries) {
        EXPECT_NEAR(show->songAlpha[static_cast<std::size_t>(e.n)], e.alpha, 1e-3f) << e.n;
        EXPECT_NEAR(show->songTheta[static_cast<std::size_t>(e.n)], e.theta, 1e-3f) << e.n;
    }
    EXPECT_NEAR(PlanetShow::Ease(0.5f), 0.5f, 1e-6f);
    // Note i starts at (120 (i mod 3), +90 (i mod 4)): the mirror of the drawing's layout.
    GameObject* eb = GameObject::Find("Eb");
    ASSERT_TRUE(eb);
    EXPECT_EQ(show->planet[3], eb);
}

TEST_F(PlanetRooms, TheShowInterpolatesTheShortWayRestartsAtTheLoopsEndAndHoldsItsLastKeyFrame) {
    ASSERT_NO_FATAL_FAILURE(OpenShow());
    const float dt = 1.0f / 60;
    show->tInLoop = 1.3f - dt;
    loop.step();
    EXPECT_EQ(show->index, 6);
    EXPECT_NEAR(show->thNow, (-13.2971f - 33.5471f) / 2, 1e-2f);
    // Between entries 29 and 30 theta keeps falling: -13.2971 the short way, not +346.7.
    show->tInLoop = 5.85f - dt;
    loop.step();
    EXPECT_EQ(show->index, 29);
    EXPECT_NEAR(show->dTheta, -13.2971f, 1e-3f);
    EXPECT_NEAR(show->thNow, -256.7029f - 13.2971f / 4, 1e-2f);
    ExpectNear(show->planet[0]->transform()->position(), show->QtoXYZ(show->alNow, show->thNow), 1e-4f);

    show->tInLoop = 64.8f - dt / 2;
    loop.step();
    EXPECT_EQ(show->tInLoop, 0.0f) << "a restart at 0, not at the remainder";
    EXPECT_EQ(show->index, 0);

    // The last times before 64.8 s read the last pair of key frames, never past the table.
    TestLoop still{0};
    float t = 64.8f;
    for (int i = 0; i < 64; ++i) {
        show->tInLoop = t = std::nextafter(t, 0.0f);
        still.step();
        ASSERT_LE(show->index, PlanetShow::kEntries - 2) << t;
        ASSERT_EQ(show->alNow, 0.0f) << t;
        ASSERT_EQ(show->thNow, 0.0f) << t;
    }
}

TEST_F(PlanetRooms, ADummyScaleApartFromTheSetDistanceSetsItEveryFrameAndAShowWithoutDummyRuns) {
    ASSERT_NO_FATAL_FAILURE(OpenShow());
    show->dummyPlanet->transform()->setLocalScale(Vector3(3));
    loop.step();
    AudioSource* c = show->planet[0]->GetComponent<AudioSource>();
    EXPECT_FLOAT_EQ(c->maxDistance, 3);
    EXPECT_FLOAT_EQ(show->dummyPlanet->GetComponent<AudioSource>()->maxDistance, 3);
    c->maxDistance = 99;
    loop.step();
    EXPECT_FLOAT_EQ(c->maxDistance, 3) << "every frame while they differ";
    EXPECT_FLOAT_EQ(show->soundMaxDist, 10) << "the setting itself stays";
    EXPECT_EQ(Vodavi::debAddTxt[2], "Size 3");
}

TEST_F(PlanetRooms, AShowWithoutItsDummyLogsOneErrorAndStillRunsItsLoop) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(OpenShow([](Scene&) { FindObjectOfType<PlanetShow>()->dummyPlanet = nullptr; }));
    const Vector3 before = show->planet[0]->transform()->position();
    loop.step(120);
    EXPECT_EQ(log.count("[PlanetShow] Missing scene references, skipped: dummyPlanet."), 1);
    EXPECT_GT(show->tInLoop, 2.0f);
    EXPECT_GT(Distance(show->planet[0]->transform()->position(), before), 0.5f);
    EXPECT_EQ(Vodavi::debAddTxt[2], "Size -");
}
