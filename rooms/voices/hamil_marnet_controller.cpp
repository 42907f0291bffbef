/*
 * Plays the room's video and turns its clock into follower movement. Start loads the timeline and
 * caches the chord nodes. Update then polls the player, looks up the entry for the current time
 * and glides the follower to that entry's node, and LateUpdate places the rig by the follower's
 * new position. _lastIndex ties these together: a glide starts only when the looked-up entry
 * differs from it, and Play and Stop reset it. The end of the video goes through Stop, as the
 * button does.
 */
#include "rooms/voices/hamil_marnet_controller.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/xr/xr.hpp"
#include "services/music/back_loop_manager.hpp"

namespace museum {

using namespace engine;

namespace {

constexpr const char* kBrightness = "_Brightness";
constexpr const char* kContrast = "_Contrast";
constexpr const char* kSaturation = "_Saturation";

// Any type other than "Min" and "Aug" falls through to the major group.
const char* GroupOf(const std::string& type) {
    if (type == "Min") return HamilMarnetController::k_Minors;
    if (type == "Aug") return HamilMarnetController::k_Augmented;
    return HamilMarnetController::k_Majors;
}

}  // namespace

// Two digits with a leading zero: 7 gives "P07". The buffer holds even the longest int with its
// sign.
std::string HamilMarnetController::NodeName(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "P%02d", n);
    return buf;
}

// BuildNodeLookup stores its nodes under the same form of key, so the two must change together.
// Type "Min" with root 4 gives "MinorsTrune/P04".
std::string HamilMarnetController::GetNodeKey(const TimelineEntry& e) {
    return std::string(GroupOf(e.type)) + "/" + NodeName(e.root);
}

int FindEntryIndex(const std::vector<TimelineEntry>& entries, int frame) {
    if (entries.empty()) return -1;
    int lo = 0, hi = static_cast<int>(entries.size()) - 1;
    // Entries before lo start at or before the frame, entries after hi start later. With starts 0,
    // 50, 100 and frame 60, mid 1 fits and lo becomes 2; entry 2 starts too late, so the result is
    // 1.
    for (;;) {
        const int mid = lo + (hi - lo) / 2;
        if (frame < entries[mid].startFrame) {
            // Nothing is left between lo and mid, so the answer is the entry before lo, or -1 when
            // lo is 0.
            if (lo >= mid) return lo - 1;
            hi = mid - 1;
        } else {
            // The search goes on to the right even on an exact match, which is why the last of
            // equal start frames wins.
            if (mid >= hi) return mid;
            lo = mid + 1;
        }
    }
}

TimelineRead ReadTimeline(std::string_view text) {
    TimelineRead out;
    // The text is a bare array of entries, read as the wrapper's one field.
    std::optional<Json::Value> json = Json::Parse(text, &out.detail);
    if (!json || !json->is_array()) {
        out.error = TimelineRead::Error::NotAnArray;
        return out;
    }
    TimelineWrapper wrapper;
    if (!Json::Overlay(Json::Value{{"items", std::move(*json)}}, wrapper, &out.detail)) {
        out.error = TimelineRead::Error::BadEntry;
        return out;
    }
    // An empty array is valid JSON, so it has an error of its own.
    if (wrapper.items.empty()) {
        out.error = TimelineRead::Error::Empty;
        return out;
    }
    // The lookup is a binary search: a timeline edited out of order is put in order here.
    const auto byStart = [](const TimelineEntry& a, const TimelineEntry& b) { return a.startFrame < b.startFrame; };
    // Stable, so entries with equal start frames keep the order of the text, and the later one is
    // the one the lookup finds.
    if (!std::is_sorted(wrapper.items.begin(), wrapper.items.end(), byStart)) {
        std::stable_sort(wrapper.items.begin(), wrapper.items.end(), byStart);
        out.wasOutOfOrder = true;
    }
    out.items = std::move(wrapper.items);
    return out;
}

