#pragma once
// Text resources of the Orbifold room, found by path without extension along the
// resource path.
#include <optional>
#include <string>

namespace museum {

std::optional<std::string> LoadOrbifoldTextResource(const std::string& path);

}  // namespace museum
