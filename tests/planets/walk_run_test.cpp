// Seeded headless runs of the Zazuze-4Z room: the random walk started from the menu's button
// under each mode's view flags, heard through the path player, and a path song of the data set
// walked forwards and backwards. A picture of a walk: ZELM_KEEP_RENDERS=1 keeps it as
// "planet4d-walk.png".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "engine/base/random.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input_script.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "planet4d_fixture.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/lmd_path_player.hpp"
#include "support/measures.hpp"

using namespace engine;
using namespace museum;
using p4dtest::Pilot;

namespace {

const std::string kNote = "PlanetNote", kMajor = "MajorChord", kMinor = "MinorChord";

struct Place {
    std::string tag;
    int nr;
};

std::set<int> Notes(const Place& p) {
    if (p.tag == kNote) return {p.nr};
    return {p.nr, (p.nr + (p.tag == kMajor ? 4 : 3)) % 12, (p.nr + 7) % 12};
}
int Shared(const Place& a, const Place& b) {
    int n = 0;
    for (int x : Notes(a)) n += Notes(b).count(x);
    return n;
}
bool IsChord(const Place& p) { return p.tag != kNote; }
int Up(int from, int to) { return ((to - from) % 12 + 12) % 12; }

// Whether one step of a mode's walk may lead from a to b, by the harmony each rule stands for.
bool Follows(int mode, const Place& a, const Place& b) {
    switch (mode) {
        case 0:   // notes a third apart
            return !IsChord(b) && std::set<int>{3, 4, 8, 9}.count(Up(a.nr, b.nr));
        case 1:   // notes a third apart, a chord and its notes, neighbouring chords
            if (!IsChord(a) && !IsChord(b)) return std::set<int>{3, 4, 8, 9}.count(Up(a.nr, b.nr));
            if (IsChord(a) && IsChord(b)) return a.tag != b.tag && Shared(a, b) == 2;
            return Shared(a, b) == 1;
        case 2:   // the chicken wire: neighbouring triads; from a note its major triad
            if (!IsChord(a)) return b.tag == kMajor && b.nr == a.nr;
            return IsChord(b) && a.tag != b.tag && Shared(a, b) == 2;
        case 3:   // the cube dance: P and L, and the note standing for a chord (root or fifth)
            if (!IsChord(a)) return (b.tag == kMajor && b.nr == a.nr) || (b.tag == kMinor && Up(b.nr, a.nr) == 7);
            if (!IsChord(b)) return b.nr == (a.tag == kMajor ? a.nr : (a.nr + 7) % 12);
            return a.tag != b.tag && Shared(a, b) == 2 && !(a.tag == kMajor ? Up(a.nr, b.nr) == 9 : Up(a.nr, b.nr) == 3);
        case 4:   // the hexatonic systems: P or L, or the same kind a minor third away
            if (!IsChord(a)) return b.tag == kMajor && (b.nr == a.nr || Up(a.nr, b.nr) == 8);
            if (a.tag == b.tag) return Up(a.nr, b.nr) == 3 || Up(a.nr, b.nr) == 9;
            return Shared(a, b) == 2 && !(a.tag == kMajor ? Up(a.nr, b.nr) == 9 : Up(a.nr, b.nr) == 3);
        case 5:   // the generalised Tonnetze of minor and major thirds: up a third
            return !IsChord(b) && (Up(a.nr, b.nr) == 3 || Up(a.nr, b.nr) == 4);
        case 6:   // J, Q, Z: the other kind, roots summing to 0, 4 or 9
            if (!IsChord(a)) return b.tag == kMajor && std::set<int>{0, 8, 5}.count(Up(a.nr, b.nr));
            return IsChord(b) && a.tag != b.tag && std::set<int>{0, 4, 9}.count((a.nr + b.nr) % 12);
    }
    return false;
}

class WalkRun : public p4dtest::Room {
protected:
    void Start(AudioOutput out = AudioOutput::NullStepped) {
        ASSERT_NO_FATAL_FAILURE(Open(out));
        Random::shared().InitState(2024);
        gm = FindObjectOfType<GameManagerP4D>();
        ASSERT_TRUE(gm);
        gm->theGUI->SelectItemQX("ItemMoves");
        loop.step();
        walkButton = GameObject::Find("RandomWalk") ? GameObject::Find("RandomWalk")->GetComponent<ui::Button>() : nullptr;
        ASSERT_TRUE(walkButton) << "the walk's button on the Moves tab";
    }
    GameManagerP4D* gm = nullptr;
    ui::Button* walkButton = nullptr;
};

float Rms(const std::vector<float>& out, std::size_t from, std::size_t to) {
    double s = 0;
    to = std::min(to, out.size() / 2);
    for (std::size_t i = from; i < to; ++i) s += out[2 * i] * out[2 * i];
    return to > from ? static_cast<float>(std::sqrt(s / static_cast<double>(to - from))) : 0.0f;
}

}  // namespace

