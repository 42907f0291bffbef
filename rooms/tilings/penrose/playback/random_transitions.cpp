#include "rooms/tilings/penrose/playback/random_transitions.hpp"

#include "rooms/tilings/penrose/geometry/element_id.hpp"

namespace museum::RizezOvorido {

std::string RizezOvoridoRandomTransitions::TourKeyOf(int star, char letter) { return std::to_string(star) + letter; }

std::optional<std::string> RizezOvoridoRandomTransitions::TourKeyOfElement(std::string_view elementId) {
    int star = 0, group = 0;
    char letter = '\0';
    if (!RizezOvoridoElementId::TryParseElementId(elementId, star, letter, group)) return std::nullopt;
    return TourKeyOf(star, letter);
}

}  // namespace museum::RizezOvorido
