/*
 * Plays videos in a test loop of 1/60 s frames and checks picture, sound, clock and events against
 * one another. A test makes a player with make(), starts it and steps the loop; the handlers fill
 * a Seen record on the way, which is then compared with the player's state. Pictures are known by
 * the number drawn in them, and sound by the peak and pitch of the captured mix. The later tests
 * cover broken and refused sources, scripted videos that need no file, and the reuse of picture
 * buffers.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/video/scripted_video.hpp"
#include "engine/video/video_player.hpp"
#include "video_fixture.hpp"

using namespace engine;
using namespace videotest;

namespace {

// What a player raised.
struct Seen {
    // Counts add up over the whole test, so a second seek is awaited as 2, not as 1. `endTime` is
    // -1 until an end is seen and is then overwritten at each further end.
    int prepared = 0, started = 0, ends = 0, seeks = 0;
    std::vector<std::string> errors;
    std::vector<std::int64_t> frames;
    float endTime = -1;
};

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(FlatClip().empty()) << "the generated clips are missing";
        // A scene with no builder starts empty; the tests add their players afterwards.
        loop.start({{"S", nullptr}});
    }
    // The handlers hold `seen` by reference, so it must live as long as the player can raise
    // events. Pass an empty address when a clip is set afterwards.
    VideoPlayer* make(const std::string& url, Seen& seen) {
        auto* vp = GameObject::Create("Screen")->AddComponent<VideoPlayer>();
        // The same size as the flat clip, so the number in the picture is read back unscaled.
        vp->targetTexture = std::make_shared<RenderTexture>(320, 240, 0);
        // Without this the player raises no frameReady events and `frames` would stay empty.
        vp->sendFrameReadyEvents = true;
        vp->setUrl(url);
        vp->prepareCompleted.add([&seen](VideoPlayer*) { seen.prepared++; });
        vp->started.add([&seen](VideoPlayer*) { seen.started++; });
        vp->loopPointReached.add([&seen](VideoPlayer*) {
            seen.ends++;
            seen.endTime = Time::time();
        });
        vp->seekCompleted.add([&seen](VideoPlayer*) { seen.seeks++; });
        // Having a handler here also keeps errors out of the log, which is where they go when
        // nobody listens.
        vp->errorReceived.add([&seen](VideoPlayer*, const std::string& m) { seen.errors.push_back(m); });
        vp->frameReady.add([&seen](VideoPlayer*, std::int64_t f) { seen.frames.push_back(f); });
        return vp;
    }
    static int shown(const VideoPlayer* vp) { return FrameNumber(vp->targetTexture->ReadPixels()); }
    // Mixed output of the next `seconds`.
    std::vector<float> listen(double seconds) {
        AudioSystem::Get().StartCapture();
        loop.runFor(seconds);
        return AudioSystem::Get().TakeCapture();
    }
    TestLoop loop{1.0f / 60};
};

// Cuts a span of seconds out of interleaved stereo. Times become whole sample frames before
// doubling, so a slice starts on a left sample: 0.01 s is 480 frames, index 960. The end is
// clamped to the data, and a span that starts beyond it gives an empty vector.
std::vector<float> slice(const std::vector<float>& stereo, double from, double to, int rate = 48000) {
    auto a = static_cast<std::size_t>(from * rate) * 2, b = static_cast<std::size_t>(to * rate) * 2;
    b = std::min(b, stereo.size());
    return a < b ? std::vector<float>(stereo.begin() + a, stereo.begin() + b) : std::vector<float>{};
}

}  // namespace

TEST_F(VideoPlayerTest, ClipPlaysToItsEndWithItsSound) {
    Seen seen;
    VideoPlayer* vp = make("", seen);
    vp->setClip(VideoClip::LoadResource("flat/NumberedFrames"));
    vp->Play();
    // True straight after Play, although no frame has run and nothing is prepared yet.
    EXPECT_TRUE(vp->isPlaying());
    const float t0 = Time::time();
    AudioSystem::Get().StartCapture();
    ASSERT_TRUE(loop.runUntil([&] { return seen.ends > 0; }, 600));
    auto sound = AudioSystem::Get().TakeCapture();

    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(seen.errors.empty()) << seen.errors.front();
    EXPECT_EQ(seen.prepared, 1);
    EXPECT_EQ(seen.started, 1);
    EXPECT_NEAR(vp->length(), 2.0, 1e-3);
    EXPECT_EQ(vp->frameCount(), 50u);
    EXPECT_DOUBLE_EQ(vp->frameRate(), 25.0);
    // The clock stops at the clip's length, although the last picture starts at 49/25 = 1.96 s.
    EXPECT_NEAR(vp->time(), 2.0, 1e-3);
    EXPECT_FALSE(vp->isPlaying());
    // Two seconds and the sound's short lead, give or take a frame.
    EXPECT_NEAR(seen.endTime - t0, 2.1, 0.05);
    // Every picture in order, none twice, ending on the last one, which stays on show.
    ASSERT_FALSE(seen.frames.empty());
    EXPECT_EQ(seen.frames.front(), 0);
    EXPECT_EQ(seen.frames.back(), 49);
    EXPECT_TRUE(std::is_sorted(seen.frames.begin(), seen.frames.end()));
    // Equal neighbours are enough to look for, because the list was just found to be sorted.
    EXPECT_EQ(std::adjacent_find(seen.frames.begin(), seen.frames.end()), seen.frames.end());
    EXPECT_EQ(vp->frame(), 49);
    EXPECT_EQ(shown(vp), 49);

    // The tone, first at 440 Hz, then 660 Hz, heard for the two seconds.
    int loud = 0;
    // The span is cut into windows of 10 ms, so two seconds of tone make about 200 loud ones. The
    // margin of 3 covers windows that the tone fills only in part at its edges.
    for (double at = 0; at < 2.5; at += 0.01)
        if (Peak(slice(sound, at, at + 0.01)) > 0.2) ++loud;
    EXPECT_NEAR(loud, 200, 3);
    // Finds where the tone sets in, to within 10 ms, since the lead before it is not exact. The
    // search gives up after 1 s, so silence cannot keep it going.
    double from = 0;
    while (from < 1 && Peak(slice(sound, from, from + 0.01)) < 0.2) from += 0.01;
    // Both slices keep 0.2 s away from the tone's start, its change after one second and its end,
    // so that each holds a single pitch.
    EXPECT_NEAR(Pitch(slice(sound, from + 0.2, from + 0.8), 48000), 440, 5);
    EXPECT_NEAR(Pitch(slice(sound, from + 1.2, from + 1.8), 48000), 660, 5);

    // Half a second more must neither raise the end again nor clear the last picture.
    loop.step(30);
    EXPECT_EQ(seen.ends, 1);
    EXPECT_EQ(shown(vp), 49);

    // Played again, it starts over.
    vp->Play();
    loop.runFor(0.5);
    EXPECT_TRUE(vp->isPlaying());
    // Half a second of running less the sound's lead of about 0.1 s leaves 0.4 s, and 0.4 × 25 is
    // frame 10.
    EXPECT_NEAR(vp->time(), 0.4, 0.02);
    EXPECT_NEAR(shown(vp), 10, 1);
}

TEST_F(VideoPlayerTest, SeekShowsThePictureAndSoundOfThatTime) {
    Seen seen;
    VideoPlayer* vp = make(FlatClip(), seen);
    // Preparing alone already puts the first picture on show, without Play.
    vp->Prepare();
    ASSERT_TRUE(loop.runUntil([&] { return vp->isPrepared(); }, 100));
    EXPECT_EQ(shown(vp), 0);
    ASSERT_TRUE(vp->canSetTime());

    vp->setTime(1.0);
    // A seek finishes in a later frame, so the test waits for its event before looking at the
    // picture.
    ASSERT_TRUE(loop.runUntil([&] { return seen.seeks == 1; }, 100));
    EXPECT_EQ(vp->frame(), 25);
    EXPECT_EQ(shown(vp), 25);
    EXPECT_DOUBLE_EQ(vp->time(), 1.0);
    EXPECT_FALSE(vp->isPlaying());

    // Playing on from there: the second second's tone, and the clock moving with it.
    vp->Play();
    auto sound = listen(0.5);
    // The first 0.15 s is left out because the sound's lead falls into it. From 1.0 s, half a
    // second less that lead brings the clock to 1.4 s, which is frame 35.
    EXPECT_NEAR(Pitch(slice(sound, 0.15, 0.5), 48000), 660, 5);
    EXPECT_NEAR(vp->time(), 1.4, 0.02);
    EXPECT_NEAR(shown(vp), 35, 1);

    // Back into the first second while playing.
    vp->setTime(0.2);
    sound = listen(0.5);
    EXPECT_NEAR(Pitch(slice(sound, 0.15, 0.5), 48000), 440, 5);
    // The seek's target is frame 5 (0.2 × 25), and 0.4 s of play after it reaches frame 15, so the
    // picture may lie anywhere between, depending on how long the seek took.
    EXPECT_GE(shown(vp), 5);
    EXPECT_LE(shown(vp), 15);

    vp->Pause();
    vp->setFrame(40);
    // This is the third seek because the one made while playing counted too. Seeking by frame
    // raises the same event as seeking by time.
    ASSERT_TRUE(loop.runUntil([&] { return seen.seeks == 3; }, 100));
    EXPECT_EQ(shown(vp), 40);
    vp->setTime(99);  // clamped to the end: the last picture
    ASSERT_TRUE(loop.runUntil([&] { return seen.seeks == 4; }, 100));
    EXPECT_NEAR(vp->time(), 2.0, 1e-3);
    EXPECT_EQ(shown(vp), 49);
    EXPECT_TRUE(seen.errors.empty());
}

TEST_F(VideoPlayerTest, PauseHoldsPictureClockAndSound) {
    Seen seen;
    VideoPlayer* vp = make(FlatClip(), seen);
    vp->Play();
    loop.runFor(0.8);
    vp->Pause();
    EXPECT_FALSE(vp->isPlaying());
    EXPECT_TRUE(vp->isPaused());
    // Read after Pause, so it is the held clock itself and can be compared exactly after a second
    // of waiting.
    double held = vp->time();
    int picture = shown(vp);
    auto sound = listen(1.0);
    EXPECT_LT(Peak(slice(sound, 0.05, 1.0)), 0.01);
    EXPECT_DOUBLE_EQ(vp->time(), held);
    EXPECT_EQ(shown(vp), picture);

    vp->Play();
    const float resumed = Time::time();
    ASSERT_TRUE(loop.runUntil([&] { return seen.ends > 0; }, 600));
    // Resuming needs the sound's lead again: if 0.7 s had been played, the end comes about 1.3 +
    // 0.1 = 1.4 s later.
    EXPECT_NEAR(seen.endTime - resumed, 2.0 - held + 0.1, 0.05);
    // Play after a pause raises `started` once more.
    EXPECT_EQ(seen.started, 2);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainAtEachEnd) {
    Seen seen;
    VideoPlayer* vp = make(FlatClip(), seen);
    vp->isLooping = true;
    vp->Play();
    // A lead of 0.1 s and two full rounds take about 4.1 s, so 4.6 s ends half a second into the
    // third round: two ends, and frame 0 shown three times.
    loop.runFor(4.6);
    EXPECT_EQ(seen.ends, 2);
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_LT(vp->time(), 1.0);
    EXPECT_EQ(std::count(seen.frames.begin(), seen.frames.end(), 0), 3);
    EXPECT_TRUE(seen.errors.empty());
}

TEST_F(VideoPlayerTest, BrokenFilesRaiseOneErrorAndTheLoopGoesOn) {
    auto bytes = File::ReadAllBytes(FlatClip());
    ASSERT_TRUE(bytes);
    std::string dir = ScratchDir("broken");
    struct Case {
        const char* name;
        std::size_t size;
        bool picturesFirst;
    };
    // One file is cut inside its first 1500 bytes, one at half its length, and one holds nothing.
    // Each size must not exceed the clip's, as it is used as an offset into its bytes.
    for (Case c : {Case{"head", 1500, false}, Case{"half", bytes->size() / 2, true}, Case{"empty", 0, false}}) {
        SCOPED_TRACE(c.name);
        std::string path = dir + "/" + c.name + ".mp4";
        ASSERT_TRUE(File::WriteAllBytes(path, std::vector<std::uint8_t>(bytes->begin(), bytes->begin() + c.size)));
        Seen seen;
        VideoPlayer* vp = make("file://" + path, seen);
        vp->Play();
        // Longer than the whole clip, so a failure wrongly treated as an end would show up in
        // `ends`.
        loop.runFor(3.0);
        ASSERT_EQ(seen.errors.size(), 1u);
        EXPECT_FALSE(seen.errors[0].empty());
        EXPECT_FALSE(vp->isPlaying());
        // Holds for the half file too, which did show pictures: an error takes the prepared state
        // away again.
        EXPECT_FALSE(vp->isPrepared());
        EXPECT_EQ(seen.ends, 0);
        if (c.picturesFirst) {
            // What the file still holds plays before the failure shows.
            ASSERT_FALSE(seen.frames.empty());
            EXPECT_GT(seen.frames.back(), 10);
            EXPECT_LT(seen.frames.back(), 49);
        }
        // Each round makes its own player, so the finished one is removed before the next file is
        // tried.
        Destroy(vp->gameObject());
    }
}

TEST_F(VideoPlayerTest, OtherProtocolsAreRefused) {
    for (const char* url : {"concat:/tmp/a.mp4|/tmp/b.mp4", "subfile:,start,0,end,100,:/etc/passwd",
                            "http://example.org/a.mp4", "tcp://127.0.0.1:9/"}) {
        SCOPED_TRACE(url);
        Seen seen;
        VideoPlayer* vp = make(url, seen);
        vp->Play();
        EXPECT_TRUE(seen.errors.empty());  // raised in the frame, not inside Play
        loop.step(3);
        // Exactly one error, and no prepared event: the address is turned down before anything is
        // ready to play.
        ASSERT_EQ(seen.errors.size(), 1u);
        EXPECT_NE(seen.errors[0].find("is not allowed"), std::string::npos) << seen.errors[0];
        EXPECT_EQ(seen.prepared, 0);
        EXPECT_FALSE(vp->isPlaying());
    }
}

TEST_F(VideoPlayerTest, UnhandledErrorsAreLogged) {
    LogCapture log;
    // Built by hand because make() adds an error handler, and an error that somebody hears is not
    // logged. The log line joins the address and the reason.
    auto* vp = GameObject::Create("Screen")->AddComponent<VideoPlayer>();
    vp->setUrl("/no/such/file.mp4");
    vp->Play();
    loop.step(5);
    EXPECT_EQ(log.count("[VideoPlayer] /no/such/file.mp4: No such file or directory"), 1);
}

TEST_F(VideoPlayerTest, ScriptedVideosRunOnTheFrameClock) {
    // From here addresses are answered by the scripted entries, not by files. An address that was
    // not added, like missing.mp4 below, fails as a file that does not exist.
    ScriptedVideo::Install();
    ScriptedVideo::Add("file:///v/flat/a.mp4", {.length = 3.0, .frameRate = 30});
    ScriptedVideo::Add("file:///v/flat/bad.mp4", {.errorAt = 1.0, .errorMessage = "Decoding failed"});
    ScriptedVideo::Add("file:///v/flat/gone.mp4", {.openError = "Permission denied"});
    Seen a, bad, gone, missing;
    VideoPlayer* pa = make("file:///v/flat/a.mp4", a);
    VideoPlayer* pb = make("file:///v/flat/bad.mp4", bad);
    make("file:///v/flat/gone.mp4", gone)->Play();
    make("file:///v/flat/missing.mp4", missing)->Play();
    pa->Play();
    pb->Play();
    const float t0 = Time::time();
    loop.step();
    EXPECT_TRUE(pa->isPrepared());
    EXPECT_NEAR(pa->length(), 3.0, 1e-9);
    // 3.0 s at 30 a second is 90 frames, so the last one is number 89.
    EXPECT_EQ(pa->frameCount(), 90u);

    // Runs past the 1.0 s at which the second video is set to fail, but not to the end of the
    // first.
    loop.runFor(1.5);
    ASSERT_EQ(bad.errors.size(), 1u);
    EXPECT_EQ(bad.errors[0], "Decoding failed");
    EXPECT_FALSE(pb->isPlaying());
    EXPECT_EQ(gone.errors, std::vector<std::string>{"Permission denied"});
    EXPECT_EQ(missing.errors, std::vector<std::string>{"No such file or directory"});

    ASSERT_TRUE(loop.runUntil([&] { return a.ends > 0; }, 400));
    // Measured against the bare length: a scripted video has no sound lead to add, unlike the
    // clips above.
    EXPECT_NEAR(a.endTime - t0, 3.0, 0.05);
    EXPECT_EQ(pa->frame(), 89);
    EXPECT_TRUE(a.errors.empty());
    // Preparing and playing share one opening of the source.
    EXPECT_EQ(ScriptedVideo::OpenCount("file:///v/flat/a.mp4"), 1);
}

// The rooms of shown pictures go back to the decoder: frame after frame the texture shows
// the picture of that frame, from a few buffers that are filled again.
TEST_F(VideoPlayerTest, ShownPicturesLendTheirRoomToTheNextOnes) {
    Seen seen;
    VideoPlayer* vp = make("", seen);
    vp->setClip(VideoClip::LoadResource("flat/NumberedFrames"));
    vp->Play();
    // Only the addresses are kept, for counting distinct buffers; the pixels behind an older one
    // may have been overwritten since.
    std::set<const std::uint8_t*> rooms;
    int checked = 0;
    std::int64_t last = -1;
    while (seen.ends == 0 && checked < 200) {
        loop.step();
        const Bitmap& written = vp->targetTexture->written();
        // The loop runs at 60 frames a second and the clip at 25, so many steps bring no new
        // picture and are passed over.
        if (written.empty() || vp->frame() == last) continue;
        last = vp->frame();
        // A buffer filled again while still on show would carry a later number than the player's
        // frame.
        EXPECT_EQ(FrameNumber(written), vp->frame()) << "the picture of the frame on show";
        rooms.insert(written.rgba.data());
        ++checked;
    }
    // The clip has 50 pictures, so up to five may be dropped.
    EXPECT_GE(checked, 45);
    // On a loaded machine late pictures are dropped and more wait in the queue, so the count of
    // rooms varies; fewer rooms than pictures shows that rooms came back.
    EXPECT_LT(rooms.size() + 10, static_cast<std::size_t>(checked)) << "buffers are filled again";
}
