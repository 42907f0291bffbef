// The song data set: the loader over small data sets written by the tests (index entries,
// manifests, chord files, the faults of outside files), the chord symbols, and the set that
// the build generates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/midi/midi_file.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;

namespace {

// A data set in a folder of the test's own, read through the streaming folder's path.
class DataSet : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is set before the loader exists, so no load can read another folder and each
        // test sees just the files it writes.
        Paths::setStreamingAssetsPath(folder.path.string());
        // One empty scene is enough; the loader is the only object the tests need in it.
        loop.start({{"S", [](Scene&) {}}});
        loader = GameObject::Create("LmdJsonLoader")->AddComponent<LmdJsonLoader>();
    }
    // Must name the subfolder the loader itself looks in; the test of the missing index confirms
    // it through the "Expected at" line.
    std::string root() const { return folder / "zelm_dataset"; }
    void Index(const std::string& json) { WriteText(root() + "/index.json", json); }
    void Manifest(const std::string& folderName, const std::string& json) {
        WriteText(root() + "/" + folderName + "/manifest.json", json);
    }
    void Chords(const std::string& folderName, const std::string& track, const std::string& json) {
        WriteText(root() + "/" + folderName + "/" + track + ".json", json);
    }
    void Midi(const std::string& folderName, const std::string& track) {
        // Four bytes, the tag that opens a MIDI file, are enough here: loading the set looks at
        // whether the file is there and how large it is, not at its music.
        WriteText(root() + "/" + folderName + "/" + track + ".mid", "MThd");
    }
    // A whole song: manifest fields beyond the title, and its chords.
    void Song(const std::string& folderName, const std::string& manifestFields, bool withMidi = true,
              const std::string& chords = R"({"chords":{"symbol":["C","Am"],"timestamp":[0,2]}})") {
        // The comma is added only when there are further fields, so an empty string still gives
        // valid JSON: {"title":"X"}. Names go in unescaped, so a quote or backslash in one would
        // change the JSON.
        Manifest(folderName, R"({"title":")" + folderName + R"(")" + (manifestFields.empty() ? "" : ",") +
                                 manifestFields + "}");
        // The track is "t" throughout, the same as Entry's default, so a plain Entry(name) finds
        // what Song(name, ...) wrote.
        Chords(folderName, "t", chords);
        if (withMidi) Midi(folderName, "t");
    }
    static std::string Entry(const std::string& folderName, const std::string& track = "t") {
        // Also unescaped, which lets a test pass a JSON escape through the folder name on purpose.
        return R"({"short_folder":")" + folderName + R"(","track_id":")" + track + R"("})";
    }
    // Runs a whole load and returns after IsLoaded turned true.
    void Load() {
        // The load is a routine that goes on as frames run, so the loop steps until it reports
        // done, for at most 200 frames. When a test loads a second time, the wait has a meaning
        // only if IsLoaded is false again once StartRoutine returns.
        loader->StartRoutine(loader->LoadAllSongs());
        for (int i = 0; i < 200 && !loader->IsLoaded; ++i) loop.step();
        // This ends only Load itself, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE to
        // stop the test too.
        ASSERT_TRUE(loader->IsLoaded);
    }
    // Keeps the order of Songs, so comparing the result with a list checks the order of the index
    // as well as its content.
    std::vector<std::string> Folders() const {
        std::vector<std::string> out;
        for (auto& s : loader->Songs) out.push_back(s->folderName);
        return out;
    }
    // The pointer belongs to the record in Songs and must not be kept over another load, which
    // makes new records. Null means the song was left out.
    const LmdSongData* Find(const std::string& name) const {
        for (auto& s : loader->Songs)
            if (s->folderName == name) return s.get();
        return nullptr;
    }

    // Members are destroyed in reverse order, so the folder outlives the loop and the files stay
    // in place until the loop is gone.
    TempFolder folder;
    TestLoop loop;
    // Not owned here: the component belongs to its game object.
    LmdJsonLoader* loader = nullptr;
};

using Names = std::vector<std::string>;

// The cast gives a signed count, so it compares with plain int literals without mixing signs.
int Count(const LogCapture& log, LogType type) { return static_cast<int>(log.messages(type).size()); }

}  // namespace

