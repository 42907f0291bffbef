// The Zazuze-4Z room's player of the visitor's own songs, on song folders made by each test in
// a data folder of its own: the listing two seconds after the start, the error entries and
// their missing cards, the song chosen by keys and cards, the recording played on a start
// request and stopped by a stop request or a hub visit, and "Info.txt" read alike everywhere.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/game_manager_p4d.hpp"
#include "rooms/planets/song_manager.hpp"
#include "support/hostile_audio.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace museum;
namespace fs = std::filesystem;

namespace {

// A header and the rows of "Info.txt" as the player expects them.
std::string Info(const std::string& name, const std::string& rows, const std::string& posType = "P4D",
                 const std::string& dtMinus = "0.5", const std::string& delay = "0") {
    return "Name;" + name + "\nTitle;" + name + " title\nArtist;Visitor\nDtMinus;" + dtMinus + "\nPosType;" + posType +
           "\nSongDelay;" + delay + "\n" + rows;
}
// A travel time and three entries. The last one, at 2.5 s, gives the length on the card: "00:02",
// with the fraction dropped.
const std::string kRows = "LerpDuration;0.25\n0.5;0;Maj\n1.5;9;Min\n2.5;4;N\n";

// Opens the planet room on a temporary data folder. A test writes its folders with Song() first
// and then calls Open(), because the listing is made while Open() runs; a folder written later
// would not be in it.
class SongsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before a test creates the player, which looks for "Songs" below this path.
        Application::setPersistentDataPath(data.path.string());
        AudioSystem::Install(AudioOutput::NullStepped, 48000);
        InputDevices::Install();
        ui::Install();
        state = MusicState::Shared();
        // These flags and the static fields below are shared by the whole process, so each test
        // puts them back instead of relying on what the one before left.
        state->isWavSongPlaying = state->isMidiDrivingAnimation = state->isVideoDrivingAnimation = false;
        DodovuPilotP4D::ResetForTests();
        // Songs are counted from 0, so this asks for the second folder in the list.
        SongManager::onSongNr = 1;
        SongManager::startFromRemote = false;
        VodaviPersistent::panic = false;
        // A name that no song folder here has, so that no card counts as chosen before a test
        // picks one.
        Vodavi::lastButtonName = "zzz";
        Vodavi::HorizontalMovieCardClicked = false;
    }
    // A song folder with its "Info.txt" and, when asked, a short recording.
    void Song(const std::string& folder, const std::string& info, bool wav = true) {
        WriteText((songs() / folder / "Info.txt").string(), info);
        if (wav) {
            // 48000 * 3 samples in one channel at 48000 Hz make three seconds of sound.
            const testsupport::Bytes b = testsupport::Wav(48000, 1, 48000 * 3);
            // The recording carries the name of its folder. The string is built from the byte
            // range, not from a C string, so zero bytes in the sound data do not cut it short.
            WriteText((songs() / folder / (folder + ".wav")).string(), std::string(b.begin(), b.end()));
        }
    }
    fs::path songs() const { return data.path / "Songs"; }
    // The room's player with its card list, past its two seconds of waiting.
    void Open(bool withList = true) {
        loop.start({{"4Planet4D", nullptr}});
        if (withList) {
            // The player finds the card list by this object name, so the name must stay as it is.
            GameObject* go = GameObject::Create("ListHorizontalMovies");
            list = go->AddComponent<ui::kit::CardList>();
            go->SetActive(false);   // found on a hidden tab too
        }
        auto* go = GameObject::Create("SongManager");
        songs_ = go->AddComponent<SongManager>();
        songs_->_musicState = state;
        // 132 frames of 1/60 s are 2.2 s: the two seconds of waiting, and 0.2 s for the listing
        // and the first load.
        loop.step(132);
    }
    // Holds the key for one frame and lets it go for another, so that the next call is a new press
    // even for the same key.
    void Key(engine::Key k) {
        ScriptedInput::KeyDown(k);
        loop.step();
        ScriptedInput::KeyUp(k);
        loop.step();
    }
    // The recording arrives over a frame or two.
    bool WaitForSound() {
        // Returns false when the sound has not come within the limit, so callers assert on it
        // before they touch playback.
        return loop.runUntil([this] { return songs_->soundLoaded; }, 30);
    }
    // Declared before the loop and therefore destroyed after it: the folder is still there while
    // the loop is taken down.
    TempFolder data;
    TestLoop loop{1.0f / 60};
    MusicState* state = nullptr;
    SongManager* songs_ = nullptr;
    ui::kit::CardList* list = nullptr;
};

}  // namespace

