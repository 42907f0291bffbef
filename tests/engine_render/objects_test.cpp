// The drawing objects without drawing: meshes, materials, textures, text metrics,
// lines and trails, and the null renderer.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include <array>
#include <functional>

#include <stb_image_write.h>

#include <filesystem>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/render/font.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"

using namespace engine;

TEST(Mesh, TrianglesAreCheckedAndIndicesWidenForLargeMeshes) {
    // The capture has to exist before the refused calls, as the message it should hold is logged
    // while they run.
    LogCapture log;
    Mesh m("Tri");
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    EXPECT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    // An index past the vertices is refused and the sub-mesh keeps what it had.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}, 0));
    // Two indices do not make a whole triangle, so the list is refused although both are in range.
    EXPECT_FALSE(m.SetTriangles({0, 1}, 0));
    // A new mesh has one sub-mesh, number 0. The same kind of list is accepted for number 1
    // further down, once the count has been raised to 2.
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 1));
    // Three refusals later, sub-mesh 0 still holds the first list: a refused list is not stored in
    // part.
    EXPECT_EQ(m.GetTriangles(0), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(log.contains("[Mesh] Tri: triangle index 3 is outside the 3 vertices"));

    // The front of (a, b, c) is where cross(b - a, c - a) points: -z here, towards a camera at -z.
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 3u);
    // With these vertices, cross((0, 1, 0), (1, 0, 0)) = (0, 0, -1).
    EXPECT_NEAR(m.normals()[0].z, -1.0f, 1e-6f);
    EXPECT_EQ(m.bounds().min(), Vector3(0, 0, 0));
    EXPECT_EQ(m.bounds().max(), Vector3(1, 1, 0));

    // Sub-meshes keep their own lists; all triangles read back in order.
    m.setSubMeshCount(2);
    EXPECT_TRUE(m.SetTriangles({2, 1, 0}, 1));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 2, 1, 0}));

    Mesh big;
    EXPECT_EQ(big.indexFormat(), IndexFormat::UInt16);
    // 65535 vertices have 65534 as their highest index. One vertex more would need 65535, which
    // still fits in 16 bits, yet the format widens there, so 65535 never has to appear as a 16-bit
    // index.
    big.setVertices(std::vector<Vector3>(65535));
    EXPECT_EQ(big.indexFormat(), IndexFormat::UInt16);
    big.setVertices(std::vector<Vector3>(65536));
    EXPECT_EQ(big.indexFormat(), IndexFormat::UInt32);
    // 65535 is the last valid index of 65536 vertices, so the range check must not cut it off at
    // the narrower format's limit.
    EXPECT_TRUE(big.SetTriangles({0, 65535, 1}, 0));

    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_TRUE(m.triangles().empty());
}

TEST(Mesh, RewritingItsStreamsInPlaceKeepsTheirStorageAndMarksTheChange) {
    Mesh m("Prism");
    std::array<Vector3, 4> quad{Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 1, 0), Vector3(0, 1, 0)};
    m.SetVertices(quad);
    m.SetNormals(quad);
    // These addresses are only compared later, never read through. Equal addresses after the
    // second write show that the vectors were overwritten without a new allocation.
    const Vector3* vertices = m.vertices().data();
    const Vector3* normals = m.normals().data();
    const auto version = m.version();
    quad[2] = Vector3(5, 5, 5);
    m.SetVertices(quad);
    m.SetNormals(quad);
    EXPECT_EQ(m.vertices().data(), vertices);
    EXPECT_EQ(m.normals().data(), normals);
    EXPECT_EQ(m.vertices()[2], Vector3(5, 5, 5));
    EXPECT_EQ(m.normals()[2], Vector3(5, 5, 5));
    // Since the addresses stay the same, the version is what tells a holder of the mesh that its
    // contents are new.
    EXPECT_GT(m.version(), version);
}

