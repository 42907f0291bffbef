/*
 * Checks the video helpers that need no player: sorting locations into allowed and refused,
 * reading a file's facts, grabbing single pictures, writing side files and loading built-in clips.
 * It also checks the size limit on decoding images. Most cases use a generated clip of 50 pictures
 * at 25 a second, and FrameNumber reads a picture's number back from its pixels. Failures come
 * back as a false or empty result, mostly with a message in an error string.
 */
#include <gtest/gtest.h>

#include "engine/video/media.hpp"
#include "engine/video/video_clip.hpp"
#include "engine_base/temp_dir.hpp"
#include "support/special_files.hpp"
#include "video_fixture.hpp"

using namespace engine;
using namespace videotest;

TEST(VideoLocation, LocalFilesAndHttpsOnly) {
    struct Case {
        const char* entry;
        VideoLocation::Kind kind;
        const char* openUrl;
        const char* whitelist;
    };
    // A local entry is opened with "file:" in front, so a colon further in, as in
    // "relative/concat:x.mp4" or after a drive letter, is not read as a protocol. The whitelist
    // also names what the protocol runs on: https needs tls and tcp. The scheme is matched in
    // either case, and the address is kept as written.
    const Case cases[] = {
        {"file:///videos/flat/a.mp4", VideoLocation::Kind::File, "file:/videos/flat/a.mp4", "file"},
        {"/videos/flat/a.mp4", VideoLocation::Kind::File, "file:/videos/flat/a.mp4", "file"},
        {"relative/concat:x.mp4", VideoLocation::Kind::File, "file:relative/concat:x.mp4", "file"},
        {"C:/videos/a.mp4", VideoLocation::Kind::File, "file:C:/videos/a.mp4", "file"},
        {"https://example.org/a.mp4", VideoLocation::Kind::Remote, "https://example.org/a.mp4", "https,tls,tcp"},
        {"HTTPS://example.org/a.mp4", VideoLocation::Kind::Remote, "HTTPS://example.org/a.mp4", "https,tls,tcp"},
        {"concat:/a.mp4|/b.mp4", VideoLocation::Kind::Refused, "", ""},
        {"subfile:,start,0,end,100,:/etc/passwd", VideoLocation::Kind::Refused, "", ""},
        {"http://example.org/a.mp4", VideoLocation::Kind::Refused, "", ""},
        {"rtmp://example.org/live", VideoLocation::Kind::Refused, "", ""},
        {"", VideoLocation::Kind::Refused, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        VideoLocation loc = ResolveVideoLocation(c.entry);
        EXPECT_EQ(loc.kind, c.kind);
        EXPECT_EQ(loc.openUrl, c.openUrl);
        EXPECT_EQ(loc.whitelist, c.whitelist);
        // A location is ok exactly when it carries no error, so callers may test either one.
        EXPECT_EQ(loc.ok(), loc.error.empty());
    }
    EXPECT_NE(ResolveVideoLocation("concat:/a.mp4|/b.mp4").error.find("\"concat\""), std::string::npos);
}

TEST(VideoInfo, GeneratedClipsReadBack) {
    ASSERT_FALSE(FlatClip().empty());
    VideoInfo flat;
    std::string error;
    ASSERT_TRUE(ReadVideoInfo(FlatClip(), flat, &error)) << error;
    EXPECT_EQ(flat.codec, "h264");
    EXPECT_EQ(flat.codecTag, "avc1");
    EXPECT_EQ(flat.resolutionText(), "320x240");
    EXPECT_NEAR(flat.duration, 2.0, 1e-3);
    // 50 frames at 25 a second make 2 seconds, written as minutes and two-digit seconds.
    EXPECT_EQ(flat.durationText(), "0:02");
    EXPECT_DOUBLE_EQ(flat.frameRate, 25.0);
    EXPECT_EQ(flat.frameCount, 50);
    EXPECT_TRUE(flat.hasAudio);
    EXPECT_EQ(flat.audioChannels, 2);
    EXPECT_TRUE(flat.seekable);

    VideoInfo wide;
    ASSERT_TRUE(ReadVideoInfo("file://" + Clip360(), wide, &error)) << error;
    EXPECT_EQ(wide.width, 2 * wide.height);
    EXPECT_NEAR(wide.duration, 3.0, 1e-3);

    EXPECT_FALSE(ReadVideoInfo("/no/such/video.mp4", wide, &error));
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;

    // A named pipe under a video's name is refused before FFmpeg's open waits on it.
    TempDir dir;
    // Opening a pipe to read waits for a writer, and none comes here, so the call runs under a
    // time limit. The pipe is declared after `dir` and so is destroyed first, while its directory
    // still exists.
    const testsupport::Fifo pipe(dir / "pipe.mp4");
    EXPECT_FALSE(testsupport::ReturnsWithin(20, "a video that is a pipe",
                                            [&] { return ReadVideoInfo("file://" + pipe.path, wide, &error); }));
    EXPECT_EQ(error, "Not a regular file: " + pipe.path);
}

TEST(VideoFrameGrab, PictureOnShowAtATime) {
    struct Case {
        double at;
        int frame;
    };
    // The picture on show is the last one that has started: 0.5 × 25 is 12.5, so frame 12, and
    // 1.99 × 25 is 49.75, so frame 49. A time past the end gives the last picture.
    for (Case c : {Case{0.0, 0}, Case{0.5, 12}, Case{1.0, 25}, Case{1.99, 49}, Case{7.0, 49}}) {
        SCOPED_TRACE(c.at);
        Bitmap img;
        std::string error;
        // Zero for width and height keeps the clip's own size.
        ASSERT_TRUE(GrabVideoFrame(FlatClip(), c.at, 0, 0, img, &error)) << error;
        EXPECT_EQ(img.width, 320);
        EXPECT_EQ(FrameNumber(img), c.frame);
    }
    Bitmap small;
    // The size given is a box to fit into with the shape kept: 320x240 scaled by 100/320 is
    // 100x75.
    ASSERT_TRUE(GrabVideoFrame(FlatClip(), 1.0, 100, 100, small));
    EXPECT_EQ(small.width, 100);
    EXPECT_EQ(small.height, 75);
    EXPECT_EQ(FrameNumber(small), 25);
}

TEST(VideoSideFiles, ThumbnailAndInfoBesideTheVideo) {
    std::string dir = ScratchDir("side");
    std::string video = dir + "/concert.mp4";
    // Side files are written next to the video, so a copy keeps them out of the generated clips'
    // folder. Their endings are added to the full name, as in "concert.mp4.info".
    ASSERT_TRUE(File::Copy(FlatClip(), video));
    std::string error;
    ASSERT_TRUE(WriteVideoSideFiles(video, true, &error)) << error;
    auto lines = File::ReadAllLines(video + ".info");
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"Type: 360", "Resolution: 320x240", "Duration: 0:02", "Codec: h264"}));
    Bitmap thumb = Bitmap::LoadFileWithin(video + ".thumbnail.jpg", 4096, 4096, &error);
    ASSERT_FALSE(thumb.empty()) << error;
    EXPECT_EQ(thumb.width, 320);  // fitted into 480×270, never enlarged
    // A tenth of 2 s is 0.2 s, and 0.2 × 25 is frame 5.
    EXPECT_EQ(FrameNumber(thumb), 5);  // a tenth of the way in
}

