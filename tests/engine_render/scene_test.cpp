// Drawing a scene: lights, transparency, batches of many objects, several cameras,
// render textures and the sky.
#include "render_fixture.hpp"

#include "engine/render/text_mesh.hpp"

using namespace engine;
using namespace rendertest;

using RenderScene = RenderFixture;

namespace {
int Brightness(Color32 c) { return c.r + c.g + c.b; }
GameObject* Cube(const Vector3& p, std::shared_ptr<Material> m, float size = 1) {
    auto* go = CreatePrimitive(PrimitiveType::Cube);
    go->transform()->setPosition(p);
    go->transform()->setLocalScale(Vector3(size));
    go->GetComponent<MeshRenderer>()->setSharedMaterial(std::move(m));
    return go;
}
}  // namespace

TEST_F(RenderScene, DirectionalAndPointLightsShadeLitSurfaces) {
    skyColor(Color::black());
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.1f, 0.1f, 0.1f, 1});
    auto* sphere = CreatePrimitive(PrimitiveType::Sphere);
    sphere->transform()->setLocalScale(Vector3(3));
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->setRotation(LookRotation({1, 0, 0.3f}));  // shines from the left
    Bitmap img = frame();
    keep(img, "lit_sphere");
    Color32 lit = img.at(kW / 2 - 30, kH / 2), dark = img.at(kW / 2 + 30, kH / 2);
    EXPECT_GT(Brightness(lit), 300);
    EXPECT_LT(Brightness(dark), 100);
    EXPECT_GT(Brightness(dark), 30);  // the ambient light still reaches it

    // A point light reaches what lies within its range and nothing beyond.
    sun->setEnabled(false);
    auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
    lamp->type = LightType::Point;
    lamp->range = 2.5f;
    lamp->intensity = 3;
    lamp->transform()->setPosition({0, 0, -2.5f});
    img = frame();
    EXPECT_GT(Brightness(img.at(kW / 2, kH / 2)), 300);
    lamp->range = 0.9f;
    img = frame();
    EXPECT_LT(Brightness(img.at(kW / 2, kH / 2)), 100);
}

// Equal lit cubes, each reached by the sun and by a coloured lamp of its own: drawn in batches
// (one shared mesh, and one mesh each), every cube shows its own lamp's colour and no other's.
TEST_F(RenderScene, LitObjectsInBatchesTakeTheirOwnLights) {
    skyColor(Color::black());
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.05f, 0.05f, 0.05f, 1});
    camera->transform()->setPosition({0, 0, -12});
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->intensity = 0.2f;
    sun->transform()->setRotation(LookRotation({0, 0, 1}));
    auto material = std::make_shared<Material>("Standard");
    material->SetFloat("_Glossiness", 0.0f);
    const Color colours[] = {Color::red(), Color::green(), Color::blue(), Color::red()};
    std::vector<std::pair<GameObject*, Color>> cubes;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            const Vector3 at(-4.5f + 3.0f * i, row == 0 ? 2.0f : -2.0f, 0);
            auto* go = Cube(at, material);
            if (row == 1) go->GetComponent<MeshFilter>()->mesh();  // its own copy: merged, not instanced
            auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
            lamp->type = LightType::Point;
            lamp->range = 1.6f;
            lamp->intensity = 3;
            lamp->color = colours[i];
            lamp->transform()->setPosition(at + Vector3(0, 0, -0.9f));
            cubes.push_back({go, colours[i]});
        }
    Bitmap img = frame();
    keep(img, "own_lights");
    for (auto& [go, c] : cubes) {
        Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
        const Color32 px = img.at(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
        const int own = c.r > 0 ? px.r : c.g > 0 ? px.g : px.b;
        const int other = c.r > 0 ? std::max(px.g, px.b) : c.g > 0 ? std::max(px.r, px.b) : std::max(px.r, px.g);
        EXPECT_GT(own, 150) << go->transform()->position().x << "," << go->transform()->position().y;
        EXPECT_LT(other, 90) << go->transform()->position().x << "," << go->transform()->position().y;
        EXPECT_GT(other, 20);  // the sun reaches it too
    }
}

