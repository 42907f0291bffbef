/*
 * Checks the cube solver from the text of a cube to the text of its answer, mostly by playing the
 * answer back on the cube and comparing the result with the solved text. The CubeSolver fixture
 * gives its tests a cache folder with a ready table file, so a search reads tables instead of
 * building them; tests that need the file missing or damaged change it before they search.
 * Refusals are told apart by the error number that starts the answer and by the reason in `info`.
 * The asynchronous tests step a TestLoop in real time, because the work runs on other threads and
 * its result arrives in a frame.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "engine/base/files.hpp"
#include "engine/base/paths.hpp"
#include "engine/base/random.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/core/time.hpp"
#include "engine/cube/cubie_cube.hpp"
#include "engine/cube/facelet_cube.hpp"
#include "engine/cube/solver.hpp"
#include "engine/cube/tables.hpp"
#include "engine_base/temp_dir.hpp"
#include "support/special_files.hpp"

using namespace engine;
using namespace engine::cube;
namespace fs = std::filesystem;

namespace {

// The tables as the build computed them once, so that only the tests of building build.
const std::string kBuiltTables = ZELM_BUILD_DIR "/generated/cube/cube_tables.bin";

std::string superflip() {
    CubieCube c = CubieCube::solved();
    // All twelve edges are flipped where they stand. Twelve flips make an even sum, so the cube
    // can still be solved.
    for (auto& o : c.eo) o = 1;
    return toFacelets(c);
}

std::string randomCube(Random& random) { return toFacelets(randomCubieCube(random)); }

// True when no blank-separated piece of the text names a move.
bool holdsNoMoveName(const std::string& text) {
    // Only whole pieces count: the R inside "Error" is no move, but a lone "R" would be. This
    // keeps an error text from being taken for an answer.
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t end = text.find(' ', i);
        // The last piece has no blank after it. Ending it at size() makes `i` size() + 1 below,
        // which ends the loop.
        if (end == std::string::npos) end = text.size();
        if (parseMove(std::string_view(text).substr(i, end - i))) return false;
        i = end + 1;
    }
    return true;
}

// Plays an answer (separator dots dropped) on the cube of a text.
std::string played(const std::string& facelets, const std::string& answer) {
    // Only the dot goes, not the blanks around it: "R . U" becomes "R", two blanks and "U", so
    // apply() has to accept blanks in a row.
    std::string moves;
    for (char c : answer)
        if (c != '.') moves += c;
    // The text must be a valid cube, as the result is dereferenced unchecked. Malformed texts are
    // tested without this helper.
    FaceletCube cube = *FaceletCube::fromText(facelets);
    EXPECT_TRUE(cube.apply(moves)) << answer;
    return cube.text();
}

// The answer must parse as moves. An error text would leave nothing to dereference, so callers
// first assert that the answer does not start with "Error".
int length(const std::string& answer) { return static_cast<int>(parseMoves(answer)->size()); }

// Fixture for tests that search with real tables. The temporary folder is a member, so it lasts as
// long as the test does.
struct CubeSolver : ::testing::Test {
    TempDir cache;
    void SetUp() override {
        Paths::setTemporaryCachePath(cache.path);
        // copy_file throws when the target exists, so the cache folder has to start without a
        // table file. The path is set first because tableCachePath() depends on it.
        fs::copy_file(kBuiltTables, tableCachePath());
    }
    // Searches with leave to build and checks that `info` is filled on every call, whether the
    // search succeeds or not. Tests that look into `info` call search() themselves.
    std::string solve(const std::string& facelets, int maxLength = 22, long timeOutMs = 6000, bool separator = false) {
        std::string info;
        std::string answer = search(facelets, info, maxLength, timeOutMs, separator, true);
        EXPECT_FALSE(info.empty());
        return answer;
    }
};

}  // namespace

TEST_F(CubeSolver, SolvesSeededRandomCubesInAtMostTwentyTwoMoves) {
    // The fixed seed gives the same cubes on each run, so a failure can be repeated.
    Random random(2024);
    for (int i = 0; i < 300; ++i) {
        const std::string cube = randomCube(random);
        std::string info;
        const std::string answer = search(cube, info, 22, 6000, false, true);
        // rfind with position 0 looks only at the start of the text, so 0 means "begins with".
        // This is an ASSERT because length() below cannot take an error text.
        ASSERT_NE(answer.rfind("Error", 0), 0u) << cube << ": " << info;
        EXPECT_LE(length(answer), 22) << cube;
        EXPECT_EQ(played(cube, answer), FaceletCube::solvedText()) << cube << ": " << answer;
        EXPECT_EQ(answer.find("  "), std::string::npos);
        // back() needs at least one character, which the answer to an unsolved cube has.
        EXPECT_NE(answer.back(), ' ');
    }
}

TEST_F(CubeSolver, ShortScramblesGetAnswersNoLongerThanTheirScrambles) {
    Random random(5);
    for (int moves = 1; moves <= 7; ++moves) {
        for (int trial = 0; trial < 25; ++trial) {
            FaceletCube cube;
            std::vector<Move> scramble;
            for (int i = 0; i < moves; ++i) scramble.push_back(moveAt(random.Range(0, kMoveCount)));
            cube.apply(scramble);
            // The scramble undone backwards solves the cube in `moves` moves, so this maximum can
            // always be met, even when some moves of the scramble cancel out. An error here means
            // that the search missed an existing answer.
            const std::string answer = solve(cube.text(), moves);
            ASSERT_NE(answer.rfind("Error", 0), 0u) << formatMoves(scramble);
            EXPECT_LE(length(answer), moves) << formatMoves(scramble) << " -> " << answer;
            EXPECT_EQ(played(cube.text(), answer), FaceletCube::solvedText());
        }
    }
}

TEST_F(CubeSolver, SuperflipIsSolvedWithinTwentyTwo) {
    const std::string answer = solve(superflip(), 22);
    ASSERT_NE(answer.rfind("Error", 0), 0u);
    EXPECT_LE(length(answer), 22);
    EXPECT_EQ(played(superflip(), answer), FaceletCube::solvedText());
}

TEST_F(CubeSolver, SolvedCubeGivesNothingAndTheSeparatorStandsBetweenThePhases) {
    EXPECT_EQ(solve(FaceletCube::solvedText()), "");
    // With no moves in either phase there is no separator either: the answer is empty, not a lone
    // dot.
    EXPECT_EQ(solve(FaceletCube::solvedText(), 22, 6000, true), "");

    Random random(9);
    for (int i = 0; i < 20; ++i) {
        const std::string cube = randomCube(random);
        const std::string answer = solve(cube, 22, 6000, true);
        EXPECT_EQ(std::count(answer.begin(), answer.end(), '.'), 1) << answer;
        EXPECT_NE(answer.find(" . "), std::string::npos) << answer;
        EXPECT_EQ(played(cube, answer), FaceletCube::solvedText());
    }
}

// This is a plain TEST without the fixture: the cache folder stays empty, so the check at the end
// can show that refusing a text loads and builds nothing.
TEST(CubeSolverInput, EveryMalformedTextGivesItsErrorWithNoMoveName) {
    TempDir cache;
    Paths::setTemporaryCachePath(cache.path);
    const std::string solved = FaceletCube::solvedText();
    auto at = [](Face f, CubeOffset piece) { return static_cast<std::size_t>(faceletIndexAt(f, piece)); };
    // Exchanging stickers of the solved text keeps nine of each letter, so these cases pass the
    // counting check and reach the later ones. Pairs are exchanged in the order given.
    auto swapped = [&](std::vector<std::pair<std::size_t, std::size_t>> pairs) {
        std::string s = solved;
        for (auto [a, b] : pairs) std::swap(s[a], s[b]);
        return s;
    };
    // Offsets count from the middle of the cube: x to the right, y up, z to the front. The UF edge
    // is thus {0, 1, 1}.
    const CubeOffset urf{1, 1, 1}, uf{0, 1, 1}, ur{1, 1, 0}, dr{1, -1, 0};
    std::string twisted = solved;  // the URF corner turned in place
    // The three letters move round in a circle, so the corner is still a real one and only the sum
    // of the twists is wrong.
    twisted[at(Face::U, urf)] = 'F';
    twisted[at(Face::R, urf)] = 'U';
    twisted[at(Face::F, urf)] = 'R';
    std::string recoloured = solved;
    recoloured[0] = 'R';
    std::string lowerCase = solved;
    lowerCase[0] = 'u';

    struct Case {
        const char* name;
        std::string text;
        const char* error;
    };
    // The cases follow the order of the error numbers. In the last one the U stickers are alike,
    // so exchanging the F and R stickers swaps two whole edges without flipping them, which leaves
    // only the parity wrong.
    const Case cases[] = {
        {"short", solved.substr(0, 53), "Error 1:"},
        {"long", solved + "U", "Error 1:"},
        {"empty", "", "Error 1:"},
        {"lower case letter", lowerCase, "Error 1:"},
        {"not nine of each", recoloured, "Error 2:"},
        {"centres swapped", swapped({{4, 13}}), "Error 3:"},
        {"edge with U and D", swapped({{at(Face::F, uf), at(Face::D, dr)}}), "Error 4:"},
        {"corner stickers mirrored", swapped({{at(Face::U, urf), at(Face::R, urf)}}), "Error 5:"},
        {"flipped edge", swapped({{at(Face::U, uf), at(Face::F, uf)}}), "Error 6:"},
        {"twisted corner", twisted, "Error 7:"},
        {"two edges swapped", swapped({{at(Face::U, uf), at(Face::U, ur)}, {at(Face::F, uf), at(Face::R, ur)}}), "Error 8:"},
    };
    for (const Case& c : cases) {
        std::string info;
        const std::string answer = search(c.text, info, 22, 6000, false, true);
        EXPECT_EQ(answer.rfind(c.error, 0), 0u) << c.name << ": " << answer;
        EXPECT_TRUE(holdsNoMoveName(answer)) << c.name << ": " << answer;
        EXPECT_FALSE(info.empty()) << c.name;
        EXPECT_NE(answer.find(info), std::string::npos) << c.name << ": the reason is in both";
    }
    // No tables were needed to refuse them.
    EXPECT_FALSE(tablesReady());
}

TEST_F(CubeSolver, MaximumIsClampedToOneToThirtyAndANegativeTimeOutIsRefused) {
    // One R turn has R' as its one-move answer, so a maximum of 0 raised to 1 still finds it, and
    // 99 lowered to 30 must not lengthen it.
    FaceletCube oneMove;
    oneMove.apply("R");
    std::string info;
    EXPECT_EQ(search(oneMove.text(), info, 0, 6000, false, true), "R'");
    EXPECT_NE(info.find("clamped to 1"), std::string::npos) << info;
    EXPECT_EQ(search(oneMove.text(), info, 99, 6000, false, true), "R'");
    EXPECT_NE(info.find("clamped to 30"), std::string::npos) << info;

    const std::string refused = search(oneMove.text(), info, 22, -1, false, true);
    EXPECT_EQ(refused.rfind("Error 12:", 0), 0u) << refused;
    EXPECT_TRUE(holdsNoMoveName(refused));
}

TEST_F(CubeSolver, AnImpossibleMaximumEndsWithTheErrorByItsTimeOut) {
    // Ten moves are soon ruled out for the superflip (it needs twenty).
    std::string info;
    // Error 9 means that the maximum was ruled out within the time; Error 10 below means that the
    // time ran out first.
    std::string answer = search(superflip(), info, 10, 6000, false, true);
    EXPECT_EQ(answer.rfind("Error 9:", 0), 0u) << answer;
    EXPECT_TRUE(holdsNoMoveName(answer));

    // Sixteen cannot be ruled out in 200 ms: the search gives up when they have passed (an
    // exhaustive one would outlast the test's time-out).
    const auto t0 = std::chrono::steady_clock::now();
    answer = search(superflip(), info, 16, 200, false, true);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(answer.rfind("Error 10:", 0), 0u) << answer;
    EXPECT_TRUE(holdsNoMoveName(answer));
    EXPECT_NE(info.find("time-out of 200 ms"), std::string::npos) << info;
    // Only the lower limit is checked, so a slow machine cannot fail the test, while giving up
    // before the 200 ms have passed does.
    EXPECT_GE(ms, 200.0);
}

TEST_F(CubeSolver, BoundsNeverExceedTheMovesThatMadeTheCube) {
    // Each table is a lower bound: a cube made by n moves is never told it needs more.
    const auto bytes = File::ReadAllBytes(tableCachePath());
    ASSERT_TRUE(bytes);
    const auto t = parseTables(*bytes);
    ASSERT_TRUE(t);
    Random random(3);
    for (int trial = 0; trial < 200; ++trial) {
        const int n = random.Range(1, 16);
        // `any` takes all moves and serves the phase 1 tables. `inside` takes phase 2 moves only,
        // because the phase 2 coordinates describe just the cubes those moves can reach.
        CubieCube any = CubieCube::solved(), inside = CubieCube::solved();
        for (int i = 0; i < n; ++i) {
            any = any.then(moveCube(random.Range(0, kMoveCount)));
            inside = inside.then(moveCube(kPhase2Moves[static_cast<std::size_t>(random.Range(0, kPhase2MoveCount))]));
        }
        // The tables are flat, with the second coordinate running fastest: twist 2 with slice 5
        // stands at 2 * kSlices + 5. An entry above n would make a search cut off a real answer.
        EXPECT_LE(t->twistSlice[static_cast<std::size_t>(any.twist() * kSlices + any.slice())], n);
        EXPECT_LE(t->flipSlice[static_cast<std::size_t>(any.flip() * kSlices + any.slice())], n);
        EXPECT_LE(t->twistFlip[static_cast<std::size_t>(any.twist() * kFlips + any.flip())], n);
        EXPECT_LE(t->cornerSlicePerm[static_cast<std::size_t>(inside.cornerPerm() * kSlicePerms + inside.slicePerm())], n);
        EXPECT_LE(t->edgeSlicePerm[static_cast<std::size_t>(inside.udEdgePerm() * kSlicePerms + inside.slicePerm())], n);
        EXPECT_LE(t->cornerEdgeBound(inside.cornerPerm(), inside.udEdgePerm()), n);
    }
    // Both coordinates are 0 for the solved cube, which needs no moves.
    EXPECT_EQ(t->cornerEdgeBound(0, 0), 0);
}

TEST_F(CubeSolver, WithoutLeaveToBuildMissingTablesAreRefused) {
    fs::remove(tableCachePath());
    std::string info;
    const std::string answer = search(superflip(), info, 22, 6000, false, false);
    EXPECT_EQ(answer.rfind("Error 11:", 0), 0u) << answer;
    EXPECT_TRUE(holdsNoMoveName(answer));
    EXPECT_NE(info.find("may not be built"), std::string::npos) << info;
    // A refusal leaves nothing behind, neither tables in memory nor a new file.
    EXPECT_FALSE(tablesReady());
    EXPECT_FALSE(fs::exists(tableCachePath()));

    // With the cache file back, the same call reads it.
    fs::copy_file(kBuiltTables, tableCachePath());
    EXPECT_EQ(played(superflip(), search(superflip(), info, 22, 6000, false, false)), FaceletCube::solvedText());
    EXPECT_NE(info.find("read from the cache file"), std::string::npos) << info;
}

// What is no table file is refused before it is read: a 2 GB file with nothing written in it
// (once read whole, 2 GB of memory), a link to an endless device, a named pipe (once a read
// that never ended).
TEST_F(CubeSolver, ACacheFileOfTheWrongSizeOrKindIsRefusedUnread) {
    const std::string path = tableCachePath();
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* says;
    };
    // Declared outside the loop so that the pipe still exists when the search runs, after make()
    // has returned.
    std::unique_ptr<testsupport::Fifo> fifo;
    const Case cases[] = {
        {"sparse", [&] { fs::resize_file(path, std::uintmax_t{2} << 30); }, "too large (2147483648 bytes"},
        {"device", [&] { fs::create_symlink("/dev/zero", path); }, "Not a regular file"},
        {"pipe", [&] { fifo = std::make_unique<testsupport::Fifo>(path); }, "Not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The link and the pipe need a free path, so what the case before left is removed first.
        // Removing the link does not touch the device.
        fs::remove(path);
        // resize_file needs an existing file, so this case grows a good one to 2 << 30 =
        // 2147483648 bytes. The case is chosen by its name: renaming it means changing this test
        // too.
        if (std::string(c.name) == "sparse") fs::copy_file(kBuiltTables, path);
        c.make();
        std::string info;
        // Opening a pipe that has no writer can block for ever, as can reading an endless device,
        // so the call is given a limit.
        const std::string answer = testsupport::ReturnsWithin(
            60, "a search over a cache file of the wrong kind", [&] { return search(superflip(), info, 22, 6000, false, false); });
        EXPECT_EQ(answer.rfind("Error 11:", 0), 0u) << answer;
        EXPECT_NE(info.find(c.says), std::string::npos) << info;
        EXPECT_NE(info.find("may not be built"), std::string::npos) << info;
    }
}

// A damaged cache file is refused for what is wrong with it, whatever the damage; then the
// tables are built again (once: a build is most of the time of this program's tests), written
// back whole, and answer alike.
TEST_F(CubeSolver, ADamagedCacheFileIsRefusedThenRebuiltWrittenBackWholeAndTheAnswersStayTheSame) {
    Random random(77);
    std::vector<std::string> cubes;
    for (int i = 0; i < 5; ++i) cubes.push_back(randomCube(random));
    std::vector<std::string> before;
    for (const auto& c : cubes) before.push_back(solve(c));
    // Without this the searches below would answer from the tables in memory and never look at the
    // damaged file.
    releaseTables();

    const auto built = *File::ReadAllBytes(tableCachePath());
    struct Damage {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> apply;
        const char* says;
    };
    // Each damage gets past the checks before it: the version case keeps the size, and the changed
    // byte keeps both size and version, so only the checksum can tell.
    const Damage damages[] = {
        {"truncated", [](auto& b) { b.resize(b.size() / 2); }, "wrong size"},
        {"another version", [](auto& b) { b[8] = static_cast<std::uint8_t>(kTableFormatVersion + 1); }, "another format version"},
        {"one byte changed", [](auto& b) { b[b.size() - 100] ^= 0x01; }, "checksum mismatch"},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Every damage starts from a fresh copy, so they do not add up.
        auto bytes = built;
        d.apply(bytes);
        ASSERT_TRUE(File::WriteAllBytes(tableCachePath(), bytes));
        std::string info;
        EXPECT_EQ(search(cubes[0], info, 22, 6000, false, false).rfind("Error 11:", 0), 0u) << info;
        EXPECT_NE(info.find(d.says), std::string::npos) << info;
        EXPECT_NE(info.find("may not be built"), std::string::npos) << info;
        EXPECT_FALSE(tablesReady());
    }

    // The last damaged file, with leave to build.
    std::string info;
    EXPECT_EQ(search(cubes[0], info, 22, 6000, false, true), before[0]);
    EXPECT_NE(info.find("built"), std::string::npos) << info;
    EXPECT_NE(info.find("checksum mismatch"), std::string::npos) << info;
    EXPECT_NE(info.find("the cache file was written"), std::string::npos) << info;
    for (std::size_t i = 1; i < cubes.size(); ++i) EXPECT_EQ(solve(cubes[i]), before[i]);
    // Byte for byte the same: building has to give the same result on every run and thread order
    // for this to hold.
    EXPECT_EQ(File::ReadAllBytes(tableCachePath()), File::ReadAllBytes(kBuiltTables));
}

namespace {

// Steps the loop in real time until `done`, for work that runs on other threads.
bool stepUntil(TestLoop& loop, const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // `done` is asked before the clock, so work that finished during the last step still counts,
    // and work already finished costs no step.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        loop.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A room routine that asks for an answer and waits for it.
struct Asker : Component {
    std::string facelets, answer, info;
    // -1 stands for "not yet"; the test waits for frameAnswered to leave it.
    int frameAsked = -1, frameAnswered = -1;
    std::shared_ptr<SolveOperation> op;
    void Start() override { StartRoutine(Ask()); }
    Routine Ask() {
        op = searchAsync(facelets);
        frameAsked = Time::frameCount();
        co_await op;
        // The test takes this as the sign that all is done, yet answer and info are set after it.
        // That works because nothing suspends in between; a co_await here would let the test see
        // them empty.
        frameAnswered = Time::frameCount();
        answer = op->answer();
        info = op->info();
    }
};

}  // namespace

TEST_F(CubeSolver, SearchStartedWhileTheTablesBuildAnswersOnceTheyAreReady) {
    fs::remove(tableCachePath());
    TestLoop loop;
    Asker* asker = nullptr;
    const std::string cube = superflip();
    loop.start({{"S", [&](Scene&) {
                     asker = GameObject::Create("Asker")->AddComponent<Asker>();
                     // Must be set before Start() runs, since Ask() passes the text straight to
                     // the search.
                     asker->facelets = cube;
                 }}});
    ASSERT_TRUE(stepUntil(loop, [&] { return asker->frameAnswered >= 0; }, 240.0));
    EXPECT_GT(asker->frameAnswered, asker->frameAsked);
    EXPECT_EQ(played(cube, asker->answer), FaceletCube::solvedText()) << asker->info;
    EXPECT_NE(asker->info.find("waited"), std::string::npos) << asker->info;
    EXPECT_NE(asker->info.find("built"), std::string::npos) << asker->info;
    EXPECT_TRUE(tablesReady());
    EXPECT_EQ(File::ReadAllBytes(tableCachePath()), File::ReadAllBytes(kBuiltTables));
}

TEST_F(CubeSolver, AbandonedSearchEndsAtOnceAndItsAnswerIsDropped) {
    TestLoop loop;
    loop.start({{"S", [](Scene&) {}}});
    prepareTables();
    // With the tables ready first, the search below is abandoned while searching, not while
    // waiting for tables.
    ASSERT_TRUE(stepUntil(loop, [] { return tablesReady(); }, 120.0));

    // A long search (the superflip in twenty moves) abandoned at once.
    auto op = searchAsync(superflip(), 20, 60000);
    EXPECT_FALSE(op->isDone());
    op->abandon();
    // Done at once, with no step of the loop in between, and with an empty answer.
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(op->abandoned());
    EXPECT_EQ(op->answer(), "");

    // A quick one meanwhile completes in a later frame, on the main thread.
    FaceletCube cube;
    cube.apply("R U F");
    auto quick = searchAsync(cube.text());
    // No frame has passed since the call, so even a search that is already finished must not show
    // as done yet.
    EXPECT_FALSE(quick->isDone());
    ASSERT_TRUE(stepUntil(loop, [&] { return quick->isDone(); }, 60.0));
    EXPECT_EQ(played(cube.text(), quick->answer()), FaceletCube::solvedText());
    // Five more frames give a late result of the abandoned search the chance to arrive; it must
    // not fill the answer.
    loop.step(5);
    EXPECT_EQ(op->answer(), "");
}
