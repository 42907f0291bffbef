// The Ent room's drawing: the two position rules and the planets' own angles, move start
// (shortest turns across the wrap, the shortest duration), the sizes after a move, the lines
// of each sphere, the ring balls, the song on a fast clock with its end, the song's stops and
// the scene check that turns the drawing off instead of failing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "ent_fixture.hpp"
#include "frame/records/music_state.hpp"

using namespace engine;
using namespace museum;
using enttest::Pilot;

namespace {

class EntDrawing : public enttest::Room {};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

}  // namespace

TEST(EntPositions, BothRulesFlippedOrNotAndEachPlanetsOwnAngles) {
    TestLoop loop;
    loop.start({{"S", [](Scene&) {}}});
    auto* d = GameObject::Create("D")->AddComponent<DrawEnt>();
    const float r = std::sqrt(0.5f);
    struct Case {
        bool torus, flipped;
        float a, t;
        Vector3 want;
        const char* what;
    };
    const Case cases[] = {
        {false, false, 0, 0, {10, 0, 0}, "two circles at the origin"},
        {false, false, 90, 0, {5, 0, 5}, "alpha a quarter"},
        {false, false, 0, 90, {5, 5, 0}, "theta a quarter"},
        {false, false, 180, 270, {-5, -5, 0}, "alpha a half, theta three quarters"},
        {false, true, 90, 0, {5, 5, 0}, "flipped: alpha takes theta's circle"},
        {true, false, 0, 0, {25, 0, 0}, "torus at the origin"},
        {true, false, 90, 0, {0, 0, 20}, "torus: z uses sin t, so sin 0 adds nothing"},
        {true, false, 90, 90, {0, 5, 25}, "torus: sin t = 1 widens z"},
        {true, false, 45, 180, {15 * r, 0, 20 * r}, "torus: cos t = -1 narrows x, sin t = 0 leaves z"},
        {true, true, 0, 90, {0, 0, 20}, "torus flipped"},
    };
    for (const Case& c : cases) {
        d->isTorus = c.torus;
        d->isFlipped = c.flipped;
        ExpectNear(d->QtoXYZ(c.a, c.t), c.want, c.what);
    }
    const std::pair<int, Vector2> own[] = {{0, {0, 0}},       {1, {120, -90}},  {2, {240, -180}}, {3, {0, -270}},
                                           {5, {240, -90}},    {11, {240, -270}}, {12, {60, -45}},  {13, {180, -135}},
                                           {23, {300, -315}}};
    for (const auto& [i, want] : own) {
        EXPECT_FLOAT_EQ(DrawEnt::PlanetAngles(i).x, want.x) << i;
        EXPECT_FLOAT_EQ(DrawEnt::PlanetAngles(i).y, want.y) << i;
    }
}

