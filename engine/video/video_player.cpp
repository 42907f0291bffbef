/*
 * Runs playback as a state machine driven by Step. Control calls such as Play and setTime change
 * flags, times and the session; Step then reports failures, finishes preparation, moves the clock,
 * picks and presents the due picture, feeds sound and tests for the end, in that order. The
 * methods share time_, the clock anchors and generation_, by which Step notices that a handler
 * stopped or restarted the player and gives up the rest of the frame.
 */
#include "engine/video/video_player.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/video/scripted_video.hpp"
#include "engine/video/session.hpp"

namespace engine {

namespace {
constexpr double kAudioLead = 0.1;       // seconds between scheduling sound and hearing it
constexpr double kSoundAhead = 1.0;      // seconds of decoded sound kept waiting
constexpr double kScheduleAhead = 0.5;   // seconds of sound handed to the mixer ahead
constexpr int kSources = 8;
}  // namespace

// Copies the settings and what to play, but no playback state, event handlers, own texture or
// registration, so the copy begins as a stopped player.
VideoPlayer::VideoPlayer(const VideoPlayer& o)
    : Component(o),
      targetTexture(o.targetTexture),
      renderMode(o.renderMode),
      targetMaterialRenderer(o.targetMaterialRenderer),
      targetMaterialProperty(o.targetMaterialProperty),
      playOnAwake(o.playOnAwake),
      isLooping(o.isLooping),
      skipOnDrop(o.skipOnDrop),
      waitForFirstFrame(o.waitForFirstFrame),
      sendFrameReadyEvents(o.sendFrameReadyEvents),
      audioOutputMode(o.audioOutputMode),
      audioVolume(o.audioVolume),
      audioMute(o.audioMute),
      audioOutputGroup(o.audioOutputGroup),
      source_(o.source_),
      url_(o.url_),
      clip_(o.clip_) {}

VideoPlayer::~VideoPlayer() = default;

// ------------------------------------------------------------------ source

void VideoPlayer::setSource(VideoSource s) {
    if (s == source_) return;
    Stop();
    source_ = s;
}

void VideoPlayer::setUrl(std::string url) {
    // The same address set again leaves playback alone, unless a clip is the source at the moment:
    // then it stops and switches.
    if (url == url_ && source_ == VideoSource::Url) return;
    Stop();
    url_ = std::move(url);
    source_ = VideoSource::Url;
}

void VideoPlayer::setClip(std::shared_ptr<VideoClip> clip) {
    if (clip == clip_ && source_ == VideoSource::VideoClip) return;
    Stop();
    clip_ = std::move(clip);
    source_ = VideoSource::VideoClip;
}

std::string VideoPlayer::entry() const {
    // Empty without a clip, which keeps OnEnable from starting playback by itself.
    if (source_ == VideoSource::VideoClip) return clip_ ? clip_->originalPath() : std::string();
    return url_;
}

std::shared_ptr<RenderTexture> VideoPlayer::texture() const {
    if (renderMode == VideoRenderMode::RenderTexture && targetTexture) return targetTexture;
    return ownTexture_;
}

// ------------------------------------------------------------------ control

void VideoPlayer::startSession(double at) {
    ++generation_;
    prepared_ = false;
    seekHold_ = false;
    endRaised_ = false;
    frame_ = -1;
    shownPts_ = -1;
    time_ = std::max(0.0, at);
    std::string e = entry();
    VideoLocation location = ResolveVideoLocation(e);
    if (!location.ok()) {
        // Raised at the next step, like every other failure.
        pendingError_ = location.error;
        return;
    }
    // A rate of 0 means no sound: intakeSound and feedSound return at once and the DSP clock is
    // not used.
    audioRate_ = audioOutputMode == VideoAudioOutputMode::Direct ? AudioSystem::Get().sampleRate() : 0;
    if (ScriptedVideo::Installed()) {
        audioRate_ = 0;
        session_ = video_detail::StartScriptedSession(e);
    } else {
        video_detail::SessionOptions o;
        o.location = std::move(location);
        if (renderMode == VideoRenderMode::RenderTexture && targetTexture) {
            o.width = targetTexture->width();
            o.height = targetTexture->height();
        }
        o.audioRate = audioRate_;
        session_ = video_detail::StartDecodeSession(std::move(o));
    }
    // A start past 0 is a seek on the new session, and the clock is held until takeDue has the
    // picture for that time.
    if (time_ > 0) {
        session_->seek(time_);
        seekHold_ = true;
    }
}

void VideoPlayer::Prepare() {
    // Does nothing while a session exists or a failure waits for Step, so Play and Pause can call
    // it every time.
    if (session_ || !pendingError_.empty()) return;
    startSession(startAt_);
    startAt_ = 0;
}

void VideoPlayer::Play() {
    Prepare();
    if (!session_ && pendingError_.empty()) return;
    // Played to its end: again from the start.
    if (prepared_ && endRaised_ && !clockRunning_) seekTo(0);
    playRequested_ = true;
    paused_ = false;
}

void VideoPlayer::Pause() {
    Prepare();
    if (!session_ && pendingError_.empty()) return;
    bool wasRunning = clockRunning_;
    playRequested_ = false;
    clockRunning_ = false;
    paused_ = true;
    // The decoded pieces stay in chunks_ and only lose their sources, so feedSound can schedule
    // them again after Play.
    if (wasRunning) silence();
}

void VideoPlayer::Stop() {
    // Changes even when no session exists. info_ and ownTexture_ are kept: the last picture stays
    // in the texture, while the getters that test prepared_ return 0 again.
    ++generation_;
    session_.reset();
    pendingError_.clear();
    silence();
    chunks_.clear();
    soundBuf_.clear();
    prepared_ = playRequested_ = clockRunning_ = paused_ = seekHold_ = false;
    hasDue_ = seekDone_ = false;
    due_ = video_detail::Picture{};
    time_ = 0;
    startAt_ = 0;
    frame_ = -1;
    shownPts_ = -1;
}

bool VideoPlayer::canSetTime() const { return prepared_ && info_.seekable; }

void VideoPlayer::setTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    if (!session_) {
        startAt_ = std::max(0.0, seconds);  // where the next Prepare or Play starts
        return;
    }
    // Before preparation info_ does not describe this session yet, so the seek is passed on;
    // afterwards a source that cannot seek ignores it.
    if (prepared_ && !info_.seekable) return;
    seekTo(seconds);
}

