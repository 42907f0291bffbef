/*
 * Plays a recorded piece and keeps the tiling in step with it. PlayWork schedules one silent clock
 * copy and a pool of spatial copies of the same recording on one DSP time. Update waits for that
 * time, then starts the timing rows the clock has passed, places the spatial copies on the moving
 * balls, sets their gain and redraws the route lines. Two flags stand beside the state: pending,
 * when scheduled but not yet begun, and holding, when the piece is over and the cleanup waits.
 * StopWork leads out of any phase and must run before a new pool is built, because the pool's
 * lists are appended to.
 */
#include "rooms/tilings/penrose/playback/work_player.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/session_recorders.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/path_trace.hpp"
#include "rooms/tilings/penrose/playback/recording_copies.hpp"
#include "rooms/tilings/penrose/tiles/tiles_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// Checks against the fixed slot count alone. The demo list can be shorter until RepairSlots has
// run, so code that indexes it also tests its size.
bool InRange(int slot) { return slot >= 0 && slot < RizezOvoridoWorkPlayer::SlotCount; }

}  // namespace

// Returns null with a warning when neither file type is found. The clip is opened for streaming
// without preloading, so its data may still be unloaded when a song starts; PlayWork asks for it
// then.
std::shared_ptr<engine::AudioClip> LoadWorkRecording() {
    const std::optional<std::string> file = engine::Resources::Find(kWorkRecordingResource, {".ogg", ".flac"});
    if (!file) {
        engine::Debug::LogWarning(std::string("[RizezOvoridoWorkPlayer] The recording ") + kWorkRecordingResource +
                                  " is missing — the recorded work cannot play.");
        return nullptr;
    }
    engine::AudioClip::FileOptions options;
    options.preload = false;
    options.forceStreaming = true;
    return engine::AudioClip::LoadFromFile(*file, options);
}

// Gives a full list of SlotCount entries in which the first alone carries a name and an artist;
// the others stay empty.
std::vector<RizezOvoridoWorkPlayer::DemoSlot> RizezOvoridoWorkPlayer::DefaultDemos() {
    std::vector<DemoSlot> slots(SlotCount);
    slots[0].artist = DefaultArtist;
    slots[0].demoName = DefaultDemoName;
    return slots;
}

// The default timing is cached once for all players. Clearing the tried flag along with it lets
// the next lookup load the resource again; with the flag left set, the lookup would keep returning
// null.
void RizezOvoridoWorkPlayer::ResetStatics() {
    s_resTiming.reset();
    s_resTimingTried = false;
}

// --- slots -----------------------------------------------------------------------------------

std::shared_ptr<engine::AudioClip> RizezOvoridoWorkPlayer::ClipOf(int slot) const {
    if (!InRange(slot) || slot >= static_cast<int>(demos.size())) return nullptr;
    if (const auto& audio = demos[static_cast<std::size_t>(slot)].audio) return audio;
    // The first slot alone may borrow the shared work recording, and only when it has no audio of
    // its own.
    return slot == 0 ? workAudio : nullptr;
}

std::shared_ptr<engine::TextAsset> RizezOvoridoWorkPlayer::TimingOf(int slot) const {
    if (!InRange(slot) || slot >= static_cast<int>(demos.size())) return nullptr;
    const DemoSlot& d = demos[static_cast<std::size_t>(slot)];
    if (d.timing) return d.timing;
    // The fallback timings belong to the shared work recording. A slot with its own audio but no
    // timing therefore gets null and stays inactive, rather than lighting tiles to the rows of
    // another piece.
    if (slot != 0 || d.audio || !workAudio) return nullptr;
    if (timingFile) return timingFile;
    // The flag is set before the load, so a missing resource is looked up once and not at each
    // query; IsSlotActive comes through here often.
    if (!s_resTimingTried) {
        s_resTimingTried = true;
        s_resTiming = engine::Resources::Load<engine::TextAsset>(DefaultTimingResource);
    }
    return s_resTiming;
}

// A slot counts as playable when it has both a clip and a timing, its own or a fallback.
bool RizezOvoridoWorkPlayer::IsSlotActive(int slot) const { return ClipOf(slot) && TimingOf(slot); }

// Brings the list to exactly SlotCount entries. Filled slots keep their index, empty ones take the
// default at that index, and entries beyond the count are dropped. A list of the right length is
// left as it is, even if its slots are empty.
void RizezOvoridoWorkPlayer::RepairSlots() {
    if (demos.size() != static_cast<std::size_t>(SlotCount)) {
        std::vector<DemoSlot> repaired = DefaultDemos();
        for (std::size_t i = 0; i < repaired.size() && i < demos.size(); ++i)
            if (!demos[i].IsEmpty()) repaired[i] = demos[i];
        demos = std::move(repaired);
    }
    // A selection that is still playable survives; otherwise the first playable slot is taken, or
    // -1 when there is none.
    if (_selected < 0 || !IsSlotActive(_selected)) _selected = FirstActiveSlot();
}

// --- selection -------------------------------------------------------------------------------

int RizezOvoridoWorkPlayer::FirstActiveSlot() const {
    for (int i = 0; i < SlotCount; ++i)
        if (IsSlotActive(i)) return i;
    return -1;
}

