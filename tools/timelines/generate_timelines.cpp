// Writes the cube-dance room's timeline "Timelines/HamilMarnet.json": the walk through the
// 28 triads of the cube dance, one semitone a step, as chord changes at 25 frames a second
// (rooms/voices/cube_dance.*, which the music video's generator times the same way).
//
//   generate_timelines <resources folder>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "rooms/voices/cube_dance.hpp"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_timelines <resources folder>\n");
        return 2;
    }
    const auto entries = museum::cubedance::Timeline();
    if (entries.size() != museum::cubedance::kNodeCount + 1) {
        std::fprintf(stderr, "generate_timelines: no walk through every triad\n");
        return 1;
    }
    const fs::path out = fs::path(argv[1]) / "Timelines" / "HamilMarnet.json";
    fs::create_directories(out.parent_path());
    fs::path tmp = out;
    tmp += ".part";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << museum::cubedance::TimelineJson(entries);
        if (!f) {
            std::fprintf(stderr, "generate_timelines: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    fs::rename(tmp, out);
    return 0;
}
