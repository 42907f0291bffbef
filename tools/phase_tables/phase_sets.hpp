#pragma once
// The pitch-class sets of the Zadara-4D room and the first built-in song, computed from the
// mathematics. Shared by the generator of the room's constant tables and by the clip
// generator, which sounds the same song.
//
// A set S is placed at the phases of its 3rd and 5th discrete Fourier coefficients,
// F_n = sum over k in S of exp(-2 pi i n k / 12): x = arg(F_3) / pi and y = arg(F_5) / pi,
// each reduced into [0, 2) (units of 180 degrees).
//
// The first song: six opening rows, four closing rows, and between 16 s and 187.7 s sixty-one
// rows, one every 171.7 / 62 s (rounded to 0.1 s, so 2.7 to 2.8 s apart). They walk the chain
// of the 24 major and minor triads by alternating R and L from C major (C major, its relative
// A minor, that chord's leading-tone exchange F major, ...), and between two triads the dyad
// they share is played: every neighbour shares one or two notes with the one before. Each row
// is the place of its set rounded to whole degrees.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace phasesets {

struct PhaseSet {
    std::string name;           // pitch classes in two digits each
    std::string tag;            // "M_Single" ...
    std::vector<int> pcs;
};

inline std::string Two(int pc) { return (pc < 10 ? "0" : "") + std::to_string(pc); }

inline std::string NameOf(const std::vector<int>& pcs) {
    std::string s;
    for (int p : pcs) s += Two(p);
    return s;
}

// The 156 sets in the room's order: singles, fourth/fifth, semitone and third dyads, then the
// eight triad families on roots 1 ... 11 and 0.
inline std::vector<PhaseSet> AllSets() {
    std::vector<PhaseSet> out;
    for (int r = 0; r < 12; ++r) out.push_back({Two(r), "M_Single", {r}});
    auto pairs = [&](const char* tag, std::initializer_list<int> diffs) {
        for (int a = 0; a < 12; ++a)
            for (int b = a + 1; b < 12; ++b)
                if (std::find(diffs.begin(), diffs.end(), b - a) != diffs.end()) out.push_back({NameOf({a, b}), tag, {a, b}});
    };
    pairs("M_DiadFPC", {5, 7});
    for (int i = 1; i <= 12; ++i) {
        const int r = i % 12;
        out.push_back({NameOf({r, (r + 1) % 12}), "M_DiadSemi", {r, (r + 1) % 12}});
    }
    pairs("M_DiadThird", {3, 4, 8, 9});
    struct Family { const char* tag; int b, c; };
    static const Family triads[] = {{"M_TriadMin", 3, 7},      {"M_TriadMaj", 4, 7},     {"M_TriadFourth", 2, 7},
                                    {"M_TriadSixNine", 2, 9},  {"M_TriadSixMin", 7, 8},  {"M_TriadSixMaj", 7, 9},
                                    {"M_TriadMinSeven", 3, 10}, {"M_TriadSeven", 4, 10}};
    for (const Family& f : triads)
        for (int i = 1; i <= 12; ++i) {
            const int r = i % 12;
            std::vector<int> pcs{r, (r + f.b) % 12, (r + f.c) % 12};
            out.push_back({NameOf(pcs), f.tag, pcs});
        }
    return out;
}

// The set's place in units of 180 degrees, each in [0, 2).
inline std::array<double, 2> PhasePlace(const std::vector<int>& pcs) {
    const double pi = 3.14159265358979323846;
    std::array<double, 2> xy{};
    const int ns[2] = {3, 5};
    for (int j = 0; j < 2; ++j) {
        double re = 0, im = 0;
        for (int k : pcs) {
            const double a = -2 * pi * ns[j] * k / 12.0;
            re += std::cos(a);
            im += std::sin(a);
        }
        double x = std::atan2(im, re) / pi;
        if (x < 0) x += 2;
        if (x >= 2) x -= 2;
        // Round-off of an exact half turn: a place of 2 is a place of 0.
        if (std::abs(x - 2) < 1e-12 || std::abs(x) < 1e-12) x = 0;
        xy[static_cast<std::size_t>(j)] = x;
    }
    return xy;
}

struct SongRow {
    float time, alpha, theta;   // seconds; whole degrees
    std::vector<int> pcs;       // the set sounded from this row to the next (empty: silence)
};

// The sets of the sixty-one middle rows: triad, shared dyad, triad, ...
inline std::vector<std::vector<int>> MiddleSets(int count) {
    std::vector<std::vector<int>> out;
    int root = 0;
    bool major = true;
    bool nextIsR = true;
    auto triad = [](int r, bool maj) {
        std::vector<int> t{r, (r + (maj ? 4 : 3)) % 12, (r + 7) % 12};
        return t;
    };
    while (static_cast<int>(out.size()) < count) {
        const std::vector<int> a = triad(root, major);
        out.push_back(a);
        if (static_cast<int>(out.size()) == count) break;
        // R: C major <-> A minor (root -3 / +3); L: C major <-> E minor (root +4 / -4).
        int nroot;
        if (nextIsR) nroot = major ? (root + 9) % 12 : (root + 3) % 12;
        else nroot = major ? (root + 4) % 12 : (root + 8) % 12;
        const std::vector<int> b = triad(nroot, !major);
        std::vector<int> shared;
        for (int p : a)
            if (std::find(b.begin(), b.end(), p) != b.end()) shared.push_back(p);
        std::sort(shared.begin(), shared.end());
        out.push_back(shared);
        root = nroot;
        major = !major;
        nextIsR = !nextIsR;
    }
    return out;
}

inline std::vector<SongRow> FirstSong() {
    std::vector<SongRow> rows = {{0, 0, 0, {}},         {1, 117, 75, {7, 11, 2}}, {8, 135, 165, {}},
                                 {12, 27, 45, {0, 4, 7}}, {14, 135, 45, {}},        {16, 0, 60, {}}};
    // The opening's empty sets take the set whose rounded place the row names.
    const std::vector<PhaseSet> all = AllSets();
    auto placeOf = [](const std::vector<int>& pcs) {
        const auto xy = PhasePlace(pcs);
        return std::array<float, 2>{static_cast<float>(std::round(180 * xy[0])), static_cast<float>(std::round(180 * xy[1]))};
    };
    auto nearest = [&](float a, float t) {
        const PhaseSet* best = &all[0];
        double bd = 1e9;
        for (const PhaseSet& s : all) {
            const auto p = placeOf(s.pcs);
            auto wrap = [](double d) { d = std::fmod(std::abs(d), 360.0); return std::min(d, 360 - d); };
            const double d = std::hypot(wrap(p[0] - a), wrap(p[1] - t));
            if (d < bd) { bd = d; best = &s; }
        }
        return best->pcs;
    };
    const int middle = 61;
    const std::vector<std::vector<int>> sets = MiddleSets(middle);
    for (int i = 1; i <= middle; ++i) {
        const float t = static_cast<float>(std::round((16 + 171.7 * i / (middle + 1)) * 10) / 10);
        const auto p = placeOf(sets[static_cast<std::size_t>(i - 1)]);
        rows.push_back({t, p[0], p[1], sets[static_cast<std::size_t>(i - 1)]});
    }
    rows.push_back({187.7f, 0, 60, {}});
    rows.push_back({192, 315, 105, {}});
    rows.push_back({196, 117, 75, {7, 11, 2}});
    rows.push_back({202, 117, 75, {}});
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].pcs.empty() && !(rows[i].alpha == 0 && rows[i].theta == 0 && i == 0)) rows[i].pcs = nearest(rows[i].alpha, rows[i].theta);
    return rows;
}

}  // namespace phasesets