TEST(Mesh, PrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case { PrimitiveType type; Vector3 size; };
    // The sizes are whole extents, not radii or half sizes: a capsule is 2 high including its
    // round ends. The flat shapes have exactly one zero, which shows the axis they face along.
    for (Case c : {Case{PrimitiveType::Cube, {1, 1, 1}}, Case{PrimitiveType::Sphere, {1, 1, 1}},
                   Case{PrimitiveType::Capsule, {1, 2, 1}}, Case{PrimitiveType::Cylinder, {1, 2, 1}},
                   Case{PrimitiveType::Quad, {1, 1, 0}}, Case{PrimitiveType::Plane, {10, 0, 10}}}) {
        auto m = Mesh::CreatePrimitiveMesh(c.type);
        // Names the mesh in any failure inside the loop body, since the checks themselves print
        // only numbers.
        SCOPED_TRACE(m->name());
        Vector3 s = m->bounds().size();
        EXPECT_NEAR(s.x, c.size.x, 1e-3f);
        EXPECT_NEAR(s.y, c.size.y, 1e-3f);
        EXPECT_NEAR(s.z, c.size.z, 1e-3f);
        ASSERT_EQ(m->normals().size(), m->vertices().size());
        ASSERT_EQ(m->uv(0).size(), m->vertices().size());
        // Every triangle's front agrees with its vertices' normals.
        auto t = m->triangles();
        ASSERT_FALSE(t.empty());
        const auto& v = m->vertices();
        for (std::size_t i = 0; i < t.size(); i += 3) {
            // Uses the same winding rule as RecalculateNormals: cross(b - a, c - a) points out of
            // the front. Neither vector is normalised, as only the sign of their dot product
            // counts.
            Vector3 f = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            Vector3 n = m->normals()[t[i]] + m->normals()[t[i + 1]] + m->normals()[t[i + 2]];
            // Strictly greater than zero, so a triangle without area fails too: its cross product
            // is zero. A failed ASSERT leaves the whole test, and the remaining primitives are
            // then not checked.
            ASSERT_GT(glm::dot(f, n), 0.0f) << "triangle " << i / 3;
        }
    }
}

TEST(Material, FoundByNameWithPropertiesKeywordsQueueAndCopies) {
    LogCapture log;
    EXPECT_EQ(Shader::Find("No/Such Shader"), nullptr);
    for (const char* name : {"Unlit/Color", "Sprites/Default", "Standard", "VertexLit", "Unlit/Transparent Vertex Color",
                             "Particles/Unlit", "Lines/Default", "Video/Screen", "Skybox/Procedural", "Skybox/Panoramic"})
        EXPECT_NE(Shader::Find(name), nullptr) << name;
    // A material made from an unknown name is still usable: Find gives null, but the constructor
    // logs the name and takes the default shader.
    Material fallback("No/Such Shader");
    EXPECT_EQ(fallback.shader(), Shader::Default());
    EXPECT_TRUE(log.contains("[Material] shader \"No/Such Shader\" not found"));

    Material video("Video/Screen");
    EXPECT_TRUE(video.HasProperty("_Brightness"));
    EXPECT_TRUE(video.HasProperty("_Saturation"));
    EXPECT_FALSE(video.HasProperty("_Glossiness"));
    // Read before anything is set, so this is the shader's own default value.
    EXPECT_FLOAT_EQ(video.GetFloat("_Contrast"), 1.0f);
    video.SetFloat("_Contrast", 1.5f);
    EXPECT_FLOAT_EQ(video.GetFloat("_Contrast"), 1.5f);

    // "_BaseColor" and "_Color" are one colour.
    Material lit("Standard");
    lit.SetColor("_BaseColor", Color::red());
    EXPECT_EQ(lit.color(), Color::red());
    EXPECT_TRUE(lit.HasProperty("_BaseColor"));
    EXPECT_FALSE(lit.isTransparent());
    // One call changes the depth write, the blend factors, the queue and the RenderType tag
    // together; the checks below cover each of them.
    lit.SetTransparent(true);
    EXPECT_TRUE(lit.isTransparent());
    EXPECT_FALSE(lit.zWrite());
    EXPECT_EQ(lit.renderQueue(), RenderQueue::Transparent);
    EXPECT_EQ(lit.srcBlend(), BlendMode::SrcAlpha);
    EXPECT_EQ(lit.dstBlend(), BlendMode::OneMinusSrcAlpha);
    lit.EnableKeyword("_EMISSION");
    EXPECT_TRUE(lit.IsKeywordEnabled("_EMISSION"));
    EXPECT_EQ(lit.GetTag("RenderType"), "Transparent");
    lit.setRenderQueue(2000);
    EXPECT_FALSE(lit.isTransparent());  // the queue decides

    // The argument is appended to the name, and colour and keywords come along. The copy is
    // independent afterwards: recolouring it below does not touch the source.
    auto copy = lit.Copy(" (path trace copy)");
    EXPECT_EQ(copy->name(), lit.name() + " (path trace copy)");
    EXPECT_EQ(copy->color(), Color::red());
    EXPECT_TRUE(copy->IsKeywordEnabled("_EMISSION"));
    // Materials that differ only in colour batch together.
    copy->setColor(Color::green());
    EXPECT_EQ(copy->batchKey(), lit.batchKey());
    // Glossiness is part of the batch key and colour is not, so this one change is enough to
    // separate two materials that matched a moment ago.
    copy->SetFloat("_Glossiness", 0.9f);
    EXPECT_NE(copy->batchKey(), lit.batchKey());
}