TEST_F(DataSet, EntriesWithoutFolderOrTrackAreSkippedSilentlyAndTheTimingValuesAreDerived) {
    // Seven entries, of which the first has no folder and the second no track, so five songs
    // should remain, in this order.
    Index("[" + Entry("") + "," + Entry("NoTrack", "") + "," + Entry("Given") + "," + Entry("Absent") + "," +
          Entry("ZeroPresent") + "," + Entry("TtgoNotPresent") + "," + Entry("PathSong") + "]");
    // 1500 milliseconds become 1.5 seconds. The sync of 120 is kept although its flag is false,
    // because a value other than zero counts by itself.
    Song("Given", R"("midi_playable":true,"ttgo":1500,"ttgoPresent":true,"audioSync":120,"audioSyncPresent":false)");
    Song("Absent", R"("midi_playable":true)");
    Song("ZeroPresent", R"("midi_playable":true,"ttgo":0,"ttgoPresent":true,"audioSync":0,"audioSyncPresent":true)");
    // Without its flag the ttgo of 2000 is ignored and 0.5 s is used, while the sync of -250 needs
    // no flag.
    Song("TtgoNotPresent", R"("midi_playable":true,"ttgo":2000,"audioSync":-250)");
    // With no sync given, a path song gets 0 where a playable one gets -1000.
    Song("PathSong", R"("midi_playable":false)", false);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(Folders(), (Names{"Given", "Absent", "ZeroPresent", "TtgoNotPresent", "PathSong"}));
    EXPECT_EQ(Count(log, LogType::Warning) + Count(log, LogType::Error), 0) << "the empty entries say nothing";
    EXPECT_TRUE(log.contains("[LMD] Loaded 5 songs."));

    struct Want {
        const char* name;
        float ttgo;
        int sync;
        bool isPath;
    };
    for (const Want& w : {Want{"Given", 1.5f, 120, false}, Want{"Absent", 0.5f, -1000, false},
                          Want{"ZeroPresent", 0.5f, 0, false}, Want{"TtgoNotPresent", 0.5f, -250, false},
                          Want{"PathSong", 0.5f, 0, true}}) {
        const LmdSongData* s = Find(w.name);
        ASSERT_TRUE(s) << w.name;
        EXPECT_FLOAT_EQ(s->ttgo, w.ttgo) << w.name;
        EXPECT_EQ(s->audioSyncMs, w.sync) << w.name;
        EXPECT_EQ(s->isPath, w.isPath) << w.name;
        EXPECT_TRUE(s->midiBytes.empty()) << "MIDI bytes wait for the first play";
        ASSERT_EQ(s->chords.size(), 2u);
        // The second chord is the default "Am": A is 9 semitones above C.
        EXPECT_EQ(s->chords[1].rootNote, 9);
        EXPECT_EQ(s->chords[1].quality, "Minor");
        EXPECT_FLOAT_EQ(s->chords[1].timestamp, 2);
    }
    EXPECT_EQ(Find("Given")->title, "Given");
}

TEST(SongManifest, TravelTimeAndSyncOffsetFollowTheirFlags) {
    struct Case {
        int ttgo;
        bool ttgoPresent;
        int sync;
        bool syncPresent;
        bool playable;
        float wantTtgo;
        int wantSync;
    };
    // Travel time is ttgo / 1000 only when its flag is set and the value is above zero, so 0 and
    // -40 both fall back to 0.5 s. A sync offset is taken as it stands when it is not zero or its
    // flag is set. Otherwise it is -1000 for a playable song and 0 for a path song.
    const Case cases[] = {{2000, false, 120, false, true, 0.5f, 120}, {2000, true, 120, true, true, 2.0f, 120},
                          {1500, true, 0, false, true, 1.5f, -1000},  {0, true, 0, true, true, 0.5f, 0},
                          {-40, true, 0, false, false, 0.5f, 0},      {500, false, -1000, true, false, 0.5f, -1000}};
    for (const Case& c : cases) {
        ZelmManifest m;
        m.ttgo = c.ttgo;
        m.ttgoPresent = c.ttgoPresent;
        m.audioSync = c.sync;
        m.audioSyncPresent = c.syncPresent;
        m.midi_playable = c.playable;
        EXPECT_FLOAT_EQ(TravelTimeOf(m), c.wantTtgo) << c.ttgo << " " << c.ttgoPresent;
        EXPECT_EQ(AudioSyncOf(m), c.wantSync) << c.sync << " " << c.syncPresent << " " << c.playable;
    }
}