void HamilMarnetController::Awake() {
    s_onPath = false;
    if (tglFollower) tglFollower->SetOn(false, false);
    if (tglOnStrip) tglOnStrip->SetOn(false, false);
    if (GameObject* f = followerRoot.get()) {
        f->SetActive(false);
        f->transform()->setLocalScale(Vector3(followerSize));
    }
    // Taken before Play can enlarge the screen: Play multiplies this saved size and Stop returns
    // to it.
    if (tvScreen) _screenScale = tvScreen->transform()->localScale();
}

void HamilMarnetController::Start() {
    if (renderTexture && videoPlayer) {
        videoPlayer->renderMode = VideoRenderMode::RenderTexture;
        videoPlayer->targetTexture = renderTexture;
    }
    if (Renderer* screen = tvScreen.get()) {
        if (auto m = screen->material()) m->setMainTexture(renderTexture);
        ApplyScreenImage();
        // Hidden until Update sees the video playing.
        if (hideTvWhenStopped) screen->setEnabled(false);
    }
    LoadTimeline();
    BuildNodeLookup();
    // The listener captures this object, so its id is kept for OnDestroy to remove it.
    if (VideoPlayer* vp = videoPlayer.get()) _endListener = vp->loopPointReached.add([this](VideoPlayer* p) { OnVideoEnded(p); });
}

void HamilMarnetController::OnDestroy() {
    // The flag is static and outlives this object. Left on, it would still report a locked rig
    // after the controller is gone. The music state is shared too and is cleared for the same
    // reason.
    s_onPath = false;
    if (MusicState* s = musicState.get()) s->isVideoDrivingAnimation = false;
    if (VideoPlayer* vp = videoPlayer.get(); vp && _endListener) vp->loopPointReached.remove(_endListener);
    _endListener = 0;
}

void HamilMarnetController::LoadTimeline() {
    // Cleared first, so each failure below returns with an empty timeline, and Update then starts
    // no glide.
    _timeline.clear();
    std::optional<std::string> text = timelineAsset;
    if (!text) text = Resources::LoadText(k_TimelineResource);
    if (!text) {
        Debug::LogError(std::string("[HamilMarnetController] Timeline file not found at Resources/") + k_TimelineResource,
                        this);
        return;
    }
    TimelineRead read = ReadTimeline(*text);
    // Ends the log line with a full stop, or with a colon and the reader's reason.
    const std::string because = read.detail.empty() ? std::string(".") : ": " + read.detail;
    switch (read.error) {
        case TimelineRead::Error::NotAnArray:
            Debug::LogError("[HamilMarnetController] timeline.json is not a JSON array of entries" + because, this);
            return;
        case TimelineRead::Error::BadEntry:
            Debug::LogError("[HamilMarnetController] timeline.json has an entry that cannot be read" + because, this);
            return;
        case TimelineRead::Error::Empty:
            Debug::LogError("[HamilMarnetController] timeline.json parsed to empty array.", this);
            return;
        case TimelineRead::Error::None: break;
    }
    if (read.wasOutOfOrder)
        Debug::LogWarning("[HamilMarnetController] Timeline entries were not in ascending startFrame order; sorted them.",
                          this);
    _timeline = std::move(read.items);
    Debug::Log(Format("[HamilMarnetController] Loaded {0} timeline entries.", _timeline.size()), this);
}

void HamilMarnetController::BuildNodeLookup() {
    _nodes.clear();
    _nodes.reserve(28);
    // 12 + 12 + 4 make the 28 nodes. A missing parent or child is logged and skipped, and the rest
    // stay usable.
    const std::pair<const char*, int> groups[] = {{k_Majors, 12}, {k_Minors, 12}, {k_Augmented, 4}};
    for (const auto& [parentName, count] : groups) {
        GameObject* parent = GameObject::Find(parentName);
        if (!parent) {
            Debug::LogWarning(std::string("[HamilMarnetController] Parent GO not found: '") + parentName +
                                  "'. Check scene hierarchy \u2014 names are case-sensitive.",
                              this);
            continue;
        }
        for (int n = 0; n < count; ++n) {
            const std::string child = NodeName(n);
            Transform* t = parent->transform()->Find(child);
            if (!t) {
                Debug::LogWarning("[HamilMarnetController] Child '" + child + "' not found under '" + parentName + "'.",
                                  this);
                continue;
            }
            _nodes[std::string(parentName) + "/" + child] = t;
        }
    }
    Debug::Log(Format("[HamilMarnetController] Node lookup built: {0}/28 nodes found.", _nodes.size()), this);
}

