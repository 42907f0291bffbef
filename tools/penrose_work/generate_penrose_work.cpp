// Writes the Penrose room's recorded work: its default timing file and its recording.
//   generate_penrose_work <resources folder>
// reads the Ilvane set's clips (Audio/RizezOvorido/Ormeline_<Instrument>_<Ring>.wav, made by
// generate_clips) and writes RizezOvorido/RizezOvoridoWorkTiming.csv and the recording
// Audio/RizezOvorido/Work/Ormeline.ogg.
//
// The piece, by rule: six voices enter one after another, 6 s apart, and leave in the
// reverse order; each voice walks one star's four rings (A, B, C, D) and then the next
// star's, voice v beginning on star v - 1, with a rest of 0.25 s
// between two paths and a longer one of 2 s after every sixth. Each row's duration is the
// length of the clip that the star's instrument plays on that ring, and the recording is
// those clips mixed at the rows' times, so what is heard is what lights. Every ninth row is
// written in the semicolon form with decimal commas. The file is read back with the room's
// own reader: a warning, a fallback duration or a voice still busy at a row's time fails
// the build.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tools/clips/clip_files.hpp"
#include "engine/base/files.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

namespace fs = std::filesystem;
using museum::RizezOvorido::RizezOvoridoInstrument;
using museum::RizezOvorido::RizezOvoridoWorkEvent;
namespace Timing = museum::RizezOvorido::RizezOvoridoWorkTiming;

namespace {

constexpr int kRate = clipfiles::kRate;
constexpr double kEntryStep = 6.0;      // seconds between the voices' entries (and exits)
constexpr double kLastExit = 150.0;     // voice 1 starts no path after this
constexpr double kGap = 0.25, kLongRest = 2.0;
constexpr double kTail = 1.0;           // silence after the last path ends
constexpr const char* kRings = "ABCD";
// The Ilvane set's instrument of each star.
constexpr std::array<const char*, 6> kStarInstrument{"Star0", "MandoTreb", "MandoBass", "Star0", "MandoTreb", "MandoBass"};

struct Clip {
    std::vector<float> samples;
    double seconds = 0;
};

bool Fail(const std::string& message) {
    std::fprintf(stderr, "generate_penrose_work: %s\n", message.c_str());
    return false;
}

bool ReadClip(const fs::path& file, Clip& clip) {
    if (!clipfiles::ReadMono(file, clip.samples)) return Fail("cannot use " + file.string());
    clip.seconds = static_cast<double>(clip.samples.size()) / kRate;
    return true;
}

double Ms(double seconds) { return std::round(seconds * 1000.0) / 1000.0; }

// "12.345" or, in the semicolon form, "12,345".
std::string Number(double v, bool decimalComma) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    if (decimalComma) std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

struct Row {
    double time;
    int star;
    char ring;
    double duration;
    int voice;
};

std::vector<Row> Compose(const std::map<std::string, Clip>& clips) {
    std::vector<Row> rows;
    for (int v = 1; v <= 6; ++v) {
        const double entry = kEntryStep * (v - 1), exit = kLastExit - kEntryStep * (v - 1);
        double t = entry;
        for (int n = 0; t <= exit; ++n) {
            const int k = (v - 1) % 4 + n;   // voice v begins on star v - 1, ring v - 1 (of four)
            const int star = (v - 1 + k / 4) % 6;
            const char ring = kRings[k % 4];
            const double d = clips.at(std::string(kStarInstrument[static_cast<std::size_t>(star)]) + "_" + ring).seconds;
            rows.push_back({t, star, ring, Ms(d), v});
            t = Ms(t + Ms(d) + ((n + 1) % 6 == 0 ? kLongRest : kGap));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return a.time != b.time ? a.time < b.time : a.voice < b.voice;
    });
    return rows;
}

bool WriteRecording(const fs::path& file, const std::vector<Row>& rows, const std::map<std::string, Clip>& clips) {
    double end = 0;
    for (const Row& r : rows) end = std::max(end, r.time + r.duration);
    std::vector<float> mix(static_cast<std::size_t>(std::ceil((end + kTail) * kRate)), 0.0f);
    for (const Row& r : rows) {
        const Clip& c = clips.at(std::string(kStarInstrument[static_cast<std::size_t>(r.star)]) + "_" + r.ring);
        const std::size_t at = static_cast<std::size_t>(std::llround(r.time * kRate));
        for (std::size_t i = 0; i < c.samples.size() && at + i < mix.size(); ++i) mix[at + i] += c.samples[i];
    }
    return clipfiles::WriteMonoOgg(file, mix, 0.9f, 0.6) || Fail("cannot write " + file.string());
}

// The text read back: every row an event, no warning, no fallback, no voice busy.
bool ReadsClean(const std::string& text, std::size_t rowCount) {
    int warnings = 0;
    const engine::ListenerId id = engine::Debug::logMessageReceived().add(
        [&](const std::string&, const std::string&, engine::LogType type) { warnings += type != engine::LogType::Log; });
    const Timing::Result r = Timing::Read(text);
    engine::Debug::logMessageReceived().remove(id);
    if (warnings || r.malformed || r.fallbacks || r.events.size() != rowCount)
        return Fail("the timing does not read back clean");
    std::array<double, 7> busyUntil{};
    for (const RizezOvoridoWorkEvent& e : r.events) {
        if (busyUntil[static_cast<std::size_t>(e.voice)] > e.time + Timing::VoiceOverlapTolerance)
            return Fail("voice " + std::to_string(e.voice) + " is still busy at line " + std::to_string(e.sourceLine));
        busyUntil[static_cast<std::size_t>(e.voice)] = e.time + e.duration;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_penrose_work <resources folder>\n");
        return 2;
    }
    const fs::path resources = argv[1];
    std::map<std::string, Clip> clips;
    for (const char* instrument : {"Star0", "MandoTreb", "MandoBass"})
        for (const char* r = kRings; *r; ++r) {
            const std::string name = std::string(instrument) + "_" + *r;
            if (!ReadClip(resources / "Audio" / "RizezOvorido" / ("Ormeline_" + name + ".wav"), clips[name])) return 1;
        }
    const std::vector<Row> rows = Compose(clips);
    std::string text = "# The Ormeline work of the Ilvane set: one row per lit path, by rule (tools/penrose_work).\n";
    text += "time,star,path,duration,voice\n";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const bool semicolons = i % 9 == 8;
        const std::string sep = semicolons ? ";" : ",";
        text += Number(r.time, semicolons) + sep + std::to_string(r.star) + sep + r.ring + sep +
                Number(r.duration, semicolons) + sep + std::to_string(r.voice) + "\n";
    }
    if (!ReadsClean(text, rows.size())) return 1;
    const fs::path timing = resources / "RizezOvorido" / "RizezOvoridoWorkTiming.csv";
    fs::create_directories(timing.parent_path());
    if (!engine::File::WriteAllText(timing.string(), text)) {
        Fail("cannot write " + timing.string());
        return 1;
    }
    return WriteRecording(resources / "Audio" / "RizezOvorido" / "Work" / "Ormeline.ogg", rows, clips) ? 0 : 1;
}
