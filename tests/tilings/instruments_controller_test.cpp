// The instruments controller on the generated tiling over the stepped mixer: clicks that
// start, wait for the running tours' step boundary (measured to the sample in the capture),
// cancel, stop and are refused; voices and their return after a failure; paths; the stalled
// clock; the sound sets; the lights, colours and followers; and the hover flash.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "engine/render/light.hpp"
#include "engine/render/renderers.hpp"
#include "playback_fixture.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "support/temp_folder.hpp"

using namespace playbacktest;
using engine::Ref;

namespace {

using Controller = RizezOvoridoInstrumentsController;

// A controller whose start of a player can be made to fail, as a fault inside a click would.
class FailingController : public Controller {
public:
    bool failStart = false;
    // The throw comes before the base call, so a failing start creates no player, while the click
    // that led here has already reserved its voice. With failStart off the arguments pass through
    // unchanged, so in the other tests this class behaves as the plain controller.
    void StartPlayer(const TourKey& key, std::shared_ptr<engine::AudioClip> clip, float volume, float spatialBlend,
                     std::vector<std::string> path, const std::string& startElementId,
                     std::optional<double> explicitStartDsp) override {
        if (failStart) throw std::runtime_error("no holder");
        Controller::StartPlayer(key, std::move(clip), volume, spatialBlend, std::move(path), startElementId,
                                explicitStartDsp);
    }
};

// Each clip holds one constant level, so a captured sample tells which tours sound at that moment:
// levels simply add up. The lengths set the step times, since a tour divides its clip among its
// elements: ring B has ten over 1.0 s, the centre's ring C five over 0.5 s, and both step every
// 0.1 s.
RizezOvoridoSongInstrument Instrument(const std::string& name, float level) {
    RizezOvoridoSongInstrument i;
    i.instrumentName = name;
    i.spatialBlend = 0;
    i.clipA = Constant(level, 1.0, name + "_A");
    i.clipB = Constant(level, 1.0, name + "_B");   // ten steps of 0.1 s
    i.clipC = Constant(level, 0.5, name + "_C");   // five steps of 0.1 s
    i.clipD = Constant(level, 1.0, name + "_D");
    return i;
}

RizezOvoridoSong Song(const std::string& name, std::vector<RizezOvoridoSongInstrument> instruments) {
    RizezOvoridoSong s;
    s.songName = name;
    s.instruments = std::move(instruments);
    return s;
}

// The controller sits on the same object as the tiles, and its tours, songs and followers are
// filled in before the step that closes the constructor. A test that wants the messages of that
// first frame must therefore open its log capture before it builds the room.
struct ControllerRoom : PlaybackRoom {
    FailingController* c = nullptr;
    std::array<GameObject*, 6> followers{};

    explicit ControllerRoom(bool withFollowers = true) {
        GameObject* root = tiles->gameObject();
        c = root->AddComponent<FailingController>();
        c->tours = LoadTours();
        // The position in this list matters: Ormeline is index 0 and Dorvan index 1, and tests
        // swap songs by index. Dorvan names its instruments 0 to 5, one for each star, while
        // Ormeline starts with Star0 at 0.25, the level heard on the centre's tours.
        c->songs = {Song("Ormeline", {Instrument("Star0", 0.25f), Instrument("MandoTreb", 0.125f),
                                      Instrument("MandoBass", 0.0625f)}),
                    Song("Dorvan", {Instrument("0", 0.25f), Instrument("1", 0.25f), Instrument("2", 0.25f),
                                    Instrument("3", 0.25f), Instrument("4", 0.25f), Instrument("5", 0.25f)})};
        if (withFollowers)
            for (int v = 0; v < 6; ++v) {
                // Slot v belongs to voice v + 1, so Follower1 in slot 0 serves voice 1.
                followers[static_cast<std::size_t>(v)] = Ball("Follower" + std::to_string(v + 1), true);
                GameObject* glow = GameObject::Create("Glow", followers[static_cast<std::size_t>(v)]->transform());
                // The colour test expects exactly this colour back on the light once voice colours
                // are switched off, so the two values must stay equal.
                glow->AddComponent<engine::Light>()->color = engine::Color{0.2f, 0.3f, 0.4f, 1};
                c->voiceFollowers[static_cast<std::size_t>(v)] = followers[static_cast<std::size_t>(v)];
            }
        tiles->instrumentsController = c;
        loop.step();
    }
    void Click(const std::string& id) { c->HandleTileClicked(Target(id)); }
    TileState StateOf(const std::string& id) const { return tiles->GetClickableTile(id)->State(); }
    // Voices are numbered from 1, so 0 can stand for a tour that holds none. A waiting tour is in
    // the map too: a voice here does not mean that the tour is already sounding.
    int VoiceOf(const TourKey& key) const {
        const auto it = c->VoiceOfTour().find(key);
        return it == c->VoiceOfTour().end() ? 0 : it->second;
    }
};

const TourKey kCentreB{0, Ring::B};
const TourKey kCentreC{0, Ring::C};
const TourKey kCentreD{0, Ring::D};

}  // namespace

