// The cube-dance video follower on a small scene of its own: node groups, a follower, the two
// switches and a scripted video of ten seconds at 25 frames a second on the frame clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/video/scripted_video.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/voices/hamil_marnet_controller.hpp"
#include "rooms/voices/ton_trune_sky_teleporter.hpp"
#include "services/music/back_loop_manager.hpp"
#include "services/music/music_carrier.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

// Node n of a group stands at (n, 0, 10 * group).
Vector3 NodeAt(int group, int n) { return {static_cast<float>(n), 0, 10.0f * group}; }

// Writes one timeline entry as JSON. The duration is 50 frames whatever the distance to the next
// entry, and the strings go in unescaped, so they must not contain quotes or backslashes.
std::string Entry(int start, const std::string& type, int root, const std::string& chord = "X") {
    return "{\"startFrame\": " + std::to_string(start) + ", \"durationFrames\": 50, \"chord\": \"" + chord +
           "\", \"type\": \"" + type + "\", \"root\": " + std::to_string(root) + ", \"smpte\": \"\"}";
}

// What a test can vary about the room. Tests fill it with designated initializers, which have to
// follow the order of these fields.
struct RoomSpec {
    bool withAugmented = true;
    std::optional<std::string> timeline;   // none: the resource
    bool loopPlayer = false;
};

// Holds the scene and the pointers into it. Open has to come first in a test, since it builds the
// objects and runs the step after which the load messages are in the log.
class Follower : public ::testing::Test {
protected:
    void Open(RoomSpec spec) {
        // Audio and the scripted video are installed before the scene starts, because the scene's
        // players are created while it is being built.
        AudioSystem::Install(AudioOutput::NullStepped, 48000);
        ScriptedVideo::Install();
        // The name matches the URL given to the player below. Ten seconds at 25 frames a second
        // make 250 frames.
        ScriptedVideo::Add("cube", {10.0, 25.0});
        // The music state is shared by the whole process, so a flag left up by an earlier test
        // would otherwise carry over into this one.
        MusicState::Shared()->isVideoDrivingAnimation = false;
        loop.start({{"5Cubes", [this, spec](engine::Scene&) {
                         // The position in this array is also the group number for NodeAt: majors
                         // lie at z = 0, minors at z = 10 and augmented triads at z = 20. The
                         // augmented group comes last so that leaving it out only shortens the
                         // loop.
                         const std::pair<const char*, int> groups[] = {{"MajorsTrune", 12}, {"MinorsTrune", 12},
                                                                        {"PlusTrune", 4}};
                         for (int g = 0; g < (spec.withAugmented ? 3 : 2); ++g) {
                             GameObject* parent = GameObject::Create(groups[g].first);
                             for (int n = 0; n < groups[g].second; ++n)
                                 GameObject::Create(HamilMarnetController::NodeName(n), parent->transform())
                                     ->transform()
                                     ->setPosition(NodeAt(g, n));
                         }
                         if (spec.loopPlayer) {
                             // Four seconds of mono sound at a constant level, used for both clips
                             // of the carrier.
                             auto clip = AudioClip::Create("loop", 48000 * 4, 1, 48000);
                             std::vector<float> data(48000 * 4, 0.1f);
                             clip->SetData(data.data(), data.size(), 0);
                             CreateMusicCarrier({clip, clip});
                         }
                         follower = GameObject::Create("Follower");
                         // This point lies on no node, so a follower that never moved can be told
                         // from one that reached a node.
                         follower->transform()->setPosition({-5, 0, -5});
                         rig = GameObject::Create("Rig");
                         // The height of 7 differs from the nodes' 0, so a test can see whether
                         // the rig keeps its own height while it rides.
                         rig->transform()->setPosition({0, 7, -20});
                         tglFollower = GameObject::Create("tglFollower")->AddComponent<MyToggle>();
                         tglOnStrip = GameObject::Create("tglOnStrip")->AddComponent<MyToggle>();
                         GameObject* screenGo = CreatePrimitive(PrimitiveType::Quad);
                         screen = screenGo->GetComponent<MeshRenderer>();
                         screen->setSharedMaterial(std::make_shared<Material>("Video/Screen"));
                         screenGo->transform()->setLocalScale({4, 2, 1});
                         GameObject* go = GameObject::Create("HamilMarnetController");
                         video = go->AddComponent<VideoPlayer>();
                         // The video must not start by itself; the tests start it through the
                         // controller.
                         video->playOnAwake = false;
                         video->setUrl("cube");
                         c = go->AddComponent<HamilMarnetController>();
                         c->videoPlayer = video;
                         c->renderTexture = std::make_shared<RenderTexture>(64, 36, 0);
                         c->tvScreen = screen;
                         c->followerRoot = follower;
                         c->playerRig = rig->transform();
                         c->tglFollower = tglFollower;
                         c->tglOnStrip = tglOnStrip;
                         c->musicState = MusicState::Shared();
                         // An empty optional makes the controller load the generated resource,
                         // while a string replaces it.
                         c->timelineAsset = spec.timeline;
                         c->screenBrightness = 1.3f;
                     }}});
        loop.step();
    }
    // Steps until the video's time reaches `seconds`.
    void RunTo(double seconds) {
        // The limit keeps a video that never gets there from hanging the test, and the message
        // then tells how far it came.
        ASSERT_TRUE(loop.runUntil([&] { return video->time() >= seconds; }, 2000)) << "video at " << video->time();
    }
    Vector3 FollowerAt() const { return follower->transform()->position(); }
    bool Driving() const { return MusicState::Shared()->isVideoDrivingAnimation; }

