/*
 * Plays one movement of the work, or a chain of them, as lit sides, tinted kites, four moving
 * balls and positioned sound, all timed from the audio clock. StartDemo turns timing events into
 * per-side runs, then schedules a plain copy of the recording and one positioned copy per voice
 * for the same instant. Update then takes the demo through its states: pending until the scheduled
 * start, playing, and a short hold at the end. In each playing frame AdvanceRuns, ApplyLights and
 * UpdateSpatial must run in that order, since each reads what the one before left in active_ or in
 * the voices' state. StopDemo is the common way out and may be called in any state.
 */
#include "rooms/tilings/hat/hat_work_player.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/session_recorders.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/penrose/playback/recording_copies.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"

namespace museum::RizezOvorido {

namespace {

// Set by OnEnable and cleared by OnDisable only if it still names the component being disabled, so
// it is null when no player is enabled.
engine::Ref<HatWorkPlayer> s_instance;

constexpr const char* Prefix = "[HatWorkPlayer] ";

void Info(const std::string& text) { engine::Debug::Log(Prefix + text); }
void Warn(const std::string& text) { engine::Debug::LogWarning(Prefix + text); }

// Takes the 1-based movement number; outside 1..5 it gives "?" instead of indexing past the
// titles.
std::string LevelTitle(int m) {
    return m >= 1 && m <= 5 ? HatGeometry::LevelTitlesFr[static_cast<std::size_t>(m - 1)] : "?";
}

std::string NameOf(const std::shared_ptr<engine::AudioClip>& clip) { return clip ? clip->name() : std::string(); }

// Asks for a load only from the Unloaded state, so a clip that is already loading or loaded is not
// requested again.
void LoadData(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && clip->loadState() == engine::AudioDataLoadState::Unloaded) clip->LoadAudioData();
}

// Takes both references by address so the caller's fields end up null. Either may already be
// empty, which lets RemoveAudio run repeatedly or on voices that never got a source.
void RemoveSourceObject(engine::Ref<engine::AudioSource>& source, engine::Ref<engine::GameObject>& holder) {
    if (engine::AudioSource* src = source.get()) {
        src->Stop();
        src->clip.reset();
    }
    if (engine::GameObject* go = holder.get()) engine::Destroy(go);
    source = nullptr;
    holder = nullptr;
}

}  // namespace

HatWorkPlayer* HatWorkPlayer::Instance() { return s_instance.get(); }

// The clock that PlayScheduled and SetScheduledEndTime work on, so lights measured against
// dspStart_ stay with the sound whatever the frame rate.
double HatWorkPlayer::Clock() const { return engine::AudioSettings::dspTime(); }

// --- status ----------------------------------------------------------------------------------

float HatWorkPlayer::CurrentTime() const {
    if (!playing_) return 0;
    // Clamped because a clock reading just short of dspStart_ would otherwise give a negative
    // time.
    return static_cast<float>(std::max(0.0, Clock() - dspStart_));
}

// With a single recording the total spans the whole work, from the start of movement 1 to the end
// of movement 5 (638 s with the default windows), whichever movement was started. Otherwise it is
// the length of the armed movement.
float HatWorkPlayer::DisplayTotalTime() const {
    if (!IsPlaying()) return 0;
    const HatFactor* hat = hat_.get();
    if (single_ && hat) return std::max(0.0f, hat->MovementEnd(5) - hat->MovementStart(1));
    return static_cast<float>(endT_);
}

float HatWorkPlayer::DisplayCurrentTime() const {
    if (!IsPlaying()) return 0;
    const HatFactor* hat = hat_.get();
    if (single_ && hat) {
        // Before playback begins the position stands at the movement's own start. With the default
        // windows, movement 3 shows 253 while pending and 263 ten seconds in.
        const double into = playing_ ? Clock() - dspStart_ : 0.0;
        return static_cast<float>(std::max(0.0, singleStart_ + into - hat->MovementStart(1)));
    }
    return CurrentTime();
}

// voice1 counts from 1, unlike the other queries here. On false, row is left as the caller had it.
bool HatWorkPlayer::TryGetRow(int voice1, std::string& row) const {
    if (!playing_ || voice1 < 1 || voice1 > VoiceCount) return false;
    const Run* run = ShownRun(voice1 - 1);
    if (!run) return false;
    row = engine::Format("{0}  {1}  {2}  {3}  {4}/{5}", voice1, HatTiming::VoiceNames[static_cast<std::size_t>(voice1 - 1)],
                         HatPlayer::RomanOf(run->level), run->element, run->sideNo, run->sideCount);
    return true;
}