TEST(InstrumentsController, AFirstClickStartsAtOnceAndASecondStartsOnTheRunningToursStepBoundaryToTheSample) {
    ControllerRoom room;
    engine::LogCapture log;
    // Recording begins before the first click, so that the capture holds B alone as well as the
    // sample on which C joins it.
    room.StartCapture();
    room.Click("B1");
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoInstrumentsController] Path started: tour=centre/B, voice=1, element=B1, N=10, D=1 s, "
        "step=100 ms, clip=Star0_B, immediate start, path=[B1,B2,B3,B4,B5,B6,B7,B8,B9,B10]."));
    RizezOvoridoPathPlayer* b = room.c->ActivePlayer(kCentreB);
    ASSERT_TRUE(b);
    room.loop.step(7);
    EXPECT_EQ(room.StateOf(b->CurrentElementId()), TileState::Selected);   // rings B and D light as Selected

    // The boundary is read before the click and the loop is not stepped in between, so the
    // controller works from the same clock value and must arrive at the same time. A step between
    // the two could move the next boundary on by 0.1 s.
    const double boundary = b->NextStepBoundaryDsp(RizezOvoridoPathPlayer::ScheduleLead);
    room.Click("C3");
    ASSERT_EQ(room.c->PendingStarts().size(), 1u);
    EXPECT_DOUBLE_EQ(room.c->PendingStarts()[0]->boundaryDsp, boundary);
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Tour centre/C (element C3) PENDING — starts at the "
                             "earliest next boundary among all running paths, in "));
    EXPECT_TRUE(log.contains(", voice=2."));
    EXPECT_EQ(room.StateOf("C3"), TileState::Pending);
    EXPECT_TRUE(room.c->HasLitPaths());

    room.loop.runUntil([&] { return room.c->IsRunning(kCentreC); }, 30);
    EXPECT_TRUE(log.contains("QUANTISED start, boundary dsp="));
    // The tour counts as running as soon as it is scheduled, which may be up to ScheduleLead
    // before it is heard. The extra frames carry the recording past the boundary; the assertion on
    // the capture's length guards the sample reads below.
    room.loop.step(3);
    EXPECT_EQ(room.StateOf("C3"), TileState::Lit);   // rings A and C light as Lit
    const std::vector<float> out = room.TakeLeft();
    const long onset = room.At(boundary);
    ASSERT_LT(onset + 1, static_cast<long>(out.size()));
    // Both tours belong to star 0 and play its instrument at 0.25. The last sample before the
    // boundary must hold B alone, 0.25, and the boundary sample both, 0.25 + 0.25 = 0.5. A start
    // one sample early or late fails one of the two checks.
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(onset - 1)]), 0.25f);
    EXPECT_FLOAT_EQ(AtSetLevel(out[static_cast<std::size_t>(onset)]), 0.5f);
    // The boundary lies on B's grid of 0.1 s steps.
    const double steps = (boundary - b->StartDsp()) / 0.1;
    // A boundary 0.3 s after B's start gives 0.3 / 0.1 = 3 steps. The quotient must be a whole
    // number up to rounding of the doubles, hence the small tolerance in place of equality.
    EXPECT_NEAR(steps, std::round(steps), 1e-9);
}

