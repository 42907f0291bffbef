/*
 * Holds the current chord and tesseract and animates a marker between chords with routines that
 * run across frames. TryMove and BeginJourneyTo validate one step and hand it to Glide, which
 * finishes in Arrive; GoToNodeDirect hands any known chord to Direct, which does its own arrival
 * work. CurrentNodeId changes only once the animation loop has ended, so until then queries still
 * answer for the chord being left. IsMoving is true while a routine animates and makes TryMove and
 * TesseractSwitch refuse. Nothing is placed or announced until Initialise has seen the data set
 * loaded.
 */
#include "rooms/chordgraph/hypervosk_navigator.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "rooms/chordgraph/edge_face_renderer.hpp"
#include "rooms/chordgraph/tetraquark_chords.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"
#include "rooms/chordgraph/tetraquark_projector.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

using engine::Vector3;

namespace {

float Smooth(float t) { return std::clamp(t * t * (3 - 2 * t), 0.0f, 1.0f); }

}  // namespace

void HyperVoskNavigator::Awake() {
    // A duplicate destroys its own object and returns before claiming Instance, so the first
    // navigator stays in charge.
    if (Instance && Instance != this) {
        engine::Destroy(gameObject());
        return;
    }
    Instance = this;
}

void HyperVoskNavigator::Start() {
    // The reference is kept so that OnDestroy can unsubscribe from the same announcer, if it still
    // exists by then.
    _autopilot = engine::FindObjectOfType<IJourneyAnnouncer>();
    if (IJourneyAnnouncer* a = _autopilot.get()) a->JourneyAnnouncement().add(this, &HyperVoskNavigator::BeginJourneyTo);
    StartRoutine(Initialise());
}

void HyperVoskNavigator::OnDestroy() {
    // The flag is set only when Initialise has really subscribed; an object destroyed while still
    // waiting for the data has nothing to remove here.
    if (_projectorSubscribed)
        if (TetraquarkProjector* p = TetraquarkProjector::Instance)
            p->OnProjectionChanged.remove(this, &HyperVoskNavigator::OnProjectionChanged);
    if (IJourneyAnnouncer* a = _autopilot.get()) a->JourneyAnnouncement().remove(this, &HyperVoskNavigator::BeginJourneyTo);
    // The comparison keeps a destroyed duplicate from clearing the pointer to the navigator that
    // is in use.
    if (Instance == this) Instance = nullptr;
}

// Waits frame by frame for the data set, then does the whole setup without suspending again, so
// other code never sees it half done.
engine::Routine HyperVoskNavigator::Initialise() {
    while (!TetraquarkDatabase::Loaded()) co_await engine::NextFrame();
    const TetraquarkDatabase& db = *TetraquarkDatabase::Loaded();
    CurrentNodeId = startNodeId;
    CurrentTesseract = startTesseract;
    // An unknown start chord falls back to the first node and that node's first tesseract. With an
    // empty node list the configured names stay in place, and later lookups simply find no chord.
    if (!db.GetNode(startNodeId)) {
        if (!db.Nodes().empty()) {
            const TetraquarkNode& first = db.Nodes().front();
            CurrentNodeId = first.id;
            if (!first.memberships.empty()) CurrentTesseract = first.memberships.front().tesseract;
        }
        engine::Debug::LogWarning("[HyperVoskNavigator] startNodeId '" + startNodeId + "' not found — defaulting to '" +
                                  CurrentNodeId + "'");
    }
    if (engine::GameObject* tmpl = followerTemplate.get()) {
        // The marker is a copy, so size and position changes never touch the template. It is
        // activated explicitly in case the template is kept inactive.
        engine::GameObject* f = engine::Instantiate(tmpl);
        f->setName("Follower (runtime)");
        f->SetActive(true);
        f->transform()->setLocalScale(Vector3(followerSize));
        _follower = f;
        PlaceFollower();
    }
    if (TetraquarkProjector* p = TetraquarkProjector::Instance) {
        p->OnProjectionChanged.add(this, &HyperVoskNavigator::OnProjectionChanged);
        _projectorSubscribed = true;
    }
    // Null marks this as start-up and not a journey: the lattice and the listeners learn the
    // place, but no chord sounds and nothing is highlighted.
    Arrive(nullptr);
}

// The marker follows a projection change once the node renderer has moved the chords (it
// hears of the change after the navigator), and leaves the marker to a glide in progress.
void HyperVoskNavigator::LateUpdate() {
    if (!_placeAfterProjection) return;
    // Cleared even during a move, so a request that falls within one is dropped and not postponed;
    // Glide places the marker afresh through Arrive when it ends.
    _placeAfterProjection = false;
    if (!IsMoving) PlaceFollower();
}

