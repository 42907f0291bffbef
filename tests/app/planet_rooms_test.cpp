// The three planet rooms as a visitor meets them, through the hub's doors: in the Zadara-4D
// room a song card, once the SoundFont is ready, turns the phase surface chord by chord and is
// heard; the planet drawing follows the random walk started on its panel; the planet show runs
// its loop and the hearing-radius keys change how far its notes carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/records/planet_records.hpp"
#include "hub_fixture.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/draw_planet4d.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/planet_show.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"
#include "support/measures.hpp"

using namespace engine;
using namespace museum;

namespace {

class PlanetRoomsVisit : public hubtest::HubFixture {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        ui::Install();
    }
    // ASSERT macros return from the function they stand in, so this helper returns void and
    // callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well.
    void Enter(int scene) {
        startMuseum();
        loop.step(3);
        ASSERT_NO_FATAL_FAILURE(WalkThroughDoor(scene));
        loop.step(5);
    }
};

}  // namespace

TEST_F(PlanetRoomsVisit, ADataSetSongTurnsThePhaseSurfaceChordByChordAndIsHeard) {
    ASSERT_NO_FATAL_FAILURE(Enter(11));
    MidiSongPlayer* player = nullptr;
    // Loading needs real time as well as frames: each round sleeps 5 ms and then steps once. After
    // 3000 rounds, at least 15 seconds, the loop gives up and the assertion below it fails the
    // test.
    for (int i = 0; i < 3000; ++i) {
        player = MidiSongPlayer::Instance();
        // The player may not exist yet in the first frames, so its file player is reached through
        // a null check.
        MidiFilePlayer* f = player ? player->midiFilePlayer.get() : nullptr;
        if (LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded && f && f->soundFontReady()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        loop.step();
    }
    ASSERT_TRUE(player && player->midiFilePlayer->soundFontReady());
    auto* vis = FindObjectOfType<LmdPhasesVisualizer>();
    auto* draw = FindObjectOfType<DrawAnyPhases>();
    ASSERT_TRUE(vis && draw);

    Click("ItemMidiSongs");
    GameObject* card = GameObject::Find("Card Riemann_Steps");
    ASSERT_TRUE(card);
    AudioSystem* audio = AudioSystem::Current();
    // Capture starts before the click so that the song's first notes are in it.
    audio->StartCapture();
    Click(card, 1);
    ASSERT_TRUE(loop.runUntil([vis] { return vis->IsPlaying(); }, 30));
    EXPECT_TRUE(LmdPhasesVisualizer::IsLmdActive);
    const LmdSongData* song = vis->CurrentSong();
    ASSERT_TRUE(song && song->chords.size() >= 4);

    // Each chord in turn: fired a tenth of a second early, the surface arrives at its place.
    int last = vis->CurrentChordIndex(), changes = 0, arrivals = 0;
    // At most 480 frames, eight seconds at 60 a second, and fewer if the song ends first.
    for (int frame = 0; frame < 60 * 8 && vis->IsPlaying(); ++frame) {
        loop.step();
        const int i = vis->CurrentChordIndex();
        if (i != last) {
            // A skipped chord or a jump back fails here.
            EXPECT_EQ(i, last + 1) << "chord by chord";
            // With a dtMinus of 0.1, a chord stamped 2.0 is due 1.9 seconds into the song; the
            // tolerance of 0.05 is three frames.
            EXPECT_NEAR(player->CurrentTime() - vis->SongStartTime(),
                        song->chords[static_cast<std::size_t>(i)].timestamp - vis->dtMinus, 0.05f);
            last = i;
            ++changes;
        }
        const Vector2 target = LmdPhasesVisualizer::TargetFor(song->chords[static_cast<std::size_t>(i)]);
        // Places are judged after the first chord change and with the surface at rest, so neither
        // the starting position nor a passing one counts. Each resting frame on target adds one,
        // so arrivals counts frames, not chords, and is just checked to be above zero.
        if (changes > 0 && !VodaviPilotPhases::isMoving && std::abs(DodovuPilotP4D::ShortAngleDelta(draw->Alpha, target.x)) < 1e-2f &&
            std::abs(DodovuPilotP4D::ShortAngleDelta(draw->Theta, target.y)) < 1e-2f)
            ++arrivals;
    }
    EXPECT_GE(changes, 3);
    EXPECT_GT(arrivals, 0) << "the chord's phase object brought to the visitor";
    EXPECT_GT(testsupport::PeakOf(audio->TakeCapture()), 0.01f) << "the song is heard";
}

TEST_F(PlanetRoomsVisit, ThePlanetDrawingFollowsAWalkFromItsPanel) {
    ASSERT_NO_FATAL_FAILURE(Enter(7));
    auto* draw = FindObjectOfType<DrawPlanet4D>();
    ASSERT_TRUE(draw);
    Click("ItemMoves");
    Click("ModeChords");
    Click("RandomWalk");
    int moves = 0;
    bool wasMoving = false;
    for (int frame = 0; frame < 60 * 6; ++frame) {
        loop.step();
        // Counts the change from rest to moving, so a move lasting many frames counts once.
        if (DodovuPilotP4D::isMoving && !wasMoving) ++moves;
        wasMoving = DodovuPilotP4D::isMoving;
        // The drawing's own offset is the room state's, frame by frame.
        EXPECT_FLOAT_EQ(draw->Alpha, DodovuPilotP4D::Alpha);
    }
    EXPECT_GE(moves, 2) << "a step each two seconds";
    // The second click on the same button ends the walk; a move already begun is then waited out,
    // because the check below needs a drawing at rest.
    Click("RandomWalk");
    ASSERT_TRUE(loop.runUntil([] { return !DodovuPilotP4D::isMoving; }, 120));
    // At rest the drawing faces the visitor with the note or triad the walk reached.
    DodovuPilotP4D::forceRedraw = true;
    // The redraw asked for above happens in a frame, so the positions are read after this step.
    loop.step();
    // The point at angles (0, 0) is the place facing the visitor.
    const Vector3 front = draw->QtoXYZ(0, 0);
    float nearest = 1e9f;
    // The walk is random, so the test cannot know where it ended. It takes the smallest distance
    // over 12 notes, 12 minor and 12 major triads: one of the 36 must be in front.
    for (int i = 0; i < 12; ++i) {
        nearest = std::min(nearest, Distance(draw->planetXYZ[static_cast<std::size_t>(i)], front));
        nearest = std::min(nearest, Distance(draw->minorXYZ[static_cast<std::size_t>(i)], front));
        nearest = std::min(nearest, Distance(draw->majorXYZ[static_cast<std::size_t>(i)], front));
    }
    EXPECT_LT(nearest, 0.05f);
}

TEST_F(PlanetRoomsVisit, TheShowRunsItsLoopAndTheHearingKeysChangeHowFarItsNotesCarry) {
    ASSERT_NO_FATAL_FAILURE(Enter(9));
    auto* show = FindObjectOfType<PlanetShow>();
    ASSERT_TRUE(show);
    const float t0 = show->tInLoop;
    const Vector3 at = show->planet[0]->transform()->position();
    loop.step(150);
    // 150 frames at 60 a second are 2.5 seconds.
    EXPECT_NEAR(show->tInLoop - t0, 2.5f, 0.05f);
    EXPECT_GT(Distance(show->planet[0]->transform()->position(), at), 0.5f) << "the first move has begun";
    AudioSource* tone = show->planet[0]->GetComponent<AudioSource>();
    const float before = tone->maxDistance;
    namespace si = ScriptedInput;
    // The key stays down for 60 frames, as the radius changes while it is held; the step after
    // KeyUp lets the release take effect before reading.
    si::KeyDown(Key::Equals);
    loop.step(60);
    si::KeyUp(Key::Equals);
    loop.step();
    const float grown = tone->maxDistance;
    EXPECT_GT(grown, before * 1.2f);
    // The dummy planet's scale must match the hearing radius, so what is shown agrees with what is
    // heard.
    EXPECT_FLOAT_EQ(grown, show->dummyPlanet->transform()->localScale().x);
    si::KeyDown(Key::Minus);
    loop.step(120);
    si::KeyUp(Key::Minus);
    loop.step();
    // Compared with the grown radius, not the first one: two seconds of Minus must take off more
    // than 15 percent.
    EXPECT_LT(tone->maxDistance, grown * 0.85f);
}
