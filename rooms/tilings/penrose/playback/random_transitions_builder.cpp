// The random transition table's builder, run at build time over the generated crop and tours:
// which tours adjoin (sharing a tile, an edge or a corner, corners merged through a grid of
// 0.001 cells), where a hop starts from each element a tour can end on, the nearest clickable
// tiles of each adjoining tour (two a tour), the file in its fixed layout, and the comparison
// with the table it replaces.
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "rooms/tilings/penrose/playback/instruments.hpp"
#include "rooms/tilings/penrose/playback/random_transitions.hpp"

namespace museum::RizezOvorido {

using RT = RizezOvoridoRandomTransitions;

namespace {

// An empty vector gives 0 instead of a division by zero, so a tile without corners has its centre
// at the origin.
double Mean(const std::vector<double>& v) {
    if (v.empty()) return 0;
    double s = 0;
    for (double x : v) s += x;
    return s / static_cast<double>(v.size());
}

// The position in "ABCD" is the rank, so A is 0 and D is 3; a letter outside the four gets -1 and
// sorts before them.
int LetterRank(char letter) {
    static constexpr std::string_view kLetters = "ABCD";
    const std::size_t at = kLetters.find(letter);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

// Only the grammar is tested and the parsed parts are dropped. Whether the identifier is spelt
// canonically is not checked here.
bool ValidId(const std::string& id) {
    int star = 0, group = 0;
    char letter = '\0';
    return RizezOvoridoElementId::TryParseElementId(id, star, letter, group);
}

}  // namespace

double RT::TileInfo::Cx() const { return Mean(xs); }
double RT::TileInfo::Cy() const { return Mean(ys); }

// Returns the number of the stored point that lies within VertexTol on both axes, or stores the
// point under the next number. Numbers are positions in _pts, so points must never be removed or
// reordered. -1 means that the point has no cell, and callers must test for it before using the
// number.
int RT::VertexIndex::GetOrAdd(double x, double y) {
    // A cell must be an exact 64-bit integer: far coordinates and NaN have none.
    constexpr double kLimit = 1e15 * GridCell;
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kLimit || std::fabs(y) > kLimit) return -1;
    const auto cx = static_cast<std::int64_t>(std::floor(x / GridCell));
    const auto cy = static_cast<std::int64_t>(std::floor(y / GridCell));
    // Two readings of one corner can fall on either side of a cell border: with cells of 0.001, x
    // = 0.9999 is in cell 999 and x = 1.0001 in cell 1000. Searching the eight neighbours as well
    // finds such a partner, provided VertexTol is no larger than GridCell.
    for (std::int64_t dx = -1; dx <= 1; ++dx)
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
            const auto it = _cells.find({cx + dx, cy + dy});
            if (it == _cells.end()) continue;
            for (int v : it->second) {
                const auto& [px, py] = _pts[static_cast<std::size_t>(v)];
                // The first match is taken, not the nearest, and the stored point stays where it
                // was first seen, so merged corners do not drift as more are added.
                if (std::fabs(px - x) < VertexTol && std::fabs(py - y) < VertexTol) return v;
            }
        }
    const int v = static_cast<int>(_pts.size());
    _pts.emplace_back(x, y);
    _cells[{cx, cy}].push_back(v);
    return v;
}

std::vector<RT::TileInfo> RT::TilesOfCrop(const CropFile& crop) {
    std::vector<TileInfo> tiles;
    tiles.reserve(crop.tiles.size());
    for (const Tile& t : crop.tiles) {
        TileInfo info;
        info.id = t.tileIndex;
        for (const Corner& c : t.corners) {
            info.xs.push_back(c.x);
            info.ys.push_back(c.y);
        }
        info.elementIds = RizezOvoridoElementId::ComputeElementIds(t.names);
        // An empty string stands for a tile that cannot be clicked. Compute keeps such a tile for
        // adjacency but never offers it as a candidate.
        info.clickableElementId =
            RizezOvoridoElementId::ComputeClickableElementId(t.thick, t.groupMask, t.names).value_or("");
        tiles.push_back(std::move(info));
    }
    return tiles;
}

