#pragma once
// The random transition table: for every tour and every element it can end on, the nearest
// clickable tiles of the tours that adjoin it, with their flat distances. A Random chain
// that ends a tour looks its entry up (Find) and chooses its next tour there (Pick). The
// table is a JSON text resource, "RizezOvorido/RandomTransitions", written at build time by
// the table builder over the generated crop and tours. Tour keys here are compact: the
// star in decimal and the ring letter ("3B", "0A").
//
// Pick chooses among the nearest candidates whose tour is not excluded: the run of them
// within (1 + tolerance) of the nearest (plus 1e-12, so equal distances always tie), one
// random draw only when two or more tie.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"

namespace museum::RizezOvorido {

struct CropFile;
struct RizezOvoridoTour;

class RizezOvoridoRandomTransitions {
public:
    static constexpr int FileVersion = 1;
    static constexpr const char* ResourcePath = "RizezOvorido/RandomTransitions";
    static constexpr const char* AssetRelativePath = "Assets/Resources/RizezOvorido/RandomTransitions.json";
    static constexpr int MaxCandidatesPerTour = 2;

    enum class AdjacencyRule : std::int32_t { ShareTile = 0, ShareEdge = 1, ShareVertex = 2 };
    static constexpr AdjacencyRule DefaultRule = AdjacencyRule::ShareVertex;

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
    // Star 0 and '?' first; false for a key of fewer than two characters. Otherwise the
    // letter is the last character (any character), and the rest must be a decimal integer
    // (a sign and blanks around it allowed) that fits 32 bits; star 0 when it does not.
    static bool TryParseTourKey(std::string_view key, int& star, char& letter);
    // "003" then the letter's place in "ABCD" (-1 for any other); the key itself when it
    // does not parse. Compared by character codes.
    static std::string SortKey(std::string_view tourKey);

    // The first entry, in file order, for the tour and its last element; none without one.
    static const Entry* Find(const Table* f, std::string_view tourKey, std::string_view lastElement);
    static const Candidate* Pick(const Entry* entry, const std::function<bool(const std::string&)>& tourExcluded,
                                 double tieTolerance, const std::function<double()>& rand01, int& tieCount);

    // --- the builder (build time: tools/random_transitions) -------------------------------------
    static constexpr double VertexTol = 0.0002;
    static constexpr double GridCell = 0.001;

    struct TileInfo {
        int id = 0;
        std::vector<double> xs, ys;   // corners in flat crop units, in order around the tile
        std::vector<std::string> elementIds;
        std::string clickableElementId;   // empty when the tile is not clickable
        double Cx() const;
        double Cy() const;
    };
    struct TourInfo {
        int star = 0;
        char letter = 'B';
        std::vector<std::string> elements;
        std::string Key() const { return TourKeyOf(star, letter); }
    };
    // Corners closer than VertexTol on both axes are one vertex; nine cells are searched.
    class VertexIndex {
    public:
        // The vertex number of the point; -1 for a coordinate that is not finite or too large
        // for a cell.
        int GetOrAdd(double x, double y);
        int Count() const { return static_cast<int>(_pts.size()); }

    private:
        std::vector<std::pair<double, double>> _pts;
        std::map<std::pair<std::int64_t, std::int64_t>, std::vector<int>> _cells;
    };
    struct Adjacency {
        std::vector<TourInfo> tours;
        std::map<std::string, std::set<std::string>> byTile, byEdge, byVertex;
        std::map<std::string, std::set<int>> tourTiles;
        const std::map<std::string, std::set<std::string>>& Of(AdjacencyRule rule) const;
    };

    // The builder's inputs from the crop (corners in crop units, element identifiers, the
    // clickable element) and from the tours file, with the centre's rings B, C and D added as
    // a click on their first element walks them: one tour per star and ring.
    static std::vector<TileInfo> TilesOfCrop(const CropFile& crop);
    static std::vector<TourInfo> ToursOfTiling(const std::vector<RizezOvoridoTour>& tours);

    static Adjacency ComputeAdjacency(const std::vector<TileInfo>& tiles, const std::vector<TourInfo>& tours);
    // Throws std::invalid_argument on a duplicate tile id. Tiles with a corner outside the
    // vertex index or an identifier outside the element grammar are named in the log and left out.
    static Table Compute(const std::vector<TileInfo>& tiles, const std::vector<TourInfo>& toursUnordered,
                         AdjacencyRule rule);
    static std::string ToJson(const Table& f);
    static std::string Q(std::string_view s);
    static std::string StrArr(const std::vector<std::string>& a);
    static std::string Diff(const Table* oldFile, const Table& newFile);

    // Why a table text gives no table.
    enum class ReadFailure { None, NotJson, OtherVersion, NoEntries };
    // The table of a JSON text (keys matched by name); none when the text is no JSON of the
    // table, is of another version, or has no entries: all three count as no table.
    static std::optional<Table> Read(std::string_view text, ReadFailure& failure, std::string* error = nullptr);
};

std::string EnumName(RizezOvoridoRandomTransitions::AdjacencyRule rule);

}  // namespace museum::RizezOvorido
