// The pitch-class ring widget: its build, scale sets and lines, ring markers, ball sizes,
// the active set of the pi room, the recap path with its pulse, and the oscillator.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/render/text_mesh.hpp"
#include "ostrel_fixture.hpp"
#include "room_fixture.hpp"

using engine::Vector3;
using Orbifold::MiniOstrel;
using ostrel_test::Ostrel;

namespace {
// Compares by component with a tolerance of a thousandth, as the ring positions come from
// trigonometry in floats.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}
}  // namespace

// Checks the built ring as a whole: places, names, layers, sizes and depth order, then that a
// rebuild replaces all of it.
TEST(MiniOstrel, BuildsTwelveBallsClockwiseFromTheTopFittedToThePanel) {
    Ostrel o({.panel = true});
    MiniOstrel& w = *o.w;
    ASSERT_TRUE(w.IsBuilt());
    EXPECT_FLOAT_EQ(w.EffectiveRadius(), 36.0f);
    const int layer = engine::LayerMask::NameToLayer("OstrelBalls");
    // The ball checks below compare against this number, so the test stops here if the layer name
    // does not resolve to 8 or above.
    ASSERT_GE(layer, 8);
    // Twelve steps of 30 degrees clockwise from the top at radius 36: 0 is up, 3 is right, 6 is
    // down and 9 is left.
    ExpectNear(o.Ball(0)->transform()->localPosition(), {0, 36, -2});
    ExpectNear(o.Ball(3)->transform()->localPosition(), {36, 0, -2});
    ExpectNear(o.Ball(6)->transform()->localPosition(), {0, -36, -2});
    ExpectNear(o.Ball(9)->transform()->localPosition(), {-36, 0, -2});
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(o.Ball(i)->name(), "Ball_" + std::to_string(i));
        EXPECT_EQ(o.Ball(i)->layer(), layer);
        EXPECT_EQ(o.Ball(i)->transform()->parent(), w.transform());
        EXPECT_FLOAT_EQ(o.BallScale(i), 12.0f);
        EXPECT_TRUE(o.Ball(i)->GetComponent<engine::SphereCollider>()->enabled());
        EXPECT_EQ(w.GrayBall(i)->name(), "GrayBall_" + std::to_string(i));
        EXPECT_EQ(w.GrayBall(i)->layer(), layer);
        EXPECT_FALSE(w.GrayBall(i)->activeSelf());
        // Grey balls lie 0.2 away in depth from the coloured ones at -2, so the two sets do not
        // share a plane.
        EXPECT_NEAR(w.GrayBall(i)->transform()->localPosition().z, -1.8f, 1e-4f);
        engine::TextMesh* label = w.LabelText(i);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->gameObject()->name(), "Label_" + std::to_string(i));
        EXPECT_EQ(label->text(), std::to_string(i));
        EXPECT_FLOAT_EQ(label->fontSize, 120.0f);
        // Labels stand a tenth further out than the balls: for 0 that is a height of 36 * 1.1 =
        // 39.6.
        ExpectNear(label->transform()->localPosition(), {w.Position(i).x * 1.1f, w.Position(i).y * 1.1f, -3});
    }
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(w.Ring(k), nullptr);
        EXPECT_EQ(w.Ring(k)->name(), "Ring_" + std::to_string(k));
        EXPECT_FALSE(w.Ring(k)->activeSelf());
        // Half as large again as a ball: 12 * 1.5 = 18.
        EXPECT_FLOAT_EQ(w.Ring(k)->transform()->localScale().x, 18.0f);
    }
    // No scale set: the twelve-sided polygon.
    ASSERT_EQ(w.ScaleLines().size(), 12u);
    // The last line runs from 11 back to 0 and closes the polygon.
    ExpectNear(w.ScaleLines()[11]->GetPosition(0), w.Position(11));
    ExpectNear(w.ScaleLines()[11]->GetPosition(1), w.Position(0));

    // The radius field holds without fitting; a rebuild makes everything anew.
    w.AddPathPoint(2, {1, 0, 0, 1});
    // A second point makes one segment and a flashing note, so the rebuild has path state to drop.
    w.AddPathPoint(5, {1, 0, 0, 1});
    w.autoFitToPanel = false;
    w.radius = 10;
    // Kept to tell old from new: after the rebuild the accessor must return another object.
    engine::GameObject* before = o.Ball(0);
    w.Rebuild();
    EXPECT_FLOAT_EQ(w.EffectiveRadius(), 10.0f);
    EXPECT_NE(o.Ball(0), before);
    ExpectNear(o.Ball(0)->transform()->localPosition(), {0, 10, -2});
    EXPECT_EQ(w.PathSegmentCount(), 0);
    EXPECT_EQ(w.FlashPitchClass(), -1);
    o.loop.step();
    // Coloured balls, grey balls and labels make 36, with 4 rings and 12 lines: 52 in all. The
    // count is taken a step after the rebuild, and a leftover of the first build would raise it.
    EXPECT_EQ(w.transform()->childCount(), 12 * 3 + 4 + 12);
}