// Null while the data set is loading, when the chord is unknown, or when the chord does not belong
// to the current tesseract.
const TetraquarkMembership* HyperVoskNavigator::CurrentMembership() const {
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    const TetraquarkNode* n = db ? db->GetNode(CurrentNodeId) : nullptr;
    return n ? n->GetMembership(CurrentTesseract) : nullptr;
}

// ---- one step ---------------------------------------------------------------------------------

void HyperVoskNavigator::TryMove(const std::string& d) {
    const std::string head = "[Nav] TryMove(" + d;
    if (IsMoving) {
        engine::Debug::Log(head + ") blocked — move in progress");
        return;
    }
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    if (!db || !db->IsLoaded()) {
        // With no data set at all the flag is written as nothing.
        engine::Debug::Log(head + ") blocked — DB not loaded (IsLoaded=" + (db ? "False" : "") + ")");
        return;
    }
    const TetraquarkNode* cur = db->GetNode(CurrentNodeId);
    if (!cur) {
        engine::Debug::Log(head + ") blocked — currentNodeId='" + CurrentNodeId + "' not found in DB");
        return;
    }
    const TetraquarkMembership* m = cur->GetMembership(CurrentTesseract);
    if (!m) {
        engine::Debug::Log(head + ") blocked — no membership for tesseract '" + CurrentTesseract + "' on node '" +
                           CurrentNodeId + "'");
        return;
    }
    // An absent neighbour and an empty id both mean that there is no step in this direction.
    const std::optional<std::string> next = TetraquarkDatabase::GetNeighborId(m, d);
    if (!next || next->empty()) {
        engine::Debug::Log(head + ") blocked — no neighbor in direction '" + d + "' from '" + CurrentNodeId + "' in " +
                           CurrentTesseract);
        return;
    }
    const TetraquarkNode* target = db->GetNode(*next);
    if (!target) {
        engine::Debug::Log(head + ") blocked — neighborId '" + *next + "' not found in DB");
        return;
    }
    // A step must stay inside the current tesseract. Glide needs the target's membership there to
    // project the end point, and would otherwise arrive without any animation.
    if (!target->GetMembership(CurrentTesseract)) {
        engine::Debug::Log(head + ") blocked — neighbor '" + *next + "' has no membership in " + CurrentTesseract);
        return;
    }
    engine::Debug::Log(head + ") OK — moving '" + CurrentNodeId + "' → '" + *next + "' in " + CurrentTesseract);
    StartRoutine(Glide(CurrentNodeId, *next, CurrentTesseract, moveDuration));
}

// The strings are taken by value because the routine outlives the call that started it; references
// to the caller's locals would dangle after the first suspension.
engine::Routine HyperVoskNavigator::Glide(std::string from, std::string to, std::string targetTesseract, float duration) {
    IsMoving = true;
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    const TetraquarkNode* fromNode = db ? db->GetNode(from) : nullptr;
    const TetraquarkNode* toNode = db ? db->GetNode(to) : nullptr;
    const TetraquarkProjector* p = TetraquarkProjector::Instance;
    const TetraquarkMembership* fm = fromNode ? fromNode->GetMembership(CurrentTesseract) : nullptr;
    const TetraquarkMembership* tm = toNode ? toNode->GetMembership(targetTesseract) : nullptr;
    // If the projector or either membership is missing, the animation is skipped and the arrival
    // below happens at once.
    if (p && fm && tm) {
        // Both ends are projected once, before the loop. A projection change during the glide does
        // not bend the path; Arrive corrects the final position.
        const Vector3 start = p->ProjectTo3DForTesseract(fm->coord4D, fm->tesseract);
        const Vector3 end = p->ProjectTo3DForTesseract(tm->coord4D, tm->tesseract);
        // A duration of zero or less means the default. If that is zero as well, the loop never
        // runs and nothing is divided by zero. With a time of 1 and frames of 0.25 the marker
        // covers 0.156, 0.5, 0.844 and then all of the way.
        const float time = duration > 0 ? duration : moveDuration;
        float elapsed = 0;
        while (elapsed < time) {
            elapsed += engine::Time::deltaTime();
            const float s = Smooth(std::clamp(elapsed / time, 0.0f, 1.0f));
            // The marker is fetched again each frame, since it may be destroyed while the routine
            // is suspended.
            if (engine::GameObject* f = _follower.get()) f->transform()->setPosition(start + (end - start) * s);
            co_await engine::NextFrame();
        }
    }
    // The id must be set before Arrive, which reads it for the marker, highlight and lattice.
    // IsMoving is cleared first too, so a listener to OnNodeChanged may start the next step
    // straight away.
    CurrentNodeId = to;
    IsMoving = false;
    Arrive(TetraquarkDatabase::Loaded() ? TetraquarkDatabase::Loaded()->GetNode(to) : nullptr);
}

