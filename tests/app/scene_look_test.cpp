// Each scene's picture against the one kept for it in tests/app/looks/: what a visitor sees after
// the same frames with the same seed, off-screen. The pictures are compared at a quarter of their
// size with a tolerance for shading, while an object that goes missing (or turns up) shows as a
// patch of pixels far off and fails the test.
//
// `scripts/look-reference SCENE` makes a scene's kept picture again when its look changes on
// purpose (it runs this test with ZELM_WRITE_LOOKS set to the scene's name, build index or
// edition program, or to "all").
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/texture.hpp"
#include "support/run_zelm.hpp"

namespace {
namespace fs = std::filesystem;

struct Look {
    const char* name;     // the scene's name in the build list
    int scene;            // its build index
    const char* program;  // a phone edition's own program, or null for the museum's
};

// The museum's twenty scenes at 1280x720, then the three editions in their portrait window.
const Look kLooks[] = {
    {"0Main", 0, nullptr},          {"1Orbifold", 1, nullptr},       {"2Tonnetz", 2, nullptr},
    {"3ChordGraph", 3, nullptr},    {"4Planet4D", 4, nullptr},       {"5CubeDance", 5, nullptr},
    {"6.Theater", 6, nullptr},      {"7PlanetDraw", 7, nullptr},     {"8Moebius", 8, nullptr},
    {"9PlanetShow", 9, nullptr},    {"10Voices", 10, nullptr},       {"11Phases4D", 11, nullptr},
    {"12Ent", 12, nullptr},         {"13Pi", 13, nullptr},           {"14Rubik", 14, nullptr},
    {"15Compass", 15, nullptr},     {"QuastelCompass", 16, nullptr}, {"17RizezOvorido", 17, nullptr},
    {"PELVOPi", 18, nullptr},       {"OmbrixRizezOvorido", 19, nullptr},
    {"QuastelCompass", 16, "zelm-quastel"}, {"PELVOPi", 18, "zelm-pelvo"},
    {"OmbrixRizezOvorido", 19, "zelm-ombrix"},
};

constexpr int kFrames = 90;
constexpr int kSeed = 7;
// Pictures are kept and compared at a quarter of their width and height (4x4 pixels averaged),
// their channels in steps of 8 (which keeps the files small).
constexpr int kShrink = 4;
constexpr int kStep = 8;
// A pixel whose largest channel moved by more than this is off; at most this share of the
// pixels may be, and the channels may move by this much on average.
constexpr int kOffBy = 40;
constexpr double kMostOff = 0.0001;
constexpr double kMostMeanChange = 2.5;

std::string FileName(const Look& l) { return l.program ? std::string(l.program) : std::string(l.name); }

std::string CaseName(const Look& l) {
    std::string s = FileName(l);
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}

engine::Bitmap Shrink(const engine::Bitmap& img) {
    engine::Bitmap out;
    out.width = img.width / kShrink;
    out.height = img.height / kShrink;
    out.rgba.assign(static_cast<std::size_t>(out.width) * out.height * 4, 255);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kShrink; ++dy)
                    for (int dx = 0; dx < kShrink; ++dx)
                        sum += img.rgba[(static_cast<std::size_t>(y * kShrink + dy) * img.width + x * kShrink + dx) * 4 + c];
                const int mean = (sum + kShrink * kShrink / 2) / (kShrink * kShrink);
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    static_cast<std::uint8_t>(std::min(255, (mean + kStep / 2) / kStep * kStep));
            }
    return out;
}

// Whether the writer of kept pictures asked for this one ("all", or its name, index or program).
bool Asked(const Look& l, const std::string& which) {
    return which == "all" || which == FileName(l) || which == l.name ||
           (!l.program && which == std::to_string(l.scene));
}

class SceneLook : public ::testing::TestWithParam<Look> {};

}  // namespace

TEST_P(SceneLook, PictureMatchesItsKeptPicture) {
    const Look& look = GetParam();
    const char* write = std::getenv("ZELM_WRITE_LOOKS");
    if (write && !Asked(look, write)) GTEST_SKIP() << "another scene's picture is being made";

    const fs::path dir = fs::temp_directory_path() / ("zelm-look-" + CaseName(look) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string shot = (dir / "shot.png").string();
    const std::string args = "--headless --frames " + std::to_string(kFrames) + " --seed " + std::to_string(kSeed) +
                             " --data " + (dir / "data").string() + " --screenshot " + shot;
    testsupport::ZelmRun run;
    if (look.program)
        run = testsupport::RunShell("ZELM_QUIET=0 " + (fs::path(ZELM_BINARY).parent_path() / look.program).string() +
                                    " " + args);
    else
        run = testsupport::RunZelm("--scene " + std::to_string(look.scene) + " " + args);
    if (run.has("no off-screen OpenGL")) GTEST_SKIP() << "no off-screen OpenGL here";
    ASSERT_EQ(run.code, 0) << run.output;
    const engine::Bitmap picture = Shrink(engine::Bitmap::LoadFile(shot));
    ASSERT_FALSE(picture.empty()) << run.output;

    const fs::path kept = fs::path(ZELM_SOURCE_DIR) / "tests" / "app" / "looks" / (FileName(look) + ".png");
    if (write) {
        ASSERT_TRUE(picture.WritePNG(kept.string()));
        std::printf("wrote %s\n", kept.c_str());
        fs::remove_all(dir);
        return;
    }
    const engine::Bitmap reference = engine::Bitmap::LoadFile(kept.string());
    ASSERT_FALSE(reference.empty()) << kept << " is missing: scripts/look-reference " << FileName(look);
    ASSERT_EQ(picture.width, reference.width);
    ASSERT_EQ(picture.height, reference.height);

    // The difference, kept beside the picture when the test fails: off pixels in red.
    engine::Bitmap diff = reference;
    long off = 0;
    double change = 0;
    for (std::size_t i = 0; i < picture.rgba.size(); i += 4) {
        int most = 0;
        for (int c = 0; c < 3; ++c) {
            const int d = std::abs(picture.rgba[i + c] - reference.rgba[i + c]);
            most = std::max(most, d);
            change += d;
        }
        for (int c = 0; c < 3; ++c) diff.rgba[i + c] = static_cast<std::uint8_t>(reference.rgba[i + c] / 3);
        if (most > kOffBy) {
            ++off;
            diff.rgba[i] = 255;
        }
    }
    const double pixels = static_cast<double>(picture.width) * picture.height;
    const double offShare = off / pixels, meanChange = change / (pixels * 3);
    const bool same = offShare <= kMostOff && meanChange <= kMostMeanChange;
    if (!same) {
        const fs::path failed = fs::path(ZELM_BUILD_DIR) / "looks-failed";
        fs::create_directories(failed);
        picture.WritePNG((failed / (FileName(look) + ".png")).string());
        diff.WritePNG((failed / (FileName(look) + "-diff.png")).string());
    }
    std::printf("%s: %.3f %% of the pixels off, mean change %.3f\n", FileName(look).c_str(), offShare * 100,
                meanChange);
    EXPECT_TRUE(same) << look.name << ": " << off << " pixels off (" << offShare * 100 << " %, at most "
                      << kMostOff * 100 << " %), mean change " << meanChange << " (at most " << kMostMeanChange
                      << "); the picture and its difference are in " << ZELM_BUILD_DIR
                      << "/looks-failed; a look changed on purpose is kept with scripts/look-reference "
                      << FileName(look);
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SceneLook, ::testing::ValuesIn(kLooks),
                         [](const ::testing::TestParamInfo<Look>& info) { return CaseName(info.param); });
