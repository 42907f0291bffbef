/*
 * Schedules autopilot moves on the music clock. Once active, the component subscribes to the
 * clock, and OnSubdivisionHandler does the work: it unwraps the looping count, asks the room for a
 * state shortly before a tick, announces it, and executes it when the tick arrives.
 * SetActive(true) resets the schedule, while disabling the component only drops the subscription
 * and leaves the active flag set. The static helpers at the end compare chords and choose among
 * candidate states.
 */
#include "services/autopilot/autopilot_base.hpp"

#include <cmath>

#include "engine/base/random.hpp"
#include "engine/core/log.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/music_clock.hpp"

namespace museum {

void AutopilotBase::Start() {
    if (startActive) SetActive(true);
}

// Retries while active but unsubscribed, which covers a clock that appears after SetActive was
// called.
void AutopilotBase::Update() {
    if (_active && !_subscribed) Subscribe();
}

void AutopilotBase::OnEnable() {
    if (_active) Subscribe();
}

void AutopilotBase::OnDisable() { Unsubscribe(); }

void AutopilotBase::OnDestroy() { Unsubscribe(); }

void AutopilotBase::SetActive(bool on) {
    _active = on;
    if (on) {
        // Negative values mark "nothing yet": the next event takes the clock's count as it stands
        // and plans a new first tick.
        _nextTickSub = -1;
        _scheduledJourneyState = -1;
        _prevRawSub = -1;
        _absoluteSub = 0;
        _previousIndex = GetCurrentSceneIndex();
        Subscribe();
    } else {
        Unsubscribe();
        _scheduledJourneyState = -1;
    }
}

void AutopilotBase::Subscribe() {
    if (_subscribed) return;
    MusicClock* clock = MusicClock::Instance();
    if (!clock) {
        engine::Debug::LogWarning("[" + typeName() + "] MusicClock not found — autopilot won't tick.", this);
        return;
    }
    clock->OnSubdivision.add(this, &AutopilotBase::OnSubdivisionHandler);
    _clock = clock;
    _subscribed = true;
    // The manager is optional: without one the clock still drives the ticks, at one per loop.
    if (AutopilotManager* m = AutopilotManager::Instance()) {
        m->OnSettingsChanged.add(this, &AutopilotBase::OnSettingsChanged);
        _manager = m;
    }
}

void AutopilotBase::Unsubscribe() {
    if (!_subscribed) return;
    // Removal goes through the remembered references, not Instance(), so the handlers leave the
    // very objects they were added to, and one that has since gone is skipped.
    if (MusicClock* clock = _clock.get()) clock->OnSubdivision.remove(this, &AutopilotBase::OnSubdivisionHandler);
    _clock = nullptr;
    _subscribed = false;
    if (AutopilotManager* m = _manager.get()) m->OnSettingsChanged.remove(this, &AutopilotBase::OnSettingsChanged);
    _manager = nullptr;
}

void AutopilotBase::OnSubdivisionHandler(int rawSub) {
    // Unwrap: the clock's count falls back near 0 when the loop restarts.
    if (_prevRawSub >= 0) {
        int delta = rawSub - _prevRawSub;
        // A step from 190 to 4 gives -186 + 192 = 6 subdivisions. One wrap is all this can see, so
        // a gap of a whole loop or more between events is counted short.
        if (rawSub < _prevRawSub) delta += SubsPerLoop;
        _absoluteSub += delta;
    } else {
        _absoluteSub = rawSub;
    }
    _prevRawSub = rawSub;

    // The first event schedules the first tick at the start of the next loop.
    if (_nextTickSub < 0) {
        // A first event at 50 plans the tick at 192. One exactly at 192 plans 384, so the first
        // tick always lies ahead and leaves room for the announcement.
        _nextTickSub = (_absoluteSub / SubsPerLoop) * SubsPerLoop + SubsPerLoop;
        return;
    }

    // Announce within the last beat before the tick; a refused pick is retried.
    if (_absoluteSub < _nextTickSub && _absoluteSub >= _nextTickSub - JourneyDurationSubs && _active &&
        _scheduledJourneyState < 0) {
        // For a tick at 192 this can run from 168 to 191. The stored state blocks a second
        // announcement, and if every pick is refused the tick passes without a move.
        int s = PickNextAutopilotState();
        if (s >= 0) {
            OnJourneyStart.invoke(s, k_JourneyDurationSecs);
            _scheduledJourneyState = s;
        }
    }

    if (_absoluteSub < _nextTickSub || !_active) return;

    if (_scheduledJourneyState >= 0) {
        int s = _scheduledJourneyState;
        ExecuteMove(s);
        // Updated after ExecuteMove, so during the move _previousIndex still holds the state being
        // left.
        _previousIndex = s;
        _scheduledJourneyState = -1;
    }

    // The rate is read at each tick; later ticks stay on the grid of the first.
    AutopilotManager* m = AutopilotManager::Instance();
    int step = m ? m->RateSubdivisions() : SubsPerLoop;
    // Jumps to the first grid point after the current count, however many were missed: with step
    // 96 and a tick at 384, count 390 gives 480 and count 600 gives 672. The step must be above
    // zero.
    if (_nextTickSub <= _absoluteSub) _nextTickSub += ((_absoluteSub - _nextTickSub) / step + 1) * step;
}

int AutopilotBase::FindChangedPitchClasses(std::span<const int> fromPCs, std::span<const int> toPCs,
                                           int& departingPC, int& arrivingPC) {
    // The second modulo brings negative pitches into 0 to 11, so -1 becomes 11.
    auto pc = [](int v) { return ((v % 12) + 12) % 12; };
    // The elements of `a` that find no partner of the same pitch class in `b`.
    auto unmatched = [&](std::span<const int> a, std::span<const int> b, int& first) {
        // Each element of b can be matched once, so doublings count: {0, 0, 7} against {0, 7, 7}
        // is one change, 0 departing and 7 arriving.
        std::vector<bool> used(b.size(), false);
        int count = 0;
        first = -1;
        for (int x : a) {
            bool found = false;
            for (std::size_t j = 0; j < b.size(); ++j) {
                if (!used[j] && pc(b[j]) == pc(x)) {
                    used[j] = true;
                    found = true;
                    break;
                }
            }
            if (!found) {
                if (count == 0) first = pc(x);
                ++count;
            }
        }
        return count;
    };
    int departing = unmatched(fromPCs, toPCs, departingPC);
    int arriving = unmatched(toPCs, fromPCs, arrivingPC);
    return departing > arriving ? departing : arriving;
}

int AutopilotBase::PickRandom(std::span<const int> candidates) {
    if (candidates.empty()) return -1;
    return engine::Random::shared().Pick(candidates);
}

int AutopilotBase::PickNearest(std::span<const int> candidates, const std::function<float(int)>& distanceFn) {
    if (candidates.empty() || !distanceFn) return -1;
    constexpr float k_Tie = 0.001f;
    std::vector<int> ties;
    float best = 0;
    for (int c : candidates) {
        float d = distanceFn(c);
        if (!std::isfinite(d)) continue;  // no usable distance: never a candidate
        // An empty list means no best so far. Ties are measured from the candidate that opened the
        // group: after 1.0, a 0.9995 joins it without lowering best, and 0.5 then clears both.
        if (ties.empty() || d < best - k_Tie) {
            ties.assign(1, c);
            best = d;
        } else if (d < best + k_Tie) {
            ties.push_back(c);
        }
    }
    if (ties.empty()) return -1;
    return engine::Random::shared().Pick(ties);
}

}  // namespace museum
