#pragma once
// The chord graph's autopilot, on the shared autopilot base (which keeps the time, announces
// each move a beat before its tick and executes it at the tick). Before each tick it may switch
// tesseract at a hub (half the time, never straight back), then picks at random a direction
// that leads to a chord, avoiding the way it came unless that is the only way.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "services/autopilot/autopilot_base.hpp"
#include "services/autopilot/autopilot_manager.hpp"
#include "services/music/music_clock.hpp"
#include "services/autopilot/journey_announcer.hpp"

namespace museum {

class HyperVoskAutopilot : public AutopilotBase, public IJourneyAnnouncer {
public:
    static constexpr std::array<std::string_view, 8> AllDirections{"X+", "X-", "Y+", "Y-", "Z+", "Z-", "W+", "W-"};
    static constexpr std::array<std::string_view, 3> AllTesseracts{"T1", "T2", "T3"};

    engine::Event<int, float>& JourneyAnnouncement() override { return OnJourneyStart; }

    void SetActive(bool on) override;
    int PickNextAutopilotState() override;
    void ExecuteMove(int index) override;

    // The same axis in the other sense ("X+" ↔ "X-"); none for anything else.
    static std::optional<std::string> ReverseDirection(std::string_view direction);

    const std::optional<std::string>& LastDirection() const { return _lastDirection; }
    const std::optional<std::string>& LastTesseractLeft() const { return _lastTesseractLeft; }

private:
    void TrySwitchTesseract();

    std::optional<std::string> _lastDirection;
    std::optional<std::string> _lastTesseractLeft;
};

}  // namespace museum
