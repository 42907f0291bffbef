// Canvases drawn off-screen: pictures of a world-space panel and of screen overlays.
#include <cstdlib>

#include "engine/render/mesh.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/renderers.hpp"
#include "ui_fixture.hpp"

using namespace uitest;
using Picture = engine::Bitmap;


namespace {

// The overlay tests place things in these pixels: an image 200 wide in the middle covers x 220 to
// 420.
constexpr int kW = 640, kH = 360;

// Adds an off-screen renderer to the interface fixture. A test builds its scene in Start, takes a
// picture with frame(), and finds the pixels to check through ScreenAt, which turns a place on an
// object into a screen point, and At or Count, which read the picture there.
class DrawingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto rs = RenderSystem::CreateOffscreen(kW, kH);
        // Taken before the move below hands the system to the engine, which owns it from then on;
        // this pointer only borrows it.
        render = rs.get();
        // A fatal failure in SetUp keeps the test's body from running, so no test draws without
        // OpenGL.
        ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
        Engine::instance().addSystem(std::move(rs));
    }
    // Steps the loop once before capturing, so input scripted just before the call is already in
    // the picture.
    Picture frame() {
        loop.step();
        return render->captureScreen();
    }
    // Pictures are written only when the variable is set, whatever its value, and go to the
    // working directory.
    static void keep(const Picture& img, const std::string& name) {
        if (std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(name + ".png");
    }
    // The picture's pixel at a screen point (pictures have their rows from the top).
    static Color32 At(const Picture& img, Vector2 screen) {
        // A point outside the picture reads the nearest edge pixel instead of failing, so a
        // misplaced object shows up as a wrong colour.
        int x = std::clamp(static_cast<int>(screen.x), 0, img.width - 1);
        // Screen y grows upward and rows grow downward: in a picture 360 high, y 0 is row 359 and
        // y 359 is row 0.
        int y = std::clamp(img.height - 1 - static_cast<int>(screen.y), 0, img.height - 1);
        return img.at(x, y);
    }
    // The screen point of a point in an object's rectangle, in fractions of its size.
    static Vector2 ScreenAt(GameObject* go, float fx, float fy) {
        auto* r = RectTransform::Of(go);
        // The rectangle is in the object's own space, measured from its pivot, so 0.5 means the
        // middle wherever the pivot lies. Fractions below 0 or above 1 give points just outside,
        // which the tests use to check where an object ends.
        Rect rc = r->rect();
        Vector3 w = go->transform()->TransformPoint({rc.x + rc.width * fx, rc.y + rc.height * fy, 0});
        Canvas* canvas = go->GetComponentInParent<Canvas>();
        // Only a world-space canvas has to be projected through the camera. Otherwise the world x
        // and y are returned as they are, which are already pixels on an overlay.
        if (Camera* cam = Camera::main(); cam && canvas && canvas->rootCanvas()->renderMode == RenderMode::WorldSpace) {
            Vector3 s = cam->WorldToScreenPoint(w);
            return {s.x, s.y};
        }
        return {w.x, w.y};
    }
    // Owned by the engine, not by the fixture; set in SetUp.
    RenderSystem* render = nullptr;
};

::testing::AssertionResult Looks(Color32 got, Color32 want, int tol = 12) {
    // Each channel has to be within the tolerance by itself; alpha is not compared.
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    // The casts make the channels print as numbers rather than as characters.
    return ::testing::AssertionFailure() << "(" << int(got.r) << ", " << int(got.g) << ", " << int(got.b) << "), want ("
                                         << int(want.r) << ", " << int(want.g) << ", " << int(want.b) << ")";
}