TEST(EntMoves, TakeTheSignedShortestTurnAcrossTheWrap) {
    const struct {
        float from, to, turn;
    } cases[] = {{350, 10, 20},   {10, 350, -20}, {10, 190, 180}, {190, 10, 180}, {0, 540, 180},
                 {0, -190, 170},  {720, 0, 0},    {-30, 30, 60},  {376, -283, 61}, {0, 181, -179}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(DodovuPilotP4D::ShortAngleDelta(c.from, c.to), c.turn) << c.from << " to " << c.to;
}

TEST_F(EntDrawing, StartsWithEveryPieceTheRingsAndFourteenLinesAndMovesNoFasterThanATenth) {
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_TRUE(draw->ready());
    EXPECT_TRUE(draw->enabled());
    EXPECT_EQ(draw->xABalls.size() + draw->yABalls.size() + draw->xBBalls.size() + draw->yBBalls.size(), 1400u);
    EXPECT_TRUE(GameObject::Find("A: XYBalls") && GameObject::Find("B: XYBalls"));
    for (const char* name : DrawEnt::kLineNames) EXPECT_TRUE(GameObject::Find(name)) << name;
    EXPECT_TRUE(Pilot::showPlanetLines);
    EXPECT_FALSE(draw->scoreSheet->enabled());
    for (auto* s : draw->_planetAudioSources) EXPECT_FLOAT_EQ(s->maxDistance, 10);
    // The rings pass through the planets: ball 4k + j of sphere A's alpha rings at step k.
    ExpectNear(draw->xABallXYZ[4 * 25 + 1], draw->QtoXYZ(90, 90), "alpha ring ball");
    ExpectNear(draw->yBBallXYZ[3 * 50 + 2], draw->QtoXYZ(300, 180), "theta ring ball of B");

    Pilot::Alpha0 = 0, Pilot::Theta0 = 0, Pilot::Alpha1 = 30, Pilot::Theta1 = 0, Pilot::timeToGo = 0.02f;
    Pilot::fireAnimation = true;
    loop->step(1);
    EXPECT_FLOAT_EQ(draw->timeToGo, 0.1f);
    EXPECT_TRUE(Pilot::isMoving);
    EXPECT_FALSE(Pilot::fireAnimation);
    loop->step(6);
    EXPECT_FALSE(Pilot::isMoving);
    EXPECT_FLOAT_EQ(Pilot::Alpha, 30);
    // Balls follow the offset every frame.
    ExpectNear(draw->xABallXYZ[0], draw->QtoXYZ(30, 0), "ball at the new offset");
}

TEST_F(EntDrawing, AfterAMoveARedrawSizesPlanetsByWhetherTheyWereAndAreLit) {
    ASSERT_NO_FATAL_FAILURE(Open());
    draw->planetWasOn.fill(false);
    draw->planetIsOn.fill(false);
    draw->planetWasOn[0] = draw->planetIsOn[0] = true;   // lit before and after
    draw->planetWasOn[1] = true;                          // went dark
    draw->planetIsOn[2] = true;                           // came on
    Pilot::Alpha0 = Pilot::Alpha, Pilot::Theta0 = Pilot::Theta, Pilot::Alpha1 = 60, Pilot::Theta1 = 45;
    Pilot::timeToGo = 0.25f;
    Pilot::fireAnimation = true;
    loop->step(6);   // halfway or so: the dark-going planet shrinks, the lighting one grows
    const float half1 = draw->planetEntNotes[1]->transform()->localScale().x;
    const float half2 = draw->planetEntNotes[2]->transform()->localScale().x;
    EXPECT_GT(half1, 0.02f);
    EXPECT_LT(half1, 0.08f);
    EXPECT_GT(half2, 0.02f);
    EXPECT_LT(half2, 0.08f);
    EXPECT_NEAR(draw->_planetAudioSources[2]->volume, 0.5f * half2 / 0.1f, 1e-5f);
    ASSERT_NO_FATAL_FAILURE(Settle());
    Pilot::forceRedraw = true;
    loop->step(1);
    EXPECT_FLOAT_EQ(draw->planetEntNotes[0]->transform()->localScale().x, 0.1f);
    EXPECT_FLOAT_EQ(draw->planetEntNotes[1]->transform()->localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(draw->_planetAudioSources[1]->volume, 0.0f);
    EXPECT_FLOAT_EQ(draw->planetEntNotes[2]->transform()->localScale().x, 0.1f);
    EXPECT_FLOAT_EQ(draw->planetEntNotes[3]->transform()->localScale().x, 0.005f);
    EXPECT_FLOAT_EQ(draw->_planetAudioSources[2]->volume, 0.5f);
    // Planets stand where their own angles and the offset put them.
    const Vector2 own = DrawEnt::PlanetAngles(13);
    ExpectNear(draw->planetEntNotes[13]->transform()->localPosition(), draw->QtoXYZ(own.x + 60, own.y + 45), "planet 13");
}

TEST_F(EntDrawing, LinesGetPointsOnlyForTheSpheresShownWhileTheLinesAreOn) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto points = [&](int k) { return draw->lines[static_cast<std::size_t>(k)]->positionCount(); };
    struct Case {
        bool lines, a, b;
    };
    for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{true, true, true}, Case{false, true, true}}) {
        Pilot::showPlanetLines = c.lines;
        Pilot::showSphereA = c.a;
        Pilot::showSphereB = c.b;
        Pilot::forceRedraw = true;
        loop->step(1);
        for (int k = 0; k < 14; ++k) {
            const bool on = c.lines && (k < 7 ? c.a : c.b);
            EXPECT_EQ(points(k), on ? (k % 7 < 3 ? 5 : 4) : 0) << DrawEnt::kLineNames[static_cast<std::size_t>(k)];
        }
        EXPECT_EQ(draw->planetEntNotes[3]->activeSelf(), c.a);
        EXPECT_EQ(draw->planetEntNotes[15]->activeSelf(), c.b);
    }
    // Line t3711E closes the cycle of planets 15, 19, 23.
    Pilot::showPlanetLines = true;
    Pilot::forceRedraw = true;
    loop->step(1);
    const auto& pts = draw->lines[13]->GetPositions();
    ASSERT_EQ(pts.size(), 4u);
    ExpectNear(pts[0], draw->planetXYZ[15], "t3711E from 15");
    ExpectNear(pts[2], draw->planetXYZ[23], "t3711E through 23");
    ExpectNear(pts[3], draw->planetXYZ[15], "t3711E back to 15");
    // Rings off, or one sphere off: that sphere's balls are hidden.
    Pilot::showCircles = false;
    loop->step(1);
    EXPECT_FALSE(GameObject::Find("A: XYBalls"));
    Pilot::showCircles = true;
    Pilot::showSphereB = false;
    loop->step(1);
    EXPECT_TRUE(GameObject::Find("A: XYBalls"));
    EXPECT_FALSE(GameObject::Find("B: XYBalls"));
}

