// Makes the Ent room's built-in song from its hand-written rows (rooms/others/ent/ent_song.hpp):
//
//   generate_ent_song rows <file.inc>        the 61 computed rows, as C++ initialisers
//   generate_ent_song track <resources>      Audio/Ent/dremont.ogg, the song's recorded track
//
// The rule of the computed rows:
// - Times: each stretch between two written rows is split into equal gaps on the 0.04 s grid;
//   where the stretch does not divide evenly, the longer gaps (one step of 0.04 s more) come
//   last, so that no gap after row 1 is shorter than the one before it.
// - Poses: alpha and theta linear in the row number between the written neighbours, rounded to
//   whole degrees, except three rows that reach the ends of the song's range: row 30 at
//   alpha 565, row 45 at alpha -506 and row 55 at theta -508.
// - Lit planets: rows 5, 12, 17 and 28 light nothing (",,,,,,,,"). Each other computed row
//   lights the next triad of a chain that starts on C major and applies P, L and R in turn
//   (C major, C minor, A flat major, F minor, ...), root, third and fifth on sphere A and the
//   same pitch classes on sphere B: ",a,b,c,,,a+12,b+12,c+12,,,".
//
// The track: from each row's time to the next one's, the pitch classes that row lights sound
// as a soft chord (two partials a note, faded in and out over 0.4 s), mono Ogg Vorbis at
// 11,025 Hz, to one second after the last row.
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "rooms/others/ent/ent_song.hpp"

namespace fs = std::filesystem;
using museum::entsong::kGivenRows;
using museum::entsong::kRows;