void HamilMarnetController::MoveFollowerToEntry(const TimelineEntry& e) {
    GameObject* follower = followerRoot.get();
    if (!follower || _nodes.empty()) return;
    const std::string key = GetNodeKey(e);
    auto it = _nodes.find(key);
    // Update has already recorded the entry as the last one, so a missing node is logged when its
    // entry comes up, not on every frame, and the follower stays on its course.
    if (it == _nodes.end() || !it->second) {
        Debug::LogWarning("[HamilMarnetController] Node not found in cache: '" + key + "'", this);
        return;
    }
    // Starts from where the follower is now, not from the last target, so a chord change in the
    // middle of a glide causes no jump. The node's position is read once; a node that moves later
    // is not tracked.
    _glideFrom = follower->transform()->position();
    _glideTo = it->second->position();
    _glideStart = Time::time();
    _gliding = true;
    Debug::Log(Format("[HamilMarnetController] Move -> {0} (frame {1}, {2})", key, e.startFrame, e.chord), this);
}

void HamilMarnetController::Update() {
    const bool playing = Playing();
    Renderer* screen = tvScreen.get();
    if (screen && hideTvWhenStopped && screen->enabled() != playing) screen->setEnabled(playing);

    const bool followerOn = tglFollower && tglFollower->IsOn;
    const bool stripOn = tglOnStrip && tglOnStrip->IsOn;
    if (GameObject* f = followerRoot.get()) {
        const bool show = playing && followerOn && !stripOn;
        if (f->activeSelf() != show) f->SetActive(show);
    }
    // Rewritten from the switch every frame, so a value given through SetOnPath lasts only until
    // the next Update.
    s_onPath = stripOn;

    // Acts on the change alone. A pause counts as an end of playing, so resuming turns the
    // follower switch on and stops the narration again.
    if (playing != _wasPlaying) {
        _wasPlaying = playing;
        if (MusicState* s = musicState.get()) s->isVideoDrivingAnimation = playing;
        if (playing) {
            if (tglFollower) tglFollower->SetOn(true, true);
            StopNarrationIfAny();
        }
    }

    // The strip switch alone is enough: the follower is hidden then, but it must keep moving
    // because the rig is placed by it.
    if (((tglFollower && tglFollower->IsOn) || s_onPath) && playing && !_timeline.empty()) {
        // At 9.9 s with 250 ms ahead, 10.15 s times 25 is 253.75, so frame 253 is looked up.
        const double ahead = videoPlayer->time() + anticipationMs / 1000.0;
        const int frame = static_cast<int>(ahead * k_TimelineFps);
        const int index = FindEntryIndex(frame);
        if (index >= 0 && index != _lastIndex) {
            _lastIndex = index;
            MoveFollowerToEntry(_timeline[index]);
        }
    }

    if (_gliding && followerRoot) {
        // The share of the glide that has passed: 0.2 s into a 0.5 s glide gives 0.4. The clamp
        // makes a late frame end exactly on the target.
        const float t = Mathf::Clamp01((Time::time() - _glideStart) / moveDuration);
        followerRoot->transform()->setPosition(_glideFrom + (_glideTo - _glideFrom) * t);
        if (t >= 1) _gliding = false;
    }
}

// Runs in the late step so that Update has already moved the follower; read earlier, its position
// could be a frame old.
void HamilMarnetController::LateUpdate() {
    Transform* rig = playerRig.get();
    if (!rig || !followerRoot || !s_onPath) return;
    const Vector3 f = followerRoot->transform()->position();
    float x = f.x, z = f.z;
    // In a headset the head stands over the follower: its offset from the rig's root, as the
    // headset's tracking places the camera.
    if (xr::XRSettings::enabled())
        if (Camera* cam = Camera::main()) {
            // With the rig at x 1.0 and the head at 1.3, a follower at x 5 puts the rig at 4.7 and
            // so the head at 5. The height is left to the rig.
            const Vector3 head = cam->transform()->position() - rig->position();
            x -= head.x;
            z -= head.z;
        }
    rig->setPosition({x, rig->position().y, z});
}