void VideoPlayer::setFrame(std::int64_t f) {
    // The rate is known only once prepared, and before that the call does nothing. At 25 pictures
    // a second, frame 50 becomes 2.0 s.
    double rate = prepared_ ? info_.frameRate : 0.0;
    if (rate <= 0) return;
    setTime(static_cast<double>(std::max<std::int64_t>(0, f)) / rate);
}

// Needs a session: callers test for one or rely on prepared_. Pictures and sound of the old
// position are dropped before the session seeks, so none of them is presented at the new time.
void VideoPlayer::seekTo(double seconds) {
    double len = info_.duration;
    seconds = std::max(0.0, seconds);
    if (prepared_ && len > 0) seconds = std::min(seconds, len);
    time_ = seconds;
    endRaised_ = false;
    hasDue_ = seekDone_ = false;
    silence();
    chunks_.clear();
    soundBuf_.clear();
    session_->seek(seconds);
    // Before the first picture the player always waits for it; later only when asked to.
    seekHold_ = !prepared_ || (info_.hasVideo && waitForFirstFrame);
    // Without a hold the clock is anchored here; with one, takeDue does it when the hold ends.
    if (!seekHold_ && clockRunning_) startClock();
}

// ------------------------------------------------------------------ lifecycle

void VideoPlayer::Awake() {}

void VideoPlayer::OnEnable() {
    VideoSystem::Ensure().add(this);
    registered_ = true;
    if (playOnAwake && !entry().empty()) Play();
}

void VideoPlayer::OnDisable() {
    if (registered_) {
        // A lookup instead of Ensure, so that disabling a player never creates the system.
        if (auto* sys = Engine::instance().system<VideoSystem>()) sys->remove(this);
        registered_ = false;
    }
    Stop();
}

void VideoPlayer::OnDestroy() {
    OnDisable();  // the sound sources go with their object, a child of this one
}

// ------------------------------------------------------------------ the frame step

void VideoPlayer::fail(const std::string& message) {
    // Stops before raising the event, so a handler can set another source and call Play without
    // that being undone here.
    Stop();
    if (errorReceived.empty()) Debug::LogWarning("[VideoPlayer] " + entry() + ": " + message, this);
    errorReceived.invoke(this, message);
}

