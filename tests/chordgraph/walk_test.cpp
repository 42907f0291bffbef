// The room walking by itself: the autopilot on the music clock at 120 beats a minute, each
// glide announced in the beat before its tick and the chords sounding. (The same seed giving the
// same walk is checked through the museum binary, one run a process.)
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/base/random.hpp"
#include "graph_fixture.hpp"

using namespace graphtest;

namespace {

struct Walked {
    std::vector<std::string> chords;
    std::vector<int> announcedAt, tickAt;
    float peak = 0;
};

Walked WalkFor(int frames) {
    engine::Random::shared().InitState(9);
    Room room({.lattice = true, .navigator = true, .player = true, .autopilot = true});
    Walked w;
    room.pilot->OnJourneyStart.add([&](int, float) { w.announcedAt.push_back(room.pilot->AbsoluteSub()); });
    room.nav->OnNodeChanged.add([&] { w.chords.push_back(room.nav->CurrentNodeId); });
    room.pilot->SetActive(true);
    engine::AudioSystem::Get().StartCapture();
    for (int f = 0; f < frames; ++f) {
        const int tick = room.pilot->NextTickSub();
        room.loop.step();
        if (tick >= 0 && room.pilot->AbsoluteSub() >= tick && (w.tickAt.empty() || w.tickAt.back() != tick))
            w.tickAt.push_back(tick);
    }
    for (float s : engine::AudioSystem::Get().TakeCapture()) w.peak = std::max(w.peak, std::fabs(s));
    return w;
}

}  // namespace

TEST(ChordGraphWalk, GlidesStartInTheBeatBeforeEachTickAndTheChordsSound) {
    // 21 s at 120 bpm: five loops of 192 subdivisions (4 s each), a tick at the start of each.
    const Walked a = WalkFor(1300);
    ASSERT_GE(a.announcedAt.size(), 4u);
    for (std::size_t i = 0; i < a.announcedAt.size(); ++i) {
        const int sub = a.announcedAt[i];
        const int nextTick = (sub / 192 + 1) * 192;
        EXPECT_GE(sub, nextTick - 24) << "announced within the beat before its tick";
    }
    EXPECT_GE(a.chords.size(), 4u);
    EXPECT_GT(a.peak, 0.01f) << "the chords sound";
}