void HamilMarnetController::Play() {
    if (!videoPlayer) {
        Debug::LogWarning("[HamilMarnetController] VideoPlayer not assigned.", this);
        return;
    }
    // Forgets the last entry, so the current one starts a glide even if it was also the last one
    // before.
    _lastIndex = -1;
    if (BackLoopManager* loops = BackLoopManager::Instance()) loops->StopLoop();
    StopNarrationIfAny();
    videoPlayer->Play();
    // Scaled from the saved size and only once until Stop, so repeated presses do not make the
    // screen grow further.
    if (Renderer* screen = tvScreen.get(); screen && !_enlarged &&
                                           !Mathf::Approximately(playingScreenScaleMultiplier, 1.0f)) {
        screen->transform()->setLocalScale(_screenScale * playingScreenScaleMultiplier);
        _enlarged = true;
    }
    Debug::Log("[HamilMarnetController] Play", this);
}

// Resumes through the player directly, so the last entry is kept and the screen's size is not
// touched.
void HamilMarnetController::Pause() {
    VideoPlayer* vp = videoPlayer.get();
    if (!vp) return;
    if (vp->isPlaying()) vp->Pause();
    else vp->Play();
}

void HamilMarnetController::Stop() {
    VideoPlayer* vp = videoPlayer.get();
    if (!vp) return;
    vp->Stop();
    _lastIndex = -1;
    _gliding = false;
    s_onPath = false;
    if (tglFollower) tglFollower->SetOn(false, false);
    if (tglOnStrip) tglOnStrip->SetOn(false, false);
    if (followerRoot) followerRoot->SetActive(false);
    Renderer* screen = tvScreen.get();
    if (screen && hideTvWhenStopped) screen->setEnabled(false);
    if (screen && _enlarged) {
        screen->transform()->setLocalScale(_screenScale);
        _enlarged = false;
    }
    // Set here along with the music flag, so the next Update finds no change from playing to
    // stopped left to handle.
    _wasPlaying = false;
    if (MusicState* s = musicState.get()) s->isVideoDrivingAnimation = false;
    Debug::Log("[HamilMarnetController] Stop", this);
}

void HamilMarnetController::StopNarrationIfAny() {
    // Searched for only while the reference is empty; a controller once found is reused.
    if (!narration) narration = FindObjectOfType<ZelM::Manual::ManualAudioController>(true);
    if (narration) narration->StopNarration();
}

void HamilMarnetController::ApplyScreenImage() {
    Renderer* screen = tvScreen.get();
    if (!screen) return;
    auto m = screen->material();
    if (!m) return;
    // A property is set only if the material has it. Start is the one caller, so later changes to
    // these fields do not reach the screen by themselves.
    if (m->HasProperty(kBrightness)) m->SetFloat(kBrightness, screenBrightness);
    if (m->HasProperty(kContrast)) m->SetFloat(kContrast, screenContrast);
    if (m->HasProperty(kSaturation)) m->SetFloat(kSaturation, screenSaturation);
}

void HamilMarnetGUI::Start() {
    auto* controller = FindObjectOfType<HamilMarnetController>();
    if (!controller) {
        Debug::LogError("[HamilMarnetGUI] HamilMarnetController not found in scene.", this);
        return;
    }
    // The listeners hold this reference by value and test it at each click, so a button does
    // nothing once the controller is gone.
    Ref<HamilMarnetController> c = controller;
    if (btnPlay) btnPlay->onClick.AddListener([c] { if (c) c->Play(); });
    if (btnPause) btnPause->onClick.AddListener([c] { if (c) c->Pause(); });
    if (btnStop) btnStop->onClick.AddListener([c] { if (c) c->Stop(); });
}

}  // namespace museum