TEST_F(WalkRun, AWalkStartedFromTheMenuFollowsEachModesRuleAndSoundsEachArrival) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Away from the notes' own tones, so that only the walk's are heard; and short walk tones,
    // a sine of 0.4 s for each pitch class, so that each is heard apart from the one before.
    FindObjectOfType<LocoPlanetAll_v3>()->transform()->setPosition({0, -7, 23});
    auto* player = FindObjectOfType<LmdPathPlayer>();
    for (int pc = 0; pc < 12; ++pc) {
        auto clip = AudioClip::Create("Tone" + std::to_string(pc), 19200, 1, 48000);
        std::vector<float> tone(19200);
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = 0.3f * std::sin(6.2831853f * 440.0f * std::pow(2.0f, pc / 12.0f) * i / 48000.0f);
        clip->SetData(tone.data(), tone.size(), 0);
        player->shepardClips[static_cast<std::size_t>(pc)] = clip;
    }
    for (int mode = 0; mode <= 6; ++mode) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        p4dtest::ViewOfMode(mode);
        loop.step(2);
        AudioSystem::Get().StartCapture();
        walkButton->Press();
        ASSERT_TRUE(gm->randomWalk);
        Place at{gm->_walkTag, gm->_walkNr};
        std::vector<int> arrivals;
        bool was = false;
        int frame = 0;
        for (; frame < 720 && arrivals.size() < 4; ++frame) {
            loop.step();
            if (was && !Pilot::isMoving) {
                arrivals.push_back(frame);
                const Place next{gm->_walkTag, gm->_walkNr};
                EXPECT_TRUE(Follows(mode, at, next)) << at.tag << " " << at.nr << " -> " << next.tag << " " << next.nr;
                at = next;
                // The drawing brought it to the visitor, and the watcher says so in the next step.
                loop.step();
                ++frame;
                EXPECT_EQ(Pilot::collNr % 12, next.nr);
                EXPECT_EQ(Pilot::collTag, next.tag);
            }
            was = Pilot::isMoving;
        }
        EXPECT_EQ(arrivals.size(), 4u);
        walkButton->Press();
        EXPECT_FALSE(gm->randomWalk);
        loop.step(2);
        // A tone per arrival: silence before it, the tone in the frames after.
        const auto heard = AudioSystem::Get().TakeCapture();
        for (int f : arrivals) {
            const std::size_t at = static_cast<std::size_t>(f) * 800;
            EXPECT_LT(Rms(heard, at - 2400, at), 0.002f) << "before the arrival at frame " << f;
            EXPECT_GT(Rms(heard, at + 800, at + 4000), 0.02f) << "after the arrival at frame " << f;
        }
        loop.step(30);
    }
}

TEST_F(WalkRun, APathSongOfTheDataSetTurnsTheTorusToEachChordOnTimeForwardsAndBackwards) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* loader = LmdJsonLoader::Instance;
    ASSERT_TRUE(loader) << "the room places the song data";
    loader->StartRoutine(loader->LoadAllSongs());
    for (int i = 0; i < 200 && !loader->IsLoaded; ++i) loop.step();
    const LmdSongData* song = nullptr;
    for (auto& s : loader->Songs)
        if (s->folderName == "Demo_Hexatonic") song = s.get();
    ASSERT_TRUE(song);
    ASSERT_TRUE(song->isPath);
    auto* player = FindObjectOfType<LmdPathPlayer>();
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "backwards" : "forwards");
        const std::size_t n = song->chords.size();
        const float start = Time::time();
        player->PlayPath(song, reverse);
        for (std::size_t j = 0; j < n; ++j) {
            const LmdChordEvent& e = reverse ? song->chords[n - 1 - j] : song->chords[j];
            const float at = reverse ? song->chords[n - 1].timestamp - e.timestamp : e.timestamp;
            while (Time::time() < start + at + 2.5f / 60) loop.step();
            // The chord faces the visitor at its time (the first one at once).
            const Vector2 place = DrawAny::AngleForChord(e.rootNote, e.quality != "Major");
            auto turn = [](float v) { return std::fmod(std::fmod(v, 360.0f) + 360.0f, 360.0f); };
            EXPECT_NEAR(turn(Pilot::Alpha + place.x), 0, 0.5f) << e.rawSymbol << " at " << at;
            EXPECT_NEAR(turn(Pilot::Theta + place.y + 0.25f), 0.25f, 0.5f) << e.rawSymbol << " at " << at;
            EXPECT_EQ(Pilot::collTag, e.quality == "Major" ? kMajor : kMinor) << e.rawSymbol;
            EXPECT_EQ(Pilot::collNr, e.rootNote) << e.rawSymbol;
        }
        loop.step(3);
        EXPECT_FALSE(player->IsPlaying);
    }
    EXPECT_EQ(gm->_lastKnownChordNr, song->chords.front().rootNote) << "the song reports its chords to the room";
}

TEST_F(WalkRun, APictureDuringAWalk) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    ASSERT_NO_FATAL_FAILURE(Start());
    p4dtest::ViewOfMode(4);
    loop.step(2);
    walkButton->Press();
    ScriptedInput::KeyDown(Key::F1);
    loop.step();
    ScriptedInput::KeyUp(Key::F1);
    // Half way through the second step, the hexatonic colours on the L and R balls.
    for (int i = 0; i < 200 && !(Pilot::isMoving && draw->tInLoop > 0.5f && gm->_walkTag != "PlanetNote"); ++i) loop.step();
    const Bitmap img = render->captureScreen();
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS"); keep && *keep) img.WritePNG("planet4d-walk.png");
    EXPECT_GT(testsupport::DistinctColours(img, 120, 3), 20);
    EXPECT_TRUE(Pilot::isMoving);
}