TEST(Material, RenderersCopyTheirMaterialOnceAndBlocksLeaveItAlone) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto shared = std::make_shared<Material>("Unlit/Color");
    shared->setName("Shared");
    auto* a = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    a->setSharedMaterial(shared);
    // Reading material() is what makes the copy. Code that only wants to look should use
    // sharedMaterial(), or the renderer stops sharing.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Shared (Instance)");
    EXPECT_EQ(a->material(), own);  // made once
    own->setColor(Color::red());
    // White is the colour the shared material started with, so the red went to the copy alone.
    EXPECT_EQ(shared->color(), Color::white());

    auto* b = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    b->setSharedMaterial(shared);
    MaterialPropertyBlock block;
    // Without a block set on the renderer, the block passed in comes back empty.
    b->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetColor("_BaseColor", {0, 0, 1, 0.5f});
    b->SetPropertyBlock(block);
    MaterialPropertyBlock back;
    b->GetPropertyBlock(back);
    // Written as "_BaseColor" and read as "_Color": the two names are one property in blocks as
    // they are in materials.
    EXPECT_EQ(back.GetColor("_Color"), Color(0, 0, 1, 0.5f));
    EXPECT_EQ(b->sharedMaterial(), shared);
    EXPECT_EQ(shared->color(), Color::white());

    // One material per sub-mesh, and a copy of each on request.
    b->setSharedMaterials({shared, std::make_shared<Material>("Sprites/Default")});
    // Copies every entry, not just the first, and puts the copies into the renderer. That is why
    // sharedMaterials() below returns the one named "(Instance)".
    auto mats = b->materials();
    ASSERT_EQ(mats.size(), 2u);
    EXPECT_NE(mats[0], shared);
    EXPECT_EQ(b->sharedMaterials()[1]->name(), "Sprites/Default (Instance)");
    b->setSortingLayerName("UI Front");
    EXPECT_EQ(b->sortingLayerName(), "UI Front");
    EXPECT_EQ(SortingLayer::IDToName(0), "Default");
}