// With nothing selected, the first active slot is worked out anew at each call and not stored, so
// the answer can change as slots are filled. PlayWork stores it before it starts.
int RizezOvoridoWorkPlayer::ResolvedSelection() const { return _selected >= 0 ? _selected : FirstActiveSlot(); }

std::shared_ptr<engine::AudioClip> RizezOvoridoWorkPlayer::CurrentClip() const { return ClipOf(ResolvedSelection()); }

// Is 0 without a clip; UpdatePlaying then leaves out its tests for the end of the piece.
double RizezOvoridoWorkPlayer::PieceLength() const {
    const std::shared_ptr<engine::AudioClip> clip = CurrentClip();
    return clip ? static_cast<double>(clip->length()) : 0.0;
}

void RizezOvoridoWorkPlayer::SelectSong(int slot) {
    // Choosing the current song again changes nothing, so a running piece is not interrupted by
    // it.
    if (!InRange(slot) || !IsSlotActive(slot) || slot == ResolvedSelection()) return;
    // The old piece is stopped while its slot is still the selected one; the selection and its
    // rows change after that.
    if (IsPlaying()) StopWork();
    _selected = slot;
    // The rows are dropped but not read again here: the cleared flag makes the next EnsureTiming
    // parse the new slot's timing.
    _events.clear();
    _parsed = false;
    // Raised after the selection and the rows are reset, so a listener that asks for the name,
    // length or events gets those of the new song.
    onDemoSelectionChanged.invoke(slot);
    const DemoSlot& d = demos[static_cast<std::size_t>(slot)];
    engine::Debug::Log(engine::Format("[RizezOvoridoWorkPlayer] Song {0} selected: '{1}' — '{2}' ({3:G6} s).", slot + 1,
                                      d.artist, d.demoName, PieceLength()));
}

// A click on another song just selects it; a second click on it starts it, and further clicks
// pause and resume.
void RizezOvoridoWorkPlayer::ClickSong(int slot) {
    if (!IsSlotActive(slot)) return;
    if (slot != ResolvedSelection()) {
        SelectSong(slot);
        return;
    }
    // The state still reads Stopped during the scheduled wait, so without this test a quick second
    // click would start the piece over. During the hold at the end, clicks are ignored too.
    if (_pending || _holding) return;
    if (_state == State::Stopped) PlayWork();
    else TogglePause();
}

// --- texts -----------------------------------------------------------------------------------

std::string RizezOvoridoWorkPlayer::SelectedDemoName() const {
    const int s = ResolvedSelection();
    if (s < 0) return "(no demo)";
    if (s < static_cast<int>(demos.size()) && !demos[static_cast<std::size_t>(s)].demoName.empty())
        return demos[static_cast<std::size_t>(s)].demoName;
    // The name comes from the slot, then from the clip, then from the number counted from 1: slot
    // 2 with neither name shows as "Demo 3".
    if (const std::shared_ptr<engine::AudioClip> clip = ClipOf(s); clip && !clip->name().empty()) return clip->name();
    return engine::Format("Demo {0}", s + 1);
}

std::string RizezOvoridoWorkPlayer::SelectedArtist() const {
    const int s = ResolvedSelection();
    if (s < 0) return "";
    if (s < static_cast<int>(demos.size()) && !demos[static_cast<std::size_t>(s)].artist.empty())
        return demos[static_cast<std::size_t>(s)].artist;
    // The default artist goes with the first slot alone; any other slot without an artist gives an
    // empty text.
    return s == 0 ? DefaultArtist : "";
}

// Unlike SelectedDemoName this has no substitute name: an empty text means a slot without a name
// or outside the list.
std::string RizezOvoridoWorkPlayer::SongNameOf(int slot) const {
    if (!InRange(slot) || slot >= static_cast<int>(demos.size())) return "";
    return demos[static_cast<std::size_t>(slot)].demoName;
}

// --- events ----------------------------------------------------------------------------------

void RizezOvoridoWorkPlayer::EnsureTiming() {
    if (!_parsed) ReloadTiming();
}

void RizezOvoridoWorkPlayer::ReloadTiming() {
    _events.clear();
    // Marked as parsed before anything is found, so a missing timing is reported once and not at
    // each query. A later try needs a direct call of ReloadTiming or a change of song.
    _parsed = true;
    const int s = ResolvedSelection();
    const std::shared_ptr<engine::TextAsset> timing = s >= 0 ? TimingOf(s) : nullptr;
    if (!timing) {
        engine::Debug::LogWarning(engine::Format(
            "[RizezOvoridoWorkPlayer] No timing file for demo {0}: drop the CSV into the slot's 'timing' field (slot 1 may also use timingFile / Resources/{1}).",
            s + 1, DefaultTimingResource));
        return;
    }
    // PlayWork's opening count and FireEvents both stop at the first row that is still ahead, so
    // they rely on the rows being in order of time.
    RizezOvoridoWorkTiming::Result r = RizezOvoridoWorkTiming::Read(timing->text);
    _events = std::move(r.events);
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoWorkPlayer] Timing '{0}': {1} event(s) parsed, {2} malformed line(s) skipped, {3} duration(s) taken from the Mandoline fallback.",
        timing->name, static_cast<int>(_events.size()), r.malformed, r.fallbacks));
    // The note on fallback lengths is logged once per player, however many songs or reloads need
    // them.
    if (r.fallbacks > 0 && !_fallbackLogged) {
        _fallbackLogged = true;
        engine::Debug::Log(engine::Format(
            "[RizezOvoridoWorkPlayer] Some timing rows had no usable duration — using the Ilvane Mandoline clip lengths instead (A {0}, B {1}, C {2}, D {3} s).",
            FallbackA, FallbackB, FallbackC, FallbackD));
    }
}

