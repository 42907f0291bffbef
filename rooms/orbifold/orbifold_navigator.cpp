/*
 * Holds the current chord as a state id and changes it by timed journeys between states of the
 * loaded database. Start launches Initialise, which waits for the database, indexes its states by
 * their notes and finishes with a silent arrival. TryMove, GoToState and BeginJourneyTo all lead
 * through StartJourney to Journey, and the id changes only when that glide ends. The first two are
 * ignored during a glide or a layout transition, while BeginJourneyTo replaces a running glide.
 * Slot pitches set beforehand wait in the pending fields until Arrive uses them.
 */
#include "rooms/orbifold/orbifold_navigator.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "rooms/orbifold/layout_manager.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

namespace {

// C++ keeps the sign in a remainder, so -1 % 12 is -1; adding 12 and reducing again gives 11.
int Mod12(int v) { return ((v % 12) + 12) % 12; }

bool HasCoordinates(const OrbifoldState* s) { return s && s->coord4D.size() == 4; }

const OrbifoldDatabase* LoadedDatabase() {
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    return db && db->IsLoaded() ? db : nullptr;
}

}  // namespace

// The key depends on the order of the notes, so a changed chord must be sorted before it is looked
// up. Notes after the fourth are ignored.
std::string OrbifoldNavigator::NoteKey(std::span<const int> n) {
    std::string key;
    for (std::size_t i = 0; i < n.size() && i < 4; ++i) {
        if (i) key += ',';
        key += std::to_string(n[i]);
    }
    return key;
}

void OrbifoldNavigator::Awake() {
    Instance = this;
    Orbifold::IChordStateSource::Current = this;
}

std::optional<std::vector<int>> OrbifoldNavigator::CurrentChordNotes() const {
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    if (!db || !db->IsLoaded()) return std::nullopt;
    if (const OrbifoldState* s = db->GetState(CurrentStateId)) return std::vector<int>(s->notes.begin(), s->notes.end());
    return std::nullopt;
}

void OrbifoldNavigator::Start() {
    _cachedAutopilot = engine::FindObjectOfType<IJourneyAnnouncer>();
    if (IJourneyAnnouncer* a = _cachedAutopilot.get()) a->JourneyAnnouncement().add(this, &OrbifoldNavigator::BeginJourneyTo);
    // The database may not be loaded yet, so the rest of the set-up runs as a routine that can
    // wait over several frames.
    StartRoutine(Initialise());
}

void OrbifoldNavigator::OnDestroy() {
    if (LayoutManager* m = _layoutSubscribed.get()) m->OnLayoutChanged.remove(this, &OrbifoldNavigator::PlaceFollower);
    if (IJourneyAnnouncer* a = _cachedAutopilot.get()) a->JourneyAnnouncement().remove(this, &OrbifoldNavigator::BeginJourneyTo);
    // Cleared only while they still point here, so a navigator that has since taken over stays
    // registered.
    if (Instance == this) Instance = nullptr;
    if (Orbifold::IChordStateSource::Current == this) Orbifold::IChordStateSource::Current = nullptr;
}

engine::Routine OrbifoldNavigator::Initialise() {
    while (!LoadedDatabase()) co_await engine::NextFrame();
    const OrbifoldDatabase& db = *LoadedDatabase();

    _noteKeyToId.clear();
    _noteKeyToId.reserve(db.States().size());
    // If two states have the same notes, the later one replaces the earlier in the index.
    for (const OrbifoldState& s : db.States()) _noteKeyToId[NoteKey(s.notes)] = s.id;

    auto start = _noteKeyToId.find(NoteKey(k_StartNotes));
    // Falls back to state 0 when the database lacks the start chord.
    CurrentStateId = start != _noteKeyToId.end() ? start->second : 0;
    _currentSlotPitches = {0, 0, 0, 0};
    if (const OrbifoldState* s = db.GetState(CurrentStateId))
        for (std::size_t i = 0; i < 4 && i < s->notes.size(); ++i) _currentSlotPitches[i] = s->notes[i];

    // The follower is optional; the methods that use it check for null, and moves and sound work
    // without it.
    if (engine::GameObject* prefab = followerPrefab.get()) {
        engine::GameObject* f = engine::Instantiate(prefab);
        f->SetActive(true);
        f->transform()->setLocalScale(engine::Vector3(followerSize));
        _followerInstance = f;
    }

    LayoutManager* manager = LayoutManager::GetOrCreate();
    manager->OnLayoutChanged.add(this, &OrbifoldNavigator::PlaceFollower);
    _layoutSubscribed = manager;

    _initialised = true;
    // Passing null places the follower and tells the listeners but plays nothing, so the room
    // starts silent.
    Arrive(nullptr);
}