double VideoPlayer::dspFrames() const { return static_cast<double>(AudioSystem::Get().dspFrames()); }

// Ties the playback time to a DSP frame a little ahead, which leaves time to schedule sound. With
// time_ at 12.0, a rate of 48000 and the DSP at frame 480000, anchorFrame_ becomes 484800.
void VideoPlayer::startClock() {
    anchorTime_ = time_;
    if (audioClock_) anchorFrame_ = std::round(dspFrames() + kAudioLead * audioRate_);
    justStarted_ = true;
}

void VideoPlayer::advanceClock() {
    if (!clockRunning_ || seekHold_) return;
    if (audioClock_) {
        // Stands at anchorTime_ until the anchor frame is reached, then follows the DSP. With
        // anchors 12.0 and 484800 at 48000 Hz, frame 508800 gives 12.5 s.
        time_ = anchorTime_ + std::max(0.0, dspFrames() - anchorFrame_) / audioRate_;
    } else if (justStarted_) {
        justStarted_ = false;  // the frame that starts the clock does not count
    } else {
        time_ += Time::unscaledDeltaTime();
    }
}

void VideoPlayer::Step() {
    if (!pendingError_.empty()) {
        // Moved out first, because fail calls Stop, which clears pendingError_ while the message
        // is still needed.
        std::string message = std::move(pendingError_);
        pendingError_.clear();
        fail(message);
        return;
    }
    if (!session_) return;
    const std::uint64_t gen = generation_;
    auto session = session_;  // kept alive through the handlers below
    const bool exact = Engine::instance().deterministicClock();

    if (!prepared_) {
        if (exact) settle(true);
        std::string message;
        double at = 0, pts = 0;
        if (session->failed(message, at)) {
            fail(message);
            return;
        }
        if (!session->opened()) return;
        const VideoInfo& info = session->info();
        // A file with video waits for its first picture, but a drained or idle session ends the
        // wait, so that preparation cannot hang on a picture that does not come.
        if (info.hasVideo && !session->frontPicture(pts) && !session->drained() && !session->idle()) return;
        info_ = info;
        prepared_ = true;
        audioClock_ = audioRate_ > 0 && info_.hasAudio;
        prepareCompleted.invoke(this);
        if (gen != generation_) return;
    }

    // Also the way out of a pause: Pause cleared clockRunning_, so the clock is anchored again at
    // the present time_ and started is raised once more.
    if (playRequested_ && !clockRunning_) {
        clockRunning_ = true;
        paused_ = false;
        startClock();
        started.invoke(this);
        if (gen != generation_) return;
    }

    // The clock moves before pictures are picked, so that takeDue compares them with this frame's
    // time.
    advanceClock();
    if (exact) settle(false);

    // A failure shows once playback has reached the point where decoding stopped.
    std::string message;
    double at = 0, pts = 0;
    if (session->failed(message, at)) {
        bool queued = hasDue_ || session->frontPicture(pts);
        // A negative time shows the failure at once. Otherwise queued pictures go first: with
        // decoding stopped at 8.0 s, the error comes when none is left and time_ reaches 8.0, or
        // as soon as none is left if the clock is stopped or held and would not get there.
        if (at < 0 || (!queued && (time_ + 1e-6 >= at || !clockRunning_ || seekHold_))) {
            fail(message);
            return;
        }
    }

    takeDue();
    present();
    if (gen != generation_) return;
    feedSound();
    checkEnd();
}

bool VideoPlayer::ready(bool preparing) {
    std::string message;
    double at = 0, pts = 0;
    // A failed or drained session counts as ready, since waiting longer would bring nothing.
    if (session_->failed(message, at) || session_->drained()) return true;
    if (preparing) return session_->opened() && (!session_->info().hasVideo || session_->frontPicture(pts) || session_->idle());
    // A due picture in hand is enough. Otherwise a front picture later than time_ shows that none
    // is due and the one on show stays.
    bool picturesReady = !info_.hasVideo || hasDue_ ||
                         (session_->frontPicture(pts) && (seekHold_ || !skipOnDrop || pts > time_ + 1e-4));
    bool soundReady = !audioClock_ || seekHold_ || soundDecodedUntil() >= time_ + kScheduleAhead;
    return (picturesReady && soundReady) || session_->idle();
}

