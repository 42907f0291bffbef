#pragma once
// The room's spatial audio mode, one for every sounding voice: plain stereo (`StereoMix`),
// stereo panned by where the sound's point lies on the screen (`SpatialStereo`), or full
// three-dimensional sound (`Full3D`, the source's own spatial blend). Only the work player
// writes the mode; the path players, the work's copies and the hat players apply it to their
// sources at their points every frame.
#include <cstdint>
#include <string>

#include "engine/base/math.hpp"

namespace engine {
class AudioSource;
}

namespace museum::RizezOvorido {

enum class SpatialMode : std::int32_t { StereoMix = 0, SpatialStereo = 1, Full3D = 2 };
std::string EnumName(SpatialMode mode);

class RizezOvoridoSpatial {
public:
    static inline SpatialMode Mode = SpatialMode::Full3D;

    // SpatialStereo: blend 0 and the screen pan of the point; StereoMix: blend 0, pan 0;
    // Full3D (and any other value): the base blend, pan 0. Nothing without a source.
    static void Apply(engine::AudioSource* src, const engine::Vector3& worldPos, float baseSpatialBlend);
    // -1 at the left edge of the main camera's view to 1 at the right edge; 0 without a main
    // camera. A point at or behind the camera is measured at depth 0.1, so it pans to its side.
    static float PanFor(const engine::Vector3& worldPos);
};

}  // namespace museum::RizezOvorido