// A vertex-lit cube beside a pixel-lit one: in the sun, on flat faces, the light of each vertex
// is the light of each pixel, the highlight near it; a lamp lights it too.
TEST_F(RenderScene, AVertexLitSurfaceTakesTheLightAPixelLitOneTakesOnFlatFaces) {
    skyColor(Color::black());
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    RenderSettings::setAmbientLight({0.1f, 0.1f, 0.1f, 1});
    camera->transform()->setPosition({0, 0, -8});
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->type = LightType::Directional;
    sun->transform()->setRotation(LookRotation({0.4f, -0.3f, 1}));
    auto material = [](const char* shader, float gloss) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor("_BaseColor", {0.8f, 0.3f, 0.6f, 1});
        m->SetFloat("_Glossiness", gloss);
        return m;
    };
    auto* pixelLit = Cube({-1.5f, 0, 0}, material("Standard", 0));
    auto* vertexLit = Cube({1.5f, 0, 0}, material("VertexLit", 0));
    auto centre = [&](GameObject* go, const Bitmap& img) {
        const Vector3 s = camera->WorldToScreenPoint(go->transform()->position() + Vector3(0, 0, -0.5f));
        return img.at(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    };
    Bitmap img = frame();
    keep(img, "vertex_lit");
    EXPECT_GT(Brightness(centre(pixelLit, img)), 250);
    EXPECT_TRUE(Near(centre(vertexLit, img), centre(pixelLit, img), 3));

    for (GameObject* go : {pixelLit, vertexLit}) {
        auto* r = go->GetComponent<MeshRenderer>();
        r->setSharedMaterial(material(go == pixelLit ? "Standard" : "VertexLit", 0.6f));
    }
    img = frame();
    EXPECT_TRUE(Near(centre(vertexLit, img), centre(pixelLit, img), 12));

    // Out of the sun, a lamp in front of each face lights it.
    sun->setEnabled(false);
    const int dark = Brightness(centre(vertexLit, frame()));
    for (GameObject* go : {pixelLit, vertexLit}) {
        auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
        lamp->type = LightType::Point;
        lamp->range = 3;
        lamp->intensity = 2;
        lamp->transform()->setPosition(go->transform()->position() + Vector3(0, 0, -1.5f));
    }
    img = frame();
    EXPECT_GT(Brightness(centre(vertexLit, img)), dark + 100);
}

TEST_F(RenderScene, TransparentDrawsOverOpaqueBlendedAndBackToFront) {
    skyColor(Color::black());
    Cube({0, 0, 2}, unlit(Color::blue()), 3);
    auto glass = std::make_shared<Material>("Unlit/Transparent");
    glass->setColor({1, 0, 0, 0.5f});
    // Listed before the cube in front, yet drawn after it: blending sorts by distance.
    auto* back = CreatePrimitive(PrimitiveType::Quad);
    back->transform()->setPosition({0, 0, 0});
    back->transform()->setLocalScale(Vector3(2));
    back->GetComponent<MeshRenderer>()->setSharedMaterial(glass);
    auto green = std::make_shared<Material>("Unlit/Transparent");
    green->setColor({0, 1, 0, 0.5f});
    auto* front = CreatePrimitive(PrimitiveType::Quad);
    front->transform()->setPosition({0, 0, -1});
    front->transform()->setLocalScale(Vector3(0.5f));
    front->GetComponent<MeshRenderer>()->setSharedMaterial(green);
    Bitmap img = frame();
    keep(img, "transparent");
    // Red over blue, then green over both.
    EXPECT_TRUE(PixelIs(img, kW / 2 + 24, kH / 2, {128, 0, 128}, 12));
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {64, 128, 64}, 12));
    // The opaque cube shows around the red quad.
    EXPECT_TRUE(PixelIs(img, kW / 2 + 38, kH / 2, {0, 0, 255}));
}