TEST(InstrumentsController, ClicksCancelAWaitingTourStopARunningOneAndAreRefusedWhenAllVoicesAreHeld) {
    ControllerRoom room;
    engine::LogCapture log;
    // With two voices, B runs on voice 1 and C waits on voice 2. The click on D2 is refused
    // although only one tour sounds, because a waiting tour holds its voice from the click
    // onwards.
    room.settings->maxVoices = 2;
    room.Click("B1");
    room.Click("C1");
    ASSERT_EQ(room.VoiceOf(kCentreC), 2);
    room.Click("D2");
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Click on tour centre/D (element D2) REFUSED — all 2 "
                             "voices are in use (running or pending)."));
    EXPECT_EQ(room.VoiceOf(kCentreD), 0);

    // Voice 2 is held, but its tour is still waiting and has no player that could loop. The call
    // returns false so that the button does not show a loop that is not there.
    EXPECT_FALSE(room.c->TryToggleLoopOnVoice(2));
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Loop button for voice 2: no path is running on that "
                             "voice — ignored (button stays OFF)."));
    // A second click on the waiting tour withdraws it. The wait, the voice and the Pending light
    // are checked with no frame in between, so all three must be cleared inside the click itself.
    room.Click("C1");
    EXPECT_TRUE(log.contains(
        "[RizezOvoridoInstrumentsController] Click on PENDING tour centre/C (element C1) — cancelled, nothing plays."));
    EXPECT_TRUE(room.c->PendingStarts().empty());
    EXPECT_EQ(room.VoiceOf(kCentreC), 0);
    EXPECT_EQ(room.StateOf("C1"), TileState::Normal);

    EXPECT_TRUE(room.c->TryToggleLoopOnVoice(1));
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Loop ON on voice 1 (centre/B) — this path will "
                             "relaunch at its own clip end, gapless, restarting on element 1."));
    EXPECT_TRUE(room.c->IsVoiceLooping(1));
    room.loop.step(2);
    // The tour began on B1 and is clicked on B4. A tour is known by its star and ring, so a click
    // on another of its elements stops it just the same, even while it is set to loop.
    room.Click("B4");
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Click on running tour centre/B (element B4) — stopped."));
    room.loop.step();
    EXPECT_FALSE(room.c->IsRunning(kCentreB));
    EXPECT_TRUE(room.c->VoiceOfTour().empty());
    EXPECT_FALSE(room.c->HasLitPaths());
    EXPECT_TRUE(room.NotNormal().empty());
}

TEST(InstrumentsController, AFreedVoiceIsTheNextOneTakenAndTheLastStopPromotesTheWaitingTour) {
    ControllerRoom room;
    // Without quantised starts the three clicks run at once and take voices 1, 2 and 3 in order,
    // which leaves no waiting tours to disturb the count.
    room.settings->quantisedStart = false;
    room.Click("B1");
    room.Click("C1");
    room.Click("D1");
    EXPECT_EQ(room.VoiceOf(kCentreD), 3);
    room.c->StopInstrument(kCentreB);
    room.settings->quantisedStart = true;
    room.Click(TourElements(2, Ring::B).at(0));
    // Voices 2 and 3 are still held, so the freed voice 1 goes to the new tour rather than a
    // fourth voice. The tour is only waiting here, as quantised starts are on again, yet it has
    // its number already.
    EXPECT_EQ(room.VoiceOf(TourKey{2, Ring::B}), 1);

    // Only one tour runs; a second waits for it, and when it stops the waiting one starts.
    room.c->StopAll();
    room.loop.step();
    room.Click("B1");
    room.Click("C1");
    ASSERT_EQ(room.c->PendingStarts().size(), 1u);
    room.c->StopInstrument(kCentreB);
    // With B gone there is no running grid left to wait for. Stopping the last running tour pulls
    // the boundary back to the present or earlier, so the next frame starts C instead of leaving
    // it waiting for a step that never comes.
    EXPECT_LE(room.c->PendingStarts()[0]->boundaryDsp, PlaybackRoom::Dsp());
    room.loop.step();
    EXPECT_TRUE(room.c->IsRunning(kCentreC));
    // C keeps the voice it was given while waiting, although voice 1 is free by now.
    EXPECT_EQ(room.VoiceOf(kCentreC), 2);
}

TEST(InstrumentsController, PathsBeginAtTheClickedElementAndTheCentresRingsAreCountedFromItsGroup) {
    ControllerRoom room;
    using V = std::vector<std::string>;
    // The ring is rotated, not cut short: the path runs from the clicked element to the ring's
    // end, wraps round, and finishes on the element before the clicked one. B3 therefore ends on
    // B2, with all ten elements visited once.
    EXPECT_EQ(room.c->BuildPath(0, Ring::B, "B3"), (V{"B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B1", "B2"}));
    EXPECT_EQ(room.c->BuildPath(0, Ring::C, "C5"), (V{"C5", "C1", "C2", "C3", "C4"}));
    // A group outside the ring names no element: there is no path.
    EXPECT_TRUE(room.c->BuildPath(0, Ring::C, "C6").empty());
    EXPECT_TRUE(room.c->BuildPath(0, Ring::B, "B0").empty());

    const V ringA = TourElements(3, Ring::A);
    ASSERT_GE(ringA.size(), 3u);
    const V rotated = room.c->BuildPath(3, Ring::A, ringA[2]);
    ASSERT_EQ(rotated.size(), ringA.size());
    EXPECT_EQ(rotated.front(), ringA[2]);
    EXPECT_EQ(rotated.back(), ringA[1]);
    // Outside the centre an element that is not in the ring gives the unrotated ring, whereas the
    // centre gives an empty path for C6 and B0. Callers have to expect both results.
    EXPECT_EQ(room.c->BuildPath(3, Ring::A, "3A999"), ringA);
    EXPECT_EQ(Controller::RingOfLetter('X'), Ring::B);
    EXPECT_EQ(Controller::TourName(TourKey{3, Ring::A}), "3A");
    EXPECT_EQ(Controller::TourName(kCentreB), "0B");
    EXPECT_EQ(TourKey(3, Ring::A).ToString(), "star3/A");
    EXPECT_EQ(std::hash<TourKey>{}(TourKey{2, Ring::D}), 2u + 31u * 2u);
    // Ids of the centre carry no star digit. 3B7 keeps its leading 3 and loses the element number,
    // while C2 is given star 0 and becomes 0C.
    EXPECT_EQ(RizezOvoridoRandomTransitions::TourKeyOfElement("3B7"), "3B");
    EXPECT_EQ(RizezOvoridoRandomTransitions::TourKeyOfElement("C2"), "0C");
}