void HyperVoskNavigator::BeginJourneyTo(int index, float duration) {
    // The range check comes before the index is used on the neighbour array. Refusals here are
    // silent, unlike those in TryMove.
    if (index < 0 || index >= static_cast<int>(tetraquark::kDirections.size())) return;
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    const TetraquarkMembership* m = CurrentMembership();
    if (!db || !m) return;
    const std::optional<std::string>& next = m->neighbors[index];
    if (!next || next->empty()) return;
    const TetraquarkNode* target = db->GetNode(*next);
    if (!target || !target->GetMembership(CurrentTesseract)) return;
    // An announced journey overrides a move in progress, but only after all checks have passed, so
    // a refused one disturbs nothing. The stopped routine never reaches its closing lines, hence
    // the reset of IsMoving. CurrentNodeId is still the chord that move was leaving, and the new
    // glide starts from there.
    StopAllRoutines();
    IsMoving = false;
    StartRoutine(Glide(CurrentNodeId, *next, CurrentTesseract, duration));
}

// ---- arrival and the marker -----------------------------------------------------------------------

void HyperVoskNavigator::Arrive(const TetraquarkNode* arrived) {
    PlaceFollower();
    if (arrived)
        if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->HighlightNode(CurrentNodeId);
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetCurrentNode(CurrentNodeId, CurrentTesseract);
    if (arrived)
        if (ShepardTonePlayer* player = ShepardTonePlayer::Instance.get()) player->PlayChord(arrived->pitchClasses);
    // Raised last, so listeners find the marker and the lattice already at the new place.
    OnNodeChanged.invoke();
}

void HyperVoskNavigator::PlaceFollower() {
    engine::GameObject* f = _follower.get();
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    // With an unknown chord the marker stays where it is and does not jump to a fallback position.
    if (!f || !db || !db->GetNode(CurrentNodeId)) return;
    f->transform()->setPosition(NodePosition(CurrentNodeId, CurrentTesseract));
}

// Tries the drawn object first, where the tesseract plays no part, then the projected corner, then
// the marker's own position and finally the origin.
Vector3 HyperVoskNavigator::NodePosition(const std::string& nodeId, const std::string& tesseract) const {
    if (const TetraquarkRenderer* r = tetraquarkRenderer.get())
        if (engine::GameObject* go = r->GetNodeGO(nodeId)) return go->transform()->position();
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    const TetraquarkProjector* p = TetraquarkProjector::Instance;
    if (const TetraquarkNode* n = db ? db->GetNode(nodeId) : nullptr) {
        const TetraquarkMembership* m = n->GetMembership(tesseract);
        // A chord outside the requested tesseract uses its first membership. The projection then
        // takes that membership's own tesseract, so coordinates and tesseract always belong
        // together.
        if (!m && !n->memberships.empty()) m = &n->memberships.front();
        if (m && !m->coord4D.empty() && p) return p->ProjectTo3DForTesseract(m->coord4D, m->tesseract);
    }
    if (const engine::GameObject* f = _follower.get()) return f->transform()->position();
    return {0, 0, 0};
}

void HyperVoskNavigator::SetFollowerSize(float size) {
    // Stored as well as applied, so a size set before the marker exists is picked up by
    // Initialise.
    followerSize = size;
    if (engine::GameObject* f = _follower.get()) f->transform()->setLocalScale(Vector3(size));
}

// ---- tesseracts ----------------------------------------------------------------------------------------

bool HyperVoskNavigator::CanSwitchToTesseract(const std::string& t) const {
    const TetraquarkDatabase* db = TetraquarkDatabase::Instance;
    const TetraquarkNode* n = db ? db->GetNode(CurrentNodeId) : nullptr;
    // Only a shared chord allows a switch, and never to the tesseract already current. On a shared
    // chord in T1 with targets T2 and T3, T2 passes and T1 does not.
    if (!n || !n->shared || t == CurrentTesseract) return false;
    return std::find(n->switchTargets.begin(), n->switchTargets.end(), t) != n->switchTargets.end();
}

bool HyperVoskNavigator::TesseractSwitch(const std::string& t) {
    if (IsMoving || !CanSwitchToTesseract(t)) return false;
    engine::Debug::Log("[Nav] TesseractSwitch(" + t + ") OK — '" + CurrentNodeId + "' from " + CurrentTesseract + " to " + t);
    ApplyTesseract(t);
    return true;
}

