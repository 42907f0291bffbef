/*
 * Drives the static ZELMInput reads with scripted keys, mouse and XR controllers and checks what a
 * frame's readers get back. The tests set device state between steps of a TestLoop and read either
 * inside an EachFrame component or straight from the test body. The source depends on the scripted
 * display: while it is off, keyboard and mouse answer; while it runs, the controllers do. Press
 * and release edges and headset presence are settled per frame, whereas held controller values
 * show as soon as they are set. The last test covers the input initializer and the keeper of
 * action assets across scene loads.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/xr/rig.hpp"
#include "engine/xr/scripted_xr.hpp"
#include "fixture.hpp"
#include "frame/input/zelm_input.hpp"

using namespace engine;
using namespace ZELMInputSystem;
namespace SI = engine::ScriptedInput;
using testsupport::AddEachFrame;

namespace {
// One reader's answers for one button in one frame. The defaulted comparison lets a whole history
// be checked against a table with a single EXPECT_EQ.
struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
};

// Press before frame 1, release before frame 5; readers ask in different orders and frames.
void RunEdgeTable(TestLoop& loop, const std::function<void(bool)>& setOne, const std::function<void(bool)>& setTwo) {
    // The readers capture this counter and the vectors by reference, and their components stay in
    // the scene after the function returns. The caller must therefore not step the loop again
    // afterwards.
    int frame = 0;
    std::vector<Seen> a;
    std::vector<bool> bDown, bUp, late, held;
    // Reader b asks GetUp before GetDown, and is made first: it runs before a.
    AddEachFrame("b", [&] {
        // Asking for the release first must not use up or hide the press that is asked for next,
        // so b has to get the same edges as a.
        bUp.push_back(ZELMInput::GetUp(Button::One));
        bDown.push_back(ZELMInput::GetDown(Button::One));
    });
    AddEachFrame("a", [&] {
        bool d = ZELMInput::GetDown(Button::One);
        bool h = ZELMInput::Get(Button::One);
        a.push_back({d, h, ZELMInput::GetUp(Button::One)});
    });
    // Asks for One only in frame 2; asks for Two (held from frame 1) first in frame 3.
    AddEachFrame("late", [&] {
        // Readers a and b have already settled One in frame 1, so the first question from this
        // reader in frame 2 must not report the press again.
        if (frame == 2) late.push_back(ZELMInput::GetDown(Button::One));
        // Nobody asks for Two before frame 3, so its first read still gives the press edge
        // although the button went down before frame 1. Frames 3 to 6 add the four entries true,
        // false, false, false.
        if (frame >= 3) held.push_back(ZELMInput::GetDown(Button::Two));
    });
    // The state changes before the step, so the readers of that frame already see it: the press
    // shows in row 1 and the release in row 5. Counting in the captured variable tells the late
    // reader which frame it is in.
    for (frame = 1; frame <= 6; ++frame) {
        if (frame == 1) {
            setOne(true);
            setTwo(true);
        }
        if (frame == 5) setOne(false);
        loop.step();
    }
    // One row per frame, as down, held, up. Row 5 has the release without held, because the button
    // is already up when the readers run.
    const std::vector<Seen> want = {{true, true, false},  {false, true, false}, {false, true, false},
                                    {false, true, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(a, want);
    EXPECT_EQ(bDown, (std::vector<bool>{true, false, false, false, false, false}));
    EXPECT_EQ(bUp, (std::vector<bool>{false, false, false, false, true, false}));
    EXPECT_EQ(late, (std::vector<bool>{false}));   // the press was in frame 1
    EXPECT_EQ(held, (std::vector<bool>{true, false, false, false}));
}
}  // namespace

// Runs the shared table with Space as button One and E as button Two. No display runs, so the
// keyboard is the source.
TEST(ZELMInput, EdgeReadsAreSettledOncePerFrameForEveryReaderOnTheKeyboard) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    RunEdgeTable(loop, [](bool on) { on ? SI::KeyDown(Key::Space) : SI::KeyUp(Key::Space); },
                 [](bool on) { on ? SI::KeyDown(Key::E) : SI::KeyUp(Key::E); });
}

// A tap that begins and ends between two frames must not get lost, although the key is never down
// at the moment a reader asks.
TEST(ZELMInput, AKeyOrClickShorterThanAFrameReadsEachEdgeOnceInOrder) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    std::vector<Seen> one, trigger;
    AddEachFrame("reader", [&] {
        // A braced list is evaluated from left to right, so the press is asked for before the held
        // state and the release.
        one.push_back({ZELMInput::GetDown(Button::One), ZELMInput::Get(Button::One), ZELMInput::GetUp(Button::One)});
        trigger.push_back({ZELMInput::GetDown(Button::PrimaryIndexTrigger), ZELMInput::Get(Button::PrimaryIndexTrigger),
                           ZELMInput::GetUp(Button::PrimaryIndexTrigger)});
    });
    // Space (button One) and the right mouse button (the right trigger) tapped between two frames.
    SI::KeyDown(Key::Space);
    // Both events arrive before the first frame. The tap is then spread over two frames: frame 1
    // reports down and held, frame 2 the release alone, frame 3 nothing.
    SI::KeyUp(Key::Space);
    SI::MouseDown(MouseButton::Right);
    SI::MouseUp(MouseButton::Right);
    loop.step(3);
    const std::vector<Seen> want = {{true, true, false}, {false, false, true}, {false, false, false}};
    EXPECT_EQ(one, want);
    EXPECT_EQ(trigger, want);
}

TEST(ZELMInput, EdgeReadsAreSettledOncePerFrameForEveryReaderOnTheControllers) {
    TestLoop loop;
    loop.start({{"S", nullptr}});
    // The running display makes the controllers the source; the right hand's primary button is One
    // and its secondary button is Two.
    xr::ScriptedXR::SetDisplayRunning(true);
    auto hands = xr::ScriptedXR::AddControllers();
    RunEdgeTable(loop, [&](bool on) { xr::ScriptedXR::SetButton(hands.right, "primaryButton", on); },
                 [&](bool on) { xr::ScriptedXR::SetButton(hands.right, "secondaryButton", on); });
}

TEST(ZELMInput, KeyboardAndMouseStandInForEveryButtonAndAxis) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    LogCapture log;
    // The first read initializes the system and writes both messages below, so the log capture has
    // to exist before it. None itself reads as not pressed.
    EXPECT_FALSE(ZELMInput::Get(Button::None));
    EXPECT_TRUE(log.contains("ZELMInput Initialize. ForcePC = False"));
    EXPECT_TRUE(log.contains("ZELMInput initialized."));
    EXPECT_EQ(ZELMInput::GetActiveController(), Controller::None);

    // The logical button expected for each key. The two index triggers are absent because mouse
    // buttons drive them; they are checked further down.
    const std::pair<Key, Button> keys[] = {
        {Key::Space, Button::One},        {Key::E, Button::Two},
        {Key::Q, Button::Three},          {Key::R, Button::Four},
        {Key::Escape, Button::Start},     {Key::Tab, Button::Back},
        {Key::LeftCtrl, Button::PrimaryHandTrigger}, {Key::LeftAlt, Button::SecondaryHandTrigger},
        {Key::LeftShift, Button::PrimaryThumbstick}, {Key::RightShift, Button::SecondaryThumbstick},
        {Key::W, Button::PrimaryThumbstickUp},       {Key::S, Button::PrimaryThumbstickDown},
        {Key::A, Button::PrimaryThumbstickLeft},     {Key::D, Button::PrimaryThumbstickRight},
    };
    // In the raw names W, A, S and D are the left stick and the arrow keys the right stick. The
    // shift keys are the stick clicks, left and right.
    const std::pair<Key, RawButton> raws[] = {
        {Key::Space, RawButton::A},        {Key::E, RawButton::B},          {Key::Q, RawButton::X},
        {Key::R, RawButton::Y},            {Key::Escape, RawButton::Start}, {Key::Tab, RawButton::Back},
        {Key::UpArrow, RawButton::RThumbstickUp},     {Key::DownArrow, RawButton::RThumbstickDown},
        {Key::LeftArrow, RawButton::RThumbstickLeft}, {Key::RightArrow, RawButton::RThumbstickRight},
        {Key::RightShift, RawButton::RThumbstick},    {Key::W, RawButton::LThumbstickUp},
        {Key::S, RawButton::LThumbstickDown},         {Key::A, RawButton::LThumbstickLeft},
        {Key::D, RawButton::LThumbstickRight},        {Key::LeftShift, RawButton::LThumbstick},
    };
    for (auto [key, button] : keys) {
        SI::KeyDown(key);
        loop.step();
        // Going through the whole range also proves that no other button reacts to the key, not
        // just that the expected one does.
        for (int b = 0; b < ButtonCount; ++b)
            EXPECT_EQ(ZELMInput::Get(Button(b)), Button(b) == button) << KeyName(key) << " " << EnumName(Button(b));
        // The key is released and a frame passes before the next round, since a key still held
        // would make a second button read true there.
        SI::KeyUp(key);
        loop.step();
    }
    for (auto [key, raw] : raws) {
        SI::KeyDown(key);
        loop.step();
        for (int b = 0; b < RawButtonCount; ++b) {
            bool want = RawButton(b) == raw || (key == Key::W && RawButton(b) == RawButton::LThumbstickUp);
            EXPECT_EQ(ZELMInput::Get(RawButton(b)), want) << KeyName(key) << " " << EnumName(RawButton(b));
        }
        SI::KeyUp(key);
        loop.step();
    }

    // The left mouse button is the secondary trigger, the right one the primary.
    SI::MouseDown(MouseButton::Left);
    loop.step();
    EXPECT_TRUE(ZELMInput::Get(Button::SecondaryIndexTrigger));
    EXPECT_FALSE(ZELMInput::Get(Button::PrimaryIndexTrigger));
    // A mouse button has no travel, so the trigger axis is 1 while the button is held, and the
    // other trigger stays at 0.
    EXPECT_EQ(ZELMInput::Get(Axis1D::SecondaryIndexTrigger), 1.0f);
    EXPECT_EQ(ZELMInput::Get(Axis1D::PrimaryIndexTrigger), 0.0f);
    SI::MouseUp(MouseButton::Left);
    SI::MouseDown(MouseButton::Right);
    // LeftAlt is the secondary hand trigger. Holding it together with the right mouse button shows
    // that the hand and index trigger axes do not disturb each other.
    SI::KeyDown(Key::LeftAlt);
    loop.step();
    EXPECT_TRUE(ZELMInput::Get(Button::PrimaryIndexTrigger));
    EXPECT_EQ(ZELMInput::Get(Axis1D::PrimaryIndexTrigger), 1.0f);
    EXPECT_EQ(ZELMInput::Get(Axis1D::SecondaryHandTrigger), 1.0f);
    EXPECT_EQ(ZELMInput::Get(Axis1D::PrimaryHandTrigger), 0.0f);
    SI::MouseUp(MouseButton::Right);
    SI::KeyUp(Key::LeftAlt);

    // The move stick: W+D is a unit diagonal, W+S cancels.
    struct StickRow {
        std::vector<Key> held;
        Vector2 want;
    };
    // W+D adds up to (1, 1), whose length is the square root of 2; scaled to length 1, both parts
    // become about 0.707.
    const float d = std::sqrt(0.5f);
    const StickRow sticks[] = {
        {{}, {0, 0}},           {{Key::W}, {0, 1}},         {{Key::W, Key::D}, {d, d}},
        {{Key::W, Key::S}, {0, 0}}, {{Key::A, Key::S}, {-d, -d}}, {{Key::A, Key::D, Key::S}, {0, -1}},
    };
    for (const auto& row : sticks) {
        // All keys of a row go down before a single step, so they count together. In the last row
        // A and D cancel and S alone leaves (0, -1); the empty row checks the stick at rest.
        for (Key k : row.held) SI::KeyDown(k);
        loop.step();
        Vector2 v = ZELMInput::Get(Axis2D::PrimaryThumbstick);
        EXPECT_NEAR(v.x, row.want.x, 1e-4f);
        EXPECT_NEAR(v.y, row.want.y, 1e-4f);
        for (Key k : row.held) SI::KeyUp(k);
        loop.step();
    }
    // The look stick: the mouse movement of the frame times 0.1.
    SI::MouseDelta({30, -12});
    // The movement (30, -12) becomes (3, -1.2). Unlike the move stick, the look stick is not
    // limited to length 1.
    loop.step();
    Vector2 look = ZELMInput::Get(Axis2D::SecondaryThumbstick);
    EXPECT_NEAR(look.x, 3.0f, 1e-5f);
    EXPECT_NEAR(look.y, -1.2f, 1e-5f);

    // Without keyboard and mouse everything reads as nothing; values outside the enumerations too.
    SI::KeyDown(Key::Space);
    SI::MouseDown(MouseButton::Left);
    // Key and button are really held for a frame before the devices go away, so the false results
    // below come from the absence and not from a release.
    loop.step();
    InputDevices::setKeyboardPresent(false);
    InputDevices::setMousePresent(false);
    EXPECT_FALSE(ZELMInput::Get(Button::One));
    EXPECT_FALSE(ZELMInput::Get(Button::SecondaryIndexTrigger));
    EXPECT_EQ(ZELMInput::Get(Axis2D::SecondaryThumbstick), Vector2(0, 0));
    // Numbers outside the enumerations, too high or negative, must give false or 0 instead of
    // reaching past a table.
    EXPECT_FALSE(ZELMInput::Get(Button(99)));
    EXPECT_FALSE(ZELMInput::GetDown(RawButton(-1)));
    EXPECT_EQ(ZELMInput::Get(Axis1D(7)), 0.0f);
}

TEST(ZELMInput, ControllersGiveTheButtonsSticksAndTriggers) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    xr::ScriptedXR::SetDisplayRunning(true);
    auto [left, right] = xr::ScriptedXR::AddControllers();
    ZELMInput::SetForcePC(true);   // the shared flag does not choose the source
    // Headset presence is checked once per frame, so a frame has to pass before the running
    // display is relied on.
    loop.step();
    EXPECT_TRUE(ZELMInput::IsXRHardwarePresent());
    EXPECT_EQ(ZELMInput::GetActiveController(), Controller::Touch);
    SI::KeyDown(Key::Space);       // the keyboard is not read while the headset runs
    loop.step();
    EXPECT_FALSE(ZELMInput::Get(Button::One));

    // Trigger and grip: pressed above 0.5 only; the axis as read.
    const std::pair<float, bool> threshold[] = {{0.0f, false}, {0.5f, false}, {0.51f, true}, {1.0f, true}};
    // Values are set and read without a step in between, because held state and axes follow the
    // controller directly. 0.5 reads false and 0.51 true, so the comparison is strictly greater.
    for (auto [v, pressed] : threshold) {
        // For triggers and grips the right hand is primary and the left hand secondary, which is
        // the reverse of the stick axes checked below.
        xr::ScriptedXR::SetAxis(right, "trigger", v);
        xr::ScriptedXR::SetAxis(left, "grip", v);
        EXPECT_EQ(ZELMInput::Get(Button::PrimaryIndexTrigger), pressed) << v;
        EXPECT_EQ(ZELMInput::Get(Button::SecondaryHandTrigger), pressed) << v;
        EXPECT_FALSE(ZELMInput::Get(Button::SecondaryIndexTrigger));
        EXPECT_FLOAT_EQ(ZELMInput::Get(Axis1D::PrimaryIndexTrigger), v);
        EXPECT_FLOAT_EQ(ZELMInput::Get(Axis1D::SecondaryHandTrigger), v);
    }

    // Sticks: the primary axis is the left stick, the stick buttons read the right one.
    xr::ScriptedXR::SetStick(left, "thumbstick", {0.0f, 0.9f});
    xr::ScriptedXR::SetStick(right, "thumbstick", {0.5f, 0.0f});
    EXPECT_EQ(ZELMInput::Get(Axis2D::PrimaryThumbstick), Vector2(0.0f, 0.9f));
    EXPECT_EQ(ZELMInput::Get(Axis2D::SecondaryThumbstick), Vector2(0.5f, 0.0f));
    // The left stick is pushed up to 0.9, yet the logical direction stays off because it looks at
    // the right stick, whose y is 0. The raw left direction does see the push.
    EXPECT_FALSE(ZELMInput::Get(Button::PrimaryThumbstickUp));
    EXPECT_FALSE(ZELMInput::Get(Button::PrimaryThumbstickRight));   // exactly 0.5 is no direction
    EXPECT_TRUE(ZELMInput::Get(RawButton::LThumbstickUp));
    // Both parts pass the threshold of 0.5, so up and left are on together. The left stick is
    // still at (0, 0.9), which keeps its raw left direction off.
    xr::ScriptedXR::SetStick(right, "thumbstick", {-0.6f, 0.7f});
    EXPECT_TRUE(ZELMInput::Get(Button::PrimaryThumbstickUp));
    EXPECT_TRUE(ZELMInput::Get(Button::PrimaryThumbstickLeft));
    EXPECT_TRUE(ZELMInput::Get(RawButton::RThumbstickLeft));
    EXPECT_FALSE(ZELMInput::Get(RawButton::LThumbstickLeft));

    // Buttons of each hand; start and back from either hand.
    const std::tuple<xr::InputDevice*, const char*, Button, RawButton> buttons[] = {
        {right, "primaryButton", Button::One, RawButton::A},
        {right, "secondaryButton", Button::Two, RawButton::B},
        {left, "primaryButton", Button::Three, RawButton::X},
        {left, "secondaryButton", Button::Four, RawButton::Y},
        {right, "thumbstickClicked", Button::PrimaryThumbstick, RawButton::RThumbstick},
        {left, "thumbstickClicked", Button::SecondaryThumbstick, RawButton::LThumbstick},
        {left, "start", Button::Start, RawButton::Start},
        {right, "back", Button::Back, RawButton::Back},
    };
    // The button is read right after it is set and again after its release, with no frame in
    // between; the logical and the raw name must both follow the same control.
    for (auto [hand, control, button, raw] : buttons) {
        xr::ScriptedXR::SetButton(hand, control, true);
        EXPECT_TRUE(ZELMInput::Get(button)) << control;
        EXPECT_TRUE(ZELMInput::Get(raw)) << control;
        xr::ScriptedXR::SetButton(hand, control, false);
        EXPECT_FALSE(ZELMInput::Get(button)) << control;
    }
    EXPECT_FALSE(ZELMInput::Get(Button::None));

    // Ordinary reads use the cached controls: no look-ups by name.
    int lookups = right->lookups();
    for (int i = 0; i < 50; ++i) ZELMInput::Get(Button::One), ZELMInput::Get(Axis2D::SecondaryThumbstick);
    EXPECT_EQ(right->lookups(), lookups);

    // A controller that refuses reads counts as nothing pressed, never as an error.
    xr::ScriptedXR::SetButton(right, "primaryButton", true);
    xr::ScriptedXR::SetAxis(right, "trigger", 1.0f);
    // Button and trigger are pressed and the stick is still at (-0.6, 0.7) when the reads begin to
    // fail, so false and zero below come from the refusal.
    right->setReadsFail(true);
    EXPECT_NO_THROW({
        EXPECT_FALSE(ZELMInput::Get(Button::One));
        EXPECT_FALSE(ZELMInput::GetDown(Button::One));
        EXPECT_EQ(ZELMInput::Get(Axis1D::PrimaryIndexTrigger), 0.0f);
        EXPECT_EQ(ZELMInput::Get(Axis2D::SecondaryThumbstick), Vector2(0, 0));
    });
    right->setReadsFail(false);

    // Removed: nothing until a controller of that hand is added again, which refreshes the cache.
    xr::Devices::Remove(right);
    // The cached pointer has to be dropped with the removed device; reads for that hand then give
    // false or 0 without needing a controller.
    EXPECT_EQ(ZELMInput::rightController(), nullptr);
    EXPECT_FALSE(ZELMInput::Get(Button::One));
    EXPECT_EQ(ZELMInput::Get(Axis1D::PrimaryIndexTrigger), 0.0f);
    // The argument true asks for the right hand, so the new device takes over button One from the
    // removed controller.
    xr::InputDevice* again = xr::ScriptedXR::AddController(true);
    xr::ScriptedXR::SetButton(again, "primaryButton", true);
    // The count is taken after the button was set, so it measures only the read that follows.
    int before = again->lookups();
    EXPECT_TRUE(ZELMInput::Get(Button::One));
    EXPECT_EQ(again->lookups(), before);   // cached when it was added
    // A disconnected left hand: its reads stop, the right hand's go on.
    xr::ScriptedXR::SetButton(left, "primaryButton", true);
    EXPECT_TRUE(ZELMInput::Get(Button::Three));
    // The device stays in place with its button pressed; the reported disconnection alone must
    // silence the left hand.
    xr::Devices::Report(left, xr::DeviceChange::Disconnected);
    EXPECT_FALSE(ZELMInput::Get(Button::Three));
    EXPECT_TRUE(ZELMInput::Get(Button::One));
}

TEST(ZELMInput, PresenceIsCheckedOncePerFrameAndVibrationIsOnlyLogged) {
    TestLoop loop;
    InputDevices::Install();
    loop.start({{"S", nullptr}});
    std::vector<bool> seen;
    AddEachFrame("reader", [&] {
        // The display starts off. Frame 1 reads false and switches it on, frame 2 reads true and
        // switches it off, frame 3 reads false again. Each frame adds the pair "answers agreed"
        // and "answer", which gives true-false, true-true, true-false.
        bool first = ZELMInput::IsXRHardwarePresent();
        xr::ScriptedXR::SetDisplayRunning(!first);   // flips in the middle of the frame
        seen.push_back(first == ZELMInput::IsXRHardwarePresent() && first == ZELMInput::ShouldUseVR());
        seen.push_back(first);
    });
    loop.step(3);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true, true, true, false}));

    // The capture starts here, so its whole list can be compared: the request must leave exactly
    // one message.
    LogCapture log;
    ZELMInput::SetControllerVibration(160, 0.5f, Controller::RTouch);
    EXPECT_EQ(log.messages(), (std::vector<std::string>{"ZELMInput: Vibration requested - freq: 160, amp: 0.5"}));
}

TEST(ZELMInput, InitializerAndActionKeeperSurviveLoadsAndStaySingle) {
    TestLoop loop;
    LogCapture log;
    auto* rigActions = Assets::Get<xr::InputActionAsset>("Rig Actions");
    auto* xri = Assets::Get<xr::InputActionAsset>("XRI Default Input Actions");
    // The list holds a null and a duplicate on purpose: the three entries must resolve to one
    // asset.
    auto withManager = [rigActions](Scene&) {
        GameObject::Create("XR Origin (XR Rig)")->AddComponent<xr::InputActionManager>()->actionAssets = {
            rigActions, nullptr, rigActions};
    };
    loop.start({{"Rig", withManager}, {"Bare", nullptr}});
    // Both start-up calls are made twice; the second call must neither add an object nor log
    // another initialization.
    ZELMInputInitializer::AutoInitialize();
    ZELMInputInitializer::AutoInitialize();
    XRInputActionsKeeper::AutoBootstrap();
    XRInputActionsKeeper::AutoBootstrap();
    // The later lines go through this pointer, so the test has to stop here if it is null.
    ASSERT_NE(XRInputActionsKeeper::Instance, nullptr);
    EXPECT_EQ(log.count("ZELMInput initialized."), 1);
    EXPECT_EQ(log.count("ZELMInputInitializer: System initialized"), 1);
    EXPECT_TRUE(log.contains("[XRInputKeeper] sceneLoaded:Rig resolved 1 assets: Rig Actions"));
    EXPECT_TRUE(rigActions->enabled());
    // The scene has an action manager, so its assets are used and the search by the name "XRI"
    // does not come into play.
    EXPECT_FALSE(xri->enabled());

    // A second keeper placed in a scene removes its own object; the first stays.
    Ref<GameObject> second = GameObject::Create("second keeper");
    second->AddComponent<XRInputActionsKeeper>();
    loop.step();
    EXPECT_EQ(second.get(), nullptr);

    // No action manager in the next scene: the assets named "XRI" one frame after the load.
    rigActions->Disable();
    SceneManager::LoadScene(1);
    // The first step carries out the load, and the fallback asset is still off after it. The
    // second step is the frame the keeper waits before it resolves and enables.
    loop.step();
    EXPECT_FALSE(xri->enabled());
    loop.step();
    EXPECT_TRUE(xri->enabled());
    EXPECT_TRUE(log.contains("[XRInputKeeper] sceneLoaded:Bare resolved 1 assets: XRI Default Input Actions"));
    EXPECT_NE(ZELMInputInitializer::instance, nullptr);
    EXPECT_NE(XRInputActionsKeeper::Instance, nullptr);

    // The asset set on the keeper is always kept; with nothing at all, the warning.
    XRInputActionsKeeper::Instance->asset = rigActions;
    XRInputActionsKeeper::Instance->ResolveAssets();
    // With an asset set on the keeper, the list holds just that one, even though an asset named
    // "XRI" exists in the same scene.
    EXPECT_EQ(XRInputActionsKeeper::Instance->_assets, (std::vector<xr::InputActionAsset*>{rigActions}));
    XRInputActionsKeeper::Instance->asset = nullptr;
    // Renaming the asset takes it out of the search by name, so with no manager and no asset of
    // its own the keeper ends up with an empty list.
    xri->setName("Other Actions");
    XRInputActionsKeeper::Instance->ResolveAssets();
    // Enabling is what logs the result, so it is called even for the empty list. The counts below
    // cover the whole test: the single warning belongs to this call.
    XRInputActionsKeeper::Instance->EnableAll("Bare");
    EXPECT_EQ(log.count("[XRInputKeeper] sceneLoaded:Bare resolved 0 assets: "), 1);
    EXPECT_EQ(log.messages(LogType::Warning).size(), 1u);
}