HatSegment* HatWorkPlayer::LitSide(int voice0) const {
    return voice0 >= 0 && voice0 < VoiceCount ? voices_[static_cast<std::size_t>(voice0)].litSide.get() : nullptr;
}

// The pointer leads into runs_, so it must not be kept across a StartDemo, which rebuilds that
// vector. Null means the voice shows nothing, marked by an index of -1.
const HatWorkPlayer::Run* HatWorkPlayer::ShownRun(int voice0) const {
    if (voice0 < 0 || voice0 >= VoiceCount) return nullptr;
    const int i = voices_[static_cast<std::size_t>(voice0)].shown;
    return i >= 0 && i < static_cast<int>(runs_.size()) ? &runs_[static_cast<std::size_t>(i)] : nullptr;
}

engine::Transform* HatWorkPlayer::Ball(int voice0) const {
    return voice0 >= 0 && voice0 < VoiceCount ? voices_[static_cast<std::size_t>(voice0)].ball.get() : nullptr;
}

engine::AudioSource* HatWorkPlayer::Source2D() const { return audio_.get(); }

engine::AudioSource* HatWorkPlayer::SpatialSource(int voice0) const {
    return voice0 >= 0 && voice0 < VoiceCount ? voices_[static_cast<std::size_t>(voice0)].source.get() : nullptr;
}

// The volume the ramp is heading for, not the one the source has at this moment.
float HatWorkPlayer::TargetVolume(int voice0) const {
    return voice0 >= 0 && voice0 < VoiceCount ? voices_[static_cast<std::size_t>(voice0)].target : 0.0f;
}

// --- buttons ---------------------------------------------------------------------------------

void HatWorkPlayer::ClickDemo(int movement) {
    // movement_ follows the chain. If movement 2 was started and playback has reached 3, clicking
    // 3 stops the demo while clicking 2 starts it over from 2.
    if (IsPlaying() && movement == movement_) {
        StopDemo();
        return;
    }
    StartDemo(movement);
}

// Looks up only what is still missing, so it can be called at each start as well as in OnEnable.
bool HatWorkPlayer::TakeParts() {
    if (!hat_) hat_ = GetComponent<HatFactor>();
    if (!player_) player_ = GetComponent<HatPlayer>();
    return hat_ && player_;
}

// --- timing ----------------------------------------------------------------------------------

std::vector<HatEvent> HatWorkPlayer::ParseLogged(const std::string& text, const std::string& fileName,
                                                 int movementLevel, int& skipped) const {
    return HatTiming::Parse(text, fileName, movementLevel, [](const std::string& report) { Warn(report); }, skipped);
}

// The parse is kept until a different asset is passed, so its bad lines are warned about once and
// not at every start. parsedSkipped_ is kept with it, for StartDemo's later reports. Needs hat_ to
// be set. The returned reference is to the cache itself, so callers copy out what they want to
// change.
const std::vector<HatEvent>& HatWorkPlayer::SingleEvents(const engine::TextAsset& timing) {
    if (parsedTiming_.get() != &timing) {
        parsedSkipped_ = 0;
        parsedEvents_ = ParseLogged(timing.text, timing.name + ".csv", 0, parsedSkipped_);
        parsedTiming_ = hat_->hatTimingAll;
        Info(engine::Format("Single timing file '{0}' parsed once: {1} line(s), {2} skipped.", timing.name,
                            static_cast<int>(parsedEvents_.size()), parsedSkipped_));
    }
    return parsedEvents_;
}