TEST(ChordSymbols, RootsAndQualitiesOfThePartsOfASymbol) {
    struct Case {
        const char* symbol;
        bool ok;
        int root;
        const char* quality;
    };
    // An "m" right after the root makes a chord minor unless it begins "maj"; everything else,
    // "dim" and "sus4" included, counts as major. Accidentals wrap round the octave: B# is 11 + 1
    // = 12, so 0, and Cb is 0 - 1, so 11. The "b5" in F#m7b5 does not touch the root, nor does the
    // bass after the slash in C/E. Roots must be capital letters from A to G.
    const Case cases[] = {{"Am7", true, 9, "Minor"},    {"Bbmaj7", true, 10, "Major"}, {"F#m7b5", true, 6, "Minor"},
                          {"Ebdim", true, 3, "Major"},  {"Cm", true, 0, "Minor"},      {"C/E", true, 0, "Major"},
                          {"B#", true, 0, "Major"},     {"Cb", true, 11, "Major"},     {"Fbm", true, 4, "Minor"},
                          {"Gsus4", true, 7, "Major"},  {"Dmaj9", true, 2, "Major"},   {"N.C.", false, 0, ""},
                          {"c", false, 0, ""},          {"H", false, 0, ""},           {"", false, 0, ""}};
    for (const Case& c : cases) {
        // -1 is no valid root, so a parse that reports success without setting one fails the
        // comparison.
        int root = -1;
        std::string quality;
        ASSERT_EQ(LmdJsonLoader::TryParseChord(c.symbol, root, quality), c.ok) << c.symbol;
        // For refused symbols the root and quality in the table are only fillers; what the parser
        // leaves in its outputs is not tested.
        if (!c.ok) continue;
        EXPECT_EQ(root, c.root) << c.symbol;
        EXPECT_EQ(quality, c.quality) << c.symbol;
    }
}

TEST(ChordSymbols, NotesNoChordsAndUnknownSymbolsInAChordFile) {
    LmdJsonRoot file;
    // Eight timestamps cut the list after "N.C.", so "+3" and "-0" are not reached. Of the rest,
    // "N" and the empty symbol are dropped silently, "12", "-1" and "N.C." with a warning each,
    // and " 11 ", "7" and "Dm" become the three events.
    file.chords.symbol = {"N", "", " 11 ", "7", "12", "-1", "Dm", "N.C.", "+3", "-0"};
    file.chords.timestamp = {0, 1, 2, 3, 4, 5, 6, 7};   // two fewer than the symbols
    LogCapture log;
    const auto events = LmdJsonLoader::ParseChords(file);
    ASSERT_EQ(events.size(), 3u) << "at most as many events as timestamps, and no N, empty or unknown symbols";
    EXPECT_EQ(events[0].rootNote, 11);
    EXPECT_EQ(events[0].quality, "Major");
    // Blanks are ignored when the number is read, but the raw symbol keeps them.
    EXPECT_EQ(events[0].rawSymbol, " 11 ");
    EXPECT_FLOAT_EQ(events[0].timestamp, 2);
    EXPECT_EQ(events[1].rootNote, 7);
    EXPECT_EQ(events[2].rootNote, 2);
    EXPECT_EQ(events[2].quality, "Minor");
    // "Dm" stands at index 6 and keeps the time found there; skipped symbols do not shift the
    // times of later ones.
    EXPECT_FLOAT_EQ(events[2].timestamp, 6);
    EXPECT_TRUE(log.contains("[LMD] Unrecognised chord symbol '12' — skipped."));
    EXPECT_TRUE(log.contains("[LMD] Unrecognised chord symbol '-1' — skipped."));
    EXPECT_TRUE(log.contains("[LMD] Unrecognised chord symbol 'N.C.' — skipped."));
    EXPECT_EQ(Count(log, LogType::Warning), 3);

    // A sign is allowed as long as the value lies in 0 to 11, so "-0" is C. "1e1" is not read as
    // the whole number 10 and is dropped.
    file.chords.symbol = {"+3", "-0", "1e1"};
    file.chords.timestamp = {0, 1, 2};
    const auto signs = LmdJsonLoader::ParseChords(file);
    ASSERT_EQ(signs.size(), 2u);
    EXPECT_EQ(signs[0].rootNote, 3);
    EXPECT_EQ(signs[1].rootNote, 0);
}