TEST_F(EntDrawing, TheSongMovesAtTheRowsTimesDropsOtherMovesAndStopsItselfAtItsEnd) {
    // A fast clock and the room's own song made shorter: its rows as they stand up to row 4,
    // every later gap a twentieth of its own (0.8 s and more), so the whole song takes 1,240
    // frames. The drawing follows the game clock, so the sound is not mixed.
    loop = std::make_unique<TestLoop>(0.25f);
    ASSERT_NO_FATAL_FAILURE(Open(nullptr, AudioOutput::Offline));
    ASSERT_EQ(draw->songTimes.size(), 69u);
    const float kept = draw->songTimes[4];
    for (float& t : draw->songTimes)
        if (t > kept) t = kept + (t - kept) / 20;
    const float end = draw->songTimes.back() - draw->dtMinus;
    LogCapture log;
    auto* music = draw->_musicState;
    Pilot::songPlayClicked = true;
    loop->step(1);
    const float start = draw->songStartTime;
    EXPECT_TRUE(draw->IsSongPlaying());
    EXPECT_TRUE(draw->dremont->isPlaying());
    EXPECT_TRUE(draw->scoreAndSoundPlayer->isPlaying());
    EXPECT_TRUE(draw->scoreSheet->enabled());
    if (music) {
        EXPECT_TRUE(music->isVideoDrivingAnimation);
    }
    // At once toward row 1, arriving one second later.
    EXPECT_EQ(draw->songOnIndex, 1);
    EXPECT_FLOAT_EQ(draw->Alpha1, -376);
    EXPECT_FLOAT_EQ(draw->Theta1, 283);
    EXPECT_FLOAT_EQ(draw->timeToGo, 1);
    EXPECT_TRUE(draw->planetIsOn[11] && draw->planetIsOn[22] && !draw->planetIsOn[0]);
    for (auto* s : draw->_planetAudioSources) EXPECT_FLOAT_EQ(s->volume, 0.01f);
    // A move request of the manager is dropped while the song plays.
    loop->runFor(1.5);
    ASSERT_FALSE(Pilot::isMoving);
    gm->AlphaClick(60);
    loop->step(2);
    EXPECT_FALSE(Pilot::isMoving);
    EXPECT_FLOAT_EQ(draw->Alpha1, -376);

    std::vector<float> firedAt(69, -1);
    int highest = 0;
    while (draw->IsSongPlaying()) {
        const int before = draw->songOnIndex;
        loop->step(1);
        if (draw->songOnIndex > before) firedAt[static_cast<std::size_t>(draw->songOnIndex)] = draw->songOnTime;
        highest = std::max(highest, draw->songOnIndex);
        ASSERT_LT(Time::timeSinceLevelLoad() - start, end + 50);
    }
    for (int i = 2; i < 68; ++i) {
        const float due = draw->songTimes[static_cast<std::size_t>(i)] - 1;
        if (i > 2 && draw->songTimes[static_cast<std::size_t>(i)] == draw->songTimes[static_cast<std::size_t>(i) - 1])
            continue;
        EXPECT_GE(firedAt[static_cast<std::size_t>(i)], due) << i;
        EXPECT_LE(firedAt[static_cast<std::size_t>(i)], due + 0.25f + 1e-3f) << i;
    }
    EXPECT_EQ(highest, 67);   // entry 68 is never animated
    EXPECT_GE(Time::timeSinceLevelLoad() - start, end);
    EXPECT_LE(Time::timeSinceLevelLoad() - start, end + 0.5f);
    EXPECT_EQ(log.count("STOP"), 1);
    EXPECT_FALSE(draw->dremont->isPlaying());
    EXPECT_FALSE(draw->scoreSheet->enabled());
    EXPECT_EQ(draw->songOnIndex, 0);
    if (music) {
        EXPECT_FALSE(music->isVideoDrivingAnimation);
    }
    // The planets keep the song's quiet volume until the next move or redraw.
    EXPECT_FLOAT_EQ(draw->_planetAudioSources[5]->volume, 0.01f);
    Pilot::forceRedraw = true;
    loop->step(1);
    EXPECT_GT(draw->_planetAudioSources[4]->volume, 0.01f);
}

