/*
 * Sets a source's blend and pan from the one shared mode. In the screen-panned mode the pan comes
 * from projecting the sound's point onto the main camera's view, so it goes stale when the camera
 * or the point moves and Apply has to be called again.
 */
#include "rooms/tilings/penrose/playback/spatial.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/camera.hpp"

namespace museum::RizezOvorido {

std::string EnumName(SpatialMode mode) {
    switch (mode) {
        case SpatialMode::StereoMix: return "StereoMix";
        case SpatialMode::SpatialStereo: return "SpatialStereo";
        case SpatialMode::Full3D: return "Full3D";
    }
    // A value outside the enumeration is given as its number.
    return std::to_string(static_cast<int>(mode));
}

void RizezOvoridoSpatial::Apply(engine::AudioSource* src, const engine::Vector3& worldPos, float baseSpatialBlend) {
    if (!src) return;
    switch (Mode) {
        case SpatialMode::SpatialStereo:
            src->spatialBlend = 0;
            src->panStereo = PanFor(worldPos);
            break;
        case SpatialMode::StereoMix:
            src->spatialBlend = 0;
            src->panStereo = 0;
            break;
        default:
            src->spatialBlend = baseSpatialBlend;
            // The pan is cleared so that one left by SpatialStereo does not linger after a change
            // of mode.
            src->panStereo = 0;
            break;
    }
}

float RizezOvoridoSpatial::PanFor(const engine::Vector3& worldPos) {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam) return 0;
    const engine::Transform* t = cam->transform();
    const engine::Vector3 d = worldPos - t->position();
    const float depth = engine::Dot(d, t->forward());
    const float x = engine::Dot(d, t->right());
    const float halfFov = cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad;
    // Half the view's width at the point's depth. With a 90 degree field, aspect 2 and depth 5 it
    // is 2 * 1 * 5 = 10, so a point 5 to the right pans to 0.5. The lower limits keep the width
    // positive.
    const float halfWidth = std::max(cam->aspect(), 0.1f) * std::tan(halfFov) * std::max(depth, 0.1f);
    return std::clamp(x / std::max(halfWidth, 1e-4f), -1.0f, 1.0f);
}

}  // namespace museum::RizezOvorido
