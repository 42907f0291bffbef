// The compass edition as its program runs it, played by scripted taps: C, E and G on the circle
// build an interval system, the Pilot tab's Replay sounds it again (heard in the recording), and
// the help tab's Quit says goodbye and ends the program once the session record is flushed:
// at once without a sheet endpoint, or when the test's loopback peer has answered.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "edition_compass_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine_net/http_peers.hpp"
#include "support/chroma.hpp"
#include "support/run_zelm.hpp"

using namespace quasteltest;
namespace fs = std::filesystem;

namespace {

constexpr int kReplayFrame = 420;

// Where the script's fingers go, read from the scene as the program builds it.
std::map<std::string, Vector2> Targets() {
    std::map<std::string, Vector2> at;
    Edition e;
    for (int pc : {0, 4, 7}) at["Quark" + std::to_string(pc)] = Edition::at(Edition::quark(pc));
    for (const char* b : {"TabPilot", "TabHelp"}) at[b] = Edition::at(Edition::button(b));
    e.press("TabPilot");
    at["GISReplay"] = Edition::at(Edition::button("GISReplay"));
    e.press("TabHelp");
    at["Quit"] = Edition::at(Edition::button("Quit"));
    return at;
}

std::string Script() {
    const auto at = Targets();
    const std::pair<int, const char*> kTaps[] = {{60, "Quark0"},   {80, "Quark4"},   {100, "Quark7"},
                                                 {400, "TabPilot"}, {kReplayFrame, "GISReplay"},
                                                 {700, "TabHelp"}, {720, "Quit"}};
    std::string s;
    for (auto [frame, target] : kTaps) {
        const Vector2 p = at.at(target);
        s += "frame " + std::to_string(frame) + " touch down 1 " + std::to_string(p.x) + " " + std::to_string(p.y) + "\n";
        s += "frame " + std::to_string(frame + 2) + " touch up 1\n";
    }
    return s;
}

struct EditionRun {
    testsupport::ZelmRun r;
    fs::path wav;
};

// `frames` bounds the run; 0 leaves it to the program's quit.
EditionRun RunEdition(const std::string& name, const std::string& userSettings, int frames = 20000) {
    const fs::path dir = fs::temp_directory_path() / ("zelm-quastel-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    std::ofstream(dir / "script.txt") << Script();
    if (!userSettings.empty()) std::ofstream(dir / "data" / "AnalyticsSettings_user.json") << userSettings;
    EditionRun run;
    run.wav = dir / "quastel.wav";
    run.r = testsupport::RunShell("ZELM_QUIET=0 " + std::string(ZELM_QUASTEL) + " --headless --seed 5 --frames " +
                                  std::to_string(frames) + " --data " + (dir / "data").string() + " --input-script " +
                                  (dir / "script.txt").string() + " --record-audio " + run.wav.string());
    return run;
}


void ExpectInOrder(const std::string& out, const std::vector<std::string>& lines) {
    std::string missing;
    EXPECT_NE(testsupport::FindInOrder(out, lines, missing), std::string::npos) << "missing: " << missing << "\n" << out;
}

}  // namespace

TEST(QuastelApp, TapsBuildASystemReplayedOnThePilotTabAndQuitEndsTheProgramAsSoonAsTheFlushHasEnded) {
    const EditionRun run = RunEdition("plain", "");
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    ExpectInOrder(run.r.output, {"[zelm] Started in scene 16 \"QuastelCompass\"",
                                 "[QuastelSkyToggle] Sky → Dedova (rotating)",
                                 "[CompassArrowManager] GIS state → 3",
                                 "[Apk_HelpTabButtons] Quit: \"Bye...\", the ring spins.",
                                 "[Apk_Analytics] sheetEndpointUrl / sheetSecret not assigned — session send skipped.",
                                 "[Apk_HelpTabButtons] Quitting, 0.0s after the press."});
    EXPECT_FALSE(run.r.has("Quitting after 20000 frames")) << "the quit ended the program";

    // Heard after Replay: C, E and G, a second apart, each half a second after the clef leaves.
    auto clip = AudioClip::LoadFromFile(run.wav.string());
    ASSERT_TRUE(clip && clip->channels() == 2 && clip->frequency() == 48000);
    std::vector<float> sound(static_cast<std::size_t>(clip->samples()) * 2);
    ASSERT_TRUE(clip->GetData(sound.data(), sound.size(), 0));
    const std::vector<int> notes = testsupport::Onsets(sound, kReplayFrame);
    ASSERT_GE(notes.size(), 3u) << "the replay is heard";
    std::vector<int> pcs;
    for (std::size_t i = 0; i < 3; ++i) {
        pcs.push_back(testsupport::NoteAt(sound, notes[i]));
        if (i) {
            EXPECT_NEAR(notes[i] - notes[i - 1], 60, 2);
        }
    }
    EXPECT_NEAR(notes[0], kReplayFrame + 30, 4);
    EXPECT_EQ(pcs, (std::vector<int>{0, 4, 7}));
}

TEST(QuastelApp, WithASheetEndpointTheQuitWaitsForTheLoopbackPeersAnswerAndThenEnds) {
    // The peer answers 1.5 s after the post, however many frames that is: the run has no
    // frame limit, only the quit ends it.
    nettest::LocalPeer peer;
    const std::string sheet = peer.url("/reply?code=200&text=stored&ms=1500");
    const EditionRun run = RunEdition("sheet", "{\"Apk_Analytics\": {\"sheetEndpointUrl\": \"" + sheet +
                                            "\", \"sheetSecret\": \"quastel-test-secret\"}}", 0);
    ASSERT_EQ(run.r.code, 0) << run.r.output;
    ExpectInOrder(run.r.output, {"[Apk_HelpTabButtons] Quit: \"Bye...\", the ring spins.",
                                 "[Apk_Analytics] sending session (quit)",
                                 "[Apk_Analytics] session sent OK (quit) (HTTP 200); pending cleared. body=stored",
                                 "[Apk_HelpTabButtons] Quitting, "});
    EXPECT_FALSE(run.r.has("quastel-test-secret")) << "the secret is never logged";
    const auto posts = peer.seen("/reply");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_NE(posts[0].body.find("\"mode_used\":\"GIS\""), std::string::npos) << posts[0].body;
    EXPECT_NE(posts[0].body.find("\"gis_chains_completed\":1"), std::string::npos) << posts[0].body;
}