    // The path flag is static and outlives the controller, so it is cleared for the next test. The
    // scene and the loop still exist at this point, as the fixture's members are destroyed later.
    void TearDown() override {
        ScriptedVideo::Uninstall();
        HamilMarnetController::SetOnPath(false);
    }

    // Steps of 1/50 s give two steps to a video frame, so the tests can stop at times such as 1.76
    // s.
    TestLoop loop{1.0f / 50};
    LogCapture log;
    HamilMarnetController* c = nullptr;
    VideoPlayer* video = nullptr;
    GameObject* follower = nullptr;
    GameObject* rig = nullptr;
    MyToggle* tglFollower = nullptr;
    MyToggle* tglOnStrip = nullptr;
    MeshRenderer* screen = nullptr;
};

}  // namespace

TEST_F(Follower, EntriesOutOfOrderLoadSortedWithAWarningAndFollowTheVideoAheadByAQuarterSecond) {
    // The entries for frames 100 and 50 are swapped on purpose. After sorting, the E entry sits at
    // index 1, and the index LastEntry returns below refers to that sorted order.
    Open({.timeline = "[" + Entry(0, "Maj", 0, "C") + "," + Entry(100, "Min", 2, "Dm") + "," + Entry(50, "Maj", 4, "E") + "]"});
    EXPECT_TRUE(log.contains("[HamilMarnetController] Timeline entries were not in ascending startFrame order; sorted them."));
    EXPECT_TRUE(log.contains("[HamilMarnetController] Loaded 3 timeline entries."));
    ASSERT_EQ(c->Timeline().size(), 3u);
    EXPECT_EQ(c->Timeline()[1].chord, "E");
    EXPECT_TRUE(log.contains("[HamilMarnetController] Node lookup built: 28/28 nodes found."));
    EXPECT_FALSE(screen->enabled()) << "hidden until the video plays";
    EXPECT_FLOAT_EQ(screen->material()->GetFloat("_Brightness"), 1.3f);
    EXPECT_EQ(screen->material()->mainTexture(), c->renderTexture);

    c->Play();
    loop.step(2);
    EXPECT_TRUE(screen->enabled());
    EXPECT_TRUE(follower->activeSelf()) << "the follower switch comes on with the video";
    EXPECT_TRUE(tglFollower->IsOn);
    EXPECT_TRUE(log.contains("[HamilMarnetController] Move -> MajorsTrune/P00 (frame 0, C)"));
    // 1.76 s is just past the switch at 1.75 s: (1.76 + 0.25) x 25 = 50.25, which reaches frame
    // 50. The small margin keeps rounding from deciding the result.
    RunTo(1.76);   // 1.76 s + 0.25 s = frame 50
    EXPECT_EQ(c->LastEntry(), 1);
    EXPECT_TRUE(log.contains("[HamilMarnetController] Move -> MajorsTrune/P04 (frame 50, E)"));
    RunTo(2.3);    // the glide of half a second has ended
    EXPECT_FALSE(c->Gliding());
    EXPECT_EQ(FollowerAt(), NodeAt(0, 4));
    // The same lead applies here: (3.8 + 0.25) x 25 = 101.25 is past frame 100, so the Dm entry is
    // current and its glide has just begun.
    RunTo(3.8);
    EXPECT_TRUE(log.contains("[HamilMarnetController] Move -> MinorsTrune/P02 (frame 100, Dm)"));
    loop.step();
    const Vector3 mid = FollowerAt();
    EXPECT_GT(Distance(mid, NodeAt(0, 4)), 0.01f) << "under way";
    EXPECT_GT(Distance(mid, NodeAt(1, 2)), 0.01f);
}