int RizezOvoridoWorkPlayer::EventCount() {
    EnsureTiming();
    return static_cast<int>(_events.size());
}

// The reference points into the live list, which SelectSong and ReloadTiming empty. A caller that
// keeps rows across such a change must copy them.
const std::vector<RizezOvoridoWorkPlayer::WorkEvent>& RizezOvoridoWorkPlayer::Events() {
    EnsureTiming();
    return _events;
}

bool RizezOvoridoWorkPlayer::TryGetNextEvent(WorkEvent& ev) {
    EnsureTiming();
    // Once the last row has been started there is no next one: the result is false and the output
    // is reset to an empty event. After StopWork the index is 0 again, so the first row is
    // reported while nothing plays.
    if (_nextEvent < 0 || _nextEvent >= static_cast<int>(_events.size())) {
        ev = WorkEvent{};
        return false;
    }
    ev = _events[static_cast<std::size_t>(_nextEvent)];
    return true;
}

int RizezOvoridoWorkPlayer::CurrentEventIndex() {
    EnsureTiming();
    return _currentEventIndex;
}

// --- start -----------------------------------------------------------------------------------

RizezOvoridoInstrumentsController* RizezOvoridoWorkPlayer::Controller() {
    // Looks on its own object first, then in the scene, and keeps what it finds. The per-frame
    // code reads the kept reference without searching, so a controller that vanishes mid-piece
    // ends the work instead of being swapped for another.
    if (!instrumentsController) instrumentsController = GetComponent<RizezOvoridoInstrumentsController>();
    if (!instrumentsController) instrumentsController = engine::FindObjectOfType<RizezOvoridoInstrumentsController>();
    return instrumentsController.get();
}

// The mode is a static shared by whatever goes through RizezOvoridoSpatial, so this player's
// setting is copied there at once; OnDestroy puts it back to Full3D.
void RizezOvoridoWorkPlayer::Awake() { RizezOvoridoSpatial::Mode = spatialMode; }

void RizezOvoridoWorkPlayer::Start() {
    // Comes before the preloading, which walks the list by slot.
    RepairSlots();
    if (preloadSongsAtStart) StartRoutine(PreloadSongs());
    if (platformDefaultSpatialMode) StartRoutine(ChooseStartSpatialMode());
}

// Without this a disabled player would get no more updates to end the piece, and the tile clicks
// would stay suspended.
void RizezOvoridoWorkPlayer::OnDisable() { StopWork(); }

void RizezOvoridoWorkPlayer::OnDestroy() {
    _waker.Remove();
    RizezOvoridoSpatial::Mode = SpatialMode::Full3D;
}

// Loads the songs ahead of time, after 30 frames of waiting and with at least one frame between
// two loads, so that the work does not fall into a single frame.
engine::Routine RizezOvoridoWorkPlayer::PreloadSongs() {
    for (int i = 0; i < 30; ++i) co_await engine::NextFrame{};
    // Slots that share a clip are handled once; the pointers serve for comparison only.
    std::set<const engine::AudioClip*> seen;
    for (int i = 0; i < SlotCount && i < static_cast<int>(demos.size()); ++i) {
        // The slots may change while the routine waits: each is read when its turn comes.
        const std::shared_ptr<engine::AudioClip> clip = demos[static_cast<std::size_t>(i)].audio;
        if (!clip || !seen.insert(clip.get()).second) continue;
        if (clip->loadState() != engine::AudioDataLoadState::Unloaded) continue;
        co_await engine::NextFrame{};
        // Checked after the wait, since a piece may have started during it. A clip passed over
        // here is not tried again by this routine; PlayWork loads it when needed.
        if (IsPlaying()) continue;
        clip->LoadAudioData();
    }
}

// --- spatial mode ----------------------------------------------------------------------------

void RizezOvoridoWorkPlayer::SetSpatialMode(SpatialMode mode) {
    // Marks the mode as chosen by hand, which also ends the automatic choice if that is still
    // waiting for VR.
    _spatialModeChosen = true;
    spatialMode = mode;
    RizezOvoridoSpatial::Mode = mode;
}