// Turns events into runs, one side of one element for one voice over [t0, t1). An event naming a
// side gives one run; an event for a whole element is divided evenly among its sides in contour
// order. Events with an unknown level, element or side give no run, so the result can be empty.
void HatWorkPlayer::BuildRuns(const std::vector<HatEvent>& events) {
    runs_.clear();
    std::array<std::optional<std::vector<ElementDef>>, 5> elements;
    HatPlayer* player = player_.get();
    for (const HatEvent& e : events) {
        if (e.level < 1 || e.level > 5) continue;
        std::optional<std::vector<ElementDef>>& levelElements = elements[static_cast<std::size_t>(e.level - 1)];
        // Each level's element list is built on first use and then reused for the rest of the
        // call; levels without events cost nothing.
        if (!levelElements) levelElements = HatGeometry::LevelElements(e.level);
        const ElementDef* element = nullptr;
        for (const ElementDef& d : *levelElements)
            if (engine::Str::EqualsIgnoreCase(d.id, e.element)) {
                element = &d;
                break;
            }
        if (!element) continue;
        const int n = static_cast<int>(element->steps.size());
        Run base;
        // Voices are 1..4 in the events but 0..3 in the runs, where they index voices_.
        base.voice = std::clamp(e.voice, 1, VoiceCount) - 1;
        base.element = element->id;
        base.sideCount = n;
        base.level = e.level;
        if (e.side >= 1) {
            if (e.side > n) continue;
            const Step& step = element->steps[static_cast<std::size_t>(e.side - 1)];
            Run r = base;
            r.t0 = e.time;
            r.t1 = e.time + e.duration;
            // The segment may be null. The run still counts towards the length of the demo, but
            // ApplyLights passes over it.
            r.seg = player ? player->FindSegment(e.level, step.seg) : nullptr;
            r.rev = step.rev;
            r.sideNo = e.side;
            runs_.push_back(std::move(r));
            continue;
        }
        if (n == 0) continue;
        // All runs of this event share one list. ApplyLights compares the pointers, so the kites
        // stay tinted from side to side and change only with the event. Single-side runs carry no
        // list and tint nothing.
        auto kites = std::make_shared<std::vector<engine::Ref<HatKite>>>();
        if (player)
            for (int k : element->kites)
                if (HatKite* kite = player->FindKite(e.level, k)) kites->emplace_back(kite);
        for (int i = 0; i < n; ++i) {
            const Step& step = element->steps[static_cast<std::size_t>(i)];
            Run r = base;
            // An element of three sides at time 2 lasting 6 s gives [2, 4), [4, 6) and [6, 8). One
            // run's end and the next run's start come from the same expression, so rounding opens
            // no gap between them.
            r.t0 = e.time + e.duration * i / n;
            r.t1 = e.time + e.duration * (i + 1) / n;
            r.seg = player ? player->FindSegment(e.level, step.seg) : nullptr;
            r.rev = step.rev;
            r.kites = kites;
            r.sideNo = i + 1;
            runs_.push_back(std::move(r));
        }
    }
    // AdvanceRuns stops at the first run not yet due, so a run out of order would hold back those
    // behind it.
    std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) { return a.t0 < b.t0; });
    active_.clear();
    // A run enters active_ at most once per demo, so this capacity is enough and playing does not
    // reallocate.
    active_.reserve(runs_.size());
    next_ = 0;
}

// --- audio objects ---------------------------------------------------------------------------

void HatWorkPlayer::RemoveAudio() {
    waker_.Remove();
    RemoveSourceObject(audio_, audioHolder_);
    for (VoiceState& v : voices_) {
        RemoveSourceObject(v.source, v.holder);
        v.ball = nullptr;
        v.target = 0;
    }
}

void HatWorkPlayer::Seek(engine::AudioSource* src) const {
    if (!src || !src->clip) return;
    // A start beyond the clip's end is pulled back to SeekEndMargin before it; a clip shorter than
    // the margin starts at 0.
    const double latest = std::max(0.0, static_cast<double>(src->clip->length()) - SeekEndMargin);
    src->setTime(static_cast<float>(std::clamp(singleStart_, 0.0, latest)));
}

// --- start -----------------------------------------------------------------------------------

void HatWorkPlayer::SwitchLevel(int level) {
    // Keeps OnLevelChanged from taking the demo's own switch for someone else's and stopping the
    // demo.
    ownLevelChange_ = true;
    hat_->SetLevel(level);
    ownLevelChange_ = false;
    // Clicks on the Hat stay off until StopDemo lifts this. The refresh must follow the flag, as
    // it is what applies it.
    hat_->clicksSuspended = true;
    hat_->RefreshClickable();
}