// The given tours come first, then the centre's rings B, C and D, whose elements are simply
// numbered from 1: ring C becomes "C1" to "C5". They are added without looking for tours of the
// same star and letter in the input.
std::vector<RT::TourInfo> RT::ToursOfTiling(const std::vector<RizezOvoridoTour>& tours) {
    std::vector<TourInfo> out;
    for (const RizezOvoridoTour& t : tours) out.push_back({t.starIndex, RizezOvoridoInstrument::LetterOf(t.ring), t.elementIds});
    for (const auto& [letter, n] : {std::pair{'B', 10}, std::pair{'C', 5}, std::pair{'D', 10}}) {
        TourInfo centre{0, letter, {}};
        for (int g = 1; g <= n; ++g) centre.elements.push_back(std::string(1, letter) + std::to_string(g));
        out.push_back(std::move(centre));
    }
    return out;
}

// A rule other than ShareTile and ShareEdge falls to the corner map.
const std::map<std::string, std::set<std::string>>& RT::Adjacency::Of(AdjacencyRule rule) const {
    switch (rule) {
        case AdjacencyRule::ShareTile: return byTile;
        case AdjacencyRule::ShareEdge: return byEdge;
        default: return byVertex;
    }
}

// Works in two passes: first the tiles, corners and edges each tour covers are gathered into
// sorted sets, then each pair of tours is compared once and recorded in both directions. An
// element that no tile carries adds nothing to its tour.
RT::Adjacency RT::ComputeAdjacency(const std::vector<TileInfo>& tiles, const std::vector<TourInfo>& tours) {
    Adjacency a;
    a.tours = tours;
    // Holds positions in `tiles`, not tile ids, because the corner lists below are indexed the
    // same way.
    std::map<std::string, std::vector<std::size_t>> tilesOfElement;
    for (std::size_t t = 0; t < tiles.size(); ++t)
        for (const std::string& id : tiles[t].elementIds) tilesOfElement[id].push_back(t);
    VertexIndex index;
    // Each list keeps the tile's corner order, with -1 left in place for a corner without a cell.
    // Dropping the -1 would join its two neighbours by an edge the tile does not have.
    std::vector<std::vector<int>> vertices(tiles.size());
    for (std::size_t t = 0; t < tiles.size(); ++t) {
        const TileInfo& tile = tiles[t];
        const std::size_t n = std::min(tile.xs.size(), tile.ys.size());
        for (std::size_t k = 0; k < n; ++k) vertices[t].push_back(index.GetOrAdd(tile.xs[k], tile.ys[k]));
    }
    struct Sets {
        std::set<int> tiles, vertices;
        std::set<std::pair<int, int>> edges;
    };
    std::vector<Sets> sets(tours.size());
    for (std::size_t i = 0; i < tours.size(); ++i) {
        const std::string key = tours[i].Key();
        for (const std::string& e : tours[i].elements) {
            const auto it = tilesOfElement.find(e);
            if (it == tilesOfElement.end()) continue;
            for (std::size_t t : it->second) {
                sets[i].tiles.insert(tiles[t].id);
                const std::vector<int>& vs = vertices[t];
                for (std::size_t k = 0; k < vs.size(); ++k) {
                    if (vs[k] < 0) continue;
                    sets[i].vertices.insert(vs[k]);
                    // The remainder closes the outline: with four corners, the one after corner 3
                    // is corner 0.
                    const int next = vs[(k + 1) % vs.size()];
                    // The smaller number goes first, so that two tiles walking a shared side in
                    // opposite directions, 3 to 7 and 7 to 3, both store (3, 7).
                    if (next >= 0) sets[i].edges.insert({std::min(vs[k], next), std::max(vs[k], next)});
                }
            }
        }
        // Indexing creates the empty sets, so a tour that adjoins nothing still has an entry under
        // its key.
        a.byTile[key];
        a.byEdge[key];
        a.byVertex[key];
        a.tourTiles[key].insert(sets[i].tiles.begin(), sets[i].tiles.end());
    }
    // Walks two sorted ranges side by side, always advancing the smaller value, and stops at the
    // first common one. This relies on both being std::set, and takes at most one step for each
    // element of the two.
    auto meet = [](const auto& x, const auto& y) {
        auto i = x.begin(), j = y.begin();
        while (i != x.end() && j != y.end()) {
            if (*i < *j) ++i;
            else if (*j < *i) ++j;
            else return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < tours.size(); ++i)
        for (std::size_t j = i + 1; j < tours.size(); ++j) {
            const std::string ki = tours[i].Key(), kj = tours[j].Key();
            // Tours with the same key count as one tour, which must not adjoin itself.
            if (ki == kj) continue;
            auto both = [&](std::map<std::string, std::set<std::string>>& m) {
                m[ki].insert(kj);
                m[kj].insert(ki);
            };
            if (meet(sets[i].tiles, sets[j].tiles)) both(a.byTile);
            if (meet(sets[i].edges, sets[j].edges)) both(a.byEdge);
            if (meet(sets[i].vertices, sets[j].vertices)) both(a.byVertex);
        }
    return a;
}

// Filters the tiles, orders the tours, works out adjacency, then writes an entry for each tour
// element that has a place on the plane. Tours and candidates are sorted by explicit rules, so the
// same input gives the same table. Throws std::invalid_argument on a repeated tile id.
RT::Table RT::Compute(const std::vector<TileInfo>& input, const std::vector<TourInfo>& toursUnordered,
                      AdjacencyRule rule) {
    // Tiles the table cannot hold: a corner with no cell, an identifier outside the grammar.
    std::vector<TileInfo> tiles;
    tiles.reserve(input.size());
    std::set<int> ids;
    for (const TileInfo& t : input) {
        // Ids must be unique because adjacency compares tiles by id and equal distances are
        // settled by id. The test comes before the filter, so an id repeated by a tile that would
        // be left out also throws.
        if (!ids.insert(t.id).second)
            throw std::invalid_argument(engine::Format("duplicate tile id {0} in the crop", t.id));
        bool finite = true;
        // With cells of 0.001 this is the same bound as in VertexIndex::GetOrAdd, so the corners
        // that pass here do get a cell.
        for (double v : t.xs) finite = finite && std::isfinite(v) && std::fabs(v) <= 1e12;
        for (double v : t.ys) finite = finite && std::isfinite(v) && std::fabs(v) <= 1e12;
        // An empty clickable identifier is allowed, since it only marks a tile that cannot be
        // clicked.
        bool named = t.clickableElementId.empty() || ValidId(t.clickableElementId);
        for (const std::string& e : t.elementIds) named = named && ValidId(e);
        if (!finite || !named) {
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoRandomTransitions] Tile {0} left out of the table: {1}.", t.id,
                finite ? "an element identifier is not one of the tiling's" : "a corner lies outside the plane's grid"));
            continue;
        }
        tiles.push_back(t);
    }
    std::vector<TourInfo> tours = toursUnordered;
    // Star first, then ring from A to D. The stable sort keeps tours that agree on both in their
    // input order.
    std::stable_sort(tours.begin(), tours.end(), [](const TourInfo& a, const TourInfo& b) {
        return a.star != b.star ? a.star < b.star : LetterRank(a.letter) < LetterRank(b.letter);
    });
    const Adjacency adjacency = ComputeAdjacency(tiles, tours);
    const auto& adjoins = adjacency.Of(rule);

    // These pointers, like those in the two maps below, point into `tiles`, which must not grow or
    // be reordered from here on.
    std::vector<const TileInfo*> clickable;
    for (const TileInfo& t : tiles)
        if (!t.clickableElementId.empty()) clickable.push_back(&t);
    // Ascending ids make the assignment in the next loop leave the highest one in the map.
    std::sort(clickable.begin(), clickable.end(), [](const TileInfo* a, const TileInfo* b) { return a->id < b->id; });
    std::map<std::string, const TileInfo*> tileOfClickable;   // the highest id wins
    for (const TileInfo* t : clickable) tileOfClickable[t->clickableElementId] = t;
    std::map<std::string, std::vector<const TileInfo*>> carriers;
    for (const TileInfo& t : tiles)
        for (const std::string& e : t.elementIds) carriers[e].push_back(&t);

    Table f;
    f.adjacency = EnumName(rule);
    for (const TourInfo& tour : tours) {
        const std::string key = tour.Key();
        TourRecord record;
        record.key = key;
        record.elements = tour.elements;
        if (const auto it = adjoins.find(key); it != adjoins.end())
            record.adjoining.assign(it->second.begin(), it->second.end());
        std::sort(record.adjoining.begin(), record.adjoining.end(),
                  [](const std::string& a, const std::string& b) { return SortKey(a) < SortKey(b); });
        f.tours.push_back(record);
        const std::set<std::string>* mine = nullptr;
        if (const auto it = adjoins.find(key); it != adjoins.end()) mine = &it->second;

        for (const std::string& element : tour.elements) {
            // The hop starts from the centre of the element's clickable tile. Without one it
            // starts from the mean of the centres of the tiles carrying the element, and lastTile
            // stays -1: centres (0, 0) and (2, 0) give (1, 0). An element that no tile carries
            // gets no entry.
            double ox = 0, oy = 0;
            int lastTile = -1;
            if (const auto it = tileOfClickable.find(element); it != tileOfClickable.end()) {
                ox = it->second->Cx();
                oy = it->second->Cy();
                lastTile = it->second->id;
            } else if (const auto c = carriers.find(element); c != carriers.end() && !c->second.empty()) {
                for (const TileInfo* t : c->second) ox += t->Cx(), oy += t->Cy();
                ox /= static_cast<double>(c->second.size());
                oy /= static_cast<double>(c->second.size());
            } else {
                continue;
            }
            std::map<std::string, std::vector<Candidate>> byTour;
            for (const TileInfo* t : clickable) {
                // A clickable tile belongs to the tour of its clickable element, whatever other
                // elements it carries.
                const std::optional<std::string> other = TourKeyOfElement(t->clickableElementId);
                if (!other || *other == key || !mine || !mine->count(*other)) continue;
                byTour[*other].push_back({t->id, *other, t->clickableElementId, std::hypot(t->Cx() - ox, t->Cy() - oy)});
            }
            // Equal distances are settled by tile id. Since ids are unique no two candidates tie,
            // and std::sort, which is not stable, still gives one fixed order.
            auto nearer = [](const Candidate& a, const Candidate& b) {
                return a.dist != b.dist ? a.dist < b.dist : a.tile < b.tile;
            };
            Entry entry;
            entry.tour = key;
            entry.lastElement = element;
            entry.lastTile = lastTile;
            for (auto& [other, group] : byTour) {
                std::sort(group.begin(), group.end(), nearer);
                // The cut is made per tour before the groups are merged, so that a close tour
                // cannot crowd out a farther one. With two a tour, distances 1, 2, 3 in one and
                // 2.5, 4 in another leave 1, 2, 2.5, 4: the 3 is dropped although it is nearer
                // than the 4.
                if (group.size() > static_cast<std::size_t>(MaxCandidatesPerTour)) group.resize(MaxCandidatesPerTour);
                entry.candidates.insert(entry.candidates.end(), group.begin(), group.end());
            }
            std::sort(entry.candidates.begin(), entry.candidates.end(), nearer);
            // The entry is stored even when no candidate was found.
            f.entries.push_back(std::move(entry));
        }
    }
    return f;
}

