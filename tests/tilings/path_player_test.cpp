// The path player over the generated tiling: the walk of the ball, scheduled and past starts,
// loops and chains on the audio clock (measured to the sample in the mixer's capture), the
// timing grid it gives new voices, the stall detector, and its stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "playback_fixture.hpp"
#include "rooms/tilings/penrose/playback/sound_sets.hpp"
#include "support/temp_folder.hpp"

using namespace playbacktest;
using engine::Ref;

namespace {

// Each test gives simultaneous players different tour keys, so that the host's recorded calls,
// which carry the key as text such as star1/B, can be told apart per player.
const TourKey kStar1B{1, Ring::B};
const TourKey kStar4D{4, Ring::D};
const TourKey kStar2C{2, Ring::C};
// One step of the test loop in seconds. It serves as the tolerance wherever an event can be seen
// no sooner than the next frame.
constexpr double kFrame = 1.0 / 60;

std::vector<std::string> Path(int n) {
    // Keeps the first n elements of the ten-element star1/B tour. An n above 10 would pad the path
    // with empty names, so callers stay at 10 or below.
    std::vector<std::string> p = TourElements(1, Ring::B);
    p.resize(static_cast<std::size_t>(n));
    return p;
}

}  // namespace

// The expected position is computed here independently from the elapsed time and compared on each
// frame, so an error in the player's step index, rest or easing shows up at the moment it happens.
TEST(PathPlayer, WalksTenElementsOverAFiveSecondClipRestingHalfEachStepThenGlidingEased) {
    PlaybackRoom room;
    const std::vector<std::string> path = TourElements(1, Ring::B);
    ASSERT_EQ(path.size(), 10u);
    GameObject* follower = room.Ball("Follower1");
    // No start time is given, so the pass begins at once. Ten elements over 5 s make steps of 0.5
    // s.
    Ref<RizezOvoridoPathPlayer> player = room.Play(Constant(0.1f, 5.0), kStar1B, path, std::nullopt, follower);
    EXPECT_TRUE(follower->activeSelf());   // an immediate start shows the follower at once
    const double start = player->StartDsp();
    EXPECT_DOUBLE_EQ(player->StepDuration(), 0.5);
    int rests = 0, glides = 0;
    while (player.get()) {
        room.loop.step();
        // The step just taken may have ended the pass and destroyed the player, which empties the
        // Ref, so it is tested again before use.
        if (!player.get()) break;
        const double e = player->Elapsed();
        // Held at 9 because an elapsed time of 5.0 s would give index 10, past the last element.
        const int s = std::min(9, static_cast<int>(std::floor(e / 0.5)));
        const double local = e - 0.5 * s;
        Vector3 expected = room.Anchor(path[static_cast<std::size_t>(s)]);
        // The last element has no successor to glide to, so the ball rests there for its whole
        // step.
        if (s < 9 && local >= 0.25) {
            const double c = (local - 0.25) / 0.25;
            // Smoothstep easing from this anchor to the next. At 0.375 s the step is 0, c is 0.5
            // and the ball is halfway; at 0.3125 s c is 0.25 and it has covered only about 16 % of
            // the way.
            expected += static_cast<float>(c * c * (3 - 2 * c)) * (room.Anchor(path[static_cast<std::size_t>(s) + 1]) - expected);
            ++glides;
        } else {
            ++rests;
        }
        ASSERT_NEAR(engine::Distance(follower->transform()->position(), expected), 0, 1e-4) << "at " << e;
        // The follower carries no source: the holder, with the sound, rides on it.
        ASSERT_NEAR(engine::Distance(player->transform()->position(), expected), 0, 1e-4);
    }
    // About 300 frames fall in 5 s: nine glides of 15 frames make 135, and the remaining 165 are
    // rests. The limits sit a little below, to allow for frames lost at either end.
    EXPECT_GT(rests, 150);
    EXPECT_GT(glides, 130);
    ASSERT_EQ(room.host->setAt.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        // The first ten recorded calls must be the ten elements in order, so a repeated or skipped
        // element, or another call in between, fails here.
        EXPECT_EQ(room.host->calls[i], "set star1/B " + path[i]);
        // An element is lit on the first frame at or after its boundary, never before it and at
        // most one frame late.
        EXPECT_GE(room.host->setAt[i] - start, 0.5 * static_cast<double>(i) - 1e-9);
        EXPECT_LT(room.host->setAt[i] - start, 0.5 * static_cast<double>(i) + kFrame + 1e-9);
    }
    // The pass ends with its trail left to fade, the lighting released and the follower back.
    const std::vector<std::string> tail(room.host->calls.end() - 3, room.host->calls.end());
    // Compared as a whole list, so the order counts too: trail, then lighting, then follower.
    EXPECT_EQ(tail, (std::vector<std::string>{"adopt 2.50", "clear star1/B", "release Follower1"}));
    EXPECT_FALSE(follower->activeSelf());
}