// Arms movement m: refuse, stop the old demo, build the runs, make the sources, schedule them.
// Playback proper begins later, in Update. The first refusals leave a running demo alone, but a
// missing timing file is found only after the old demo has been stopped.
void HatWorkPlayer::StartDemo(int m) {
    // Refusals that leave everything as it is.
    if (!TakeParts()) {
        Warn("No HatFactor / HatPlayer on this object — demo ignored.");
        return;
    }
    if (m < 1 || m > 5) {
        Warn(engine::Format("Movement {0} does not exist (1..5).", m));
        return;
    }
    HatFactor& hat = *hat_;
    if (!hat.isActiveAndEnabled()) {
        Warn("The Hat is not shown: switch to the Hat tiling first.");
        return;
    }
    // Must come before anything is rebuilt: it puts out the old lights and destroys the old
    // sources through the voices' references, which are overwritten further down.
    StopDemo();
    player_->StopAll();
    if (const std::optional<std::string> message = hat.EnsureMontageLoaded())
        Info(engine::Format("Movement {0}: {1}.", m, *message));
    single_ = hat.SingleRecordingMode();
    singleStart_ = 0;

    std::shared_ptr<engine::AudioClip> recording;
    int eventCount = 0, skipped = 0;
    double windowLength = 0;
    if (single_) {
        // A window of the one recording.
        chain_ = hat.chainMovements;
        const double s = hat.MovementStart(m);
        // A chain always runs through to movement 5, whichever movement it starts from.
        const int last = chain_ ? 5 : m;
        const double e = hat.MovementEnd(last);
        singleStart_ = s;
        const engine::TextAsset& timing = *hat.hatTimingAll;
        const std::vector<HatEvent>& all = SingleEvents(timing);
        std::vector<HatEvent> selected;
        int disagreements = 0;
        for (int k = m; k <= last; ++k) {
            int d = 0;
            std::vector<HatEvent> part = HatTiming::SelectMovement(all, k, hat.MovementStart(k), hat.MovementEnd(k), d);
            disagreements += d;
            // SelectMovement counts from each movement's own start, while the demo counts from the
            // start of m. With the default windows and a start at 2, movement 3 is shifted by 253
            // - 137 = 116, so its event at 5 s falls at 121 s.
            const double shift = hat.MovementStart(k) - s;
            for (HatEvent& ev : part) {
                ev.time += shift;
                selected.push_back(std::move(ev));
            }
        }
        std::stable_sort(selected.begin(), selected.end(),
                         [](const HatEvent& a, const HatEvent& b) { return a.time < b.time; });
        if (disagreements > 0)
            Warn(engine::Format(
                "Movement {0}: {1} line(s) of '{2}' where a movement's time window and the level column disagree — the time window was used.",
                m, disagreements, timing.name));
        BuildRuns(selected);
        eventCount = static_cast<int>(selected.size());
        // The count from the cached parse covers the whole file, not just the movements selected
        // here.
        skipped = parsedSkipped_;
        recording = hat.hatMovementRecording;
        Info(engine::Format("Movement {0}: single recording {1} from {2:0.##} s (hatMovementClips ignored){3}.", m,
                            NameOf(recording), s,
                            chain_ && m < 5 ? engine::Format(", chained through movement V to {0:0.##} s", e)
                                            : std::string()));
        // Having no lights is no reason to refuse: with a single recording the length comes from
        // the window, so the sound still plays through.
        if (runs_.empty())
            Warn(engine::Format("Movement {0}: no line of '{1}' lies in [{2:0.##}, {3:0.##}) — the demo plays without lights.",
                                m, timing.name, s, e));
        if (recording && recording->length() > 0 && s >= recording->length())
            Warn(engine::Format(
                "Movement {0}: start {1:0.##} s is beyond the end of the recording '{2}' ({3:0.##} s) — check HatFactor.hatMovementStart.",
                m, s, NameOf(recording), static_cast<double>(recording->length())));
        LoadData(recording);
        windowLength = e - s;
    } else {
        // The movement's own timing file and clip.
        const std::string resource = std::string(TimingFolder) + engine::Format("HatMvt{0}_timing", m);
        const std::shared_ptr<engine::TextAsset> timing = engine::Resources::Load<engine::TextAsset>(resource);
        // Nothing has been armed at this point, so returning leaves the demo stopped, with the
        // Hat's clicks live.
        if (!timing) {
            Warn(engine::Format(
                "Timing file Resources/{0}.csv is missing — movement {1} not started. (ZELM/RizezOvorido/Hat: Generate Test Timings writes test files.)",
                resource, m));
            return;
        }
        const std::vector<HatEvent> events = ParseLogged(timing->text, HatTiming::FileNameOf(m), m, skipped);
        eventCount = static_cast<int>(events.size());
        BuildRuns(events);
        if (runs_.empty()) Warn(engine::Format("Movement {0}: the timing file gave no usable line — the demo plays without lights.", m));
        // Movement m has index m - 1. A list that is too short or an empty entry leaves recording
        // null, and the demo runs silently.
        if (static_cast<int>(hat.hatMovementClips.size()) >= m) recording = hat.hatMovementClips[static_cast<std::size_t>(m - 1)];
        if (!recording) {
            Info(engine::Format(
                "Movement {0}: no recording in HatFactor.hatMovementClips[{1}] — the timing runs silently on the dspTime clock.",
                m, m - 1));
        } else {
            Info(engine::Format("Movement {0}: per-movement clip {1}.", m, NameOf(recording)));
            LoadData(recording);
        }
    }

    // The level, the waker and the five copies.
    SwitchLevel(m);
    waker_.Start(transform(), WakerName, WakerClipName);
    // The plain copy is made even without a recording; code that uses it later checks its clip
    // first.
    engine::AudioSource* audio = MakeRecordingCopy(transform(), AudioName, recording, false);
    audio_ = audio;
    audioHolder_ = audio->gameObject();
    for (int i = 0; i < VoiceCount; ++i) {
        VoiceState& v = voices_[static_cast<std::size_t>(i)];
        v.target = 0;
        v.ball = nullptr;
        // In a silent run the voices have no source, so UpdateSpatial counts no sounding voice and
        // has no volume to move.
        if (recording) {
            engine::AudioSource* src = MakeRecordingCopy(transform(), engine::Format(SpatialName, i + 1), recording, true);
            v.source = src;
            v.holder = src->gameObject();
        }
    }
    jumpVolumes_ = true;
    movement_ = startMovement_ = m;
    // Chaining needs the single recording; clearing the flag drops a value left by an earlier
    // start.
    if (!single_) chain_ = false;

    // On the clock, all copies at once. The clock is read after the loads above.
    dspStart_ = Clock() + StartDelay;
    // The watchdog counts on the engine's own time, because a halted audio clock is the very case
    // it has to notice.
    pendingSince_ = engine::Time::unscaledTime();
    if (recording) {
        if (single_) {
            Seek(audio);
            for (VoiceState& v : voices_) Seek(v.source.get());
        }
        audio->PlayScheduled(dspStart_);
        for (VoiceState& v : voices_)
            if (engine::AudioSource* src = v.source.get()) src->PlayScheduled(dspStart_);
    }
    // Runs are ordered by start, not by end, so a long early run may finish after the last one and
    // every end has to be compared.
    double lastEnd = 0;
    for (const Run& r : runs_) lastEnd = std::max(lastEnd, r.t1);
    // Without a single recording the demo lasts until the last run ends, even if the clip goes on
    // longer. With no runs it takes the clip's length, and with neither it is 0 and ends on the
    // first playing frame.
    endT_ = lastEnd > 0 ? lastEnd : (recording ? static_cast<double>(recording->length()) : 0.0);
    if (single_) {
        // The window decides here, not the last light: movement 2 alone lasts 250 - 137 = 113 s by
        // default, and chained through 5 it lasts 638 - 137 = 501 s.
        endT_ = std::max(0.0, windowLength);
        if (recording) {
            // EndHold is added so the sound is not cut before the fade that Update runs after
            // endT_.
            const double end = dspStart_ + endT_ + EndHold;
            audio->SetScheduledEndTime(end);
            for (VoiceState& v : voices_)
                if (engine::AudioSource* src = v.source.get()) src->SetScheduledEndTime(end);
        }
    }

    // Until a first ball has appeared, UpdateSpatial keeps the positioned copies silent.
    ballLit_ = false;
    next_ = 0;
    active_.clear();
    holdUntil_ = -1;
    pending_ = true;
    playing_ = false;
    TilingSession::RecordDemoStarted();
    Info(engine::Format("Movement {0} ({1}) armed: {2} line(s) ({3} skipped), {4} side run(s), {5:0.##} s, {6}{7}.", m,
                        LevelTitle(m), eventCount, skipped, static_cast<int>(runs_.size()), endT_,
                        recording ? "recording " + NameOf(recording) : std::string("silent"),
                        single_ ? engine::Format(" — single file, window {0:0.##}..{1:0.##} s", singleStart_,
                                                 singleStart_ + endT_)
                                : std::string()));
}

