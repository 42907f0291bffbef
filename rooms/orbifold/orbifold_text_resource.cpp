/*
 * Finds a text resource by trying the directories of a colon-separated list in order and returns
 * the content of the first file that can be read.
 */
#include "rooms/orbifold/orbifold_text_resource.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace museum {

namespace {
std::string ResourcePath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ZELM_RESOURCES"); env && *env) return env;
#ifdef ZELM_DEFAULT_RESOURCES
    return ZELM_DEFAULT_RESOURCES;
#else
    return "resources";
#endif
}

std::optional<std::string> ReadWhole(const std::filesystem::path& p) {
    FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        // The 64 spare bytes let ReadOrbifoldStates parse the string in place instead of copying
        // it. The size is only a hint: if it cannot be had, the loop below still reads the file.
        if (size > 0) text.reserve(static_cast<std::size_t>(size) + 64);
        std::fseek(f, 0, SEEK_SET);
    }
    char buf[1 << 16];
    std::size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    bool bad = std::ferror(f) != 0;
    std::fclose(f);
    if (bad) return std::nullopt;
    return text;
}
}  // namespace

std::optional<std::string> LoadOrbifoldTextResource(const std::string& path) {
    if (path.empty()) return std::nullopt;
    std::string dirs = ResourcePath();
    std::size_t start = 0;
    // "a:b" gives "a", then "b"; start becomes 4, past the size of 3, and the loop ends.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string_view dir(dirs.data() + start, end - start);
        start = end + 1;
        if (dir.empty()) continue;
        // All three extensions are tried in one directory before the next, so an earlier directory
        // wins even with a .bytes file.
        for (const char* ext : {".json", ".txt", ".bytes"}) {
            std::filesystem::path p = std::filesystem::path(dir) / (path + ext);
            std::error_code ec;
            if (std::filesystem::is_regular_file(p, ec))
                if (auto text = ReadWhole(p)) return text;
        }
    }
    return std::nullopt;
}

}  // namespace museum
