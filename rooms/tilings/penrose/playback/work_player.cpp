#include "rooms/tilings/penrose/playback/work_player.hpp"

#include <algorithm>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"

namespace museum::RizezOvorido {

namespace {

bool InRange(int slot) { return slot >= 0 && slot < RizezOvoridoWorkPlayer::SlotCount; }

}  // namespace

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

std::vector<RizezOvoridoWorkPlayer::DemoSlot> RizezOvoridoWorkPlayer::DefaultDemos() {
    std::vector<DemoSlot> slots(SlotCount);
    slots[0].artist = DefaultArtist;
    slots[0].demoName = DefaultDemoName;
    return slots;
}

void RizezOvoridoWorkPlayer::ResetStatics() {
    s_resTiming.reset();
    s_resTimingTried = false;
}

// --- slots -----------------------------------------------------------------------------------

std::shared_ptr<engine::AudioClip> RizezOvoridoWorkPlayer::ClipOf(int slot) const {
    if (!InRange(slot) || slot >= static_cast<int>(demos.size())) return nullptr;
    if (const auto& audio = demos[static_cast<std::size_t>(slot)].audio) return audio;
    return slot == 0 ? workAudio : nullptr;
}

std::shared_ptr<engine::TextAsset> RizezOvoridoWorkPlayer::TimingOf(int slot) const {
    if (!InRange(slot) || slot >= static_cast<int>(demos.size())) return nullptr;
    const DemoSlot& d = demos[static_cast<std::size_t>(slot)];
    if (d.timing) return d.timing;
    if (slot != 0 || d.audio || !workAudio) return nullptr;
    if (timingFile) return timingFile;
    if (!s_resTimingTried) {
        s_resTimingTried = true;
        s_resTiming = engine::Resources::Load<engine::TextAsset>(DefaultTimingResource);
    }
    return s_resTiming;
}

bool RizezOvoridoWorkPlayer::IsSlotActive(int slot) const { return ClipOf(slot) && TimingOf(slot); }

void RizezOvoridoWorkPlayer::RepairSlots() {
    if (demos.size() != static_cast<std::size_t>(SlotCount)) {
        std::vector<DemoSlot> repaired = DefaultDemos();
        for (std::size_t i = 0; i < repaired.size() && i < demos.size(); ++i)
            if (!demos[i].IsEmpty()) repaired[i] = demos[i];
        demos = std::move(repaired);
    }
    if (_selected < 0 || !IsSlotActive(_selected)) _selected = FirstActiveSlot();
}

// --- selection -------------------------------------------------------------------------------

int RizezOvoridoWorkPlayer::FirstActiveSlot() const {
    for (int i = 0; i < SlotCount; ++i)
        if (IsSlotActive(i)) return i;
    return -1;
}

int RizezOvoridoWorkPlayer::ResolvedSelection() const { return _selected >= 0 ? _selected : FirstActiveSlot(); }

std::shared_ptr<engine::AudioClip> RizezOvoridoWorkPlayer::CurrentClip() const { return ClipOf(ResolvedSelection()); }

double RizezOvoridoWorkPlayer::PieceLength() const {
    const std::shared_ptr<engine::AudioClip> clip = CurrentClip();
    return clip ? static_cast<double>(clip->length()) : 0.0;
}

void RizezOvoridoWorkPlayer::SelectSong(int slot) {
    if (!InRange(slot) || !IsSlotActive(slot) || slot == ResolvedSelection()) return;
    if (IsPlaying()) StopWork();
    _selected = slot;
    _events.clear();
    _parsed = false;
    onDemoSelectionChanged.invoke(slot);
    const DemoSlot& d = demos[static_cast<std::size_t>(slot)];
    engine::Debug::Log(engine::Format("[RizezOvoridoWorkPlayer] Song {0} selected: '{1}' — '{2}' ({3:G6} s).", slot + 1,
                                      d.artist, d.demoName, PieceLength()));
}

void RizezOvoridoWorkPlayer::ClickSong(int slot) {
    if (!IsSlotActive(slot)) return;
    if (slot != ResolvedSelection()) {
        SelectSong(slot);
        return;
    }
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
    if (const std::shared_ptr<engine::AudioClip> clip = ClipOf(s); clip && !clip->name().empty()) return clip->name();
    return engine::Format("Demo {0}", s + 1);
}

std::string RizezOvoridoWorkPlayer::SelectedArtist() const {
    const int s = ResolvedSelection();
    if (s < 0) return "";
    if (s < static_cast<int>(demos.size()) && !demos[static_cast<std::size_t>(s)].artist.empty())
        return demos[static_cast<std::size_t>(s)].artist;
    return s == 0 ? DefaultArtist : "";
}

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
    _parsed = true;
    const int s = ResolvedSelection();
    const std::shared_ptr<engine::TextAsset> timing = s >= 0 ? TimingOf(s) : nullptr;
    if (!timing) {
        engine::Debug::LogWarning(engine::Format(
            "[RizezOvoridoWorkPlayer] No timing file for demo {0}: drop the CSV into the slot's 'timing' field (slot 1 may also use timingFile / Resources/{1}).",
            s + 1, DefaultTimingResource));
        return;
    }
    RizezOvoridoWorkTiming::Result r = RizezOvoridoWorkTiming::Read(timing->text);
    _events = std::move(r.events);
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoWorkPlayer] Timing '{0}': {1} event(s) parsed, {2} malformed line(s) skipped, {3} duration(s) taken from the Mandoline fallback.",
        timing->name, static_cast<int>(_events.size()), r.malformed, r.fallbacks));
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