TEST(PathPlayer, AStartAheadHidesTheBallOnItsFirstElementAndAPastStartShowsItAtOnceFurtherOn) {
    PlaybackRoom room;
    const std::vector<std::string> path = TourElements(1, Ring::B);
    // No follower is passed, so the player moves a carrier copy of its own, reached through
    // Carrier().
    Ref<RizezOvoridoPathPlayer> ahead = room.Play(Constant(0.1f, 5.0), kStar1B, path, PlaybackRoom::Dsp() + 1.0);
    GameObject* copy = ahead->Carrier();
    auto* renderer = copy->GetComponent<engine::MeshRenderer>();
    // 0.9 s of the 1 s wait. The 0.2 s run further down then ends about 0.1 s into the first step
    // of 0.5 s.
    room.loop.runFor(0.9);
    EXPECT_FALSE(ahead->IsRevealed());
    EXPECT_FALSE(renderer->enabled());
    EXPECT_NEAR(engine::Distance(copy->transform()->position(), room.Anchor(path[0])), 0, 1e-4);
    EXPECT_EQ(ahead->Trail(), nullptr);
    EXPECT_EQ(room.host->Count("set "), 0);
    room.loop.runFor(0.2);
    EXPECT_TRUE(ahead->IsRevealed());
    EXPECT_TRUE(renderer->enabled());
    ASSERT_NE(ahead->Trail(), nullptr);
    EXPECT_EQ(ahead->Trail()->gameObject()->name(), "BallTrail");
    EXPECT_EQ(room.host->calls.front(), "set star1/B " + path[0]);
    // A carrier copy gets the fallback point light.
    auto* light = copy->GetComponent<engine::Light>();
    ASSERT_NE(light, nullptr);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f);
    EXPECT_FLOAT_EQ(light->range, 1.26f);

    // 0.3 s in the past, with steps of 0.25 s: the ball is shown on the second element.
    room.host->calls.clear();
    // The first player is still walking and goes on adding star1/B calls, so the counts below name
    // star4/D.
    Ref<RizezOvoridoPathPlayer> late = room.Play(Constant(0.1f, 2.5), kStar4D, TourElements(4, Ring::D),
                                                 PlaybackRoom::Dsp() - 0.3);
    room.loop.step();
    EXPECT_TRUE(late->IsRevealed());
    // 0.3 / 0.25 is 1.2, so the index is 1 and the display, which counts from one, reads 2. The
    // frame stepped above brings the time to about 0.32 s, still short of the third element at 0.5
    // s.
    EXPECT_EQ(late->CurrentStepDisplay(), 2);
    // One call in all, and it is for 4D2: the element already passed is not lit belatedly.
    EXPECT_EQ(room.host->Count("set star4/D"), 1);
    EXPECT_EQ(room.host->Count("set star4/D 4D2"), 1);
}