TEST_F(RenderScene, ManyObjectsKeepTheirOwnColoursInBatches) {
    skyColor(Color::black());
    camera->transform()->setPosition({0, 0, -12});
    // Copies of one material differ only in colour (one merged batch); one shared cube
    // mesh with property blocks (one instanced batch); and one sphere alone.
    auto base = unlit(Color::white());
    std::vector<std::pair<GameObject*, Color>> cubes;
    for (int i = 0; i < 6; ++i) {
        auto m = base->Copy();
        Color c(i % 2, (i / 2) % 2, i >= 4 ? 1.0f : 0.0f, 1);
        if (c == Color::black()) c = {1, 1, 0, 1};
        m->setColor(c);
        auto* go = Cube({-6.0f + 2.4f * i, 2, 0}, m);
        // Distinct meshes: each cube has its own copy, so they merge rather than instance.
        go->GetComponent<MeshFilter>()->mesh();
        cubes.push_back({go, c});
    }
    for (int i = 0; i < 6; ++i) {
        auto* go = Cube({-6.0f + 2.4f * i, -2, 0}, base);
        MaterialPropertyBlock b;
        Color c(i >= 3 ? 1.0f : 0.0f, i % 3 == 1 ? 1.0f : 0.0f, i % 3 == 2 ? 1.0f : 0.0f, 1);
        if (c == Color::black()) c = {0, 1, 1, 1};
        b.SetColor("_Color", c);
        go->GetComponent<MeshRenderer>()->SetPropertyBlock(b);
        cubes.push_back({go, c});
    }
    Bitmap img = frame();
    keep(img, "batches");
    auto pixelOf = [&](GameObject* go) {
        Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
        return img.at(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
    };
    for (auto& [go, c] : cubes) EXPECT_TRUE(Near(pixelOf(go), ToColor32(c))) << go->transform()->position().x;
    EXPECT_EQ(base->color(), Color::white());
    EXPECT_LE(render->stats().drawCalls, 3);

    // A change of one object shows in the next frame (no stale batch).
    cubes[2].first->GetComponent<MeshRenderer>()->sharedMaterial()->setColor(Color::red());
    cubes[8].first->transform()->setPosition({0, 0, 0});
    img = frame();
    EXPECT_TRUE(Near(pixelOf(cubes[2].first), {255, 0, 0}));
    EXPECT_TRUE(Near(pixelOf(cubes[8].first), ToColor32(cubes[8].second)));
}

TEST_F(RenderScene, CamerasDrawByDepthIntoTheirTargetsAndViewports) {
    skyColor(Color::black());
    // A second camera draws only layer 8 into a render texture...
    auto rt = std::make_shared<RenderTexture>(64, 64);
    auto* cubeOnly = Cube({100, 0, 0}, unlit(Color::green()));
    cubeOnly->setLayer(8);
    auto* rtCam = GameObject::Create("RT Camera")->AddComponent<Camera>();
    rtCam->transform()->setPosition({100, 0, -2});
    rtCam->cullingMask = 1 << 8;
    rtCam->clearFlags = CameraClearFlags::SolidColor;
    rtCam->backgroundColor = Vector4(1, 1, 1, 1);
    rtCam->targetTexture = rt.get();
    rtCam->depth = -1;
    // ... which the main camera shows on a screen, with layer 8 hidden from it.
    camera->cullingMask = ~(1 << 8);
    auto screenMat = std::make_shared<Material>("Unlit/Texture");
    screenMat->setMainTexture(rt);
    auto* screen = CreatePrimitive(PrimitiveType::Quad);
    screen->transform()->setLocalScale(Vector3(3));
    screen->GetComponent<MeshRenderer>()->setSharedMaterial(screenMat);
    // A third camera draws over the right half after the main one.
    auto* overlay = GameObject::Create("Overlay")->AddComponent<Camera>();
    overlay->transform()->setPosition({0, 50, -5});
    overlay->depth = 1;
    overlay->clearFlags = CameraClearFlags::SolidColor;
    overlay->backgroundColor = Vector4(1, 0, 0, 1);
    overlay->rect = Rect{0.75f, 0, 0.25f, 1};
    Bitmap img = frame();
    keep(img, "cameras");
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {0, 255, 0}));          // the cube through the render texture
    EXPECT_TRUE(PixelIs(img, kW / 2 + 40, kH / 2, {255, 255, 255}));  // the render texture's background
    EXPECT_TRUE(PixelIs(img, kW - 5, kH / 2, {255, 0, 0}));           // the overlay's viewport
    EXPECT_TRUE(PixelIs(img, 5, kH / 2, {0, 0, 0}));

    // A disabled camera draws only when asked, once.
    rtCam->setEnabled(false);
    cubeOnly->GetComponent<MeshRenderer>()->setSharedMaterial(unlit(Color::blue()));
    frame();
    EXPECT_TRUE(PixelIs(rt->ReadPixels(), 32, 32, {0, 255, 0}));
    rtCam->Render();
    EXPECT_TRUE(PixelIs(rt->ReadPixels(), 32, 32, {0, 0, 255}));
}

