#pragma once
// The recorded work of the Penrose tiling: a recording of a piece and, in time with it, the
// tours it plays lit on the tiling. The component holds six demo slots, each a recording
// with its timing file (timing rows: work_timing.hpp); a slot plays only when it has both.
// Slot 1 may take its recording from `workAudio` instead, and then its timing from
// `timingFile` or the room's default timing resource. The selected slot's timing is read on
// first need into a sorted list of events, again after each change of selection; every bad
// row is named in the log. The room panel shows the slots as song buttons (`ClickSong`).
// Soon after start the slots' own recordings are loaded one a frame, unless a work plays.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/resources.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

namespace engine {
class AudioClip;
}

namespace museum::RizezOvorido {

// The room's recording of slot 1, made by tools/penrose_work from the default timing.
inline constexpr const char* kWorkRecordingResource = "Audio/RizezOvorido/Work/Ormeline";
// That recording, streamed from its file when played; none when it is missing.
std::shared_ptr<engine::AudioClip> LoadWorkRecording();

class RizezOvoridoWorkPlayer : public engine::Component {
public:
    using WorkEvent = RizezOvoridoWorkEvent;

    static constexpr int SlotCount = 6;
    static constexpr int VoiceCount = RizezOvoridoWorkTiming::VoiceCount;
    static constexpr double FallbackA = RizezOvoridoWorkTiming::FallbackA;
    static constexpr double FallbackB = RizezOvoridoWorkTiming::FallbackB;
    static constexpr double FallbackC = RizezOvoridoWorkTiming::FallbackC;
    static constexpr double FallbackD = RizezOvoridoWorkTiming::FallbackD;
    static constexpr const char* DefaultTimingResource = "RizezOvorido/RizezOvoridoWorkTiming";
    static constexpr double VoiceOverlapTolerance = RizezOvoridoWorkTiming::VoiceOverlapTolerance;
    static constexpr const char* DefaultArtist = "Ilvane Verrand";
    static constexpr const char* DefaultDemoName = "Ormeline";

    struct DemoSlot {
        std::string artist;
        std::string demoName;
        std::shared_ptr<engine::AudioClip> audio;        // the recording
        std::shared_ptr<engine::TextAsset> timing;       // the timing file
        bool IsEmpty() const { return artist.empty() && demoName.empty() && !audio && !timing; }
    };

    enum class State : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };

    // Six slots: slot 1 "Ilvane Verrand" / "Ormeline", the others empty.
    static std::vector<DemoSlot> DefaultDemos();

    // --- settings ------------------------------------------------------------------------------
    std::vector<DemoSlot> demos = DefaultDemos();
    engine::Event<int> onDemoSelectionChanged;           // the new slot index 0 to 5
    std::shared_ptr<engine::AudioClip> workAudio;        // slot 1's recording when it has none
    std::shared_ptr<engine::TextAsset> timingFile;       // slot 1's timing with workAudio
    bool preloadSongsAtStart = true;
    engine::Ref<RizezOvoridoInstrumentsController> instrumentsController;   // this object's, else the scene's

    // --- slots ---------------------------------------------------------------------------------
    std::shared_ptr<engine::AudioClip> ClipOf(int slot) const;
    std::shared_ptr<engine::TextAsset> TimingOf(int slot) const;
    bool IsSlotActive(int slot) const;
    // The default timing resource is loaded once in the process; tests forget it here.
    static void ResetStatics();

    // --- selection -----------------------------------------------------------------------------
    int SelectedIndex() const { return ResolvedSelection(); }
    int ResolvedSelection() const;
    int FirstActiveSlot() const;
    std::shared_ptr<engine::AudioClip> CurrentClip() const;
    double PieceLength() const;
    double TotalTime() const { return PieceLength(); }
    void SelectSong(int slot);
    void ClickSong(int slot);

    // --- texts ---------------------------------------------------------------------------------
    std::string SelectedDemoName() const;
    std::string SelectedTitle() const { return SelectedDemoName(); }
    std::string SelectedArtist() const;
    std::string SongNameOf(int slot) const;

    // --- events --------------------------------------------------------------------------------
    int EventCount();
    const std::vector<WorkEvent>& Events();
    // The event at the next index; false and an empty event past the end.
    bool TryGetNextEvent(WorkEvent& ev);
    int CurrentEventIndex();
    void ReloadTiming();
    static double FallbackFor(char letter) { return RizezOvoridoWorkTiming::FallbackFor(letter); }

    // --- playing -------------------------------------------------------------------------------
    void PlayWork();
    void TogglePause();
    void StopWork();
    bool IsPlaying() const { return _state != State::Stopped || _pending; }
    bool IsPaused() const { return _state == State::Paused; }

    void Start() override;

private:
    // Six slots and a selection that names an active one (or -1).
    void RepairSlots();
    void EnsureTiming();
    RizezOvoridoInstrumentsController* Controller();
    engine::Routine PreloadSongs();

    State _state = State::Stopped;
    std::vector<WorkEvent> _events;
    int _nextEvent = 0;
    bool _parsed = false;
    bool _fallbackLogged = false;
    int _selected = -1;
    bool _holding = false;
    bool _pending = false;
    int _currentEventIndex = -1;
    static inline std::shared_ptr<engine::TextAsset> s_resTiming;
    static inline bool s_resTimingTried = false;
};

}  // namespace museum::RizezOvorido
