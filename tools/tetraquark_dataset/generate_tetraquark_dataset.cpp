// Writes the chord graph room's data set "tetraquark_dataset.json": the three tesseracts of
// four-note chords with their memberships, corner coordinates and neighbours, computed by the
// room's own rule (rooms/chordgraph/tetraquark_chords.cpp). It fails, writing nothing, when a
// chord that the Tristan-chord demonstration visits is missing from its tesseract.
//
//   generate_tetraquark_dataset OUTPUT.json
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "rooms/chordgraph/tetraquark_chords.hpp"
#include "rooms/chordgraph/tristan_tables.hpp"

namespace {

using museum::tetraquark::ChordRecord;

// The chord as the room knows it: its id after the sign rewriting.
const ChordRecord* ById(const std::vector<ChordRecord>& chords, std::string_view id) {
    for (const ChordRecord& r : chords)
        if (museum::tetraquark::RewriteSigns(r.id) == id) return &r;
    return nullptr;
}

const ChordRecord* BySet(const std::vector<ChordRecord>& chords, std::array<int, 4> set) {
    std::sort(set.begin(), set.end());
    for (const ChordRecord& r : chords) {
        std::vector<int> pcs = r.pitchClasses;
        std::sort(pcs.begin(), pcs.end());
        if (std::equal(pcs.begin(), pcs.end(), set.begin(), set.end())) return &r;
    }
    return nullptr;
}

bool In(const ChordRecord* r, std::string_view tess) {
    if (!r) return false;
    for (const auto& m : r->memberships)
        if (m.tesseract == tess) return true;
    return false;
}

bool Check(const std::vector<ChordRecord>& chords) {
    bool ok = true;
    auto need = [&](const ChordRecord* r, std::string_view what, std::string_view tess) {
        if (In(r, tess)) return;
        std::fprintf(stderr, "generate_tetraquark_dataset: %.*s is not in %.*s\n", static_cast<int>(what.size()),
                     what.data(), static_cast<int>(tess.size()), tess.data());
        ok = false;
    };
    using namespace museum::tristan;
    for (const Step& s : kWave) need(ById(chords, s.node), s.node, s.tess);
    for (std::size_t i = 0; i < kPillarNodes.size(); ++i) need(ById(chords, kPillarNodes[i]), kPillarNodes[i], kPillarTess[i]);
    for (const WalkStep& s : kParsimony) {
        const ChordRecord* r = nullptr;
        switch (s.chord) {
            case WalkChord::Pillar:
            case WalkChord::Fm7: r = ById(chords, s.node); break;
            case WalkChord::DimSeven: r = BySet(chords, kDimSevenPcSet); break;
            case WalkChord::AbSeven: r = BySet(chords, kAbSevenPcSet); break;
            case WalkChord::GsMinor: r = BySet(chords, kGsMinorPcSet); break;
        }
        need(r, r ? std::string_view(r->id) : std::string_view("a chord of the parsimony walk"), s.tess);
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_tetraquark_dataset OUTPUT.json\n");
        return 2;
    }
    const std::vector<ChordRecord> chords = museum::tetraquark::BuildGraph();
    if (!Check(chords)) return 1;
    const std::string text = museum::tetraquark::DataSetJson(chords);
    // Written beside the target and renamed, so an interrupted build leaves no half file.
    const std::string out = argv[1], tmp = out + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::perror(tmp.c_str());
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    if (std::fclose(f) != 0 || !written || std::rename(tmp.c_str(), out.c_str()) != 0) {
        std::perror(out.c_str());
        return 1;
    }
    return 0;
}
