// What the drawing pass keeps between frames (renderers' draw items, materials' drawing
// states, the lights chosen per item) follows every change at the next frame.
#include <functional>
#include <string>

#include "engine/render/mesh.hpp"
#include "render_fixture.hpp"

using namespace rendertest;

namespace {

// Red is the cube before its change, green the cube after a change of colour, and blue the sky
// seen once the cube has left the middle.
const Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};

// What a change may act on. The object pointers belong to the scene, while the material is shared
// with the renderer, so editing it here edits what is drawn.
struct Cube {
    GameObject* parent = nullptr;
    GameObject* go = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Material> material;
};

// One way of altering a drawn cube, with the colour expected after it. apply may destroy the
// object, so the test does not use the cube again afterwards.
struct Change {
    const char* name;
    std::function<void(Cube&)> apply;
    Color32 centre;  // what the middle of the screen shows next
};

// GoogleTest finds this by the argument's type and prints the name; without it a failing parameter
// would be shown as raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class KeptDrawItem : public RenderFixture, public ::testing::WithParamInterface<Change> {};

TEST_P(KeptDrawItem, AChangeShowsAtTheNextFrame) {
    skyColor(Color(0, 0, 1, 1));
    Cube c;
    c.parent = GameObject::Create("Holder");
    c.go = CreatePrimitive(PrimitiveType::Cube);
    // With false the cube keeps its local pose under the holder, which stands at the origin, so it
    // stays in the middle and still follows the holder's moves.
    c.go->transform()->SetParent(c.parent->transform(), false);
    c.renderer = c.go->GetComponent<MeshRenderer>();
    c.material = unlit(Color(1, 0, 0, 1));
    c.renderer->setSharedMaterial(c.material);
    ASSERT_TRUE(PixelIs(frame(), kW / 2, kH / 2, kRed));
    // The second frame, with nothing changed, can be drawn from what the first one kept. The
    // change then comes when there is something kept that could be out of date.
    ASSERT_TRUE(PixelIs(frame(), kW / 2, kH / 2, kRed)) << "kept and drawn again";

    GetParam().apply(c);
    // A single frame is drawn after the change, so an update that arrived one frame late would
    // fail.
    Bitmap img = frame();
    keep(img, std::string("kept_") + GetParam().name);
    EXPECT_TRUE(PixelIs(img, kW / 2, kH / 2, GetParam().centre));
}

// Makes a new cube mesh whose vertices, not its transform, are moved by dx along x. With dx = 4 an
// object at the origin leaves the middle of the picture empty.
std::shared_ptr<Mesh> ShiftedCube(float dx) {
    auto m = Mesh::CreatePrimitiveMesh(PrimitiveType::Cube);
    auto v = m->vertices();
    for (auto& p : v) p.x += dx;
    m->setVertices(v);
    // The bounds must follow the vertices, or the mesh would still be judged by the place it left.
    m->RecalculateBounds();
    return m;
}