// Picks the starting mode: StereoMix in the phone scene, Full3D in VR, SpatialStereo otherwise. VR
// may be detected late, so in the last case the routine goes on looking for VrConfirmWaitSeconds
// and switches to Full3D when it shows up.
engine::Routine RizezOvoridoWorkPlayer::ChooseStartSpatialMode() {
    if (_spatialModeChosen) co_return;
    if (engine::SceneManager::GetActiveScene().name() == PhoneSceneName) {
        spatialMode = SpatialMode::StereoMix;
        RizezOvoridoSpatial::Mode = spatialMode;
        engine::Debug::Log(
            engine::Format("[RizezOvoridoWorkPlayer] Spatial mode at start: {0} (phone).", EnumName(spatialMode)));
        co_return;
    }
    const bool vr = VRModeDetector::IsVRMode();
    spatialMode = vr ? SpatialMode::Full3D : SpatialMode::SpatialStereo;
    RizezOvoridoSpatial::Mode = spatialMode;
    engine::Debug::Log(engine::Format("[RizezOvoridoWorkPlayer] Spatial mode at start: {0} ({1}).",
                                      EnumName(spatialMode), vr ? "VR" : "PC"));
    if (vr) co_return;
    const double since = engine::Time::realtimeSinceStartupAsDouble();
    while (engine::Time::realtimeSinceStartupAsDouble() - since <= VrConfirmWaitSeconds) {
        co_await engine::NextFrame{};
        // Tested before the VR check in each frame, so a mode set by hand during the wait is not
        // overwritten.
        if (_spatialModeChosen) co_return;
        if (VRModeDetector::IsVRMode()) {
            spatialMode = SpatialMode::Full3D;
            RizezOvoridoSpatial::Mode = spatialMode;
            engine::Debug::Log(engine::Format("[RizezOvoridoWorkPlayer] VR confirmed after {0:0.0} s — spatial mode now {1}.",
                                              engine::Time::realtimeSinceStartupAsDouble() - since,
                                              EnumName(spatialMode)));
            co_return;
        }
    }
}

// --- playing ---------------------------------------------------------------------------------

engine::AudioSource* RizezOvoridoWorkPlayer::SpatialSource(int i) const {
    return i >= 0 && i < static_cast<int>(_spatial.size()) ? _spatial[static_cast<std::size_t>(i)] : nullptr;
}

float RizezOvoridoWorkPlayer::TargetVolume(int i) const {
    return i >= 0 && i < static_cast<int>(_targetVolume.size()) ? _targetVolume[static_cast<std::size_t>(i)] : 0.0f;
}

// Reads 0 during the scheduled wait and the full length during the hold at the end, whatever the
// clock copy says. The holder is tested along with the clock, because the plain pointer does not
// tell that its object is gone.
double RizezOvoridoWorkPlayer::CurrentTime() const {
    if (_pending) return 0;
    if (_holding) return PieceLength();
    return _clock && _clockHolder ? static_cast<double>(_clock->time()) : 0.0;
}

// Appends to four lists that share one index: source, holder, assigned path and target volume.
// DestroyPool has to empty them together. The sources are plain pointers, and the holder
// references tell whether they may still be used.
void RizezOvoridoWorkPlayer::BuildSourcePool(const std::shared_ptr<engine::AudioClip>& clip) {
    _clock = MakeRecordingCopy(transform(), "WorkClockSource(2D)", clip, false);
    _clockHolder = _clock->gameObject();
    _clockTargetVolume = 0;
    // At least one spatial copy is made, even for a setting of 0 or less.
    const int n = std::clamp(spatialSourceCount, 1, MaxSpatialSources);
    for (int i = 0; i < n; ++i) {
        engine::AudioSource* src = MakeRecordingCopy(transform(), engine::Format("WorkSource3D_{0}", i), clip, true);
        _spatial.push_back(src);
        _spatialHolders.emplace_back(src->gameObject());
        _assigned.emplace_back();
        _targetVolume.push_back(0.0f);
    }
}

// A holder already destroyed elsewhere reads as null and is skipped. The lists are emptied in any
// case, so no plain pointer outlives its object.
void RizezOvoridoWorkPlayer::DestroyPool() {
    if (engine::GameObject* holder = _clockHolder.get()) engine::Destroy(holder);
    for (engine::Ref<engine::GameObject>& h : _spatialHolders)
        if (engine::GameObject* holder = h.get()) engine::Destroy(holder);
    _clock = nullptr;
    _clockHolder = nullptr;
    _spatial.clear();
    _spatialHolders.clear();
    _assigned.clear();
    _targetVolume.clear();
}

