// The chord graph room's data set: its text (rewritten, then read), the queries the room makes
// on what was read, and a second text that must either load whole or leave the first in place.
#include <string>

#include "fuzz_target.hpp"
#include "rooms/chordgraph/tetraquark_database.hpp"

namespace {

const char* kTwoChords =
    R"j({"nodes": [)j"
    R"j({"id": "C°7", "full": "C°7 (C E♭ G♭ A | 0 3 6 9)", "simple": "C°7", "chordName": "C diminished seventh",)j"
    R"j( "type": "dim7", "pitchClasses": [0, 3, 6, 9], "memberships": [{"tesseract": "T1", "bits": "0000",)j"
    R"j( "coord4D": [-1, -1, -1, -1], "neighbors": {"X+": "D♯m7♭5", "X-": null, "Y+": "", "W-": null}}],)j"
    R"j( "shared": true, "switchTargets": ["T1", "T3"]},)j"
    R"j({"id": "D♯m7♭5", "simple": "D♯m7♭5", "type": "m7b5", "pitchClasses": [3, 6, 9, 1],)j"
    R"j( "memberships": [{"tesseract": "T1", "bits": "1000", "coord4D": [1, -1, -1, -1], "neighbors": {"X-": "C°7"}}]}]})j";

std::vector<fuzz::Seed> DataSetSeeds() {
    return {
        {"TwoChords", fuzz::FromText(kTwoChords)},
        {"NoNodes", fuzz::FromText(R"j({"chords": []})j")},
        {"NodesOfAnotherType", fuzz::FromText(R"j({"nodes": {"id": "C°7"}})j")},
        {"TextWhereNumbersStand", fuzz::FromText(R"j({"nodes": [{"id": "A", "pitchClasses": ["0", 3]}]})j")},
        {"NumberWhereTextStands", fuzz::FromText(R"j({"nodes": [{"id": 7, "memberships": [{"coord4D": [1]}]}]})j")},
        {"SignsCutInHalf", fuzz::FromText("{\"nodes\": [{\"id\": \"C\xE2\x99\", \"simple\": \"\xC2\"}]}")},
        {"DeepNesting", fuzz::FromText(std::string(5000, '[') + std::string(5000, ']'))},
        // Two texts, split at the first zero byte: a good one, then a broken one.
        {"GoodThenBroken", [] {
             fuzz::Bytes b = fuzz::FromText(kTwoChords);
             b.push_back(0);
             const fuzz::Bytes broken = fuzz::FromText(R"j({"nodes": [{"id": "X")j");
             b.insert(b.end(), broken.begin(), broken.end());
             return b;
         }()},
    };
}

void CheckLoaded(const museum::TetraquarkDatabase& db) {
    for (const museum::TetraquarkNode& n : db.Nodes()) {
        if (!n.id.empty() && !db.GetNode(n.id)) __builtin_trap();
        for (const museum::TetraquarkMembership& m : n.memberships) {
            for (const auto& neighbour : m.neighbors)
                if (neighbour && neighbour->empty()) __builtin_trap();  // empty text means no neighbour
            for (const char* d : {"X+", "X-", "Y+", "Y-", "Z+", "Z-", "W+", "W-", "V+", ""})
                (void)museum::TetraquarkDatabase::GetNeighborId(&m, d);
            if (museum::TetraquarkDatabase::GetValidMoveDirections(&m).size() !=
                museum::TetraquarkDatabase::GetNeighborsForMembership(&m).size())
                __builtin_trap();
        }
        (void)n.GetMembership("T1");
    }
    for (const char* t : {"T1", "T2", "T3", "t1"}) (void)db.GetNodesForTesseract(t);
}

}  // namespace

ZELM_FUZZ_TARGET(tetraquark_dataset, DataSetSeeds) {
    const std::string_view all = fuzz::AsText(data, size);
    const std::size_t zero = all.find('\0');
    museum::TetraquarkDatabase db;  // a database outside any scene: only its reading is used
    if (db.ParseJson(std::string(all.substr(0, zero)))) CheckLoaded(db);
    if (zero == std::string_view::npos) return 0;
    const bool wasLoaded = db.IsLoaded();
    const std::size_t before = db.Nodes().size();
    if (db.ParseJson(std::string(all.substr(zero + 1)))) {
        CheckLoaded(db);
    } else if (db.IsLoaded() != wasLoaded || db.Nodes().size() != before) {
        __builtin_trap();  // a text that does not load leaves the data set as it was
    }
    return 0;
}