TEST_F(Follower, BeforeTheFirstEntryNothingMovesAndTwoEntriesOnOneNodeGlideWithoutMoving) {
    Open({.timeline = "[" + Entry(25, "Maj", 7) + "," + Entry(50, "Foo", 7) + "]"});
    c->Play();
    // Five steps are about 0.1 s, which with the lead reads around frame 8, well before the first
    // entry at frame 25.
    loop.step(5);
    EXPECT_EQ(c->LastEntry(), -1);
    EXPECT_EQ(FollowerAt(), (Vector3{-5, 0, -5}));
    RunTo(1.3);   // read at 0.75 s, glided by 1.25 s
    EXPECT_EQ(FollowerAt(), NodeAt(0, 7));
    // Entry 1 names the same root as entry 0. It still counts as a move with its own glide and log
    // line, only with start and target in the same place, so the follower must not jump or drift.
    RunTo(1.76);
    EXPECT_EQ(c->LastEntry(), 1);
    EXPECT_TRUE(c->Gliding());
    EXPECT_EQ(c->GlideTarget(), NodeAt(0, 7)) << "an unknown type counts as major";
    EXPECT_EQ(FollowerAt(), NodeAt(0, 7));
    EXPECT_EQ(log.count("[HamilMarnetController] Move -> MajorsTrune/P07"), 2);
}

TEST_F(Follower, TheLookupIsTheLastEntryAtOrBeforeTheFrame) {
    Open({.timeline = "[" + Entry(10, "Maj", 0) + "," + Entry(20, "Maj", 1) + "," + Entry(20, "Maj", 2) + "," +
                      Entry(40, "Maj", 3) + "]"});
    // Frame 20 occurs twice, at indices 1 and 2, and the later one wins. Frames before the first
    // entry give -1, and frames beyond the last one stay on the last.
    const std::pair<int, int> cases[] = {{0, -1}, {9, -1}, {10, 0}, {19, 0}, {20, 2}, {39, 2}, {40, 3}, {1000, 3}};
    for (const auto& [frame, index] : cases) EXPECT_EQ(c->FindEntryIndex(frame), index) << "frame " << frame;
}

TEST_F(Follower, OnTheStripTheFollowerHidesButGlidesAndTheRigRidesUntilAStop) {
    Open({.timeline = "[" + Entry(0, "Maj", 3) + "," + Entry(50, "Min", 5) + "]"});
    tglOnStrip->SetOn(true, false);
    c->Play();
    loop.step(2);
    EXPECT_TRUE(HamilMarnetController::OnPath());
    EXPECT_FALSE(follower->activeSelf());
    // The glide to the first node takes half a second, so by 1.0 s the follower rests there and
    // exact positions can be compared.
    RunTo(1.0);
    EXPECT_EQ(FollowerAt(), NodeAt(0, 3));
    EXPECT_EQ(rig->transform()->position(), (Vector3{3, 7, 0})) << "over the follower, at its own height";
    // The second move starts at 1.75 s and lasts until about 2.25 s, so at 1.9 s the follower is
    // between its two nodes and the rig must be moving with it.
    RunTo(1.9);
    EXPECT_NE(FollowerAt(), NodeAt(0, 3)) << "gliding while hidden";
    EXPECT_FLOAT_EQ(rig->transform()->position().x, FollowerAt().x);

    // Paused, and then stopped from outside, the lock holds while the switch is on.
    c->Pause();
    loop.step();
    EXPECT_FALSE(video->isPlaying());
    // Placing the rig far away stands for any other code that moves it. If the lock holds, the
    // next step brings it back over the follower.
    rig->transform()->setPosition({50, 7, 50});
    loop.step();
    EXPECT_FLOAT_EQ(rig->transform()->position().z, FollowerAt().z);
    // Stopping the player directly goes around the controller's Stop, which would also switch the
    // strip off. The lock therefore has to depend on the switch and not on the video.
    video->Stop();
    rig->transform()->setPosition({50, 7, 50});
    loop.step();
    EXPECT_FLOAT_EQ(rig->transform()->position().x, FollowerAt().x);

    c->Stop();
    EXPECT_FALSE(tglOnStrip->IsOn);
    EXPECT_FALSE(tglFollower->IsOn);
    EXPECT_FALSE(HamilMarnetController::OnPath());
    // The same displacement as before, but now the strip switch is off, so the rig has to stay
    // where it was put.
    rig->transform()->setPosition({50, 7, 50});
    loop.step(2);
    EXPECT_EQ(rig->transform()->position(), (Vector3{50, 7, 50}));
    EXPECT_FALSE(screen->enabled());
    EXPECT_FALSE(Driving());
}