void RizezOvoridoWorkPlayer::PlayWork() {
    const int s = ResolvedSelection();
    if (s < 0 || !IsSlotActive(s)) {
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] Play ignored: no active song selected (a slot needs audio AND timing).");
        return;
    }
    // Fixes the selection for the run. Otherwise a lower slot that became playable meanwhile would
    // change which clip and length the piece refers to.
    _selected = s;
    RizezOvoridoInstrumentsController* c = Controller();
    if (!c) {
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] No RizezOvoridoInstrumentsController found — cannot drive the tiling.");
        return;
    }
    // Asking for the count also parses the rows if that has not been done. A timing without rows
    // does not stop the recording from playing.
    if (EventCount() == 0)
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] The timing file produced 0 events — the recording will play with no tiles lighting.");

    // Must come before the lines below: it removes the pool of a former run, and it also clears
    // the two flags that are set next.
    StopWork();
    c->StopAll();
    c->interactionSuspended = true;
    if (musicState) musicState->isWavSongPlaying = true;

    // A streamed recording decodes only its opening here; the rest follows while it plays.
    const std::shared_ptr<engine::AudioClip> clip = CurrentClip();
    if (clip->loadState() == engine::AudioDataLoadState::Unloaded) clip->LoadAudioData();
    BuildSourcePool(clip);
    _nextEvent = 0;
    RunningPathCount = 0;
    _holding = false;
    _lastT = 0;
    _currentEventIndex = -1;
    _currentVoice = 0;
    _pausedDsp = 0;

    // Runs for the scheduled wait alone: BeginPlayback and StopWork both remove it.
    _waker.Start(transform(), "WorkWaker(silent)", "WorkWakerSilence");

    // The DSP time is read after the load, so the lead is not eaten by it.
    _dspStart = engine::AudioSettings::dspTime() + StartDelaySeconds;
    _pendingSince = engine::Time::realtimeSinceStartupAsDouble();
    // The clock and the spatial copies get the same start time, so the clock's position is also
    // the position in what is heard.
    _clock->PlayScheduled(_dspStart);

    // Counts the rows that open the piece, at most one per source, because no path is running yet
    // to set the volumes. With masterVolume 1 and four such rows, the first four sources start at
    // 1 / sqrt(4) = 0.5 and the rest at 0.
    int n = 0;
    while (n < static_cast<int>(_events.size()) && n < static_cast<int>(_spatial.size()) &&
           _events[static_cast<std::size_t>(n)].time <= StartWindowSeconds)
        ++n;
    const float gain = n > 0 ? masterVolume / std::sqrt(static_cast<float>(n)) : 0.0f;
    for (std::size_t i = 0; i < _spatial.size(); ++i) {
        const float v = static_cast<int>(i) < n ? gain : 0.0f;
        _targetVolume[i] = v;
        _spatial[i]->volume = v;
        _spatial[i]->PlayScheduled(_dspStart);
    }
    // The state stays Stopped until BeginPlayback; this flag alone tells Update that a start is
    // under way.
    _pending = true;
    TilingSession::RecordDemoStarted();
}

// Ends the wait. In the normal case the scheduled copies have begun by themselves and just the
// state changes; a forced start has to start them here.
void RizezOvoridoWorkPlayer::BeginPlayback(bool forced) {
    _pending = false;
    _waker.Remove();
    if (forced) {
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] dspTime did not reach the scheduled start within the wait — starting the sources "
            "immediately (the audio output may be suspended or lost: the [Audio] lines of the log say so, and SDL_AUDIODRIVER picks the sound driver).");
        // A forced start keeps the piece's clock honest: the DSP start is now.
        _dspStart = engine::AudioSettings::dspTime();
        // Stop drops the schedule that was never met before Play starts the copy at once. The
        // spatial copies below are treated the same way, to stay together with the clock.
        _clock->Stop();
        _clock->Play();
        for (engine::AudioSource* src : _spatial) {
            if (!src) continue;
            src->Stop();
            src->Play();
        }
    }
    _state = State::Playing;
    // The first placement sets the volumes at once, so the opening is not faded in by the ramp.
    _snapVolumes = true;
    const int s = ResolvedSelection();
    const std::shared_ptr<engine::AudioClip> clip = CurrentClip();
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoWorkPlayer] PLAY demo {0} '{1}' / '{2}' ({3:G6} s), {4} event(s), end={5:G6} s (full piece), {6} spatial source(s) + silent clock, gain rule 1/sqrt(N).",
        s + 1, SelectedDemoName(), clip ? clip->name() : std::string(), clip ? static_cast<double>(clip->length()) : 0.0,
        static_cast<int>(_events.size()), PieceLength(), static_cast<int>(_spatial.size())));
}

// Drops the plain pointers of sources whose objects were destroyed elsewhere. It has to run before
// any of them is used, as in Update, TogglePause and StopWork. Lost entries become null but keep
// their place, so the indices of the four lists still match.
void RizezOvoridoWorkPlayer::ForgetLostSources() {
    if (_clock && !_clockHolder) _clock = nullptr;
    for (std::size_t i = 0; i < _spatial.size(); ++i)
        if (!_spatialHolders[i]) _spatial[i] = nullptr;
}

void RizezOvoridoWorkPlayer::Update() {
    ForgetLostSources();
    if (_pending) {
        RizezOvoridoInstrumentsController* c = instrumentsController.get();
        if (!_clock || !c) {
            StopWork();
            return;
        }
        const bool reached = engine::AudioSettings::dspTime() >= _dspStart;
        // Measured in real time, because the DSP time may stand still when the audio output does.
        // If both conditions hold in the same frame, the start counts as reached and is not
        // forced.
        const bool late = engine::Time::realtimeSinceStartupAsDouble() - _pendingSince > StartWatchdogSeconds;
        if (reached || late) BeginPlayback(!reached);
        // The route of the first row is shown during the wait already.
        UpdateRoutes(c);
        return;
    }
    if (_state == State::Stopped && !_holding) return;
    UpdatePlaying(instrumentsController.get());
}