void VideoPlayer::settle(bool preparing) {
    // The frame loop does not outrun the decoder: what is due this frame is decoded
    // before the frame goes on (within a bound, for a decoder that hangs).
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(preparing ? 10 : 2);
    while (Clock::now() < deadline) {
        // The count is taken before the checks and handed to the wait, so output that arrives in
        // between is not overlooked.
        std::uint64_t seen = session_->outputCount();
        if (!preparing) {
            // ready judges by the due picture and the sound taken in so far, so both are brought
            // up to date first.
            takeDue();
            intakeSound();
        }
        if (ready(preparing)) return;
        session_->waitForOutput(seen, 0.05);
    }
}

void VideoPlayer::takeDue() {
    double pts = 0;
    video_detail::Picture picture;
    // During a hold the first picture is taken whatever its time. A drained session without one
    // also ends the hold, or the clock would stand still for good.
    if (seekHold_) {
        if (session_->frontPicture(pts) && session_->takePicture(picture)) {
            due_ = std::move(picture);
            hasDue_ = true;
            seekDone_ = true;
        } else if (session_->drained()) {
            seekDone_ = true;
        }
        if (seekDone_) {
            seekHold_ = false;
            if (clockRunning_) startClock();
        }
        return;
    }
    // settle can call this several times in one frame; without skipping, a picture not yet
    // presented must not be replaced.
    if (!skipOnDrop && hasDue_) return;
    // With time_ at 1.00 and pictures at 0.92, 0.96, 1.00 and 1.04 waiting, skipping leaves the
    // one at 1.00 due and gives the two before it back. The small margin absorbs rounding.
    while (session_->frontPicture(pts) && pts <= time_ + 1e-4 && session_->takePicture(picture)) {
        if (hasDue_) session_->recyclePicture(std::move(due_.image));  // dropped, never shown
        due_ = std::move(picture);
        picture = video_detail::Picture{};
        hasDue_ = true;
        if (!skipOnDrop) break;
    }
    // Without skipping, a silent video waits for the decoder instead of running ahead.
    double frameTime = info_.frameRate > 0 ? 1.0 / info_.frameRate : 0.04;
    // At 25 pictures a second, with time_ at 2.00 and the next picture at 1.90, time_ falls back
    // to 1.90. With the DSP clock this would not last, as advanceClock computes time_ anew from
    // the anchors.
    if (!skipOnDrop && !audioClock_ && clockRunning_ && session_->frontPicture(pts) && pts < time_ - frameTime)
        time_ = pts;
}

void VideoPlayer::present() {
    const std::uint64_t gen = generation_;
    if (hasDue_) {
        // The flag and the picture are taken out before any event, so a handler that seeks or
        // stops finds nothing left over from this frame.
        hasDue_ = false;
        video_detail::Picture picture = std::move(due_);
        due_ = video_detail::Picture{};
        frame_ = picture.index;
        shownPts_ = picture.pts;
        Bitmap& img = picture.image;
        if (!img.empty()) {
            std::shared_ptr<RenderTexture> target =
                renderMode == VideoRenderMode::RenderTexture && targetTexture ? targetTexture : nullptr;
            if (!target) {
                // A change of size makes a new texture object, so the material has to be given it
                // again; at the same size only the pixels are replaced.
                if (!ownTexture_ || ownTexture_->width() != img.width || ownTexture_->height() != img.height) {
                    ownTexture_ = std::make_shared<RenderTexture>(img.width, img.height, 0);
                    ownTexture_->setName(name() + " (video)");
                    if (renderMode == VideoRenderMode::MaterialOverride)
                        if (Renderer* r = targetMaterialRenderer.get())
                            if (auto m = r->material()) m->SetTexture(targetMaterialProperty, ownTexture_);
                }
                target = ownTexture_;
            }
            // Write hands a bitmap back, which goes to the session for reuse.
            Bitmap shown = target->Write(std::move(img));
            if (session_) session_->recyclePicture(std::move(shown));
        }
        if (sendFrameReadyEvents) frameReady.invoke(this, frame_);
        if (gen != generation_) return;
    }
    if (seekDone_) {
        seekDone_ = false;
        seekCompleted.invoke(this);
    }
}

