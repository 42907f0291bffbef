// Writes the one recording of the whole hat work, RizezOvorido/Hat/Chapeau_MontageComplet.ogg:
//   generate_hat_montage <resources folder>
// from the single timing file RizezOvorido/Hat/Chapeau_timing.csv (made by generate_hat_timing)
// and the hat's four Shepard sets Audio/HatShepard/<Timbre>_NN.wav (made by generate_clips),
// which sound the four voices Flute, Violin, Viola and Cello in that order, as in the room.
//
// Each timed event plays what the room lights for it: one side for a one-side event, else the
// element's sides in step order, each an equal share of the event's duration; every side is a
// note of its pitch class, the set's sample of the whole pitch class, raised by a quarter tone
// (rate 1.0293) for the halves, cut to its share with a short fade. The mix lasts until the
// last movement's end and a little more, normalised and written as mono Ogg Vorbis. The timing
// is read with the room's own reader; a report fails the build.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/files.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"
#include "rooms/tilings/hat/hat_timing.hpp"
#include "tools/clips/clip_files.hpp"

namespace fs = std::filesystem;
using museum::RizezOvorido::ElementDef;
using museum::RizezOvorido::HatEvent;
using museum::RizezOvorido::HatGeometry;
using museum::RizezOvorido::HatTiming;
using museum::RizezOvorido::SegmentDef;

namespace {

constexpr int kRate = clipfiles::kRate;
// The room's sets in voice order (its "Organ (TEMP)" set plays the Organ samples).
constexpr std::array<const char*, 4> kTimbres{"Harp", "Piano", "Brevan", "Organ"};
constexpr double kQuarterTone = 1.0293;
constexpr double kFadeSeconds = 0.02;
constexpr double kTailSeconds = 2.0;   // after the last movement's end
constexpr float kNoteGain = 0.3f;

bool Fail(const std::string& message) {
    std::fprintf(stderr, "generate_hat_montage: %s\n", message.c_str());
    return false;
}

int Exit(const std::string& message) {
    Fail(message);
    return 1;
}

// Adds the sample at `rate` from `at`, for `seconds` at most, fading out over the last 20 ms.
void MixNote(std::vector<float>& mix, const std::vector<float>& sample, double rate, double at, double seconds) {
    const std::size_t start = static_cast<std::size_t>(std::llround(at * kRate));
    const double playable = static_cast<double>(sample.size() - 1) / rate;
    const std::size_t frames = static_cast<std::size_t>(std::max(0.0, std::min(seconds, playable)) * kRate);
    const double fade = std::min(kFadeSeconds * kRate, static_cast<double>(frames));
    for (std::size_t i = 0; i < frames && start + i < mix.size(); ++i) {
        const double pos = static_cast<double>(i) * rate;
        const std::size_t k = static_cast<std::size_t>(pos);
        const double f = pos - static_cast<double>(k);
        const double v = sample[k] * (1.0 - f) + sample[k + 1] * f;
        const double left = static_cast<double>(frames - i);
        const double g = left < fade ? 0.5 - 0.5 * std::cos(M_PI * left / fade) : 1.0;
        mix[start + i] += static_cast<float>(kNoteGain * g * v);
    }
}

struct Note {
    double at, seconds, pc;
};

// What the event sounds: its side, or every side of its element in step order.
std::vector<Note> NotesOf(const HatEvent& e, const std::vector<ElementDef>& elements, const std::vector<SegmentDef>& segments) {
    std::vector<Note> notes;
    for (const ElementDef& element : elements) {
        if (element.id != e.element) continue;
        const int n = static_cast<int>(element.steps.size());
        if (e.side >= 1 && e.side <= n) {
            notes.push_back({e.time, e.duration, segments[static_cast<std::size_t>(element.steps[static_cast<std::size_t>(e.side - 1)].seg)].pc});
        } else if (e.side == 0) {
            for (int i = 0; i < n; ++i)
                notes.push_back({e.time + e.duration * i / n, e.duration / n,
                                 segments[static_cast<std::size_t>(element.steps[static_cast<std::size_t>(i)].seg)].pc});
        }
        break;
    }
    return notes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_hat_montage <resources folder>\n");
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    const fs::path resources = argv[1];
    const fs::path timingFile = resources / "RizezOvorido" / "Hat" / std::string(HatTiming::AllFileName);
    const std::optional<std::string> text = engine::File::ReadAllText(timingFile.string());
    if (!text) return Exit("cannot read " + timingFile.string());
    std::string report;
    int skipped = 0;
    const std::vector<HatEvent> events = HatTiming::Parse(*text, HatTiming::AllFileName, 0,
                                                          [&](const std::string& r) { if (report.empty()) report = r; }, skipped);
    if (!report.empty()) return Exit(timingFile.string() + " does not read clean: " + report);

    // samples[voice][pc]
    std::array<std::array<std::vector<float>, 12>, 4> samples;
    for (std::size_t v = 0; v < kTimbres.size(); ++v)
        for (int pc = 0; pc < 12; ++pc) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%02d.wav", kTimbres[v], pc);
            if (!clipfiles::ReadMono(resources / "Audio" / "HatShepard" / name, samples[v][static_cast<std::size_t>(pc)]))
                return 1;
            if (samples[v][static_cast<std::size_t>(pc)].size() < 2) return Exit(std::string(name) + " is empty");
        }

    std::array<std::vector<ElementDef>, 5> elements;
    std::array<std::vector<SegmentDef>, 5> segments;
    for (int level = 1; level <= 5; ++level) {
        elements[static_cast<std::size_t>(level - 1)] = HatGeometry::LevelElements(level);
        segments[static_cast<std::size_t>(level - 1)] = HatGeometry::LevelSegments(level);
    }
    const double seconds = HatTiming::DefaultMovementEnd.back() + kTailSeconds;
    std::vector<float> mix(static_cast<std::size_t>(std::ceil(seconds * kRate)), 0.0f);
    int notes = 0;
    for (const HatEvent& e : events) {
        const std::size_t l = static_cast<std::size_t>(e.level - 1);
        for (const Note& note : NotesOf(e, elements[l], segments[l])) {
            const double r = note.pc - 12.0 * std::floor(note.pc / 12.0);
            const double whole = std::floor(r + 0.0001);
            const int k = static_cast<int>(whole) % 12;
            const double rate = r - whole >= 0.25 ? kQuarterTone : 1.0;
            MixNote(mix, samples[static_cast<std::size_t>(e.voice - 1)][static_cast<std::size_t>(k)], rate, note.at,
                    note.seconds);
            ++notes;
        }
    }
    const fs::path out = resources / "RizezOvorido" / "Hat" / "Chapeau_MontageComplet.ogg";
    if (!clipfiles::WriteMonoOgg(out, mix, 0.9f, 0.4)) return 1;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::error_code ec;
    const auto bytes = fs::file_size(out, ec);
    std::printf("Hat montage: %d events, %d notes, %.1f s of sound, %.1f MB, made in %.1f s\n",
                static_cast<int>(events.size()), notes, seconds, ec ? 0.0 : static_cast<double>(bytes) / 1e6, took);
    return 0;
}