// The tests run from loss to normal play: a lost clock or controller stops the work, then comes
// the hold, then the piece itself. While paused, no rows are started and the end is not tested,
// but placement and routes are still updated.
void RizezOvoridoWorkPlayer::UpdatePlaying(RizezOvoridoInstrumentsController* c) {
    if (!_clock) {
        StopWork();
        return;
    }
    if (!c) {
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] The instruments controller disappeared mid-piece (scene rebuilt?) — stopping the work.");
        StopWork();
        return;
    }
    if (_holding) {
        if (engine::Time::realtimeSinceStartupAsDouble() < _holdUntil) {
            // No paths run during the hold, so the target volumes are 0 and this call fades the
            // sources out before StopWork destroys them.
            UpdatePlacement(c);
            return;
        }
        engine::Debug::Log("[RizezOvoridoWorkPlayer] END hold over — running the same cleanup as Stop.");
        StopWork();
        return;
    }
    if (_state == State::Playing) {
        const float t = _clock->time();
        const double L = PieceLength();
        if (L > 0) {
            // The end is taken EndMarginSeconds early, so that it is normally met while the clock
            // still runs. The test below covers a frame that steps over it.
            if (t >= L - EndMarginSeconds) {
                ReachEnd();
                return;
            }
            // The last position must be above 0, so a copy that has not been seen to move since
            // the start is not taken for one that stopped.
            if (!_clock->isPlaying() && _lastT > 0) {
                // The clock copy stopped: the end only when the piece's own DSP time has run
                // its length; a lost or restarted output stops the work instead.
                const double elapsed = engine::AudioSettings::dspTime() - _dspStart - _pausedDsp;
                // For a piece of 200 s, a clock that stops 210 s of DSP time after the start, with
                // 10 s of pause, gives 200 s and counts as the end. A stop after 90 s leads to
                // StopWork, and no completion is recorded.
                if (elapsed >= L - EndMarginSeconds) ReachEnd();
                else StopWork();
                return;
            }
            _lastT = t;
        }
        FireEvents(c, t);
    }
    // Follows the rows, so a path started in this frame gets its source and gain in the same
    // frame.
    UpdatePlacement(c);
    UpdateRoutes(c);
}

// The loop catches up on all rows passed since the last frame, so a slow frame delays rows but
// loses none.
void RizezOvoridoWorkPlayer::FireEvents(RizezOvoridoInstrumentsController* c, float t) {
    while (_nextEvent < static_cast<int>(_events.size()) &&
           _events[static_cast<std::size_t>(_nextEvent)].time <= static_cast<double>(t)) {
        // The index moves on before the start is tried, so a row that fails is skipped and not
        // tried again in each frame.
        const int index = _nextEvent++;
        const WorkEvent& ev = _events[static_cast<std::size_t>(index)];
        // The row's own time is handed over, not the clock's. A row at 12.00 s lasting 3 s and
        // started at 12.02 s still frees its voice at 15.00 s, as the timing has it.
        if (RizezOvoridoPathPlayer* p = c->StartWorkPath(ev.star, ev.ring, ev.duration, ev.voice, ev.time, ev.sourceLine)) {
            // Set on success alone: after a failed row the display keeps the route and voice of
            // the last path that started.
            _currentEventIndex = index;
            _currentVoice = p->workVoice;
        }
    }
}

// Stops the paths but leaves the pool alive for EndHoldSeconds. The state stays Playing meanwhile;
// the holding flag is what blocks clicks and pauses.
void RizezOvoridoWorkPlayer::ReachEnd() {
    _holding = true;
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) c->StopAllWorkPaths();
    RunningPathCount = 0;
    _holdUntil = engine::Time::realtimeSinceStartupAsDouble() + EndHoldSeconds;
    TilingSession::RecordDemoCompleted();
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoWorkPlayer] END of piece at {0:G6} s — all paths stopped, holding {1:G2} s, then stop + clean.",
        PieceLength(), EndHoldSeconds));
}