// One widget goes through sets of one, two and seven entries and then none, so each stage also
// checks that the stage before was undone.
TEST(MiniOstrel, ScaleSetsGreyTheOutsideAndCloseTheirPolygon) {
    Ostrel o;
    MiniOstrel& w = *o.w;
    auto set = std::make_shared<std::vector<bool>>(12, false);
    (*set)[4] = true;
    w.SetScaleSet(set);
    // A single member has no second corner to draw to, so no line shows.
    for (auto& l : w.ScaleLines()) EXPECT_FALSE(l->gameObject()->activeSelf());
    EXPECT_TRUE(o.Shown(o.Ball(4)));
    EXPECT_FALSE(o.Shown(o.Ball(5)));
    EXPECT_TRUE(o.Shown(w.GrayBall(5)));
    EXPECT_FALSE(o.Shown(w.GrayBall(4)));
    // The label of a pitch class outside the set is dimmed to 0.35, while a member's keeps full
    // brightness.
    EXPECT_NEAR(w.LabelText(5)->color.r, 0.35f, 1e-6f);
    EXPECT_EQ(w.LabelText(4)->color.r, 1.0f);

    // The caller's later change shows at the next redraw: two members, a line each way.
    (*set)[9] = true;
    // The widget shares the caller's vector rather than a copy of it, and this call makes it read
    // the vector again. Without a redraw the new member 9 would not show.
    w.SetScaleLinesEnabled(true);
    int shown = 0;
    for (auto& l : w.ScaleLines()) shown += l->gameObject()->activeSelf();
    EXPECT_EQ(shown, 2);
    // With the members 4 and 9 the polygon is 4 to 9 and back from 9 to 4. The other ten lines
    // stay in the pool, hidden.
    ExpectNear(w.ScaleLines()[0]->GetPosition(0), w.Position(4));
    ExpectNear(w.ScaleLines()[1]->GetPosition(0), w.Position(9));
    ExpectNear(w.ScaleLines()[1]->GetPosition(1), w.Position(4));
    EXPECT_EQ(w.ScaleLines().size(), 12u);  // pooled: never more than the largest polygon

    // The widget keeps the set alive when the caller lets go of it.
    set.reset();
    // The redraw reads the set again after the caller's pointer is gone, so the widget needs its
    // own share of the ownership.
    w.SetScaleLinesEnabled(true);
    EXPECT_TRUE(o.Shown(o.Ball(9)));

    // A short set: everything past its end is outside.
    w.SetScaleSet(std::make_shared<std::vector<bool>>(7, true));
    // Seven entries cover 0 to 6. The pitch classes 7 to 11 have no entry and must count as
    // outside without being read.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(o.Shown(w.GrayBall(i)), i >= 7) << i;
    w.SetScaleLinesEnabled(false);
    for (auto& l : w.ScaleLines()) EXPECT_FALSE(l->gameObject()->activeSelf());
    w.ClearScaleSet();
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(o.Shown(o.Ball(i)) && !o.Shown(w.GrayBall(i))) << i;
}