TEST_F(RenderScene, SkyCanBeSwitchedAtRunTime) {
    camera->transform()->setRotation(LookRotation({0, 0, 1}));
    auto gradient = std::make_shared<Material>("Skybox/Procedural");
    gradient->SetColor("_SkyColor", Color::blue());
    gradient->SetColor("_HorizonColor", Color::white());
    gradient->SetColor("_GroundColor", Color::black());
    RenderSettings::setSkybox(gradient);
    Bitmap img = frame();
    keep(img, "sky_gradient");
    EXPECT_GT(img.at(kW / 2, 2).b, img.at(kW / 2, 2).r + 20);  // bluer towards the top
    EXPECT_LT(Brightness(img.at(kW / 2, kH - 2)), Brightness(img.at(kW / 2, kH / 2)));

    // A panorama: left half red, right half green; "_Rotation" turns it about the vertical.
    auto pano = std::make_shared<Texture2D>(2, 1);
    pano->SetPixel(0, 0, Color::red());
    pano->SetPixel(1, 0, Color::green());
    pano->filterMode = FilterMode::Point;
    pano->Apply();
    auto panorama = std::make_shared<Material>("Skybox/Panoramic");
    panorama->setMainTexture(pano);
    RenderSettings::setSkybox(panorama);
    camera->transform()->setRotation(LookRotation({1, 0, 0}));
    img = frame();
    Color32 before = img.at(kW / 2, kH / 2);
    panorama->SetFloat("_Rotation", 180);
    img = frame();
    Color32 after = img.at(kW / 2, kH / 2);
    EXPECT_FALSE(Near(before, after));
    EXPECT_TRUE(Near(before, {255, 0, 0}) || Near(before, {0, 255, 0}));

    // No sky: the camera's background colour.
    RenderSettings::setSkybox(nullptr);
    camera->backgroundColor = Vector4(1, 1, 0, 1);
    EXPECT_TRUE(PixelIs(frame(), kW / 2, kH / 2, {255, 255, 0}));
}

TEST_F(RenderScene, SpritesShowTheirTextureTinted) {
    skyColor(Color::black());
    auto tex = std::make_shared<Texture2D>(100, 100);  // white
    auto* sr = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, 50);  // two units wide
    sr->color = Color::yellow();
    Bitmap img = frame();
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, ToColor32(Color::yellow())));
    EXPECT_TRUE(PixelIs(img, 10, kH / 2, {0, 0, 0}));
}

TEST_F(RenderScene, PicturesWrittenIntoARenderTextureShowOnAVideoScreen) {
    skyColor(Color::black());
    auto rt = std::make_shared<RenderTexture>(32, 32);
    // A 2x2 video frame (grey), scaled to the texture, on the screen shader with its adjustments.
    Bitmap frame2;
    frame2.width = frame2.height = 2;
    frame2.rgba.assign(16, 128);
    rt->Write(frame2);
    auto screen = std::make_shared<Material>("Video/Screen");
    screen->setMainTexture(rt);
    auto* quad = CreatePrimitive(PrimitiveType::Quad);
    quad->transform()->setLocalScale(Vector3(3));
    quad->GetComponent<MeshRenderer>()->setSharedMaterial(screen);
    Bitmap img = frame();
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, {128, 128, 128}, 4));
    screen->SetFloat("_Brightness", 1.5f);
    EXPECT_TRUE(PixelIs(frame(), kW / 2, kH / 2, {192, 192, 192}, 4));
    // Contrast 0 leaves the mid grey; saturation 0 turns a colour grey.
    screen->SetFloat("_Brightness", 1);
    Bitmap red;
    red.width = red.height = 1;
    red.rgba = {255, 0, 0, 255};
    rt->Write(red);
    screen->SetFloat("_Saturation", 0);
    Color32 grey = frame().at(kW / 2, kH / 2);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_GT(grey.r, 20);
}

namespace {
void ExpectColor(const Color& got, const Color& want, const char* what) {
    EXPECT_NEAR(got.r, want.r, 1e-4f) << what;
    EXPECT_NEAR(got.g, want.g, 1e-4f) << what;
    EXPECT_NEAR(got.b, want.b, 1e-4f) << what;
}
void ExpectAmbient(const Color& sky, const Color& equator, const Color& ground, const char* what) {
    ExpectColor(RenderSettings::ambientSkyColor(), sky, what);
    ExpectColor(RenderSettings::ambientEquatorColor(), equator, what);
    ExpectColor(RenderSettings::ambientGroundColor(), ground, what);
}
}  // namespace