TEST(PathPlayer, LoopPassesFollowOnAlternatingSourcesOnTheirExactSampleWithNoGapOrOverlap) {
    PlaybackRoom room;
    room.StartCapture();
    // 0.1234 s is about 7.4 loop steps, so a pass started on a frame tick instead of on the audio
    // clock would miss its sample.
    const double start = PlaybackRoom::Dsp() + 0.1234;
    const double d = 0.4;
    Ref<RizezOvoridoPathPlayer> p = room.Play(Constant(0.5f, d), kStar1B, Path(4), start);
    p->loopEnabled = true;
    std::vector<engine::AudioSource*> sources;
    double lastStart = -1;
    while (p.get()) {
        room.loop.step();
        if (!p.get()) break;
        // Each pass has its own start time, so a changed StartDsp marks a new pass. The initial -1
        // makes the first one count as well.
        if (p->StartDsp() != lastStart) {
            lastStart = p->StartDsp();
            sources.push_back(p->ActiveSource());
        }
        // Off during the third pass, 0.1 s before its end: its loop pass is withdrawn.
        if (sources.size() == 3 && p->Elapsed() >= d - 0.1) p->loopEnabled = false;
    }
    ASSERT_EQ(sources.size(), 3u);
    // Two sources take turns, so the next pass can be scheduled on one while the other is still
    // sounding; the third pass is back on the first.
    EXPECT_NE(sources[0], sources[1]);
    EXPECT_EQ(sources[0], sources[2]);
    const std::vector<float> out = room.TakeLeft();
    // At turns a clock time into an index of the capture, so the checks below are exact to the
    // sample.
    const long s0 = room.At(start), end = room.At(start + 3 * d);
    // Guards the indexing below, which reads ten frames past the end.
    ASSERT_LT(end + 10, static_cast<long>(out.size()));
    EXPECT_EQ(out[static_cast<std::size_t>(s0 - 1)], 0.0f);
    // Every frame of the passes sounds once: 0.5, never 0 (a gap) nor 1 (an overlap), up to the fade.
    const long fadeFrom = room.At(start + 3 * d - 0.05);
    // Stops 0.05 s before the end, which leaves 0.02 s of margin ahead of the 0.03 s fade.
    for (long i = s0; i < fadeFrom; ++i)
        ASSERT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(i)]), 0.5f) << "frame " << i - s0;
    // 0.4 s at 48,000 frames a second.
    EXPECT_EQ(room.At(start + d) - s0, 19200);
    // The last pass fades out over its last 0.03 s and stops at its end.
    EXPECT_LT(out[static_cast<std::size_t>(end - 1)], 0.4f);
    EXPECT_GT(out[static_cast<std::size_t>(end - 1)], 0.0f);
    for (long i = end; i < end + 10; ++i) EXPECT_EQ(out[static_cast<std::size_t>(i)], 0.0f);
}

// Two players run side by side. One is switched off 0.1 s before its end and stops there; the
// other is switched off with at most 0.04 s left, when the next pass is already settled, and plays
// once more.
TEST(PathPlayer, TheLoopFollowsItsSwitchUntilFiftyMillisecondsBeforeTheEnd) {
    PlaybackRoom room;
    const double d = 0.5;
    Ref<RizezOvoridoPathPlayer> early = room.Play(Constant(0.2f, d), kStar1B, Path(5));
    Ref<RizezOvoridoPathPlayer> late = room.Play(Constant(0.2f, d), kStar4D, {"4D1", "4D2"});
    early->loopEnabled = late->loopEnabled = true;
    bool earlyOff = false, lateOff = false;
    // 200 steps are about 3.3 s, well over the two passes of 0.5 s expected at most, so a player
    // that never stops fails the checks below instead of hanging the test.
    for (int i = 0; i < 200 && (early.get() || late.get()); ++i) {
        room.loop.step();
        // Elapsed starts again with each pass, so the flag limits the switching off to the first
        // time the mark is reached.
        if (early.get() && !earlyOff && early->Elapsed() >= d - 0.1) early->loopEnabled = false, earlyOff = true;
        if (late.get() && !lateOff && late->Elapsed() >= d - 0.04) late->loopEnabled = false, lateOff = true;
    }
    EXPECT_FALSE(early.get());
    EXPECT_FALSE(late.get());
    // The first element is lit once per pass, so its count is the number of passes.
    EXPECT_EQ(room.host->Count("set star1/B 1B1"), 1);   // one pass
    EXPECT_EQ(room.host->Count("set star4/D 4D1"), 2);   // one more
}