// ------------------------------------------------------------------ sound

AudioSource* VideoPlayer::poolSource(int i) {
    // If the host object has been destroyed its sources went with it, so a new one is made and the
    // dead references are dropped.
    if (!audioHost_.get()) {
        GameObject* host = GameObject::Create("VideoPlayerAudio (runtime)", transform());
        audioHost_ = host;
        sources_.clear();
    }
    while (static_cast<int>(sources_.size()) < kSources) {
        auto* s = audioHost_->AddComponent<AudioSource>();
        s->playOnAwake = false;
        sources_.emplace_back(s);
    }
    return sources_[static_cast<std::size_t>(i)].get();
}

// A source is free when no piece names it, which happens once its piece is removed or silence has
// run. Returns -1 when all are taken.
int VideoPlayer::freeSource() {
    for (int i = 0; i < kSources; ++i) {
        bool used = false;
        for (const auto& c : chunks_)
            if (c.source == i) used = true;
        if (!used && poolSource(i)) return i;
    }
    return -1;
}

void VideoPlayer::silence() {
    for (auto& s : sources_)
        if (auto* src = s.get()) src->Stop();
    for (auto& c : chunks_) c.source = -1;
}

void VideoPlayer::flushSound() {
    // Two floats make one stereo frame: 24000 floats are 12000 frames, or 0.25 s at 48000 Hz.
    int n = static_cast<int>(soundBuf_.size() / 2);
    if (n <= 0) return;
    Chunk c;
    c.start = soundBufStart_;
    c.duration = static_cast<double>(n) / audioRate_;
    c.clip = AudioClip::Create("VideoSound", n, 2, audioRate_);
    if (c.clip) {
        c.clip->SetData(soundBuf_.data(), soundBuf_.size(), 0);
        chunks_.push_back(std::move(c));
    }
    soundBuf_.clear();
}

// The buffer follows the last piece, so it decides whenever it holds anything. With no sound at
// all the result is -1.
double VideoPlayer::soundDecodedUntil() const {
    double until = chunks_.empty() ? -1.0 : chunks_.back().start + chunks_.back().duration;
    if (!soundBuf_.empty()) until = soundBufStart_ + static_cast<double>(soundBuf_.size() / 2) / audioRate_;
    return until;
}

void VideoPlayer::intakeSound() {
    if (audioRate_ <= 0) return;
    const double rate = audioRate_;
    // Decoded sound comes in small pieces; they are joined into pieces of a quarter second.
    video_detail::Sound sound;
    // Stops about a second ahead of the clock; further sound stays in the session, which bounds
    // what is held here.
    while (soundDecodedUntil() - time_ < kSoundAhead && session_->takeSound(sound)) {
        if (sound.frames() <= 0) continue;
        // A jump of more than two sample frames begins a new piece, because a piece has one start
        // time and its samples must run on from it.
        if (!soundBuf_.empty() && std::abs(sound.start - soundDecodedUntil()) > 2.0 / rate) flushSound();
        if (soundBuf_.empty()) soundBufStart_ = sound.start;
        soundBuf_.insert(soundBuf_.end(), sound.samples.begin(), sound.samples.end());
        if (static_cast<double>(soundBuf_.size() / 2) >= 0.25 * rate) flushSound();
    }
    // A short remainder is not held back when the clock is close to it or no more sound is coming.
    if (!soundBuf_.empty() && (soundBufStart_ < time_ + 0.2 || session_->idle() || session_->drained())) flushSound();
}

