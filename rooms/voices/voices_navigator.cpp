/*
 * Keeps a current chord index, a gliding marker and four voice slots in step. A move comes in
 * through BeginJourneyTo, which starts the glide and leaves the chord to be struck on arrival, or
 * through GoToChord, which starts the glide and sounds the chord at once. Both go through
 * StartGlide; Update then carries the marker along and finishes what is pending. Slots queued by
 * SetNextSlotPitches are used once, by GoToChord or by an arrival in Update, whichever comes
 * first.
 */
#include "rooms/voices/voices_navigator.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "rooms/voices/voices_autopilot.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using namespace engine;

namespace {

// The remainder of a negative int is not positive in C++, so 12 is added before the second
// remainder: -1 gives 11.
int Mod12(int v) { return ((v % 12) + 12) % 12; }

const char* const kRootNames[] = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};

bool Valid(int index) { return index >= 0 && index < VoicesNavigator::k_ChordCount; }

}  // namespace

// Index 21 gives r = 9 and a third of 3, so the row is {9, 0, 4, 9}. An index outside the table
// gives four zeros.
std::array<int, 4> VoicesNavigator::GetPitchClasses(int index) {
    if (!Valid(index)) return {0, 0, 0, 0};
    const int r = index % 12;
    const int third = index < 12 ? 4 : 3;
    return {r, Mod12(r + third), Mod12(r + 7), r};
}

std::string VoicesNavigator::ChordName(int index) {
    if (!Valid(index)) return "";
    return std::string(kRootNames[index % 12]) + (index < 12 ? "" : "m");
}

// The remainders of a root by 3 and by 4 together fix it among the twelve, so no two chords of one
// mode share a place. Index 7 takes majorXY[1] and majorZ[3]: (-17.5, 15, 20).
Vector3 VoicesNavigator::LocalPosition(int index) {
    if (!Valid(index)) return {0, 0, 0};
    static const Vector2 majorXY[] = {{-13.75f, 11.25f}, {-17.5f, 15}, {-13.75f, 18.75f}};
    static const Vector2 minorXY[] = {{-12.5f, 15}, {-16.25f, 11.25f}, {-16.25f, 18.75f}};
    static const float majorZ[] = {12.5f, 5, 27.5f, 20};
    static const float minorZ[] = {10, 2.5f, 25, 17.5f};
    const int r = index % 12;
    const bool major = index < 12;
    const Vector2 xy = major ? majorXY[r % 3] : minorXY[r % 3];
    return {xy.x, xy.y, major ? majorZ[r % 4] : minorZ[r % 4]};
}

Vector3 VoicesNavigator::WorldPosition(int index) const {
    if (!Valid(index)) return {0, 0, 0};
    const Transform* space = varnowRoot ? varnowRoot.get() : transform();
    return space->TransformPoint(LocalPosition(index));
}

int VoicesNavigator::CommonTones(int a, int b) {
    if (!Valid(a) || !Valid(b)) return 0;
    const auto pa = GetPitchClasses(a), pb = GetPitchClasses(b);
    int n = 0;
    // The fourth voice repeats the root and would count it twice, so it is left out. Chords 0 and
    // 21 share 0 and 4, giving 2.
    for (int i = 0; i < 3; ++i)
        if (std::find(pb.begin(), pb.begin() + 3, pa[i]) != pb.begin() + 3) ++n;
    return n;
}

std::array<int, 4> VoicesNavigator::ComputeSlotUpdate(std::span<const int> currentSlots, std::span<const int> targetPCs,
                                                      bool& isReset) {
    std::array<int, 4> cur{}, target{};
    for (int i = 0; i < 4; ++i) {
        cur[i] = i < static_cast<int>(currentSlots.size()) ? Mod12(currentSlots[i]) : 0;
        target[i] = i < static_cast<int>(targetPCs.size()) ? Mod12(targetPCs[i]) : 0;
    }
    // Each side's entries matched, in order, with the first unmatched equal entry of the other.
    auto unmatched = [](const std::array<int, 4>& a, const std::array<int, 4>& b, int& first) {
        // Marks the entries of b already taken, so a doubled pitch class has to be matched twice:
        // two 0s against a single 0 leave one over.
        std::array<bool, 4> used{};
        int count = 0;
        first = -1;
        for (int x : a) {
            bool found = false;
            for (int j = 0; j < 4; ++j)
                if (!used[j] && b[j] == x) {
                    used[j] = found = true;
                    break;
                }
            if (!found) {
                if (count++ == 0) first = x;
            }
        }
        return count;
    };
    int departing = -1, arriving = -1;
    const int left = unmatched(cur, target, departing);
    unmatched(target, cur, arriving);
    // Both sides hold four entries, so the same number stays unmatched on each. From {0, 0, 4, 7}
    // to chord 12, {0, 3, 7, 0}, only 4 departs and 3 arrives, giving {0, 0, 3, 7}. Two or more
    // departures, or none at all, fall through to the reset.
    if (left == 1 && departing >= 0 && arriving >= 0) {
        isReset = false;
        std::array<int, 4> out = cur;
        *std::find(out.begin(), out.end(), departing) = arriving;
        return out;
    }
    isReset = true;
    std::sort(target.begin(), target.end());
    return target;
}