// Pixels of a picture region whose colour is near `want`.
int Count(const Picture& img, Vector2 a, Vector2 b, Color32 want, int tol = 60) {
    // The two corners may come in either order.
    int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
    // The flip swaps the ends: in a picture 360 high, screen y 100 to 200 becomes rows 159 to 259,
    // so the larger y gives the first row.
    int y0 = img.height - 1 - static_cast<int>(std::max(a.y, b.y)), y1 = img.height - 1 - static_cast<int>(std::min(a.y, b.y));
    int n = 0;
    // Both ends are included, and whatever part of the region lies outside the picture is skipped,
    // not counted.
    for (int y = std::max(y0, 0); y <= std::min(y1, img.height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, img.width - 1); ++x) {
            Color32 c = img.at(x, y);
            // The default tolerance is much wider than that of Looks, so the softened edges of
            // letters count too.
            if (std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol && std::abs(c.b - want.b) <= tol) ++n;
        }
    return n;
}

// Hands back the image for further setup and, through `out`, its object, which the tests need for
// measuring and as a parent for children.
ui::Image* AddImage(GameObject* parent, const std::string& name, Vector2 size, Vector2 pos, Color c, GameObject** out) {
    GameObject* go = Child(name, parent->transform(), size, pos);
    go->AddComponent<ui::Image>()->color = c;
    *out = go;
    return go->GetComponent<ui::Image>();
}

}  // namespace

