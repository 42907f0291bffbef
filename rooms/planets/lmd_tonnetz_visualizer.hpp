#pragma once
// The Tonnetz song visualiser: plays a song of the data set on the MIDI song player and moves
// a follower (a chord label with an optional top and treble clef) over the target Tonnetz
// copy from chord to chord, by the MIDI clock less the sync offset, each glide starting one
// travel time (`dtMinus`) before its chord sounds (the planet rooms' `AdvanceChordIndex`); the
// last chord stays until the music ends. While `OnPath` is on the visitor's rig glides after
// the follower at its own height; the second (TV) camera follows the song from above.
//
// A song that the MIDI player does not start (its SoundFont still loading, or bytes it cannot
// read) leaves the visualiser idle, with one warning: it never follows a clock that stands
// still. The room's sliders and transport buttons are bound by their names one frame after
// start, so the scene needs no wiring for them.
#include <array>
#include <memory>
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/records/song_records.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/tonnetz_room.hpp"

namespace museum {

class MusicState;

// On the follower: its G-clef child, for whoever wants to reach it.
class TonnetzFollowerRefs : public engine::Component {
public:
    engine::Ref<engine::GameObject> gKeyChild;
};

class LmdTonnetzVisualizer : public engine::Component {
public:
    static inline LmdTonnetzVisualizer* Instance = nullptr;
    static inline bool& OnPath = SongPlayerFlags::tonnetzOnPath;
    static constexpr std::array<const char*, 12> kRootNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                               "F#", "G",  "G#", "A",  "A#", "B"};
    // Index = root for major chords, root + 12 for minor ones; local to the target copy.
    static const std::array<engine::Vector3, 24>& ChordPositions();

    engine::Ref<engine::GameObject> tonnetzFollowerRoot;
    engine::Ref<engine::GameObject> followerTop;
    engine::Ref<engine::GameObject> trebleClef;
    engine::Ref<engine::Transform> playerRig;
    engine::Ref<engine::Transform> secondCamera;
    engine::Ref<engine::Camera> secondCameraComp;
    engine::Vector3 cam2FixedPosition{50, 25, 30};
    engine::Ref<engine::ui::Toggle> toggleFollowerTop, toggleMe, toggleTrebleClef, toggleCam2;
    engine::Vector3 followerOffset{0, 0, 0};
    bool parkOnCmajAtStart = false;
    float moveDuration = 0.5f;
    float followMaxSpeed = 3;
    float dtMinus = 0.5f;
    bool autoBindLiveControls = true;
    bool hideSongList = false;
    engine::Ref<SpawnTonnetz> spawnTonnetz;
    MusicState* musicState = nullptr;   // the shared one when left empty

    // Loads the song's MIDI bytes when needed, then starts it. Run on this component.
    engine::Routine PlaySong(LmdSongData* song);
    void StopPlayback();
    void PauseToggle();

    std::string CurrentChordName() const;
    // Names for chord index -1, +0, +1, +2, +3; empty outside the song and while not playing.
    std::array<std::string, 5> GetChordWindow() const;

    void SetTravelTimeSeconds(float seconds);
    void SetAudioSyncSteps(float steps);
    void SetOnPath(bool on) { OnPath = on; }
    void SetCam2(bool on) { cam2Active_ = on; }
    void SetCam2FromTV(bool on) { cam2Active_ = on; }
    void SetFollowerTop(bool) {}
    void SetTrebleClef(bool) {}

    bool Cam2Active() const { return cam2Active_; }
    engine::Camera* GetSecondCamera() const { return secondCameraComp.get(); }
    float GetSecondCameraHeight() const { return cam2FixedPosition.y + 0.5f; }
    bool GetSongPathBounds(engine::Vector3& centre, float& halfX, float& halfZ) const;
    void AutoCenterSecondCamera();
    void ParkFollowerOnCmaj();

    // World position of a chord on the target copy (the origin for an index outside 0..23).
    engine::Vector3 ChordPosition(int root, const std::string& quality) const;
    static std::string ChordName(const LmdChordEvent& e);

    bool isPlaying() const { return isPlaying_; }
    bool isPaused() const { return isPaused_; }
    bool isMoving() const { return isMoving_; }
    int chordIndex() const { return chordIndex_; }
    float audioSyncSeconds() const { return audioSyncSeconds_; }
    LmdSongData* currentSong() const { return currentSong_.get(); }
    engine::Transform* target() const { return target_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine startLater();
    void startPlayback(LmdSongData* song);
    void fire(int index);
    void bindLiveControls();
    void takeTarget();
    engine::Vector3 localToWorld(const engine::Vector3& local) const;
    void setFollowerText(const std::string& s);
    MusicState* state() const;

    engine::Ref<engine::Transform> target_;
    engine::Ref<engine::TextMesh> label_;
    engine::Vector3 trebleScale_{1, 1, 1};
    std::shared_ptr<LmdSongData> currentSong_;
    int chordIndex_ = 0;
    int lastFiredIndex_ = -1;
    int playRequest_ = 0;   // songs asked for and stops: a song still loading then never starts
    bool isPlaying_ = false, isPaused_ = false, isMoving_ = false;
    float pauseStartedAt_ = 0;
    engine::Vector3 followerStartPos_{}, followerTargetPos_{};
    float moveStartTime_ = 0;
    float audioSyncSeconds_ = 0;
    float songStartTime_ = 0;
    bool cam2Active_ = true;
    bool parkedOnCmaj_ = false;
    engine::Ref<engine::GameObject> hiddenSongList_;
};

}  // namespace museum
