// Saving a song's sync offset and travel time into its manifest, on a copy of the generated
// data set: what is written in the room and elsewhere, and the refusals that leave every file
// as it was (a name that is not one folder of the set, a folder leading outside it, a missing or
// broken manifest, a write interrupted before its rename).
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/log.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "support/streaming_copy.hpp"

using namespace engine;
using namespace museum;
namespace fs = std::filesystem;

namespace {

// Every file under the folder with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = ReadText(e.path().string());
    return out;
}

class ManifestSave : public ::testing::Test {
protected:
    void SetUp() override {
        song.folderName = "Riemann_Steps";
        song.trackId = "riemann_steps";
        song.audioSyncMs = 0;
        song.ttgo = 0.5f;
    }
    std::string ManifestPath() const { return streaming / ("zelm_dataset/" + song.folderName + "/manifest.json"); }
    Json::Value Manifest() const { return *Json::Parse(ReadText(ManifestPath())); }

    StreamingCopy streaming;
    LmdSongData song;
};

}  // namespace

TEST_F(ManifestSave, InTheRoomBothTimingsAreWrittenAndElsewhereOnlyTheOffset) {
    // A key beyond the ten fields is not written back.
    Json::Value before = Manifest();
    before["comment"] = "not ours";
    WriteText(ManifestPath(), Json::Dump(before, true));

    LogCapture log;
    EXPECT_EQ(SaveSongTimings(&song, 0.5f, false, 0.75f), "Saved: audioSync=500ms");
    EXPECT_TRUE(log.contains("[LmdPlanetGUI] Saved: audioSync=500ms for 'Riemann_Steps'"));
    Json::Value after = Manifest();
    EXPECT_EQ(after["audioSync"].get<int>(), 500);
    EXPECT_TRUE(after["audioSyncPresent"].get<bool>());
    EXPECT_FALSE(after.contains("comment"));
    for (const char* key : {"track_id", "title", "artist", "duration_seconds", "total_chord_changes", "midi_playable",
                            "ttgo", "ttgoPresent"})
        EXPECT_EQ(after[key], before.contains(key) ? before[key] : after[key]) << key;
    EXPECT_EQ(after.size(), 10u);
    EXPECT_EQ(song.audioSyncMs, 500);
    EXPECT_FLOAT_EQ(song.ttgo, 0.5f) << "outside the room the travel time stays";

    // In the room: the travel time too, halves to even.
    EXPECT_EQ(SaveSongTimings(&song, -0.0625f, true, 0.6255f), "Saved: audioSync=-62ms  ttgo=626ms");
    after = Manifest();
    EXPECT_EQ(after["audioSync"].get<int>(), -62);
    EXPECT_EQ(after["ttgo"].get<int>(), 626);
    EXPECT_TRUE(after["ttgoPresent"].get<bool>());
    EXPECT_FLOAT_EQ(song.ttgo, 0.6255f);
    // Without a visualiser the song's own offset is written.
    song.audioSyncMs = 250;
    EXPECT_EQ(SaveSongTimings(&song, std::nullopt, false, 0), "Saved: audioSync=250ms");
}

TEST_F(ManifestSave, RefusalsLeaveEveryFileAsItWas) {
    fs::create_directories(streaming.path / "outside");
    WriteText(streaming / "outside/manifest.json", "{}");
    fs::create_symlink(streaming.path / "outside", streaming.path / "zelm_dataset/Linked");
    WriteText(streaming / "zelm_dataset/Broken/manifest.json", "{ not json");
    const auto files = Snapshot(streaming.path);
    struct Case {
        const char* folder;
        const char* status;
    };
    const Case cases[] = {
        {"../x", "Save failed: not a folder of the data set"},
        {"..", "Save failed: not a folder of the data set"},
        {"a/b", "Save failed: not a folder of the data set"},
        {"Linked", "Save failed: not a folder of the data set"},
        {"Missing", "manifest.json not found — save failed."},
        {"Broken", "manifest.json parse error — save failed."},
    };
    for (const Case& c : cases) {
        song.folderName = c.folder;
        EXPECT_EQ(SaveSongTimings(&song, 0.25f, true, 1), c.status) << c.folder;
    }
    EXPECT_EQ(SaveSongTimings(nullptr, 0.25f, true, 1), "No song selected — nothing to save.");
    EXPECT_EQ(Snapshot(streaming.path), files);
}

TEST_F(ManifestSave, AWriteInterruptedBeforeItsRenameLeavesTheOldManifest) {
    const std::string old = ReadText(ManifestPath());
    EXPECT_EXIT(
        {
            File::detail::setBeforeRenameHook([](const std::string&) { ::_exit(7); });
            SaveSongTimings(&song, 0.5f, true, 1);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(ReadText(ManifestPath()), old);
}
