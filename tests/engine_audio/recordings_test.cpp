// Sound files that are no files (a named pipe where a clip or a recording is expected), and
// the recording's unfinished file: named as a temporary, locked while the run records, and
// removed by the next recording of that name once a kill left it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "audio_fixture.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_decode.hpp"
#include "engine/audio/audio_recorder.hpp"
#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/core/log.hpp"
#include "engine_base/temp_dir.hpp"
#include "support/special_files.hpp"

using namespace audiotest;
namespace fs = std::filesystem;

namespace {

class Recordings : public AudioTest {};

std::vector<std::string> Temporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        if (File::IsTemporaryName(e.path().filename().string())) names.push_back(e.path().string());
    return names;
}

}  // namespace

TEST_F(Recordings, APipeIsNeitherReadAsAClipNorRecordedInto) {
    TempDir dir;
    const testsupport::Fifo clip(dir / "song.wav"), target(dir / "take.wav");
    testsupport::ReturnsWithin(20, "a clip or a recording on a pipe", [&] {
        LogCapture log;
        EXPECT_FALSE(AudioClip::LoadFromFile(clip.path));
        EXPECT_TRUE(log.contains("[AudioClip] cannot read " + clip.path + ": Not a regular file"));
        audio_detail::Decoder dec(clip.path, kRate);
        std::string error;
        EXPECT_FALSE(dec.open(&error));
        EXPECT_EQ(error, "Not a regular file: " + clip.path);
        EXPECT_FALSE(AudioRecorder::Open(target.path, error));
        EXPECT_EQ(error, "it is not a regular file");
    });
    EXPECT_TRUE(fs::is_fifo(target.path));
    EXPECT_TRUE(Temporaries(dir.path).empty());
}

TEST_F(Recordings, TheUnfinishedFileIsALockedTemporaryAndWhatAKillLeftGoesAtTheNextRecording) {
    TempDir dir;
    const std::string wav = dir / "take.wav";
    // A recording of a run that was killed: its temporary, no longer held by anyone.
    std::string left;
    ::close(File::CreateTemporary(wav, &left));
    ASSERT_TRUE(fs::exists(left));

    std::string error;
    auto recorder = AudioRecorder::Open(wav, error);
    ASSERT_TRUE(recorder) << error;
    EXPECT_FALSE(fs::exists(left));
    const std::vector<std::string> during = Temporaries(dir.path);
    ASSERT_EQ(during.size(), 1u);
    // The data folder's clean-up at a start leaves a recording in progress alone.
    EXPECT_EQ(DataFolder::RemoveLeftovers(dir.path), 0);
    audio->Render(480);
    ASSERT_TRUE(recorder->Finish(error)) << error;
    EXPECT_TRUE(Temporaries(dir.path).empty());
    EXPECT_TRUE(AudioClip::LoadFromFile(wav));
    EXPECT_EQ(fs::status(wav).permissions() & fs::perms::others_read, fs::perms::others_read);
}