TEST(Texture, LoadsPngAndJpegBytesAndRefusesOthers) {
    // A 2x2 picture, rows from the top: red green / blue white.
    const std::uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::vector<std::uint8_t> png, jpg;
    // The writer may hand over its output in several pieces, so each call appends to the vector
    // passed as the context.
    auto sink = [](void* ctx, void* data, int n) {
        auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
        v->insert(v->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + n);
    };
    // The last argument is the row stride in bytes: 2 pixels of 4 bytes make 8.
    ASSERT_TRUE(stbi_write_png_to_func(sink, &png, 2, 2, 4, px, 8));
    Texture2D t;
    ASSERT_TRUE(t.LoadImage(png));
    EXPECT_EQ(t.width(), 2);
    // Pixel (0, 0) is the bottom left.
    EXPECT_EQ(t.GetPixel(0, 0), Color::blue());
    EXPECT_EQ(t.GetPixel(1, 1), Color::green());
    // With 2 pixels to a unit, a 2 by 2 picture measures 1 by 1 units.
    auto sprite = Sprite::Create(std::make_shared<Texture2D>(t), 2);
    EXPECT_EQ(sprite->size(), Vector2(1, 1));

    std::vector<std::uint8_t> grey(16 * 16 * 3, 128);
    ASSERT_TRUE(stbi_write_jpg_to_func(sink, &jpg, 16, 16, 3, grey.data(), 90));
    Texture2D j;
    ASSERT_TRUE(j.LoadImage(jpg));
    EXPECT_EQ(j.width(), 16);
    // 128 / 255 is about 0.502. The tolerance of 0.02, some 5 steps of 255, leaves room for lossy
    // compression.
    EXPECT_NEAR(j.GetPixel(8, 8).r, 0.5f, 0.02f);

    LogCapture log;
    Texture2D bad;
    EXPECT_FALSE(bad.LoadImage(std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(bad.width(), 0);
    // No data at all is refused like unknown data, with false and not a crash.
    EXPECT_FALSE(bad.LoadImage(nullptr, 0));
    EXPECT_TRUE(log.contains("not a PNG or JPEG"));
}

TEST(Text, GlyphsTheRoomsNeedExistAndMetricsWorkHeadless) {
    auto font = Font::Default();
    ASSERT_FALSE(font->files().empty());
    EXPECT_NE(font->files()[0].find("DejaVuSans"), std::string::npos);
    // Some of these, such as the wink and the clef, lie above U+FFFF and take four bytes in UTF-8,
    // so the text has to be decoded into whole code points before the lookup.
    for (const char* s : {"♯", "♭", "¼", "½", "¾", "↑", "↓", "°", "—", "−", "·", "ø", "α", "θ", "→", "…", "Δ", "é",
                          "‖", "▶", "😉", "𝄞", "⇄"}) {
        char32_t missing = 0;
        EXPECT_TRUE(font->HasCharacters(s, &missing)) << s;
    }
    // U+10FFFD is a private use code point, chosen because the default font has no glyph for it.
    EXPECT_FALSE(font->HasCharacter(0x10FFFD));
    char32_t missing = 0;
    EXPECT_FALSE(font->HasCharacters("ok\U0010FFFD", &missing));
    // The out parameter names the character that failed, not the first one of the string: "o" and
    // "k" are present.
    EXPECT_EQ(missing, 0x10FFFDu);

    // Metrics scale with the size, add up along a line and stack by lines.
    EXPECT_NEAR(font->lineHeight(20), 2 * font->lineHeight(10), 1e-4f);
    float a = font->GetAdvance('A', 10);
    EXPECT_GT(a, 3.0f);
    EXPECT_LT(a, 10.0f);
    Vector2 one = font->MeasureString("Hello", 10), two = font->MeasureString("Hello\nHi", 10);
    // The width of several lines is that of the widest, here "Hello"; the second line adds only to
    // the height.
    EXPECT_NEAR(two.x, one.x, 1e-4f);
    EXPECT_NEAR(two.y - one.y, font->lineHeight(10), 1e-4f);
    EXPECT_GT(font->MeasureString("Hello world", 10).x, one.x);
    // The bound comes down to the advance of A plus the advance of V, so kerning may draw the pair
    // together but never push it apart.
    EXPECT_LT(font->MeasureString("AV", 10).x, 2 * a + font->GetAdvance('V', 10) - a + 1e-4f);

    // A text mesh lays out in world units: character size × font size / 10 per em.
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* t = GameObject::Create("T")->AddComponent<TextMesh>();
    t->setText("C♯ ½");
    t->fontSize = 10;
    t->characterSize = 0.5f;
    Vector2 size = t->textSize();
    // The font measures at size 10, where an em is 10. The mesh makes an em 0.5 × 10 / 10 = 0.5
    // units, hence the factor 0.05.
    EXPECT_NEAR(size.x, font->MeasureString("C♯ ½", 10).x * 0.05f, 1e-3f);
    t->alignment = TextAlignment::Left;
    t->anchor = TextAnchor::UpperLeft;
    const Mesh& m = t->mesh();
    EXPECT_EQ(m.vertexCount(), 3 * 4);  // the space has no quad
    Bounds b = m.bounds();
    // Anchored at its upper left, the text grows from the origin to the right and downwards, so x
    // does not go below 0 and y does not go above it.
    EXPECT_GE(b.min().x, -1e-3f);
    EXPECT_LE(b.max().y, 1e-3f);
    // Wrapping breaks at spaces when the line would pass the width.
    t->setText("one two three");
    t->enableWordWrapping = true;
    // Wide enough for "one two" with 0.01 to spare against rounding, but not for "three" as well,
    // which gives two lines.
    t->wrapWidth = font->MeasureString("one two", 10).x * 0.05f + 0.01f;
    EXPECT_EQ(t->lines().size(), 2u);
}

TEST(Lines, PositionsWidthsAndTrailPoints) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    LogCapture log;
    auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
    line->setPositionCount(3);
    line->SetPosition(2, {1, 2, 3});
    // Three positions have the indices 0 to 2. Setting index 3 is logged and dropped; it does not
    // lengthen the line.
    line->SetPosition(3, {0, 0, 0});
    EXPECT_TRUE(log.contains("[LineRenderer] SetPosition(3) is outside the 3 positions"));
    EXPECT_EQ(line->GetPosition(2), Vector3(1, 2, 3));
    line->setStartWidth(0.5f);
    line->setEndWidth(0.1f);
    EXPECT_FLOAT_EQ(line->startWidth(), 0.5f);
    // The two end widths span a straight curve: halfway, (0.5 + 0.1) / 2 = 0.3. The gradient below
    // mixes alpha in the same way, (1 + 0) / 2 = 0.5.
    EXPECT_FLOAT_EQ(line->widthCurve.Evaluate(0.5f), 0.3f);
    line->setStartColor(Color::red());
    line->setEndColor({0, 0, 1, 0});
    EXPECT_EQ(line->colorGradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 0.5f));

    // A trail keeps a point each time its object has moved the minimum distance, for `time` seconds.
    auto* go = GameObject::Create("Mover");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 10; ++i) {
        go->transform()->setPosition({i * 0.2f, 0, 0});
        loop.step();
    }
    // Steps of 0.2 reach the distance of 0.5 at every third frame. All four points are still
    // there, so the frames took less than the lifetime of 0.5 s.
    EXPECT_EQ(trail->positionCount(), 4);  // at 0, 0.6, 1.2, 1.8
    trail->emitting = false;
    // 0.6 s outlasts the lifetime even of the newest point, and with emitting off no new one takes
    // its place.
    loop.runFor(0.6);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    loop.step();
    // Emitting again sets a point at once, although the object has not moved since.
    EXPECT_EQ(trail->positionCount(), 1);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