// The cases share one widget, so a ring left over from a longer chord would show up as a failure
// in a shorter one.
TEST(MiniOstrel, RingsStandOnTheNotesOfAChord) {
    Ostrel o;
    MiniOstrel& w = *o.w;
    struct Case {
        std::vector<int> notes;
        std::vector<int> at;  // pitch class under each shown ring
    };
    // 60, 64 and 67 reduce to 0, 4 and 7. The note -1 has to wrap to 11, where a plain C++
    // remainder would stay at -1. Of six notes only the first four get a ring, and an empty chord
    // hides all four.
    const Case cases[] = {{{60, 64, 67}, {0, 4, 7}}, {{-1}, {11}}, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4}}, {{}, {}}};
    for (const Case& c : cases) {
        w.SetCurrentNotes(c.notes);
        for (int k = 0; k < 4; ++k) {
            const bool shown = k < int(c.at.size());
            EXPECT_EQ(w.Ring(k)->activeSelf(), shown) << k;
            if (shown) ExpectNear(w.Ring(k)->transform()->localPosition(), w.Position(c.at[k]) + Vector3(0, 0, -0.5f));
        }
    }
}

// Follows one ball size, 12, through the factors for root, hover and weight, each checked right
// after the call and without a frame step.
TEST(MiniOstrel, RootHoverAndWeightsSizeTheBalls) {
    Ostrel o;
    MiniOstrel& w = *o.w;
    std::vector<int> clicks;
    w.OnBallClick(2);  // no subscriber: nothing
    EXPECT_EQ(w.SelectedRoot(), -1);
    w.OnRootSelected.add([&](int pc) { clicks.push_back(pc); });
    w.OnBallClick(2);
    EXPECT_EQ(clicks, std::vector<int>{2});
    EXPECT_EQ(w.SelectedRoot(), -1);  // the widget does not mark the root itself

    w.SetSelectedRoot(2);
    w.OnBallHoverEnter(2);
    // Being the root outranks being hovered: the ball is 12 * 1.5 = 18, not 12 * 1.3 = 15.6, and
    // the factors do not multiply.
    EXPECT_FLOAT_EQ(o.BallScale(2), 18.0f);
    w.OnBallHoverEnter(4);
    EXPECT_FLOAT_EQ(o.BallScale(4), 12.0f * 1.3f);
    // An exit that names another ball than the hovered one is ignored. Otherwise a late exit from
    // 2 would clear the hover that has already gone on to 4.
    w.OnBallHoverExit(2);  // not the hovered one
    EXPECT_EQ(w.HoveredBall(), 4);
    w.OnBallHoverExit(4);
    EXPECT_FLOAT_EQ(o.BallScale(4), 12.0f);
    w.SetSelectedRoot(-1);
    EXPECT_FLOAT_EQ(o.BallScale(2), 12.0f);

    w.SetBallWeight(5, 0);
    // The weight 0 is raised to the floor of 0.3, so a ball never shrinks to nothing.
    EXPECT_FLOAT_EQ(w.BallWeight(5), 0.3f);
    EXPECT_FLOAT_EQ(o.BallScale(5), 0.3f * 12.0f);
    w.SetSelectedRoot(5);
    // Weight and root factor do multiply: 0.3 * 12 * 1.5 = 5.4.
    EXPECT_FLOAT_EQ(o.BallScale(5), 0.3f * 12.0f * 1.5f);
    // 12 is one past the last pitch class. The setter must leave the weights alone and the getter
    // answers null.
    w.SetBallWeight(12, 4);  // ignored
    EXPECT_EQ(w.GetColorBall(12), nullptr);
    EXPECT_EQ(MiniOstrel::InitBallWeights()[11], 1.0f);
}

