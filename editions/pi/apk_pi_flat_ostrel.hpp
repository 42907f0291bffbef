#pragma once
// The pi edition's flat circle of the twelve pitch classes: twelve dots placed by the scene on
// a screen-space circle; every note the room adds draws a segment from the previous note's dot
// in the colour it is given, and the current note's dot pulses. The room drives it (a point
// for each live and each replayed note, a reset when a recap or a run starts) through the
// room's IPiFlatOstrel. It belongs to the edition's scene, which places it.
#include <array>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "rooms/others/pi/pi_flat_circle.hpp"

namespace museum {

class Apk_PiFlatOstrel : public engine::Component, public IPiFlatOstrel {
public:
    std::vector<engine::Ref<engine::ui::Image>> dots = std::vector<engine::Ref<engine::ui::Image>>(12);   // by pitch class
    std::vector<engine::Color> colors;   // resting colour of each dot
    float pulseAmplitude = 0.35f;
    float pulseSpeed = 6;                // radians a second of the sine
    float lineThickness = 1.6f;          // canvas units
    int _current = -1;
    int _lastPc = -1;
    engine::Ref<engine::GameObject> _lines;
    std::vector<engine::Ref<engine::ui::Image>> _segments;
    int _segCount = 0;

    void AddPathPoint(int pitchClass, const engine::Color& segColor) override;
    void ResetPath() override;
    // Accepted from the room; every dot stays shown.
    void SetActiveSet(const std::vector<int>& chromaticPCsInOrder) override {}
    void ApplyColorsToDots();

    void Awake() override;
    void Update() override;

private:
    void ApplyAll();
    void AddSegment(engine::Vector2 a, engine::Vector2 b, const engine::Color& c);
};

}  // namespace museum