TEST_F(DataSet, APlayableSongWithoutItsMidiFileIsExcludedWhileAPathSongStays) {
    Index("[" + Entry("NoMidi") + "," + Entry("PathNoMidi") + "," + Entry("Fine") + "]");
    // Neither this song nor the next has a .mid file, so midi_playable alone decides which of them
    // is excluded.
    Song("NoMidi", R"("midi_playable":true)", false);
    Song("PathNoMidi", R"("midi_playable":false)", false);
    Song("Fine", R"("midi_playable":true)");
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(Folders(), (Names{"PathNoMidi", "Fine"}));
    EXPECT_TRUE(log.contains("[LMD] MIDI not found for 'NoMidi' — song excluded."));
}

TEST_F(DataSet, AMissingOrBrokenIndexLeavesNoSongsAndTheLoadDone) {
    LogCapture log;
    // A leftover record from before: the list ends up empty only if the load clears it, even when
    // there is no index to read.
    loader->Songs.push_back(std::make_shared<LmdSongData>());
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_TRUE(loader->Songs.empty());
    EXPECT_TRUE(log.contains("[LMD] index.json not found or failed to load: "));
    EXPECT_TRUE(log.contains("\nExpected at: file://" + root() + "/index.json"));

    // In turn: broken JSON, an object where a list is expected, null, a bare number, and a list
    // whose items are not objects. Each must end in the same message.
    for (const char* text : {"[{", R"({"short_folder":"x"})", "null", "7", R"([1,2])"}) {
        SCOPED_TRACE(text);
        Index(text);
        // Cleared on each pass, so the count of 1 below speaks for this text alone.
        log.clear();
        ASSERT_NO_FATAL_FAILURE(Load());
        EXPECT_TRUE(loader->Songs.empty());
        EXPECT_EQ(log.count("[LMD] index.json parse failed (null result)."), 1);
    }
}

TEST_F(DataSet, FilesOfEveryKindThatCannotBeReadSkipTheirSongWithItsLine) {
    // The one good song comes last, so it loads only if none of the nine faulty ones before it
    // stops the whole run.
    Index("[" + Entry("NoManifest") + "," + Entry("BadManifest") + "," + Entry("NullManifest") + "," +
          Entry("WrongTypeManifest") + "," + Entry("NoChords") + "," + Entry("BadChords") + "," + Entry("ChordsArray") +
          "," + Entry("SymbolText") + "," + Entry("SymbolNumbers") + "," + Entry("Good") + "]");
    // The chords are there, so the missing manifest is the only reason for the skip.
    Chords("NoManifest", "t", R"({"chords":{"symbol":[],"timestamp":[]}})");
    Manifest("BadManifest", R"({"title": )");
    Manifest("NullManifest", "null");
    Manifest("WrongTypeManifest", R"({"midi_playable":"yes"})");
    // Written with Manifest and not Song, as Song would add the chord file that has to be missing
    // here. midi_playable is false so that a missing .mid file cannot be the cause.
    Manifest("NoChords", R"({"midi_playable":false})");
    Song("BadChords", R"("midi_playable":false)", false, "{chords}");
    // A list in place of the chords object, or a text in place of the symbol list, is reported as
    // a null result. Numbers inside the symbol list are reported as a JSON error instead.
    Song("ChordsArray", R"("midi_playable":false)", false, R"({"chords":[]})");
    Song("SymbolText", R"("midi_playable":false)", false, R"({"chords":{"symbol":"C","timestamp":[0]}})");
    Song("SymbolNumbers", R"("midi_playable":false)", false, R"({"chords":{"symbol":[1,2],"timestamp":[0,1]}})");
    Song("Good", R"("midi_playable":false)", false);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(Folders(), (Names{"Good"}));
    EXPECT_TRUE(log.contains("[LMD] manifest.json missing for 'NoManifest': "));
    EXPECT_TRUE(log.contains("[LMD] manifest.json JSON error in 'BadManifest': "));
    EXPECT_TRUE(log.contains("[LMD] manifest.json parse failed (null result) for 'NullManifest' — skipping."));
    EXPECT_TRUE(log.contains("[LMD] manifest.json JSON error in 'WrongTypeManifest': "));
    EXPECT_TRUE(log.contains("[LMD] Chord JSON not found for 'NoChords/t': "));
    EXPECT_TRUE(log.contains("[LMD] Chord JSON error in 'BadChords/t': "));
    EXPECT_TRUE(log.contains("[LMD] Chord JSON parse failed (null result) for 'ChordsArray/t' — skipping."));
    EXPECT_TRUE(log.contains("[LMD] Chord JSON parse failed (null result) for 'SymbolText/t' — skipping."));
    EXPECT_TRUE(log.contains("[LMD] Chord JSON error in 'SymbolNumbers/t': "));
    EXPECT_TRUE(log.contains("[LMD] Loaded 1 songs."));
}