TEST(InstrumentsController, AFailureAfterTheVoiceWasReservedIsLoggedAndGivesTheVoiceBack) {
    ControllerRoom room;
    engine::LogCapture log;
    room.c->failStart = true;
    // Each click must report its own failure, so the exception is caught inside HandleTileClicked
    // and never reaches this loop. If the voice stayed reserved after the throw, VoiceOfTour would
    // not be empty and the good click at the end might not get voice 1.
    for (int i = 0; i < 6; ++i) room.Click("B1");   // more failures than voices
    EXPECT_EQ(log.count("[RizezOvoridoInstrumentsController] HandleTileClicked failed for element 'B1': no holder"), 6);
    EXPECT_TRUE(room.c->VoiceOfTour().empty());
    room.c->failStart = false;
    room.Click("B1");
    EXPECT_TRUE(room.c->IsRunning(kCentreB));
    EXPECT_EQ(room.VoiceOf(kCentreB), 1);
}

TEST(InstrumentsController, WhileTheClockIsStalledAClickStartsAtOnceAndAnEarlierWaitHoldsUntilItsBoundary) {
    ControllerRoom room;
    room.Click("B1");
    // Clicked where the boundary lies more than a frame past the promotion time.
    room.loop.runUntil([&] { return room.c->EarliestRunningBoundaryDsp(0.05) - PlaybackRoom::Dsp() > 0.08; }, 10);
    room.Click("C1");
    ASSERT_EQ(room.c->PendingStarts().size(), 1u);
    const double boundary = room.c->PendingStarts()[0]->boundaryDsp;
    room.audio->FreezeClock(true);
    // A frozen clock is not reported as stalled at once, so frames are run until it is. D is
    // clicked only then, because the immediate start depends on the stall having been noticed.
    room.loop.runUntil([] { return RizezOvoridoPathPlayer::AudioClockStalled(); }, 40);
    ASSERT_TRUE(RizezOvoridoPathPlayer::AudioClockStalled());
    // B is still running, so this click would normally wait for B's next step. On a stalled clock
    // that step would not arrive, and the tour starts at once instead.
    room.Click("D1");
    EXPECT_TRUE(room.c->IsRunning(kCentreD));
    room.loop.step(10);
    EXPECT_FALSE(room.c->IsRunning(kCentreC));   // the clock has not reached its boundary
    room.audio->FreezeClock(false);
    room.loop.runUntil([&] { return room.c->IsRunning(kCentreC); }, 30);
    // Promotion may come up to ScheduleLead before the boundary, so that the clip can be scheduled
    // for its exact time. The clock is therefore compared with the boundary less that lead.
    EXPECT_GE(PlaybackRoom::Dsp(), boundary - RizezOvoridoPathPlayer::ScheduleLead);
    EXPECT_TRUE(room.c->IsRunning(kCentreC));
}