TEST_F(Follower, WithBothSwitchesOffTheTimelineIsNotConsulted) {
    Open({.timeline = "[" + Entry(0, "Maj", 0) + "," + Entry(50, "Maj", 1) + "]"});
    c->Play();
    loop.step(2);
    EXPECT_EQ(c->LastEntry(), 0);
    // Play switched the follower on, so it has to be turned off afterwards. The strip switch was
    // never on in this test.
    tglFollower->SetOn(false, false);
    // The entry at frame 50 would have been taken at 1.75 s. Running to 2.5 s leaves ample time
    // for a wrong move to show.
    RunTo(2.5);
    EXPECT_EQ(c->LastEntry(), 0);
    EXPECT_EQ(log.count("[HamilMarnetController] Move ->"), 1);
    EXPECT_FALSE(follower->activeSelf());
}

TEST_F(Follower, PauseWhileStoppedStartsTheVideoAloneAndTheLoopFallsSilentOnceItPlays) {
    Open({.loopPlayer = true});
    Vodavi::backLoopNr = 1;
    loop.step(3);
    // The loop has to be audible first, otherwise the later check that it fell silent would prove
    // nothing.
    ASSERT_TRUE(BackLoopManager::Instance() && BackLoopManager::Instance()->IsPlaying());
    EXPECT_TRUE(log.contains("[HamilMarnetController] Loaded 29 timeline entries.")) << "the generated resource";

    // Pause acts as a toggle on the player alone: from the stopped state it starts the video,
    // without the screen growth, the log line or the music handling that go with Play. The driving
    // flag is still down because it is only brought up to date in the next step.
    c->Pause();
    EXPECT_TRUE(video->isPlaying());
    EXPECT_TRUE(BackLoopManager::Instance()->IsPlaying()) << "Pause leaves the loop alone";
    EXPECT_FALSE(Driving());
    EXPECT_FALSE(c->ScreenEnlarged());
    loop.step();
    EXPECT_TRUE(Driving()) << "the flag follows the video's playing state";
    EXPECT_FALSE(BackLoopManager::Instance()->IsPlaying()) << "silenced through the music state";
    EXPECT_FALSE(log.contains("[HamilMarnetController] Play"));

    // With the video now playing, the same call pauses it, and the flag drops again a step later.
    c->Pause();
    loop.step();
    EXPECT_FALSE(video->isPlaying());
    EXPECT_FALSE(Driving());
}

TEST_F(Follower, PlayGrowsTheScreenOnceAndStopPutsItBack) {
    Open({});
    c->Play();
    c->Play();
    // Two calls to Play double the scale once, from 4 x 2 x 1 to 8 x 4 x 2. Doubling on each call
    // would give 16 x 8 x 4, and Stop would then need more than the original scale to return to.
    EXPECT_EQ(screen->transform()->localScale(), (Vector3{8, 4, 2}));
    EXPECT_EQ(log.count("[HamilMarnetController] Play"), 2);
    c->Stop();
    EXPECT_EQ(screen->transform()->localScale(), (Vector3{4, 2, 1}));
    EXPECT_TRUE(log.contains("[HamilMarnetController] Stop"));
}