TEST_F(DataSet, FoldersOutsideTheSetAndOversizedFilesAreSkippedWithWarnings) {
    // The C++ text "Tab\\there" puts the JSON escape \t into the index, so the loader sees a name
    // with a real tab in it. "Good" appears twice, first with an absolute path as its track and
    // then as a proper entry, and only the second loads.
    Index("[" + Entry("../Outside") + "," + Entry("Good", "/etc/passwd") + "," + Entry("a/b") + "," + Entry("..") +
          "," + Entry("Tab\\there") + "," + Entry("BigChords") + "," + Entry("BigMidi") + "," + Entry("Good") + "]");
    // These files exist and are valid, so "../Outside" would load if the name were not refused.
    WriteText(folder / "Outside/manifest.json", R"({"midi_playable":false})");
    WriteText(folder / "Outside/t.json", R"({"chords":{"symbol":["C"],"timestamp":[0]}})");
    Song("Good", R"("midi_playable":false)", false);
    Song("BigChords", R"("midi_playable":false)", false);
    std::filesystem::resize_file(root() + "/BigChords/t.json", kMaxSongJsonBytes + 1);   // sparse: no disk used
    Song("BigMidi", R"("midi_playable":true)");
    // One byte over the limit, like the chord file above: the smallest size that must be refused.
    // Chord files and MIDI files have limits of their own, 8 MB and 32 MB in the messages.
    std::filesystem::resize_file(root() + "/BigMidi/t.mid", kMaxSongMidiBytes + 1);
    LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(Folders(), (Names{"Good"}));
    for (const char* line : {"[LMD] Index entry '../Outside' / 't' is not a plain folder and file name — skipping.",
                             "[LMD] Index entry 'Good' / '/etc/passwd' is not a plain folder and file name — skipping.",
                             "[LMD] Index entry 'a/b' / 't' is not a plain folder and file name — skipping.",
                             "[LMD] Index entry '..' / 't' is not a plain folder and file name — skipping.",
                             "[LMD] Index entry 'Tab\there' / 't' is not a plain folder and file name — skipping."})
        EXPECT_TRUE(log.contains(line)) << line;
    EXPECT_TRUE(log.contains("[LMD] Chord JSON not found for 'BigChords/t': The file is larger than the 8 MB"));
    EXPECT_TRUE(log.contains("[LMD] MIDI file too large for 'BigMidi': The file is larger than the 32 MB"));
    // Five refused index entries and two oversized files; nothing else may warn.
    EXPECT_EQ(Count(log, LogType::Warning), 7);

    // A song record named otherwise never reads outside the set either.
    LmdSongData outside;
    outside.folderName = "..";
    outside.trackId = "t";
    // The routine gets a pointer to a local record, so it has to finish before the test returns;
    // the message checked below shows that it has.
    loader->StartRoutine(loader->LoadMidiBytesForSong(&outside));
    loop.step(2);
    EXPECT_TRUE(outside.midiBytes.empty());
    EXPECT_TRUE(log.contains("[LMD] MIDI not found: '../t.mid' — not a plain folder and file name"));
}