// Escapes the backslash and the quote and copies every other character unchanged, so the text must
// not contain control characters, which JSON does not allow raw inside a string.
std::string RT::Q(std::string_view s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else out += c;
    }
    return out + "\"";
}

std::string RT::StrArr(const std::vector<std::string>& a) {
    std::string out = "[";
    // The separator goes before each item but the first, so an empty list gives "[]".
    for (std::size_t i = 0; i < a.size(); ++i) out += (i ? ", " : "") + Q(a[i]);
    return out + "]";
}

// Writes keys, spacing and line breaks by hand, with one tour or entry to a line, so that a
// changed entry shows as a changed line. Order is taken from the table as it stands.
std::string RT::ToJson(const Table& f) {
    std::string s;
    s.reserve(65536);
    s += "{\n";
    s += "  \"version\": " + std::to_string(f.version) + ",\n";
    s += "  \"adjacency\": " + Q(f.adjacency) + ",\n";
    s += "  \"distanceUnits\": " + Q(f.distanceUnits) + ",\n";
    s += "  \"maxCandidatesPerTour\": " + std::to_string(f.maxCandidatesPerTour) + ",\n";
    s += "  \"tours\": [\n";
    for (std::size_t i = 0; i < f.tours.size(); ++i) {
        const TourRecord& t = f.tours[i];
        // The comma depends on whether another item follows, because JSON allows none after the
        // last.
        s += "    {\"key\": " + Q(t.key) + ", \"elements\": " + StrArr(t.elements) + ", \"adjoining\": " +
             StrArr(t.adjoining) + "}" + (i + 1 < f.tours.size() ? ",\n" : "\n");
    }
    s += "  ],\n";
    s += "  \"entries\": [\n";
    for (std::size_t i = 0; i < f.entries.size(); ++i) {
        const Entry& e = f.entries[i];
        s += "    {\"tour\": " + Q(e.tour) + ", \"lastElement\": " + Q(e.lastElement) +
             ", \"lastTile\": " + std::to_string(e.lastTile) + ", \"candidates\": [";
        for (std::size_t k = 0; k < e.candidates.size(); ++k) {
            const Candidate& c = e.candidates[k];
            // The std::string is needed here: two character pointers cannot be joined with +.
            s += (k ? ", " : "") + std::string("{\"tile\": ") + std::to_string(c.tile) + ", \"tour\": " + Q(c.tour) +
                 ", \"element\": " + Q(c.element) + ", \"dist\": " + engine::Format("{0:0.#########}", c.dist) + "}";
        }
        s += std::string("]}") + (i + 1 < f.entries.size() ? ",\n" : "\n");
    }
    s += "  ]\n";
    s += "}\n";
    return s;
}