TEST_F(SongsFolder, WithTwoOrMoreFoldersTheFirstSongLoadedIsNumberOne) {
    Song("A_first", Info("A_first", kRows));
    // The fourth row moves the end of this song to 187.4 s, so its length differs from that of its
    // neighbours and a mix-up of entries would show.
    Song("B_second", Info("B_second", kRows + "187.4;2;Min\n"));
    Song("C_third", Info("C_third", kRows));
    // Starts before Open(), since the lines checked below are written while the room opens.
    LogCapture log;
    Open();
    EXPECT_TRUE(log.contains("Songs Path Found : " + songs().string()));
    EXPECT_TRUE(log.contains("Songs List Count : 3"));
    ASSERT_EQ(songs_->songsList, (std::vector<std::string>{"A_first", "B_second", "C_third"}));
    // The start value 1 lies inside a list of three, so the second folder is loaded and not the
    // first.
    EXPECT_EQ(songs_->songNrToLoad, 1);
    EXPECT_EQ(VodaviSong::songName, "B_second");
    EXPECT_EQ(Vodavi::songLoadStatus, "Loaded");
    EXPECT_EQ(VodaviSong::songTimes, (std::vector<float>{0.5f, 1.5f, 2.5f, 187.4f}));
    EXPECT_EQ(VodaviSong::songPlanetTypes, (std::vector<std::string>{"Maj", "Min", "N", "Min"}));
    EXPECT_EQ(VodaviSong::songPlanetNr, (std::vector<int>{0, 9, 4, 2}));
    EXPECT_FLOAT_EQ(VodaviSong::lerpDuration, 0.25f);
    EXPECT_FLOAT_EQ(VodaviSong::dtMinus, 0.5f);
    EXPECT_EQ(VodaviSong::nChords, 4);
    // The last row at 187 s is three minutes and seven seconds.
    EXPECT_EQ(songs_->songsInfo[1], "Visitor\nB_second title\n03:07");
    EXPECT_TRUE(log.contains("Play soundLoaded True"));
    ASSERT_EQ(list->cards().size(), 3u);
    EXPECT_EQ(list->cards()[1]->title, "B_second");
    EXPECT_EQ(list->cards()[1]->description, "Visitor\nB_second title\n03:07");
    EXPECT_TRUE(log.contains("Made Menu : Cards    count  3  Cards"));
}

TEST_F(SongsFolder, WithOneFolderNumberOneIsOutsideTheListAndTheFirstIsLoaded) {
    Song("A_first", Info("A_first", kRows));
    Open();
    // Number 1 does not exist in a list of one, so the player falls back to 0 and writes that back
    // to onSongNr as well.
    EXPECT_EQ(songs_->songNrToLoad, 0);
    EXPECT_EQ(SongManager::onSongNr, 0);
    EXPECT_EQ(VodaviSong::songName, "A_first");
}