TEST_F(DataSet, MidiBytesAreReadOnFirstPlayAndKept) {
    Index("[" + Entry("Fine") + "]");
    Song("Fine", R"("midi_playable":true)");
    ASSERT_NO_FATAL_FAILURE(Load());
    LmdSongData* song = loader->Songs.at(0).get();
    LogCapture log;
    loader->StartRoutine(loader->LoadMidiBytesForSong(song));
    // A null song must be accepted without a crash.
    loader->StartRoutine(loader->LoadMidiBytesForSong(nullptr));
    loop.step(2);
    // The four bytes that Midi wrote.
    EXPECT_EQ(song->midiBytes.size(), 4u);
    EXPECT_TRUE(log.contains("[LMD] MIDI loaded for 'Fine' (4 bytes)."));

    // The file goes; the bytes stay, and a failed read leaves them as they were.
    std::filesystem::remove(root() + "/Fine/t.mid");
    // The file is looked up again although the record already holds bytes, as the "not found" line
    // shows, so a later call does not depend on the bytes from the first.
    loader->StartRoutine(loader->LoadMidiBytesForSong(song));
    loop.step(2);
    EXPECT_EQ(song->midiBytes.size(), 4u);
    EXPECT_TRUE(log.contains("[LMD] MIDI not found: 'Fine/t.mid' — "));

    // A new load makes new records.
    Midi("Fine", "t");
    ASSERT_NO_FATAL_FAILURE(Load());
    // The record is looked up afresh, since the song pointer from the first load may no longer be
    // valid.
    EXPECT_TRUE(loader->Songs.at(0)->midiBytes.empty());
}

TEST_F(DataSet, ASecondLoaderRemovesItselfAndAddressesKeepTheirSchemes) {
    LogCapture log;
    // The second loader sits on an object of its own, so its removal takes that object away and
    // leaves the first loader alone.
    GameObject* extra = GameObject::Create("Extra");
    extra->AddComponent<LmdJsonLoader>();
    loop.step();
    EXPECT_EQ(LmdJsonLoader::Instance, loader);
    EXPECT_TRUE(log.contains("[LMD] Duplicate LmdJsonLoader — destroying extra instance."));
    EXPECT_FALSE(GameObject::Find("Extra"));

    EXPECT_EQ(LmdJsonLoader::PathToUrl("/data/my songs/#1?.json"), "file:///data/my songs/#1?.json");
    EXPECT_EQ(LmdJsonLoader::PathToUrl("jar:file:///a.apk!/x"), "jar:file:///a.apk!/x");
    EXPECT_EQ(LmdJsonLoader::PathToUrl("content://x"), "content://x");
    EXPECT_EQ(LmdJsonLoader::PathToUrl("https://x"), "https://x");
    EXPECT_EQ(LmdJsonLoader::PathToUrl("Jar:x"), "file://Jar:x") << "the prefix test is case-sensitive";

    // A folder with blanks, "#" and "?" loads.
    Index("[" + Entry("My #1 song?") + "]");
    Song("My #1 song?", R"("midi_playable":true)");
    ASSERT_NO_FATAL_FAILURE(Load());
    EXPECT_EQ(Folders(), (Names{"My #1 song?"}));
    Destroy(loader->gameObject());
    // The step lets the destruction take effect before Instance is checked; the fixture's loader
    // pointer must not be used after this.
    loop.step();
    EXPECT_EQ(LmdJsonLoader::Instance, nullptr);
}

// ---------------------------------------------------------------- the generated set