bool OrbifoldNavigator::InLayoutTransition() const {
    const LayoutManager* m = LayoutManager::Instance;
    return m && m->IsTransitioning();
}

OrbifoldMoveResult OrbifoldNavigator::EvaluateMove(int axisIndex, int delta) const {
    OrbifoldMoveResult r;
    r.axisIndex = axisIndex;
    r.delta = delta;
    const OrbifoldDatabase* db = LoadedDatabase();
    if (!db || _noteKeyToId.empty()) return r;
    const OrbifoldState* cur = db->GetState(CurrentStateId);
    // A voice outside the chord (a piano button of a voice the chord lacks) is no move.
    if (!cur || axisIndex < 0 || axisIndex >= static_cast<int>(cur->notes.size())) return r;
    std::array<int, 4> n{};
    const int count = std::min<int>(4, static_cast<int>(cur->notes.size()));
    for (int i = 0; i < count; ++i) n[i] = cur->notes[i];
    // Wraps within the octave: in 0,4,7,11 lowering voice 0 gives 11, and the sorted key is
    // "4,7,11,11". The move is valid only if the database has that chord.
    n[axisIndex] = Mod12(n[axisIndex] + delta);
    // Only the used entries are sorted. For a chord of three notes the unused 0 would otherwise
    // move to the front and spoil the key.
    std::sort(n.begin(), n.begin() + count);
    auto it = _noteKeyToId.find(NoteKey(std::span<const int>(n.data(), count)));
    // A change that leads back to the same chord, such as a delta of 12, does not count as a move.
    if (it != _noteKeyToId.end() && it->second != CurrentStateId) {
        r.valid = true;
        r.targetStateId = it->second;
    }
    return r;
}

int OrbifoldNavigator::GetValidMoves(std::array<OrbifoldMoveResult, k_MaxMoves>& out) const {
    int n = 0;
    for (int axis = 0; axis < 4; ++axis)
        for (int delta : {+1, -1}) {
            // Four axes with two directions give at most k_MaxMoves results, so the array cannot
            // overflow. For a three-note chord axis 3 is refused, leaving at most six.
            OrbifoldMoveResult r = EvaluateMove(axis, delta);
            if (r.valid) out[n++] = r;
        }
    return n;
}

std::vector<OrbifoldMoveResult> OrbifoldNavigator::GetValidMoves() const {
    std::array<OrbifoldMoveResult, k_MaxMoves> a;
    int n = GetValidMoves(a);
    return {a.begin(), a.begin() + n};
}

void OrbifoldNavigator::TryMove(int axisIndex, int delta) {
    if (IsMoving || InLayoutTransition()) return;
    OrbifoldMoveResult r = EvaluateMove(axisIndex, delta);
    if (!r.valid) return;

    // A valid result from EvaluateMove means the database and the current state exist, so neither
    // is checked again.
    const OrbifoldState* cur = LoadedDatabase()->GetState(CurrentStateId);
    const int oldPc = Mod12(cur->notes[axisIndex]);
    std::array<int, 4> slots = _currentSlotPitches;
    // axisIndex counts in the sorted notes while the slots keep the voice order, so the voice is
    // found by pitch class. With slots 7,0,4,11 and chord 0,4,7,11, axis 1 up turns the 4 into 5
    // and gives 7,0,5,11.
    auto slot = std::find_if(slots.begin(), slots.end(), [&](int p) { return Mod12(p) == oldPc; });
    if (slot != slots.end()) {
        *slot = Mod12(oldPc + delta);
    } else if (const OrbifoldState* target = LoadedDatabase()->GetState(r.targetStateId)) {
        // The held voices no longer match the chord: sound the target as it is sorted.
        for (std::size_t i = 0; i < 4 && i < target->notes.size(); ++i) slots[i] = target->notes[i];
    }
    // Kept apart from the current pitches until arrival, since the old chord is still the current
    // one during the glide.
    _pendingSlotPitches = slots;
    _hasPendingSlotPitches = true;
    _pendingIsReset = false;
    StartJourney(r.targetStateId, moveDuration);
}

void OrbifoldNavigator::GoToState(int targetId) {
    if (IsMoving || InLayoutTransition()) return;
    const OrbifoldDatabase* db = LoadedDatabase();
    if (!db || !db->GetState(targetId) || targetId == CurrentStateId) return;
    StartJourney(targetId, moveDuration);
}

