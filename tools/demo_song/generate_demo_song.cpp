// Makes the demo song folder of the Zazuze-4Z room's song player, for tests and demos (the
// museum itself ships no song there):
//
//   generate_demo_song <folder>     <folder>/Demo_Triads/Info.txt and Demo_Triads.wav
//
// The rows: eight triads from C major, turning by R and L in turn (C, Am, F, Dm, Bb, Gm, Eb,
// Cm), one every 1.25 s from 0.5 s; then the three notes of the last triad, 0.6 s apart; and
// a closing row 1.5 s later, which only marks the end. The recording sounds each row from its
// time to the next one's, a triad as a soft chord of three notes and a note alone (two partials
// a note, faded in and out over 50 ms), mono 16-bit at 22,050 Hz, to 0.5 s after the last row.
//
// The rows' times are the recording's. The drawing starts its clock 1.75 s after the start of a
// song, so the header's delay of -1.75 s lines the torus up with what is heard.
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kTwoPi = 6.283185307179586;

struct Row {
    double time;
    int number;         // root of a triad, or the note
    const char* type;   // "Maj", "Min" or "N"
};

std::vector<Row> ComputeRows() {
    std::vector<Row> rows;
    int root = 0;
    bool minor = false;
    double t = 0.5;
    for (int k = 0; k < 8; ++k, t += 1.25) {
        rows.push_back({t, root, minor ? "Min" : "Maj"});
        // R joins a triad to its relative (C and Am), L to its leading-tone exchange (Am and F).
        if (k % 2 == 0) {
            root = minor ? (root + 3) % 12 : (root + 9) % 12;   // R
        } else {
            root = minor ? (root + 8) % 12 : (root + 4) % 12;   // L
        }
        minor = !minor;
    }
    const Row last = rows.back();
    const bool lastMinor = std::string(last.type) == "Min";
    const std::array<int, 3> notes{last.number, (last.number + (lastMinor ? 3 : 4)) % 12, (last.number + 7) % 12};
    t = last.time + 1.25;
    for (int n : notes) {
        rows.push_back({t, n, "N"});
        t += 0.6;
    }
    rows.push_back({t - 0.6 + 1.5, notes[0], "N"});
    return rows;
}

std::vector<int> PitchClasses(const Row& r) {
    const std::string type = r.type;
    if (type == "N") return {r.number};
    const int third = type == "Min" ? 3 : 4;
    return {r.number, (r.number + third) % 12, (r.number + 7) % 12};
}

// The recording: each row's notes from its time to the next row's (around middle C).
std::vector<short> Render(const std::vector<Row>& rows) {
    const double end = rows.back().time + 0.5;
    std::vector<double> mix(static_cast<std::size_t>(end * kRate), 0.0);
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const double from = rows[i].time, to = rows[i + 1].time;
        const auto first = static_cast<std::size_t>(from * kRate), last = static_cast<std::size_t>(to * kRate);
        for (int pc : PitchClasses(rows[i])) {
            const double hz = 261.6255653 * std::pow(2.0, pc / 12.0);
            for (std::size_t s = first; s < last && s < mix.size(); ++s) {
                const double at = static_cast<double>(s - first) / kRate, left = static_cast<double>(last - s) / kRate;
                const double fade = std::min({1.0, at / 0.05, left / 0.05});
                mix[s] += 0.18 * fade * (std::sin(kTwoPi * hz * at) + 0.3 * std::sin(kTwoPi * 2 * hz * at));
            }
        }
    }
    std::vector<short> out(mix.size());
    for (std::size_t s = 0; s < mix.size(); ++s)
        out[s] = static_cast<short>(std::lround(std::clamp(mix[s], -1.0, 1.0) * 32000));
    return out;
}

std::string Decimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_demo_song <folder>\n");
        return 2;
    }
    const fs::path folder = fs::path(argv[1]) / "Demo_Triads";
    fs::create_directories(folder);
    const std::vector<Row> rows = ComputeRows();

    std::string info = "Name;Demo_Triads\nTitle;Relative and leading-tone triads\nArtist;ZELM demo\n"
                       "DtMinus;0.5\nPosType;P4D\nSongDelay;-1.75\nLerpDuration;0.5\n";
    for (const Row& r : rows) info += Decimal(r.time) + ";" + std::to_string(r.number) + ";" + r.type + "\n";
    const fs::path infoFile = folder / "Info.txt";
    if (FILE* f = std::fopen(infoFile.c_str(), "w")) {
        std::fputs(info.c_str(), f);
        std::fclose(f);
    } else {
        std::fprintf(stderr, "generate_demo_song: cannot write %s\n", infoFile.c_str());
        return 1;
    }

    const std::vector<short> samples = Render(rows);
    const fs::path wav = folder / "Demo_Triads.wav";
    SF_INFO format{};
    format.samplerate = kRate;
    format.channels = 1;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(wav.c_str(), SFM_WRITE, &format);
    if (!out) {
        std::fprintf(stderr, "generate_demo_song: cannot write %s: %s\n", wav.c_str(), sf_strerror(nullptr));
        return 1;
    }
    sf_write_short(out, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(out);
    return 0;
}