TEST_F(DrawingTest, WorldPanelShowsItsControlsWhereTheyArePlacedAndThePressedColour) {
    GameObject *back = nullptr, *button = nullptr, *slider = nullptr, *fill = nullptr, *handle = nullptr,
               *label = nullptr;
    Button* btn = nullptr;
    int clicks = 0;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        p.camera->transform()->setPosition({0, 0, -3});
        // A plain black ground makes the pixels beyond the panel predictable.
        p.camera->clearFlags = CameraClearFlags::SolidColor;
        p.camera->backgroundColor = Vector4(0, 0, 0, 1);
        GameObject* cv = p.canvas->gameObject();
        AddImage(cv, "Background", {400, 300}, {0, 0}, Color(0.25f, 0.25f, 0.25f, 1), &back);
        // A button in the upper left, with its label.
        btn = AddImage(cv, "Button", {160, 60}, {-100, 90}, Color::white(), &button)->gameObject()->AddComponent<Button>();
        // The button's colours tint this image. It is white, so the pressed colour appears
        // unchanged: 0.2 of 255 is 51, giving (255, 51, 51).
        btn->targetGraphic = button->GetComponent<ui::Image>();
        btn->colors.pressedColor = Color(1, 0.2f, 0.2f, 1);
        btn->onClick.AddListener([&] { ++clicks; });
        GameObject* caption = Child("Caption", button->transform(), {80, 40});
        auto* ct = caption->AddComponent<Text>();
        ct->text = "Go";
        ct->fontSize = 28;
        ct->color = Color::black();
        ct->alignment = TextAnchor::MiddleCenter;
        // A slider across the middle at a quarter.
        AddImage(cv, "Slider", {300, 24}, {0, 0}, Color(0.6f, 0.6f, 0.6f, 1), &slider);
        AddImage(slider, "Fill", {0, 0}, {0, 0}, Color(0, 0.8f, 0, 1), &fill);
        // Stretched over its parent with no size of its own, so the part it covers comes from the
        // anchors alone, which the slider's value governs.
        RectTransform::Of(fill)->setAnchors({0, 0}, {1, 1});
        // The handle travels over this area, here the slider's full width of 300; at a quarter its
        // centre is 75 from the left end.
        GameObject* area = Child("Handle Area", slider->transform(), {0, 0});
        RectTransform::Of(area)->setAnchors({0, 0}, {1, 1});
        AddImage(area, "Handle", {16, 40}, {0, 0}, Color(0, 0, 1, 1), &handle);
        auto* s = slider->AddComponent<Slider>();
        s->fillRect = RectTransform::Of(fill);
        s->handleRect = RectTransform::Of(handle);
        // Comes after the two rectangles are assigned, so the value has a fill and a handle to
        // place.
        s->setValue(0.25f);
        // A rich text at the bottom: white, then red.
        GameObject* t = Child("Label", cv->transform(), {360, 60}, {0, -100});
        auto* rich = t->AddComponent<RichText>();
        rich->text = "WWWW <color=#FF0000>WWWW</color>";
        rich->fontSize = 40;
        label = t;
    });
    Picture img = frame();
    keep(img, "ui_world_panel");

    // The expected colours are the scene's fractions times 255: 0.25 gives 64 and 0.8 gives 204.
    const Color32 grey{64, 64, 64, 255}, white{255, 255, 255, 255}, green{0, 204, 0, 255}, blue{0, 0, 255, 255};
    // 180 units right of the middle, past the slider's end at 150, so only the background is
    // there.
    EXPECT_TRUE(Looks(At(img, ScreenAt(back, 0.95f, 0.5f)), grey));
    EXPECT_TRUE(Looks(At(img, ScreenAt(back, 1.05f, 0.5f)), {0, 0, 0, 255})) << "nothing beyond the panel";
    // About 13 units in from the left edge, clear of the caption, which begins at 40. The next
    // check looks the same distance outside.
    EXPECT_TRUE(Looks(At(img, ScreenAt(button, 0.08f, 0.5f)), white));
    EXPECT_TRUE(Looks(At(img, ScreenAt(button, -0.08f, 0.5f)), grey)) << "the button ends at its rectangle";
    EXPECT_GT(Count(img, ScreenAt(button, 0.3f, 0.2f), ScreenAt(button, 0.7f, 0.8f), {0, 0, 0, 255}), 30)
        << "the caption is drawn on the button";
    EXPECT_TRUE(Looks(At(img, ScreenAt(slider, 0.1f, 0.5f)), green));
    // Past the quarter the slider's own image shows, 0.6 of 255 being 153.
    EXPECT_TRUE(Looks(At(img, ScreenAt(slider, 0.6f, 0.5f)), {153, 153, 153, 255}));
    EXPECT_TRUE(Looks(At(img, ScreenAt(handle, 0.5f, 0.5f)), blue));
    // Ties the handle's centre to the value, a quarter of the slider's width, within a pixel and a
    // half.
    EXPECT_NEAR(ScreenAt(handle, 0.5f, 0.5f).x, ScreenAt(slider, 0.25f, 0.5f).x, 1.5f);
    // The strip between 0.45 and 0.55 is left out, since the space between the white word and the
    // red one falls there.
    EXPECT_GT(Count(img, ScreenAt(label, 0, 0), ScreenAt(label, 0.45f, 1), white, 40), 100);
    EXPECT_EQ(Count(img, ScreenAt(label, 0, 0), ScreenAt(label, 0.45f, 1), {255, 0, 0, 255}, 40), 0);
    EXPECT_GT(Count(img, ScreenAt(label, 0.55f, 0), ScreenAt(label, 1, 1), {255, 0, 0, 255}, 40), 100);

    // Pressed: the button shows its pressed colour while the mouse is held on it.
    Vector2 at = ScreenCenter(button);
    // The pointer rests on the button for a frame before the press, as a real mouse would.
    ScriptedInput::MouseMove(at);
    loop.step();
    ScriptedInput::MouseDown(MouseButton::Left);
    // The press and the picture share one step, so the pressed colour has to show at once, with no
    // fade to wait for.
    img = frame();
    keep(img, "ui_world_panel_pressed");
    EXPECT_TRUE(Looks(At(img, ScreenAt(button, 0.08f, 0.5f)), {255, 51, 51, 255}));
    ScriptedInput::MouseUp(MouseButton::Left);
    // The click counts on the release, which this step handles.
    img = frame();
    EXPECT_EQ(clicks, 1);
    // The pointer still lies on the button, so the check asks only that the pressed colour is
    // gone, not that the button is white again.
    EXPECT_FALSE(Looks(At(img, ScreenAt(button, 0.08f, 0.5f)), {255, 51, 51, 255})) << "released";
}

