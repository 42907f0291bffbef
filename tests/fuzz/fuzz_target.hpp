#pragma once
// A harness for each loader of files that come from outside (users, downloads, a damaged
// disk). Built by the fuzz preset, each harness is a libFuzzer target of its own; in the
// ordinary build all of them are registered in one table, which the regression test runs
// over every harness's seeds (including the inputs that once crashed or exhausted memory)
// and over any reproducer files in tests/fuzz/crashes/<harness>/.
//
//   ZELM_FUZZ_TARGET(csv, CsvSeeds) { ...use data, size...; return 0; }
//
// A fuzz binary started with ZELM_FUZZ_SEEDS=<folder> writes its seeds there and stops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
struct Seed {
    std::string name;  // a test name: letters and digits
    Bytes bytes;
};
using RunFn = int (*)(const std::uint8_t*, std::size_t);
using SeedsFn = std::vector<Seed> (*)();

struct Target {
    std::string name;
    RunFn run;
    SeedsFn seeds;
};
std::vector<Target>& Targets();
struct Registration {
    Registration(const char* name, RunFn run, SeedsFn seeds) { Targets().push_back({name, run, seeds}); }
};

// Before the first input: quiet logs, a data folder of the process's own.
void Prepare();
// The input as a file of the process's own data folder (for loaders that read by path).
std::string ScratchFile(const std::string& name, const std::uint8_t* data, std::size_t size);
// Writes the seeds into `folder` (one file per seed); 0 on success.
int WriteSeeds(const std::string& folder, const std::vector<Seed>& seeds);

inline Bytes FromText(std::string_view s) { return Bytes(s.begin(), s.end()); }
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

#ifdef ZELM_FUZZ_HARNESS
#define ZELM_FUZZ_TARGET(NAME, SEEDS)                                                              \
    static int NAME##_run(const std::uint8_t* data, std::size_t size);                            \
    extern "C" int LLVMFuzzerInitialize(int*, char***) {                                          \
        ::fuzz::Prepare();                                                                        \
        if (const char* dir = std::getenv("ZELM_FUZZ_SEEDS")) std::exit(::fuzz::WriteSeeds(dir, SEEDS())); \
        return 0;                                                                                 \
    }                                                                                             \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {           \
        return NAME##_run(data, size);                                                            \
    }                                                                                             \
    static int NAME##_run(const std::uint8_t* data, std::size_t size)
#else
#define ZELM_FUZZ_TARGET(NAME, SEEDS)                                                              \
    static int NAME##_run(const std::uint8_t* data, std::size_t size);                            \
    static const ::fuzz::Registration NAME##_registration(#NAME, NAME##_run, SEEDS);              \
    static int NAME##_run(const std::uint8_t* data, std::size_t size)
#endif