TEST_F(EntDrawing, TheSongStopsOnTheBButtonAndTheSongButtonAndRestartsFromItsBeginning) {
    ASSERT_NO_FATAL_FAILURE(Open());
    gm->SongClicked();
    loop->step(3);
    ASSERT_TRUE(draw->IsSongPlaying());
    loop->runFor(4.5);
    EXPECT_EQ(draw->songOnIndex, 2);
    Vodavi::joyBClicked = true;
    loop->step(1);
    EXPECT_FALSE(draw->IsSongPlaying());
    EXPECT_FALSE(Vodavi::joyBClicked);
    EXPECT_FALSE(draw->dremont->isPlaying());
    const float alpha = Pilot::Alpha;
    loop->step(30);
    EXPECT_FLOAT_EQ(Pilot::Alpha, alpha);   // the lattice stays where it is
    gm->SongClicked();
    loop->step(2);
    ASSERT_TRUE(draw->IsSongPlaying());
    EXPECT_EQ(draw->songOnIndex, 1);
    gm->SongClicked();   // pressed while it plays: stops at once
    EXPECT_FALSE(draw->IsSongPlaying());
    Vodavi::joyBClicked = true;   // cleared even when no song plays
    loop->step(1);
    EXPECT_FALSE(Vodavi::joyBClicked);
}

TEST_F(EntDrawing, AMissingPieceOfTheSceneIsLoggedOnceAndTurnsTheDrawingOff) {
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Open([](Scene&) {
        auto* d = FindObjectOfType<DrawEnt>();
        d->scoreSheet = nullptr;
        d->refByBall = nullptr;
        if (Transform* p = d->allPlanetEntObjects->transform()->Find("P07")) p->gameObject()->setName("Gone");
    }));
    loop->step(30);
    EXPECT_FALSE(draw->ready());
    EXPECT_FALSE(draw->enabled());
    EXPECT_EQ(log.count("[DrawEnt] Missing in the scene"), 1);
    EXPECT_TRUE(log.contains("planet P07"));
    EXPECT_TRUE(log.contains("the theta ball of sphere B"));
    EXPECT_TRUE(log.contains("the score sheet"));
    gm->SongClicked();
    gm->P_clicked();
    loop->step(10);
    EXPECT_FALSE(Pilot::isMoving);
}

// Whichever planets the start lights, the visitor on the platform hears them and reads their
// names: each planet alone lit sounds above the specks' hum, and its name, the note it stands
// for, is at least 11 pixels high in the view.
TEST_F(EntDrawing, EveryPlanetLitAloneIsHeardAndNamedFromThePlatform) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto heard = [&](int lit) {
        draw->planetWasOn.fill(false);
        draw->planetIsOn.fill(false);
        if (lit >= 0) draw->planetWasOn[static_cast<std::size_t>(lit)] = draw->planetIsOn[static_cast<std::size_t>(lit)] = true;
        Pilot::forceRedraw = true;
        loop->step(2);
        audio->StartCapture();
        loop->step(15);
        const std::vector<float> s = audio->TakeCapture();
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, s.size())));
    };
    const double specks = heard(-1);
    Camera* cam = Camera::main();
    ASSERT_TRUE(cam);
    static const char* names[12] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    for (int i = 0; i < DrawEnt::kPlanets; ++i) {
        EXPECT_GT(heard(i), 2 * specks + 1e-4) << "planet " << i << " lit alone is not heard from the platform";
        Transform* name = draw->planetEntNotes[static_cast<std::size_t>(i)]->transform()->Find("Name");
        ASSERT_TRUE(name) << i;
        auto* text = name->gameObject()->GetComponent<TextMesh>();
        ASSERT_TRUE(text) << i;
        EXPECT_EQ(text->text(), names[i % 12]) << i;
        const float high = text->textSize().y * name->lossyScale().y;
        const float distance = glm::length(name->position() - cam->transform()->position());
        const float pixels = high / (2 * distance * std::tan(cam->fieldOfView * Mathf::Deg2Rad / 2)) * 720;
        EXPECT_GE(pixels, 11) << "the name of planet " << i;
    }
}
