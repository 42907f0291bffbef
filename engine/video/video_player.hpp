#pragma once
// The video player: plays a clip shipped with the application or a file or https
// address into a render texture (shown by a material on a screen or on the sky), with
// the sound track through the audio mixer, in step with the picture.
//
// Decoding runs on a thread of the player's own; once per frame (after the per-frame
// steps) the player takes the newest picture that is due and writes it into its
// texture, and schedules the sound on the DSP clock. While a sound track plays, the
// DSP clock is the player's clock; a silent video runs on the frame clock. Nothing a
// file does stops the frame loop: a failure raises errorReceived with FFmpeg's message
// and the player stops.
//
//   auto* vp = go->AddComponent<VideoPlayer>();
//   vp->targetTexture = std::make_shared<RenderTexture>(1920, 1080, 0);
//   vp->setUrl("file:///sdcard/zelm/videos/flat/concert.mp4");
//   vp->errorReceived.add([](VideoPlayer*, const std::string& message) { ... });
//   vp->Play();
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/video/media.hpp"
#include "engine/video/media_reader.hpp"
#include "engine/video/video_clip.hpp"

namespace engine {

namespace video_detail {
class Session;
}

enum class VideoSource { VideoClip, Url };
// RenderTexture: into targetTexture. MaterialOverride: into a texture of the player's
// own, set on targetMaterialRenderer's material. APIOnly: into that texture, read
// through texture().
enum class VideoRenderMode { RenderTexture, MaterialOverride, APIOnly };
enum class VideoAudioOutputMode { None, Direct };

class VideoPlayer final : public Component {
public:
    // Fields, as a scene sets them.
    std::shared_ptr<RenderTexture> targetTexture;
    VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
    Ref<Renderer> targetMaterialRenderer;
    std::string targetMaterialProperty = "_MainTex";
    bool playOnAwake = true;
    bool isLooping = false;
    // Keeps time by skipping pictures the decoder is late with; off, every picture is
    // shown and a silent video slows down instead.
    bool skipOnDrop = true;
    // After a start or a seek the clock waits until the picture for that time is ready.
    bool waitForFirstFrame = true;
    bool sendFrameReadyEvents = false;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::Direct;
    float audioVolume = 1.0f;
    bool audioMute = false;
    std::shared_ptr<AudioMixerGroup> audioOutputGroup;

    // Events, raised on the main thread after the per-frame steps.
    Event<VideoPlayer*> prepareCompleted;
    Event<VideoPlayer*> started;
    Event<VideoPlayer*> loopPointReached;
    Event<VideoPlayer*, const std::string&> errorReceived;
    Event<VideoPlayer*> seekCompleted;
    Event<VideoPlayer*, std::int64_t> frameReady;

    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& o);
    ~VideoPlayer() override;

    // What plays: a clip, or an address ("file://" + path, a plain path, or "https://...").
    // Changing either stops what plays.
    VideoSource source() const { return source_; }
    void setSource(VideoSource s);
    const std::string& url() const { return url_; }
    void setUrl(std::string url);
    const std::shared_ptr<VideoClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<VideoClip> clip);

    // Opens the source and decodes its first picture; prepareCompleted follows.
    void Prepare();
    // Plays from where it is (prepares first when needed); resumes after Pause.
    void Play();
    void Pause();
    // Stops and lets the source go; the time goes back to 0.
    void Stop();

    bool isPrepared() const { return prepared_; }
    // Playing, or asked to play and still preparing.
    bool isPlaying() const { return playRequested_; }
    bool isPaused() const { return paused_; }
    bool canSetTime() const;
    // Playback time in seconds; setting it seeks (clamped to 0 .. length).
    double time() const { return time_; }
    void setTime(double seconds);
    // Number of the picture on show (-1 before the first); setting it seeks to it.
    std::int64_t frame() const { return frame_; }
    void setFrame(std::int64_t f);
    double length() const { return prepared_ ? info_.duration : 0.0; }
    std::uint64_t frameCount() const { return prepared_ ? static_cast<std::uint64_t>(info_.frameCount) : 0; }
    double frameRate() const { return prepared_ ? info_.frameRate : 0.0; }
    int width() const { return prepared_ ? info_.width : 0; }
    int height() const { return prepared_ ? info_.height : 0; }
    // What the container holds (valid once prepared).
    const VideoInfo& info() const { return info_; }
    // The texture the pictures go into.
    std::shared_ptr<RenderTexture> texture() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called once per frame by the video system.
    void Step();

private:
    struct Chunk {
        double start = 0;
        double duration = 0;
        std::shared_ptr<AudioClip> clip;
        int source = -1;
    };
    std::string entry() const;
    void startSession(double at);
    void fail(const std::string& message);
    void startClock();
    void advanceClock();
    void takeDue();
    void present();
    void intakeSound();
    void flushSound();
    double soundDecodedUntil() const;
    void feedSound();
    void settle(bool preparing);
    bool ready(bool preparing);
    void silence();
    void checkEnd();
    void seekTo(double seconds);
    AudioSource* poolSource(int i);
    int freeSource();
    double dspFrames() const;

    VideoSource source_ = VideoSource::Url;
    std::string url_;
    std::shared_ptr<VideoClip> clip_;

    std::shared_ptr<video_detail::Session> session_;
    VideoInfo info_;
    std::uint64_t generation_ = 0;   // changes whenever the session goes or comes
    std::string pendingError_;
    bool prepared_ = false;
    bool playRequested_ = false;
    bool clockRunning_ = false;
    bool paused_ = false;
    bool seekHold_ = false;
    bool justStarted_ = false;
    bool endRaised_ = false;
    double time_ = 0;
    double startAt_ = 0;
    std::int64_t frame_ = -1;
    double shownPts_ = -1;
    int audioRate_ = 0;
    bool audioClock_ = false;
    double anchorTime_ = 0;
    double anchorFrame_ = 0;
    std::shared_ptr<RenderTexture> ownTexture_;
    std::deque<Chunk> chunks_;
    std::vector<float> soundBuf_;    // decoded sound not yet made into a piece
    double soundBufStart_ = 0;
    video_detail::Picture due_;      // the newest picture due this frame
    bool hasDue_ = false;
    bool seekDone_ = false;
    Ref<GameObject> audioHost_;
    std::vector<Ref<AudioSource>> sources_;
    bool registered_ = false;
};

// Steps every enabled video player once a frame; installed by the first one enabled.
class VideoSystem final : public System {
public:
    static VideoSystem& Ensure();
    const char* systemName() const override { return "Video"; }
    int order() const override { return 50; }
    void onAfterUpdate() override;
    void add(VideoPlayer* p);
    void remove(VideoPlayer* p);

private:
    std::vector<VideoPlayer*> players_;
};

}  // namespace engine
