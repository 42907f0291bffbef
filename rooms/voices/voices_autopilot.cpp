/*
 * Chooses the next chord for the autopilot and carries the move out on the navigator.
 * PickNextAutopilotState filters the chords by shared tones and redundancy, relaxes the rules when
 * none is left, and lets Pick decide. ExecuteMove then updates four voice slots, which persist
 * between moves so that a voice keeps its slot while others change. Those slots must match the
 * navigator's chord when the autopilot starts, which SetActive sees to.
 */
#include "rooms/voices/voices_autopilot.hpp"

#include <algorithm>
#include <array>

#include "engine/base/format.hpp"
#include "rooms/voices/voices_navigator.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/autopilot/progression_logger.hpp"

namespace museum {

namespace {

std::array<int, 4> Sorted(std::array<int, 4> a) {
    std::sort(a.begin(), a.end());
    return a;
}

// The shared settings when the scene has them; none outside a running application.
AutopilotManager* Settings() { return AutopilotManager::Instance(); }

}  // namespace

// The cast gives null when the component does not implement the interface, and the redundancy
// filter then lets every chord through. The raw pointer is kept so that Start can tell whether the
// target was replaced.
void VoicesAutopilot::Resolve() {
    _resolvedFrom = redundancyTarget.get();
    _redundancyTarget = dynamic_cast<IRedundancyTarget*>(_resolvedFrom);
}

void VoicesAutopilot::Awake() { Resolve(); }

void VoicesAutopilot::Start() {
    // A target wired after creation (a scene built in code) is taken up here.
    if (redundancyTarget.get() != _resolvedFrom) Resolve();
    AutopilotBase::Start();
}

int VoicesAutopilot::GetCurrentSceneIndex() {
    const VoicesNavigator* nav = VoicesNavigator::Instance;
    return nav ? nav->CurrentChordIndex() : -1;
}

// A limit above 1 counts as no limit here, so the pitch classes are checked only for limits of 1
// or less.
bool VoicesAutopilot::PassesRedundancyFilter(int chordIndex) const {
    const IRedundancyTarget* target = _redundancyTarget.get();
    if (!target || target->RedundancyMax() > 1) return true;
    const auto pcs = VoicesNavigator::GetPitchClasses(chordIndex);
    return PassesRedundancy(target->RedundancyMax(), pcs.data(), 4);
}

std::vector<int> VoicesAutopilot::BuildCandidates(int current) const {
    std::vector<int> out;
    for (int c = 0; c < VoicesNavigator::k_ChordCount; ++c) {
        // Leaving out the previous chord keeps the walk from stepping straight back and forth
        // between two chords.
        if (c == current || c == _previousIndex) continue;
        if (VoicesNavigator::CommonTones(current, c) >= sharedVoiceParam && PassesRedundancyFilter(c)) out.push_back(c);
    }
    return out;
}

// The fallback first gives up the shared-tone rule, then the ban on the previous chord. The
// redundancy limit holds throughout, and -1 means no other chord passes it.
int VoicesAutopilot::FindAnyFilteredChord(int current) const {
    std::vector<int> any;
    for (int c = 0; c < VoicesNavigator::k_ChordCount; ++c)
        if (c != current && c != _previousIndex && PassesRedundancyFilter(c)) any.push_back(c);
    if (any.empty())
        for (int c = 0; c < VoicesNavigator::k_ChordCount; ++c)
            if (c != current && PassesRedundancyFilter(c)) any.push_back(c);
    return any.empty() ? -1 : Pick(current, any);
}

// Counts the tones of the first chord absent from the second, so doubled tones make it one-sided:
// {0, 0, 4, 7} to {0, 4, 7, 10} gives 0, the reverse gives 1. An index out of range gets the
// largest float and ranks as farthest.
float VoicesAutopilot::HammingDistance(int from, int to) {
    if (from < 0 || from >= VoicesNavigator::k_ChordCount || to < 0 || to >= VoicesNavigator::k_ChordCount)
        return std::numeric_limits<float>::max();
    const auto a = VoicesNavigator::GetPitchClasses(from), b = VoicesNavigator::GetPitchClasses(to);
    int n = 0;
    for (int x : a) n += std::find(b.begin(), b.end(), x) == b.end();
    return static_cast<float>(n);
}

// Both callers pass a list with at least one entry. Without the shared settings the choice is
// random.
int VoicesAutopilot::Pick(int current, const std::vector<int>& candidates) const {
    const AutopilotManager* m = Settings();
    if (m && m->ActiveSelectionMode() == AutopilotManager::SelectionMode::Alternate)
        return PickNearest(candidates, [current](int c) { return HammingDistance(current, c); });
    return PickRandom(candidates);
}

int VoicesAutopilot::PickNextAutopilotState() {
    const VoicesNavigator* nav = VoicesNavigator::Instance;
    if (!nav) return -1;
    const int current = nav->CurrentChordIndex();
    const std::vector<int> candidates = BuildCandidates(current);
    return candidates.empty() ? FindAnyFilteredChord(current) : Pick(current, candidates);
}

void VoicesAutopilot::ExecuteMove(int chordIndex) {
    if (VoicesNavigator* nav = VoicesNavigator::Instance) {
        const auto from = VoicesNavigator::GetPitchClasses(nav->CurrentChordIndex());
        const auto to = VoicesNavigator::GetPitchClasses(chordIndex);
        int departing = -1, arriving = -1;
        const int changed = FindChangedPitchClasses(from, to, departing, arriving);
        const bool single = changed == 1 && departing >= 0 && arriving >= 0;
        // A single changed tone is replaced in place: slots {0, 4, 7, 10} with 10 moving to 2
        // become {0, 4, 7, 2}. Sorting would give {0, 2, 4, 7} and shift voices that did not move.
        if (single) {
            _lastMovedSlotIndex = -1;
            for (int s = 0; s < 4; ++s)
                if (((_slotPitches[s] % 12) + 12) % 12 == departing) {
                    _slotPitches[s] = arriving;
                    _lastMovedSlotIndex = s;
                    break;
                }
        } else {
            // With several changes no single slot can be named as the mover, so the slots are
            // refilled in ascending order.
            const auto sorted = Sorted(to);
            std::copy(sorted.begin(), sorted.end(), _slotPitches);
            _lastMovedSlotIndex = -1;
        }
        // The slots are handed over before the GoToChord call they belong to; the flag is true
        // when they were refilled rather than edited.
        nav->SetNextSlotPitches(std::span<const int>(_slotPitches, 4), !single);
        nav->GoToChord(chordIndex);
    }
    ProgressionLogger::GetOrCreate()->LogChord(std::span<const int>(_slotPitches, 4));
}

void VoicesAutopilot::SetActive(bool on) {
    if (!on) {
        AutopilotBase::SetActive(false);
        ProgressionLogger::GetOrCreate()->EndSession();
        return;
    }
    // The slots are filled before the base is switched on, so the first move finds its departing
    // tone among them.
    _lastMovedSlotIndex = -1;
    if (const VoicesNavigator* nav = VoicesNavigator::Instance) {
        const auto sorted = Sorted(VoicesNavigator::GetPitchClasses(nav->CurrentChordIndex()));
        std::copy(sorted.begin(), sorted.end(), _slotPitches);
    }
    AutopilotBase::SetActive(true);
    ProgressionLogger* logger = ProgressionLogger::GetOrCreate();
    // The session is opened before the header line is written, so the settings stand at its start.
    logger->StartSession();
    logger->LogParametersChanged(BuildHeaderLine());
}

std::string VoicesAutopilot::BuildHeaderLine() const {
    const IRedundancyTarget* target = _redundancyTarget.get();
    const AutopilotManager* m = Settings();
    return engine::Format("Voices Mode, redundancy {0}, selection {1}, rate {2}", target ? target->RedundancyMax() : -1,
                          m ? AutopilotManager::Name(m->ActiveSelectionMode()) : std::string("?"),
                          m ? AutopilotManager::Name(m->ActiveRate()) : std::string("?"));
}

}  // namespace museum
