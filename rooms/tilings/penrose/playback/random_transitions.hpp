#pragma once
// The random transition table: for every tour and every element it can end on, the nearest
// clickable tiles of the tours that adjoin it, with their flat distances. A Random chain
// that ends a tour looks its entry up (Find) and chooses its next tour there (Pick). The
// table is a JSON text resource, "RizezOvorido/RandomTransitions", written at build time by
// the table builder over the generated crop and tours. Tour keys here are compact: the
// star in decimal and the ring letter ("3B", "0A").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"

namespace museum::RizezOvorido {

class RizezOvoridoRandomTransitions {
public:
    static constexpr int FileVersion = 1;
    static constexpr const char* ResourcePath = "RizezOvorido/RandomTransitions";
    static constexpr const char* AssetRelativePath = "Assets/Resources/RizezOvorido/RandomTransitions.json";
    static constexpr int MaxCandidatesPerTour = 2;

    struct Candidate {
        int tile = 0;
        std::string tour;
        std::string element;
        double dist = 0;
        ZELM_FIELDS(tile, tour, element, dist)
    };
    struct Entry {
        std::string tour;
        std::string lastElement;
        int lastTile = 0;
        std::vector<Candidate> candidates;
        ZELM_FIELDS(tour, lastElement, lastTile, candidates)
    };
    struct TourRecord {
        std::string key;
        std::vector<std::string> elements;
        std::vector<std::string> adjoining;
        ZELM_FIELDS(key, elements, adjoining)
    };
    struct Table {
        int version = FileVersion;
        std::string adjacency = "ShareVertex";
        std::string distanceUnits = "flat crop units (PenroseCropN7x3.json x,y)";
        int maxCandidatesPerTour = MaxCandidatesPerTour;
        std::vector<TourRecord> tours;
        std::vector<Entry> entries;
        ZELM_FIELDS(version, adjacency, distanceUnits, maxCandidatesPerTour, tours, entries)
    };

    // "3B": the star in invariant decimal, then the ring letter.
    static std::string TourKeyOf(int star, char letter);
    // The tour key of an element identifier ("3B7" gives 3B, "C2" gives 0C); none when it
    // does not parse.
    static std::optional<std::string> TourKeyOfElement(std::string_view elementId);
};

}  // namespace museum::RizezOvorido