TEST(ImageLimits, ClaimedSizeIsCheckedBeforeDecoding) {
    Bitmap img;
    img.width = img.height = 8;
    img.rgba.assign(8 * 8 * 4, 200);
    auto png = img.EncodeToPNG();
    std::string error;
    // The limits are inclusive and each side is checked by itself: 8 within 8 passes, while a
    // limit of 4 on the width alone refuses the image.
    EXPECT_EQ(Bitmap::DecodeWithin(png.data(), png.size(), 8, 8, &error).width, 8);
    EXPECT_TRUE(Bitmap::DecodeWithin(png.data(), png.size(), 4, 8, &error).empty());
    // A header that claims 9000 × 9000 pixels (324 MB) in a few bytes.
    auto forged = png;
    // The signature takes 8 bytes and the chunk's length and type 8 more, so the width starts at
    // byte 16 and the height at 20. 0x2328 is 9000.
    for (int i : {16, 20}) {  // width and height in the IHDR chunk, big-endian
        forged[i] = 0;
        forged[i + 1] = 0;
        forged[i + 2] = 0x23;
        forged[i + 3] = 0x28;
    }
    EXPECT_TRUE(Bitmap::DecodeWithin(forged.data(), forged.size(), 4096, 4096, &error).empty());
    // The forged header no longer matches its checksum and the pixel data is far too short, so
    // naming the size in the message shows that the size was judged first.
    EXPECT_NE(error.find("9000x9000"), std::string::npos) << error;
    auto jpg = img.EncodeToJPG();
    EXPECT_EQ(Bitmap::DecodeWithin(jpg.data(), jpg.size(), 4096, 4096).width, 8);
}

TEST(VideoClipResources, BuiltInClipsLoadByPath) {
    auto clip = VideoClip::LoadResource("flat/NumberedFrames");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "NumberedFrames");
    EXPECT_NEAR(clip->length(), 2.0, 1e-3);
    EXPECT_EQ(clip->frameCount(), 50u);
    EXPECT_EQ(clip->audioTrackCount(), 1);
    // Loading the same path again gives the clip already loaded, not a second one.
    EXPECT_EQ(clip, Resources::Load<VideoClip>("flat/NumberedFrames"));
    auto listed = Resources::List("360");
    EXPECT_NE(std::find(listed.begin(), listed.end(), "360/NumberedFrames360"), listed.end());
    // An unknown path gives null and does not throw.
    EXPECT_FALSE(VideoClip::LoadResource("flat/NoSuchClip"));
}
