/*
 * Moves a follower from chord to chord of a song in step with the MIDI player's clock. PlaySong
 * waits for the song's bytes and startPlayback sets the clock's zero; Update then turns clock time
 * into a chord index, fire sets up a glide and the rest of Update carries it out, before
 * LateUpdate moves the camera and the visitor's rig after the follower. Firing follows the
 * player's clock but glides run on frame time, so PauseToggle has to shift a glide's start.
 * currentSong_ outlives a stop, so the follower stays on show.
 */
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/lmd_song_panel.hpp"
#include "rooms/planets/midi_song_player.hpp"
#include "rooms/planets/tonnetz_room.hpp"

namespace museum {

using namespace engine;

namespace {

void SetShown(GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

const std::array<Vector3, 24>& LmdTonnetzVisualizer::ChordPositions() {
    // Twelve major chords from C upward, then twelve minor ones in the same order: entry 12, the
    // first of the fourth row, is C minor.
    static const std::array<Vector3, 24> table = {{
        {-0.27f, -0.5f, 0.93f},  {2.24f, -0.5f, -2.651f}, {7.446f, -0.5f, 2.205f}, {2.53f, -0.5f, 2.192f},
        {4.86f, -0.5f, -1.41f},  {-0.14f, -0.5f, -1.491f}, {5.085f, -0.5f, 3.394f}, {7.402f, -0.5f, -0.275f},
        {2.24f, -0.5f, -0.16f},  {-2.765f, -0.5f, -0.265f}, {9.796f, -0.5f, 0.956f}, {5.02f, -0.5f, 1.05f},
        {1.307f, -0.5f, 0.987f}, {3.72f, -0.5f, -2.651f}, {8.662f, -0.5f, 2.24f},  {3.834f, -0.5f, 2.221f},
        {6.34f, -0.5f, -1.41f},  {1.28f, -0.5f, -1.469f}, {6.419f, -0.5f, 3.435f}, {8.728f, -0.5f, -0.202f},
        {3.85f, -0.5f, -0.16f},  {-1.397f, -0.5f, -0.253f}, {11.182f, -0.5f, 0.956f}, {6.37f, -0.5f, 1.05f},
    }};
    return table;
}

// ---------------------------------------------------------------- lifecycle

void LmdTonnetzVisualizer::Awake() {
    Instance = this;
    ui::Toggle* ride = toggleMe.get();
    OnPath = ride && ride->isOn();
    SetShown(tonnetzFollowerRoot.get(), false);
}

void LmdTonnetzVisualizer::Start() {
    // Update scales the clef from this saved size, so the small setting does not shrink it further
    // each frame.
    if (GameObject* clef = trebleClef.get()) trebleScale_ = clef->transform()->localScale();
    if (GameObject* f = tonnetzFollowerRoot.get()) label_ = f->GetComponentInChildren<TextMesh>(true);
    if (!secondCameraComp && secondCamera) secondCameraComp = secondCamera->GetComponent<Camera>();
    StartRoutine(startLater());
}

Routine LmdTonnetzVisualizer::startLater() {
    co_await NextFrame{};
    // Comes before parking, because ParkFollowerOnCmaj places the follower relative to the target.
    takeTarget();
    if (!target_)
        Debug::LogError("[LmdTonnetzVisualizer] SpawnTonnetz not assigned or TargetClone not set.");
    if (parkOnCmajAtStart) ParkFollowerOnCmaj();
    if (autoBindLiveControls) bindLiveControls();
}

void LmdTonnetzVisualizer::OnDestroy() {
    if (isPlaying_ || isPaused_) StopPlayback();
    // A newer visualiser may have taken over Instance in its Awake; that one must stay registered.
    if (Instance == this) Instance = nullptr;
}

void LmdTonnetzVisualizer::takeTarget() {
    if (SpawnTonnetz* s = spawnTonnetz.get())
        if (Transform* t = s->TargetClone()) target_ = t;
}

MusicState* LmdTonnetzVisualizer::state() const { return musicState ? musicState : MusicState::Shared(); }

// ---------------------------------------------------------------- positions and names

Vector3 LmdTonnetzVisualizer::localToWorld(const Vector3& local) const {
    // Until a target is known, positions are taken relative to this component's own object.
    const Transform* frame = target_ ? target_.get() : transform();
    return frame->TransformPoint(local);
}

Vector3 LmdTonnetzVisualizer::ChordPosition(int root, const std::string& quality) const {
    // A minor (root 9) gives 21, and any quality other than "Minor" counts as major. The range
    // check below sees only this sum, so root itself is expected within 0 to 11.
    const int index = root + (quality == "Minor" ? 12 : 0);
    if (index < 0 || index > 23) return Vector3(0);
    // The offset is added before the transform, so it turns and scales with the target.
    return localToWorld(ChordPositions()[static_cast<std::size_t>(index)] + followerOffset);
}

std::string LmdTonnetzVisualizer::ChordName(const LmdChordEvent& e) { return ChordShortName(e); }

std::string LmdTonnetzVisualizer::CurrentChordName() const {
    // A paused song still counts as playing here, so the label keeps its chord during a pause and
    // goes blank on a stop.
    if (!isPlaying_ || !currentSong_) return {};
    const auto& chords = currentSong_->chords;
    if (chordIndex_ < 0 || chordIndex_ >= static_cast<int>(chords.size())) return {};
    return ChordName(chords[static_cast<std::size_t>(chordIndex_)]);
}

std::array<std::string, 5> LmdTonnetzVisualizer::GetChordWindow() const {
    if (!isPlaying_ || !currentSong_) return {};
    return ChordWindowAt(currentSong_->chords, chordIndex_);
}

bool LmdTonnetzVisualizer::GetSongPathBounds(Vector3& centre, float& halfX, float& halfZ) const {
    if (!currentSong_ || currentSong_->chords.empty()) return false;
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (const LmdChordEvent& e : currentSong_->chords) {
        const int index = e.rootNote + (e.quality == "Minor" ? 12 : 0);
        // followerOffset is left out here, unlike in ChordPosition, and a chord outside the table
        // counts as the world origin.
        const Vector3 p = index >= 0 && index < 24 ? localToWorld(ChordPositions()[static_cast<std::size_t>(index)])
                                                   : Vector3(0);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    // With an untransformed target, a song of C major (-0.27, 0.93) and E major (4.86, -1.41)
    // gives centre x 2.295 and z -0.24, halfX 2.565 and halfZ 1.17.
    centre = {(minX + maxX) * 0.5f, 0, (minZ + maxZ) * 0.5f};
    halfX = (maxX - minX) * 0.5f;
    halfZ = (maxZ - minZ) * 0.5f;
    return true;
}

void LmdTonnetzVisualizer::AutoCenterSecondCamera() {
    Vector3 c;
    float hx = 0, hz = 0;
    if (!GetSongPathBounds(c, hx, hz)) return;
    // Only x and z change, so the camera keeps its height. While the camera is following,
    // LateUpdate replaces the position set here and uses the stored one only as its fallback.
    cam2FixedPosition.x = c.x;
    cam2FixedPosition.z = c.z;
    if (Transform* cam = secondCamera.get()) cam->setPosition(cam2FixedPosition);
}

void LmdTonnetzVisualizer::setFollowerText(const std::string& s) {
    if (TextMesh* t = label_.get())
        if (t->text() != s) t->setText(s);
}

void LmdTonnetzVisualizer::ParkFollowerOnCmaj() {
    GameObject* f = tonnetzFollowerRoot.get();
    if (!f) return;
    SetShown(f, true);
    f->transform()->setPosition(ChordPosition(0, "Major"));
    setFollowerText("C");
    isMoving_ = false;
    // Update holds the follower on this spot only as long as no song has been set; startPlayback
    // clears the flag.
    parkedOnCmaj_ = true;
    Debug::Log("[LmdTonnetzVisualizer] Parked follower on Cmaj (Maj00) for followerOffset tuning.");
}

// ---------------------------------------------------------------- playback

Routine LmdTonnetzVisualizer::PlaySong(LmdSongData* song) {
    // Static because PlayWhenLoaded takes the lines by reference and may still read them after
    // this routine has been suspended.
    static const SongFollowerLines lines{"[LmdTonnetzVisualizer] PlaySong: ", "[LmdTonnetzVisualizer] PlaySong: null song.",
                                         "[LmdTonnetzVisualizer] LmdJsonLoader null.", nullptr, nullptr,
                                         "[LmdTonnetzVisualizer] MIDI bytes failed: '"};
    if (!song) Debug::Log(std::string(lines.called) + "null");
    const std::shared_ptr<LmdSongData> held = HoldLoadedSong(song);   // across the wait for the bytes
    // If song A gets number 4 and song B is asked for while A loads, the counter stands at 5 when
    // A's bytes arrive, and A is dropped. StopPlayback raises the counter for the same reason.
    const int request = ++playRequest_;
    co_await PlayWhenLoaded(song, lines, [this, request](LmdSongData* s) {
        if (request == playRequest_) startPlayback(s);   // no song asked for or stop since
    });
}

void LmdTonnetzVisualizer::startPlayback(LmdSongData* song) {
    if (!song || !song->midiLoaded()) {
        Debug::LogWarning("[LmdTonnetzVisualizer] StartPlayback: missing song/bytes.");
        return;
    }
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!player) {
        Debug::LogWarning("[LmdTonnetzVisualizer] MidiSongPlayer null.");
        return;
    }
    DodovuPilotP4D::songStopClicked = true;
    // Looked up again so that ChordPosition below works on the current copy, not one remembered
    // from the start of the scene.
    takeTarget();
    GameObject* follower = tonnetzFollowerRoot.get();
    std::string firstPos = "n/a";
    if (!song->chords.empty()) {
        const Vector3 p = ChordPosition(song->chords.front().rootNote, song->chords.front().quality);
        firstPos = ToString(p, "F2");
        if (follower) {
            follower->transform()->setPosition(p);
            followerTargetPos_ = p;
        }
    }
    isMoving_ = false;
    currentSong_ = HoldLoadedSong(song);
    parkedOnCmaj_ = false;
    // Index 0 against a last fired index of -1 makes the next Update fire the first chord too. The
    // follower already stands there, so that glide goes nowhere.
    chordIndex_ = 0;
    lastFiredIndex_ = -1;
    // Both values are set together: firing early by the same time that the glide takes is what
    // brings the follower in on the chord. A song without a positive travel time keeps the present
    // setting.
    if (song->ttgo > 0) dtMinus = moveDuration = song->ttgo;
    // Milliseconds to seconds, so 250 becomes 0.25; the marker for a missing offset counts as
    // none.
    audioSyncSeconds_ = song->audioSyncMs == kNoAudioSync ? 0.0f : song->audioSyncMs / 1000.0f;

    // A player that starts nothing (SoundFont not ready, unreadable bytes) keeps its clock at
    // 0: following it would hold the follower on the first chord for ever.
    if (!player->LoadAndPlay(song->midiBytes)) {
        // currentSong_ stays set, so the follower remains visible on the first chord with an empty
        // label.
        isPlaying_ = isPaused_ = false;
        Debug::LogWarning("[LmdTonnetzVisualizer] StartPlayback: '" + song->folderName +
                          "' did not start on the MIDI player; staying idle.");
        return;
    }
    // Read after LoadAndPlay, so it is the new song's clock. With a clock of 0 and an offset of
    // 0.25 the start is -0.25; at clock 2.0 song time is then 2.25, so a positive offset makes
    // chords fire earlier.
    songStartTime_ = player->CurrentTime() - audioSyncSeconds_;
    isPlaying_ = true;
    isPaused_ = false;
    if (MusicState* ms = state()) ms->isMidiDrivingAnimation = true;
    Debug::Log(Format("[LmdTonnetzVisualizer] StartPlayback: '{0}', {1} chords; ", song->folderName, song->chords.size()) +
               Format("applied ttgo={0:F3}s, audioSync={1:F3}s; ", dtMinus, audioSyncSeconds_) + "target='" +
               (target_ ? target_->name() : std::string("NULL")) + "', firstChordPos=" + firstPos + ".");
}

void LmdTonnetzVisualizer::StopPlayback() {
    ++playRequest_;
    isPlaying_ = isMoving_ = isPaused_ = false;
    chordIndex_ = 0;
    lastFiredIndex_ = -1;
    if (MusicState* ms = state()) ms->isMidiDrivingAnimation = false;
    if (MidiSongPlayer* player = MidiSongPlayer::Instance()) player->Stop();
}

void LmdTonnetzVisualizer::PauseToggle() {
    MidiSongPlayer* player = MidiSongPlayer::Instance();
    if (!player) return;
    // The player's own state decides, not isPaused_, so a pause made elsewhere is also lifted by
    // this call.
    if (player->IsPaused()) {
        player->UnPause();
        if (isPaused_) {
            isPaused_ = false;
            // The glide's start moves on by the length of the pause. Started at 10.0, paused at
            // 10.2 and resumed at 15.2, it now counts from 15.0 and goes on from 0.2 seconds in.
            moveStartTime_ += Time::time() - pauseStartedAt_;
        }
    } else {
        player->Pause();
        isPaused_ = true;
        pauseStartedAt_ = Time::time();
    }
}

void LmdTonnetzVisualizer::SetTravelTimeSeconds(float seconds) {
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(seconds > 0)) return;
    moveDuration = dtMinus = seconds;
}

void LmdTonnetzVisualizer::SetAudioSyncSteps(float steps) {
    const float next = steps * 0.25f;
    // Shifts song time by the change alone, without restarting: going from 0.25 to 4 steps (1.0)
    // moves the start back 0.75, so song time jumps ahead by 0.75. After a decrease the follower
    // waits on its chord, since the index does not go back.
    songStartTime_ -= next - audioSyncSeconds_;
    audioSyncSeconds_ = next;
}

void LmdTonnetzVisualizer::fire(int index) {
    if (!currentSong_ || index < 0 || index >= static_cast<int>(currentSong_->chords.size())) return;
    GameObject* f = tonnetzFollowerRoot.get();
    if (!f) return;
    const LmdChordEvent& e = currentSong_->chords[static_cast<std::size_t>(index)];
    // The glide starts from wherever the follower is now, so a chord that fires during an earlier
    // glide bends the path without a jump.
    followerStartPos_ = f->transform()->position();
    followerTargetPos_ = ChordPosition(e.rootNote, e.quality);
    moveStartTime_ = Time::time();
    isMoving_ = true;
    Debug::Log(Format("[LmdTonnetzVisualizer] Chord {0}: {1}/{2} → {3}", index, e.rootNote, e.quality,
                      ToString(followerTargetPos_, "F2")));
}

// ---------------------------------------------------------------- frames

void LmdTonnetzVisualizer::Update() {
    // Repeated each frame, so the list is hidden again if something else shows it.
    if (hideSongList)
        if (GameObject* list = hiddenSongList_.get()) SetShown(list, false);
    GameObject* f = tonnetzFollowerRoot.get();
    if (parkedOnCmaj_ && !currentSong_) {
        if (f) {
            SetShown(f, true);
            // Set again each frame, so a change to followerOffset shows at once.
            f->transform()->setPosition(ChordPosition(0, "Major"));
        }
        setFollowerText("C");
        return;
    }
    SetShown(f, static_cast<bool>(currentSong_));
    if (!currentSong_) return;

    const bool top = toggleFollowerTop && toggleFollowerTop->isOn();
    SetShown(followerTop.get(), top);
    if (GameObject* clef = trebleClef.get()) {
        const bool shown = toggleTrebleClef && toggleTrebleClef->isOn();
        SetShown(clef, shown);
        const bool small = shown && toggleCam2 && toggleCam2->isOn() && OnPath;
        clef->transform()->setLocalScale(small ? trebleScale_ * 0.2f : trebleScale_);
    }

    if (isPlaying_ && !isPaused_) {
        const auto& chords = currentSong_->chords;
        // Has to be ruled out first: with no chords the last index would be -1, and index 0 would
        // pass as beyond it.
        if (chords.empty()) {
            Debug::LogWarning("[LmdTonnetzVisualizer] No chord data, stopping.");
            StopPlayback();
        } else {
            MidiSongPlayer* player = MidiSongPlayer::Instance();
            const float t = (player ? player->CurrentTime() : 0.0f) - songStartTime_;
            // With chords at 0, 2 and 4 seconds and a travel time of 0.5, the index becomes 1 once
            // t passes 1.5 and the glide ends near 2.0. If one frame passes several chords, only
            // the latest is fired.
            chordIndex_ = AdvanceChordIndex(chords, chordIndex_, t, dtMinus);
            if (chordIndex_ != lastFiredIndex_) {
                fire(chordIndex_);
                lastFiredIndex_ = chordIndex_;
            }
            // The last chord stays until the music ends.
            if (chordIndex_ >= static_cast<int>(chords.size()) - 1 &&
                (!player || (!player->IsPlaying() && !player->IsPaused())))
                StopPlayback();
        }
    }

    if (isMoving_ && !isPaused_ && f) {
        // Clamping makes the last step land exactly on the target, and a duration of zero or less
        // jumps there directly.
        const float k = moveDuration > 0 ? Mathf::Clamp01((Time::time() - moveStartTime_) / moveDuration) : 1.0f;
        f->transform()->setPosition(followerStartPos_ + (followerTargetPos_ - followerStartPos_) * k);
        if (k >= 1) isMoving_ = false;
    }
    setFollowerText(CurrentChordName());
}

void LmdTonnetzVisualizer::LateUpdate() {
    GameObject* f = tonnetzFollowerRoot.get();
    Transform* rig = playerRig.get();
    if (Transform* cam = secondCamera.get()) {
        Vector3 from = cam2FixedPosition;
        if (cam2Active_) {
            // The camera follows the song while it plays and the visitor otherwise; its height
            // stays that of cam2FixedPosition in either case.
            if (currentSong_ && isPlaying_ && f) from = f->transform()->position();
            else if (rig) from = rig->position();
        }
        cam->setPosition({from.x, cam2FixedPosition.y, from.z});
    }
    if (currentSong_ && OnPath && rig && f) {
        const Vector3 here = rig->position();
        const Vector3 to{f->transform()->position().x, here.y, f->transform()->position().z};
        const Vector3 d = to - here;
        const float dist = std::sqrt(d.x * d.x + d.z * d.z);
        const float step = followMaxSpeed * Time::deltaTime();
        // At speed 3 and a frame of 0.02 seconds the step is 0.06, so a rig 3 units away covers 2%
        // of the gap. Within one step it lands on the follower's spot, which also avoids dividing
        // by a zero distance.
        rig->setPosition(dist <= step || dist <= 0 ? to : here + d * (step / dist));
    }
}

// ---------------------------------------------------------------- live controls

void LmdTonnetzVisualizer::bindLiveControls() {
    int bound = 0;
    for (ui::Slider* s : FindObjectsOfType<ui::Slider>(true)) {
        const std::string n = Str::ToLower(s->gameObject()->name());
        const char* method = nullptr;
        void (LmdTonnetzVisualizer::*call)(float) = nullptr;
        // Tested first, so a slider whose name holds both "sync" and "ttgo" controls the offset.
        if (n.find("sync") != std::string::npos) {
            method = "SetAudioSyncSteps", call = &LmdTonnetzVisualizer::SetAudioSyncSteps;
        } else if (n.find("ttgo") != std::string::npos || n.find("timetogo") != std::string::npos ||
                   n.find("traveltime") != std::string::npos) {
            method = "SetTravelTimeSeconds", call = &LmdTonnetzVisualizer::SetTravelTimeSeconds;
        }
        if (!method) continue;
        // A slider already wired to this method is left alone, so one change does not call it
        // twice.
        bool already = false;
        for (int i = 0; i < s->onValueChanged.GetPersistentEventCount(); ++i)
            already |= s->onValueChanged.GetPersistentTarget(i) == this &&
                       s->onValueChanged.GetPersistentMethodName(i) == method;
        if (!already) s->onValueChanged.AddPersistentListener(this, method, call);
        // Counts sliders that were wired before as well, so the message below appears only when no
        // name matched.
        ++bound;
        if (call == &LmdTonnetzVisualizer::SetAudioSyncSteps)
            Debug::Log("[LmdTonnetzVisualizer] Auto-wired Sync slider '" + s->gameObject()->name() + "' -> SetAudioSyncSteps.");
        else
            Debug::Log("[LmdTonnetzVisualizer] Auto-wired ttGo slider '" + s->gameObject()->name() +
                       "' -> SetTravelTimeSeconds.");
    }
    if (bound == 0)
        Debug::Log("[LmdTonnetzVisualizer] Auto-bind: no Sync/ttGo sliders found by name (name a ttGo slider 'ttGo' to "
                   "auto-wire it).");

    LmdTonnetzGUI* panel = FindObjectOfType<LmdTonnetzGUI>(true);
    if (panel) {
        // The click handlers hold this reference and test it on each click, as the panel may be
        // gone by then.
        Ref<LmdTonnetzGUI> p(panel);
        for (ui::Button* b : FindObjectsOfType<ui::Button>(true)) {
            // Buttons with a wired target keep it; a second handler would act twice on one click.
            if (b->onClick.HasPersistentTarget()) continue;
            const std::string n = Str::ToLower(b->gameObject()->name());
            if (n == "buttonload") {
                b->onClick.AddListener([p] { if (p) p->OnPlayPauseClicked(); });
                Debug::Log("[LmdTonnetzVisualizer] Auto-wired ButtonLoad -> LmdTonnetzGUI.OnPlayPauseClicked.");
            } else if (n == "buttonstop") {
                b->onClick.AddListener([p] { if (p) p->OnStopClicked(); });
                Debug::Log("[LmdTonnetzVisualizer] Auto-wired ButtonStop -> LmdTonnetzGUI.OnStopClicked.");
            } else if (n == "buttonpause") {
                b->onClick.AddListener([p] { if (p) p->OnPauseClicked(); });
                Debug::Log("[LmdTonnetzVisualizer] Auto-wired ButtonPause -> LmdTonnetzGUI.OnPauseClicked.");
            }
        }
        panel->OnFilterSongs();
    }
    if (hideSongList && panel && panel->listVerticalLMD) {
        // Remembered for Update, which keeps the list hidden from then on.
        hiddenSongList_ = panel->listVerticalLMD;
        SetShown(hiddenSongList_.get(), false);
        Debug::Log("[LmdTonnetzVisualizer] Hid LMD song list (Tonnetz demonstrator mode).");
    }
}

}  // namespace museum