TEST_F(SongsFolder, FoldersThatDoNotReadAreErrEntriesWithoutCardsAndTheOthersAreListed) {
    // A folder, the text of its "Info.txt" and a piece of the message it must cause; an empty
    // piece means that no message is looked for.
    struct Case {
        const char* folder;
        std::string info;
        const char* says;
    };
    const Case cases[] = {
        {"Good", Info("Good", kRows), ""},
        {"PosTypeP4D3", Info("PosTypeP4D3", kRows, "P4D3"), "unknown posType P4D3"},
        {"PosTypeLower", Info("PosTypeLower", kRows, "p4d"), "unknown posType p4d"},
        {"RootTwelve", Info("RootTwelve", "0.5;12;Maj\n1;0;N\n"), "not a note or root 0 to 11: 12"},
        {"RootNegative", Info("RootNegative", "0.5;-1;Maj\n1;0;N\n"), "not a note or root 0 to 11"},
        {"MissingField", Info("MissingField", "0.5;3\n"), "not a row of time; note; type"},
        {"EmptyLine", Info("EmptyLine", "0.5;3;Maj\n\n1.5;4;N\n"), "not a row"},
        {"NotANumber", Info("NotANumber", "half;3;Maj\n"), "not a time: half"},
        {"TimeBeyondTheCard", Info("TimeBeyondTheCard", "0.5;3;Maj\n200000000000;0;Maj\n"),
         "Info.txt line 8: a time beyond 24 hours: 200000000000"},
        {"ShortHeader", "Name;ShortHeader\nTitle;x\n", "Info.txt header incomplete"},
        {"HeaderWithoutValue", "Name;HeaderWithoutValue\nTitle;t\nArtist;a\nDtMinus\nPosType;P4D\nSongDelay;0\n",
         "Info.txt line 4 has no value"},
    };
    for (const Case& c : cases) Song(c.folder, c.info);
    fs::create_directories(songs() / "NoInfo");
    // Too large to read: "Info.txt" over 1 MB; a recording over 100 MB (sparse, nothing written).
    Song("HugeInfo", Info("HugeInfo", kRows) + std::string(1 << 20, '#'));
    Song("HugeWav", Info("HugeWav", kRows), false);
    // The comma operator first creates the empty file, because resize_file needs one that exists,
    // and then hands over its path. The size is 104857600 bytes plus one, the smallest that is
    // over 100 MB.
    fs::resize_file((WriteText((songs() / "HugeWav/HugeWav.wav").string(), ""), songs() / "HugeWav/HugeWav.wav"),
                    (100u << 20) + 1);
    // Links out of the folder are not followed: a linked folder is not listed, a linked
    // "Info.txt" is missing.
    fs::create_directory_symlink(songs() / "Good", songs() / "LinkedFolder");
    // A real folder with a linked file in it: unlike "LinkedFolder" it is listed, but as an entry
    // without its "Info.txt".
    fs::create_directories(songs() / "LinkedInfo");
    fs::create_symlink(songs() / "Good/Info.txt", songs() / "LinkedInfo/Info.txt");

    LogCapture log;
    Open();
    // The list is sorted by name, which makes the index of each folder predictable: "Good" is
    // number 1, the song the player asks for at the start. "LinkedFolder" does not appear.
    const std::vector<std::string> expected{"EmptyLine",   "Good",         "HeaderWithoutValue", "HugeInfo",
                                            "HugeWav",     "LinkedInfo",   "MissingField",       "NoInfo",
                                            "NotANumber",  "PosTypeLower", "PosTypeP4D3",        "RootNegative",
                                            "RootTwelve",  "ShortHeader",  "TimeBeyondTheCard"};
    ASSERT_EQ(songs_->songsList, expected);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const bool good = expected[i] == "Good";
        // Title, artist and info run parallel to songsList, so a folder that fails still takes a
        // place in each of them and the numbers of the others do not shift.
        EXPECT_EQ(songs_->songsTitle[i], good ? "Good title" : "Err") << expected[i];
        EXPECT_EQ(songs_->songsArtist[i], good ? "Visitor" : "Err") << expected[i];
        EXPECT_EQ(songs_->songsInfo[i], good ? "Visitor\nGood title\n00:02" : "Err") << expected[i];
        if (!good) {
            EXPECT_TRUE(log.contains("Song Nr " + std::to_string(i) + " is Err")) << expected[i];
        }
    }
    for (const Case& c : cases) {
        if (*c.says) {
            EXPECT_TRUE(log.contains(c.says)) << c.folder;
        }
    }
    EXPECT_TRUE(log.contains("No Info.txt for " + (songs() / "NoInfo").string()));
    EXPECT_TRUE(log.contains("No Info.txt for " + (songs() / "LinkedInfo").string()));
    EXPECT_TRUE(log.contains("too large"));
    EXPECT_TRUE(log.contains("Wav too large (over 100 MB) in : " + (songs() / "HugeWav").string()));
    // Error entries get no card, so card and song numbers can differ: the card at 0 belongs to
    // song 1.
    ASSERT_EQ(list->cards().size(), 1u);
    EXPECT_EQ(list->cards()[0]->title, "Good");

    // Number 1 is the good one; number 0 is an error entry: status "Err", and nothing in the
    // song record moves the torus.
    EXPECT_EQ(VodaviSong::songName, "Good");
    EXPECT_EQ(VodaviSong::nChords, 3);
    // Stepping does not skip error entries: from 1 it goes to 0, which is "EmptyLine".
    Key(Key::PageDown);
    EXPECT_EQ(songs_->songNrToLoad, 0);
    EXPECT_EQ(Vodavi::songLoadStatus, "Err");
    EXPECT_TRUE(log.contains("Load Song Err on Nr 0"));
    // The three rows of "Good" must be gone, or the drawing could still move to the song chosen
    // before.
    EXPECT_TRUE(VodaviSong::songTimes.empty());
    EXPECT_TRUE(VodaviSong::songPlanetNr.empty());
}