TEST(InstrumentsController, SoundSetsChooseEachStarsInstrumentAndASwitchStopsEverything) {
    ControllerRoom room;
    engine::LogCapture log;
    // Complete Star1 to Star5, but Star3 without its C clip: star 3 stays on Star0.
    RizezOvoridoSong song = Song("Ormeline", {Instrument("Mandoline", 0.1f)});
    for (int s = 1; s <= 5; ++s) song.instruments.push_back(Instrument("Star" + std::to_string(s), 0.1f));
    // Mandoline takes index 0, so index 3 is Star3. One missing clip is enough to make an
    // instrument incomplete, and star 3 then falls back to Star0 while its neighbours keep their
    // own.
    song.instruments[3].clipC.reset();
    const std::array<std::string, 6> a = Controller::IlvaneAssignment(&song);
    EXPECT_EQ(a, (std::array<std::string, 6>{"Star0", "Star1", "Star2", "Star0", "Star4", "Star5"}));
    room.c->songs[0] = song;
    room.c->SetSoundMode(Controller::SoundMode::Ilvane);
    ASSERT_TRUE(room.c->ResolveSongInstrument(0));
    EXPECT_EQ(room.c->ResolveSongInstrument(0)->instrumentName, "Mandoline");   // the older name of Star0
    EXPECT_EQ(Controller::DisplayInstrumentName("Mandoline"), "Star0");
    EXPECT_EQ(room.c->ResolveSongInstrument(3)->instrumentName, "Mandoline");
    EXPECT_EQ(room.c->ResolveSongInstrument(4)->instrumentName, "Star4");
    // The assignment has six slots, for stars 0 to 5. Star 6 lies outside it and resolves to null,
    // not to the Star0 fallback.
    EXPECT_FALSE(room.c->ResolveSongInstrument(6));

    room.Click("B1");
    ASSERT_TRUE(room.c->IsRunning(kCentreB));
    // Renaming the song makes the lookup by name fail while the song itself stays at index 1. The
    // switch must still find its instruments there, which the check on instrument 2 further down
    // confirms.
    room.c->songs[1].songName = "Other";
    room.c->SetSoundMode(Controller::SoundMode::Dorvan);
    EXPECT_FALSE(room.c->IsRunning(kCentreB));
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Sound mode switch: no song named 'Dorvan' found — "
                             "falling back to index 1."));
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] Sound mode applied: Dorvan -> activeSongIndex=1, "
                             "starInstrumentAssignment=[0,1,2,3,4,5]. All running/pending paths were stopped first."));
    EXPECT_EQ(room.c->ResolveSongInstrument(2)->instrumentName, "2");

    // No instrument, and an instrument without the ring's clip, refuse the click.
    const std::string star4 = TourElements(4, Ring::B).at(0), star2 = TourElements(2, Ring::D).at(0);
    room.c->starInstrumentAssignment[4].clear();
    room.Click(star4);
    EXPECT_TRUE(log.contains("No instrument assigned for star 4 (starInstrumentAssignment / active song) — element '" +
                             star4 + "' ignored."));
    room.c->songs[1].instruments[2].clipD.reset();
    room.Click(star2);
    EXPECT_TRUE(log.contains("Instrument '2' (star 2) has no clip for path 'D' — element '" + star2 + "' ignored."));
    // Both refusals must leave no voice behind, or repeated clicks on a star without a sound would
    // use the voices up.
    EXPECT_TRUE(room.c->VoiceOfTour().empty());
}

TEST(InstrumentsController, TheUserLightMigratesOnceScalesOnTheSphereAndTurnsOnlyPastAHundredthOfADegree) {
    ControllerRoom room;
    engine::LogCapture log;
    room.loop.step(3);
    EXPECT_EQ(log.count("[RizezOvoridoInstrumentsController] userLight reference is empty — nothing to apply."), 0);
    auto* light = GameObject::Create("Directional Light")->AddComponent<engine::Light>();
    room.c->userLight = light;
    // A value above 10 can only come from the older scale and is divided by ten: 25 becomes 2.5.
    // The 8 set afterwards already fits the new range and passes unchanged, and the count further
    // down shows that no second migration took place.
    room.c->userLightIntensity = 25;   // from the older scale of 0 to 100
    room.loop.step();
    EXPECT_FLOAT_EQ(light->intensity, 2.5f);
    EXPECT_TRUE(log.contains("[RizezOvoridoInstrumentsController] userLightIntensity 25 is a Phase 19 (0..100, x10) "
                             "value — migrated once to 2.5 on the Phase 20 (0..10, direct) scale."));
    room.c->userLightIntensity = 8;
    room.loop.step();
    EXPECT_FLOAT_EQ(light->intensity, 8);
    room.settings->projectionMode = ProjectionMode::Sphere;
    room.settings->sphereLightFactor = 0.5f;
    // On the sphere the set intensity is multiplied by the factor, 4 x 0.5 = 2. The light is read
    // without a frame in between, so the setter has to apply the value itself.
    room.c->SetUserLightIntensity(4);
    EXPECT_FLOAT_EQ(light->intensity, 2);
    EXPECT_EQ(log.count("migrated once"), 1);

    room.c->SetUserLightYaw(-90);
    EXPECT_FLOAT_EQ(room.c->userLightYaw, 270);
    // The stored yaw is wrapped from -90 to 270, but the transform may report the same heading as
    // -90. The remainder treats angles a whole turn apart as equal: -90 - 270 = -360 gives 0.
    EXPECT_NEAR(std::remainder(light->transform()->localEulerAngles().y - 270.0f, 360.0f), 0, 1e-3);
    light->transform()->setLocalEulerAngles({10, 270, 0});
    const engine::Quaternion before = light->transform()->localRotation();
    room.c->SetUserLightYaw(270.005f);   // within a hundredth of a degree: left as it is
    const engine::Quaternion after = light->transform()->localRotation();
    // The comparison is exact on purpose. A rotation written again from angles could differ in its
    // last bits, so identical components show that the 0.005 degree change was not applied at all.
    EXPECT_TRUE(before.x == after.x && before.y == after.y && before.z == after.z && before.w == after.w);
}