TEST(PathPlayer, AChainHopsGaplesslyOnItsExactSamplesThenFadesAndStopsKeepingItsTrail) {
    PlaybackRoom room;
    room.StartCapture();
    const double start = PlaybackRoom::Dsp() + 0.2;
    Ref<RizezOvoridoPathPlayer> p = room.Play(Constant(0.5f, 0.3), kStar1B, Path(3), start);
    // What the provider hands over for one further tour.
    struct Hop {
        std::shared_ptr<engine::AudioClip> clip;
        TourKey key;
        std::vector<std::string> path;
    };
    // Each level is half the one before, from 0.5 to 0.25 to 0.125, so a captured sample tells
    // which tour it belongs to. The lengths 0.3, 0.5 and 0.35 s put the hops at 0.3 and 0.8 s and
    // the end at 1.15 s.
    const std::vector<Hop> hops{{Constant(0.25f, 0.5), kStar4D, TourElements(4, Ring::D)},
                                {Constant(0.125f, 0.35), kStar2C, TourElements(2, Ring::C)}};
    std::size_t asked = 0;
    // True accepts the tour written into next; false ends the chain. The lambda refers to hops and
    // asked, which must outlive the player; the loop below runs until it is gone.
    p->chainProvider = [&](RizezOvoridoPathPlayer&, RizezOvoridoPathPlayer::ChainPass& next) {
        // Counted before the comparison, so the refusal counts too and asked ends at 3. The hop in
        // use is therefore at asked - 1.
        if (asked++ >= hops.size()) return false;
        const Hop& h = hops[asked - 1];
        next.clip = h.clip;
        next.volume = 1;
        next.spatialBlend = 0;
        next.path = h.path;
        next.key = h.key;
        return true;
    };
    EXPECT_TRUE(p->IsChain());
    std::vector<engine::AudioSource*> sources;
    std::vector<TourKey> keys;
    while (p.get()) {
        room.loop.step();
        // The three tours have different keys, so a changed key marks a hop, and the source is
        // noted with it.
        if (p.get() && (keys.empty() || keys.back() != p->CurrentTourKey())) {
            keys.push_back(p->CurrentTourKey());
            sources.push_back(p->ActiveSource());
        }
    }
    EXPECT_EQ(asked, 3u);   // asked once per pass; the third answer is a refusal
    ASSERT_EQ(keys, (std::vector<TourKey>{kStar1B, kStar4D, kStar2C}));
    EXPECT_NE(sources[0], sources[1]);
    EXPECT_EQ(sources[0], sources[2]);
    EXPECT_EQ(room.host->Count("advanced star1/B star4/D"), 1);
    EXPECT_EQ(room.host->Count("advanced star4/D star2/C"), 1);
    EXPECT_GE(room.host->Count("adopt"), 1);
    // There is no follower to give back here, so clearing the lighting is the last call.
    EXPECT_EQ(room.host->calls.back(), "clear star2/C");

    // Runs the capture a little past the end, so that the sample at index end exists.
    room.loop.step(3);
    const std::vector<float> out = room.TakeLeft();
    const long a = room.At(start), b = room.At(start + 0.3), c = room.At(start + 0.8), end = room.At(start + 1.15);
    EXPECT_EQ(out[static_cast<std::size_t>(a - 1)], 0.0f);
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(a)]), 0.5f);
    // The last sample of one tour and the first of the next are neighbours, so a hop that is off
    // by a single sample fails one of these pairs.
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(b - 1)]), 0.5f);
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(b)]), 0.25f);
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(c - 1)]), 0.25f);
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(c)]), 0.125f);
    // The refused chain fades over its last 0.03 s: the final 10 ms sound below 60 %.
    double tailSum = 0;
    for (long i = end - 480; i < end; ++i) tailSum += AtSetLevel(out[static_cast<std::size_t>(i)]);
    // Without a fade the mean would be 0.125; the limit is 0.075. The sum must still be above
    // zero, which rules out a sound cut off before its end.
    EXPECT_LT(tailSum / 480, 0.6 * 0.125);
    EXPECT_GT(tailSum, 0);
    EXPECT_EQ(out[static_cast<std::size_t>(end)], 0.0f);
}