// --- playing ---------------------------------------------------------------------------------

void HatWorkPlayer::BeginPlayback(bool forced) {
    // Moves from pending to playing. Normally the scheduled sources are already sounding and only
    // the state changes. When forced, the schedule is given up and each source is started by hand.
    pending_ = false;
    playing_ = true;
    engine::AudioSource* audio = audio_.get();
    if (forced) {
        Warn("dspTime did not reach the scheduled start (audio output suspended?) — starting now.");
        // Taking the present as the start makes the demo's time begin at 0 together with the
        // restarted sources.
        dspStart_ = Clock();
        auto restart = [&](engine::AudioSource* src) {
            if (!src || !src->clip) return;
            src->Stop();
            if (single_) Seek(src);
            src->Play();
            // The copies' ends went with their scheduled starts.
            if (single_) src->SetScheduledEndTime(dspStart_ + endT_ + EndHold);
        };
        restart(audio);
        for (VoiceState& v : voices_) restart(v.source.get());
    }
    // With a clip playing the waker is no longer needed; in a silent run it stays until
    // RemoveAudio.
    if (audio && audio->clip) waker_.Remove();
    jumpVolumes_ = true;
}

// Compares the position in the recording with the next movement's start. Started at movement 2
// (137 s), t = 116 gives 253 and moves on to 3. In a gap between windows, such as 250 to 253, the
// earlier movement stays. The loop can pass several starts after a long frame, and the small
// tolerance absorbs rounding.
void HatWorkPlayer::AdvanceMovement(double t) {
    const HatFactor* hat = hat_.get();
    int m = movement_;
    while (m < 5 && singleStart_ + t >= hat->MovementStart(m + 1) - 0.000001) ++m;
    if (m == movement_) return;
    // Set before the switch, so whatever asks during the level change already sees the new
    // movement.
    movement_ = m;
    SwitchLevel(m);
    Info(engine::Format(
        "Movement {0} ({1}) reached at {2:0.##} s in the recording — level {3} shown, the demo plays on (started at movement {4}).",
        m, LevelTitle(m), singleStart_ + t, m, startMovement_));
}