void HyperVoskNavigator::SetActiveTesseract(const std::string& t) {
    // Unlike TesseractSwitch this asks neither for a shared chord nor for a standstill; Direct
    // relies on that, calling it while IsMoving is still true. An empty or unchanged name raises
    // no event.
    if (t.empty() || t == CurrentTesseract) return;
    ApplyTesseract(t);
}

void HyperVoskNavigator::ApplyTesseract(const std::string& t) {
    CurrentTesseract = t;
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetCurrentTesseract(t);
    PlaceFollower();
    OnNodeChanged.invoke();
}

// ---- previews --------------------------------------------------------------------------------------------

std::string HyperVoskNavigator::GetDestinationPreview(const std::string& direction, LabelMode mode) const {
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    const std::optional<std::string> next = TetraquarkDatabase::GetNeighborId(CurrentMembership(), direction);
    // An unknown neighbour gives empty text, the same answer as no neighbour at all.
    const TetraquarkNode* target = db && next && !next->empty() ? db->GetNode(*next) : nullptr;
    if (!target) return "";
    switch (mode) {
        case LabelMode::Full: return target->full;
        case LabelMode::Simple: return target->simple;
        case LabelMode::ChordName: return target->chordName;
        default: return "";
    }
}

bool HyperVoskNavigator::HasNeighbor(const std::string& direction) const {
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    const std::optional<std::string> next = TetraquarkDatabase::GetNeighborId(CurrentMembership(), direction);
    return db && next && !next->empty() && db->GetNode(*next);
}

// ---- straight to a chord -------------------------------------------------------------------------------

engine::RoutineHandle HyperVoskNavigator::GoToNodeDirect(const std::string& nodeId, const std::string& tesseract,
                                                         float duration, bool playSound) {
    const TetraquarkDatabase* db = TetraquarkDatabase::Loaded();
    if (!db) return {};
    // Only the chord is checked; the tesseract is passed on as given, and an empty one means keep
    // the current one.
    if (!db->GetNode(nodeId)) {
        engine::Debug::LogWarning("[Nav] GoToNodeDirect — node '" + nodeId + "' not found");
        return {};
    }
    // A new request replaces an earlier direct trip, which stops wherever its marker stands.
    StopRoutine(_direct);
    _direct = StartRoutine(Direct(nodeId, tesseract, duration, playSound));
    return _direct;
}

engine::Routine HyperVoskNavigator::Direct(std::string nodeId, std::string tesseract, float duration, bool playSound) {
    IsMoving = true;
    const engine::GameObject* f = _follower.get();
    // Starting from the marker and not from the current chord lets a trip that replaces another
    // continue without a jump.
    const Vector3 start = f ? f->transform()->position() : NodePosition(CurrentNodeId, CurrentTesseract);
    const Vector3 end = NodePosition(nodeId, tesseract);
    const float time = duration > 0 ? duration : moveDuration;
    float elapsed = 0;
    while (elapsed < time) {
        elapsed += engine::Time::deltaTime();
        const float s = Smooth(std::clamp(elapsed / time, 0.0f, 1.0f));
        if (engine::GameObject* m = _follower.get()) m->transform()->setPosition(start + (end - start) * s);
        co_await engine::NextFrame();
    }
    // The chord is set before the tesseract because SetActiveTesseract places the marker and
    // raises OnNodeChanged, and both must see the new chord. A trip that changes tesseract
    // therefore raises the event twice, here and at the end.
    CurrentNodeId = nodeId;
    if (!tesseract.empty() && tesseract != CurrentTesseract) SetActiveTesseract(tesseract);
    IsMoving = false;
    // Puts the marker exactly on the end point, also when the loop never ran or the tesseract
    // change has just placed it elsewhere.
    if (engine::GameObject* m = _follower.get()) m->transform()->setPosition(end);
    if (TetraquarkRenderer* r = tetraquarkRenderer.get()) r->HighlightNode(CurrentNodeId);
    if (EdgeFaceRenderer* e = edgeFaceRenderer.get()) e->SetCurrentNode(CurrentNodeId, CurrentTesseract);
    if (playSound)
        if (ShepardTonePlayer* player = ShepardTonePlayer::Instance.get())
            if (const TetraquarkDatabase* db = TetraquarkDatabase::Loaded())
                if (const TetraquarkNode* n = db->GetNode(CurrentNodeId)) player->PlayChord(n->pitchClasses);
    OnNodeChanged.invoke();
}

}  // namespace museum
