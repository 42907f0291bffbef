/*
 * Chooses the next chord and carries out the move, keeping a small musical memory between the two
 * steps. That memory is the pitch held by each of four voice slots, the slot that moved last, and
 * a heat value per pitch class. PickNextAutopilotState reads it to filter and weight candidates,
 * while ExecuteMove updates it, so picking alone does not alter it. SetActive(true) resets or
 * reseeds the memory before the base class starts running. A filter change clears the heat and can
 * force a pick and a move at once.
 */
#include "rooms/orbifold/orbifold_autopilot.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/progression_logger.hpp"

namespace museum {

namespace {

// Treats a database that exists but has not finished loading like a missing one, so callers need
// just one null test.
const OrbifoldDatabase* LoadedDb() {
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    return db && db->IsLoaded() ? db : nullptr;
}

// The second remainder handles negative input, since % keeps the sign in C++: -1 gives -1, then
// 11, and 11 stays 11.
int Mod12(int v) { return ((v % 12) + 12) % 12; }

const char* RateName(AutopilotManager::AutopilotRate r) {
    switch (r) {
        case AutopilotManager::AutopilotRate::OncePerBar: return "1/2loop";
        case AutopilotManager::AutopilotRate::TwicePerBar: return "2/bar";
        case AutopilotManager::AutopilotRate::ThreePerLoop: return "3/loop";
        default: return "1/loop";
    }
}

}  // namespace

// ---- creation and destruction -----------------------------------------------------------

void OrbifoldAutopilot::Awake() { ResolveTargets(); }

void OrbifoldAutopilot::Start() {
    // A target assigned after creation (a scene wired in code) is taken up here.
    if (redundancyTarget.get() != _resolvedFrom) ResolveTargets();
    AutopilotBase::Start();
}

void OrbifoldAutopilot::ResolveTargets() {
    // Unsubscribes from the old panel before _orbifoldGUI is overwritten; afterwards there would
    // be no reference left to remove the handler from.
    if (IOrbifoldFilterPanel* panel = _orbifoldGUI.get()) panel->FilterChanged().remove(this, &OrbifoldAutopilot::OnFilterChanged);
    engine::Component* target = redundancyTarget.get();
    _resolvedFrom = target;
    // One component may implement both interfaces, one or neither. Each cast that fails leaves
    // null, and the code using that reference falls back to a default.
    _redundancyTarget = dynamic_cast<IRedundancyTarget*>(target);
    _orbifoldGUI = dynamic_cast<IOrbifoldFilterPanel*>(target);
    if (IOrbifoldFilterPanel* panel = _orbifoldGUI.get()) panel->FilterChanged().add(this, &OrbifoldAutopilot::OnFilterChanged);
}

void OrbifoldAutopilot::OnDestroy() {
    if (IOrbifoldFilterPanel* panel = _orbifoldGUI.get()) panel->FilterChanged().remove(this, &OrbifoldAutopilot::OnFilterChanged);
    AutopilotBase::OnDestroy();
}

OrbifoldRenderer* OrbifoldAutopilot::Renderer() const {
    if (OrbifoldRenderer* r = orbifoldRenderer.get()) return r;
    return OrbifoldRenderer::Instance;
}

int OrbifoldAutopilot::GetCurrentSceneIndex() {
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    return nav ? nav->CurrentStateId : -1;
}

// ---- activation ---------------------------------------------------------------------------

void OrbifoldAutopilot::SetActive(bool on) {
    if (!on) {
        AutopilotBase::SetActive(false);
        return;
    }
    // Forgets the last moved voice, so the first pick in Alternate mode is not restricted by an
    // earlier run.
    _lastMovedSlotIndex = -1;
    _pcArrivalHeat.fill(0);
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldDatabase* db = LoadedDb();
    // Seeds the slots from the chord now sounding, in its note order, so that the first one-voice
    // move can find which slot holds the departing note.
    if (nav && db && nav->CurrentStateId >= 0)
        if (const OrbifoldState* s = db->GetState(nav->CurrentStateId))
            for (std::size_t i = 0; i < 4 && i < s->notes.size(); ++i) _slotPitches[i] = s->notes[i];
    AutopilotBase::SetActive(true);
    ProgressionLogger* logger = ProgressionLogger::GetOrCreate();
    // The session is opened before the header line is written, so the settings land in the new
    // session.
    logger->StartSession();
    logger->LogParametersChanged(BuildHeaderLine());
}

// ---- picking ------------------------------------------------------------------------------

int OrbifoldAutopilot::CommonPitchClasses(std::span<const int> a, std::span<const int> b) {
    // Flags for up to 16 notes live on the stack; the vector allocates only for longer lists.
    bool used[16] = {};
    std::vector<bool> usedMore;
    if (b.size() > 16) usedMore.assign(b.size(), false);
    auto isUsed = [&](std::size_t j) { return j < 16 ? used[j] : usedMore[j]; };
    auto use = [&](std::size_t j) {
        if (j < 16) used[j] = true;
        else usedMore[j] = true;
    };
    int matches = 0;
    // Greedy matching is enough here, because notes match only on equal pitch class. For a = {0,
    // 4, 7, 12} and b = {0, 3, 7, 12}, 0, 7 and 12 find partners and 4 does not, giving 3. The
    // doubled pitch class 0 counts twice because b holds it twice.
    for (int x : a)
        for (std::size_t j = 0; j < b.size(); ++j)
            if (!isUsed(j) && Mod12(b[j]) == Mod12(x)) {
                use(j);
                ++matches;
                break;
            }
    return matches;
}

bool OrbifoldAutopilot::PassesRedundancyFilter(int stateId) const {
    const IRedundancyTarget* target = _redundancyTarget.get();
    // A limit above 2 switches the filter off. A missing target, an unloaded database or a state
    // without notes also lets the state through.
    if (!target || target->RedundancyMax() > 2) return true;
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldState* s = db ? db->GetState(stateId) : nullptr;
    if (!s || s->notes.empty()) return true;
    return PassesRedundancy(target->RedundancyMax(), s->notes.data(), static_cast<int>(s->notes.size()));
}

float OrbifoldAutopilot::HeatWeight(int stateId) const {
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldState* s = db ? db->GetState(stateId) : nullptr;
    if (!s) return 1;
    float heat = 0;
    // A pitch class the chord doubles adds its heat twice. With heat 1 on class 0 and 0.5 on
    // classes 4 and 7, notes {0, 4, 7, 12} sum to 3, so the weight is 1/4; an unheated chord
    // weighs 1.
    for (int n : s->notes) heat += _pcArrivalHeat[Mod12(n)];
    return 1 / (1 + heat);
}

int OrbifoldAutopilot::PickNextAutopilotState() {
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldDatabase* db = LoadedDb();
    if (!nav || !db) return -1;
    const int current = nav->CurrentStateId;
    const OrbifoldState* cur = db->GetState(current);

    _visible.clear();
    // Without a current chord the visible list stays empty and the pick returns -1 below. The
    // later unchecked uses of cur depend on this.
    if (cur && !cur->notes.empty())
        if (const OrbifoldRenderer* r = Renderer()) r->GetVisibleStateIds(_visible);

    // One-voice moves: states sharing all but one of the current notes.
    _candidates.clear();
    // For a four-note chord three notes must be shared. A candidate sharing all four also passes,
    // since the test is "at least".
    const int needed = static_cast<int>(cur ? cur->notes.size() : 0) - 1;
    for (int id : _visible) {
        if (id == current || id == _previousIndex || !PassesRedundancyFilter(id)) continue;
        const OrbifoldState* s = db->GetState(id);
        if (!s || s->notes.empty()) continue;
        if (CommonPitchClasses(cur->notes, s->notes) >= needed) _candidates.push_back(id);
    }

    // None: any visible chord within the limit, the previous one only as a last resort.
    if (_candidates.empty()) {
        // The fallback drops the one-voice requirement but keeps the redundancy limit; even the
        // last resort, which readmits the previous chord, does not relax it.
        for (int id : _visible)
            if (id != current && id != _previousIndex && PassesRedundancyFilter(id)) _candidates.push_back(id);
        if (_candidates.empty())
            for (int id : _visible)
                if (id != current && PassesRedundancyFilter(id)) _candidates.push_back(id);
        if (_candidates.empty()) return -1;
    }

    // Alternate selection: not the voice that moved last, unless nothing else is left.
    const std::vector<int>* pool = &_candidates;
    AutopilotManager* manager = AutopilotManager::Instance();
    if (manager && manager->ActiveSelectionMode() == AutopilotManager::SelectionMode::Alternate &&
        _lastMovedSlotIndex >= 0) {
        _reduced.clear();
        for (int id : _candidates) {
            const OrbifoldState* s = db->GetState(id);
            bool sameVoice = false;
            if (s) {
                int d = -1, a = -1;
                // Only a single changed pitch class can be blamed on one voice. Candidates with
                // larger or no changes stay in the pool.
                if (FindChangedPitchClasses(cur->notes, s->notes, d, a) == 1 && d >= 0) {
                    int slot = -1;
                    for (int i = 0; i < 4; ++i)
                        if (Mod12(_slotPitches[i]) == Mod12(d)) {
                            slot = i;
                            break;
                        }
                    sameVoice = slot == _lastMovedSlotIndex;
                }
            }
            if (!sameVoice) _reduced.push_back(id);
        }
        if (!_reduced.empty()) pool = &_reduced;
    }

    // Heat-weighted draw: fresh pitch classes weigh more.
    float total = 0;
    for (int id : *pool) total += HeatWeight(id);
    // Each candidate owns a stretch of 0..total as long as its weight. With weights 1 and 0.25, a
    // draw of 1.1 passes the first sum of 1 and lands on the second at 1.25.
    const float r = engine::Random::shared().Range(0.0f, total);
    float sum = 0;
    for (int id : *pool) {
        sum += HeatWeight(id);
        if (sum >= r) return id;
    }
    return pool->back();
}

// ---- moving -------------------------------------------------------------------------------

void OrbifoldAutopilot::ExecuteMove(int stateId) {
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldState* target = db ? db->GetState(stateId) : nullptr;
    if (nav && db) {
        // The comparison needs the chord being left, so it has to run before GoToState below.
        const OrbifoldState* cur = db->GetState(nav->CurrentStateId);
        if (cur && target && !cur->notes.empty() && !target->notes.empty()) {
            int d = -1, a = -1;
            const int n = FindChangedPitchClasses(cur->notes, target->notes, d, a);
            const bool oneVoice = n == 1 && d >= 0 && a >= 0;
            // Stays -1 when the chord is re-seated, leaving the next Alternate pick free to move
            // any voice.
            _lastMovedSlotIndex = -1;
            if (oneVoice) {
                for (int i = 0; i < 4; ++i)
                    if (Mod12(_slotPitches[i]) == d) {
                        // Only the departing note's slot changes, so the other three voices keep
                        // their pitches and their places.
                        _slotPitches[i] = a;
                        _lastMovedSlotIndex = i;
                        break;
                    }
            } else {
                // More than one voice changed, so slots simply take the target's note order, with
                // 0 filling those beyond its last note.
                for (int i = 0; i < 4; ++i)
                    _slotPitches[i] = i < static_cast<int>(target->notes.size()) ? target->notes[i] : 0;
            }
            // The slot order is handed over before the navigator is told to move, so it is in
            // place when the move begins. The flag is true when the voices were re-seated.
            nav->SetNextSlotPitches(std::span<const int>(_slotPitches, 4), !oneVoice);
        }
    }
    if (nav) nav->GoToState(stateId);

    if (target && !target->notes.empty()) {
        ++AutopilotLogSeq;
        std::string notes;
        for (std::size_t i = 0; i < target->notes.size(); ++i) {
            if (i) notes += ',';
            notes += std::to_string(target->notes[i]);
        }
        engine::Debug::Log(engine::Format("[Autopilot] CHORD seq={0} id={1} notes=[{2}]", AutopilotLogSeq, stateId, notes));
    }

    // Old heat fades before the new notes add theirs, so an arriving note counts in full. A pitch
    // class heard once per move climbs towards 0.5 / 0.15, about 3.3; one left out drops from 0.5
    // to 0.425 after one move.
    for (float& h : _pcArrivalHeat) h *= 0.85f;
    if (target)
        for (int note : target->notes) _pcArrivalHeat[Mod12(note)] += 0.5f;

    ProgressionLogger::GetOrCreate()->LogChord(std::span<const int>(_slotPitches, 4));
}

// ---- filters and the progression file -----------------------------------------------------

void OrbifoldAutopilot::OnFilterChanged() {
    if (!_active) return;
    // Heat gathered under the old filters would otherwise still bias the draw among the new
    // candidates.
    _pcArrivalHeat.fill(0);
    ProgressionLogger::GetOrCreate()->LogParametersChanged(BuildHeaderLine());
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldRenderer* r = Renderer();
    if (!nav || !r) return;
    // The visible list always holds the current chord, so whether the filters hide it is
    // asked of the renderer directly.
    if (!r->IsBuilt() || r->PassesFilters(nav->CurrentStateId)) return;
    // The current chord is filtered out: leave it now, off the beat grid.
    const int next = PickNextAutopilotState();
    // A result of -1 means no chord qualifies, and the room stays on the current one.
    if (next >= 0) ExecuteMove(next);
}

std::string OrbifoldAutopilot::BuildHeaderLine() const {
    const IOrbifoldFilterPanel* panel = _orbifoldGUI.get();
    const bool chordMode = panel && panel->FilterActive();
    const std::string what = chordMode ? "selected chord types" : panel ? panel->CurrentScaleName() : "Chromatic";
    const IRedundancyTarget* target = _redundancyTarget.get();
    const int redundancy = target ? target->RedundancyMax() : 0;
    // The metric carries its own leading comma because it is printed straight after the redundancy
    // number and vanishes in scale mode. With no panel, target or manager the line reads "Scale
    // Mode, Chromatic, redundancy 0, selection Random, rate 1/loop".
    const std::string metric =
        chordMode ? std::string(", metric ") + DistanceMetricName(panel ? panel->CurrentMetric() : DistanceMetric::Manhattan)
                  : std::string();
    AutopilotManager* manager = AutopilotManager::Instance();
    const std::string selection = manager ? AutopilotManager::Name(manager->ActiveSelectionMode()) : "Random";
    const char* rate = manager ? RateName(manager->ActiveRate()) : "1/loop";
    return engine::Format("{0}, {1}, redundancy {2}{3}, selection {4}, rate {5}", chordMode ? "Chord Mode" : "Scale Mode",
                          what, redundancy, metric, selection, rate);
}

}  // namespace museum
