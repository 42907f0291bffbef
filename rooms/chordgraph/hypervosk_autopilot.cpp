/*
 * Picks and carries out the moves of the chord graph's autopilot, using the navigator's present
 * state. PickNextAutopilotState may first change tesseract, then returns an index into
 * AllDirections, and ExecuteMove turns such an index back into a move. The last direction and the
 * last tesseract left are remembered between picks to steer them, and are cleared on activation.
 */
#include "rooms/chordgraph/hypervosk_autopilot.hpp"

#include <vector>

#include "engine/base/random.hpp"
#include "rooms/chordgraph/hypervosk_navigator.hpp"

namespace museum {

std::optional<std::string> HyperVoskAutopilot::ReverseDirection(std::string_view d) {
    // Keeps d[1] within the view; "X+" becomes "X-", while "X" or "X?" gives none.
    if (d.size() < 2) return std::nullopt;
    if (d[1] == '+') return std::string(1, d[0]) + "-";
    if (d[1] == '-') return std::string(1, d[0]) + "+";
    return std::nullopt;
}

void HyperVoskAutopilot::SetActive(bool on) {
    if (on) {
        _lastDirection.reset();
        _lastTesseractLeft.reset();
    }
    AutopilotBase::SetActive(on);
}

void HyperVoskAutopilot::TrySwitchTesseract() {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    std::vector<std::string> candidates;
    for (std::string_view t : AllTesseracts) {
        const std::string tess(t);
        if (_lastTesseractLeft && *_lastTesseractLeft == tess) continue;
        if (nav->CanSwitchToTesseract(tess)) candidates.push_back(tess);
    }
    engine::Random& rng = engine::Random::shared();
    // With no candidate the random number is not drawn at all.
    if (candidates.empty() || !(rng.value() < 0.5f)) return;
    const std::string pick = candidates[static_cast<std::size_t>(rng.Range(0, static_cast<int>(candidates.size())))];
    // Read before the switch, which may change CurrentTesseract.
    _lastTesseractLeft = nav->CurrentTesseract;
    nav->TesseractSwitch(pick);
    // The way back belonged to the tesseract just left, so the next pick excludes no direction.
    _lastDirection.reset();
}

int HyperVoskAutopilot::PickNextAutopilotState() {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    // -1 stands for no move; ExecuteMove ignores it.
    if (!nav || nav->IsMoving) return -1;
    TrySwitchTesseract();
    const std::optional<std::string> excluded = _lastDirection ? ReverseDirection(*_lastDirection) : std::nullopt;
    std::vector<int> candidates;
    auto leads = [&](int i) {
        return !nav->GetDestinationPreview(std::string(AllDirections[i]), HyperVoskNavigator::LabelMode::Simple).empty();
    };
    for (int i = 0; i < static_cast<int>(AllDirections.size()); ++i)
        if ((!excluded || AllDirections[i] != *excluded) && leads(i)) candidates.push_back(i);
    // A dead end turns back.
    if (candidates.empty())
        for (int i = 0; i < static_cast<int>(AllDirections.size()); ++i)
            if (leads(i)) candidates.push_back(i);
    if (candidates.empty()) return -1;
    const int pick = candidates[static_cast<std::size_t>(engine::Random::shared().Range(0, static_cast<int>(candidates.size())))];
    // Remembered at the pick, not at the move: after "X+" the next pick leaves out "X-".
    _lastDirection = std::string(AllDirections[pick]);
    return pick;
}

void HyperVoskAutopilot::ExecuteMove(int index) {
    HyperVoskNavigator* nav = HyperVoskNavigator::Instance;
    if (index < 0 || index >= static_cast<int>(AllDirections.size()) || !nav) return;
    nav->TryMove(std::string(AllDirections[index]));
}

}  // namespace museum
