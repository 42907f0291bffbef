// The room menu: its skeleton and texts, the flat-mode attachment clicked with the mouse,
// the toggler's keys and wheel, the tab strip, and the title bar's size steps.
#include "support/menu_fixture.hpp"

#include "engine/xr/scripted_xr.hpp"
#include "engine/xr/xr.hpp"

namespace paneltest {
namespace {

TEST_F(MenuTest, SkeletonHasTheNamesRoomsLookUpAndTheTextsOfItsRoomNumber) {
    // Must exist before `Start`, because the messages checked below have already been logged when
    // `Start` returns.
    LogCapture log;
    Start(2, {"0Main", "1Orbifold", "2Tonnetz"});
    EXPECT_NE(At("AttachContainer/Gui Title Bar"), nullptr);
    EXPECT_EQ(GuiTextReader::FindMainGuiChild(menu.canvasObject), menu.mainGui);
    // `rfind` with position 0 is a starts-with test, so the name may carry a suffix.
    EXPECT_EQ(menu.mainGui->name().rfind("MainGui", 0), 0u);
    EXPECT_NE(menu.mainGui->transform()->Find("TabPanel/Background"), nullptr);
    ASSERT_NE(menu.mainGui->transform()->Find("TabPanel/Contents/IntroTab"), nullptr);

    // Build index 2 reads the texts numbered 02.
    auto* title = Page("IntroTab")->transform()->Find("TitleText")->gameObject()->GetComponent<ui::TextBase>();
    EXPECT_EQ(title->text, "The Tonnetz");
    EXPECT_TRUE(log.contains("[GuiTextReader] Loaded title from Resources"));
    EXPECT_TRUE(log.contains("[GuiTextReader] Loaded intro from Resources"));
    EXPECT_TRUE(log.contains("[GuiTextReader] Prepended scene help to global help text (source=Texts/LevelHelp02)"));
    EXPECT_TRUE(log.contains("(resolvedIndex=02, isQuastel=False, isPelvo=False,"));
    // Just one page is active at a time, yet `Page` also finds the inactive one.
    EXPECT_TRUE(Page("IntroTab")->activeSelf());
    EXPECT_FALSE(Page("HelpMainCommon")->activeSelf());
    EXPECT_TRUE(menu.canvasObject->activeSelf()) << "the menu opens at start";
}

TEST_F(MenuTest, RoomNumbersOfThePhoneEditionsAndTheHelpPutInFront) {
    // The scene name decides here, not a fixed offset: 16 becomes 15, 18 becomes 13 and 19 becomes
    // 17.
    EXPECT_EQ(GuiTextReader::RoomNumber(16, "QuastelCompass"), 15);
    EXPECT_EQ(GuiTextReader::RoomNumber(18, "PELVOPi"), 13);
    EXPECT_EQ(GuiTextReader::RoomNumber(19, "OmbrixRizezOvorido"), 17);
    // The number is padded to two digits, so 6 gives 06.
    EXPECT_EQ(GuiTextReader::ResourceName("Texts/LevelTitle", 6), "Texts/LevelTitle06");

    Start();
    auto* help = Page("HelpMainCommon")
                     ->transform()
                     ->Find("PanelWithPagination/Panel/Contents/ItemHelpText/SceneHelpText")
                     ->gameObject()
                     ->GetComponent<ui::TextBase>();
    // Position 0 is where the room's own help has to begin; the common help follows after a blank
    // line.
    EXPECT_EQ(help->text.rfind("In the hub:", 0), 0u) << "the hub's own help comes first";
    EXPECT_NE(help->text.find("\n\nThe menu: A on a controller"), std::string::npos) << "then the common help";
    auto* intro = Page("IntroTab")->transform()->Find("IntroText")->gameObject()->GetComponent<ui::TextBase>();
    EXPECT_EQ(intro->text.rfind("Welcome to the Kessamic Virtual Museum", 0), 0u);
    EXPECT_NE(intro->text.back(), '\n');
}

TEST_F(MenuTest, FlatModeMenuSitsInTheBottomLeftCornerAndTakesMouseClicks) {
    Start();
    // The measurements below only make sense once the attached layout is in force, so the test
    // stops here if it is not.
    ASSERT_TRUE(menu.titleBar->applied());
    EXPECT_EQ(menu.canvas->renderMode, ui::RenderMode::ScreenSpaceCamera);
    // The menu's bounds (the bar excepted) start at the margins: 20 px from the left, 10 from the bottom.
    auto tabPanel = ui::RectTransform::Of(menu.mainGui->transform()->Find("TabPanel")->gameObject())->GetWorldCorners();
    // Corner 0 is the bottom left and corner 1 the top left. Projected through the camera they
    // become pixels counted from the lower left of the window.
    const Vector3 bl = Camera::main()->WorldToScreenPoint(tabPanel[0]);
    EXPECT_NEAR(bl.x, 20, 1.5);
    EXPECT_NEAR(bl.y, 10, 1.5);
    auto strip = ui::RectTransform::Of(menu.mainGui)->GetWorldCorners();
    const Vector3 top = Camera::main()->WorldToScreenPoint(strip[1]);
    // Measured from the bottom of the tab panel to the top of the main gui in a window 720 px
    // high; the title bar is not part of it.
    EXPECT_NEAR(top.y - bl.y, 720 * kAttachedMenuHeight, 2) << "the menu's share of the screen's height";

    GameObject* helpTab = menu.tabList->Find("Help")->gameObject();
    Click(helpTab);
    EXPECT_TRUE(Page("HelpMainCommon")->activeSelf());
    EXPECT_FALSE(Page("IntroTab")->activeSelf());
    EXPECT_EQ(menu.tabs->currentSelectedItem->gameObject(), helpTab);

    // While attached, tapping the selected tab collapses: background, contents and the bar's
    // buttons go; the tab strip stays, and the next tap brings them back.
    Click(helpTab);
    EXPECT_TRUE(menu.tabs->PanelHidden());
    EXPECT_FALSE(menu.contents->activeSelf());
    EXPECT_FALSE(At("AttachContainer/Gui Title Bar/Container")->activeSelf());
    // `activeInHierarchy` also covers the parents, so the strip can really still be tapped.
    EXPECT_TRUE(menu.tabList->gameObject()->activeInHierarchy());
    Click(helpTab);
    EXPECT_FALSE(menu.tabs->PanelHidden());
    EXPECT_TRUE(menu.contents->activeSelf());
    // The collapse does not forget the selected tab: Help comes back, not the Intro page shown at
    // the start.
    EXPECT_TRUE(Page("HelpMainCommon")->activeSelf());

    // The pin sets the menu free in the room, in front of the visitor.
    Click(menu.titleBar->btnAttach->gameObject());
    // The change to world space is checked one step after the click.
    loop.step();
    EXPECT_FALSE(menu.titleBar->applied());
    EXPECT_FALSE(Vodavi::guiAttached);
    EXPECT_EQ(menu.canvas->renderMode, ui::RenderMode::WorldSpace);
    // A free menu is drawn at a thousandth, so 1000 canvas units span one metre.
    EXPECT_NEAR(menu.canvasObject->transform()->localScale().x, 0.001f, 1e-6f);
}

TEST_F(MenuTest, ReTapCollapsesOnlyWhenAskedWhileDetached) {
    // The last argument starts the menu detached, where a second tap follows `collapseOnReTap`.
    Start(0, {"0Main"}, false);
    GameObject* intro = menu.tabList->Find("Intro")->gameObject();
    // Intro is already selected at the start, so this first click is a re-tap.
    Click(intro);
    EXPECT_FALSE(menu.tabs->PanelHidden()) << "collapse on re-tap is off";
    EXPECT_TRUE(Page("IntroTab")->activeSelf());

    menu.tabs->collapseOnReTap = true;
    Click(intro);
    EXPECT_TRUE(menu.tabs->PanelHidden());
    EXPECT_FALSE(menu.mainGui->transform()->Find("TabPanel")->gameObject()->activeSelf());
    Click(menu.tabList->Find("Help")->gameObject());
    EXPECT_FALSE(menu.tabs->PanelHidden()) << "another tab reopens with that tab";
    EXPECT_TRUE(Page("HelpMainCommon")->activeSelf());
}

TEST_F(MenuTest, F1HoldOfTwoSecondsPlacesAndOpensAShorterOneToggles) {
    LogCapture log;
    Start(0, {"0Main"}, false);
    ASSERT_TRUE(menu.canvasObject->activeSelf());
    // Just under the two-second limit, so the release still counts as a short press.
    HoldKey(Key::F1, 1.9f);
    EXPECT_FALSE(menu.canvasObject->activeSelf()) << "released at 1.9 s: toggled";
    EXPECT_FALSE(log.contains("[GUI] Long-press F1 reset menu to default position"));

    // Moved away, then held for 2 s: back at the default place and open before the release.
    menu.canvasObject->SetActive(true);
    menu.canvasObject->transform()->setPosition({5, 1, 5});
    // The key is pressed here without `HoldKey`, so the result can be checked while it is still
    // down.
    ScriptedInput::KeyDown(Key::F1);
    loop.runFor(2.0);
    // One step beyond the two seconds, so that rounding in the summed frame times cannot leave the
    // hold just short.
    loop.step();
    EXPECT_TRUE(log.contains("[GUI] Long-press F1 reset menu to default position"));
    EXPECT_TRUE(menu.canvasObject->activeSelf());
    const Vector3 dummy = menu.toggler->dummyGuiPosition->position();
    EXPECT_LT(glm::length(menu.canvasObject->transform()->position() - dummy), 1e-4f);
    ScriptedInput::KeyUp(Key::F1);
    loop.step(2);
    EXPECT_TRUE(menu.canvasObject->activeSelf()) << "the release after a long press does not toggle";
}

TEST_F(MenuTest, F1LongPressDetachesAnAttachedMenu) {
    Start();
    ASSERT_TRUE(menu.titleBar->applied());
    HoldKey(Key::F1, 2.05f);
    loop.step();
    // The flag and the layout are checked separately: `guiAttached` is the setting, `applied()`
    // tells whether the bar has the attached layout in force.
    EXPECT_FALSE(Vodavi::guiAttached);
    EXPECT_FALSE(menu.titleBar->applied());
    EXPECT_TRUE(menu.canvasObject->activeSelf());
}

TEST_F(MenuTest, ButtonAOnTheHeadsetTogglesAndIsIgnoredWithTheMenuButtonHeld) {
    Start(0, {"0Main"}, false);
    // The headset comes up after the menu has started, so the toggler has to notice the
    // controllers while running.
    xr::ScriptedXR::Install(1);
    xr::GeneralSettings::Manager()->InitializeLoaderSync();
    xr::GeneralSettings::Manager()->StartSubsystems();
    ASSERT_TRUE(xr::XRSettings::enabled());
    auto hands = xr::ScriptedXR::AddControllers();
    loop.step();
    // Two steps follow the release, so a toggle made on letting go has happened before the caller
    // looks.
    auto holdA = [&](float seconds) {
        xr::ScriptedXR::SetButton(hands.right, "primaryButton", true);
        loop.runFor(seconds);
        xr::ScriptedXR::SetButton(hands.right, "primaryButton", false);
        loop.step(2);
    };
    ASSERT_TRUE(menu.canvasObject->activeSelf());
    holdA(1.9f);
    EXPECT_FALSE(menu.canvasObject->activeSelf()) << "1.9 s toggles";
    holdA(2.1f);
    // The menu was closed before this hold. Had the release toggled as well, it would be closed
    // again by now.
    EXPECT_TRUE(menu.canvasObject->activeSelf()) << "2 s places and opens, the release does nothing more";

    xr::ScriptedXR::SetButton(hands.left, "back", true);
    // Half a second of A alone would close the open menu, so its staying open shows that the press
    // was ignored.
    holdA(0.5f);
    EXPECT_TRUE(menu.canvasObject->activeSelf()) << "A with the menu button held does nothing";
}

TEST_F(MenuTest, WheelMovesTheFreeMenuWithinItsDistances) {
    Start(0, {"0Main"}, false);
    Transform* cam = Camera::main()->transform();
    auto distance = [&] { return glm::length(menu.canvasObject->transform()->position() - cam->position()); };
    const float before = distance();
    ScriptedInput::Scroll(1);
    loop.step();
    // One notch forward brings the menu 0.3 m nearer to the camera.
    EXPECT_NEAR(distance(), before - 0.3f, 1e-3f);
    ScriptedInput::Scroll(20);
    loop.step();
    // Twenty notches would be 6 m at that rate; the menu stops half a metre from the camera and
    // does not pass through it.
    EXPECT_NEAR(distance(), 0.5f, 1e-3f);
    ScriptedInput::Scroll(-200);
    loop.step();
    // 200 notches back would be 60 m, but the distance ends at 20 m.
    EXPECT_NEAR(distance(), 20.0f, 1e-3f);
}

TEST_F(MenuTest, TitleBarSizeStepsStopAtBothEndsDetachedAndAttached) {
    Start(0, {"0Main"}, false);
    TitleBar* bar = menu.titleBar;
    // Multiplied by 1000 to undo the canvas scale, so the normal size reads as 1 and the smallest
    // step as 0.3.
    auto scale = [&] { return menu.canvasObject->transform()->localScale().x * 1000.0f; };
    // The steps run from 0 to 5, so five presses reach the bottom from any of them. Extra presses
    // must leave the index at the end.
    for (int i = 0; i < 5; ++i) bar->OnSizeMinus();
    EXPECT_EQ(bar->sizeIndex(), 0);
    EXPECT_NEAR(scale(), 0.3f, 1e-4f);
    EXPECT_FALSE(bar->btnSizeMinus->interactable());
    for (int i = 0; i < 8; ++i) bar->OnSizePlus();
    EXPECT_EQ(bar->sizeIndex(), 5);
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
    EXPECT_FALSE(bar->btnSizePlus->interactable());
    EXPECT_TRUE(bar->btnSizeMinus->interactable());

    // Attached, the buttons scale the screen layout; the detached step is kept.
    bar->OnAttachClicked();
    loop.step();
    ASSERT_TRUE(bar->applied());
    // The largest size still fits the window, bar included; at the smallest the menu below the
    // bar is 0.225 of the window's height.
    auto menuTop = [&] {
        // The new size reaches the layout during a step, so one is run before the corner is read.
        loop.step();
        return Camera::main()->WorldToScreenPoint(ui::RectTransform::Of(At("AttachContainer/Gui Title Bar"))->GetWorldCorners()[1]).y;
    };
    // More presses than there are steps, to show that the scale stops at its largest value.
    for (int i = 0; i < 10; ++i) bar->OnSizePlus();
    EXPECT_NEAR(bar->attachScale(), kAttachedMenuLargest, 1e-4f);
    EXPECT_FALSE(bar->btnSizePlus->interactable());
    EXPECT_LT(menuTop(), 720);
    bar->OnSizeMinus();
    // One press changes the attached scale by 0.1 and makes the plus button usable again.
    EXPECT_NEAR(bar->attachScale(), kAttachedMenuLargest - 0.1f, 1e-4f);
    EXPECT_TRUE(bar->btnSizePlus->interactable());
    for (int i = 0; i < 10; ++i) bar->OnSizeMinus();
    EXPECT_NEAR(bar->attachScale(), kAttachedMenuSmallest, 1e-4f);
    EXPECT_FALSE(bar->btnSizeMinus->interactable());
    // 0.225 * 720 = 162 px is the menu below the bar, and 700 / 640 adds the bar on top, about 177
    // px. The 10 taken off is the bottom margin.
    EXPECT_NEAR(menuTop() - 10, 0.225f * 720 * 700 / 640, 2);
    bar->OnAttachClicked();
    loop.step();
    // Back in the room, the menu has step 5 and scale 1.5 again, untouched by the twenty-one
    // presses made while attached.
    EXPECT_EQ(bar->sizeIndex(), 5);
    EXPECT_NEAR(scale(), 1.5f, 1e-4f);
}

TEST_F(MenuTest, TitleBarModesDragAndClose) {
    Start(0, {"0Main"}, false);
    TitleBar* bar = menu.titleBar;
    EXPECT_EQ(bar->mode(), TitleBar::Mode::Fix);
    EXPECT_TRUE(bar->faceMe());
    // The colours of the buttons show the mode, so exactly the button of the current mode may have
    // the active one.
    EXPECT_EQ(bar->btnFix->targetGraphic->color, bar->colActive);
    bar->OnFollow();
    EXPECT_EQ(bar->btnFollow->targetGraphic->color, bar->colActive);
    EXPECT_EQ(bar->btnFix->targetGraphic->color, bar->colInactive);

    // Follow keeps the place relative to the head.
    Transform* head = Camera::main()->transform();
    // Taken before the head moves. A menu that stayed behind would be 1 m off this offset, far
    // beyond the 0.01 allowed after three seconds of catching up.
    const Vector3 offset = menu.canvasObject->transform()->position() - head->position();
    head->setPosition(head->position() + Vector3(1, 0, 0));
    loop.runFor(3);
    EXPECT_LT(glm::length(menu.canvasObject->transform()->position() - head->position() - offset), 0.01f);

    // A drag of the bar moves the panel in its plane and fixes it.
    GameObject* title = bar->gameObject();
    const Vector2 from = ScreenCenter(title);
    const Vector3 was = menu.canvasObject->transform()->position();
    ScriptedInput::MouseMove(from);
    // The pointer rests on the bar for a step before the button goes down, so the press lands on
    // the bar.
    loop.step();
    ScriptedInput::MouseDown(MouseButton::Left);
    loop.step();
    // 100 px in five moves of 20, each with its own step, so that the movement is seen as a drag
    // and not as one jump.
    for (int i = 1; i <= 5; ++i) {
        ScriptedInput::MouseMove(from + Vector2(20.0f * i, 0));
        loop.step();
    }
    ScriptedInput::MouseUp(MouseButton::Left);
    loop.step();
    // The mode was Follow until now, so the drag itself must have switched it.
    EXPECT_EQ(bar->mode(), TitleBar::Mode::Fix);
    const Vector3 moved = menu.canvasObject->transform()->position() - was;
    EXPECT_GT(glm::length(moved), 0.05f);
    // The dot product is the part of the movement along the view direction, which stays near 0
    // when the panel neither approaches nor recedes.
    EXPECT_NEAR(glm::dot(moved, head->forward()), 0, 0.02f) << "in the plane facing the camera";

    Click(bar->btnClose->gameObject());
    EXPECT_FALSE(menu.canvasObject->activeSelf());
}

}  // namespace
}  // namespace paneltest