namespace {

struct Row {
    long ticks = 0;   // of 0.04 s
    int alpha = 0, theta = 0;
    std::string lit;
    bool given = false;
};

long Ticks(double seconds) { return std::lround(seconds / 0.04); }

// A triad as root, third, fifth; `minor` tells its kind.
struct Triad {
    int root;
    bool minor;
    std::array<int, 3> notes() const {
        return {root, (root + (minor ? 3 : 4)) % 12, (root + 7) % 12};
    }
};

Triad Apply(const Triad& t, int op) {   // 0 P, 1 L, 2 R
    if (!t.minor) {
        if (op == 0) return {t.root, true};
        if (op == 1) return {(t.root + 4) % 12, true};
        return {(t.root + 9) % 12, true};
    }
    if (op == 0) return {t.root, false};
    if (op == 1) return {(t.root + 8) % 12, false};
    return {(t.root + 3) % 12, false};
}

std::vector<Row> ComputeRows() {
    std::vector<Row> rows(kRows);
    for (const auto& g : kGivenRows) {
        Row& r = rows[static_cast<std::size_t>(g.index)];
        r.ticks = Ticks(g.time);
        r.alpha = g.alpha;
        r.theta = g.theta;
        r.lit = g.lit;
        r.given = true;
    }
    for (std::size_t k = 0; k + 1 < kGivenRows.size(); ++k) {
        const auto& a = kGivenRows[k];
        const auto& b = kGivenRows[k + 1];
        const int n = b.index - a.index;
        if (n < 2) continue;
        const long total = Ticks(b.time) - Ticks(a.time);
        const long shortGap = total / n, longer = total % n;
        long at = Ticks(a.time);
        for (int i = 1; i < n; ++i) {
            at += shortGap + (i - 1 >= n - longer ? 1 : 0);
            Row& r = rows[static_cast<std::size_t>(a.index + i)];
            r.ticks = at;
            const double f = static_cast<double>(i) / n;
            r.alpha = static_cast<int>(std::lround(a.alpha + (b.alpha - a.alpha) * f));
            r.theta = static_cast<int>(std::lround(a.theta + (b.theta - a.theta) * f));
        }
    }
    rows[30].alpha = 565;
    rows[45].alpha = -506;
    rows[55].theta = -508;
    Triad t{0, false};
    int op = 0;
    bool first = true;
    for (int i = 0; i < kRows; ++i) {
        Row& r = rows[static_cast<std::size_t>(i)];
        if (r.given) continue;
        if (i == 5 || i == 12 || i == 17 || i == 28) {
            r.lit = ",,,,,,,,";
            continue;
        }
        if (!first) {
            t = Apply(t, op);
            op = (op + 1) % 3;
        }
        first = false;
        const auto n = t.notes();
        r.lit = "," + std::to_string(n[0]) + "," + std::to_string(n[1]) + "," + std::to_string(n[2]) + ",,," +
                std::to_string(n[0] + 12) + "," + std::to_string(n[1] + 12) + "," + std::to_string(n[2] + 12) + ",,,";
    }
    return rows;
}

int WriteRows(const fs::path& file) {
    if (file.has_parent_path()) fs::create_directories(file.parent_path());
    const fs::path tmp = fs::path(file) += ".part";
    FILE* f = std::fopen(tmp.c_str(), "w");
    if (!f) {
        std::fprintf(stderr, "generate_ent_song: cannot write %s\n", tmp.c_str());
        return 1;
    }
    std::fprintf(f, "// Made by tools/ent_song at build time: the computed rows of the Ent room's song.\n");
    const std::vector<Row> rows = ComputeRows();
    for (int i = 0; i < kRows; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        if (r.given) continue;
        std::fprintf(f, "{%d, %ld * 0.04, %d, %d, \"%s\"},\n", i, r.ticks, r.alpha, r.theta, r.lit.c_str());
    }
    std::fclose(f);
    fs::rename(tmp, file);
    return 0;
}

// The pitch classes a lit text names (every number between commas, modulo 12).
std::set<int> PitchClasses(const std::string& lit) {
    std::set<int> out;
    std::size_t i = 0;
    while (i < lit.size()) {
        if (lit[i] >= '0' && lit[i] <= '9') {
            int v = 0;
            while (i < lit.size() && lit[i] >= '0' && lit[i] <= '9') v = v * 10 + (lit[i++] - '0');
            out.insert(v % 12);
        } else {
            ++i;
        }
    }
    return out;
}

int WriteTrack(const fs::path& resources) {
    constexpr int kRate = 11025;
    constexpr double kTwoPi = 6.283185307179586;
    const fs::path file = resources / "Audio" / "Ent" / "dremont.ogg";
    fs::create_directories(file.parent_path());
    const fs::path tmp = fs::path(file).replace_extension(".part.ogg");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!sf) {
        std::fprintf(stderr, "generate_ent_song: cannot write %s: %s\n", tmp.c_str(), sf_strerror(nullptr));
        return 1;
    }
    double quality = 0.1;
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    const std::vector<Row> rows = ComputeRows();
    std::vector<float> buf;
    for (int i = 0; i < kRows; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        const double from = r.ticks * 0.04;
        const double to = i + 1 < kRows ? rows[static_cast<std::size_t>(i) + 1].ticks * 0.04 : from + 1.0;
        const long n = std::lround(to * kRate) - std::lround(from * kRate);
        if (n <= 0) continue;
        buf.assign(static_cast<std::size_t>(n), 0.0f);
        const std::set<int> pcs = i + 1 < kRows ? PitchClasses(r.lit) : std::set<int>{};
        const double amp = pcs.empty() ? 0 : 0.22 / std::sqrt(static_cast<double>(pcs.size()));
        for (int pc : pcs) {
            const double hz = 261.6255653 * std::pow(2.0, pc / 12.0);
            for (int partial = 1; partial <= 2; ++partial) {
                const double step = kTwoPi * hz * partial / kRate, a = amp * (partial == 1 ? 1.0 : 0.3);
                const double c = std::cos(step), s = std::sin(step);
                double re = 1, im = 0;
                for (long k = 0; k < n; ++k) {
                    buf[static_cast<std::size_t>(k)] += static_cast<float>(a * im);
                    const double r2 = re * c - im * s;
                    im = re * s + im * c;
                    re = r2;
                }
            }
        }
        const long fade = std::min<long>(n / 2, static_cast<long>(0.4 * kRate));
        for (long k = 0; k < fade; ++k) {
            const float g = static_cast<float>(k) / static_cast<float>(fade);
            buf[static_cast<std::size_t>(k)] *= g;
            buf[static_cast<std::size_t>(n - 1 - k)] *= g;
        }
        sf_writef_float(sf, buf.data(), n);
    }
    sf_close(sf);
    fs::rename(tmp, file);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc == 3 ? argv[1] : "";
    if (what == "rows") return WriteRows(argv[2]);
    if (what == "track") return WriteTrack(argv[2]);
    std::fprintf(stderr, "usage: generate_ent_song rows <file.inc> | track <resources folder>\n");
    return 2;
}
