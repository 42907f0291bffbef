/*
 * Exercises PenroseMeshBuilder from both ends: Parse turns JSON text into a CropFile, and Build
 * turns a CropFile and a scale into one mesh. Square and Crop make the crops for Build in memory,
 * so these tests read no resource. Bad text or a bad tile is reported through the log instead of
 * stopping the run, so a LogCapture is set up ahead of the call whose errors are counted.
 */
#include <gtest/gtest.h>

#include "engine/base/json.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"

using namespace museum::RizezOvorido;

namespace {

Tile Square(int index, bool thick, float x0, float y0, float a = 0.1f) {
    Tile t;
    t.tileIndex = index;
    t.thick = thick;
    t.corners = {{x0, y0, 0}, {x0 + a, y0, 1}, {x0 + a, y0 + a, 2}, {x0, y0 + a, 3}};
    return t;
}

// Lays tiles out 100 to a row in steps of 0.01, so tile 250 starts at (0.5, 0.02). A side is 0.1,
// so neighbours overlap, which does not matter for counting vertices. Even tiles are thick, and
// tileCount keeps its default.
CropFile Crop(int tiles) {
    CropFile c;
    c.generation = 7;
    for (int i = 0; i < tiles; ++i) c.tiles.push_back(Square(i, i % 2 == 0, 0.01f * (i % 100), 0.01f * (i / 100)));
    return c;
}

}  // namespace

TEST(CropFiles, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    const CropFile c = PenroseMeshBuilder::Parse(
        R"({"generation":7,"colour":"red","tiles":[{"tileIndex":4,"thick":true,"extra":[1,2]},{"groupMask":10}]})");
    EXPECT_EQ(c.generation, 7);
    // Two tiles were read, yet the count stays 0: it comes from its own key and is not derived
    // from the list.
    EXPECT_EQ(c.tileCount, 0);
    ASSERT_EQ(c.tiles.size(), 2u);
    EXPECT_EQ(c.tiles[0].tileIndex, 4);
    EXPECT_TRUE(c.tiles[0].names.empty());
    EXPECT_TRUE(c.tiles[0].corners.empty());
    EXPECT_EQ(c.tiles[1].groupMask, 10);
    EXPECT_FALSE(c.tiles[1].thick);
}

TEST(CropFiles, TextThatIsNoCropGivesAnEmptyCropAndOneErrorLine) {
    // A fault deep inside one corner discards the whole crop. 99999999999 does not fit a 32-bit
    // int and 1e39 exceeds the largest float, about 3.4e38.
    for (const char* text : {"not json", "{\"tiles\": 5}", "{\"tiles\": [{\"corners\": [{\"x\": \"left\"}]}]}", "",
                             "{\"generation\": 99999999999}", "[1, 2", "{\"tiles\":[{\"corners\":[{\"x\":1e39}]}]}"}) {
        engine::LogCapture log;
        const CropFile c = PenroseMeshBuilder::Parse(text);
        EXPECT_TRUE(c.tiles.empty()) << text;
        EXPECT_EQ(c.generation, 0) << text;
        ASSERT_EQ(log.messages(engine::LogType::Error).size(), 1u) << text;
        EXPECT_TRUE(log.contains("[PenroseMeshBuilder]")) << text;
    }
}

TEST(CropMeshes, OneQuadPerTileWithItsIndexMaskLiftAndFamilyInTheVertexStreams) {
    CropFile c = Crop(2);
    c.tiles[1].tileIndex = 41;
    c.tiles[1].groupMask = 10;
    const auto mesh = PenroseMeshBuilder::Build(c, 20);
    EXPECT_EQ(mesh->name(), "PenroseCropN7");
    ASSERT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Vertex 6 is corner 2 of the second tile, since each tile owns four. Crop y becomes world z:
    // (0.11, 0.1) at scale 20 lands on (2.2, 0, 2).
    EXPECT_EQ(mesh->vertices()[6], engine::Vector3(c.tiles[1].corners[2].x * 20, 0, c.tiles[1].corners[2].y * 20));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh->uv(0)[static_cast<std::size_t>(4 + i)], PenroseMeshBuilder::QuadUV[static_cast<std::size_t>(i)]);
        EXPECT_EQ(mesh->uv(1)[static_cast<std::size_t>(4 + i)], engine::Vector2(41, 10));
        EXPECT_EQ(mesh->uv(2)[static_cast<std::size_t>(4 + i)], engine::Vector2(static_cast<float>(i), 0));
    }
    EXPECT_EQ(mesh->colors()[0], engine::Color(1, 0, 0, 1));   // thick
    EXPECT_EQ(mesh->colors()[4], engine::Color(0, 0, 0, 1));   // thin
    // Flat, but its bounds leave room for the relief.
    EXPECT_FLOAT_EQ(mesh->bounds().extents.y, 16.5f);
    EXPECT_FLOAT_EQ(mesh->bounds().center.y, 0);
    EXPECT_NEAR(mesh->bounds().extents.x, 0.1f * 20 * 0.5f + 0.01f * 20 * 0.5f, 1e-5f);
}

TEST(CropMeshes, SixteenBitIndicesUpTo16383TilesAnd32BitFrom16384) {
    // 16383 tiles make 65532 vertices. One more tile makes 65536, and the format switches although
    // the highest index is 65535.
    EXPECT_EQ(PenroseMeshBuilder::Build(Crop(16383), 1)->indexFormat(), engine::IndexFormat::UInt16);
    const auto big = PenroseMeshBuilder::Build(Crop(16384), 1);
    EXPECT_EQ(big->vertexCount(), 65536);
    EXPECT_EQ(big->indexFormat(), engine::IndexFormat::UInt32);
    EXPECT_EQ(big->triangles().back(), 65535);
}

TEST(CropMeshes, ATileWithoutFourCornersIsSkippedWithItsErrorAndTheOthersAreBuilt) {
    CropFile c = PenroseMeshBuilder::Parse(R"({"tiles":[{"tileIndex":3},{"tileIndex":5,"corners":[{},{},{}]}]})");
    c.tiles.push_back(Square(8, true, 0, 0));
    engine::LogCapture log;
    const auto mesh = PenroseMeshBuilder::Build(c, 1);
    // Skipped tiles leave no gap: the four vertices belong to tile 8 alone.
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_TRUE(log.contains("[PenroseMeshBuilder] tile 3 has 0 corners, expected 4 — skipped."));
    EXPECT_TRUE(log.contains("[PenroseMeshBuilder] tile 5 has 3 corners, expected 4 — skipped."));
    EXPECT_EQ(log.messages(engine::LogType::Error).size(), 2u);
}

TEST(CropFiles, ACropReadsBackAsItWasWritten) {
    CropFile c = Crop(3);
    c.groupMaskLegend = "bits";
    c.tiles[2].names = {"1B3a", "C2b"};
    const CropFile back = PenroseMeshBuilder::Parse(engine::Json::ToJson(c, false));
    ASSERT_EQ(back.tiles.size(), 3u);
    EXPECT_EQ(back.groupMaskLegend, "bits");
    EXPECT_EQ(back.tiles[2].names, c.tiles[2].names);
    // Compared exactly, so the written text must carry enough digits to restore the same float.
    EXPECT_EQ(back.tiles[1].corners[2].x, c.tiles[1].corners[2].x);
    EXPECT_EQ(back.tiles[1].corners[3].index, 3);
}
