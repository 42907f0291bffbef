// Computes the cube solver's tables once per build and writes them as a cache file, which
// the solver's tests copy into their own cache folders instead of each computing them.
#include <cstdio>
#include <fstream>

#include "engine/cube/tables.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_cube_tables <out.bin>\n");
        return 2;
    }
    auto tables = engine::cube::buildTables();
    if (!tables) return 1;
    const auto bytes = engine::cube::serializeTables(*tables);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out.good() ? 0 : 1;
}
