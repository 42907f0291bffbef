#pragma once
// The tiling edition's two skies, generated: a mountain panorama in daylight (the "photo"
// sky, which turns slowly while shown) and a black sky.
#include <memory>

namespace engine {
class Material;
}

namespace museum {

std::shared_ptr<engine::Material> MakeMountainPanoramaSky();
std::shared_ptr<engine::Material> MakeBlackSky();

}  // namespace museum
