// The Zadara-4D room: its constant phase places, the six surfaces, the manager's controls,
// the phase drawing and its built-in songs, on the room as the museum builds it (build index
// 11), stepped headless.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/canvas.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/game_manager_phases4d.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/phases4d_scene.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"
#include "support/room_scenes.hpp"

using namespace engine;
using namespace museum;
using VP = VodaviPilotPhases;

namespace {

// The wider default tolerance leaves room for the float trigonometry of the surfaces.
void ExpectNear(const Vector3& got, const Vector3& want, float tol = 2e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The room stepped at `fps` frames a second (the songs' tests take ten, for their minutes).
template <int fps>
class PhasesRoom : public ::testing::Test {
protected:
    void Open() {
        // The pilot's record is static, so it goes back to its defaults before the room is built
        // and reads it.
        VP::ResetForTests();
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
        audio = &AudioSystem::Install(AudioOutput::NullStepped, 48000);
        roomtest::InstallRoom(11, "11Phases4D", BuildPhases4DScene);
        loop->start(11);
        loop->step(2);
        draw = FindObjectOfType<DrawAnyPhases>();
        gm = FindObjectOfType<GameMagagerPhases4D>();
        ASSERT_TRUE(draw && gm);
    }
    // Gives the place of a phase in the drawing's arrays, or -1 when the name is absent. The
    // callers turn the result straight into an unsigned index, so use it only with names that the
    // table holds.
    int index(const std::string& name) const {
        for (int i = 0; i < draw->nbPhases; ++i)
            if (draw->phaseName[static_cast<std::size_t>(i)] == name) return i;
        return -1;
    }
    // Each step lasts 1 / fps seconds: 60 steps make a second in the control tests, but only 10 in
    // the song tests.
    TestLoop loopAt{1.0f / fps};
    TestLoop* loop = &loopAt;
    AudioSystem* audio = nullptr;
    DrawAnyPhases* draw = nullptr;
    GameMagagerPhases4D* gm = nullptr;
};

using Phases = PhasesRoom<60>;
using PhasesSong = PhasesRoom<10>;

}  // namespace

TEST(PhaseConstants, AreTheFourierPhasesOfTheTableWithItsNamesAndTags) {
    const auto& table = DrawAnyPhases::PhaseConstants();
    // The total fits the counts per tag below: 24 + 11 * 12 = 156.
    ASSERT_EQ(table.size(), 156u);
    std::map<std::string, int> perTag;
    std::set<std::string> names;
    for (const auto& c : table) {
        ++perTag[c.tag];
        names.insert(c.name);
        // Phases are in half turns, from 0 up to but not including 2, so multiplying by 180 gives
        // degrees.
        EXPECT_GE(c.x, 0.0f);
        EXPECT_LT(c.x, 2.0f);
        EXPECT_GE(c.y, 0.0f);
        EXPECT_LT(c.y, 2.0f);
    }
    // The names are the keys by which the scene's objects are matched, so none may occur twice.
    EXPECT_EQ(names.size(), 156u);
    EXPECT_EQ(perTag["M_DiadThird"], 24);
    for (const char* tag : DrawAnyPhases::PhaseTags()) {
        if (std::string(tag) != "M_DiadThird") EXPECT_EQ(perTag[tag], 12) << tag;
    }
    struct Case { const char* name; float x, y; };
    // A name is made of two digits per note. A note n adds a unit vector at -90n degrees for x and
    // at -150n for y, and the phase is the angle of the sum. For "07" this gives -630, or 90
    // degrees, and -1050, or 30 degrees: 0.5 and 0.1667 half turns.
    for (const Case& c : {Case{"00", 0, 0}, Case{"01", 1.5f, 1.1666666f}, Case{"07", 0.5f, 0.16666667f},
                          Case{"0102", 1.25f, 0.75f}, Case{"000407", 0.14758362f, 0.25f},
                          Case{"010408", 1.8524164f, 1.0833334f}, Case{"010310", 1, 1.4511446f},
                          Case{"050800", 1.8524164f, 1.75f}}) {   // the F minor row of the song visualiser
        auto it = std::find_if(table.begin(), table.end(), [&](const auto& t) { return c.name == std::string(t.name); });
        // Fatal, because the next lines read through the iterator.
        ASSERT_NE(it, table.end()) << c.name;
        EXPECT_FLOAT_EQ(it->x, c.x) << c.name;
        EXPECT_FLOAT_EQ(it->y, c.y) << c.name;
    }
    // The triads are written in the order of their pattern: the minor triad on 5 is "050800".
    EXPECT_TRUE(names.count("050800") && names.count("1100") && names.count("0611"));
}

TEST(PhasesMap, SixSurfacesTiltAndUnknownModel) {
    VP::ResetForTests();
    PhasesMap m;
    // Model, tilt, the two angles in degrees and the expected point. The rows show the tilt
    // turning x into y on model 3, a full turn changing nothing on model 0 (540 as 180), and an
    // unknown model giving the origin.
    struct Case { int model; bool tilt; float a, t; Vector3 want; };
    const Case cases[] = {
        {3, false, 0, 0, {7.0710678f, 0, 0}},   {3, true, 0, 0, {0, 7.0710678f, 0}},
        {0, false, 90, -90, {0, -10, 10}},      {0, false, 180, 0, {0, 0, -20}},
        {0, false, 540, 0, {0, 0, -20}},        {2, false, 90, 90, {20, 5, 0}},
        {2, false, 0, 0, {0, 0, -20}},          {1, false, 0, 180, {20, 0, 0}},
        {1, false, 0, 0, {17.5f, 0, 0}},        {1, false, 0, -90, {16.25f, 0, 0}},
        {4, false, 0, 0, {12.0710678f, 0, 0}},  {5, false, 90, 90, {0, -7.0710678f, 7.0710678f}},
        {5, false, 90, 0, {0, -10, 0}},         {5, false, 0, 180, {10, 0, 10}},
        {9, false, 30, 40, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The checks sit in a shared helper, so without this trace a failure would not say which
        // row it belongs to.
        SCOPED_TRACE(testing::Message() << "model " << c.model << " (" << c.a << ", " << c.t << ")");
        // QtoXYZ takes the surface and the tilt from the static record, not from its arguments, so
        // both are set before each call.
        VP::model = c.model;
        VP::isTilted = c.tilt;
        ExpectNear(QtoXYZ(m, c.a, c.t), c.want);
    }
    VP::ResetForTests();
}

TEST_F(Phases, SlopesSpeedsAndTheirTicks) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Slopes run from -5 to 5 and wrap: a step up from 5 lands on -5, a step down from -5 on 5.
    gm->dxSlope = 5;
    gm->DxP();
    EXPECT_EQ(gm->dxSlope, -5);
    gm->DxM();
    EXPECT_EQ(gm->dxSlope, 5);
    gm->dxSlope = -5;
    gm->DxM();
    EXPECT_EQ(gm->dxSlope, 5);
    // One step up on each axis takes (-2, -1) to (-1, 0), which points along negative x and so
    // reads 180 degrees.
    gm->dxSlope = -2;
    gm->dySlope = -1;
    gm->DyP();   // (-1, 0)
    gm->DxP();
    EXPECT_FLOAT_EQ(gm->heading, 180);

    gm->groundSpeed = 350;
    gm->SpeedIncrease();
    EXPECT_FLOAT_EQ(gm->groundSpeed, 360);
    // Runs an action and tells whether any sound came out within the next six frames, a tenth of a
    // second.
    auto loud = [&](auto act) {
        audio->StartCapture();
        act();
        loop->step(6);
        float peak = 0;
        for (float v : audio->TakeCapture()) peak = std::max(peak, std::abs(v));
        return peak > 1e-3f;
    };
    loop->step(30);   // the ticks above have ended
    gm->groundSpeed = 0.5f;
    EXPECT_FALSE(loud([&] { gm->SpeedDecrease(); })) << "no tick above the floor";
    // Just above the floor, so that a single step down reaches it and is held at 0.1.
    gm->groundSpeed = 0.105f;
    EXPECT_TRUE(loud([&] { gm->SpeedDecrease(); })) << "the low tick at the floor";
    EXPECT_FLOAT_EQ(gm->groundSpeed, 0.1f);
    // Digits are cut, not rounded: 6.49 shows 6.4 and 12.7 shows 12. At 25 the display is coarser
    // still and shows 24.
    EXPECT_EQ(GameMagagerPhases4D::FormatSpeed(6.49f), "6.4");
    EXPECT_EQ(GameMagagerPhases4D::FormatSpeed(12.7f), "12");
    EXPECT_EQ(GameMagagerPhases4D::FormatSpeed(25), "24");
}

TEST_F(Phases, AModelOutsideTheViewingPositionsLeavesTheRigAndAReleaseGivesTheFastPeriodOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const Vector3 rig = gm->xrOrigin->position();
    // The number is stored even though no viewing position belongs to it; only the rig stays where
    // it was.
    gm->ModelClicked(7);
    EXPECT_EQ(gm->modelNr, 7);
    EXPECT_EQ(gm->xrOrigin->position(), rig);
    gm->ModelClicked(5);
    ExpectNear(gm->xrOrigin->position(), Phases4DViewingPosition(5));
    // The manager hands its model on to the record in its own frame, so the record is read after a
    // step.
    loop->step();
    EXPECT_EQ(VP::model, 5);

    const float h0 = gm->heading;
    gm->HeadingPDown();
    loop->step();
    EXPECT_FLOAT_EQ(gm->heading, h0 + 1) << "at once";
    gm->HeadingPExit();
    // The release leaves the fast period in place for one frame; the next puts the slow one back
    // and finds no touch.
    loop->step();
    EXPECT_FLOAT_EQ(gm->invokePeriod, gm->invokePeriodFast);
    loop->step();
    EXPECT_FLOAT_EQ(gm->invokePeriod, gm->invokePeriodSlow);
    EXPECT_EQ(gm->invokeTouch, 0);
}

TEST_F(Phases, PhasePlacesGridBallsAndChordToggles) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(draw->nbPhases, 156);
    // The table's half turns appear here in degrees: 0.5 * 180 = 90 and 0.1667 * 180 = 30.
    const Vector2 g = draw->phaseAngle[static_cast<std::size_t>(index("07"))];
    EXPECT_NEAR(g.x, 90, 1e-3);
    EXPECT_NEAR(g.y, 30, 1e-3);
    const Vector2 c = draw->phaseAngle[static_cast<std::size_t>(index("000407"))];
    EXPECT_NEAR(c.x, 26.565f, 1e-2);
    EXPECT_NEAR(c.y, 45, 1e-3);
    ASSERT_EQ(draw->xBalls.size() + draw->yBalls.size(), 1000u);

    auto activeGrid = [&] {
        int n = 0;
        for (auto* v : {&draw->xBalls, &draw->yBalls})
            for (GameObject* b : *v) n += b->activeSelf();
        return n;
    };
    // The manager passes the toggle on in its frame, the drawing acts on it in the next.
    gm->Toggle(14, false);
    loop->step(2);
    EXPECT_EQ(activeGrid(), 0);
    gm->Toggle(14, true);
    loop->step(2);
    EXPECT_EQ(activeGrid(), 1000);

    // Without the manager, the record's chord toggles act only at a redraw request.
    gm->gameObject()->SetActive(false);
    GameObject* major = draw->phaseObjectArray[static_cast<std::size_t>(index("000407"))];
    EXPECT_FALSE(major->activeSelf());
    // Any request still pending is dropped first, or the toggle would take effect through it.
    VP::forceRedraw = false;
    VP::TriadMajOn = true;
    loop->step(2);
    EXPECT_FALSE(major->activeSelf());
    VP::forceRedraw = true;
    loop->step();
    EXPECT_TRUE(major->activeSelf());
    // The drawing clears the request once it has served it, so each redraw has to be asked for
    // anew.
    EXPECT_FALSE(VP::forceRedraw);
}

TEST_F(Phases, FlightByHeadingWrapsAt720AndAnimationsTakeTheShortWay) {
    ASSERT_NO_FATAL_FAILURE(Open());
    gm->heading = 90;
    gm->groundSpeed = 10;
    // One frame passes the new heading and speed on to the drawing before the start values are
    // read.
    loop->step();
    const float a0 = draw->Alpha, t0 = draw->Theta;
    loop->step(60);
    EXPECT_NEAR(draw->Alpha, a0, 1e-3);
    // Heading 90 moves Theta alone, and speed is in degrees a second: 60 frames at 10 add 10.
    EXPECT_NEAR(draw->Theta, t0 + 10, 0.05);

    gm->heading = 0;
    gm->groundSpeed = 360;
    loop->step();
    // At speed 360 a frame adds 360 / 60 = 6, so 719 becomes 725 and wraps to 5. The range is two
    // full turns, not one.
    draw->Alpha = 719;
    loop->step();
    EXPECT_GE(draw->Alpha, 0);
    EXPECT_LT(draw->Alpha, 720);
    EXPECT_NEAR(draw->Alpha, 5, 0.05);

    EXPECT_FLOAT_EQ(ShortAngleDelta(0, 180), 180);
    // Exactly half a turn is the same distance either way, and both signs resolve to +180.
    EXPECT_FLOAT_EQ(ShortAngleDelta(0, -180), 180);
    EXPECT_FLOAT_EQ(ShortAngleDelta(350, 10), 20);
    EXPECT_FLOAT_EQ(ShortAngleDelta(10, 350), -20);

    // Stopped, a move requested through the record runs its animation.
    gm->StartClicked();
    EXPECT_FALSE(VP::isFlying);
    // The start, the target and the travel time all have to be in the record before the request is
    // raised, since the drawing reads them when it acts on it.
    VP::Alpha0 = draw->Alpha;
    VP::Theta0 = draw->Theta;
    VP::Alpha1 = draw->Alpha + 180;
    VP::Theta1 = draw->Theta;
    VP::timeToGo = 0.5f;
    VP::fireAnimation = true;
    const float start = draw->Alpha;
    // Fifteen frames are half of the 0.5 s, so the move is still under way; thirty more take it
    // well past its end.
    loop->step(15);
    EXPECT_TRUE(VP::isMoving);
    EXPECT_GT(draw->Alpha, start);
    loop->step(30);
    EXPECT_FALSE(VP::isMoving);
    EXPECT_NEAR(draw->Alpha, start + 180, 1e-3);
}

TEST(PhaseDrawing, MissingPhaseObjectsAreLoggedAndKnotBallsTakeEveryFourthIndex) {
    VP::ResetForTests();
    TestLoop loop;
    AudioSystem::Install(AudioOutput::NullStepped, 48000);
    loop.start({{"Bare", nullptr}});
    LogCapture log;
    auto* draw = GameObject::Create("DrawAnyPhases")->AddComponent<DrawAnyPhases>();
    // Two children have known names and one does not. The unknown one is passed over, and the
    // other 156 - 2 = 154 phases are reported missing.
    GameObject* all = GameObject::Create("allPhasesObjects");
    GameObject::Create("00", all->transform());
    GameObject::Create("07", all->transform());
    GameObject::Create("Stranger", all->transform());
    draw->allPhasesObjects = all;
    draw->nBallsAB = 8;
    draw->nBallsCircle = 4;
    // The drawing builds its arrays in its first frame, so its fields are set before this step.
    loop.step();
    EXPECT_TRUE(log.contains("--> Phase Not Found 01"));
    EXPECT_EQ(log.count("--> Phase Not Found "), 154);
    EXPECT_NEAR(draw->phaseAngle[1].x, 90, 1e-3);
    // A slot with no phase object behind it keeps the zero place.
    EXPECT_EQ(draw->phaseAngle[2], Vector2(0, 0));
    // Of the eight indices only 0 and 4 are computed. Ball 4 sits at 900 and 540 degrees, two and
    // a half and one and a half turns, and the second knot swaps the two angles.
    EXPECT_EQ(draw->aAngle[4], Vector2(900, 540));
    EXPECT_EQ(draw->bAngle[4], Vector2(540, 900));
    for (int k : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(draw->aAngle[static_cast<std::size_t>(k)], Vector2(0, 0)) << k;
    EXPECT_EQ(draw->xBalls.size(), 16u);
    EXPECT_EQ(draw->yBalls.size(), 24u);
}

TEST_F(PhasesSong, FirstSongAimsTravelsAndStopsAfter201SecondsWithTheSkyBack) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(draw->songTimes.size(), 71u);
    const auto defaultSky = RenderSettings::skybox();
    gm->SongClicked();
    loop->step();
    // The click may reach the drawing in this frame or only in the next, so a second step is
    // allowed.
    if (!draw->songPlaying) loop->step();
    ASSERT_TRUE(draw->songPlaying);
    EXPECT_EQ(RenderSettings::skybox(), draw->skyMatOnSong);
    EXPECT_FLOAT_EQ(VP::Alpha1, 0);
    EXPECT_FLOAT_EQ(VP::Theta1, 0);
    EXPECT_TRUE(draw->dremont->isPlaying());
    loop->step();
    EXPECT_FLOAT_EQ(VP::Alpha1, -117);
    EXPECT_FLOAT_EQ(VP::Theta1, -75);
    EXPECT_FLOAT_EQ(VP::timeToGo, 1);
    // Twelve frames are 1.2 s, a little more than the travel time of one second.
    loop->step(12);
    EXPECT_NEAR(draw->Alpha, -117, 1e-3);
    EXPECT_NEAR(draw->Theta, -75, 1e-3);
    EXPECT_TRUE(draw->Kelvane->activeSelf());
    EXPECT_TRUE(draw->userPositionObject->activeSelf());
    // Flying is suspended while the song plays, even with the flight switched on.
    VP::isFlying = true;
    loop->step(3);
    EXPECT_NEAR(draw->Alpha, -117, 1e-3);

    // With the frames already stepped this makes about 200.6 s, just short of the end at 201; the
    // twenty frames after it pass the end.
    loop->step(1990);   // about 200 s after the start
    EXPECT_TRUE(draw->songPlaying);
    loop->step(20);
    EXPECT_FALSE(draw->songPlaying);
    EXPECT_EQ(RenderSettings::skybox(), defaultSky);
    EXPECT_FALSE(draw->Kelvane->activeSelf());
    EXPECT_FALSE(draw->ObjectsWhileSongPlaying->activeSelf());
    EXPECT_TRUE(VP::modeFlying);
}

TEST_F(PhasesSong, NoStartWhileADataSetSongShowsAndTheSecondSongsLastEntriesMoveOnce) {
    ASSERT_NO_FATAL_FAILURE(Open());
    LmdPhasesVisualizer::IsLmdActive = true;
    gm->SongClicked();
    loop->step(3);
    EXPECT_FALSE(draw->songPlaying);
    EXPECT_NE(RenderSettings::skybox(), draw->skyMatOnSong);
    // The flag is static, so left on it would keep songs from starting in later tests.
    LmdPhasesVisualizer::IsLmdActive = false;

    LogCapture log;
    draw->LoadSongAsObjects();
    ASSERT_EQ(draw->songObjects.size(), 27u);
    draw->songOnIndex = 0;
    // Setting the start 89 s back makes the song seem to be that far in already, and 170 frames of
    // 0.1 s then carry it on to about 106 s.
    draw->songStartTime = Time::timeSinceLevelLoad() - 89;
    int finalMoves = 0;
    for (int i = 0; i < 170; ++i) {
        VP::fireAnimation = false;
        draw->UpdateSongAsObjects();
        // Of the 27 entries, 24 to 26 are the last three. The request is cleared before each
        // update, so a repeated one would be counted again.
        if (VP::fireAnimation && draw->songOnIndex >= 24) ++finalMoves;
        loop->step();
    }
    EXPECT_EQ(finalMoves, 1);
    EXPECT_TRUE(log.contains("STOP"));
    EXPECT_FALSE(VP::isFlying);
    EXPECT_TRUE(log.contains("Coords found  "));
}