TEST(MiniOstrel, AnActiveSetGivenBeforeTheBuildHidesUnreachedPitchClasses) {
    // The set is given before the first frame, when no balls exist yet, so the widget has to keep
    // it and apply it once they are built.
    Ostrel o({.before = [](MiniOstrel& w) { w.SetActiveSet(std::vector<int>{0, 2, 4, 5, 7, 9, 11}); }});
    MiniOstrel& w = *o.w;
    for (int pc : {1, 3, 6, 8, 10}) {
        EXPECT_FALSE(o.Shown(o.Ball(pc))) << pc;
        EXPECT_FALSE(w.LabelText(pc)->gameObject()->activeSelf()) << pc;
    }
    EXPECT_TRUE(o.Shown(o.Ball(11)));
    // Labels count places within the set, not pitch classes: 11 is the seventh entry, index 6.
    EXPECT_EQ(w.LabelText(11)->text(), "6");
    w.SetActiveSet(std::vector<int>{0, 0});
    // With 0 listed twice the later place wins, so its label reads 1 instead of 0.
    EXPECT_EQ(w.LabelText(0)->text(), "1");
    EXPECT_FALSE(o.Shown(o.Ball(2)));
    // Applying the visuals shows the in-scale balls again.
    w.SetScaleLinesEnabled(true);
    // Ball 2 is not in the active set {0, 0}, yet it shows again: with no scale set every ball is
    // in scale, and the redraw does not apply the active set.
    EXPECT_TRUE(o.Shown(o.Ball(2)));

    struct Digit {
        int idx;
        const char* text;
    };
    // Ten and eleven become letters to stay one character wide; from 12 on the plain decimal
    // number returns.
    for (Digit d : {Digit{9, "9"}, Digit{10, "a"}, Digit{11, "b"}, Digit{12, "12"}})
        EXPECT_EQ(MiniOstrel::BaseNDigit(d.idx), d.text);
}

// Starts without a frame so that a point can arrive before the balls exist, then follows the path
// from drawing to pulse, reset and reuse.
TEST(MiniOstrel, RecapPathSegmentsAndThePulseOfTheLastNote) {
    Ostrel o({.start = false});
    MiniOstrel& w = *o.w;
    w.AddPathPoint(1, {1, 0, 0, 1});  // before the build: forgotten
    o.loop.step();
    w.SetSegmentColoring(true);
    // Three points after the build make two segments. Had the early point 1 been kept, there would
    // be three.
    w.AddPathPoint(3, {1, 0, 0, 1});
    w.AddPathPoint(3, {0, 1, 0, 1});
    w.AddPathPoint(8, {0, 0, 1, 1});
    ASSERT_EQ(w.PathSegmentCount(), 2);
    const auto& seg = w.PathSegments();
    EXPECT_EQ(seg[0]->gameObject()->name(), "RecapPathSeg");
    // The note 3 repeated gives a segment of zero length instead of being skipped, so the segments
    // keep in step with the notes.
    ExpectNear(seg[0]->GetPosition(0), seg[0]->GetPosition(1));
    ExpectNear(seg[1]->GetPosition(0), w.Position(3));
    ExpectNear(seg[1]->GetPosition(1), w.Position(8));
    // A segment takes the colour of the point it leads to: the one from 3 to 8 is blue, and the
    // one before it green.
    EXPECT_EQ(seg[1]->startColor().b, 1.0f);
    EXPECT_EQ(w.FlashPitchClass(), 8);

    float lo = 1e9f, hi = 0;
    // One second of frames at 1/60 is enough to meet both ends of the pulse, which swings 0.4
    // either side of the normal size. The tolerance of 0.03 allows for frames that miss the exact
    // peak.
    for (int f = 0; f < 60; ++f) {
        o.loop.step();
        const float s = o.BallScale(8) / 12.0f;
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        // Only the last note pulses; the earlier one must hold its size in each frame.
        EXPECT_NEAR(o.BallScale(3), 12.0f, 1e-5f);
    }
    EXPECT_NEAR(lo, 0.6f, 0.03f);
    EXPECT_NEAR(hi, 1.4f, 0.03f);

    // Reset hides the path and restores the ball; the pool is reused afterwards.
    w.ResetPath();
    // The size is back at once, without waiting for a frame.
    EXPECT_FLOAT_EQ(o.BallScale(8), 12.0f);
    EXPECT_FALSE(seg[0]->gameObject()->activeSelf());
    w.SetSegmentColoring(false);
    w.AddPathPoint(0, {1, 1, 1, 1});
    w.AddPathPoint(6, {1, 1, 1, 1});
    // Two points need one segment only, but the list still holds both pooled lines. This is the
    // pool's size, not the length of the path.
    EXPECT_EQ(w.PathSegments().size(), 2u);
    EXPECT_EQ(w.PathSegments()[0]->startColor().g, 1.0f);  // kept its colour from before (green)
    EXPECT_EQ(w.PathSegments()[0]->startColor().r, 0.0f);
}

