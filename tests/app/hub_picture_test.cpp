/*
 * Checks what a visitor sees in the hub, either in rendered pixels or by projecting world points
 * through the main camera. The tests share one pattern: start the museum through the fixture, step
 * some frames, then measure. The arrival and overlay tests hand an off-screen renderer to the
 * engine before the start and read its pictures, while the other two set only the screen size and
 * compare projected points. Projected y grows upwards, whereas picture rows count from the top, so
 * a point needs its y flipped before a pixel is read.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/text.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/hub/hub_scene.hpp"
#include "hub_fixture.hpp"

using namespace engine;
using namespace museum;

namespace {

// The plain mean of the three channels in whole numbers, with alpha left out: (200, 180, 100)
// gives 160.
int brightness(Color32 c) { return (c.r + c.g + c.b) / 3; }

}  // namespace

// What the visitor sees on arrival: the doors in view glow and their signs carry light
// letters on a dark plaque.
using HubPicture = hubtest::HubFixture;

TEST_F(HubPicture, TheArrivalViewShowsDoorsAndTheirSigns) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    // The raw pointer is taken first because std::move below leaves `rs` empty once the engine
    // owns the renderer.
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    startMuseum();
    loop.step(3);
    Bitmap img = render->captureScreen();
    ASSERT_EQ(img.width, 1280);
    // Setting ZELM_KEEP_RENDERS to a folder keeps the picture for a look by eye; the checks do not
    // depend on it.
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS")) img.WritePNG(std::string(keep) + "/hub.png");

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto screen = [&](const Vector3& p) {
        Vector3 s = cam->WorldToScreenPoint(p);
        return Vector3{s.x, 720 - s.y, s.z};   // rows from the top
    };
    int seen = 0;
    // Build index 0 is the hub itself, so the doors begin at 1.
    for (int i = 1; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        Transform* door = GameObject::Find(HubDoorName(i))->transform();
        Vector3 leaf = screen(door->Find("ScreenCube")->position());
        // A door behind the camera, or with its centre within 20 pixels of the left or right edge,
        // is not measured. The count of seen doors at the end keeps the test from passing with
        // hardly any in view.
        if (leaf.z <= 0 || leaf.x < 20 || leaf.x > 1260) continue;
        ++seen;
        Color32 c = img.at(static_cast<int>(leaf.x), static_cast<int>(leaf.y));
        EXPECT_GT(brightness(c), 150) << "door " << i;
        // Across the sign's line of text: dark plaque and light letters.
        auto* sign = door->Find("TxtAbove")->gameObject()->GetComponent<TextMesh>();
        Vector3 mid = screen(sign->transform()->position());
        // The text is taken as centred on its transform. Its ends are set in local units and go
        // through TransformPoint, so the sign's own turn and scale are included.
        const float half = sign->textSize().x * 0.5f;
        Vector3 left = screen(sign->transform()->TransformPoint({-half, 0, 0}));
        Vector3 right = screen(sign->transform()->TransformPoint({half, 0, 0}));
        int dark = 0, light = 0;
        // Nine rows around the middle of the text are scanned, between whichever end lies further
        // left and the other.
        for (int y = static_cast<int>(mid.y) - 4; y <= static_cast<int>(mid.y) + 4; ++y)
            for (int x = static_cast<int>(std::min(left.x, right.x)); x <= static_cast<int>(std::max(left.x, right.x)); ++x) {
                if (x < 0 || x >= img.width || y < 0 || y >= img.height) continue;
                const int b = brightness(img.at(x, y));
                // Values from 60 to 170 count as neither, so blended pixels at the edges of
                // letters speak for neither plaque nor text.
                if (b < 60) ++dark;
                if (b > 170) ++light;
            }
        EXPECT_GT(dark, 20) << "door " << i;
        EXPECT_GT(light, 10) << "door " << i;
    }
    EXPECT_GE(seen, 7);
}

// From the arrival point every sign stands clear of the others: the lift's sign overlaps no
// door's sign, and the doors' room numbers are big enough to read.
TEST_F(HubPicture, TheSignsStandClearOfEachOtherAndTheRoomNumbersAreReadable) {
    // Set before the start, as the limits below are in pixels of a picture 1280 wide.
    Screen::setSize(1280, 720);
    startMuseum();
    loop.step(3);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    struct Box {
        float x0, y0, x1, y1;
        // The comparisons are strict, so boxes that only touch do not overlap: with x ranges 0 to
        // 10 and 10 to 20, the test 10 < 10 fails.
        bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
    };
    // A text's rectangle on the screen, and its em in pixels.
    auto onScreen = [&](TextMesh* t, float* emPixels) {
        const Vector2 size = t->textSize();
        // Starts inside out, so the first corner sets all four sides. A sign seen at a slant ends
        // up with the upright rectangle around its four corners.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                const Vector3 s = cam->WorldToScreenPoint(t->transform()->TransformPoint({sx * size.x, sy * size.y, 0}));
                b = {std::min(b.x0, s.x), std::min(b.y0, s.y), std::max(b.x1, s.x), std::max(b.y1, s.y)};
            }
        if (emPixels) {
            const Vector3 a = cam->WorldToScreenPoint(t->transform()->position());
            // The em is a length in the label's local scale of type: a font size of 40 and a
            // character size of 0.5 give 2 units. It is laid along the label's up axis and only
            // its vertical extent on the screen is kept.
            const float em = t->fontSize * t->characterSize * 0.1f;
            *emPixels = cam->WorldToScreenPoint(t->transform()->position() + t->transform()->up() * em).y - a.y;
        }
        return b;
    };
    GameObject* liftSign = GameObject::Find("Lift Sign");
    ASSERT_NE(liftSign, nullptr);
    const Box lift = onScreen(liftSign->transform()->Find("Label")->gameObject()->GetComponent<TextMesh>(), nullptr);
    const Box hint = onScreen(liftSign->transform()->Find("Hint")->gameObject()->GetComponent<TextMesh>(), nullptr);
    int numbers = 0;
    for (int i = 1; i < SceneManager::sceneCountInBuildSettings(); ++i) {
        Transform* door = GameObject::Find(HubDoorName(i))->transform();
        if (cam->WorldToScreenPoint(door->position()).z <= 0) continue;
        for (const char* name : {"TxtAbove", "TxtTablet"}) {
            float em = 0;
            const Box b = onScreen(door->Find(name)->gameObject()->GetComponent<TextMesh>(), &em);
            // Only labels wholly off to one side are skipped; one cut by the edge still counts.
            if (b.x1 < 0 || b.x0 > 1280) continue;
            EXPECT_FALSE(b.overlaps(lift) || b.overlaps(hint)) << name << " of door " << i;
            if (std::string(name) == "TxtTablet") {
                EXPECT_GE(em, 10.0f) << "room number of door " << i;
                ++numbers;
            }
        }
    }
    EXPECT_GE(numbers, 7);
}

// The names of the floor's ring read upright, not mirrored, from wherever the visitor stands:
// on arrival, in the middle of the ring and beyond it.
TEST_F(HubPicture, TheFloorRingsNamesReadUprightFromWhereverTheVisitorStands) {
    Screen::setSize(1280, 720);
    startMuseum();
    loop.step(3);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Transform* rig = GameObject::Find(kRigName)->transform();
    const Vector3 arrival = rig->position();
    int seen = 0;
    // The third place lies past the centre by 0.3 of the way from arrival: arriving 10 units
    // before it puts the visitor 3 units beyond.
    for (const Vector3& at : {arrival, kHubCentre, kHubCentre + (kHubCentre - arrival) * 0.3f}) {
        rig->setPosition({at.x, arrival.y, at.z});
        for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f}) {
            // The rig takes the yaw and the camera the pitch, so the rig itself stays upright. The
            // frames that follow let scripts react to the new pose before anything is measured.
            rig->setRotation(Euler(0, yaw, 0));
            cam->transform()->setLocalEulerAngles({50, 0, 0});   // looking down at the floor
            loop.step(2);
            for (const char* n : {"C", "G", "D", "A", "E", "B", "F#", "Db", "Ab", "Eb", "Bb", "F"}) {
                Transform* label = GameObject::Find(std::string("Pitch ") + n + " Label")->transform();
                const Vector3 o = cam->WorldToScreenPoint(label->position());
                if (o.z <= 0 || o.x < 0 || o.x > 1280 || o.y < 0 || o.y > 720) continue;
                ++seen;
                // A point 0.2 units along the label's own up axis must land higher on the screen,
                // and one along its right axis further right. Mirrored text can pass the first
                // check but fails the second.
                const Vector3 up = cam->WorldToScreenPoint(label->position() + label->up() * 0.2f);
                const Vector3 right = cam->WorldToScreenPoint(label->position() + label->right() * 0.2f);
                EXPECT_GT(up.y - o.y, 0) << n << " from (" << at.x << ", " << at.z << ") at " << yaw;
                EXPECT_GT(right.x - o.x, 0) << n << " mirrored from (" << at.x << ", " << at.z << ") at " << yaw;
            }
        }
    }
    // Three places, four headings and twelve names give 144 chances; 24 asks for two names per
    // pose on average.
    EXPECT_GE(seen, 24) << "names in view";
}

// Tab switches the debug overlay on: its lines appear in the picture, and go again.
TEST_F(HubPicture, TabShowsTheDebugOverlayAndTabAgainTakesItAway) {
    auto rs = RenderSystem::CreateOffscreen(1280, 720);
    RenderSystem* render = rs.get();
    ASSERT_FALSE(render->isNull()) << "no off-screen OpenGL";
    Engine::instance().addSystem(std::move(rs));
    InputDevices::Install();
    ui::Install();
    startMuseum();
    // The comparison picture must come after the menu's opening, or that change would be counted
    // as the overlay's.
    loop.step(30);   // the menu has opened
    auto tab = [&] {
        ScriptedInput::KeyDown(Key::Tab);
        ScriptedInput::KeyUp(Key::Tab);
        loop.step(3);
    };
    // The picture's right third, where the overlay stands.
    auto differing = [](const Bitmap& a, const Bitmap& b) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = a.width * 2 / 3; x < a.width; ++x) {
                const Color32 p = a.at(x, y), q = b.at(x, y);
                // The three channel differences are added up: 20 in each makes 60 and is ignored,
                // 21 in each makes 63 and counts.
                if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60) ++n;
            }
        return n;
    };
    const Bitmap off = render->captureScreen();
    tab();
    ASSERT_TRUE(Vodavi::showDebug);
    const Bitmap on = render->captureScreen();
    if (const char* keep = std::getenv("ZELM_KEEP_RENDERS")) on.WritePNG(std::string(keep) + "/hub_debug.png");
    auto* text = GameObject::Find("DebugOverlay")->GetComponentInChildren<ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find("0Main - FPS: "), std::string::npos) << text->text;
    // The compared strip is 427 by 720, or 307440 pixels, so the overlay must change about 6.5
    // percent of it. The later limit of 2000 leaves room for small movements in the scene.
    EXPECT_GT(differing(off, on), 20000) << "the overlay is drawn";
    tab();
    EXPECT_FALSE(Vodavi::showDebug);
    EXPECT_TRUE(text->text.empty());
    EXPECT_LT(differing(off, render->captureScreen()), 2000) << "and gone again";
}