TEST(InstrumentsController, VoiceColoursTintFollowersAndGiveTheAuthoredColoursBackWhenSwitchedOff) {
    ControllerRoom room;
    room.settings->voiceColorsEnabled = true;
    room.settings->tintFollowerBalls = true;
    room.loop.step();
    // Index 1 is the follower of voice 2, so the colour expected on its light and ball is
    // VoiceLightColor(2).
    GameObject* f2 = room.followers[1];
    engine::Light* light = f2->GetComponentInChildren<engine::Light>(true);
    auto* ball = f2->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(light->color, room.settings->VoiceLightColor(2));
    ASSERT_TRUE(ball->HasPropertyBlock());
    engine::MaterialPropertyBlock block;
    ball->GetPropertyBlock(block);
    EXPECT_FLOAT_EQ(block.GetColor("_BaseColor").g, room.settings->VoiceLightColor(2).g);

    room.settings->voiceColorsEnabled = false;
    room.loop.step();
    EXPECT_EQ(light->color, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
    // The ball's tint lives in a property block, not in its material. Switching off must remove
    // the block altogether, since one left behind would go on overriding the material's own
    // colour.
    EXPECT_FALSE(ball->HasPropertyBlock());

    room.c->SetFollowerLightIntensity(5);
    EXPECT_FLOAT_EQ(light->intensity, 2);
}

TEST(InstrumentsController, MissingFollowersAreNamedOnceAtTheStart) {
    // The capture opens before the room, because the message is written during the frame that the
    // constructor runs. The three further frames then show that it is not repeated.
    engine::LogCapture log;
    ControllerRoom bare(false);
    bare.loop.step(3);
    EXPECT_EQ(log.count("[RizezOvoridoInstrumentsController] voiceFollowers: nothing assigned for voice 1 (element 0), "
                        "2 (element 1), 3 (element 2), 4 (element 3), 5 (element 4), 6 (element 5) — the runtime copy "
                        "is used there."),
              1);
}

TEST(InstrumentsController, AFollowerHeldByTheHatGivesTheTourACarrierCopyThatGoesWithIt) {
    ControllerRoom room;
    GameObject* hat = room.c->ClaimFollowerForHat(1);
    ASSERT_EQ(hat, room.followers[0]);
    // While the hat holds the ball, voice 1 gets null for it. The tour clicked next still takes
    // voice 1 and has to be given a carrier of its own, checked below.
    EXPECT_FALSE(room.c->ClaimFollowerForVoice(1));
    room.Click("B1");
    RizezOvoridoPathPlayer* p = room.c->ActivePlayer(kCentreB);
    ASSERT_TRUE(p);
    GameObject* carrier = p->Carrier();
    ASSERT_TRUE(carrier);
    EXPECT_EQ(carrier->name(), "Carrier_centre/B");
    EXPECT_EQ(carrier->transform()->parent()->gameObject()->name(), "InstrumentCarriers");
    EXPECT_FLOAT_EQ(carrier->transform()->localScale().x, 0.2f);
    EXPECT_EQ(carrier->GetComponent<engine::MeshRenderer>()->sharedMaterial()->name(), "RizezOvoridoDefaultCarrier");
    EXPECT_EQ(p->gameObject()->name(), "Player_centre/B");
    EXPECT_EQ(p->transform()->parent()->gameObject()->name(), "InstrumentPlayers");
    // Releasing hides the ball but does not touch the running tour, whose copy is removed only
    // when the tour itself stops.
    room.c->ReleaseFollower(hat);
    EXPECT_FALSE(hat->activeSelf());
    // The copy goes with its tour.
    room.c->StopInstrument(kCentreB);
    room.loop.step();
    EXPECT_EQ(room.tiles->transform()->Find("InstrumentCarriers")->childCount(), 0);
}

TEST(InstrumentsController, TheHoverFlashRepeatsWithoutAPauseAndNeverFlashesARunningTour) {
    ControllerRoom room;
    room.settings->flashDuration = 2;
    room.settings->flashRepeatInterval = 1;
    room.c->TriggerHoverFlash("C2");
    room.loop.step();
    // Hovering one element previews its whole tour: C2 brings in all five of ring C, so C4 flashes
    // too.
    EXPECT_EQ(room.c->PreviewElementIds().size(), 5u);
    EXPECT_EQ(room.StateOf("C4"), TileState::Flash);
    // Across two repetitions no frame shows an empty flash list.
    int empty = 0;
    // The list is looked at in every frame, as a gap of a single frame between two repetitions
    // would be seen as a flicker. Each empty frame adds one to the counter, which must still be
    // zero at the end.
    for (int i = 0; i < 300; ++i) {
        room.loop.step();
        empty += room.c->PreviewElementIds().empty();
    }
    EXPECT_EQ(empty, 0);
    room.c->CancelHoverFlash();
    EXPECT_TRUE(room.c->PreviewElementIds().empty());
    EXPECT_FALSE(room.c->FlashRunning());
    EXPECT_EQ(room.StateOf("C4"), TileState::Normal);

    room.Click("B1");
    // B5 belongs to the tour that runs from B1, so the hover must be turned down although B5
    // itself was not clicked. Otherwise the flash would compete with the lights of the running
    // path.
    room.c->TriggerHoverFlash("B5");
    room.loop.step();
    EXPECT_FALSE(room.c->FlashRunning());
    EXPECT_TRUE(room.c->PreviewElementIds().empty());
}

TEST(InstrumentsController, PlusTurnsRandomModeOnStopsTheToursAndStartsAChainAndMinusWithdrawsAnUnservedPress) {
    ControllerRoom room;
    engine::LogCapture log;
    room.Click("B1");
    ASSERT_TRUE(room.c->IsRunning(kCentreB));
    EXPECT_TRUE(room.c->AddRandomChain());
    EXPECT_TRUE(room.settings->randomMode);
    // The press raises the wanted count at once, but the chain itself starts in the next frame.
    // RandomChainCount and ActiveChainCount therefore differ between a press and the step that
    // serves it.
    EXPECT_EQ(room.c->RandomChainCount(), 1);
    room.loop.step();
    EXPECT_TRUE(log.contains("[Random] Random mode ON — every running and pending path was stopped."));
    ASSERT_EQ(room.c->ActiveChainCount(), 1);
    EXPECT_TRUE(log.contains("[Random] Chain #1 started on "));
    EXPECT_EQ(room.c->VoiceOfTour().size(), 1u);

    // Three more presses fill the four; a fifth is refused.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(room.c->AddRandomChain());
    EXPECT_FALSE(room.c->AddRandomChain());
    EXPECT_TRUE(log.contains("[Random] '+' ignored: already 4 chains."));
    // Waiting presses are taken back before a running chain is stopped. Three waiting become two,
    // and the next step starts both: 1 + 2 = 3 active chains.
    room.c->RemoveNewestRandomChain();   // withdraws a press, stops nothing
    EXPECT_EQ(room.c->ActiveChainCount(), 1);
    room.loop.step();
    EXPECT_EQ(room.c->ActiveChainCount(), 3);
    for (const auto& chain : room.c->Chains()) EXPECT_GE(room.VoiceOf(chain->key), 1);

    // '-' stops the newest chains; with the last one gone Random mode goes off by itself.
    for (int i = 0; i < 3; ++i) room.c->RemoveNewestRandomChain();
    EXPECT_TRUE(log.contains("stopped ('-' pressed: the newest chain is stopped)."));
    // The mode is switched off by the next frame's poll, not by the last '-' itself, so this step
    // has to come before the checks.
    room.loop.step();
    EXPECT_TRUE(log.contains("[Random] Count 0 — Random mode off."));
    EXPECT_FALSE(room.settings->randomMode);
    EXPECT_TRUE(room.c->VoiceOfTour().empty());
}

TEST(InstrumentsController, AChainHopsGaplesslyToAnAdjoiningTourAndAClickOnItsTourStopsIt) {
    ControllerRoom room;
    engine::LogCapture log;
    // Random mode on, held with no chain by the Penrose Stop.
    ASSERT_TRUE(room.c->AddRandomChain());
    room.loop.step();
    // This stops the chain and sets the count to 0 but leaves Random mode on, unlike taking the
    // last chain away with '-'. In that state a click starts a chain on the clicked tour. Number 1
    // is used up, so the next chain is #2.
    room.c->StopAllKeepMode();
    EXPECT_TRUE(log.contains("[Random] Penrose Stop — count 0, every chain stopped, Random mode kept ON."));
    room.loop.step();
    ASSERT_TRUE(room.settings->randomMode);
    room.StartCapture();
    room.Click("C5");
    ASSERT_EQ(room.c->ActiveChainCount(), 1);
    const std::shared_ptr<Controller::Chain> chain = room.c->Chains()[0];
    RizezOvoridoPathPlayer* p = chain->player.get();
    ASSERT_TRUE(p);
    // The chain plays the centre's ring C, whose clip lasts 0.5 s, so the next tour is due exactly
    // 0.5 s after the start. From C5 the path runs C5, C1, C2, C3, C4, which is why the log names
    // C4 as its end.
    const double start = p->StartDsp(), hop = start + 0.5;
    // Once the next tour is chosen, a click on it is ignored.
    room.loop.runUntil([&] { return chain->reserved.has_value(); }, 60);
    ASSERT_TRUE(chain->reserved);
    const TourKey reserved = *chain->reserved;
    const std::string reservedFirst = reserved.star == 0 ? std::string(1, Controller::RingLetterOf(reserved.ring)) + "1"
                                                         : TourElements(reserved.star, reserved.ring).at(0);
    room.Click(reservedFirst);
    EXPECT_TRUE(log.contains(engine::Format(
        "[Random] Click on {0} ignored: another chain is just about to play that tour.", reserved)));
    room.loop.runUntil([&] { return chain->key != kCentreC; }, 60);
    EXPECT_EQ(chain->key, reserved);
    ASSERT_NE(chain->key, kCentreC);
    EXPECT_TRUE(log.contains("[Random] Chain #2: 0C (ended on C4) -> "));
    EXPECT_TRUE(log.contains("exclusion level 0, recent [0C])."));
    // The chain carries its voice from tour to tour: the new tour holds voice 1 and the old one
    // none. A hop therefore needs no second voice.
    EXPECT_EQ(room.VoiceOf(chain->key), 1);
    EXPECT_EQ(room.VoiceOf(kCentreC), 0);
    EXPECT_EQ(chain->recent.size(), 2u);
    room.loop.step(10);
    // The next tour follows on its exact sample: no frame silent, none doubled.
    const std::vector<float> out = room.TakeLeft();
    ASSERT_GT(static_cast<long>(out.size()), room.At(hop) + 400);
    // A silent sample means a gap and fails the lower bound. The old tour at 0.25 together with
    // even the quietest instrument, 0.0625, gives 0.3125 and fails the upper one. A range is used
    // because the next star may play at a lower level than 0.25.
    for (long i = room.At(start); i < room.At(hop) + 400; ++i) {
        ASSERT_GT(out[static_cast<std::size_t>(i)], 0.0f) << i - room.At(start);
        ASSERT_LE(out[static_cast<std::size_t>(i)], 0.25f + 1e-6f) << i - room.At(start);
    }

    // A click on the chain's present tour stops it.
    const TourKey now = chain->key;
    const std::vector<std::string> path = chain->player->Path();
    room.Click(path.at(0));
    EXPECT_TRUE(log.contains(engine::Format("[Random] Chain #2 stopped (click on its current tour {0}).", now)));
    EXPECT_EQ(room.c->ActiveChainCount(), 0);
}

TEST(InstrumentsController, WithoutTheTableTheFirstRandomClickSaysSoOnceAndTheChainEndsWithItsTour) {
    ControllerRoom room;
    engine::LogCapture log;
    ASSERT_TRUE(room.c->AddRandomChain());
    room.loop.step();
    room.c->StopAllKeepMode();
    room.loop.step();
    const TempFolder empty;
    // Pointing the resources at an empty folder makes the table impossible to find, and the reload
    // drops any copy read earlier. Without the reload a table already in memory could still serve
    // the clicks.
    engine::Resources::setRoots({empty.path.string()});
    room.c->ReloadRandomTable();
    room.Click("C5");
    room.Click("B2");
    EXPECT_EQ(log.count("[Random] Resources/RizezOvorido/RandomTransitions.json is missing — a chain plays the clicked "
                        "path, then stops. Run ZELM/RizezOvorido/Random: Rebuild Transition Table."),
              1);
    // The roots are shared by all tests, so they are restored before the next ASSERT, which would
    // leave the test on failure. The chains still end without hopping, so the table is not looked
    // for again on their way.
    engine::Resources::resetRoots();
    ASSERT_EQ(room.c->ActiveChainCount(), 2);
    // The tours last 0.5 s for C5 and 1.0 s for B2, so the chains end one after the other and the
    // wait covers the longer one.
    room.loop.runUntil([&] { return room.c->ActiveChainCount() == 0; }, 200);
    EXPECT_EQ(room.c->ActiveChainCount(), 0);
    room.loop.step();   // the next poll sees no chain
    // Only a hop is logged with a colon after the chain's number; a stop reads 'Chain #2 stopped'.
    // A count of zero thus shows that the chain never moved on to a second tour.
    EXPECT_EQ(log.count("[Random] Chain #2: "), 0);
    EXPECT_TRUE(log.contains("[Random] Count 0 — Random mode off."));
}