TEST(GeneratedDataSet, LoadsWholeAndEveryChordFallsOnANoteOnsetOfItsMidiFile) {
    TestLoop loop;
    loop.start({{"S", [](Scene&) {}}});
    auto* loader = GameObject::Create("LmdJsonLoader")->AddComponent<LmdJsonLoader>();
    LogCapture log;
    loader->StartRoutine(loader->LoadAllSongs());
    for (int i = 0; i < 200 && !loader->IsLoaded; ++i) loop.step();
    ASSERT_TRUE(loader->IsLoaded);
    EXPECT_EQ(Count(log, LogType::Warning) + Count(log, LogType::Error), 0);
    EXPECT_TRUE(log.contains("[LMD] Loaded 5 songs."));
    // The loop counts the kinds of songs, and the flags note whether any playable song shows each
    // timing case; the checks on the totals follow after it.
    int playable = 0, paths = 0, tempoChanges = 0;
    bool ttgoAndSync = false, neither = false, zeroSyncPresent = false;
    for (auto& song : loader->Songs) {
        SCOPED_TRACE(song->folderName);
        ASSERT_FALSE(song->chords.empty());
        EXPECT_GT(song->duration_seconds, 0);
        EXPECT_GT(song->total_chord_changes, 0);
        EXPECT_FALSE(song->title.empty());
        EXPECT_FALSE(song->artist.empty());
        if (song->isPath) {
            ++paths;
            EXPECT_TRUE(song->folderName.starts_with("Demo_"));
            EXPECT_FALSE(File::Exists(LmdJsonLoader::DataSetRoot() + "/" + song->folderName + "/" + song->trackId + ".mid"));
            // Path songs have no MIDI file, so the checks of bytes and onsets below do not apply
            // to them.
            continue;
        }
        ++playable;
        // Exact comparison works because 0.75 and 0.5 have exact binary forms.
        ttgoAndSync |= song->ttgo == 0.75f && song->audioSyncMs == 120;
        neither |= song->ttgo == 0.5f && song->audioSyncMs == kNoAudioSync;
        // Only playable songs get here, and for them a missing offset gives kNoAudioSync, so a
        // zero must have been stated in the manifest.
        zeroSyncPresent |= song->audioSyncMs == 0;
        // The load leaves the bytes empty, so they have to be fetched before the file can be
        // parsed.
        loader->StartRoutine(loader->LoadMidiBytesForSong(song.get()));
        loop.step(2);
        const MidiFile midi = ReadMidiFile(song->midiBytes);
        ASSERT_TRUE(midi.ok) << midi.reason;
        EXPECT_EQ(midi.format, 1);
        EXPECT_EQ(midi.ticksPerQuarter, 480);
        EXPECT_EQ(midi.trackCount, 3) << "tempo, chord and bass tracks";
        // Adds one for a song with more than one tempo entry, since the comparison counts as 0 or
        // 1.
        tempoChanges += midi.tempoMap.size() > 1;
        std::vector<double> onsets;
        for (const MidiEvent& e : midi.events)
            if (e.kind == MidiEventKind::NoteOn) onsets.push_back(e.ms / 1000.0);
        for (const LmdChordEvent& c : song->chords) {
            // A chord must lie within a millisecond of some onset. In a song that changes tempo
            // this fails for chord times worked out from the first tempo alone.
            const bool onOnset = std::any_of(onsets.begin(), onsets.end(),
                                             [&](double t) { return std::abs(t - c.timestamp) < 0.001; });
            EXPECT_TRUE(onOnset) << c.rawSymbol << " at " << c.timestamp;
        }
        EXPECT_NEAR(song->duration_seconds, midi.durationMs / 1000.0, 0.001);
    }
    // Every song is one kind or the other and five were loaded, so these two lower bounds together
    // mean exactly three and two.
    EXPECT_GE(playable, 3);
    EXPECT_GE(paths, 2);
    EXPECT_GE(tempoChanges, 1);
    EXPECT_TRUE(ttgoAndSync && neither && zeroSyncPresent);

    // The chord files hold the leading "N" and the example symbols; index entries hold their five
    // fields in order.
    std::string all;
    for (auto& song : loader->Songs)
        all += File::ReadAllText(LmdJsonLoader::DataSetRoot() + "/" + song->folderName + "/" + song->trackId + ".json")
                   .value_or("");
    // The quotes are part of the search, so "Cm" has to stand as a whole symbol and is not found
    // inside a longer one.
    for (const char* symbol : {"\"N\"", "\"Am7\"", "\"Bbmaj7\"", "\"F#m7b5\"", "\"Ebdim\"", "\"Cm\"", "\"C/E\""})
        EXPECT_NE(all.find(symbol), std::string::npos) << symbol;
    const std::string index = File::ReadAllText(LmdJsonLoader::DataSetRoot() + "/index.json").value_or("");
    // The first character that is not a blank or newline must open a list. An empty index gets
    // past this line, as both searches find nothing, but fails at the first key.
    ASSERT_EQ(index.find_first_not_of(" \n"), index.find('['));
    std::size_t at = 0;
    for (const char* key : {"\"short_folder\"", "\"track_id\"", "\"title\"", "\"artist\"", "\"duration_seconds\""}) {
        // Each search starts where the last key was found, so a key that occurs only before that
        // point counts as missing; this is what checks the order.
        const std::size_t next = index.find(key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next;
    }
}