// Low and High share the middle of the screen, so the pixel there shows which canvas is on top,
// and a point on Low outside High shows whether the overlays cover the cube.
TEST_F(DrawingTest, OverlaysDrawOverTheSceneInSortingOrderWithRenderTextures) {
    GameObject *low = nullptr, *high = nullptr, *raw = nullptr, *clipped = nullptr, *masked = nullptr;
    std::shared_ptr<RenderTexture> rt;
    Start([&](Scene&) {
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -5});
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Vector4(0, 0, 0, 1);
        // A white cube fills the middle of the scene; the overlays must lie over it.
        auto* cube = CreatePrimitive(PrimitiveType::Cube);
        auto white = std::make_shared<Material>("Unlit/Color");
        white->setColor(Color::white());
        cube->GetComponent<MeshRenderer>()->setSharedMaterial(white);
        cube->transform()->setLocalScale({6, 6, 1});
        // A second camera draws a red quad into a texture.
        rt = std::make_shared<RenderTexture>(64, 64);
        auto* rtCam = GameObject::Create("Texture Camera")->AddComponent<Camera>();
        // Far to the side of the cube, so nothing of the main scene is in view and the texture is
        // filled by the red this camera clears to.
        rtCam->transform()->setPosition({100, 0, -5});
        rtCam->targetTexture = rt.get();
        rtCam->clearFlags = CameraClearFlags::SolidColor;
        rtCam->backgroundColor = Vector4(1, 0, 0, 1);
        // Only one frame is stepped before the picture, so the texture must be filled before the
        // overlay shows it.
        rtCam->depth = -5;

        auto overlay = [](const std::string& name, int order) {
            GameObject* go = CreateUIObject(name);
            auto* c = go->AddComponent<Canvas>();
            c->renderMode = RenderMode::ScreenSpaceOverlay;
            c->sortingOrder = order;
            return go;
        };
        // The higher order is created first: order, not creation, decides.
        GameObject* top = overlay("Top", 5);
        GameObject* bottom = overlay("Bottom", 0);
        // Blue and 200 wide, it reaches 100 from the middle and High only 50; the check at 0.1 of
        // its width lies 80 to the left, where High does not cover it.
        AddImage(bottom, "Low", {200, 200}, {0, 0}, Color(0, 0, 1, 1), &low);
        AddImage(top, "High", {100, 100}, {0, 0}, Color(0, 1, 0, 1), &high);
        // A raw image of the render texture in the lower left corner.
        raw = Child("Raw", bottom->transform(), {80, 80});
        auto* rr = RectTransform::Of(raw);
        rr->setAnchors({0, 0}, {0, 0});
        // With pivot and anchors both in the corner, the image covers pixels 10 to 90 each way,
        // and its centre is at (50, 50).
        rr->setPivot({0, 0});
        rr->setAnchoredPosition({10, 10});
        raw->AddComponent<RawImage>()->texture = rt;
        // A mask on the right: its child sticks out above and is cut at the mask's edge.
        GameObject* mask = Child("Mask", bottom->transform(), {100, 100}, {220, 0});
        mask->AddComponent<RectMask2D>();
        // Twice as high as its mask: the child reaches 100 above the middle, the mask only 50.
        AddImage(mask, "Clipped", {60, 200}, {0, 0}, Color(1, 1, 0, 1), &clipped);
        masked = mask;
    });
    Picture img = frame();
    keep(img, "ui_overlays");
    EXPECT_TRUE(Looks(At(img, {kW / 2.0f, kH / 2.0f}), {0, 255, 0, 255})) << "the higher order on top";
    EXPECT_TRUE(Looks(At(img, ScreenAt(low, 0.1f, 0.5f)), {0, 0, 255, 255})) << "over the scene's cube";
    EXPECT_TRUE(Looks(At(img, ScreenAt(raw, 0.5f, 0.5f)), {255, 0, 0, 255})) << "the render texture";
    EXPECT_TRUE(Looks(At(img, ScreenAt(clipped, 0.5f, 0.5f)), {255, 255, 0, 255}));
    // At 0.9 of its height the point is 80 above the middle, beyond the mask's edge at 50, so the
    // camera's black ground shows there.
    EXPECT_TRUE(Looks(At(img, ScreenAt(clipped, 0.5f, 0.9f)), {0, 0, 0, 255})) << "cut at the mask";
    (void)masked;

    // A canvas group's alpha dims its branch; switching it to 0 hides the branch.
    high->transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->alpha = 0;
    img = frame();
    // The group sits on High's parent, the upper canvas. With that branch hidden Low shows in the
    // middle, not the white cube.
    EXPECT_TRUE(Looks(At(img, {kW / 2.0f, kH / 2.0f}), {0, 0, 255, 255}));
}