// Matches entries by tour and last element, so their order in the two tables does not matter. The
// verdict rests on the entries alone; the adjacency rule and the counts of tours are printed but
// do not affect it.
std::string RT::Diff(const Table* oldFile, const Table& newFile) {
    if (!oldFile) return "no previous file";
    std::string report = "adjacency: old=" + oldFile->adjacency + " new=" + newFile.adjacency + "\n";
    report += engine::Format("tours: old={0} new={1}; entries: old={2} new={3}\n", static_cast<int>(oldFile->tours.size()),
                             static_cast<int>(newFile.tours.size()), static_cast<int>(oldFile->entries.size()),
                             static_cast<int>(newFile.entries.size()));
    std::map<std::string, const Entry*> old;
    // If an old table repeats a key, emplace keeps the first entry.
    for (const Entry& e : oldFile->entries) old.emplace(e.tour + "|" + e.lastElement, &e);
    std::set<std::string> seen;
    int differing = 0, onlyNew = 0;
    for (const Entry& e : newFile.entries) {
        const std::string key = e.tour + "|" + e.lastElement;
        seen.insert(key);
        const auto it = old.find(key);
        if (it == old.end()) {
            ++onlyNew;
            continue;
        }
        const Entry& o = *it->second;
        // The sizes are compared first, and `same` guards the loop, so the old candidates are
        // never indexed past their end. The tolerance on distance absorbs the rounding of
        // distances written as text.
        bool same = o.lastTile == e.lastTile && o.candidates.size() == e.candidates.size();
        for (std::size_t k = 0; same && k < e.candidates.size(); ++k)
            same = o.candidates[k].tile == e.candidates[k].tile &&
                   std::fabs(o.candidates[k].dist - e.candidates[k].dist) < 1e-6;
        if (same) continue;
        // Only the first five differing keys are named, but all of them are counted.
        if (++differing <= 5) report += "  differs: " + key + "\n";
    }
    int onlyOld = 0;
    for (const auto& [key, entry] : old) onlyOld += !seen.count(key);
    report += engine::Format("entries differing={0}, only in new={1}, only in old={2}\n", differing, onlyNew, onlyOld);
    report += differing + onlyNew + onlyOld > 0 ? "RESULT: DIFFERENT" : "RESULT: IDENTICAL";
    return report;
}

}  // namespace museum::RizezOvorido