// The u of a strip's first row of vertices (the two side vertices of each point, before any
// cap or corner fans).
std::vector<float> StripU(LineRenderer& line, int points) {
    render::ViewInfo view;
    // The eye matters because a strip that faces the viewer is built from its position.
    view.position = {0, 0, -10};
    render::DrawSink sink;
    sink.view = &view;
    line.Gather(sink);
    std::vector<float> u;
    if (!line.strip()) return u;
    const auto& uv = line.strip()->uv(0);
    // Each point has two side vertices with the same u, so every second entry is read. A strip
    // with fewer points gives a shorter result, which callers use to count them.
    for (int i = 0; i < points && 2 * i < static_cast<int>(uv.size()); ++i) u.push_back(uv[2 * i].x);
    return u;
}

TEST(Lines, StretchedTextureRunsFromZeroToOneByLengthOnLinesAndTrails) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
    // Caps add vertices of their own; they must not shift the u of the line's points.
    line->numCapVertices = 4;
    line->textureMode = LineTextureMode::Stretch;
    const std::vector<float> u = StripU(*line, 3);
    ASSERT_EQ(u.size(), 3u);
    EXPECT_FLOAT_EQ(u[0], 0);
    // The segments are 1 and 3 long, so the middle point lies at 1 / 4. Counting points instead of
    // length would give 0.5.
    EXPECT_FLOAT_EQ(u[1], 0.25f);
    EXPECT_FLOAT_EQ(u[2], 1);

    // A trail's parameter is the age of its points; stretched, its u goes by length from the head.
    auto* go = GameObject::Create("Mover");
    auto* trail = go->AddComponent<TrailRenderer>();
    // A long lifetime and a tiny distance keep a point for each of the three steps below, with
    // none expiring.
    trail->time = 10;
    trail->minVertexDistance = 0.01f;
    for (float x : {0.0f, 0.5f, 2.0f}) {
        go->transform()->setPosition({x, 0, 0});
        loop.step();
    }
    // Moved without a step, so no point is stored here. The strip still begins at the object's
    // present place, which makes four rows from three points.
    go->transform()->setPosition({3, 0, 0});
    const std::vector<float> byAge = StripU(*trail, 4);
    trail->textureMode = LineTextureMode::Stretch;
    const std::vector<float> byLength = StripU(*trail, 4);
    ASSERT_EQ(byLength.size(), 4u);
    EXPECT_FLOAT_EQ(byLength[0], 0);                   // the head at x = 3
    EXPECT_FLOAT_EQ(byLength[1], 1.0f / 3);            // x = 2
    EXPECT_FLOAT_EQ(byLength[2], 2.5f / 3);            // x = 0.5
    EXPECT_FLOAT_EQ(byLength[3], 1);                   // x = 0
    ASSERT_EQ(byAge.size(), 4u);
    EXPECT_LT(byAge[3], 0.1f);                         // a few frames old out of 10 s

    // A trail that no longer emits is drawn from its newest point, not from its object.
    trail->emitting = false;
    go->transform()->setPosition({9, 0, 0});
    // Four rows are asked for and three come back, as the object at x = 9 is left out. From x = 2
    // the length is 2, and the point at 0.5 lies 1.5 along it.
    const std::vector<float> left = StripU(*trail, 4);
    ASSERT_EQ(left.size(), 3u);
    EXPECT_FLOAT_EQ(left[1], 1.5f / 2);
}