// A voice that needs some lead cannot use a boundary nearer than that. When less than the lead is
// left of the current tour, the search must go on into the tour already chosen to follow.
TEST(PathPlayer, TheNextStepOfAChainEndingWithinTheLeadIsAStepOfTheDecidedNextTour) {
    PlaybackRoom room;
    Ref<RizezOvoridoPathPlayer> p = room.Play(Constant(0.1f, 0.5), kStar1B, Path(5));   // steps of 0.1 s
    p->chainProvider = [&](RizezOvoridoPathPlayer&, RizezOvoridoPathPlayer::ChainPass& next) {
        next.clip = Constant(0.1f, 0.9);   // three elements: steps of 0.3 s
        next.path = {"4D1", "4D2", "4D3"};
        next.key = kStar4D;
        return true;
    };
    // Before the decision the grid is the tour's own.
    room.loop.step(3);
    const double now = PlaybackRoom::Dsp(), start = p->StartDsp();
    // The first grid point at least 0.05 s ahead. At 0.05 s into the pass the quotient is 1 and
    // the answer is start + 0.1; taking off 1e-9 keeps rounding from pushing it on to start + 0.2.
    const double own = start + 0.1 * std::ceil((now + 0.05 - start) / 0.1 - 1e-9);
    EXPECT_NEAR(p->NextStepBoundaryDsp(0.05), own, 1e-9);
    EXPECT_NEAR(p->NextTourStartDsp(0.05), start + 0.5, 1e-9);
    bool checked = false;
    while (p.get() && p->CurrentTourKey() == kStar1B) {
        const double left = p->EndDsp() - PlaybackRoom::Dsp();
        // The last 0.05 s span about three frames. A negative value, on a frame past the end but
        // before the hop, is left out.
        if (p->WillChain() && left >= 0 && left < 0.05) {
            // The next tour's first element begins at EndDsp, which is sooner than the lead
            // allows, so the answer is its second element, 0.9 / 3 = 0.3 s later.
            EXPECT_NEAR(p->NextStepBoundaryDsp(0.05), p->EndDsp() + 0.3, 1e-9);
            EXPECT_NEAR(p->NextTourStartDsp(0.05), p->EndDsp() + 0.9, 1e-9);
            checked = true;
        }
        room.loop.step();
    }
    // Without this the test would pass even if no frame had met the condition.
    EXPECT_TRUE(checked);
}

TEST(PathPlayer, BoundarySearchesAnswerAtOnceForAVanishingStepAndAStartLongPast) {
    PlaybackRoom room;
    // A decided next tour whose steps are at most 1e-9 s: the answer is now plus the lead.
    Ref<RizezOvoridoPathPlayer> p = room.Play(Constant(0.1f, 0.5), kStar1B, Path(5));
    p->chainProvider = [&](RizezOvoridoPathPlayer&, RizezOvoridoPathPlayer::ChainPass& next) {
        // A clip of one sample, about 2.1e-5 s, shared by 30,000 elements gives steps of about
        // 7e-10 s. Walking such a grid up to the lead would take tens of millions of rounds.
        next.clip = Constant(0.1f, 1.0 / kRate);
        next.path.assign(30000, "4D1");
        next.key = kStar4D;
        return true;
    };
    bool checked = false;
    while (p.get() && p->CurrentTourKey() == kStar1B) {
        const double now = PlaybackRoom::Dsp(), left = p->EndDsp() - now;
        if (p->WillChain() && left >= 0 && left < 0.05) {
            EXPECT_DOUBLE_EQ(p->NextStepBoundaryDsp(0.05), now + 0.05);
            checked = true;
        }
        room.loop.step();
    }
    EXPECT_TRUE(checked);

    // A start 1000.25 s ago with steps of 0.5 s: the grid is found without walking it.
    Ref<RizezOvoridoPathPlayer> old = room.Play(Constant(0.1f, 5.0), kStar2C, Path(10), PlaybackRoom::Dsp() - 1000.25);
    const double now = PlaybackRoom::Dsp();
    // Now plus the lead is 1000.30 s after the start. The next multiple of 0.5 is 1000.5, or now +
    // 0.25; the next multiple of the 5 s tour is 1005, or now + 4.75. No loop step comes between,
    // so the pass has not yet been ended.
    EXPECT_NEAR(old->NextStepBoundaryDsp(0.05), now + 0.25, 1e-6);
    EXPECT_NEAR(old->NextTourStartDsp(0.05), now + 4.75, 1e-6);
}