void VoicesNavigator::Awake() {
    if (Instance && Instance != this) {
        Destroy(this);
        return;
    }
    Instance = this;
}

void VoicesNavigator::Start() {
    _currentMoveDuration = moveDuration;
    if (GameObject* f = voicesFollowerRoot.get()) _textChordFollower = f->GetComponentInChildren<ui::TextBase>(true);
    _autopilot = FindObjectOfType<IJourneyAnnouncer>();
    if (IJourneyAnnouncer* a = _autopilot.get()) a->JourneyAnnouncement().add(this, &VoicesNavigator::BeginJourneyTo);
    _currentSlotPitches = GetPitchClasses(_currentChordIndex);
    std::sort(_currentSlotPitches.begin(), _currentSlotPitches.end());
    // The marker waits at the current chord.
    if (GameObject* f = voicesFollowerRoot.get()) f->transform()->setPosition(WorldPosition(_currentChordIndex));
}

void VoicesNavigator::OnDestroy() {
    if (IJourneyAnnouncer* a = _autopilot.get()) a->JourneyAnnouncement().remove(this, &VoicesNavigator::BeginJourneyTo);
    // A duplicate that Awake turned away also gets here, and must not clear the surviving
    // instance.
    if (Instance == this) Instance = nullptr;
}

void VoicesNavigator::StartGlide(int index) {
    _currentChordIndex = index;
    const Vector3 target = WorldPosition(index);
    // A glide started during another begins where that one was going.
    if (_isMoving) _followerStartPos = _followerTargetPos;
    else if (GameObject* f = voicesFollowerRoot.get()) _followerStartPos = f->transform()->position();
    else _followerStartPos = target;
    // Written only after the branch above has read the old target as the new start.
    _followerTargetPos = target;
    _moveStartTime = Time::time();
    _isMoving = true;
}

void VoicesNavigator::BeginJourneyTo(int chordIndex, float durationSecs) {
    if (!Valid(chordIndex)) return;
    _pendingChordOnArrival = chordIndex;
    _currentMoveDuration = durationSecs;
    StartGlide(chordIndex);
}

void VoicesNavigator::Sound(bool reset) {
    ShepardTonePlayer* player = ShepardTonePlayer::Instance.get();
    if (!player) return;
    if (reset) player->PlayChordReset(_currentSlotPitches);
    else player->PlayChordWithVoiceLeading(_currentSlotPitches);
}

void VoicesNavigator::GoToChord(int index) {
    if (!Valid(index)) return;
    // Cancels the strike that BeginJourneyTo left for the arrival; otherwise Update could sound
    // the chord a second time.
    _pendingChordOnArrival = -1;
    _currentMoveDuration = moveDuration;
    StartGlide(index);
    bool reset = false;
    // Queued slots win over computed ones, and clearing the flag keeps the arrival from playing
    // them again.
    if (_hasPending) {
        _currentSlotPitches = _pendingSlotPitches;
        reset = _pendingIsReset;
        _hasPending = false;
        _pendingIsReset = false;
    } else {
        _currentSlotPitches = ComputeSlotUpdate(_currentSlotPitches, GetPitchClasses(index), reset);
    }
    Sound(reset);
}

void VoicesNavigator::SetNextSlotPitches(std::span<const int> slots, bool isReset) {
    // An empty span cancels the queue; one shorter than four is padded with 0.
    _hasPending = !slots.empty();
    for (int i = 0; i < 4; ++i) _pendingSlotPitches[i] = i < static_cast<int>(slots.size()) ? slots[i] : 0;
    _pendingIsReset = isReset;
}

void VoicesNavigator::SetModel(VoicesModel newModel) {
    if (newModel == model) return;
    model = newModel;
    if (auto* pilot = GetComponent<VoicesAutopilot>(); pilot && pilot->IsActive()) {
        pilot->SetActive(false);
        pilot->SetActive(true);
    }
}

void VoicesNavigator::Update() {
    GameObject* follower = voicesFollowerRoot.get();
    if (_isMoving && follower) {
        // A duration of zero or less falls back to moveDuration; if that is not positive either, t
        // becomes 1 and the marker lands in this frame. With 0.5 s set and 0.2 s gone, t is 0.4.
        const float d = _currentMoveDuration > 0 ? _currentMoveDuration : moveDuration;
        const float t = std::clamp(d > 0 ? (Time::time() - _moveStartTime) / d : 1.0f, 0.0f, 1.0f);
        follower->transform()->setPosition(_followerStartPos + (_followerTargetPos - _followerStartPos) * t);
        if (t >= 1) {
            _isMoving = false;
            if (_hasPending) {
                _currentSlotPitches = _pendingSlotPitches;
                const bool reset = _pendingIsReset;
                _hasPending = false;
                _pendingIsReset = false;
                Sound(reset);
            } else if (_pendingChordOnArrival >= 0) {
                if (ShepardTonePlayer* player = ShepardTonePlayer::Instance.get())
                    player->PlayChord(GetPitchClasses(_pendingChordOnArrival));
                _pendingChordOnArrival = -1;
            }
        }
    }
    if (ui::TextBase* label = _textChordFollower.get()) {
        const std::string name = ChordName(_currentChordIndex);
        if (label->text != name) label->text = name;
    }
}

}  // namespace museum
