// File requests: addresses taken literally, refused schemes and missing files failing on a
// later frame, routines resumed on the main thread, the size cap, typed (audio clip)
// requests loaded off the main thread, and the build's streaming folder.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/file_request.hpp"
#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "temp_dir.hpp"

using namespace engine;

namespace {

class FileRequests : public ::testing::Test {
protected:
    void SetUp() override { loop.start({{"S", [](Scene&) {}}}); }
    TestLoop loop;
    TempDir dir;
};

TEST_F(FileRequests, APathWithBlanksHashesAndQuestionMarksLoadsThroughFileAddresses) {
    std::string path = dir.put("my songs/#1 what?.mid", "MThd bytes");
    for (const std::string& url : {"file://" + path, path}) {
        SCOPED_TRACE(url);
        auto req = FileRequest::Get(url);
        EXPECT_FALSE(req->isDone());  // never within the call
        loop.step();
        ASSERT_TRUE(req->isDone());  // a deterministic run: the next frame
        ASSERT_TRUE(req->succeeded()) << req->error();
        EXPECT_EQ(req->text(), "MThd bytes");
        req->Dispose();
        // Dispose drops the bytes that were read, so the text has to be taken before it.
        EXPECT_TRUE(req->bytes().empty());
    }
}

TEST_F(FileRequests, RefusedAddressesAndMissingFilesFailWithAnErrorOnALaterFrame) {
    struct Case {
        std::string url;
        // A part of the message to look for, not the whole of it, so one row can check the reason
        // alone and another the reason with its path.
        std::string why;
    };
    std::filesystem::create_directories(dir / "folder");
    const Case cases[] = {
        {"http://x", "The protocol \"http\" is not supported"},
        {"https://example.org/song.mid", "The protocol \"https\" is not supported"},
        {"jar:file:///app.apk!/assets/index.json", "The protocol \"jar\" is not supported"},
        {"content://media/external/1", "The protocol \"content\" is not supported"},
        {"file://" + (dir / "missing.json"), "No such file or directory: " + (dir / "missing.json")},
        {dir / "missing.json", "No such file or directory"},
        {"file://" + (dir / "folder"), "Is a directory"},
        {"file://", "names no file"},
        {"", "names no file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto req = FileRequest::Get(c.url);
        // A refusal that needs no disk access still waits for the next frame, so callers handle
        // all these outcomes in one place.
        EXPECT_FALSE(req->isDone());
        loop.step();
        ASSERT_TRUE(req->isDone());
        EXPECT_FALSE(req->succeeded());
        EXPECT_NE(req->error().find(c.why), std::string::npos) << req->error();
        EXPECT_TRUE(req->bytes().empty());
    }
}

TEST_F(FileRequests, FilesAboveTheSizeCapFail) {
    const std::size_t cap = FileRequest::maxBytes;
    EXPECT_EQ(cap, 64u << 20);
    // The cap is shared by requests that give none of their own. It stays lowered until the step
    // has run them.
    FileRequest::maxBytes = 1000;
    auto fits = FileRequest::Get(dir.put("fits.bin", std::string(1000, 'x')));
    auto over = FileRequest::Get(dir.put("over.bin", std::string(1001, 'x')));
    loop.step();
    // Restored before the checks, because a failing ASSERT leaves the test at once and would pass
    // the cap of 1000 on to later tests. The limit is inclusive: 1000 bytes fit and 1001 do not.
    FileRequest::maxBytes = cap;
    EXPECT_TRUE(fits->succeeded());
    EXPECT_EQ(fits->bytes().size(), 1000u);
    ASSERT_FALSE(over->succeeded());
    EXPECT_NE(over->error().find("larger than the 1000 bytes a request may read"), std::string::npos) << over->error();
}

TEST_F(FileRequests, ARequestsOwnCapRefusesLargerFilesUnreadAndAProbeReadsNothing) {
    const std::string small = dir.put("small.json", std::string(100, 'x'));
    const std::string big = dir.put("big.mid", std::string(5000, 'x'));
    // A cap equal to the file's size is enough. The request below it allows 4999 bytes for a file
    // of 5000 and is refused.
    auto fits = FileRequest::Get(small, 100);
    auto over = FileRequest::Get(big, 4999);
    // A probe reports that the file exists and how large it is, and leaves bytes() empty. It can
    // carry a cap too, and fails above it.
    auto probe = FileRequest::Probe(big);
    auto probeOver = FileRequest::Probe(big, 4000);
    auto probeMissing = FileRequest::Probe(dir / "gone.mid");
    loop.step();
    EXPECT_TRUE(fits->succeeded());
    EXPECT_EQ(fits->text(), std::string(100, 'x'));
    ASSERT_FALSE(over->succeeded());
    EXPECT_TRUE(over->tooLarge());
    EXPECT_TRUE(over->bytes().empty());
    // The size is known even though the file was refused, so a caller can name it in a message.
    EXPECT_EQ(over->size(), 5000u);
    EXPECT_NE(over->error().find("larger than the 4999 bytes a request may read"), std::string::npos) << over->error();
    ASSERT_TRUE(probe->succeeded()) << probe->error();
    EXPECT_TRUE(probe->bytes().empty());
    EXPECT_EQ(probe->size(), 5000u);
    EXPECT_FALSE(probeOver->succeeded());
    EXPECT_TRUE(probeOver->tooLarge());
    EXPECT_FALSE(probeMissing->succeeded());
    // tooLarge tells the two failures apart: a missing file fails as well, but not because of its
    // size.
    EXPECT_FALSE(probeMissing->tooLarge());
    EXPECT_NE(probeMissing->error().find("No such file or directory"), std::string::npos);
}

// Awaits a request the way the rooms' loaders do.
struct Reader : Component {
    std::string url;
    std::string text, error;
    std::thread::id resumedOn;
    // -1 means not yet. The test steps the loop until resumedAt leaves it, then compares the two
    // frame numbers.
    int askedAt = -1, resumedAt = -1;
    void Start() override { StartRoutine(Run()); }
    Routine Run() {
        askedAt = Time::frameCount();
        auto req = FileRequest::Get(url);
        co_await req;
        resumedAt = Time::frameCount();
        resumedOn = std::this_thread::get_id();
        if (req->succeeded()) text = req->text();
        else error = req->error();
    }
};

TEST_F(FileRequests, ARoutineAwaitingARequestResumesOnTheMainThreadAtALaterFrame) {
    auto* r = GameObject::Create("Reader")->AddComponent<Reader>();
    // The address is set after AddComponent, which works because Start, where the routine reads
    // it, runs only in a later step.
    r->url = "file://" + dir.put("index.json", "[]");
    ASSERT_TRUE(loop.runUntil([&] { return r->resumedAt >= 0; }, 10));
    EXPECT_EQ(r->text, "[]");
    EXPECT_GT(r->resumedAt, r->askedAt);
    EXPECT_EQ(r->resumedOn, std::this_thread::get_id());
}

TEST_F(FileRequests, InARealTimeRunARequestCompletesAtTheFirstFrameAfterTheRead) {
    // Without the deterministic clock a step does not wait for the read, so the number of frames
    // until completion is not fixed. The loop below sleeps 2 ms before each step and gives up
    // after 500 rounds, about a second or more.
    Engine::instance().setDeterministicClock(false);
    auto req = FileRequest::Get(dir.put("a.txt", "abc"));
    EXPECT_FALSE(req->isDone());
    for (int i = 0; i < 500 && !req->isDone(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        loop.step();
    }
    ASSERT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->text(), "abc");
}

// Loaded by the loader registered below, it records the thread that ran the loader and the path it
// was given, which lets the test see both from outside.
struct Probe {
    std::thread::id loadedOn;
    std::string file;
};

TEST_F(FileRequests, TypedRequestsLoadByExtensionOffTheMainThread) {
    Resources::RegisterLoader<Probe>({".probe"}, [](const std::string& file) {
        return std::make_shared<Probe>(Probe{std::this_thread::get_id(), file});
    });
    // The loader is registered for ".probe" and the file ends in ".PROBE": the match ignores case,
    // and the path still reaches the loader as written.
    std::string probeFile = dir.put("x.PROBE", "");
    auto probe = FileRequest::GetAsset<Probe>("file://" + probeFile);
    // Probe has no loader for ".txt", so this fails on the extension, whatever the file holds.
    auto wrong = FileRequest::GetAsset<Probe>("file://" + dir.put("x.txt", ""));

    auto click = Resources::Find("Audio/Clicks/Click", {".wav"});
    ASSERT_TRUE(click) << "the generated clips are on the resource path";
    auto clip = FileRequest::GetAsset<AudioClip>("file://" + *click);
    // The extension fits a loader here and the content does not, so the failure comes from
    // decoding and has another message than the one above.
    auto notSound = FileRequest::GetAsset<AudioClip>("file://" + dir.put("fake.wav", "not a sound"));
    // One step completes all four requests although they load on other threads, because in a
    // deterministic run the frame waits for them.
    loop.step();

    ASSERT_TRUE(probe->succeeded()) << probe->error();
    EXPECT_EQ(probe->asset()->file, probeFile);
    EXPECT_NE(probe->asset()->loadedOn, std::this_thread::get_id());
    EXPECT_NE(wrong->error().find("Unsupported file type \".txt\""), std::string::npos) << wrong->error();

    ASSERT_TRUE(clip->succeeded()) << clip->error();
    ASSERT_NE(clip->asset(), nullptr);
    EXPECT_EQ(clip->asset()->loadState(), AudioDataLoadState::Loaded);
    EXPECT_GT(clip->asset()->samples(), 0);
    EXPECT_FALSE(notSound->succeeded());
    EXPECT_NE(notSound->error().find("could not be read as a wav file"), std::string::npos) << notSound->error();
}

TEST(StreamingFolder, TheBuildAssemblesItAndTheAppReadsItNotTheSources) {
    ::unsetenv("ZELM_STREAMING");
    const std::string folder = std::string(ZELM_BUILD_DIR) + "/generated/streaming";
    EXPECT_EQ(Paths::streamingAssetsPath(), folder);
    auto copied = File::ReadAllText(folder + "/ZELMSettings_default.json");
    // Stops here if the copy is absent, since reading an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(copied);
    EXPECT_EQ(*copied, *File::ReadAllText(std::string(ZELM_SOURCE_DIR) + "/streaming/ZELMSettings_default.json"));
}

}  // namespace