TEST(PathPlayer, AFrozenClockMovesEveryPlayerToTheWallClockWithOneWarningUntilItMovesOn) {
    PlaybackRoom room;
    engine::LogCapture log;
    Ref<RizezOvoridoPathPlayer> a = room.Play(Constant(0.1f, 5.0), kStar1B, Path(10));
    Ref<RizezOvoridoPathPlayer> b = room.Play(Constant(0.1f, 5.0), kStar4D, TourElements(4, Ring::D));
    room.loop.step(30);
    room.audio->FreezeClock(true);
    const double frozenElapsed = PlaybackRoom::Dsp() - a->StartDsp();
    // 12 steps are 0.2 s, still below the 0.25 s after which the clock counts as stalled.
    room.loop.step(12);
    EXPECT_FALSE(RizezOvoridoPathPlayer::AudioClockStalled());
    EXPECT_FALSE(a->OnWallClock());
    room.loop.runUntil([&] { return a->OnWallClock(); }, 20);
    // The stall is one state shared by all players, which is why b has switched as well and a
    // single warning is logged.
    EXPECT_TRUE(RizezOvoridoPathPlayer::AudioClockStalled());
    EXPECT_TRUE(b->OnWallClock());
    // No jump: the walk goes on from where the frozen clock left it.
    EXPECT_NEAR(a->Elapsed(), frozenElapsed, kFrame + 1e-6);
    const double atSwitch = a->Elapsed();
    room.loop.step(30);
    // The audio clock still stands, so these 30 steps, half a second, can come only from the wall
    // clock.
    EXPECT_NEAR(a->Elapsed() - atSwitch, 0.5, 1e-4);
    EXPECT_EQ(log.count("[RizezOvoridoPathPlayer] AUDIO CLOCK STALLED — "), 1);
    EXPECT_TRUE(log.contains("has not advanced for 0.25 s of real time"));
    EXPECT_TRUE(log.contains("The tiling has switched to wall-clock timing so it stays usable."));
    // On the wall clock the boundaries are simply now plus the lead.
    EXPECT_DOUBLE_EQ(a->NextStepBoundaryDsp(0.05), PlaybackRoom::Dsp() + 0.05);

    room.audio->FreezeClock(false);
    room.loop.step();
    EXPECT_FALSE(RizezOvoridoPathPlayer::AudioClockStalled());
    EXPECT_FALSE(a->OnWallClock());
    EXPECT_FALSE(b->OnWallClock());
}

TEST(PathPlayer, PlayersOnTheWallClockStayThereAfterTheClockJumpedBack) {
    PlaybackRoom room;
    engine::LogCapture log;
    Ref<RizezOvoridoPathPlayer> a = room.Play(Constant(0.1f, 20.0), kStar1B, Path(10));
    room.loop.step(30);
    room.audio->FreezeClock(true);
    room.loop.step(20);
    ASSERT_TRUE(a->OnWallClock());
    // Sets the clock back by one second, which puts it before the player's start, since the pass
    // had run only about half a second. Going back to this clock would make the elapsed time
    // negative.
    room.audio->SetClockFrames(room.audio->dspFrames() - kRate);
    room.audio->FreezeClock(false);
    const double before = a->Elapsed();
    room.loop.step(60);
    EXPECT_TRUE(a->OnWallClock());
    // The clock runs again, yet the walk goes on evenly on the wall clock, and the count below
    // shows that no second stall was announced.
    EXPECT_NEAR(a->Elapsed() - before, 1.0, 1e-4);
    EXPECT_EQ(log.count("AUDIO CLOCK STALLED"), 1);
}

TEST(PathPlayer, ComingBackToTheForegroundToleratesAFrozenClockForOneAndAQuarterSeconds) {
    PlaybackRoom room;
    Ref<RizezOvoridoPathPlayer> a = room.Play(Constant(0.1f, 20.0), kStar1B, Path(10));
    room.loop.step(10);
    // Sent before the clock freezes, so the longer tolerance is already in force. The two runs
    // reach 1.1 s and then 1.35 s, one on each side of the 1.25 s limit.
    engine::Engine::instance().sendApplicationFocus(true);
    room.audio->FreezeClock(true);
    room.loop.runFor(1.1);
    EXPECT_FALSE(a->OnWallClock());
    room.loop.runFor(0.25);
    EXPECT_TRUE(a->OnWallClock());
}