TEST(NullRenderer, DrawsNothingAndSaysSoForScreenshots) {
    auto rs = RenderSystem::CreateNull();
    // The engine takes ownership on the next line, so a plain pointer is kept for the checks.
    RenderSystem* r = rs.get();
    Engine::instance().addSystem(std::move(rs));
    TestLoop loop;
    loop.start({{"S", nullptr}});
    LogCapture log;
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    auto path = (std::filesystem::temp_directory_path() / ("zelm-null-shot-" + std::to_string(getpid()) + ".png")).string();
    // A file left by an earlier run would make the check that nothing was written fail for the
    // wrong reason.
    std::filesystem::remove(path);
    ScreenCapture::CaptureScreenshot(path);
    // Gives the request a whole frame in which a drawing renderer could have answered it.
    loop.step();
    EXPECT_TRUE(r->isNull());
    EXPECT_TRUE(r->captureScreen().empty());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(log.contains("[Screenshot] nothing is drawn without a renderer"));
    // The objects stay as set, for tests to read.
    EXPECT_EQ(cube->GetComponent<MeshRenderer>()->sharedMaterial(), render::DefaultMaterial());
    // 6 faces with 4 vertices each: corners are not shared, so that every face can have its own
    // normals.
    EXPECT_EQ(cube->GetComponent<MeshFilter>()->sharedMesh()->vertexCount(), 24);
}

// A line's strip is made again only when something it shows changed: the points, a width or
// a colour, or the eye of a strip that faces it. An unchanged strip keeps its mesh (and its
// copy on the GPU).
TEST(Lines, AStripIsMadeAgainOnlyWhenWhatItShowsChanged) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}});
    render::ViewInfo view;
    view.position = {0, 0, -10};
    // Gathers as a frame would and returns the strip's version, which moves when the mesh is
    // rewritten even if its storage stays the same. The view is held by reference, so a case can
    // move the eye.
    auto gather = [&] {
        render::DrawSink sink;
        sink.view = &view;
        line->Gather(sink);
        return line->strip()->version();
    };
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool remade;
    };
    // The order matters, since each change builds on the ones before: "the same point again"
    // repeats the value just set, and the last case needs the alignment that the case before it
    // chose.
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a point", [&] { line->SetPosition(1, {1, 0.5f, 0}); }, true},
        {"the same point again", [&] { line->SetPosition(1, {1, 0.5f, 0}); }, false},
        {"the end width", [&] { line->setEndWidth(0.3f); }, true},
        {"the start colour", [&] { line->setStartColor(Color(1, 0, 0, 1)); }, true},
        {"the eye of a strip facing it", [&] { view.position = {0, 2, -10}; }, true},
        {"the width multiplier", [&] { line->widthMultiplier = 2; }, true},
        {"to an alignment along the object's z", [&] { line->alignment = LineAlignment::TransformZ; }, true},
        {"the eye of a strip that does not face it", [&] { view.position = {3, 2, -10}; }, false},
    };
    // The first gather builds the strip, so that the "nothing" case has a version to be compared
    // with.
    std::uint64_t before = gather();
    for (const Case& c : cases) {
        c.apply();
        const std::uint64_t after = gather();
        EXPECT_EQ(after != before, c.remade) << c.change;
        // Each case is measured against the one just before it, not against the start.
        before = after;
    }
}
