/*
 * Reads tours from JSON text and passes on only those whose star, ring and elements agree.
 * Failures have two levels: a missing resource or unreadable text gives an empty list and an
 * error, while a faulty tour is dropped with a warning and the rest keep their order. Callers get
 * no other signal, so an empty list has to be handled.
 */
#include "rooms/tilings/penrose/playback/tour_file.hpp"

#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"

namespace museum::RizezOvorido {

namespace {

// Why the tour cannot be played as it stands, or "".
std::string Fault(const RizezOvoridoTour& tour) {
    // Checks run from the tour to its elements and stop at the first fault, so a warning names one
    // reason even when there are several.
    if (tour.starIndex < 0 || tour.starIndex > 5) return engine::Format("star {0} is not 0 to 5", tour.starIndex);
    const char letter = RizezOvoridoInstrument::LetterOf(tour.ring);
    if (letter == '?') return engine::Format("ring {0} is not A to D", static_cast<int>(tour.ring));
    if (tour.elementIds.empty()) return "it has no elements";
    for (const std::string& id : tour.elementIds) {
        int star = 0, group = 0;
        char ring = '\0';
        // Writing the parsed parts out again and comparing refuses any other spelling of a valid
        // identifier. Elements are matched to tiles as plain strings, so a variant spelling would
        // find no tile.
        if (!RizezOvoridoElementId::TryParseElementId(id, star, ring, group) ||
            RizezOvoridoElementId::MakeElementId(star, ring, group) != id)
            return "'" + id + "' is not a canonical element identifier";
        if (star != tour.starIndex || ring != letter) return "'" + id + "' belongs to another tour";
    }
    return {};
}

}  // namespace

std::vector<RizezOvoridoTour> ParseTours(std::string_view json) {
    TourFile file;
    std::string error;
    if (!engine::Json::Overlay(json, file, &error)) {
        engine::Debug::LogError("[RizezOvoridoTours] The tours could not be read (" + error + ") — no tours.");
        return {};
    }
    std::vector<RizezOvoridoTour> tours;
    for (RizezOvoridoTour& tour : file.tours) {
        const std::string fault = Fault(tour);
        if (fault.empty()) {
            // The tour is moved out only once it has passed; the warning below still needs its
            // name.
            tours.push_back(std::move(tour));
            continue;
        }
        engine::Debug::LogWarning("[RizezOvoridoTours] Tour '" + tour.tourName + "' skipped: " + fault + ".");
    }
    return tours;
}

std::vector<RizezOvoridoTour> LoadTours(std::string_view resource) {
    std::optional<std::string> text = engine::Resources::LoadText(resource);
    if (!text) {
        engine::Debug::LogError("[RizezOvoridoTours] Tours resource '" + std::string(resource) + "' not found — no tours.");
        return {};
    }
    return ParseTours(*text);
}

}  // namespace museum::RizezOvorido