const std::vector<RizezOvoridoWorkPlayer::WorkEvent>& RizezOvoridoWorkPlayer::Events() {
    EnsureTiming();
    return _events;
}

bool RizezOvoridoWorkPlayer::TryGetNextEvent(WorkEvent& ev) {
    EnsureTiming();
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
    if (!instrumentsController) instrumentsController = GetComponent<RizezOvoridoInstrumentsController>();
    if (!instrumentsController) instrumentsController = engine::FindObjectOfType<RizezOvoridoInstrumentsController>();
    return instrumentsController.get();
}

void RizezOvoridoWorkPlayer::Start() {
    RepairSlots();
    if (preloadSongsAtStart) StartRoutine(PreloadSongs());
}

engine::Routine RizezOvoridoWorkPlayer::PreloadSongs() {
    for (int i = 0; i < 30; ++i) co_await engine::NextFrame{};
    std::set<const engine::AudioClip*> seen;
    for (int i = 0; i < SlotCount && i < static_cast<int>(demos.size()); ++i) {
        // The slots may change while the routine waits: each is read when its turn comes.
        const std::shared_ptr<engine::AudioClip> clip = demos[static_cast<std::size_t>(i)].audio;
        if (!clip || !seen.insert(clip.get()).second) continue;
        if (clip->loadState() != engine::AudioDataLoadState::Unloaded) continue;
        co_await engine::NextFrame{};
        if (IsPlaying()) continue;
        clip->LoadAudioData();
    }
}

// --- playing ---------------------------------------------------------------------------------
// A press of play finds the slot, the controller and the slot's timing, with their
// warnings; the recording is not yet played on the audio clock, so the work stays stopped.

void RizezOvoridoWorkPlayer::PlayWork() {
    const int s = ResolvedSelection();
    if (s < 0 || !IsSlotActive(s)) {
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] Play ignored: no active song selected (a slot needs audio AND timing).");
        return;
    }
    _selected = s;
    if (!Controller()) {
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] No RizezOvoridoInstrumentsController found — cannot drive the tiling.");
        return;
    }
    if (EventCount() == 0)
        engine::Debug::LogWarning(
            "[RizezOvoridoWorkPlayer] The timing file produced 0 events — the recording will play with no tiles lighting.");
}

void RizezOvoridoWorkPlayer::TogglePause() {}

void RizezOvoridoWorkPlayer::StopWork() {
    _state = State::Stopped;
    _pending = false;
    _holding = false;
    _nextEvent = 0;
    _currentEventIndex = -1;
}

}  // namespace museum::RizezOvorido