void VideoPlayer::feedSound() {
    if (audioRate_ <= 0) return;
    const double rate = audioRate_;
    intakeSound();
    // Sound that has been heard goes.
    while (!chunks_.empty() && chunks_.front().start + chunks_.front().duration < time_ - 0.05) {
        const Chunk& c = chunks_.front();
        // A piece that is still being played stays, since removing it would free its source for
        // another piece and cut it off.
        if (c.source >= 0)
            if (auto* src = sources_[static_cast<std::size_t>(c.source)].get(); src && src->isPlaying()) break;
        chunks_.pop_front();
    }
    // Applied every frame, so changes to volume, mute or mixer group also reach sound already
    // scheduled.
    for (auto& s : sources_)
        if (auto* src = s.get()) {
            src->volume = audioVolume;
            src->mute = audioMute;
            src->outputAudioMixerGroup = audioOutputGroup;
        }
    // Decoded sound is still taken in during a pause or a hold; only the scheduling waits.
    if (!clockRunning_ || seekHold_ || !audioClock_) return;

    // Each piece starts on the DSP frame where its first sample falls on the clock; a
    // piece that comes late starts in its middle, where the clock is.
    const double earliest = dspFrames() + 0.02 * rate;
    // The playback time that falls on the earliest usable DSP frame. With anchors 12.0 and 484800
    // at 48000 Hz and the DSP at 508800, earliest is 509760 and this is 12.52.
    const double clockAtEarliest = anchorTime_ + (earliest - anchorFrame_) / rate;
    for (auto& c : chunks_) {
        if (c.source >= 0) continue;
        // Pieces are queued in playback order, so the first one too far ahead ends the search.
        if (c.start > time_ + kScheduleAhead) break;
        // With clockAtEarliest at 12.52, a piece from 12.40 to 12.65 starts 0.12 s in; one that
        // ended before 12.52 is passed over.
        double from = std::max({c.start, anchorTime_, clockAtEarliest});
        if (from >= c.start + c.duration) continue;
        int i = freeSource();
        if (i < 0) break;
        AudioSource* src = poolSource(i);
        src->Stop();
        src->clip = c.clip;
        src->volume = audioVolume;
        src->mute = audioMute;
        src->outputAudioMixerGroup = audioOutputGroup;
        if (from > c.start) src->setTime(static_cast<float>(from - c.start));
        // Each start is worked out from the same anchor and rounded to a whole frame, so errors do
        // not add up from piece to piece.
        src->PlayScheduled(std::round(anchorFrame_ + (from - anchorTime_) * rate) / rate);
        c.source = i;
    }
}

// ------------------------------------------------------------------ the end

void VideoPlayer::checkEnd() {
    // endRaised_ keeps the event to one per pass; seekTo clears it.
    if (!prepared_ || !clockRunning_ || seekHold_ || endRaised_) return;
    double len = info_.duration;
    bool atEnd = len > 0 ? time_ + 1e-6 >= len : false;
    // A file whose pictures stop early ends after its last one.
    double frameTime = info_.frameRate > 0 ? 1.0 / info_.frameRate : 0.0;
    // At 25 pictures a second, a last picture at 9.96 ends playback at 10.0 even if the container
    // claims 12. Without a known duration this is the only end.
    if (!atEnd && session_->drained() && time_ + 1e-6 >= std::max(0.0, shownPts_) + frameTime) atEnd = true;
    if (!atEnd) return;
    if (len > 0) time_ = std::min(time_, len);
    endRaised_ = true;
    const std::uint64_t gen = generation_;
    loopPointReached.invoke(this);
    if (gen != generation_ || !session_) return;
    // Looping keeps the session and leaves clockRunning_ set, so started is not raised again.
    if (isLooping && playRequested_) {
        seekTo(0);
        return;
    }
    if (playRequested_) {
        // Stays on the last picture, no longer playing.
        playRequested_ = false;
        clockRunning_ = false;
        silence();
    }
}

// ------------------------------------------------------------------ system

VideoSystem& VideoSystem::Ensure() {
    Engine& e = Engine::instance();
    if (auto* s = e.system<VideoSystem>()) return *s;
    auto sys = std::make_unique<VideoSystem>();
    // Taken before ownership moves to the engine; the object itself stays where it is, so the
    // pointer remains valid.
    VideoSystem* raw = sys.get();
    e.addSystem(std::move(sys));
    return *raw;
}

void VideoSystem::add(VideoPlayer* p) {
    // A player already listed is not added again, or it would be stepped twice a frame.
    if (std::find(players_.begin(), players_.end(), p) == players_.end()) players_.push_back(p);
}

void VideoSystem::remove(VideoPlayer* p) { std::erase(players_, p); }

void VideoSystem::onAfterUpdate() {
    // A handler may add or remove players: step a copy, skipping the ones gone meanwhile.
    ForEachInCopy(players_, [this](VideoPlayer* p) {
        if (std::find(players_.begin(), players_.end(), p) != players_.end()) p->Step();
    });
}

}  // namespace engine