TEST_F(SongsFolder, DecimalsReadAlikeWithAPointOrACommaAlsoUnderADecimalCommaLocale) {
    // A number format with a decimal comma made by hand, so that the C++ half of the test does not
    // depend on the locales installed on the machine.
    struct CommaDecimals : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The locale owns the new facet and deletes it. A locale combined this way has no name, so
    // making it global leaves the C locale alone; that one is switched separately below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    // Copied into a string because a later setlocale call may overwrite the text that the returned
    // pointer refers to.
    const std::string cBefore = std::setlocale(LC_NUMERIC, nullptr);
    // Takes the first of these that the machine has. If it has none, the C locale stays as it was
    // and the test goes on with the C++ one.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE", "nl_NL.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    SongInfoFile point, comma;
    EXPECT_EQ(SongManager::ParseInfo(Info("S", "LerpDuration;0.25\n0.5;0;Maj\n12.75;3;N\n", "P4D", "0.5", "1.5"), point),
              "OK");
    EXPECT_EQ(SongManager::ParseInfo(Info("S", "LerpDuration;0,25\n0,5;0;Maj\n12,75;3;N\n", "P4D", "0,5", "1,5"), comma),
              "OK");
    // Both locales are put back before the values are compared. The two checks above do not end
    // the test when they fail, so this line is reached in that case too.
    std::setlocale(LC_NUMERIC, cBefore.c_str());
    std::locale::global(before);
    EXPECT_FLOAT_EQ(point.dtMinus, 0.5f);
    EXPECT_FLOAT_EQ(point.songDelay, 1.5f);
    EXPECT_FLOAT_EQ(point.lerpDuration, 0.25f);
    EXPECT_EQ(point.times, (std::vector<float>{0.5f, 12.75f}));
    // Compared exactly, not within a tolerance: both spellings must give the very same float.
    EXPECT_EQ(comma.times, point.times);
    EXPECT_EQ(comma.dtMinus, point.dtMinus);
    EXPECT_EQ(comma.songDelay, point.songDelay);
    EXPECT_EQ(comma.lerpDuration, point.lerpDuration);

    // One decimal sign, once: "1,000.5" and "1,2,3" are no numbers.
    for (const char* bad : {"1,000.5", "1,2,3", "", "0x10", "nan", "1;2"}) EXPECT_FALSE(SongManager::ParseDecimal(bad)) << bad;
    // Blanks around the number and a leading sign are accepted.
    EXPECT_FLOAT_EQ(*SongManager::ParseDecimal(" -1,75 "), -1.75f);
}

