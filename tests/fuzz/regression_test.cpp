// Every fuzz harness over its seeds (the inputs that once crashed or exhausted memory
// among them) and over any reproducer files in tests/fuzz/crashes/<harness>/: each runs
// clean, within the sanitizers, in a process that stays below 200 MB.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz_target.hpp"

namespace {

// Turns each registered harness's seeds and reproducer files into one named googletest case, which
// runs the harness in this process and then checks peak memory. A broken harness rule traps and so
// ends the process instead of failing an expectation. A second test pins the list of registered
// harnesses.
struct Input {
    std::string name;  // harness_seed
    fuzz::RunFn run;
    fuzz::Bytes bytes;
};

// Googletest accepts only letters, digits and underscores in parameter names, so "a-1.bin" becomes
// "a_1_bin". Names must also be unique, so reproducer files of one harness have to differ after
// this replacement.
std::string testName(std::string s) {
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

std::vector<Input> AllInputs() {
    std::vector<Input> all;
    for (const fuzz::Target& t : fuzz::Targets()) {
        for (fuzz::Seed& s : t.seeds()) all.push_back({t.name + "_" + s.name, t.run, std::move(s.bytes)});
        const std::filesystem::path crashes = std::filesystem::path(ZELM_SOURCE_DIR) / "tests/fuzz/crashes" / t.name;
        // With an error code, a missing folder yields an empty iteration instead of an exception,
        // so a harness needs no crashes folder.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(crashes, ec)) {
            std::ifstream in(e.path(), std::ios::binary);
            all.push_back({t.name + "_crash_" + testName(e.path().filename().string()), t.run,
                           fuzz::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>())});
        }
    }
    return all;
}

class FuzzInputs : public ::testing::TestWithParam<Input> {};

TEST_P(FuzzInputs, RunCleanAndStayBelow200MB) {
    fuzz::Prepare();
    const Input& in = GetParam();
    in.run(in.bytes.data(), in.bytes.size());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports the peak in kilobytes and for the whole process so far, so inputs run earlier
    // in the same process count too.
    EXPECT_LT(usage.ru_maxrss / 1024, 200) << "peak resident memory in MB";
}

INSTANTIATE_TEST_SUITE_P(Harnesses, FuzzInputs, ::testing::ValuesIn(AllInputs()),
                         [](const auto& info) { return info.param.name; });

TEST(FuzzHarnesses, EveryHarnessIsRegisteredWithSeeds) {
    std::vector<std::string> names;
    for (const fuzz::Target& t : fuzz::Targets()) {
        names.push_back(t.name);
        EXPECT_FALSE(t.seeds().empty()) << t.name;
    }
    // Static registrations in different source files run in no fixed order, so sort before
    // comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"analytics", "audio_clip", "csv", "format", "hat_paths", "hat_timing",
                                               "input_script", "json_data", "manual", "markdown", "ombrix_help",
                                               "preset_file",
                                               "random_transitions", "rich_text", "settings", "song_data_set",
                                               "songs_folder", "tetraquark_dataset",
                                               "timeline", "video_side", "work_timing"}));
}

}  // namespace
