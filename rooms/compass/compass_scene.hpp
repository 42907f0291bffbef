#pragma once
// The compass room ("15Compass"): twelve quarks on a circle 4 m in radius floating in a dark
// hall in front of a small balcony where the visitor stands, the circle's two poses (upright
// at eye height, or lying flat below), the click sounds, the selectors, and the visitor's rig
// with its pointer bridge, movement and menu. `PlaceCompassCircle` makes the circle and the
// components that work it (selectors, word, arrows, sequence audio with its follower) without
// rig, menu or panel, for a shell of another kind around them.
#include <array>
#include <memory>

#include "engine/audio/audio_mixer.hpp"
#include "engine/base/math.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/transform.hpp"

namespace museum {

class ChristoffelWordDisplay;
class CompassArrowManager;
class CompassAudio;
class CompassController;
class CompassQuark;
class CompassRaycastBridge;
class GISSelector;
class WellFormedSelector;

inline constexpr const char* kCompassLayer = "Compass";
// Where the circle stands upright (its centre at the eyes of a visitor on the balcony) and
// where it lies when laid flat.
inline const engine::Vector3 kCompassVerticalAt{4, 1.36f, 15};
inline const engine::Vector3 kCompassHorizontalAt{4, -2.2f, 11};
// The step word, above the upright circle, and the guidance line below it.
inline const engine::Vector3 kCompassWordAt{4, 8.96f, 15};
inline const engine::Vector3 kCompassGuidanceAt{4, -5.9f, 15};
// The attached menu's share of the window's height below its bar.
inline constexpr float kCompassAttachedMenuHeight = 0.545f;
// Radius of the quarks' circle in the ring's units, and the quarks' size in them.
inline constexpr float kCompassRadius = 4;
inline constexpr float kQuarkSize = 0.35f;

struct CompassRoom {
    CompassController* controller = nullptr;
    GISSelector* gis = nullptr;
    WellFormedSelector* wf = nullptr;
    ChristoffelWordDisplay* word = nullptr;
    CompassArrowManager* arrows = nullptr;
    engine::Transform* arrowPool = nullptr;
    CompassAudio* audio = nullptr;
    engine::Transform* ring = nullptr;
    engine::Transform* verticalAnchor = nullptr;
    engine::Transform* horizontalAnchor = nullptr;
    std::array<CompassQuark*, 12> quarks{};
};

CompassRoom PlaceCompassCircle();
// The group of the organ and harp sources in the main mixer: the clicks sound at their full
// volume, and the group brings them, and every sequence of them, to the museum's loudness.
const std::shared_ptr<engine::AudioMixerGroup>& CompassClickGroup();
// The hall's light: a directional light from the upper left and a flat ambient.
void PlaceCompassLight();

void BuildCompassScene(engine::Scene& scene);

}  // namespace museum
