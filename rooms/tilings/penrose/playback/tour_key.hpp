#pragma once
// The key of one tour: a star (0 the centre, 1 to 5 the outer stars) and a ring. Its text
// form names a tour in every log line and in the names of run-time objects: "centre/B" for
// the centre (a star of 0 or less), "star3/A" otherwise.
#include <cstddef>
#include <functional>
#include <string>

#include "rooms/tilings/penrose/playback/instruments.hpp"

namespace museum::RizezOvorido {

struct TourKey {
    int star = 0;
    RizezOvoridoInstrument::Ring ring = RizezOvoridoInstrument::Ring::B;

    TourKey() = default;
    TourKey(int s, RizezOvoridoInstrument::Ring r) : star(s), ring(r) {}

    bool operator==(const TourKey& o) const { return star == o.star && ring == o.ring; }
    bool operator!=(const TourKey& o) const { return !(*this == o); }
    // Ordered by star, then ring value, for ordered maps.
    bool operator<(const TourKey& o) const {
        return star != o.star ? star < o.star : static_cast<int>(ring) < static_cast<int>(o.ring);
    }
    int GetHashCode() const { return static_cast<int>(ring) + 31 * star; }
    std::string ToString() const;
};

inline std::string ToString(const TourKey& key) { return key.ToString(); }

}  // namespace museum::RizezOvorido

template <>
struct std::hash<museum::RizezOvorido::TourKey> {
    std::size_t operator()(const museum::RizezOvorido::TourKey& k) const noexcept {
        return static_cast<std::size_t>(k.GetHashCode());
    }
};
