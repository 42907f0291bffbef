// A quit while the first tables are being built: the engine's shutdown stops the build and joins
// its worker, and a waiting search's, before anything they read is destroyed; the process then
// ends through its static destructors with no thread of the solver left.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/base/paths.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/cube/cubie_cube.hpp"
#include "engine/cube/solver.hpp"
#include "engine_base/temp_dir.hpp"
#include "support/thread_count.hpp"

using namespace engine;
using namespace engine::cube;

namespace {

using testsupport::ThreadCount;

std::string superflip() {
    CubieCube c = CubieCube::solved();
    for (auto& o : c.eo) o = 1;
    return toFacelets(c);
}

TEST(CubeTablesAtExit, AQuitDuringTheFirstBuildStopsAndJoinsTheWorkersBeforeTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir cache;  // empty: the tables are built
    EXPECT_EXIT(
        {
            Paths::setTemporaryCachePath(cache.path);
            TestLoop loop;
            loop.start({{"S", nullptr}});
            const int before = ThreadCount();
            prepareTables(true);
            auto op = searchAsync(superflip());
            const int working = ThreadCount();
            loop.shutdown();
            const int after = ThreadCount();
            const bool written = std::filesystem::exists(tableCachePath());
            std::string info;
            const std::string late = search(superflip(), info, 22, 6000, false, true);
            const int afterLate = ThreadCount();
            std::fprintf(stderr, "threads: %d, %d while building, %d after the shutdown, %d after a later search (%s); "
                                 "cache file written: %d\n",
                         before, working, after, afterLate, late.c_str(), written);
            std::filesystem::remove_all(cache.path);
            std::exit(working == before + 2 && after == before && afterLate == before && !written &&
                              late.rfind("Error", 0) == 0
                          ? 0
                          : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
