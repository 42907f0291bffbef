#pragma once
// The tours of the room's scene, a text resource written beside the crop by
// tools/penrose_crop: the centre's ring-A tour and the four tours of each outer star, their
// elements in walking order. A tour that does not hold together (a star outside 0 to 5, a
// ring outside the enumeration, an element that is not a canonical identifier of that star
// and ring) is left out with a warning; text that is not a tour file gives no tours and one
// error line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"
#include "rooms/tilings/penrose/playback/instruments.hpp"

namespace museum::RizezOvorido {

inline constexpr const char* kPenroseToursResource = "RizezOvorido/PenroseToursN7";

struct TourFile {
    int generation = 0;   // of the crop the tours walk
    std::vector<RizezOvoridoTour> tours;
    ZELM_FIELDS(generation, tours)
};

std::vector<RizezOvoridoTour> ParseTours(std::string_view json);
// The tours of the resource; none, with an error line, when it is missing.
std::vector<RizezOvoridoTour> LoadTours(std::string_view resource = kPenroseToursResource);

}  // namespace museum::RizezOvorido