// Brings active_ up to time t: first the runs that have started, then out with those that have
// ended. A run that starts and ends between two frames is added and dropped in the same call and
// never lights. Ends are exclusive, so one side gives way to the next without overlap.
void HatWorkPlayer::AdvanceRuns(double t) {
    while (next_ < static_cast<int>(runs_.size()) && t >= runs_[static_cast<std::size_t>(next_)].t0) active_.push_back(next_++);
    // Walks backwards so that an erase does not move entries still to be visited.
    for (int i = static_cast<int>(active_.size()) - 1; i >= 0; --i)
        if (t >= runs_[static_cast<std::size_t>(active_[static_cast<std::size_t>(i)])].t1)
            active_.erase(active_.begin() + i);
}

// Brings lights, tints and balls into line with active_. Old sides go out before new ones are lit,
// so switching off one voice's side cannot darken what another voice has just lit.
void HatWorkPlayer::ApplyLights(double t) {
    HatPlayer* player = player_.get();
    const HatFactor* hat = hat_.get();
    // Each voice shows its active run with a side that started last (the later one on a tie).
    std::array<int, VoiceCount> shown;
    shown.fill(-1);
    for (int i : active_) {
        const Run& r = runs_[static_cast<std::size_t>(i)];
        if (!r.seg || r.voice < 0 || r.voice >= VoiceCount) continue;
        int& best = shown[static_cast<std::size_t>(r.voice)];
        // active_ keeps the order of runs_, so >= lets the later entry win when two runs of a
        // voice start together.
        if (best < 0 || r.t0 >= runs_[static_cast<std::size_t>(best)].t0) best = i;
    }
    // Sides no longer played are put back.
    for (int v = 0; v < VoiceCount; ++v) {
        VoiceState& voice = voices_[static_cast<std::size_t>(v)];
        voice.shown = shown[static_cast<std::size_t>(v)];
        HatSegment* want = voice.shown >= 0 ? runs_[static_cast<std::size_t>(voice.shown)].seg.get() : nullptr;
        if (voice.litSide && voice.litSide.get() != want) {
            HatSegment* old = voice.litSide.get();
            player->DemoLightSegment(old, v, false);
            voice.litSide = nullptr;
            // A voice still playing that side takes it up again below, so it never shows unlit.
            for (VoiceState& other : voices_)
                if (other.litSide.get() == old) other.litSide = nullptr;
        }
    }
    // New sides lit in the order their runs started, so the later voice shows on a shared side.
    std::array<int, VoiceCount> order{};
    int count = 0;
    for (int v = 0; v < VoiceCount; ++v) {
        const VoiceState& voice = voices_[static_cast<std::size_t>(v)];
        // Takes in voices with a new side as well as those whose shared side was put out just
        // above.
        if (voice.shown >= 0 && !voice.litSide) order[static_cast<std::size_t>(count++)] = v;
    }
    std::sort(order.begin(), order.begin() + count, [&](int a, int b) {
        const double ta = runs_[static_cast<std::size_t>(voices_[static_cast<std::size_t>(a)].shown)].t0;
        const double tb = runs_[static_cast<std::size_t>(voices_[static_cast<std::size_t>(b)].shown)].t0;
        // Falling back on the voice number gives a fixed order: of two runs starting together on
        // one side, the higher voice is lit last.
        return ta != tb ? ta < tb : a < b;
    });
    for (int k = 0; k < count; ++k) {
        const int v = order[static_cast<std::size_t>(k)];
        VoiceState& voice = voices_[static_cast<std::size_t>(v)];
        HatSegment* side = runs_[static_cast<std::size_t>(voice.shown)].seg.get();
        player->DemoLightSegment(side, v, true);
        voice.litSide = side;
    }
    for (int v = 0; v < VoiceCount; ++v) {
        VoiceState& voice = voices_[static_cast<std::size_t>(v)];
        const Run* run = voice.shown >= 0 ? &runs_[static_cast<std::size_t>(voice.shown)] : nullptr;
        // The kites of the element played.
        const auto& kites = run ? run->kites : nullptr;
        // Compares the shared lists, not their contents, so tints are touched only when the event
        // changes.
        if (kites != voice.tinted) {
            if (voice.tinted)
                for (const engine::Ref<HatKite>& k : *voice.tinted) player->DemoLightKite(k.get(), v, false);
            if (kites)
                for (const engine::Ref<HatKite>& k : *kites) player->DemoLightKite(k.get(), v, true);
            voice.tinted = kites;
        }
        // The ball along the side, lifted off the surface.
        engine::Transform* ball = player->DemoBall(v, run != nullptr);
        // A null ball is how UpdateSpatial knows that this voice is not sounding.
        voice.ball = run ? ball : nullptr;
        if (!run || !ball || !run->seg) continue;
        const double span = run->t1 - run->t0;
        // The share of the side already travelled: a run over [2, 4) at t = 2.5 gives 0.25. A run
        // with no length puts the ball at the far end instead of dividing by zero.
        const float u = span > 0 ? static_cast<float>(std::clamp((t - run->t0) / span, 0.0, 1.0)) : 1.0f;
        engine::Vector3 toward;
        const engine::Vector3 at = run->seg->PointAlong(*hat, u, run->rev, toward);
        ball->setPosition(at + engine::Normalized(toward) * (BallLift * hat->ballSize * hat->LengthScale()));
    }
}

