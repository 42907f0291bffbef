/*
 * Holds the target list and the scratch storage of the fuzz programs. Prepare must run before
 * ScratchFile, which writes into the folder it sets.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/application.hpp"
#include "fuzz_target.hpp"

namespace fuzz {

std::vector<Target>& Targets() {
    // Built on first call, so it is ready even during static initialisation.
    static std::vector<Target> t;
    return t;
}

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    // The final 0 keeps a value already set.
    setenv("ZELM_QUIET", "1", 0);
    // The process id keeps parallel runs apart.
    const std::string dir = std::filesystem::temp_directory_path().string() + "/zelm-fuzz-" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    engine::Application::setPersistentDataPath(dir);
    // Static, so the captureless handler can use it; constructed before atexit registers the
    // handler, it is destroyed after that has run.
    static const std::string folder = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
}

int WriteSeeds(const std::string& folder, const std::vector<Seed>& seeds) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const Seed& s : seeds) {
        std::ofstream out(folder + "/" + s.name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.bytes.data()), static_cast<std::streamsize>(s.bytes.size()));
        if (!out) return 1;
    }
    return 0;
}

}  // namespace fuzz

namespace fuzz {
std::string ScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size) {
    const std::string path = engine::Application::persistentDataPath() + "/" + name;
    // The same name overwrites the previous input.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return path;
}
}  // namespace fuzz