void RizezOvoridoWorkPlayer::UpdatePlacement(RizezOvoridoInstrumentsController* c) {
    // Pruning comes first, since the gain and the assignment must not count paths that have ended.
    RunningPathCount = c->PruneWorkPaths();
    for (engine::Ref<RizezOvoridoPathPlayer>& a : _assigned) a = nullptr;
    const auto& players = c->WorkPlayers();
    int running = 0;
    for (const engine::Ref<RizezOvoridoPathPlayer>& p : players) {
        if (!p) continue;
        // Sources go to the paths in list order, so when a path ends, the later ones move down to
        // other sources. All copies play the same recording at the same position, so what changes
        // is the place of the sound, not the music.
        if (running < static_cast<int>(_assigned.size())) _assigned[static_cast<std::size_t>(running)] = p;
        ++running;
    }
    if (running > static_cast<int>(_spatial.size()) && !_overflowLogged) {
        _overflowLogged = true;
        engine::Debug::LogWarning(engine::Format(
            "[RizezOvoridoWorkPlayer] More simultaneous work paths ({0}) than spatial sources ({1}): the extra paths still run and light tiles but carry no audio source. Raise spatialSourceCount if this matters.",
            running, static_cast<int>(_spatial.size())));
    }
    const int n = RunningPathCount;
    // Dividing by the root of the number of paths keeps the summed power about level. The count
    // includes paths without a source: with masterVolume 1, four paths and three sources, each
    // source gets 0.5, not 0.58.
    const float gain = n > 0 ? masterVolume / std::sqrt(static_cast<float>(n)) : 0.0f;
    RizezOvoridoSpatial::Mode = spatialMode;
    const float ramp = gainRampSeconds;
    // A ramp of practically 0 counts as a jump, which also avoids dividing by it.
    const bool jump = _snapVolumes || ramp <= 0.0001f;
    // The ramp is the time for a full swing from 0 to 1. With a ramp of 0.1 s and a frame of 0.02
    // s, the volume moves by at most 0.2 per frame. Unscaled time keeps the fade independent of
    // the game's time scale.
    const float step = jump ? 0.0f : engine::Time::unscaledDeltaTime() / ramp;
    auto move = [&](float current, float target) {
        if (jump || std::fabs(target - current) <= step) return target;
        return current + (target > current ? step : -step);
    };
    for (std::size_t i = 0; i < _spatial.size(); ++i) {
        engine::AudioSource* src = _spatial[i];
        if (!src) continue;
        if (RizezOvoridoPathPlayer* p = _assigned[i].get()) {
            _targetVolume[i] = gain;
            if (engine::Transform* ball = p->CarrierTransform()) src->transform()->setPosition(ball->position());
        } else {
            // A source without a path keeps its last position while it fades, so the sound does
            // not jump away with the ball.
            _targetVolume[i] = 0;
        }
        RizezOvoridoSpatial::Apply(src, src->transform()->position(), 1.0f);
        src->volume = move(src->volume, _targetVolume[i]);
    }
    if (_clock) _clock->volume = move(_clock->volume, _clockTargetVolume);
    _snapVolumes = false;
}

// --- route display ---------------------------------------------------------------------------

void RizezOvoridoWorkPlayer::ClearRoutes() {
    for (engine::Ref<RizezOvoridoPathTrace>* line : {&_currentRoute, &_nextRoute, &_linkLine}) {
        if (RizezOvoridoPathTrace* t = line->get()) t->Dispose();
        *line = nullptr;
    }
    // The value -2 is neither a row index nor -1 for "no row", so the next UpdateRoutes is sure to
    // build the paths again.
    _builtCurrent = _builtNext = -2;
    _currentPath.clear();
    _nextPath.clear();
}

// Turns the element names of a route into points, in a buffer that is reused from frame to frame.
// The centre of the first element goes along as the fallback for each point.
void RizezOvoridoWorkPlayer::FillRoute(RizezOvoridoInstrumentsController* c, const std::vector<std::string>& route,
                                       RizezOvoridoInstrument::Ring ring, std::vector<engine::Vector3>& buffer) {
    buffer.resize(route.size());
    if (route.empty()) return;
    TilingFactor* settings = c->Settings();
    const RizezOvoridoTilesController* tiles = c->tilesController.get();
    engine::Vector3 fallback{};
    if (tiles) tiles->TryGetMotifCenter(route.front(), fallback);
    const float height = settings ? settings->CarrierFor(ring).heightOffset : RingCarrier::DefaultHeightOffset;
    const float fraction = settings ? settings->pathLineHeightFraction : 1.0f;
    for (std::size_t i = 0; i < route.size(); ++i)
        buffer[i] = RizezOvoridoPathTrace::MotifPoint(tiles, settings, route[i], height, fraction, fallback);
}

