/*
 * Plays scripted mouse input, frame by frame, on a preset button and checks its effect on the
 * room's relief depth and on the overwrite dialog. A small room struct builds the canvas, the tab
 * and the button inside the preset room's setup callback, then rests the pointer on the button.
 * Tests press, hold and release through it, reading the depth to see whether a preset was loaded.
 * The dialog's open state is reached through static calls, so the struct closes any dialog on the
 * way out.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycasters.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/penrose/panel/preset_button.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"
#include "rooms/tilings/penrose/dialog/yes_no_box.hpp"
#include "tilings/preset_fixture.hpp"

using namespace museum::RizezOvorido;
using namespace presettest;
using engine::MouseButton;
using engine::Vector2;
namespace Script = engine::ScriptedInput;
namespace ui = engine::ui;

namespace {

// Null means closed. While a dialog is open the tests compare this pointer to tell the same dialog
// from a second one.
GameObject* OpenDialog() {
    return RizezOvoridoPresetDialog::IsOpen() ? GameObject::Find("RizezOvoridoPresetDialog") : nullptr;
}

// A screen-space panel over a 1920 x 1080 screen with preset button 2 at its lower left,
// in the room's scene with the presets (or in a scene without them).
struct ButtonRoom {
    // These three are filled in by the callback handed to the room below, and are null until it
    // has run.
    GameObject* canvas = nullptr;
    GameObject* tab = nullptr;
    RizezOvoridoPresetButton* button = nullptr;
    std::unique_ptr<PresetRoom> room;
    const Vector2 centre{100, 50};

    explicit ButtonRoom(const std::string& scene = RizezOvoridoPresets::PcSceneName) {
        engine::Screen::setSize(1920, 1080);
        engine::InputDevices::Install();
        ui::Install();
        // The callback writes to this struct's members, but `room` itself is assigned only when
        // make_unique returns, so the callback must not use it.
        room = std::make_unique<PresetRoom>(scene, 1.0f / 60, OnePreset(R"({"slot": 2, "depthP": 0.3})"), [this] {
            canvas = ui::CreateUIObject("Canvas");
            canvas->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::ScreenSpaceOverlay;
            canvas->AddComponent<ui::GraphicRaycaster>();
            tab = ui::CreateUIObject("MainTab", canvas->transform());
            RizezOvoridoYesNoBox::Stretch(ui::RectTransform::Of(tab), {0, 0}, {1, 1});
            GameObject* b = ui::CreateUIObject("Preset2", tab->transform());
            auto* r = ui::RectTransform::Of(b);
            // Anchors, pivot and position at zero with a size of 200 x 100 make the button cover x
            // 0 to 200 and y 0 to 100, which puts `centre` in its middle.
            r->setAnchors({0, 0}, {0, 0});
            r->setPivot({0, 0});
            r->setSizeDelta({200, 100});
            r->setAnchoredPosition({0, 0});
            b->AddComponent<ui::Image>();
            b->AddComponent<ui::Button>();
            button = b->AddComponent<RizezOvoridoPresetButton>();
            button->presetIndex = 2;
        });
        room->presets->transitionSeconds = 0;
        Script::MouseMove(centre);
        room->loop.step();
    }
    // The body runs before the members are destroyed, so the dialog is closed while the room still
    // exists.
    ~ButtonRoom() { RizezOvoridoPresetDialog::Close(); }
    engine::TestLoop& loop() { return room->loop; }
    // The preset's depthP ends up in this setting: 0.1 before a load, 0.3 after loading preset 2.
    float Depth() const { return room->settings->reliefP; }
    void Press(MouseButton b = MouseButton::Left) {
        Script::MouseDown(b);
        loop().step();
    }
    void Release(MouseButton b = MouseButton::Left) {
        Script::MouseUp(b);
        loop().step();
    }
    // Gives null when the dialog is closed or has no such button. The tests call through the
    // result directly, so a dialog has to be open first.
    ui::Button* DialogButton(const std::string& name) const {
        GameObject* root = OpenDialog();
        engine::Transform* t = root ? root->transform()->Find("Panel/" + name) : nullptr;
        return t ? t->gameObject()->GetComponent<ui::Button>() : nullptr;
    }
};

}  // namespace

TEST(PresetButtons, ATapLoadsALongPressOpensTheDialogAndASlideOrTheRightButtonDoesNeither) {
    ButtonRoom r;
    ASSERT_FLOAT_EQ(r.Depth(), 0.1f);
    // Right button: nothing.
    r.Press(MouseButton::Right);
    // Held as long as the left-button tap that loads further down, so only the choice of button
    // makes the difference.
    r.loop().runFor(0.3);
    r.Release(MouseButton::Right);
    EXPECT_FLOAT_EQ(r.Depth(), 0.1f);
    // Slid 31 px away before the release: nothing.
    r.Press();
    // x goes from 100 to 131, still inside the 200 wide button: the distance cancels the tap, not
    // leaving the button. Coming back to the centre before the release does not revive it.
    Script::MouseMove(r.centre + Vector2(31, 0));
    r.loop().step();
    Script::MouseMove(r.centre);
    r.loop().step();
    r.Release();
    EXPECT_FLOAT_EQ(r.Depth(), 0.1f);
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    // Released after 0.3 s: the preset loads.
    r.Press();
    r.loop().runFor(0.3);
    r.Release();
    EXPECT_FLOAT_EQ(r.Depth(), 0.3f);
    // Held 0.6 s: the dialog opens while the button is down, and the release loads nothing.
    r.room->settings->reliefP = 0.2f;
    r.Press();
    r.loop().runFor(0.65);
    EXPECT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    r.Release();
    EXPECT_FLOAT_EQ(r.Depth(), 0.2f);
    EXPECT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    // A second long press does not open another one.
    GameObject* first = OpenDialog();
    r.Press();
    r.loop().runFor(0.7);
    r.Release();
    EXPECT_EQ(OpenDialog(), first);
    // Called directly, with another index, Show also keeps the dialog that is already open.
    RizezOvoridoPresetDialog::Show(r.button, 3, {});
    EXPECT_EQ(OpenDialog(), first);
}

TEST(PresetButtons, YesSavesAndClosesAtOnceNoChangesNothingAndHidingThePanelClosesTheDialog) {
    ButtonRoom r;
    r.room->settings->reliefP = 0.25f;
    // Yes is to run this save, which would store the present depth, 0.25, over the preset's 0.3.
    // The two values tell later which button took effect.
    RizezOvoridoPresetDialog::Show(r.button, 2, [&] { r.room->presets->Save(2); });
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    GameObject* root = OpenDialog();
    EXPECT_EQ(root->name(), "RizezOvoridoPresetDialog");
    EXPECT_EQ(root->transform()->parent(), r.canvas->transform());
    // The dialog hangs from the canvas, not from the tab, so hiding the tab does not deactivate it
    // through the hierarchy. It has to notice that itself, which is why a step follows the hiding
    // below.
    EXPECT_EQ(root->transform()->GetSiblingIndex(), static_cast<int>(r.canvas->transform()->childCount()) - 1);
    auto* question = root->transform()->Find("Panel/Question")->gameObject()->GetComponent<ui::Text>();
    EXPECT_EQ(question->text, "Overwrite Preset 2?");
    EXPECT_EQ(root->transform()->Find("Panel/Yes/Label")->gameObject()->GetComponent<ui::Text>()->text, "Yes");

    // Invoked without stepping a frame, so the dialog must count as closed as soon as the click
    // handler returns.
    r.DialogButton("No")->onClick.Invoke();
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    EXPECT_FLOAT_EQ(r.room->presets->Get(2).depthP, 0.3f);

    RizezOvoridoPresetDialog::Show(r.button, 2, [&] { r.room->presets->Save(2); });
    engine::LogCapture log;
    r.DialogButton("Yes")->onClick.Invoke();
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    EXPECT_FLOAT_EQ(r.room->presets->Get(2).depthP, 0.25f);
    EXPECT_TRUE(log.contains("[RizezOvoridoPresets] Preset 2 saved in "));

    RizezOvoridoPresetDialog::Show(r.button, 2, {});
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    r.tab->SetActive(false);
    r.loop().step();
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    // A dialog destroyed by other means is closed too.
    r.tab->SetActive(true);
    RizezOvoridoPresetDialog::Show(r.button, 2, {});
    // No frame runs between the destruction and the check, so the open state may not lag behind
    // the object.
    engine::DestroyImmediate(OpenDialog());
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
}

TEST(PresetButtons, WithoutPresetsTheButtonWarnsOnceAndDoesNothing) {
    engine::LogCapture log;
    // The log capture is made before the room, so a warning given while the room is being built
    // would be counted too.
    ButtonRoom r("Elsewhere");
    ASSERT_EQ(RizezOvoridoPresets::Instance(), nullptr);
    for (int i = 0; i < 2; ++i) {
        r.Press();
        r.loop().runFor(0.7);
        r.Release();
    }
    // Both holds last long enough to open the dialog in a room with presets, yet the second adds
    // no further warning.
    EXPECT_EQ(log.count(RizezOvoridoPresetButton::MissingPresetsWarning), 1);
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    EXPECT_FLOAT_EQ(r.Depth(), 0.1f);
}
