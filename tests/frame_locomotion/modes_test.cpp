/*
 * Covers what changes with the mode the visitor is in: flat or VR, flying or not, song playing or
 * silent, menu open or closed. Scripted input and a scripted XR display take the place of real
 * devices, and the tests read the walker's fields, the scene objects and the log after stepping
 * the loop. The XR state, the installed input and flags such as showDebug are shared by the whole
 * process, so tests that turn XR on reset it at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <filesystem>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/input/input_script.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "engine/xr/xr.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"
#include "frame/locomotion/loco_planet.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "frame/records/song_records.hpp"
#include "frame/records/music_state.hpp"

using namespace engine;
using namespace museum;

TEST(LocomotionModes, InVrTabAndEscapeAreLeftToTheControllers) {
    TestLoop loop;
    LogCapture log;
    InputDevices::Install();
    // XR is installed, initialised and started in this order before the scene loads, so the rig
    // finds itself in VR from its first frame.
    xr::ScriptedXR::Install(1);
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    loop.start({{"S", [](Scene&) { GameObject::Create("Rig")->AddComponent<BaseVRLocomotion>(); }}});
    loop.step();
    Vodavi::showDebug = false;
    ScriptedInput::KeyDown(Key::Tab);
    ScriptedInput::KeyDown(Key::Escape);
    loop.step();
    EXPECT_FALSE(Vodavi::showDebug);
    EXPECT_FALSE(FindObjectOfType<BaseVRLocomotion>()->returningToMain);
    EXPECT_FALSE(log.contains("Escape pressed"));
    // The scene is shut down while XR is still there; only then is the XR state cleared for the
    // next test.
    loop.shutdown();
    xr::Reset();
}

TEST(LocomotionModes, ControllerModelsAppearWhenVrIsConfirmedWithinTwentySeconds) {
    TestLoop loop;
    LogCapture log;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    loop.start({{"S", [&](Scene&) {
                     left = GameObject::Create("Left Model");
                     right = GameObject::Create("Right Model");
                     GameObject* rig = GameObject::Create("Rig");
                     // Added to an inactive rig, the component does not wake yet, so its list of
                     // models can be filled first. With both models already in it, the hiding
                     // covers them and logs count=2.
                     rig->SetActive(false);
                     auto* loco = rig->AddComponent<BaseVRLocomotion>();
                     loco->vrControllerObjects = {left, right};
                 }}});
    loop.step();
    // The rig is still inactive here, so it has to be looked up by the search that includes
    // inactive objects.
    GameObject::FindIncludingInactive("Rig")->SetActive(true);
    loop.step();
    EXPECT_FALSE(left->activeSelf());
    EXPECT_FALSE(right->activeSelf());
    EXPECT_TRUE(log.contains("[BaseVRLocomotion] Controllers hidden — IsVRMode=False, count=2"));
    // Five seconds in flat mode are well inside the twenty the routine waits, so it must still be
    // watching when the display starts.
    loop.runFor(5);
    // The display comes up with no mode-change event: the waiting routine shows them.
    xr::ScriptedXR::SetDisplayRunning(true);
    loop.step(2);
    EXPECT_TRUE(left->activeSelf());
    EXPECT_TRUE(right->activeSelf());
    EXPECT_TRUE(log.contains("[BaseVRLocomotion] Controllers shown — IsVRMode=True, count=2"));
    xr::ScriptedXR::SetDisplayRunning(false);
    xr::Reset();
}

TEST(LocomotionModes, ControllerModelsStayHiddenWhenVrComesAfterTwentySeconds) {
    TestLoop loop;
    GameObject* left = nullptr;
    loop.start({{"S", [&](Scene&) {
                     left = GameObject::Create("Left Model");
                     GameObject::Create("Rig")->AddComponent<BaseVRLocomotion>()->vrControllerObjects = {left};
                 }}});
    // Half a second past the limit: the routine has given up, and a display that starts now no
    // longer brings the models back.
    loop.runFor(20.5);
    xr::ScriptedXR::SetDisplayRunning(true);
    loop.step(2);
    EXPECT_FALSE(left->activeSelf());
    xr::ScriptedXR::SetDisplayRunning(false);
    xr::Reset();
}

TEST(LocomotionModes, FlyingOnlyWithTheVideoWhenSoChosenWhateverTheSettingsSay) {
    // The process id in the name keeps test runs at the same time from sharing a folder. The path
    // is set before the loop starts, so the settings component finds it as soon as it is created.
    const auto dir = std::filesystem::temp_directory_path() / ("zelm-loco-flight-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Application::setPersistentDataPath(dir.string());
    TestLoop loop;
    LocoPlanetAll_v3* loco = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>();
                     loco = GameObject::Create("Rig")->AddComponent<LocoPlanetAll_v3>();
                 }}});
    loop.step();
    ASSERT_NE(ZELMSettings::Instance, nullptr);
    ZELMSettings::Instance->SetForceFlight(true);
    EXPECT_TRUE(loco->EffectiveCanFly());
    // This switch outranks the forced flight set above. While it is on, the answer depends on the
    // video: without a music state the walker may not fly, and with one whose video drives the
    // animation it may.
    loco->flyOnlyWhenSongPlaying = true;
    EXPECT_FALSE(loco->EffectiveCanFly());
    MusicState state;
    loco->_musicState = &state;
    state.isVideoDrivingAnimation = true;
    EXPECT_TRUE(loco->EffectiveCanFly());
    // The walker holds a pointer to the local state, which would be destroyed before the loop.
    // Ending the scene here does it while both the state and the folder still exist.
    loop.shutdown();
    std::filesystem::remove_all(dir);
}

// The radius becomes the maxDistance of each tagged note, and minDistance is a quarter of it: 3
// gives 0.75, and the floor of 0.01 gives 0.0025.
TEST(HearingRadius, SetsTheNotesRangesAndGrowsWhileItsKeyIsHeld) {
    TestLoop loop;
    InputDevices::Install();
    // The tag is registered before the scene assigns it to the note, since the walker's notes are
    // marked by it.
    Tags::Add("PlanetNote");
    AudioSource* note = nullptr;
    LocoPlanetAll_v3* loco = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* n = GameObject::Create("Note");
                     n->setTag("PlanetNote");
                     note = n->AddComponent<AudioSource>();
                     GameObject* rig = GameObject::Create("Rig");
                     loco = rig->AddComponent<LocoPlanetAll_v3>();
                     loco->canFly = true;
                     loco->soundSphere = GameObject::Create("SoundSphere");
                 }}});
    loop.step(3);
    EXPECT_FLOAT_EQ(note->maxDistance, 3);
    EXPECT_FLOAT_EQ(note->minDistance, 0.75f);
    ScriptedInput::KeyDown(Key::F4);
    loop.step(11);   // held during ten whole frames after the one it went down in
    ScriptedInput::KeyUp(Key::F4);
    const float grown = note->maxDistance;
    // The walker's own radius and the range of the note must grow together. Ten frames at 60 a
    // second are about 0.17 s, and the range allowed below, 0.1 to 0.2 above the start, fits a
    // growth of roughly one unit a second.
    EXPECT_NEAR(loco->currentPlanetScale, grown, 1e-4f);
    EXPECT_GT(grown, 3.1f);
    EXPECT_LT(grown, 3.2f);
    loop.step(2);
    // The sphere that shows the radius must be gone again two frames after the key is released.
    EXPECT_FALSE(loco->soundSphere->activeSelf());
    // Below 0.01 the radius reaches the sources as 0.01.
    ApplyHearingRadius({note}, 0.001f);
    EXPECT_FLOAT_EQ(note->maxDistance, 0.01f);
    EXPECT_FLOAT_EQ(note->minDistance, 0.0025f);
}

// A song player as the planet rooms have one: its song sounds while its source plays.
class TestSongPlayer : public Component, public ISongPlayback {
public:
    Ref<AudioSource> songAudioSource;
    // Derived from the source on each call, so starting or stopping the source is all a test has
    // to do. A source that is not set counts as not playing.
    bool IsSongPlaying() const override { return songAudioSource && songAudioSource->isPlaying(); }
};

TEST(HearingRadius, TheOlderPlanetWalkerFadesItWhileASongPlaysAndRestoresItAfter) {
    TestLoop loop;
    InputDevices::Install();
    LogCapture log;
    TestSongPlayer* songs = nullptr;
    LocoPlanetAllMini_v2* loco = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* s = GameObject::Create("SongPlayer");
                     songs = s->AddComponent<TestSongPlayer>();
                     songs->songAudioSource = s->AddComponent<AudioSource>();
                     // Ten seconds of sound, longer than the whole fade takes here, so the song
                     // ends through Stop and not by running out.
                     songs->songAudioSource->clip = AudioClip::Create("Song", 48000 * 10, 1, 48000);
                     // With playOnAwake left on, the song could already be running when the
                     // starting radius is checked.
                     songs->songAudioSource->playOnAwake = false;
                     GameObject* rig = GameObject::Create("Rig");
                     loco = rig->AddComponent<LocoPlanetAllMini_v2>();
                     loco->fixedPosition = true;
                     loco->dummyPlanet = GameObject::Create("DummyPlanet");
                     // The walker takes its radius from the scale of this object, so it starts at
                     // 4. The link works both ways: the fade later brings the scale down to 0 as
                     // well.
                     loco->dummyPlanet->transform()->setLocalScale({4, 4, 4});
                     loco->soundSphere = GameObject::Create("SoundSphere");
                 }}});
    loop.step(2);
    EXPECT_FLOAT_EQ(loco->currentPlanetScale, 4);
    songs->songAudioSource->Play();
    loop.step(2);
    EXPECT_TRUE(log.contains("[LocoPlanet] Song started — stored radius 4.00, diminishing to 0"));
    // Shrunk by hand during the song as well: the fade goes on to 0.
    ScriptedInput::KeyDown(Key::Minus);
    loop.step(10);
    ScriptedInput::KeyUp(Key::Minus);
    loop.runFor(2);
    EXPECT_FLOAT_EQ(loco->currentPlanetScale, 0);
    EXPECT_FLOAT_EQ(loco->dummyPlanet->transform()->localScale().x, 0);
    songs->songAudioSource->Stop();
    loop.step(2);
    // The radius returns to the value stored when the song began. What the minus key took off
    // during the song has no lasting effect.
    EXPECT_FLOAT_EQ(loco->currentPlanetScale, 4);
    EXPECT_TRUE(log.contains("[LocoPlanet] Song stopped — radius restored to 4.00"));
}

TEST(LocomotionModes, AFreeCursorWalkerKeepsTheCursorFreeAndTheViewStillWithTheMenuOpenOrClosed) {
    TestLoop loop;
    InputDevices::Install();
    LocoPlanetAllMini_v2* loco = nullptr;
    GameObject* camera = nullptr;
    loop.start({{"S", [&](Scene&) {
                     GameObject* rig = GameObject::Create("Rig");
                     camera = GameObject::Create("Main Camera", rig->transform());
                     camera->setTag("MainCamera");
                     camera->AddComponent<Camera>();
                     loco = rig->AddComponent<LocoPlanetAllMini_v2>();
                     loco->fixedPosition = true;
                     loco->freeCursor = true;
                 }}});
    loop.step(2);
    // Opening a menu frees the cursor and closing it normally locks it again. With freeCursor set,
    // both calls must leave the cursor visible and unlocked and the mouse look off.
    for (bool menuOpen : {true, false}) {
        loco->SetMenuState(menuOpen);
        EXPECT_TRUE(Cursor::visible());
        EXPECT_EQ(Cursor::lockState(), CursorLockMode::None);
        EXPECT_FALSE(loco->useMouseLook);
        ScriptedInput::MouseDelta({40, 25});
        loop.step();
        // The rig and the camera are checked apart, because looking around may turn either of
        // them.
        EXPECT_NEAR(Angle(loco->transform()->rotation(), QuaternionIdentity()), 0, 1e-4f) << menuOpen;
        EXPECT_NEAR(Angle(camera->transform()->localRotation(), QuaternionIdentity()), 0, 1e-4f) << menuOpen;
    }
    // Without the switch the same walker looks around with the mouse once the menu is closed.
    loco->freeCursor = false;
    loco->SetMenuState(false);
    EXPECT_EQ(Cursor::lockState(), CursorLockMode::Locked);
    ScriptedInput::MouseDelta({40, 25});
    loop.step();
    EXPECT_GT(Angle(loco->transform()->rotation(), QuaternionIdentity()), 1);
}
