// Writes the Penrose crop "RizezOvorido/PenroseCropN7" and its tours beside it:
//   generate_penrose_crop <crop.json> <tours.json>
// and prints the counts; fails, writing nothing, when the crop does not hold together.
#include <cstdio>

#include "engine/base/files.hpp"
#include "engine/base/json.hpp"
#include "tools/penrose_crop/penrose_crop.hpp"

int main(int argc, char** argv) {
    using namespace museum::RizezOvorido;
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_penrose_crop <crop.json> <tours.json>\n");
        return 2;
    }
    const cropgen::Result result = cropgen::Generate();
    if (!result.error.empty()) {
        std::fprintf(stderr, "generate_penrose_crop: %s\n", result.error.c_str());
        return 1;
    }
    if (!engine::File::WriteAllText(argv[1], engine::Json::ToJson(result.crop, false)) ||
        !engine::File::WriteAllText(argv[2], engine::Json::ToJson(result.tours))) {
        std::fprintf(stderr, "generate_penrose_crop: cannot write %s or %s\n", argv[1], argv[2]);
        return 1;
    }
    std::printf("Penrose crop N%d: %s", cropgen::kGeneration, cropgen::Describe(result.report).c_str());
    return 0;
}
