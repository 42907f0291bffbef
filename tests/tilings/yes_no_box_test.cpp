// The tiling room's yes/no box and the preset buttons' overwrite dialog drawn with it: sizes
// that follow the screen, text sizes by the unit, Yes and No, and the dialog closing itself
// when the panel that opened it is hidden.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/platform/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"
#include "rooms/tilings/penrose/dialog/yes_no_box.hpp"

using namespace engine;
using namespace engine::ui;
using namespace museum::RizezOvorido;

namespace {

// Builds one scene with a canvas, a tab under it and a button under the tab. The button sits one
// level below the tab so that a test can hide the tab and see how the dialog reacts when its owner
// goes inactive through a parent. The scene lambda fills canvas and owner, so both stay null until
// the scene has been built.
struct BoxScene {
    TestLoop loop{1.0f / 60};
    Canvas* canvas = nullptr;
    Button* owner = nullptr;
    BoxScene(int width, int height, RenderMode mode = RenderMode::ScreenSpaceOverlay) {
        // The size is set before the scene is built, so set-up code that reads the screen already
        // sees it.
        Screen::setSize(width, height);
        ui::Install();
        loop.start({{"17RizezOvorido", [this, mode](Scene&) {
                         EventSystem::EnsureDefault();
                         GameObject* cv = CreateUIObject("RoomMenu");
                         canvas = cv->AddComponent<Canvas>();
                         canvas->renderMode = mode;
                         GameObject* tab = CreateUIObject("MainTab", cv->transform());
                         owner = CreateUIObject("Preset2", tab->transform())->AddComponent<Button>();
                     }}});
        loop.step();
    }
};

// Passing true searches inactive children as well. The first match wins, and a name that is not
// there gives null.
Text* TextNamed(GameObject* root, const std::string& name) {
    for (auto* t : root->GetComponentsInChildren<Text>(true))
        if (t->gameObject()->name() == name) return t;
    return nullptr;
}

}  // namespace

TEST(RizezOvoridoYesNoBox, ItsSizeFollowsTheScreensShortSideAndItsTextSizesTheUnit) {
    BoxScene scene(1280, 720);
    struct Case {
        int w, h;
        Vector2 size;
    };
    // The second screen is portrait: its short side is 2160 against 1080, so both measures double,
    // from 238 x 140 to 476 x 280. Scaling by the width would give only 2160 / 1920 = 1.125 times.
    for (Case c : {Case{1920, 1080, {238, 140}}, Case{2160, 3840, {476, 280}}}) {
        Screen::setSize(c.w, c.h);
        // The unit has to be read again after every size change, because Build takes it as an
        // argument.
        const float unit = RizezOvoridoYesNoBox::ScreenScale();
        auto parts = RizezOvoridoYesNoBox::Build(scene.canvas->transform(), "Sure?", unit, false);
        EXPECT_NEAR(parts.panel->width(), c.size.x, 1e-3f);
        EXPECT_NEAR(parts.panel->height(), c.size.y, 1e-3f);
    }
    // A fixed unit of 0.75 makes the text sizes independent of the screen size that the loop above
    // left behind.
    auto parts = RizezOvoridoYesNoBox::Build(scene.canvas->transform(), "Sure?", 0.75f, false);
    Text* question = TextNamed(parts.panel->gameObject(), "Question");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->resizeTextMinSize, 8) << "7.5 to the even integer";
    EXPECT_EQ(question->resizeTextMaxSize, 48);
    EXPECT_FALSE(question->raycastTarget);
    parts.setQuestion("Other?");
    EXPECT_EQ(question->text, "Other?");
    EXPECT_EQ(parts.yes->gameObject()->name(), "Yes");
    EXPECT_EQ(parts.no->navigation.mode, Selectable::Navigation::Mode::None);
    EXPECT_EQ(TextNamed(parts.no->gameObject(), "Label")->text, "No");
    RectTransform* shade = RizezOvoridoYesNoBox::MakeStretchedShade(scene.canvas->transform());
    EXPECT_EQ(shade->gameObject()->name(), "Shade");
    EXPECT_TRUE(shade->gameObject()->GetComponent<Image>()->raycastTarget);
    // The question text is gone: replacing it does nothing.
    DestroyImmediate(question->gameObject());
    parts.setQuestion("Gone?");
    // With true as the last argument the box is built for a world panel, and its text is then
    // found as RichText.
    auto world = RizezOvoridoYesNoBox::Build(scene.canvas->transform(), "In VR?", 1, true);
    EXPECT_NE(world.panel->gameObject()->GetComponentInChildren<RichText>(true), nullptr);
}

TEST(RizezOvoridoPresetDialog, YesClosesThenActsNoChangesNothingAndHidingThePanelClosesIt) {
    BoxScene scene(1280, 720);
    int saved = 0;
    // The callback counts its calls, so the count shows whether Yes ran it and how often.
    RizezOvoridoPresetDialog::Show(scene.owner, 2, [&] { ++saved; });
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    GameObject* root = GameObject::Find("RizezOvoridoPresetDialog");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->transform()->GetSiblingIndex(), root->transform()->parent()->childCount() - 1);
    EXPECT_EQ(TextNamed(root, "Question")->text, "Overwrite Preset 2?");
    // The first dialog is still open here. Had this call replaced it or its callback, the click on
    // Yes below would add 10 and the count could not be 1.
    RizezOvoridoPresetDialog::Show(scene.owner, 3, [&] { saved += 10; });   // refused
    for (auto* b : root->GetComponentsInChildren<Button>())
        if (b->gameObject()->name() == "Yes") b->onClick.Invoke();
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());

    // No step separates this from the last close, so closing must free the dialog for another Show
    // within the same frame. The root is looked up again because the earlier pointer belongs to
    // the closed dialog.
    RizezOvoridoPresetDialog::Show(scene.owner, 4, [&] { ++saved; });
    root = GameObject::Find("RizezOvoridoPresetDialog");
    for (auto* b : root->GetComponentsInChildren<Button>())
        if (b->gameObject()->name() == "No") b->onClick.Invoke();
    // The count still stands at 1 from the first dialog, so No ran no callback.
    EXPECT_EQ(saved, 1);
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
    scene.loop.step();

    RizezOvoridoPresetDialog::Show(scene.owner, 5, nullptr);
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    // This hides the tab, not the button itself. The dialog gets one step to notice that its owner
    // is no longer active in the hierarchy.
    scene.owner->transform()->parent()->gameObject()->SetActive(false);
    scene.loop.step();
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
}

TEST(RizezOvoridoPresetDialog, OnAWorldPanelItShowsAtAFifthOfItsSquare) {
    BoxScene scene(1280, 720, RenderMode::WorldSpace);
    RizezOvoridoPresetDialog::Show(scene.owner, 1, nullptr);
    GameObject* root = GameObject::Find("RizezOvoridoPresetDialog");
    ASSERT_NE(root, nullptr);
    // The scale applies to a root 600 wide, so the dialog covers 600 x 0.2 = 120 units of its
    // parent.
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 0.2f);
    EXPECT_NEAR(RectTransform::Of(root)->width(), 600, 1e-3f);
    EXPECT_NE(root->GetComponentInChildren<RichText>(true), nullptr);
    RizezOvoridoPresetDialog::Close();
    EXPECT_FALSE(RizezOvoridoPresetDialog::IsOpen());
}