TEST_F(SongsFolder, PageUpOnTheLastSongChangesNothingPageDownLoadsTheOneBeforeAndMRebuildsTheCards) {
    Song("A", Info("A", kRows));
    Song("B", Info("B", kRows));
    Open();
    ASSERT_EQ(VodaviSong::songName, "B");
    // Starts after Open(), so the load and the menu made while opening do not count in the checks
    // below.
    LogCapture log;
    Key(Key::PageUp);
    EXPECT_EQ(SongManager::onSongNr, 1);
    EXPECT_EQ(VodaviSong::songName, "B");
    EXPECT_FALSE(log.contains("Loading Started")) << "the song loaded stays";
    Key(Key::PageDown);
    EXPECT_EQ(SongManager::onSongNr, 0);
    EXPECT_EQ(VodaviSong::songName, "A");
    EXPECT_TRUE(log.contains("Loading Started : Snd: True Img:False / A"));
    EXPECT_FALSE(songs_->IsSongPlaying()) << "choosing a song does not play it";
    // Already at 0, the lower end: the number stays there and does not wrap round to the last
    // song.
    Key(Key::PageDown);
    EXPECT_EQ(SongManager::onSongNr, 0);
    Key(Key::M);
    EXPECT_EQ(log.count("Make Menu : SongsList count is 2"), 1);
    EXPECT_EQ(list->cards().size(), 2u);
}

TEST_F(SongsFolder, ACardClickOnTheLoadedSongReloadsItAndPlaysItFromTheStart) {
    Song("A", Info("A", kRows));
    Song("B", Info("B", kRows));
    Open();
    // The recording loads over several frames, so the test waits before it looks at the source;
    // loading alone must not start it.
    ASSERT_TRUE(WaitForSound());
    AudioSource* source = songs_->songAudioSource.get();
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->isPlaying());

    // Pointing at a card gives its song's info; a click of another list's card stays for it.
    Vodavi::lastButtonName = "Some data-set song";
    Vodavi::HorizontalMovieCardClicked = true;
    // The name is not in this player's list, so the click is left standing for whichever list it
    // belongs to.
    loop.step();
    EXPECT_TRUE(Vodavi::HorizontalMovieCardClicked);
    Vodavi::HorizontalMovieCardClicked = false;
    ui::PointerEventData pointer(nullptr);
    list->items()[0]->OnPointerEnter(pointer);
    loop.step();
    EXPECT_EQ(Vodavi::lastButtonName, "A");
    EXPECT_EQ(VodaviSong::lastSongInfo, "Visitor\nA title\n00:02");

    LogCapture log;
    list->items()[1]->Click();   // "B", already loaded
    Vodavi::HorizontalMovieCardClicked = true;
    loop.step();
    EXPECT_FALSE(Vodavi::HorizontalMovieCardClicked);
    EXPECT_TRUE(log.contains("SongManager Card Clicked i 1"));
    EXPECT_TRUE(log.contains("Loading Started : Snd: True Img:False / B"));
    // The click loads the song anew, and playing has to wait until its sound is there.
    ASSERT_TRUE(WaitForSound());
    loop.step();
    EXPECT_EQ(log.count("Start from remote"), 1);
    EXPECT_TRUE(source->isPlaying());
    // Only a few frames have passed since the start, so a position under 0.1 s shows that the
    // recording began at its beginning.
    EXPECT_LT(source->time(), 0.1f);
    EXPECT_TRUE(state->isWavSongPlaying);
    EXPECT_TRUE(state->backLoopSuppressed());

    // Played a second, then clicked again: from the start once more.
    loop.step(60);
    EXPECT_GT(source->time(), 0.9f);
    list->items()[1]->Click();
    Vodavi::HorizontalMovieCardClicked = true;
    // The log has not been cleared since the first click, so the second start brings the count to
    // 2.
    ASSERT_TRUE(loop.runUntil([&] { return log.count("Start from remote") == 2; }, 30));
    EXPECT_LT(source->time(), 0.1f);

    // A stop request ends it and gives the loop back.
    DodovuPilotP4D::songStopClicked = true;
    loop.step();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(state->isWavSongPlaying);
}

TEST_F(SongsFolder, AHubStartWaitsForTheSoundAndARecordingThatEndsGivesTheLoopBack) {
    Song("A", Info("A", kRows));
    // Raised before the player exists: the request has to outlast the two seconds of waiting and
    // the load, and is cleared once the sound plays.
    SongManager::startFromRemote = true;
    Open();
    EXPECT_FALSE(SongManager::startFromRemote);
    AudioSource* source = songs_->songAudioSource.get();
    ASSERT_TRUE(source && source->isPlaying());
    EXPECT_TRUE(state->isWavSongPlaying);
    // The three-second recording ends by itself.
    loop.step(200);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(state->isWavSongPlaying);
}

