/*
 * Runs the settings store inside a small scene loop and checks what its setters change, which rig
 * it picks, and how its values reach the disk and come back. A test makes its temporary folder
 * first, because that constructor redirects the data path, then starts the loop and steps once
 * before reading ZELMSettings::Instance. Setters act on the live rig, mixer and Vodavi fields and
 * also save. The file tests layer the user file over the default file over the code's values, then
 * break a layer or a save on purpose.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/xr/rig.hpp"
#include "engine/xr/xr.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/settings/zelm_settings.hpp"
#include "temp_folder.hpp"

using namespace engine;
using museum::SettingsData;
using museum::ZELMSettings;

namespace {

// Scene builders drop the returned pointer; tests reach the store through ZELMSettings::Instance
// once the loop has stepped.
ZELMSettings* addStore() { return GameObject::Create("ZELMSettings")->AddComponent<ZELMSettings>(); }

// A rig as the scenes make it: root, camera offset, camera.
GameObject* addRig(const char* name, Vector3 at) {
    auto* rig = GameObject::Create(name);
    rig->transform()->setPosition(at);
    auto* offset = GameObject::Create("Camera Offset", rig->transform());
    GameObject::Create("Main Camera", offset->transform());
    return rig;
}

}  // namespace

TEST(Settings, VolumeInDecibels) {
    struct Case { float volume, db; };
    // The curve is 20 * log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. Zero has no logarithm,
    // so it shares the -80 floor that 0.0001 reaches exactly.
    for (auto c : {Case{0, -80}, Case{0.0001f, -80}, Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.1f, -20}})
        EXPECT_NEAR(ZELMSettings::VolumeToDecibels(c.volume), c.db, 1e-3) << c.volume;
}

TEST(Settings, SettersClampApplyAndTheRigFollowsTheHeight) {
    TempFolder dir;
    TestLoop loop;
    loop.start({{"Hall", [](Scene&) {
        addRig("XR Origin (XR Rig)", {1, 0, 2})->AddComponent<CharacterController>();
        addStore();
    }}});
    loop.step();
    ZELMSettings* s = ZELMSettings::Instance;
    ASSERT_TRUE(s);
    Transform* offset = GameObject::Find("XR Origin (XR Rig)/Camera Offset")->transform();
    EXPECT_EQ(s->_cameraOffset.get(), offset);
    EXPECT_FLOAT_EQ(offset->localPosition().y, 1.7f);

    // Clamped to the upper limit: 5 is stored as 2.8.
    s->SetStandingHeight(5);
    EXPECT_FLOAT_EQ(s->StandingHeight(), 2.8f);
    EXPECT_FLOAT_EQ(offset->localPosition().y, 1.7f);  // not moved until the height is applied
    s->SetSeatedHeight(0.05f);
    EXPECT_FLOAT_EQ(s->SeatedHeight(), 0.2f);
    s->SetSeatedHeight(0.8f);
    // Changing the mode is what applies a height: the 0.8 stored just before now reaches both the
    // camera offset and the character controller.
    s->SetSeatedMode(true);
    EXPECT_FLOAT_EQ(s->PlayerHeight(), 0.8f);
    EXPECT_FLOAT_EQ(offset->localPosition().y, 0.8f);
    ASSERT_TRUE(s->_cc);
    EXPECT_FLOAT_EQ(s->_cc->height(), 0.8f);
    // The centre sits at half the height, 0.8 / 2 = 0.4, which keeps the bottom of the controller
    // at the rig's origin.
    EXPECT_EQ(s->_cc->center(), Vector3(0, 0.4f, 0));
    s->SetMovementSpeedMultiplier(0);
    EXPECT_FLOAT_EQ(s->MovementSpeedMultiplier(), 0.1f);
    // Only the low end is seen to clamp here: 0 became 0.1, while 7 passes unchanged.
    s->SetMovementSpeedMultiplier(7);
    EXPECT_FLOAT_EQ(s->MovementSpeedMultiplier(), 7);
    s->SetSnapTurnAngle(5);
    EXPECT_FLOAT_EQ(s->SnapTurnAngle(), 15);
    s->SetSnapTurnAngle(120);
    EXPECT_FLOAT_EQ(s->SnapTurnAngle(), 90);
    auto mixer = AudioMixer::Create("Test");
    s->_mixer = mixer;
    // Starts at a value that neither volume below produces, so a parameter left unwritten cannot
    // pass for a result.
    float db = 1;
    s->SetMasterVolume(0.5f);
    ASSERT_TRUE(mixer->GetFloat("MasterVolume", db));
    EXPECT_NEAR(db, -6.0206f, 1e-3);
    s->SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(s->MasterVolume(), 1);
    mixer->GetFloat("MasterVolume", db);
    EXPECT_FLOAT_EQ(db, 0);
    // NaN compares false with everything, so a plain range check can let it through; the volume
    // must still read 1 afterwards.
    s->SetMasterVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(s->MasterVolume(), 1);

    s->SetShowDebugWindow(true);
    EXPECT_TRUE(Vodavi::showDebug);
    // The volume is stored while the loop is off but reaches Vodavi only when the loop is enabled,
    // so 0.7 shows up two lines later.
    s->SetBackLoopVolume(0.7f);
    EXPECT_FLOAT_EQ(Vodavi::backLoopVol, 0);  // the loop is off
    s->SetBackLoopEnabled(true);
    EXPECT_FLOAT_EQ(Vodavi::backLoopVol, 0.7f);
    s->SetBackLoopVolume(-1);
    EXPECT_FLOAT_EQ(Vodavi::backLoopVol, 0);

    // Recentre goes back to the pose the rig had when the scene loaded, and recentres tracking.
    auto* tracking = xr::Subsystems::AddInput(std::make_unique<xr::InputSubsystem>("test"));
    Transform* rig = GameObject::Find("XR Origin (XR Rig)")->transform();
    // Moves and turns the rig away from its starting pose, so that both position and yaw have
    // something to restore.
    rig->setPositionAndRotation({9, 9, 9}, Euler({0, 90, 0}));
    s->Recenter();
    EXPECT_EQ(tracking->recenterRequests(), 1);
    EXPECT_EQ(rig->position(), Vector3(1, 0, 2));
    EXPECT_NEAR(rig->eulerAngles().y, 0, 1e-3);
}

TEST(Settings, RigLookupOrderAndLoss) {
    TempFolder dir;
    TestLoop loop;
    // Filled in by scene B's builder, which runs only when that scene loads; the builders capture
    // by reference, so this must outlive those loads.
    GameObject* fallback = nullptr;
    loop.start({{"A", [&](Scene&) {
                     addRig("XR Origin (XR Rig)", {0, 0, 0});
                     // Made second on purpose: this name must win over the other one even though
                     // that rig was created first.
                     addRig("XROrigin_ZELM", {5, 0, 0});
                     addStore();
                 }},
                {"WithOrigin", [&](Scene&) {
                     // This scene adds no store. The one from scene A survives the load and must
                     // look for its rig again.
                     addRig("XROrigin_ZELM", {5, 0, 0});
                     auto* rig = addRig("Rig", {7, 0, 0});
                     auto* floor = GameObject::Create("Floor", rig->transform());
                     rig->AddComponent<xr::XROrigin>()->cameraFloorOffsetObject = floor;
                 }},
                {"B", [&](Scene&) {
                     fallback = addRig("Fallback Rig", {3, 0, 0});
                     // Assigned by hand while the scene is built. The scene has no origin
                     // component and neither known name, so this object is the one that gets used.
                     ZELMSettings::Instance->_xrOriginGO = fallback;
                 }},
                {"C", [](Scene&) {}}});
    loop.step();
    ZELMSettings* s = ZELMSettings::Instance;
    EXPECT_EQ(s->_xrOriginGO->name(), "XROrigin_ZELM");
    EXPECT_EQ(s->_xrOriginStartPos, Vector3(5, 0, 0));

    // The origin component comes first, with its floor offset as the camera offset.
    SceneManager::LoadScene(1);
    loop.step();
    EXPECT_EQ(s->_xrOriginGO->name(), "Rig");
    EXPECT_EQ(s->_cameraOffset->gameObject()->name(), "Floor");
    EXPECT_FLOAT_EQ(s->_cameraOffset->localPosition().y, 1.7f);

    SceneManager::LoadScene(2);
    loop.step();
    EXPECT_EQ(ZELMSettings::Instance, s);
    EXPECT_EQ(s->_xrOriginGO.get(), fallback);
    EXPECT_EQ(s->_xrOriginStartPos, Vector3(3, 0, 0));
    EXPECT_EQ(s->_cameraOffset->parent(), fallback->transform());

    SceneManager::LoadScene(3);
    loop.step();
    // The rig went away with its scene, so the references must read as empty instead of pointing
    // at destroyed objects.
    EXPECT_FALSE(s->_xrOriginGO);
    EXPECT_FALSE(s->_cameraOffset);
    EXPECT_FALSE(s->_cc);
    s->SetSeatedMode(true);  // stored, applied nowhere
    s->Recenter();
    // The seated default of 1.0 is in force although there is no rig to move.
    EXPECT_FLOAT_EQ(s->PlayerHeight(), 1.0f);
}

// ------------------------------------------------------------------ files

namespace {

// A persistent folder and a streaming folder of the test's own.
struct Folders : TempFolder {
    // The base constructor has already made the folder and set the persistent path, so `path` is
    // valid here.
    Folders() {
        std::filesystem::create_directories(path / "streaming");
        Paths::setStreamingAssetsPath((path / "streaming").string());
    }
    std::string defaults() const { return file("streaming/ZELMSettings_default.json"); }
    std::string user() const { return file("ZELMSettings_user.json"); }
};

// Both scenes carry a store, but only the first is loaded here; a test loads index 1 when it wants
// a second store to turn up.
void startWithStore(TestLoop& loop) {
    loop.start({{"Hall", [](Scene&) { addStore(); }}, {"Room", [](Scene&) { addStore(); }}});
    loop.step();
}

// Overlays the file on fresh code defaults, so a key absent from the file reads as its default,
// not as an error.
SettingsData readUser(const Folders& f) {
    SettingsData d;
    EXPECT_TRUE(Json::OverlayFile(f.user(), d));
    return d;
}

}  // namespace

TEST(SettingsFiles, CodeDefaultsWithoutFilesAndNothingWrittenUntilASetter) {
    Folders f;
    TestLoop loop;
    startWithStore(loop);
    ZELMSettings* s = ZELMSettings::Instance;
    // Comparing the JSON texts covers all serialised fields at once, so a newly serialised field
    // is included without a change here.
    EXPECT_EQ(Json::ToJson(s->_data), Json::ToJson(SettingsData{}));
    EXPECT_FALSE(File::Exists(f.user()));

    s->SetSnapTurn(true);
    std::string text = *File::ReadAllText(f.user());
    // The search text includes the line break and four spaces, so it checks the indented layout as
    // well as the key. A new setting belongs in this list and in the key count of 13 in the kill
    // test below.
    for (const char* key : {"playerHeight", "seatedMode", "standingHeight", "seatedHeight", "movementSpeedMultiplier",
                            "snapTurn", "snapTurnAngle", "masterVolume", "showDebugWindow", "forceFlight",
                            "backLoopVolume", "backLoopEnabled", "app_version"})
        EXPECT_NE(text.find(std::string("\n    \"") + key + "\": "), std::string::npos) << key << "\n" << text;
    EXPECT_TRUE(readUser(f).snapTurn);
    EXPECT_EQ(readUser(f).app_version, Application::version());
}

TEST(SettingsFiles, UserOverDefaultOverCodeAndLoadingDoesNotClamp) {
    Folders f;
    // Each key probes a different rule: masterVolume loses to the user's 0.6, standingHeight 5
    // stays above the setter's limit, playerHeight 9 is ignored in favour of the height in force,
    // and the unknown key does no harm.
    WriteText(f.defaults(), R"({"standingHeight": 5, "playerHeight": 9, "masterVolume": 0.3, "unknown": [1]})");
    WriteText(f.user(), R"({"masterVolume": 0.6})");
    TestLoop loop;
    startWithStore(loop);
    ZELMSettings* s = ZELMSettings::Instance;
    EXPECT_FLOAT_EQ(s->MasterVolume(), 0.6f);
    EXPECT_FLOAT_EQ(s->StandingHeight(), 5);
    EXPECT_FLOAT_EQ(s->PlayerHeight(), 5);  // an echo of the height in force
    EXPECT_FLOAT_EQ(s->SeatedHeight(), 1);
    EXPECT_FLOAT_EQ(s->BackLoopVolume(), 0.5f);
    EXPECT_EQ(*File::ReadAllText(f.user()), R"({"masterVolume": 0.6})");  // loading writes nothing
    // The same 5, now through the setter, is clamped to 2.8 and saved.
    s->SetStandingHeight(5);
    EXPECT_FLOAT_EQ(readUser(f).standingHeight, 2.8f);
}

TEST(SettingsFiles, UnreadableFilesAreReportedAndLeftOut) {
    struct Case { const char* defaults; const char* user; const char* warning; float volume; float height; };
    // A file counts whole or not at all. In the second row the valid height 1.5 comes before the
    // bad volume, yet the result is 1.7, so nothing from the failed file stays. The fourth row
    // fails in the defaults, and the user's 0.2 still applies.
    const Case cases[] = {
        {R"({"masterVolume": 0.3, "standingHeight": 2})", "{not json", "[ZELMSettings] User load failed: ", 0.3f, 2},
        {R"({"masterVolume": 0.3})", R"({"standingHeight": 1.5, "masterVolume": "loud"})",
         "[ZELMSettings] User load failed: ", 0.3f, 1.7f},
        {R"({"masterVolume": 0.3})", R"({"standingHeight": 1e999})", "[ZELMSettings] User load failed: ", 0.3f, 1.7f},
        {R"({"seatedMode": 1})", R"({"masterVolume": 0.2})", "[ZELMSettings] Default load failed: ", 0.2f, 1.7f},
        {"", R"({"masterVolume": 0.2, "standingHeight": null})", "[ZELMSettings] User load failed: ", 0.8f, 1.7f},
    };
    for (const Case& c : cases) {
        Folders f;
        WriteText(f.defaults(), c.defaults);
        WriteText(f.user(), c.user);
        // An empty text stands for no default file. Its absence must not warn, since exactly one
        // warning, the user file's, is expected.
        if (!*c.defaults) File::Delete(f.defaults());
        SettingsData d;
        // Not attached to an object, so no loop is needed and Load is called directly.
        ZELMSettings probe;
        LogCapture cap;
        probe._data = d;
        probe.Load();
        EXPECT_EQ(cap.messages(LogType::Warning).size(), 1u) << c.user;
        EXPECT_TRUE(cap.indexOf(c.warning) >= 0) << c.user;
        EXPECT_FLOAT_EQ(probe._data.masterVolume, c.volume) << c.user;
        EXPECT_FLOAT_EQ(probe._data.standingHeight, c.height) << c.user;
    }
}

TEST(SettingsFiles, ForceFlightEndsWithTheSceneAndASecondStoreLeaves) {
    Folders f;
    WriteText(f.user(), R"({"forceFlight": true, "masterVolume": 0.4})");
    TestLoop loop;
    startWithStore(loop);
    ZELMSettings* s = ZELMSettings::Instance;
    // A saved true is dropped at start, and the file is rewritten to match.
    EXPECT_FALSE(s->ForceFlight());
    EXPECT_FALSE(readUser(f).forceFlight);

    s->SetForceFlight(true);
    s->SetMasterVolume(0.9f);
    SceneManager::LoadScene(1);  // brings a second store
    loop.step();
    EXPECT_EQ(ZELMSettings::Instance, s);
    // The newcomer removes itself, and the first store keeps its values: the volume stays 0.9
    // while flight is switched off.
    EXPECT_EQ(FindObjectsOfType<ZELMSettings>().size(), 1u);
    EXPECT_FALSE(s->ForceFlight());
    EXPECT_FALSE(readUser(f).forceFlight);
    EXPECT_FLOAT_EQ(s->MasterVolume(), 0.9f);
}

TEST(SettingsFiles, ResetDeletesTheUserFile) {
    Folders f;
    WriteText(f.defaults(), R"({"seatedHeight": 1.2})");
    WriteText(f.user(), R"({"seatedHeight": 0.9, "snapTurn": true})");
    TestLoop loop;
    startWithStore(loop);
    ZELMSettings* s = ZELMSettings::Instance;
    EXPECT_FLOAT_EQ(s->SeatedHeight(), 0.9f);
    s->ResetToDefaults();
    EXPECT_FALSE(File::Exists(f.user()));
    // With the user file gone the default file shows through, 1.2 instead of 0.9; snapTurn is not
    // in that file and falls back to the code's false.
    EXPECT_FLOAT_EQ(s->SeatedHeight(), 1.2f);
    EXPECT_FALSE(s->SnapTurn());
}

// The block runs in a child process, so the rename hook never reaches this one. Exit code 7 proves
// that the save got as far as the rename.
TEST(SettingsFilesDeathTest, ACrashBetweenWriteAndRenameKeepsTheOldFile) {
    Folders f;
    WriteText(f.user(), R"({"masterVolume": 0.3})");
    EXPECT_EXIT(
        {
            TestLoop loop;
            startWithStore(loop);
            File::detail::setBeforeRenameHook([](const std::string&) { ::_exit(7); });
            ZELMSettings::Instance->SetMasterVolume(0.9f);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(*File::ReadAllText(f.user()), R"({"masterVolume": 0.3})");
}

// Ties the shipped JSON to SettingsData: a default changed in one must be changed in the other.
TEST(SettingsFiles, ShippedDefaultsAreTheCodeDefaults) {
    SettingsData shipped;
    std::string error;
    ASSERT_TRUE(Json::OverlayFile(Paths::Combine(Paths::streamingAssetsPath(), "ZELMSettings_default.json"), shipped, &error))
        << error;
    EXPECT_EQ(Json::ToJson(shipped), Json::ToJson(SettingsData{}));
}

TEST(SettingsFiles, AnOversizedUserFileIsRefusedUnreadAndLeftAsItIs) {
    // 2 GiB that take no disk (a sparse file): it was once read whole, then called invalid.
    Folders f;
    WriteText(f.defaults(), R"({"masterVolume": 0.3})");
    WriteText(f.user(), R"({"masterVolume": 0.6})");
    // Growing the file adds a hole after the valid JSON. The shift is done in uintmax_t because 2
    // << 30 does not fit an int.
    std::filesystem::resize_file(f.user(), std::uintmax_t{2} << 30);
    ZELMSettings probe;
    LogCapture cap;
    probe.Load();
    EXPECT_EQ(cap.messages(LogType::Warning),
              std::vector<std::string>{"[ZELMSettings] User load failed: too large (2147483648 bytes, at most 1048576): " +
                                       f.user()});
    EXPECT_FLOAT_EQ(probe._data.masterVolume, 0.3f);
    EXPECT_EQ(std::filesystem::file_size(f.user()), std::uintmax_t{2} << 30);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes. It is the peak of the whole process, so tests that ran
    // earlier count towards the 200 MB as well.
    EXPECT_LT(usage.ru_maxrss / 1024, 200) << "peak resident memory in MB";
}

TEST(SettingsFiles, ARepeatedSaveFailureIsSaidOnceUntilASaveSucceeds) {
    Folders f;
    TestLoop loop;
    startWithStore(loop);
    ZELMSettings* s = ZELMSettings::Instance;
    LogCapture cap;
    // A folder where the file should be: every save fails, as on a broken disk.
    std::filesystem::create_directory(f.user());
    // That is 101 failing saves, for which a single message is expected.
    for (int step = 0; step <= 100; ++step) s->SetMasterVolume(step / 100.0f);  // a slider dragged
    EXPECT_EQ(cap.count("[ZELMSettings] Save failed: "), 1);
    std::filesystem::remove(f.user());
    s->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(readUser(f).masterVolume, 0.5f);
    std::filesystem::remove(f.user());
    std::filesystem::create_directory(f.user());
    s->SetMasterVolume(0.6f);
    s->SetMasterVolume(0.7f);
    EXPECT_EQ(cap.count("[ZELMSettings] Save failed: "), 2);  // said again after the success
    // The folder blocking the save is not a regular file, so list() leaves it out.
    for (const std::string& name : f.list())
        EXPECT_FALSE(File::IsTemporaryName(name)) << name;  // a failed write leaves nothing behind
}

// The settings file is written through a temporary file and a rename. Killed at any moment
// of its saves, a run leaves the old file or the new one, whole, and at most the one
// temporary file it was writing, which the next start removes.
TEST(SettingsFiles, AHundredKillsDuringSavesLeaveAWholeFileAndAtMostOneTemporary) {
    Folders f;
    std::mt19937 random(33);
    int leftBehind = 0;
    for (int run = 0; run < 100; ++run) {
        // The child writes one byte here after its first save, so the parent never kills it before
        // a settings file exists.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            ::alarm(30);  // never outlives the test
            DataFolder::Prepare(f.path.string());
            TestLoop loop;
            startWithStore(loop);
            ZELMSettings::Instance->SetMasterVolume(0);
            (void)!::write(ready[1], "r", 1);
            // Saves without end until killed, with volumes that are whole hundredths: n = 137
            // gives 0.37.
            for (int n = 1;; ++n) ZELMSettings::Instance->SetMasterVolume(static_cast<float>(n % 100) / 100);
        }
        ::close(ready[1]);
        char c;
        // Blocks until the child is ready. The parent has closed its own write end, so a child
        // that dies early gives 0 here instead of a hang.
        ASSERT_EQ(::read(ready[0], &c, 1), 1) << "run " << run;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(random() % 15000));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        int temporaries = 0;
        for (const std::string& name : f.list()) temporaries += File::IsTemporaryName(name);
        // Leftovers do not add up over the runs, because the next child's Prepare clears the
        // folder first.
        ASSERT_LE(temporaries, 1) << "run " << run;
        leftBehind += temporaries;
        const std::string text = *File::ReadAllText(f.user());
        auto json = Json::Parse(text);
        ASSERT_TRUE(json && json->is_object()) << "run " << run << ":\n" << text;
        EXPECT_EQ(json->size(), 13u) << text;
        const float v = (*json)["masterVolume"].get<float>();
        // A whole hundredth survives the rounding, 0.37 to 37 and back to 0.37; a damaged number
        // would most likely not.
        EXPECT_FLOAT_EQ(std::round(v * 100) / 100, v) << text;
    }
    std::printf("%d of 100 kills left the temporary file of a save\n", leftBehind);
    DataFolder::Prepare(f.path.string());  // the next start
    for (const std::string& name : f.list()) EXPECT_FALSE(File::IsTemporaryName(name)) << name;
}