void OrbifoldNavigator::BeginJourneyTo(int stateId, float durationSecs) {
    const OrbifoldDatabase* db = LoadedDatabase();
    // Checked before the running journey is stopped, so an unusable announcement does not
    // interrupt it.
    if (!db || !db->GetState(stateId) || stateId == CurrentStateId) return;
    StopRoutine(_journey);
    // A stopped journey does not reach its own line that clears this flag.
    IsMoving = false;
    StartJourney(stateId, durationSecs);
}

void OrbifoldNavigator::SetNextSlotPitches(std::span<const int> slots, bool isReset) {
    // A span of any other size also discards pitches already pending, and the arrival then uses
    // the notes of the state.
    _hasPendingSlotPitches = slots.size() == 4;
    if (_hasPendingSlotPitches) std::copy(slots.begin(), slots.end(), _pendingSlotPitches.begin());
    _pendingIsReset = isReset;
}

void OrbifoldNavigator::SetFollowerSize(float size) {
    followerSize = std::clamp(size, 0.1f, 5.0f);
    if (engine::GameObject* f = _followerInstance.get()) f->transform()->setLocalScale(engine::Vector3(followerSize));
}

void OrbifoldNavigator::StartJourney(int targetId, float durationSecs) {
    _journey = StartRoutine(Journey(targetId, durationSecs));
}

engine::Routine OrbifoldNavigator::Journey(int targetId, float durationSecs) {
    IsMoving = true;
    LayoutManager* manager = LayoutManager::GetOrCreate();
    const OrbifoldDatabase* db = LoadedDatabase();
    const OrbifoldState* from = db ? db->GetState(CurrentStateId) : nullptr;
    const OrbifoldState* to = db ? db->GetState(targetId) : nullptr;
    // Without a manager or one of the states there is nothing to glide between, so the target is
    // taken at once. If the target state is missing, the arrival is silent.
    if (!manager || !from || !to) {
        CurrentStateId = targetId;
        IsMoving = false;
        Arrive(to);
        co_return;
    }
    const engine::Vector3 start = manager->GetPosition(from);
    const engine::Vector3 end = manager->GetPosition(to);
    // Zero or a negative duration selects moveDuration. If that is zero too, the loop is skipped
    // and the arrival is immediate.
    const float duration = durationSecs > 0 ? durationSecs : moveDuration;
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine::Time::deltaTime();
        const float t = duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
        // Eases in and out: a quarter of the time covers about 0.16 of the way, half the time
        // exactly half.
        const float s = t * t * (3 - 2 * t);
        if (engine::GameObject* f = _followerInstance.get()) f->transform()->setPosition(start + (end - start) * s);
        co_await engine::NextFrame();
    }
    // Both are set before Arrive, so listeners see the new chord and can already start the next
    // move.
    CurrentStateId = targetId;
    IsMoving = false;
    Arrive(to);
}

void OrbifoldNavigator::PlaceFollower() {
    engine::GameObject* f = _followerInstance.get();
    const OrbifoldDatabase* db = LoadedDatabase();
    LayoutManager* manager = LayoutManager::Instance;
    if (!f || !db || !manager) return;
    const OrbifoldState* s = db->GetState(CurrentStateId);
    // A state without four coordinates leaves the follower where it is.
    if (!HasCoordinates(s)) return;
    f->transform()->setPosition(manager->GetPosition(s));
}

void OrbifoldNavigator::Arrive(const OrbifoldState* arrived) {
    PlaceFollower();
    ShepardTonePlayer* player = ShepardTonePlayer::Instance.get();
    if (arrived && player) {
        if (_hasPendingSlotPitches) {
            // Pending pitches serve one arrival only. Without them the voices take the order of
            // the state's notes, with 0 in any slot left over.
            _currentSlotPitches = _pendingSlotPitches;
            _hasPendingSlotPitches = false;
        } else {
            _currentSlotPitches = {0, 0, 0, 0};
            for (std::size_t i = 0; i < 4 && i < arrived->notes.size(); ++i) _currentSlotPitches[i] = arrived->notes[i];
        }
        const bool reset = _pendingIsReset;
        // The reset request also holds for one chord only, so it is cleared before playing.
        _pendingIsReset = false;
        if (reset) player->PlayChordReset(_currentSlotPitches);
        else player->PlayChordWithVoiceLeading(_currentSlotPitches);
    }
    // Comes last, so listeners that read the slot pitches get those of the new chord.
    OnStateChanged.invoke();
}

}  // namespace museum