// Sets each positioned copy's target volume, moves the copy to its ball and ramps its volume.
// forceSilence brings the targets to 0 at the end of a demo even when hatDemoMuteWhenNoBall is
// off.
void HatWorkPlayer::UpdateSpatial(bool forceSilence) {
    int n = 0;
    for (const VoiceState& v : voices_) n += v.source && v.ball;
    if (n > 0) {
        ballLit_ = true;
        // Keeps the summed power constant however many voices sound: one plays at 1, two at about
        // 0.71, four at 0.5.
        const float gain = 1.0f / std::sqrt(static_cast<float>(n));
        for (VoiceState& v : voices_) v.target = v.ball ? gain : 0.0f;
    } else if (forceSilence || !ballLit_ || !hat_ || hat_->hatDemoMuteWhenNoBall) {
        for (VoiceState& v : voices_) v.target = 0;
    }
    // The ramp is linear, taking GainRampSeconds for the full range from 0 to 1. A step of 1
    // covers that range at once, for the first frame after a start.
    const float step = jumpVolumes_ ? 1.0f : engine::Time::unscaledDeltaTime() / GainRampSeconds;
    jumpVolumes_ = false;
    for (VoiceState& v : voices_) {
        engine::AudioSource* src = v.source.get();
        if (!src) continue;
        engine::Transform* place = src->transform();
        // A voice without a ball keeps its last place and fades out there.
        if (engine::Transform* ball = v.ball.get()) place->setPosition(ball->position());
        RizezOvoridoSpatial::Apply(src, place->position(), 1.0f);
        const float d = v.target - src->volume;
        // Lands exactly on the target once it is within one step, so the volume does not swing
        // around it.
        src->volume = std::abs(d) <= step ? v.target : src->volume + (d > 0 ? step : -step);
    }
}