void RizezOvoridoWorkPlayer::UpdateRoutes(RizezOvoridoInstrumentsController* c) {
    TilingFactor* settings = c->Settings();
    if (!settings || !settings->showPaths || _events.empty()) {
        // Clears once when the display is switched off or there are no rows; after that nothing is
        // left to clear and the frames cost nothing.
        if (_currentRoute || _nextRoute || _linkLine || _builtCurrent != -2) ClearRoutes();
        return;
    }
    const int count = static_cast<int>(_events.size());
    const int next = _nextEvent < count ? _nextEvent : -1;
    // The element lists are built again only when the current or next row changes. The points are
    // computed in each call, so they follow changes of height and settings.
    if (_currentEventIndex != _builtCurrent || next != _builtNext) {
        _builtCurrent = _currentEventIndex;
        _builtNext = next;
        _currentPath.clear();
        _nextPath.clear();
        if (_currentEventIndex >= 0) {
            const WorkEvent& ev = _events[static_cast<std::size_t>(_currentEventIndex)];
            _currentPath = c->GetWorkRoute(ev.star, ev.ring);
            _currentRing = ev.ring;
        }
        if (next >= 0) {
            const WorkEvent& ev = _events[static_cast<std::size_t>(next)];
            _nextPath = c->GetWorkRoute(ev.star, ev.ring);
            _nextRing = ev.ring;
        }
    }
    int voice = _currentVoice;
    // Before the first row has started, the colour is that of the voice the next row is expected
    // to get; with no next row the voice is 0.
    if (_currentEventIndex < 0) {
        voice = 0;
        if (next >= 0) {
            const WorkEvent& ev = _events[static_cast<std::size_t>(next)];
            voice = c->PredictWorkVoice(ev.voice, ev.time);
        }
    }
    const engine::Color color = settings->voiceColorsEnabled
                                    ? settings->VoiceTextColor(voice)
                                    : RizezOvoridoPathTrace::BallColor(c->FollowerForVoice(voice));
    const float width = settings->pathLineWidth;
    // Brings one line to the wanted state: made when first needed, recoloured and resized while it
    // stays, disposed of when no longer wanted. A null result tells the caller there is nothing to
    // fill.
    auto keep = [&](engine::Ref<RizezOvoridoPathTrace>& line, const char* name, bool wanted) -> RizezOvoridoPathTrace* {
        if (!wanted) {
            if (RizezOvoridoPathTrace* t = line.get()) t->Dispose();
            line = nullptr;
            return nullptr;
        }
        if (!line)
            line = RizezOvoridoPathTrace::Create(transform(), name, RizezOvoridoPathTrace::Kind::Route, color, width, 0,
                                                 settings->pathLineMaterial);
        else
            line->SetColor(color);
        line->ApplyLive(width, 0);
        return line.get();
    };
    const bool hasCurrent = !_currentPath.empty(), hasNext = !_nextPath.empty();
    if (RizezOvoridoPathTrace* t = keep(_currentRoute, "WorkRoute_Current", hasCurrent)) {
        FillRoute(c, _currentPath, _currentRing, _currentBuffer);
        t->SetRoutePoints(_currentBuffer, static_cast<int>(_currentBuffer.size()));
    }
    if (RizezOvoridoPathTrace* t = keep(_nextRoute, "WorkRoute_Next", hasNext)) {
        FillRoute(c, _nextPath, _nextRing, _nextBuffer);
        t->SetRoutePoints(_nextBuffer, static_cast<int>(_nextBuffer.size()));
    }
    // Joins the end of the current route to the start of the next. It must come after both blocks
    // above, which fill the buffers in this same call; a line wanted here means that neither
    // buffer is empty.
    if (RizezOvoridoPathTrace* t = keep(_linkLine, "WorkRoute_Link", hasCurrent && hasNext)) {
        _linkBuffer[0] = _currentBuffer.back();
        _linkBuffer[1] = _nextBuffer.front();
        t->SetRoutePoints(_linkBuffer, 2);
    }
}

// --- pause and stop --------------------------------------------------------------------------

void RizezOvoridoWorkPlayer::TogglePause() {
    // The hold cannot be paused. Nor can the scheduled wait: the state is still Stopped then, and
    // neither branch below applies.
    if (_holding) return;
    ForgetLostSources();
    RizezOvoridoInstrumentsController* c = instrumentsController.get();
    if (_state == State::Paused) {
        if (c) c->ResumeWorkPaths();
        if (_clock) _clock->UnPause();
        for (engine::AudioSource* src : _spatial)
            if (src) src->UnPause();
        // The DSP time runs on during a pause, so the pauses are summed for the elapsed time in
        // UpdatePlaying. A pause from 50 s to 62 s adds 12 s.
        _pausedDsp += engine::AudioSettings::dspTime() - _pauseDspFrom;
        _state = State::Playing;
        engine::Debug::Log(engine::Format("[RizezOvoridoWorkPlayer] RESUME at {0:G6} s.", CurrentTime()));
    } else if (_state == State::Playing) {
        if (_clock) _clock->Pause();
        for (engine::AudioSource* src : _spatial)
            if (src) src->Pause();
        if (c) c->PauseWorkPaths();
        _pauseDspFrom = engine::AudioSettings::dspTime();
        _state = State::Paused;
        engine::Debug::Log(engine::Format("[RizezOvoridoWorkPlayer] PAUSE at {0:G6} s.", CurrentTime()));
    }
}

// May be called at any time, also when nothing runs: the resets are harmless to repeat, and just
// the log line depends on a run having been under way.
void RizezOvoridoWorkPlayer::StopWork() {
    ForgetLostSources();
    // Must be read before the flags are cleared below. A piece that is still waiting or already
    // holding counts as running.
    const bool wasRunning = _state != State::Stopped || _pending || _holding;
    _pending = false;
    _state = State::Stopped;
    _holding = false;
    _lastT = 0;
    if (_clock) {
        _clock->Stop();
        _clock->setTime(0);
    }
    for (engine::AudioSource* src : _spatial) {
        if (!src) continue;
        src->Stop();
        src->setTime(0);
    }
    // Stops the paths and gives the tile clicks back, which PlayWork had suspended.
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) {
        c->StopAllWorkPaths();
        c->interactionSuspended = false;
    }
    if (musicState) musicState->isWavSongPlaying = false;
    RunningPathCount = 0;
    _nextEvent = 0;
    // Comes after the sources have been stopped above, and empties the lists so that the next
    // PlayWork can fill them from the start.
    DestroyPool();
    _waker.Remove();
    ClearRoutes();
    _currentEventIndex = -1;
    _currentVoice = 0;
    if (wasRunning)
        engine::Debug::Log("[RizezOvoridoWorkPlayer] STOP — work paths cleared, sources destroyed, tile clicks live again.");
}

}  // namespace museum::RizezOvorido