TEST_F(Follower, AtTheVideosEndBothSwitchesGoOffAndTheFollowerHides) {
    Open({.timeline = "[" + Entry(0, "Maj", 0) + "]"});
    tglOnStrip->SetOn(true, false);
    c->Play();
    // Waiting for the Stop line shows that the end of the video takes the same way out as a call
    // to Stop. Ten seconds take about 500 steps of 1/50 s.
    ASSERT_TRUE(loop.runUntil([&] { return log.contains("[HamilMarnetController] Stop"); }, 1000));
    EXPECT_FALSE(tglFollower->IsOn);
    EXPECT_FALSE(tglOnStrip->IsOn);
    EXPECT_FALSE(follower->activeSelf());
    EXPECT_FALSE(Driving());
    EXPECT_EQ(c->LastEntry(), -1);
}

TEST_F(Follower, WithoutTheAugmentedGroupTwentyFourOfTwentyEightAreFoundAndAugEntriesOnlyWarn) {
    // Without the four augmented nodes 12 + 12 = 24 remain. The first entry points at one of the
    // absent nodes, the second at one that exists.
    Open({.withAugmented = false, .timeline = "[" + Entry(0, "Aug", 2) + "," + Entry(50, "Min", 1) + "]"});
    EXPECT_TRUE(log.contains("[HamilMarnetController] Parent GO not found: 'PlusTrune'."));
    EXPECT_TRUE(log.contains("[HamilMarnetController] Node lookup built: 24/28 nodes found."));
    c->Play();
    loop.step(3);
    EXPECT_TRUE(log.contains("[HamilMarnetController] Node not found in cache: 'PlusTrune/P02'"));
    // The entry counts as taken even though its node is absent. The follower stays put and the
    // next entry is still followed.
    EXPECT_EQ(c->LastEntry(), 0);
    EXPECT_EQ(FollowerAt(), (Vector3{-5, 0, -5}));
    RunTo(2.0);
    EXPECT_TRUE(log.contains("[HamilMarnetController] Move -> MinorsTrune/P01"));
}

// One unusable timeline: the suffix of the test's name, the text to load and the log line it must
// produce.
struct BadTimeline {
    const char* name;
    std::optional<std::string> text;   // none: no resource at all
    const char* line;
};

// Joins the room fixture with a parameter, so each case gets a scene, a log and a video of its
// own.
class FollowerBadTimeline : public Follower, public ::testing::WithParamInterface<BadTimeline> {};

TEST_P(FollowerBadTimeline, LogsItsLineAndLeavesTheFollowerIdle) {
    TempFolder empty;
    // For the case without a text, an empty folder becomes the only resource root, so the
    // generated timeline cannot be found. This must precede Open, during which the timeline is
    // loaded.
    if (!GetParam().text) Resources::setRoots({empty.path.string()});
    Open({.timeline = GetParam().text});
    // The roots are static state, so they are put back as soon as the room is open, before a
    // failing check could end the test.
    Resources::resetRoots();
    EXPECT_TRUE(log.contains(GetParam().line));
    EXPECT_TRUE(c->Timeline().empty());
    c->Play();
    // Twenty steps are 0.4 s of video, enough for an entry at frame 0 to have been taken if one
    // had been loaded.
    loop.step(20);
    EXPECT_EQ(c->LastEntry(), -1);
    EXPECT_FALSE(log.contains("[HamilMarnetController] Move ->"));
    EXPECT_TRUE(Driving()) << "the video itself plays";
}