TEST_F(SongsFolder, AFolderWithoutARecordingIsListedButLoadsAsErrWithNothingToMove) {
    // Without a recording the folder still gets its title and its card, as the listing needs only
    // "Info.txt". The load fails, whereas a recording that is too large already makes the entry an
    // error in the listing.
    Song("A", Info("A", kRows), false);
    LogCapture log;
    Open();
    EXPECT_EQ(songs_->songsTitle[0], "A title");
    EXPECT_EQ(list->cards().size(), 1u);
    EXPECT_TRUE(log.contains("No Wav found in : " + (songs() / "A").string()));
    EXPECT_EQ(Vodavi::songLoadStatus, "Err");
    EXPECT_TRUE(VodaviSong::songTimes.empty());
    SongManager::startFromRemote = true;
    loop.step(10);
    EXPECT_TRUE(SongManager::startFromRemote) << "nothing to play: the request stays";
}

TEST_F(SongsFolder, AnEmptyFolderGivesAnEmptyMenuAndAMissingListIsSaid) {
    LogCapture log;
    // No test folder was written, so the player creates "Songs" itself and finds nothing in it.
    Open(false);
    EXPECT_TRUE(log.contains("Songs Path Created: " + songs().string()));
    EXPECT_TRUE(fs::is_directory(songs()));
    EXPECT_TRUE(log.contains("Songs List Count : 0"));
    EXPECT_FALSE(log.contains("Loading Started"));
    EXPECT_FALSE(songs_->songLoading);
    // Nothing to load ends each frame before the menu; asked for, the menu says what it lacks.
    EXPECT_FALSE(songs_->menuLoaded);
    songs_->MakeMenu();
    EXPECT_TRUE(log.contains("No ListHorizontalMovies (GO intentionally absent)"));
    // A missing card list still counts as a finished menu.
    EXPECT_TRUE(songs_->menuLoaded);
}

TEST_F(SongsFolder, StopRequestOfAHubVisitIsTakenOnceByTheFirstReader) {
    Open(false);
    // A second component that reads the same panic flag as the song player, so both compete for it
    // in one frame.
    auto* phases = GameObject::Create("DrawAnyPhases")->AddComponent<DrawAnyPhases>();
    phases->_musicState = state;
    DodovuPilotP4D::songStopClicked = false;
    VodaviPersistent::panic = true;
    loop.step();
    EXPECT_FALSE(VodaviPersistent::panic);
    // Exactly one of the two took it; the song player turns it into its pilot's stop request.
    EXPECT_TRUE(DodovuPilotP4D::songStopClicked);

    // The phase drawing alone: stops its track and clears the song flag.
    Destroy(songs_->gameObject());
    loop.step();
    auto* track = GameObject::Create("Track")->AddComponent<AudioSource>();
    // One second of sound: after a single frame it would still be playing had nothing stopped it.
    track->clip = AudioClip::Create("Phases", 48000, 1, 48000);
    track->Play();
    phases->dremont = track;
    state->isWavSongPlaying = true;
    VodaviPersistent::panic = true;
    loop.step();
    EXPECT_FALSE(VodaviPersistent::panic);
    EXPECT_FALSE(track->isPlaying());
    EXPECT_FALSE(state->isWavSongPlaying);
}

TEST_F(SongsFolder, ForcedSongStopsTheRandomWalkAndPressesPlay) {
    Song("A", Info("A", kRows));
    Open();
    // With the sound already loaded, the forced click can start the song within the one frame that
    // is checked.
    ASSERT_TRUE(WaitForSound());
    auto* manager = GameObject::Create("GameManagerP4D")->AddComponent<GameManagerP4D>();
    manager->songManager = songs_;
    manager->randomWalk = true;
    // A frame without the request first, to show that the manager does not end the walk by itself.
    loop.step();
    EXPECT_TRUE(manager->randomWalk);
    Vodavi::forceClickSong = true;
    loop.step();
    EXPECT_FALSE(manager->randomWalk);
    EXPECT_FALSE(Vodavi::forceClickSong);
    EXPECT_TRUE(songs_->IsSongPlaying());
}
