// The room as the museum builds it, driven by scripted keys and mouse in flat mode.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/move_probe.hpp"
#include "rooms/voices/voices_scene.hpp"
#include "support/room_scenes.hpp"

using namespace engine;
using namespace museum;
namespace si = engine::ScriptedInput;
using V = VodaviVoices;

namespace {

class VoicesRoom : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::setSize(1280, 720);
        InputDevices::Install();
        // The build index 10 given here has to match the one passed to loop.start, which opens the
        // scene by it.
        roomtest::InstallRoom(10, "10Voices", BuildVoicesScene);
        loop.start(10);
        loop.step(5);
    }
    // The frame between down and up lets the room see the key held, and the frame after it lets
    // the release register before the next input.
    void PressKey(Key k) {
        si::KeyDown(k);
        loop.step();
        si::KeyUp(k);
        loop.step();
    }
    // A press and release of the left button where a scene object shows on the screen.
    void PressAt(GameObject* go) {
        // The target is worked out from the main camera at each press, so an object that has moved
        // since the last one is aimed at where it now shows.
        const Vector3 s = Camera::main()->WorldToScreenPoint(go->transform()->position());
        si::MouseMove({s.x, s.y});
        loop.step();
        si::MouseDown(MouseButton::Left);
        loop.step();
        si::MouseUp(MouseButton::Left);
        loop.step();
    }
    Vector3 ProbeAt() const { return GameObject::Find("Probe")->transform()->localPosition(); }
    TestLoop loop{1.0f / 60};
};

}  // namespace

TEST_F(VoicesRoom, ADoubleClickOnASceneControlAndTheVoiceKeysMoveTheProbe) {
    LogCapture log;
    GameObject* notes = GameObject::Find("SetGeoMode11");
    ASSERT_TRUE(notes);
    PressAt(notes);
    // Each press takes three frames, so the second button-down follows the first by 3/60 = 0.05 s;
    // the pair must log one click, not two.
    PressAt(notes);
    EXPECT_EQ(log.count("FVoices Clicked SetGeoMode11"), 1);
    EXPECT_EQ(V::nDim, 1);
    // Read after the double click, so the distance checked at the end leaves out anything the
    // clicks moved.
    const Vector3 start = ProbeAt();
    PressKey(Key::T);
    loop.step(40);
    EXPECT_EQ(V::onSingle, 2) << "one step of the room's first scale, the diatonic";
    EXPECT_GT(glm::length(ProbeAt() - start), 0.1f) << "the probe goes to the next note";
}
