// Writes the Orbifold room's chord data set: the 1,365 multisets of four pitch classes
// with their labels, centred four-dimensional points, chord types and both neighbour
// rankings, as one compact JSON object, and the binary copy of it that the room loads fast.
//
//   generate_orbifold_states OUTPUT.json OUTPUT.bin
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "rooms/orbifold/orbifold_state.hpp"
#include "rooms/orbifold/orbifold_states_cache.hpp"

namespace {

using Chord = std::array<int, 4>;

// Every multiset of four pitch classes, notes ascending, in lexicographic order.
std::vector<Chord> AllChords() {
    // Each note starts at the one before it, so a multiset appears once. The position becomes the
    // chord's id: 0 is {0,0,0,0}, 11 is {0,0,0,11}, 12 is {0,0,1,1}.
    std::vector<Chord> out;
    for (int a = 0; a < 12; ++a)
        for (int b = a; b < 12; ++b)
            for (int c = b; c < 12; ++c)
                for (int d = c; d < 12; ++d) out.push_back({a, b, c, d});
    return out;
}

// Compares notes place by place without wrapping at the octave: {0,0,0,0} and {0,0,0,11} are 11
// apart here, but 1 apart in OptimalMatching.
int Manhattan(const Chord& p, const Chord& q) {
    int s = 0;
    for (int k = 0; k < 4; ++k) s += std::abs(p[k] - q[k]);
    return s;
}

// Least total pitch-class distance over every pairing of the voices of p with those of q.
int OptimalMatching(const Chord& p, const Chord& q) {
    // Must start in ascending order, or next_permutation would stop before all 24 pairings were
    // tried. For {0,4,7,11} and {0,0,4,7} the best pairs 11 with 0 and the rest with equals: total
    // 1.
    std::array<int, 4> perm{0, 1, 2, 3};
    int best = 1 << 30;
    do {
        int s = 0;
        for (int k = 0; k < 4; ++k) {
            int d = std::abs(p[k] - q[perm[k]]);
            // Pitch classes lie on a circle of 12, so 11 to 0 costs min(11, 1) = 1.
            s += std::min(d, 12 - d);
        }
        best = std::min(best, s);
    } while (std::next_permutation(perm.begin(), perm.end()));
    return best;
}

// Written beside the target and renamed, so an interrupted build leaves no half file.
bool WriteFile(const std::string& path, const void* data, std::size_t size) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::perror(tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(data, 1, size, f) == size;
    // fclose stands before "&& ok" so that the file is closed even after a short write. Its result
    // counts, as buffered bytes may fail only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::perror(path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

void AppendInt(std::string& out, long v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendFloat(std::string& out, float v) {
    // to_chars gives the shortest text that reads back as the same float, whatever the locale.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Only quotes and backslashes are escaped, so labels must hold no control characters.
void AppendString(std::string& out, const std::string& s) {
    out += '"';
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
}

void AppendIds(std::string& out, const std::vector<int>& ids) {
    out += '[';
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ',';
        AppendInt(out, ids[i]);
    }
    out += ']';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT.json OUTPUT.bin\n", argv[0]);
        return 2;
    }
    const std::vector<Chord> chords = AllChords();
    const int n = static_cast<int>(chords.size());

    // Each voice's mean over the set, so that the cloud is centred.
    std::array<double, 4> mean{};
    for (const Chord& c : chords)
        for (int k = 0; k < 4; ++k) mean[k] += c[k];
    for (double& m : mean) m /= n;

    // Two flat n by n tables, row i holding chord i's distances. Both measures are symmetric, so
    // each pair is computed once and stored twice.
    std::vector<int> manhattan(static_cast<std::size_t>(n) * n), optimal(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            int m = Manhattan(chords[i], chords[j]);
            int o = OptimalMatching(chords[i], chords[j]);
            manhattan[i * n + j] = manhattan[j * n + i] = m;
            optimal[i * n + j] = optimal[j * n + i] = o;
        }

    std::string out;
    // Nearly all the text is neighbour ids: 1,365 chords times two lists of 1,364 come to about
    // 15.6 million characters with commas, so the string need not grow on the way.
    out.reserve(20u << 20);
    out += "{\"states\":[";
    std::vector<int> byManhattan, byOptimal;
    std::vector<museum::OrbifoldState> states(n);
    for (int i = 0; i < n; ++i) {
        const Chord& c = chords[i];
        museum::OrbifoldState& s = states[i];
        s.id = i;
        s.notes.assign(c.begin(), c.end());
        // Only id and notes are filled in when the state is classified. The label below needs the
        // chord type.
        s.chordType = museum::chords::ClassifyState(s);

        std::string simple;
        std::string digits;
        for (int k = 0; k < 4; ++k) {
            if (k) simple += ' ', digits += ',';
            simple += museum::chords::PitchClassName(c[k]);
            AppendInt(digits, c[k]);
        }
        std::string full = simple + " [" + digits + "] " + museum::ChordTypeName(s.chordType);

        // A chord is not its own neighbour, so each list holds 1,364 ids.
        byManhattan.clear();
        for (int j = 0; j < n; ++j)
            if (j != i) byManhattan.push_back(j);
        byOptimal = byManhattan;
        const int* mrow = &manhattan[static_cast<std::size_t>(i) * n];
        const int* orow = &optimal[static_cast<std::size_t>(i) * n];
        // Ties fall back to the id. With a full order, std::sort gives the same file on every run
        // although it is not stable.
        std::sort(byManhattan.begin(), byManhattan.end(),
                  [&](int a, int b) { return mrow[a] != mrow[b] ? mrow[a] < mrow[b] : a < b; });
        // Many chords tie here, so the Manhattan distance decides next. From chord 0, ids 1 and 11
        // both lie at 1, but their Manhattan distances are 1 and 11, so 1 comes first.
        std::sort(byOptimal.begin(), byOptimal.end(), [&](int a, int b) {
            if (orow[a] != orow[b]) return orow[a] < orow[b];
            if (mrow[a] != mrow[b]) return mrow[a] < mrow[b];
            return a < b;
        });

        if (i) out += ',';
        out += "{\"id\":";
        AppendInt(out, i);
        out += ",\"notes\":[" + digits + "],\"full\":";
        AppendString(out, full);
        out += ",\"simple\":";
        AppendString(out, simple);
        out += ",\"coord4D_centered\":[";
        for (int k = 0; k < 4; ++k) {
            if (k) out += ',';
            // Rounded to float once, and the JSON text is made from that stored value, so both
            // outputs carry the same number.
            s.coord4D.push_back(static_cast<float>(c[k] - mean[k]));
            AppendFloat(out, s.coord4D.back());
        }
        out += "],\"neighborsByManhattan\":";
        AppendIds(out, byManhattan);
        out += ",\"neighborsByOptimalMatching\":";
        AppendIds(out, byOptimal);
        out += '}';
        // The labels are moved only after the JSON has used them. The neighbour lists are copied,
        // as their buffers serve the next chord.
        s.full = std::move(full);
        s.simple = std::move(simple);
        s.neighborsManhattan = byManhattan;
        s.neighborsOptimal = byOptimal;
    }
    out += "]}";

    // Takes the finished JSON text along with the states, so it must come after the closing
    // brackets.
    const std::vector<std::uint8_t> cache = museum::states_cache::Write(states, out);
    if (!WriteFile(argv[1], out.data(), out.size()) || !WriteFile(argv[2], cache.data(), cache.size())) return 1;
    std::printf("orbifold states: %d states, %zu bytes -> %s (binary copy %zu bytes)\n", n, out.size(), argv[1],
                cache.size());
    return 0;
}