// A canvas in screen space with a camera is that camera's interface: whatever of the scene
// comes nearer than its plane, opaque or see-through, stays behind it.
TEST_F(DrawingTest, ACameraCanvasLiesOverTheSceneNearerThanItsPlane) {
    GameObject* panel = nullptr;
    Start([&](Scene&) {
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->setTag("MainCamera");
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Vector4(0, 0, 0, 1);
        // The camera stays at the origin, and both quads, at 0.3 and 0.5, have to lie beyond this
        // near plane to be drawn.
        cam->nearClipPlane = 0.1f;
        // A white wall half a metre ahead, and a red see-through sheet nearer still.
        auto* wall = CreatePrimitive(PrimitiveType::Quad);
        auto white = std::make_shared<Material>("Unlit/Color");
        white->setColor(Color::white());
        wall->GetComponent<MeshRenderer>()->setSharedMaterial(white);
        wall->transform()->setPosition({0, 0, 0.5f});
        wall->transform()->setLocalScale({4, 4, 1});
        auto* sheet = CreatePrimitive(PrimitiveType::Quad);
        auto red = std::make_shared<Material>("Unlit/Transparent");
        // At 0.9 the sheet lets about a tenth of the wall through, which the check beside the
        // panel relies on.
        red->setColor({1, 0, 0, 0.9f});
        sheet->GetComponent<MeshRenderer>()->setSharedMaterial(red);
        sheet->transform()->setPosition({0, 0, 0.3f});
        sheet->transform()->setLocalScale({4, 4, 1});

        GameObject* go = CreateUIObject("CameraCanvas");
        auto* c = go->AddComponent<Canvas>();
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = cam;
        // By distance alone the panel would be hidden: its plane is at 1, behind the sheet at 0.3
        // and the wall at 0.5.
        c->planeDistance = 1;
        AddImage(go, "Panel", {160, 120}, {0, 0}, Color(0, 0, 1, 1), &panel);
    });
    Picture img = frame();
    keep(img, "ui_camera_canvas");
    EXPECT_TRUE(Looks(At(img, {kW / 2.0f, kH / 2.0f}), {0, 0, 255, 255})) << "the panel over the nearer scene";
    // Beside the panel the scene shows: the red sheet over the white wall.
    const Color32 beside = At(img, {20, 20});
    // Red over white stays near 255 in red, while only a tenth of the wall's blue, about 26, comes
    // through. A missing sheet would leave blue at 255.
    EXPECT_GT(beside.r, 200);
    EXPECT_LT(beside.b, 60);
}