TEST(PathPlayer, PauseHoldsThePoseAndResumeMovesThePassLaterByThePause) {
    PlaybackRoom room;
    // A null clip with a length of its own, here 5 s, is a silent pass: it walks the path without
    // any source. Without the length, a null clip counts as missing.
    Ref<RizezOvoridoPathPlayer> a = room.Play(nullptr, kStar1B, Path(10), std::nullopt, nullptr, 5.0);
    EXPECT_TRUE(a->IsSilent());
    EXPECT_EQ(a->ActiveSource(), nullptr);
    room.loop.runFor(1.2);
    const Vector3 held = a->Carrier()->transform()->position();
    const double start = a->StartDsp(), e = a->Elapsed();
    a->Pause();
    room.loop.runFor(2.0);
    // An exact comparison: in 2 s an unpaused ball would have moved on by four elements.
    EXPECT_EQ(a->Carrier()->transform()->position(), held);
    a->Resume();
    // The start moves by the length of the pause, so the elapsed time continues where it stood
    // instead of jumping ahead.
    EXPECT_NEAR(a->StartDsp() - start, 2.0, kFrame + 1e-9);
    room.loop.step();
    EXPECT_NEAR(a->Elapsed(), e + kFrame, kFrame + 1e-6);
}

TEST(PathPlayer, AFailingStopStepIsLoggedAndTheHolderStillGoes) {
    PlaybackRoom room;
    engine::LogCapture log;
    room.host->throwOnClear = true;
    GameObject* follower = room.Ball("Follower3");
    Ref<RizezOvoridoPathPlayer> p = room.Play(Constant(0.1f, 2.0), kStar1B, Path(10), std::nullopt, follower);
    // Taken before Stop(), so the holder can still be watched once the player is gone.
    Ref<GameObject> holder(p->gameObject());
    room.loop.step(5);
    p->Stop();
    EXPECT_TRUE(log.contains("[RizezOvoridoPathPlayer] Stop() step 'release tile lighting' failed for star1/B: boom"));
    // The follower comes back although the step that clears the lighting threw: each step of the
    // stop fails on its own.
    EXPECT_EQ(room.host->Count("release Follower3"), 1);
    room.loop.step();
    EXPECT_FALSE(holder.get());

    // A holder destroyed by anyone while its player runs gives the follower back.
    room.host->throwOnClear = false;
    GameObject* other = room.Ball("Follower4");
    Ref<RizezOvoridoPathPlayer> q = room.Play(Constant(0.1f, 2.0), kStar4D, TourElements(4, Ring::D), std::nullopt, other);
    room.loop.step(2);
    engine::Destroy(q->gameObject());
    room.loop.step();
    EXPECT_EQ(room.host->Count("release Follower4"), 1);

    // A carrier destroyed mid-run stops its player.
    Ref<RizezOvoridoPathPlayer> r = room.Play(Constant(0.1f, 2.0), kStar2C, TourElements(2, Ring::C));
    room.loop.step(2);
    engine::Destroy(r->Carrier());
    room.loop.step(2);
    EXPECT_FALSE(r.get());
    EXPECT_TRUE(log.contains("[RizezOvoridoPathPlayer] Carrier / follower for star2/C was destroyed mid-run — stopping."));
}