// Runs the widget in a real room with just a ring template set, so the rings must work without
// ball, line or grey templates.
TEST(MiniOstrel, FollowsTheNavigatorsMoves) {
    MiniOstrel* w = nullptr;
    orbifold_test::Room room({.renderer = false, .extra = [&](orbifold_test::Room&) {
                                  engine::GameObject* t = engine::GameObject::Create("RingTemplate");
                                  // The template itself stays hidden, so what the test sees active
                                  // are the widget's own rings.
                                  t->SetActive(false);
                                  w = engine::GameObject::Create("StateRing")->AddComponent<MiniOstrel>();
                                  w->ringPrefab = t;
                              }});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->Ring(0)->activeSelf());  // no placement at subscription
    room.nav->TryMove(1, +1);
    // The navigator has to finish its glide before the current state is read, and the two further
    // frames let the widget catch up.
    room.Settle();
    room.loop.step(2);
    const std::vector<int>& notes = room.db->GetState(room.nav->CurrentStateId)->notes;
    ASSERT_EQ(notes.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_TRUE(w->Ring(k)->activeSelf());
        // Ring k stands on voice k, so the order of the notes in the state matters here.
        ExpectNear(w->Ring(k)->transform()->localPosition(), w->Position(notes[k]) + Vector3(0, 0, -0.5f));
    }
}

TEST(VerticalOscillator, SweepsBetweenItsHeightsAndRestsAtTheBottomWhenStopped) {
    engine::TestLoop loop(0.05f);
    Orbifold::VerticalOscillator* v = nullptr;
    loop.start({{"Osc", [&](engine::Scene&) {
                     engine::GameObject* go = engine::GameObject::Create("Sphere");
                     go->transform()->setPosition({3, 0, 4});
                     v = go->AddComponent<Orbifold::VerticalOscillator>();
                 }}});
    loop.runFor(1.0);
    const float t = engine::Time::time();
    // A triangle wave from 35 up to 45 and back, two seconds each way. After about one second t *
    // 0.5 is near 0.5 and the height near 40; past two seconds the second branch mirrors the way
    // down.
    EXPECT_NEAR(v->CurrentY(), 35.0f + 10.0f * (t * 0.5f <= 1 ? t * 0.5f : 2 - t * 0.5f), 1e-3f);
    // The oscillator moves the object in height only and must leave x and z where the scene put
    // them.
    EXPECT_NEAR(v->transform()->position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(v->transform()->position().z, 4.0f, 1e-5f);
    // A negative multiplier counts as stopped: on the next step the sphere is at the lowest height
    // instead of running backwards.
    v->SetSpeedMultiplier(-2);
    loop.step();
    EXPECT_FLOAT_EQ(v->CurrentY(), 35.0f);
    EXPECT_FLOAT_EQ(v->transform()->position().y, 35.0f);
}