// The cases cover each stage of loading in turn: no file, valid JSON of the wrong shape, text that
// does not parse, an array with a wrongly typed field, and an array with nothing in it. The second
// and third share one message. The lambda turns the name into the test's suffix, so names must be
// unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, FollowerBadTimeline,
    ::testing::Values(
        BadTimeline{"Missing", std::nullopt,
                    "[HamilMarnetController] Timeline file not found at Resources/Timelines/HamilMarnet"},
        BadTimeline{"AnObject", std::string(R"({"items": [{"startFrame": 0}]})"),
                    "[HamilMarnetController] timeline.json is not a JSON array of entries"},
        BadTimeline{"Broken", std::string("[{\"startFrame\": 0,"),
                    "[HamilMarnetController] timeline.json is not a JSON array of entries"},
        BadTimeline{"WrongType", std::string(R"([{"startFrame": "soon"}])"),
                    "[HamilMarnetController] timeline.json has an entry that cannot be read"},
        BadTimeline{"Empty", std::string("[]"), "[HamilMarnetController] timeline.json parsed to empty array."}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(HamilMarnetGUI, WithoutAControllerItSaysSoAndWithOneItsButtonsPlayPauseAndStop) {
    TestLoop loop;
    LogCapture log;
    ui::Button* play = nullptr;
    // Two scenes are registered. The first holds a GUI without a controller; the second, loaded by
    // index 1 below, adds the controller and a play button. The play pointer stays null until that
    // second scene has been built.
    loop.start({{"Alone", [&](engine::Scene&) { GameObject::Create("Gui")->AddComponent<HamilMarnetGUI>(); }},
                {"Wired", [&](engine::Scene&) {
                     GameObject::Create("C")->AddComponent<HamilMarnetController>();
                     auto* gui = GameObject::Create("Gui")->AddComponent<HamilMarnetGUI>();
                     play = GameObject::Create("Play")->AddComponent<ui::Button>();
                     gui->btnPlay = play;
                 }}});
    loop.step();
    EXPECT_TRUE(log.contains("[HamilMarnetGUI] HamilMarnetController not found in scene."));
    SceneManager::LoadScene(1);
    loop.step(2);
    play->onClick.Invoke();
    // The controller in this scene has no player, so its complaint is the evidence that the click
    // travelled from the button through the GUI to the controller.
    EXPECT_TRUE(log.contains("[HamilMarnetController] VideoPlayer not assigned."));
}

TEST(TonTruneSkyTeleporter, LiftsTheRigOnceForEachRiseOfTheVideoFlag) {
    TestLoop loop;
    LogCapture log;
    TonTruneSkyTeleporter* t = nullptr;
    loop.start({{"5Cubes", [&](engine::Scene&) {
                     GameObject* sky = GameObject::Create("Sky");
                     // Pitch 30 and yaw 20 are different angles so that the checks can tell which
                     // part went to the rig and which to the camera.
                     sky->transform()->setPositionAndRotation({0, 10, -17}, Euler(30, 20, 0));
                     GameObject* rig = GameObject::Create("Rig");
                     GameObject* eye = GameObject::Create("Main Camera", rig->transform());
                     eye->setTag("MainCamera");
                     eye->AddComponent<Camera>();
                     rig->AddComponent<BaseVRLocomotion>();
                     t = GameObject::Create("Teleporter")->AddComponent<TonTruneSkyTeleporter>();
                     t->musicState = MusicState::Shared();
                     t->skyPos = sky->transform();
                     t->loco = rig->transform();
                 }}});
    MusicState* state = MusicState::Shared();
    // The flag starts low, so that raising it later is a real change from low to high.
    state->isVideoDrivingAnimation = false;
    loop.step();
    Transform* rig = t->loco.get();
    EXPECT_EQ(log.count("[TonTruneSkyTeleporter] Teleported to sky observation position."), 0);
    state->isVideoDrivingAnimation = true;
    loop.step();
    EXPECT_LT(Distance(rig->position(), Vector3{0, 10, -17}), 1e-4f);
    EXPECT_NEAR(rig->eulerAngles().y, 20, 0.01f) << "the body takes the yaw";
    EXPECT_NEAR(rig->Find("Main Camera")->localEulerAngles().x, 30, 0.01f) << "the camera the pitch";
    // Moving the rig away shows whether the teleporter acts on the flag's level or on its rise:
    // acting on the level would pull it back within the next five steps.
    rig->setPosition({1, 2, 3});
    loop.step(5);
    EXPECT_EQ(rig->position(), (Vector3{1, 2, 3})) << "not while the flag stays up";
    // The flag has to be seen low for one step before it can count as rising again. Lowering and
    // raising it without a step in between would leave no change to notice.
    state->isVideoDrivingAnimation = false;
    loop.step();
    state->isVideoDrivingAnimation = true;
    loop.step();
    EXPECT_EQ(log.count("[TonTruneSkyTeleporter] Teleported to sky observation position."), 2);
    // The state is shared, so the flag is lowered again for whichever test runs next.
    state->isVideoDrivingAnimation = false;
}