TEST(PathPlayer, AMissingOrUnloadableClipIsNeverScheduledAndSaidOnce) {
    PlaybackRoom room;
    engine::LogCapture log;
    Ref<RizezOvoridoPathPlayer> none = room.Play(nullptr, kStar1B, Path(10));
    // The player does not take the null for a silent pass. It has a source, but nothing is
    // scheduled on it, and it is gone within three steps.
    EXPECT_FALSE(none->IsSilent());
    EXPECT_FALSE(none->ActiveSource()->isPlaying());
    room.loop.step(3);
    EXPECT_FALSE(none.get());
    EXPECT_EQ(log.count("[RizezOvoridoPathPlayer] star1/B: no clip to play — nothing plays."), 1);

    // A clip whose file went away before its data was read.
    TempFolder folder;
    const std::string file = folder / "Gone.wav";
    {
        // A 44-byte WAV header for 4,800 frames of 16-bit mono at 48 kHz, then the frames.
        const int frames = 4800;
        // The enclosing block closes the stream, so the whole file is on disk before the clip is
        // opened.
        std::ofstream out(file, std::ios::binary);
        // Writes the bytes as they lie in memory, which is the order WAV expects on a
        // little-endian machine.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The size of everything after this field: 36 header bytes and 9,600 bytes of samples.
        u32(36 + frames * 2);
        out.write("WAVE", 4);
        out.write("fmt ", 4);
        u32(16);           // fmt chunk size
        u16(1);            // PCM
        u16(1);            // one channel
        u32(kRate);        // frames a second
        u32(kRate * 2);    // bytes a second
        u16(2);            // bytes a frame
        u16(16);           // bits a sample
        out.write("data", 4);
        u32(frames * 2);
        const std::vector<char> zeros(frames * 2, 0);
        out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
    }
    engine::AudioClip::FileOptions options;
    // Without preloading, the samples stay in the file, so removing it below leaves a valid clip
    // whose data can no longer be read.
    options.preload = false;
    std::shared_ptr<engine::AudioClip> gone = engine::AudioClip::LoadFromFile(file, options);
    ASSERT_TRUE(gone);
    std::filesystem::remove(file);
    Ref<RizezOvoridoPathPlayer> unloadable = room.Play(gone, kStar4D, TourElements(4, Ring::D));
    room.loop.step();
    EXPECT_FALSE(unloadable->ActiveSource()->isPlaying());
    EXPECT_EQ(log.count("[RizezOvoridoPathPlayer] star4/D: the clip 'Gone' is not loaded — nothing plays."), 1);
}

TEST(PathPlayer, TheGeneratedClipsHaveTheirLengthsAndARingBTourHearsANoteOnEachStep) {
    const std::vector<RizezOvoridoSong> sets = LoadSoundSets();
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0].songName, "Ormeline");
    EXPECT_EQ(sets[1].songName, "Dorvan");
    // These counts must hold before the instruments are indexed below.
    ASSERT_EQ(sets[0].instruments.size(), 3u);
    ASSERT_EQ(sets[1].instruments.size(), 6u);
    EXPECT_EQ(sets[1].instruments[5].instrumentName, "5");
    const RizezOvoridoSongInstrument& star0 = sets[0].instruments[0];
    EXPECT_EQ(star0.instrumentName, "Star0");
    for (const RizezOvoridoSong& set : sets)
        for (const RizezOvoridoSongInstrument& i : set.instruments)
            for (Ring r : {Ring::A, Ring::B, Ring::C, Ring::D}) EXPECT_TRUE(i.ClipFor(r)) << set.songName << i.instrumentName;
    EXPECT_EQ(star0.clipA->samples(), 196176);
    EXPECT_EQ(star0.clipB->samples(), 129312);
    EXPECT_EQ(star0.clipC->samples(), 195936);
    EXPECT_EQ(star0.clipD->samples(), 128160);
    EXPECT_EQ(star0.clipB->frequency(), kRate);

    PlaybackRoom room;
    room.StartCapture();
    const std::vector<std::string> path = TourElements(1, Ring::B);
    Ref<RizezOvoridoPathPlayer> p = room.Play(star0.clipB, kStar1B, path, PlaybackRoom::Dsp() + 0.1);
    const double start = p->StartDsp(), step = p->StepDuration();
    // Runs until the player has gone, so the capture holds all ten steps.
    room.loop.runUntil([&] { return !p.get(); }, 400);
    const std::vector<float> out = room.TakeLeft();
    // Mean square of the samples from from up to, but not including, to.
    auto energy = [&](long from, long to) {
        double e = 0;
        for (long i = from; i < to; ++i) e += static_cast<double>(out[static_cast<std::size_t>(i)]) * out[static_cast<std::size_t>(i)];
        return e / static_cast<double>(to - from);
    };
    const long window = kRate / 200;   // 5 ms
    for (int k = 0; k < 10; ++k) {
        // 129,312 frames over ten elements are 12,931.2 a step, so step 3 begins about 38,794
        // frames after the start. The 0.1 s of lead leaves room for the window before step 0.
        const long at = room.At(start + k * step);
        const double before = energy(at - window, at), after = energy(at, at + window);
        // Before step 0 there is silence, and against zero the ratio below would accept the
        // faintest sound; this floor requires an audible one.
        EXPECT_GT(after, 1e-4) << "step " << k;
        // Earlier notes may still be ringing, so a new one shows as at least a doubling of the
        // energy across the boundary.
        EXPECT_GT(after, 2 * before) << "step " << k;
    }
}
