/*
 * Builds the song's table once, on the first call, by appending the computed rows to the written
 * ones.
 */
#include "rooms/others/ent/ent_song.hpp"

#include <algorithm>

namespace museum::entsong {

namespace {

// Made at build time by tools/ent_song.
constexpr Row kComputedRows[] = {
#include "ent_song_rows.inc"
};

}  // namespace

const std::vector<Row>& SongRows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all(kGivenRows.begin(), kGivenRows.end());
        all.insert(all.end(), std::begin(kComputedRows), std::end(kComputedRows));
        // The sort puts written rows 9, 67 and 68 behind computed ones with lower indexes.
        std::sort(all.begin(), all.end(), [](const Row& a, const Row& b) { return a.index < b.index; });
        return all;
    }();
    return rows;
}

}  // namespace museum::entsong