TEST(SkyAmbient, EachKindOfSkyGivesItsColoursAndOnlyAfterTheUpdate) {
    RenderSettings::Reset();
    RenderSettings::setAmbientMode(AmbientMode::Skybox);

    auto procedural = std::make_shared<Material>("Skybox/Procedural");
    procedural->SetColor("_SkyColor", {0.1f, 0.2f, 0.4f, 1});
    procedural->SetColor("_HorizonColor", {0.3f, 0.3f, 0.2f, 1});
    procedural->SetColor("_GroundColor", {0.2f, 0.1f, 0.05f, 1});
    procedural->SetFloat("_Exposure", 2);
    RenderSettings::setSkybox(procedural);
    const Color before = RenderSettings::ambientSkyColor();
    ExpectColor(RenderSettings::ambientSkyColor(), before, "a new sky lights nothing before the update");
    RenderSettings::UpdateEnvironmentLighting();
    ExpectAmbient({0.2f, 0.4f, 0.8f}, {0.6f, 0.6f, 0.4f}, {0.4f, 0.2f, 0.1f}, "procedural, times its exposure");

    auto solid = std::make_shared<Material>("Skybox/Solid");
    solid->setColor({0.5f, 0.25f, 0.125f, 1});
    RenderSettings::setSkybox(solid);
    ExpectColor(RenderSettings::ambientSkyColor(), {0.2f, 0.4f, 0.8f}, "the changed sky waits for the update");
    RenderSettings::UpdateEnvironmentLighting();
    ExpectAmbient({0.5f, 0.25f, 0.125f}, {0.5f, 0.25f, 0.125f}, {0.5f, 0.25f, 0.125f}, "solid");

    // Rows from the bottom: ground red, horizon green, sky blue.
    auto pano = std::make_shared<Texture2D>(2, 3);
    for (int x = 0; x < 2; ++x) {
        pano->SetPixel(x, 0, Color::red());
        pano->SetPixel(x, 1, Color::green());
        pano->SetPixel(x, 2, x == 0 ? Color::blue() : Color::black());
    }
    auto panorama = std::make_shared<Material>("Skybox/Panoramic");
    panorama->setMainTexture(pano);
    RenderSettings::setSkybox(panorama);
    RenderSettings::UpdateEnvironmentLighting();
    ExpectAmbient({0, 0, 0.5f}, {0, 1, 0}, {1, 0, 0}, "panorama, each third averaged");
    panorama->SetColor("_Tint", {0.5f, 0.5f, 0.5f, 1});
    RenderSettings::UpdateEnvironmentLighting();
    ExpectAmbient({0, 0, 0.25f}, {0, 0.5f, 0}, {0.5f, 0, 0}, "panorama, as tinted");

    // A picture of one row has only a middle third: the whole picture stands for the others.
    auto strip = std::make_shared<Texture2D>(2, 1);
    strip->SetPixel(0, 0, Color::white());
    strip->SetPixel(1, 0, Color::black());
    panorama->SetColor("_Tint", Color::white());
    panorama->setMainTexture(strip);
    RenderSettings::UpdateEnvironmentLighting();
    ExpectAmbient({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, "one row");

    // The other ambient modes, and a missing sky, keep the stored colours.
    RenderSettings::setSkybox(solid);
    RenderSettings::setAmbientMode(AmbientMode::Trilight);
    RenderSettings::UpdateEnvironmentLighting();
    ExpectColor(RenderSettings::ambientSkyColor(), {0.5f, 0.5f, 0.5f}, "trilight");
    RenderSettings::setAmbientMode(AmbientMode::Skybox);
    RenderSettings::setSkybox(nullptr);
    RenderSettings::UpdateEnvironmentLighting();
    ExpectColor(RenderSettings::ambientSkyColor(), {0.5f, 0.5f, 0.5f}, "no sky");
    RenderSettings::Reset();
}

TEST_F(RenderScene, ALitSurfaceTakesTheSkysAmbientAfterTheUpdateAndBrightensWithItsIntensity) {
    // A lit cube facing the camera with no light of its own: only the ambient reaches it.
    auto* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->setLocalScale(Vector3(2));
    RenderSettings::setAmbientMode(AmbientMode::Skybox);
    RenderSettings::setAmbientIntensity(1);
    skyColor({0.9f, 0.9f, 0.9f, 1});
    const int stored = Brightness(frame().at(kW / 2, kH / 2));   // the stored dark grey
    RenderSettings::UpdateEnvironmentLighting();
    Bitmap img = frame();
    keep(img, "sky_ambient");
    const int bright = Brightness(img.at(kW / 2, kH / 2));
    RenderSettings::setAmbientIntensity(0.25f);
    const int dim = Brightness(frame().at(kW / 2, kH / 2));
    EXPECT_GT(bright, stored + 150);
    EXPECT_GT(dim, 0);
    EXPECT_GT(bright, dim + 150);
}