// Each entry becomes a test of its own with a new scene. The names end up in the test names, so
// they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, KeptDrawItem,
    ::testing::Values(
        Change{"MaterialColour", [](Cube& c) { c.material->setColor(Color(0, 1, 0, 1)); }, kGreen},
        Change{"MaterialColourByIdOfItsOtherName",
               [](Cube& c) { c.material->SetColor(Shader::PropertyToID("_BaseColor"), Color(0, 1, 0, 1)); }, kGreen},
        Change{"MaterialSwapped",
               [](Cube& c) {
                   // The old material stays red and is not touched, so green can come only from
                   // the renderer taking up the new one.
                   auto green = std::make_shared<Material>("Unlit/Color");
                   green->setColor(Color(0, 1, 0, 1));
                   c.renderer->setSharedMaterial(green);
               },
               kGreen},
        Change{"OwnMaterialCopyChanged", [](Cube& c) { c.renderer->material()->setColor(Color(0, 1, 0, 1)); }, kGreen},
        Change{"PropertyBlock",
               [](Cube& c) {
                   MaterialPropertyBlock b;
                   // The colour is overridden for this renderer while the material itself stays
                   // red, so something kept for the material alone would give the wrong picture.
                   b.SetColor("_Color", Color(0, 1, 0, 1));
                   c.renderer->SetPropertyBlock(b);
               },
               kGreen},
        Change{"MadeTransparent",
               [](Cube& c) {
                   c.material->SetTransparent(true);
                   // The order of drawing and the blending change along with the colour. Half of
                   // red over blue gives 0.5 * 255 = 127.5 in both channels, rounded to 128.
                   c.material->setShader(Shader::Find("Unlit/Transparent"));
                   c.material->setColor(Color(1, 0, 0, 0.5f));
               },
               Color32{128, 0, 128, 255}},
        Change{"Moved", [](Cube& c) { c.go->transform()->setLocalPosition({4, 0, 0}); }, kBlue},
        Change{"ParentMoved", [](Cube& c) { c.parent->transform()->setPosition({0, 4, 0}); }, kBlue},
        Change{"MeshSwapped", [](Cube& c) { c.go->GetComponent<MeshFilter>()->setSharedMesh(ShiftedCube(4)); }, kBlue},
        Change{"MeshEdited",
               [](Cube& c) {
                   auto mesh = c.go->GetComponent<MeshFilter>()->mesh();
                   auto v = mesh->vertices();
                   for (auto& p : v) p.y += 4;
                   // The filter keeps the same mesh and just its contents change, so comparing
                   // mesh pointers would not reveal this edit.
                   mesh->setVertices(v);
                   mesh->RecalculateBounds();
               },
               kBlue},
        Change{"RendererDisabled", [](Cube& c) { c.renderer->setEnabled(false); }, kBlue},
        Change{"ObjectDeactivated", [](Cube& c) { c.go->SetActive(false); }, kBlue},
        Change{"ParentDeactivated", [](Cube& c) { c.parent->SetActive(false); }, kBlue},
        Change{"Destroyed", [](Cube& c) { DestroyImmediate(c.go); }, kBlue},
        Change{"CopyDrawsItsOwnMesh",
               [](Cube& c) {
                   // The copy is made from a cube that has already been drawn. The copy's mesh
                   // goes 4 to the side and the original 4 up, so red left in the middle would
                   // mean that one of them is still drawn with the other's kept data.
                   GameObject* copy = Instantiate(c.go);
                   copy->GetComponent<MeshFilter>()->setSharedMesh(ShiftedCube(4));
                   c.go->transform()->setLocalPosition({0, 4, 0});
               },
               kBlue}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

// Two lit cubes and one point light: each item is lit only by the lights that reach it, and
// moving, widening or switching off the light shows at the next frame.
using LightsPerItem = RenderFixture;

TEST_F(LightsPerItem, EachItemIsLitByTheLightsThatReachItAndFollowsTheirChanges) {
    skyColor(Color(0, 0, 0, 1));
    RenderSettings::setAmbientMode(AmbientMode::Flat);
    // With black ambient light and a black sky, brightness on a cube has to come from the lamp.
    RenderSettings::setAmbientLight(Color(0, 0, 0, 1));
    auto white = std::make_shared<Material>("Standard");
    white->SetFloat("_Glossiness", 0);
    GameObject* left = CreatePrimitive(PrimitiveType::Cube);
    left->transform()->setPosition({-1.5f, 0, 0});
    left->GetComponent<MeshRenderer>()->setSharedMaterial(white);
    GameObject* right = CreatePrimitive(PrimitiveType::Cube);
    right->transform()->setPosition({1.5f, 0, 0});
    right->GetComponent<MeshRenderer>()->setSharedMaterial(white);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform()->setPosition({-1.5f, 0, -1.2f});
    auto* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    // The right cube begins at x = 1, which is 2.5 from the lamp and out of range; the left one's
    // front is 0.7 away.
    light->range = 1.5f;
    light->intensity = 2;

    // Columns to the left and right of the centre that fall on the two cubes, at the height of
    // their middles.
    const int lx = kW / 2 - 48, rx = kW / 2 + 48, y = kH / 2;
    auto lit = [](Color32 c) { return c.r > 40; };
    Bitmap img = frame();
    EXPECT_TRUE(lit(img.at(lx, y))) << "the cube the light reaches";
    EXPECT_TRUE(PixelIs(img, rx, y, Color32{0, 0, 0, 255}, 2)) << "the cube out of its range";

    lamp->transform()->setPosition({1.5f, 0, -1.2f});
    img = frame();
    EXPECT_TRUE(PixelIs(img, lx, y, Color32{0, 0, 0, 255}, 2)) << "moved: the first cube is dark";
    EXPECT_TRUE(lit(img.at(rx, y)));

    lamp->transform()->setPosition({0, 0, -1.2f});
    // The nearest edges are at x = -1 and 1, z = -0.5, so they are sqrt(1 + 0.49), about 1.22,
    // from the lamp: just out of reach on both sides.
    light->range = 1.0f;
    img = frame();
    EXPECT_TRUE(PixelIs(img, lx, y, Color32{0, 0, 0, 255}, 2));
    EXPECT_TRUE(PixelIs(img, rx, y, Color32{0, 0, 0, 255}, 2)) << "between them, too short for either";
    light->range = 8.0f;
    img = frame();
    // Neither the cubes nor the lamp moved; the wider range alone has to bring the light back to
    // both items.
    EXPECT_TRUE(lit(img.at(lx, y)) && lit(img.at(rx, y))) << "widened: both";

    light->setEnabled(false);
    img = frame();
    EXPECT_TRUE(PixelIs(img, lx, y, Color32{0, 0, 0, 255}, 2)) << "switched off";
}

// A far sphere drawn as an impostor covers the pixels the fine sphere covers, with its
// depth; a see-through one keeps its mesh.
using SphereImpostor = RenderFixture;

TEST_F(SphereImpostor, LooksLikeTheFineSphereAndMeetsOtherSurfacesWhereItDoes) {
    skyColor(Color(0, 0, 0, 1));
    auto fine = Mesh::GetPrimitive(PrimitiveType::Sphere);
    // A copy, because the primitive mesh is shared: the levels set on it must not reach the ball
    // drawn with the fine mesh, which is the picture to compare with.
    auto withImpostor = std::make_shared<Mesh>(*fine);
    withImpostor->setLods({{nullptr, 1000.0f, true}});
    auto mat = unlit(Color(1, 1, 1, 1));
    GameObject* ball = GameObject::Create("Ball");
    ball->AddComponent<MeshFilter>()->setSharedMesh(fine);
    ball->AddComponent<MeshRenderer>()->setSharedMaterial(mat);
    // A green wall through the ball's middle, turned: it hides a part of the ball.
    GameObject* wall = CreatePrimitive(PrimitiveType::Quad);
    // The wall passes through the ball's centre at a slant, so the line where they meet depends on
    // the depth of each ball pixel. A flat disc with the right outline would be cut elsewhere.
    wall->transform()->setRotation(Euler(0, 60, 0));
    wall->transform()->setLocalScale({3, 3, 1});
    wall->GetComponent<MeshRenderer>()->setSharedMaterial(unlit(Color(0, 1, 0, 1)));
    wall->GetComponent<MeshRenderer>()->material()->SetFloat("_Cull", 0);

    const Bitmap meshPicture = frame();
    // Read before the next frame is drawn, since the count then stands for that frame.
    const int meshTriangles = render->stats().triangles;
    // The mesh is the one thing changed between the two pictures, so pixels that differ come from
    // the impostor.
    ball->GetComponent<MeshFilter>()->setSharedMesh(withImpostor);
    const Bitmap impostorPicture = frame();
    keep(meshPicture, "impostor_mesh");
    keep(impostorPicture, "impostor_quad");
    EXPECT_LT(render->stats().triangles, meshTriangles) << "two triangles for the ball";
    int ballPixels = 0, differing = 0, hidden = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            // The ball is white, the wall green and the sky black, so the red channel alone picks
            // out the ball's visible pixels.
            const bool a = meshPicture.at(x, y).r > 128, b = impostorPicture.at(x, y).r > 128;
            ballPixels += a;
            // Counts pixels that belong to the ball in one picture but not in the other, whether
            // at the outline or along the cut.
            differing += a != b;
            // Green inside the ball's outline: the wall in front of it.
            const float dx = x - kW / 2 + 0.5f, dy = y - kH / 2 + 0.5f;
            hidden += dx * dx + dy * dy < 20 * 20 && meshPicture.at(x, y).g > 128;
        }
    ASSERT_GT(ballPixels, 400);
    ASSERT_GT(hidden, 100) << "the wall cuts the ball";
    // Up to a twentieth may differ, for edge pixels: with 1000 ball pixels, at most 49.
    EXPECT_LT(differing, ballPixels / 20) << "the same outline and the same cut by the wall";

    // A see-through material keeps the mesh.
    mat->setShader(Shader::Find("Unlit/Transparent"));
    // The picture is not needed; drawing the frame brings the triangle count up to date for the
    // new shader.
    frame();
    // The ball still has the mesh with the impostor level, so a count at least as high as the
    // first shows that the material decided against using it.
    EXPECT_GE(render->stats().triangles, meshTriangles);
}

}  // namespace