void HatWorkPlayer::Update() {
    if (!IsPlaying() || !hat_ || !player_) return;
    HatFactor& hat = *hat_;
    if (!hat.isActiveAndEnabled()) {
        StopDemo();
        return;
    }
    const float now = engine::Time::unscaledTime();
    if (pending_) {
        const bool reached = Clock() >= dspStart_;
        // Lights begin on the next frame, whether the start came on time or was forced.
        if (reached || now - pendingSince_ > StartWatchdogSeconds) BeginPlayback(!reached);
        return;
    }
    // Zero or more means the demo has ended and is fading out; -1 means no hold is running.
    if (holdUntil_ >= 0) {
        // The positioned copies fade on to the silence the end asked for.
        UpdateSpatial(true);
        if (now < holdUntil_) return;
        Info(single_ && chain_ ? "END of the piece (movement V)." : "END of the movement.");
        StopDemo();
        return;
    }
    const double t = Clock() - dspStart_;
    // Comes before the lights, so the new movement's level is shown before its first sides are
    // lit.
    if (single_ && chain_) AdvanceMovement(t);
    if (t >= endT_) {
        // The balls must be gone before UpdateSpatial: while one remains, its voice is given a
        // gain instead of silence. StopDemo waits for the hold, because it destroys the sources
        // and would cut the fade.
        ClearLights();
        HideBalls();
        UpdateSpatial(true);
        holdUntil_ = now + EndHold;
        TilingSession::RecordDemoCompleted();
        return;
    }
    AdvanceRuns(t);
    ApplyLights(t);
    UpdateSpatial(false);
}

// --- stop ------------------------------------------------------------------------------------

void HatWorkPlayer::ClearLights() {
    // Without a player nothing can be put out, but the voices' state is still reset so that the
    // next demo starts clean.
    HatPlayer* player = player_.get();
    for (int v = 0; v < VoiceCount; ++v) {
        VoiceState& voice = voices_[static_cast<std::size_t>(v)];
        if (player && voice.litSide) player->DemoLightSegment(voice.litSide.get(), v, false);
        if (player && voice.tinted)
            for (const engine::Ref<HatKite>& k : *voice.tinted) player->DemoLightKite(k.get(), v, false);
        voice.litSide = nullptr;
        voice.tinted.reset();
        voice.shown = -1;
    }
}

void HatWorkPlayer::HideBalls() {
    HatPlayer* player = player_.get();
    for (int v = 0; v < VoiceCount; ++v) {
        if (player) player->DemoBall(v, false);
        voices_[static_cast<std::size_t>(v)].ball = nullptr;
    }
}

// Ends a demo in any state and does nothing visible when none is running, so StartDemo and
// OnDisable call it without checking.
void HatWorkPlayer::StopDemo() {
    // Read before the flags are cleared; it decides below whether clicks are restored and the stop
    // is logged.
    const bool wasRunning = IsPlaying();
    pending_ = playing_ = false;
    holdUntil_ = -1;
    ClearLights();
    HideBalls();
    RemoveAudio();
    active_.clear();
    next_ = 0;
    // Also looks at the flag itself, so a suspension still in place is lifted even when no demo
    // was running.
    if (HatFactor* hat = hat_.get(); hat && (wasRunning || hat->clicksSuspended)) {
        hat->clicksSuspended = false;
        hat->RefreshClickable();
    }
    if (wasRunning) Info("STOP — lights and balls cleared, Hat clicks live again.");
}

void HatWorkPlayer::OnLevelChanged() {
    // Reacts only to level changes from elsewhere. The demo carries on if its movement's level is
    // still lit and stops otherwise, since its lights would fall on a level that is not shown.
    if (ownLevelChange_ || !IsPlaying() || !hat_) return;
    if (!hat_->LevelLit(movement_)) StopDemo();
}

// --- lifecycle -------------------------------------------------------------------------------

void HatWorkPlayer::OnEnable() {
    s_instance = this;
    // Must come before subscribing, which needs hat_.
    TakeParts();
    if (HatFactor* hat = hat_.get()) hat->LevelChanged.add(this, &HatWorkPlayer::OnLevelChanged);
}

void HatWorkPlayer::OnDisable() {
    // Unsubscribes first, so no level change can call back into a component that is shutting down.
    if (HatFactor* hat = hat_.get()) hat->LevelChanged.remove(this, &HatWorkPlayer::OnLevelChanged);
    StopDemo();
    // Another player may have been enabled in the meantime and taken this place; its entry is left
    // alone.
    if (s_instance.get() == this) s_instance = nullptr;
}

void HatWorkPlayer::OnDestroy() { RemoveAudio(); }

}  // namespace museum::RizezOvorido