// White letters on a white ground: with an outline they are rimmed in its colour, so that they
// hold on a light background as on a dark one; without one nothing shows.
TEST_F(DrawingTest, AnOutlineRimsTheLettersOfItsText) {
    GameObject *rimmed = nullptr, *plain = nullptr;
    Start([&](Scene&) {
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->setTag("MainCamera");
        GameObject* cv = CreateUIObject("Overlay");
        cv->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
        GameObject* ground = nullptr;
        // The ground has the letters' own colour, so dark pixels can come from nothing but the
        // outline.
        AddImage(cv, "Ground", {kW, kH}, {0, 0}, Color::white(), &ground);
        for (GameObject** out : {&rimmed, &plain}) {
            // The boxes are 80 high, with their middles 80 above and 80 below the centre, so the
            // outline of one cannot reach into the region counted for the other.
            GameObject* t = Child(out == &rimmed ? "Rimmed" : "Plain", cv->transform(), {300, 80},
                                  {0, out == &rimmed ? 80.0f : -80.0f});
            auto* text = t->AddComponent<Text>();
            text->text = "EEEE";
            text->fontSize = 60;
            text->alignment = TextAnchor::MiddleCenter;
            text->color = Color::white();
            *out = t;
        }
        // Added after the loop, which is where `rimmed` gets its object; the plain text is
        // otherwise set up alike.
        auto* outline = rimmed->AddComponent<Outline>();
        outline->effectColor = {0, 0, 0, 1};
        outline->effectDistance = {2, -2};
    });
    const Picture img = frame();
    keep(img, "ui_outline");
    const Color32 black{0, 0, 0, 255};
    // The wide tolerance counts the softened dark pixels of a thin rim as well as the fully black
    // ones.
    EXPECT_GT(Count(img, ScreenAt(rimmed, 0, 0), ScreenAt(rimmed, 1, 1), black, 80), 100) << "the rim";
    EXPECT_EQ(Count(img, ScreenAt(plain, 0, 0), ScreenAt(plain, 1, 1), black, 80), 0);
    // Near the upper left corner of the text's box, away from the centred letters: the effect must
    // not frame or fill the box.
    EXPECT_TRUE(Looks(At(img, ScreenAt(rimmed, 0.02f, 0.98f)), {255, 255, 255, 255})) << "only round the letters";
}

TEST_F(DrawingTest, CardListShowsItsCardsWithTitlesAndPictures) {
    kit::CardList* list = nullptr;
    Start([&](Scene&) {
        Panel p = MakeWorldPanel();
        p.camera->transform()->setPosition({0, 0, -3});
        p.camera->clearFlags = CameraClearFlags::SolidColor;
        p.camera->backgroundColor = Vector4(0, 0, 0, 1);
        GameObject* content = Child("Content", p.canvas->transform(), {400, 300});
        auto* group = content->AddComponent<VerticalLayoutGroup>();
        group->spacing = 8;
        group->childForceExpandHeight = false;
        // The group only places the cards, 8 apart, and leaves their heights alone; stretched
        // cards would spread over the whole content.
        group->childControlHeight = false;
        // On the same object as the layout group, so that the group arranges the cards the list
        // makes.
        list = content->AddComponent<kit::CardList>();
    });
    auto tex = std::make_shared<Texture2D>(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) tex->SetPixel(x, y, Color(1, 0.5f, 0, 1));
    // The pixels set above take effect in the texture only with this call.
    tex->Apply();
    auto picture = Sprite::Create(tex);
    for (const char* t : {"Aurora", "Borealis", "Corona"}) list->AddCard(t, "360", "A video", picture);
    // The cards are added after the scene has started, so one frame passes for the layout to
    // settle before the picture that is checked.
    frame();
    Picture img = frame();
    keep(img, "ui_card_list");
    for (auto& item : list->items()) {
        GameObject* card = item->gameObject();
        // The sprite is one flat colour, so the image's middle shows it however it is scaled; 0.5
        // of 255 rounds to 128.
        EXPECT_TRUE(Looks(At(img, ScreenAt(item->image->gameObject(), 0.5f, 0.5f)), {255, 128, 0, 255}))
            << item->card()->title;
        // Over 30 near-white pixels in the title's box mean that letters were drawn, without
        // depending on their exact shapes.
        EXPECT_GT(Count(img, ScreenAt(item->titleText->gameObject(), 0, 0), ScreenAt(item->titleText->gameObject(), 1, 1),
                        {255, 255, 255, 255}, 60),
                  30)
            << "the title is drawn";
        (void)card;
    }
    // Screen y grows upward, so the first card added has the larger y.
    EXPECT_GT(ScreenAt(list->items()[0]->gameObject(), 0.5f, 0.5f).y, ScreenAt(list->items()[2]->gameObject(), 0.5f, 0.5f).y)
        << "cards in order from the top";
}
