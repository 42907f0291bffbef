// Writes the tiling room's random transition table "RizezOvorido/RandomTransitions" from the
// generated crop and tours, under the rule ShareVertex, and prints how it differs from the
// table of the previous build when there is one:
//   generate_random_transitions <crop.json> <tours.json> <table.json>
// The tours are the 21 of the tours file and the centre's rings B, C and D as a click on
// their first element walks them (B1 to B10, C1 to C5, D1 to D10), one per star and ring.
#include <cstdio>
#include <exception>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "rooms/tilings/penrose/playback/random_transitions.hpp"
#include "rooms/tilings/penrose/playback/tour_file.hpp"

int main(int argc, char** argv) {
    using namespace museum::RizezOvorido;
    using RT = RizezOvoridoRandomTransitions;
    if (argc != 4) {
        std::fprintf(stderr, "usage: generate_random_transitions <crop.json> <tours.json> <table.json>\n");
        return 2;
    }
    const char* step = "ZELM/RizezOvorido/Random: Rebuild Transition Table";
    const std::optional<std::string> cropText = engine::File::ReadAllText(argv[1]);
    const std::optional<std::string> toursText = engine::File::ReadAllText(argv[2]);
    if (!cropText || !toursText) {
        std::fprintf(stderr, "%s: cannot read %s or %s\n", step, argv[1], argv[2]);
        return 1;
    }
    const std::vector<RT::TileInfo> tiles = RT::TilesOfCrop(PenroseMeshBuilder::Parse(*cropText));
    const std::vector<RT::TourInfo> tours = RT::ToursOfTiling(ParseTours(*toursText));
    try {
        const RT::Table table = RT::Compute(tiles, tours, RT::DefaultRule);
        std::optional<RT::Table> previous;
        if (const std::optional<std::string> old = engine::File::ReadAllText(argv[3])) {
            RT::ReadFailure why = RT::ReadFailure::None;
            previous = RT::Read(*old, why);
        }
        if (!engine::File::WriteAllText(argv[3], RT::ToJson(table))) {
            std::fprintf(stderr, "%s: cannot write %s\n", step, argv[3]);
            return 1;
        }
        std::printf("%s: %d tours, %d entries (%s)\n%s\n", step, static_cast<int>(table.tours.size()),
                    static_cast<int>(table.entries.size()), table.adjacency.c_str(),
                    RT::Diff(previous ? &*previous : nullptr, table).c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", step, e.what());
        return 1;
    }
    return 0;
}
