#pragma once
// The cube-dance room's video follower: the music video plays on the TV screen while a
// follower glides between the 28 chord nodes of the cube dance in step with the video's
// timeline of chord changes ("Timelines/HamilMarnet", read 250 ms ahead of the video), and
// with the strip switch on the visitor's rig rides along under it, in the late step.
//
// Every scene reference is optional: a missing one skips its step. Failures are log lines
// only. The video's playing state is copied to the shared music state every frame it
// changes, which silences the background loop and lifts the visitor to the sky
// (TonTruneSkyTeleporter). Entries load sorted by start frame, since the lookup is a
// binary search over them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/texture.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/video/video_player.hpp"
#include "frame/panels/widgets.hpp"
#include "frame/records/music_state.hpp"
#include "services/manual/manual_audio_controller.hpp"

namespace museum {

// One chord change of the video: current from startFrame (25 frames a second) on.
struct TimelineEntry {
    int startFrame = 0;
    int durationFrames = 0;   // carried, not read
    std::string chord;        // shown in the move log line
    std::string type;         // "Maj", "Min" or "Aug"; anything else counts as "Maj"
    int root = 0;             // 0 to 11, or 0 to 3 for "Aug"
    std::string smpte;        // carried, not read
    ZELM_FIELDS(startFrame, durationFrames, chord, type, root, smpte)
};

struct TimelineWrapper {
    std::vector<TimelineEntry> items;
    ZELM_FIELDS(items)
};

// A timeline text read: its entries in ascending start frames (a stable sort when the text had
// them out of order), or what kept it from being read.
struct TimelineRead {
    enum class Error { None, NotAnArray, BadEntry, Empty };
    std::vector<TimelineEntry> items;
    Error error = Error::None;
    std::string detail;          // the JSON reader's reason, for NotAnArray and BadEntry
    bool wasOutOfOrder = false;
};
TimelineRead ReadTimeline(std::string_view text);
// The last of `entries` (ascending start frames) whose start frame is at most `frame`; -1 before
// the first or without entries. Among equal start frames the last one wins.
int FindEntryIndex(const std::vector<TimelineEntry>& entries, int frame);

class HamilMarnetController : public engine::Component {
public:
    static constexpr const char* k_TimelineResource = "Timelines/HamilMarnet";
    static constexpr double k_TimelineFps = 25;
    // The node groups, by entry type, and their child counts.
    static constexpr const char* k_Majors = "MajorsTrune";
    static constexpr const char* k_Minors = "MinorsTrune";
    static constexpr const char* k_Augmented = "PlusTrune";

    // Video
    engine::Ref<engine::VideoPlayer> videoPlayer;
    std::shared_ptr<engine::RenderTexture> renderTexture;
    engine::Ref<engine::Renderer> tvScreen;        // its material shows the render texture
    bool hideTvWhenStopped = true;
    float playingScreenScaleMultiplier = 2;        // the screen's growth while playing (1: none)
    float screenBrightness = 1, screenContrast = 1, screenSaturation = 1;
    // Follower and rig
    engine::Ref<engine::GameObject> followerRoot;
    engine::Ref<engine::Transform> playerRig;
    engine::Ref<MyToggle> tglFollower;
    engine::Ref<MyToggle> tglOnStrip;              // the rig rides along; the follower hides
    // Timeline: this text when set, else the resource k_TimelineResource.
    std::optional<std::string> timelineAsset;
    float moveDuration = 0.5f;                     // seconds a glide takes
    float anticipationMs = 250;                    // the timeline is read this far ahead
    float followerSize = 1;
    // Shared state
    engine::Ref<MusicState> musicState;
    engine::Ref<ZelM::Manual::ManualAudioController> narration;   // found when unset

    // The rig is locked to the follower.
    static bool OnPath() { return s_onPath; }
    static void SetOnPath(bool on) { s_onPath = on; }

    // Starts the video: the background loop and the narration fall silent, the screen grows once.
    void Play();
    // Pauses a playing video; otherwise only tells the player to play.
    void Pause();
    // Stops the video and puts follower, switches, screen and music flag back.
    void Stop();
    // Kept for the panels; the switches are read every frame instead.
    void SetFollowerActive(bool) {}
    void SetOnStrip(bool) {}

    // The last entry whose start frame is at most `frame`; -1 before the first or without entries.
    int FindEntryIndex(int frame) const { return museum::FindEntryIndex(_timeline, frame); }
    // "MajorsTrune/P07" and the like: the group of the entry's type and its root.
    static std::string GetNodeKey(const TimelineEntry& e);
    // The name of a group's child n, "P00" on.
    static std::string NodeName(int n);

    const std::vector<TimelineEntry>& Timeline() const { return _timeline; }
    int NodeCount() const { return static_cast<int>(_nodes.size()); }
    int LastEntry() const { return _lastIndex; }
    bool Gliding() const { return _gliding; }
    engine::Vector3 GlideTarget() const { return _glideTo; }
    bool ScreenEnlarged() const { return _enlarged; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void LoadTimeline();
    void BuildNodeLookup();
    void MoveFollowerToEntry(const TimelineEntry& e);
    void StopNarrationIfAny();
    void ApplyScreenImage();
    void OnVideoEnded(engine::VideoPlayer*) { Stop(); }
    bool Playing() const { return videoPlayer && videoPlayer->isPlaying(); }

    static inline bool s_onPath = false;
    engine::Vector3 _screenScale{1, 1, 1};
    bool _enlarged = false;
    std::vector<TimelineEntry> _timeline;
    std::unordered_map<std::string, engine::Ref<engine::Transform>> _nodes;
    engine::Vector3 _glideFrom{0, 0, 0}, _glideTo{0, 0, 0};
    float _glideStart = 0;
    bool _gliding = false;
    int _lastIndex = -1;
    bool _wasPlaying = false;
    engine::ListenerId _endListener = 0;
};

// The three buttons of the room's tab: Play, Pause and Stop of the scene's controller.
class HamilMarnetGUI : public engine::Component {
public:
    engine::Ref<engine::ui::Button> btnPlay, btnPause, btnStop;
    void Start() override;
};

}  // namespace museum
