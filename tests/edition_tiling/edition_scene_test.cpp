// The tiling edition's scene as the app builds it: the room through the portrait camera, the
// tab menu with its close cross, the tab openings counted in the session record, the quit
// dialog, the bookend sound and the skies.
#include "edition_tiling/edition_tiling_fixture.hpp"

#include "editions/analytics/ombrix_session_analytics.hpp"
#include "editions/tiling/menu_tab_history.hpp"
#include "editions/tiling/ombrix_bookend_sound.hpp"
#include "editions/tiling/ombrix_close_cross.hpp"
#include "editions/tiling/ombrix_phone_startup.hpp"
#include "editions/tiling/ombrix_session_hooks.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/input/input_script.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/room_menu.hpp"
#include "rooms/tilings/edition/orbit_camera.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/penrose/dialog/preset_dialog.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/panel/main_gui_panel.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tiling_selector.hpp"

namespace museum {
// The test's view of the recorder's tab counts.
struct OmbrixSessionAnalyticsProbe {
    // Packs the three counts into one decimal number, so a single comparison checks them all: Main
    // 0, Penrose 2 and Hat 1 read as 21. This holds only below ten openings per tab, since ten of
    // Penrose would read as one of Main.
    static int tabs(const Ombrix_SessionAnalytics& a) { return a._tabMain * 100 + a._tabPenrose * 10 + a._tabHat; }
};
}  // namespace museum

using namespace tilingedition;
using museum::RizezOvorido::OmbrixOrbitCamera;
using museum::RizezOvorido::OmbrixSkyToggle;
using museum::RizezOvorido::RizezOvoridoPresetDialog;
using engine::ui::RectTransform;

namespace {

std::string TextUnder(GameObject* root, const std::string& name) {
    for (auto* t : root->GetComponentsInChildren<ui::Text>(true))
        if (t->gameObject()->name() == name) return t->text;
    return "<none>";
}

// Invokes the event directly, without a pointer, a raycast or a look at whether the button is
// active or interactable. The ASSERT leaves only this helper, so the calling test goes on after a
// missing button.
void Click(const std::string& button) {
    ui::Button* b = ButtonNamed(button);
    ASSERT_NE(b, nullptr) << button;
    b->onClick.Invoke();
}

}  // namespace

TEST_F(EditionTest, TheEditionShowsTheRoomThroughThePortraitCameraWithItsMenuSkyBookendAndRecorder) {
    StartEdition();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_NE(cam->GetComponent<OmbrixOrbitCamera>(), nullptr);
    EXPECT_TRUE(cam->GetComponent<OmbrixOrbitCamera>()->enabled());
    EXPECT_EQ(GameObject::Find("PlayerRig"), nullptr) << "no visitor's rig in the edition";
    for (const char* tab : {"ItemMain", "ItemPenrose", "ItemHat", "ItemHelp", "ButtonHideMenu", "ButtonSky"})
        EXPECT_NE(ButtonNamed(tab), nullptr) << tab;
    auto* menu = FindObjectOfType<ListSelectionHelper>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->currentSelectedItem->gameObject()->name(), "ItemMain");
    // The Main tab is the room's panel, whose Full 3D sound button a phone cannot use.
    auto* gui = museum::RizezOvorido::RizezOvoridoMainGUI::Instance();
    ASSERT_NE(gui, nullptr);
    // The content of the selected tab must be the room's own panel, recognised by the name the
    // room gives it.
    EXPECT_EQ(menu->currentSelectedItem->content.get()->name(), museum::RizezOvorido::kTilingsTabName);
    ui::Button* full3D = gui->spatialFull3DButton.get();
    ASSERT_NE(full3D, nullptr);
    EXPECT_FALSE(full3D->interactable());
    EXPECT_EQ(TextUnder(full3D->gameObject(), "Text"), "VR Only");
    EXPECT_FALSE(log.contains("No RizezOvoridoMainGUI found"));

    EXPECT_EQ(QualitySettings::levelName(), "High");
    EXPECT_EQ(museum::RizezOvorido::RizezOvoridoSpatial::Mode, museum::RizezOvorido::SpatialMode::StereoMix);
    // The exact count matters: a startup that ran twice would log its quality line twice, which
    // contains() would not notice.
    EXPECT_EQ(log.count("[OmbrixPhoneStartup] Quality 'High' (level 2)"), 1);
    EXPECT_TRUE(log.contains("orientation Portrait, skybox 'Mountain panorama'."));
    ASSERT_NE(RenderSettings::skybox(), nullptr);
    EXPECT_EQ(RenderSettings::skybox()->name(), "Mountain panorama");
    ASSERT_NE(OmbrixBookendSound::Instance(), nullptr);
    EXPECT_NEAR(OmbrixBookendSound::Instance()->clip->length(), 1.6f, 0.01f);
    EXPECT_NE(Ombrix_SessionAnalytics::Instance(), nullptr);
    EXPECT_EQ(CountNamed("OmbrixCloseCross (runtime)"), 1);
    // The helpers prefix their log lines with their own names, so the absence of a prefix shows
    // that the helper found what it needs in the scene.
    EXPECT_FALSE(log.contains("[OmbrixCloseCross] No"));
    EXPECT_FALSE(log.contains("[OmbrixSkyToggle]")) << "both skies and the button are set";
    EXPECT_FALSE(log.contains("[OmbrixBookendSound]"));

    // The sky button alternates the turning mountains with the model's own sky.
    Click("ButtonSky");
    // The scene starts on the photo sky, so the first click leads to the model's sky and the
    // second back again. The clicks later in this test rely on that alternation.
    EXPECT_EQ(RenderSettings::skybox()->name(), "Black sky");
    Click("ButtonSky");
    EXPECT_EQ(RenderSettings::skybox()->name(), "Mountain panorama");
    // The hat's own sky follows a change of model while the model's sky shows.
    auto* selector = museum::RizezOvorido::RizezOvoridoTilingSelector::Instance();
    ASSERT_NE(selector, nullptr);
    Click("ButtonSky");
    selector->SelectHat();
    // The sky is read only after frames have run following the change of model, not straight after
    // the selector's call.
    loop.step(2);
    // Compares the material itself and not its name, so a different sky with the same name would
    // fail.
    EXPECT_EQ(RenderSettings::skybox(), selector->skyboxHat);
    Click("ButtonSky");
    EXPECT_EQ(RenderSettings::skybox()->name(), "Mountain panorama");
    // The same change of model as before, now with the photo sky showing: the sky must follow the
    // model only in the model's own mode.
    selector->SelectPenrose();
    loop.step(2);
    EXPECT_EQ(RenderSettings::skybox()->name(), "Mountain panorama") << "the photo sky stays";
}

TEST_F(EditionTest, TabOpeningsAreCountedPerTabAndTheCrossCollapsesTheMenuOnlyWhileNoDialogIsOpen) {
    StartEdition();
    auto* recorder = Ombrix_SessionAnalytics::Instance();
    ASSERT_NE(recorder, nullptr);
    auto* menu = FindObjectOfType<ListSelectionHelper>();
    // Reads the counts afresh at each call, so every check below sees the totals up to that moment
    // and not the change since the last check.
    auto tabs = [&] { return museum::OmbrixSessionAnalyticsProbe::tabs(*recorder); };
    EXPECT_EQ(tabs(), 0) << "the Main tab shown at start counts nothing";

    // Penrose, Hat, Penrose again; the Help tab counts nothing.
    for (const char* tab : {"ItemPenrose", "ItemHat", "ItemPenrose", "ItemHelp"}) {
        Click(tab);
        loop.step();
    }
    // Penrose twice gives 2 * 10 and Hat once gives 1. Had Help been counted under any of the
    // three tabs, the sum would differ.
    EXPECT_EQ(tabs(), 21);

    // The cross folds the menu away (recording nothing); reopening on the same tab counts it.
    Click("ItemHat");
    loop.step();
    EXPECT_EQ(tabs(), 22);
    // Click sends no pointer event, so the tab is selected by hand here. Without this the
    // selection might be null already, and the check after the collapse would prove nothing.
    ui::EventSystem::current()->SetSelectedGameObject(ButtonNamed("ItemHat")->gameObject());
    Click("ButtonHideMenu");
    loop.step();
    EXPECT_TRUE(MenuTabHistory::IsCollapsed(menu));
    EXPECT_EQ(ui::EventSystem::current()->currentSelectedGameObject(), nullptr) << "no tab stays highlighted";
    EXPECT_EQ(tabs(), 22);
    // Hat was the current tab when the menu folded, so this is no change of tab, yet the count
    // goes from 22 to 23: reopening the menu counts as an opening.
    Click("ItemHat");
    loop.step();
    EXPECT_FALSE(MenuTabHistory::IsCollapsed(menu));
    EXPECT_EQ(tabs(), 23);

    // While the quit dialog or the preset dialog is open, the cross does nothing.
    OmbrixQuitDialog::Show(nullptr);
    Click("ButtonHideMenu");
    loop.step();
    EXPECT_FALSE(MenuTabHistory::IsCollapsed(menu));
    // Cancel takes the quit dialog away first, so that the next refusal can come only from the
    // preset dialog.
    OmbrixQuitDialog::Cancel();
    RizezOvoridoPresetDialog::Show(ButtonNamed("ItemMain"), 2, nullptr);
    // Asserted before the click, because an unfolded menu says something about the preset dialog
    // only if that dialog really opened.
    ASSERT_TRUE(RizezOvoridoPresetDialog::IsOpen());
    Click("ButtonHideMenu");
    loop.step();
    EXPECT_FALSE(MenuTabHistory::IsCollapsed(menu));
    RizezOvoridoPresetDialog::Close();
    loop.step();
    // The same click with both dialogs gone now folds the menu, which shows that the refusals
    // above came from the dialogs and not from a dead button.
    Click("ButtonHideMenu");
    loop.step();
    EXPECT_TRUE(MenuTabHistory::IsCollapsed(menu));
    EXPECT_EQ(tabs(), 23);
}

TEST_F(EditionTest, TheQuitDialogFollowsShowYesNoCancelAndResetWithItsTextsAboveEveryCanvas) {
    StartEdition();
    // Two counters tell which Show's action ran. They are locals captured by reference, so an
    // action must not run after this test has returned.
    int first = 0, second = 0;
    EXPECT_FALSE(OmbrixQuitDialog::IsOpen());
    OmbrixQuitDialog::Show([&] { ++first; });
    ASSERT_TRUE(OmbrixQuitDialog::IsOpen());
    GameObject* root = GameObject::Find("OmbrixQuitDialog");
    ASSERT_NE(root, nullptr);
    auto* canvas = root->GetComponent<ui::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, ui::RenderMode::ScreenSpaceOverlay);
    // The sorting order decides which overlay canvas is drawn on top, and the dialog has to cover
    // the menu's canvas as well.
    EXPECT_EQ(canvas->sortingOrder, 32000);
    EXPECT_NE(root->transform()->Find("Shade"), nullptr);
    EXPECT_EQ(TextUnder(root, "Question"), "Quit the application?");

    // A second Show keeps the first dialog and its action; No closes it.
    OmbrixQuitDialog::Show([&] { ++second; });
    loop.step();
    // The pointer comparison proves that the second Show made no new dialog, which a search by
    // name alone could not tell.
    EXPECT_EQ(GameObject::Find("OmbrixQuitDialog"), root);
    Click("No");
    EXPECT_FALSE(OmbrixQuitDialog::IsOpen());
    // No switches the object off at once, so root is still valid to read here. After the next
    // frame the name finds nothing, and root must not be used until it is assigned again.
    EXPECT_FALSE(root->activeSelf());
    loop.step();
    EXPECT_EQ(GameObject::Find("OmbrixQuitDialog"), nullptr);

    // A new dialog; Yes: both buttons go, "Bye...", the action once, and Cancel changes nothing.
    OmbrixQuitDialog::Show([&] { ++first; });
    root = GameObject::Find("OmbrixQuitDialog");
    ASSERT_NE(root, nullptr);
    // Both buttons are fetched before Yes is pressed and kept, so that their state can be read
    // after the dialog has hidden them.
    ui::Button* yes = ButtonNamed("Yes");
    ui::Button* no = ButtonNamed("No");
    yes->onClick.Invoke();
    yes->onClick.Invoke();
    // One call in all: the first dialog was closed by No and never ran its action, and the second
    // press of Yes adds nothing. Had either of them counted, this would be 2.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(OmbrixQuitDialog::IsQuitting());
    EXPECT_FALSE(yes->gameObject()->activeSelf());
    EXPECT_FALSE(no->gameObject()->activeSelf());
    EXPECT_EQ(TextUnder(root, "Question"), "Bye...");
    OmbrixQuitDialog::Cancel();
    loop.step(3);
    EXPECT_TRUE(OmbrixQuitDialog::IsOpen()) << "the dialog stays until the program ends";
    OmbrixQuitDialog::Show([&] { ++second; });
    // A Show during the quit is ignored like a Show over an open dialog, so the action passed last
    // is not run either.
    EXPECT_EQ(second, 0);

    // The reset forgets both values and touches no object.
    OmbrixQuitDialog::ResetStatics();
    EXPECT_FALSE(OmbrixQuitDialog::IsOpen());
    EXPECT_FALSE(OmbrixQuitDialog::IsQuitting());
    // The dialog object outlives the reset, which clears the static values alone. The fixture
    // calls the reset in SetUp because static values would otherwise pass from one test to the
    // next.
    EXPECT_TRUE(root->activeSelf());
}

TEST_F(EditionTest, TheBookendPlaysAtStartAndForTheQuitWithoutCuttingItselfAndWithoutAClipWaitsNothing) {
    StartEdition();
    OmbrixBookendSound* bookend = OmbrixBookendSound::Instance();
    ASSERT_NE(bookend, nullptr);
    auto* src = bookend->GetComponent<AudioSource>();
    ASSERT_NE(src, nullptr) << "made by the start's play";
    EXPECT_FLOAT_EQ(src->spatialBlend, 0);
    EXPECT_FALSE(src->loop);
    // The result is the time in seconds that a quit has to wait for the sound, here the whole
    // length of the clip. The second call, made while the first still plays, must give the same
    // and not a remainder.
    EXPECT_NEAR(bookend->PlayForQuit(), 1.6f, 0.01f);
    EXPECT_NEAR(bookend->PlayForQuit(), 1.6f, 0.01f);
    // The start's play and both quit plays share one AudioSource; a source per play would show
    // here as three.
    EXPECT_EQ(bookend->GetComponents<AudioSource>().size(), 1u);
    bookend->setEnabled(false);
    // A disabled bookend plays nothing and so asks for no wait, although its clip is still
    // assigned.
    EXPECT_EQ(bookend->PlayForQuit(), 0);

    GameObject* bare = GameObject::Create("Bare");
    auto* silent = bare->AddComponent<OmbrixBookendSound>();
    // The missing clip is reported once the component has run a frame, so the log is read after
    // this step.
    loop.step();
    EXPECT_TRUE(log.contains("[OmbrixBookendSound] No clip assigned: no start / quit sound."));
    EXPECT_EQ(silent->PlayForQuit(), 0);
    EXPECT_EQ(bare->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(bare->AddComponent<OmbrixBookendSound>(), nullptr) << "one per object";
}

TEST_F(EditionTest, TheCrossIsRewiredOnceMadeClickableKeptVisibleAndLastAndItsSceneCallsStillRun) {
    // The builder runs inside StartSmall and fills these through its reference captures, so they
    // have to be declared out here to be usable once the scene stands.
    ui::Button* cross = nullptr;
    ListSelectionHelper* menu = nullptr;
    int sceneCalls = 0;
    StartSmall(1, [&](Scene&) {
        GameObject* cv = ui::CreateUIObject("Canvas");
        cv->AddComponent<ui::Canvas>();
        GameObject* menuGo = ui::CreateUIObject("Menu", cv->transform());
        // The menu stays inactive until its list and first item are set near the end of the
        // builder, so that it comes to life with both in place.
        menuGo->SetActive(false);
        GameObject* panel = ui::CreateUIObject("TabPanel", menuGo->transform());
        GameObject* strip = ui::CreateUIObject("TabList", menuGo->transform());
        GameObject* page = ui::CreateUIObject("Page", panel->transform());
        auto* tabButton = ui::CreateUIObject("ItemMain", strip->transform())->AddComponent<ui::Button>();
        auto* item = tabButton->gameObject()->AddComponent<TabItem>();
        item->button = tabButton;
        item->content = page;
        GameObject* crossGo = ui::CreateUIObject("ButtonHideMenu", strip->transform());
        auto* img = crossGo->AddComponent<ui::Image>();
        // A graphic that takes no raycasts cannot be hit by a pointer, so the cross starts out
        // unclickable and the helper has to repair it.
        img->raycastTarget = false;
        cross = crossGo->AddComponent<ui::Button>();
        cross->targetGraphic = img;
        // Stands for a call set up in the scene itself. The helper adds its own listener beside it
        // and must leave this one working.
        cross->onClick.AddPersistentListener(cross, "Count", std::function<void(Object*)>([&](Object*) { ++sceneCalls; }));
        // A sibling after the cross puts it at index 1 of 3, so the helper has to move it to index
        // 2; without this object it would be last already.
        ui::CreateUIObject("After", strip->transform());
        crossGo->SetActive(false);
        menu = menuGo->AddComponent<ListSelectionHelper>();
        menu->list = strip->transform();
        menu->initialActivatedItem = item;
        menuGo->SetActive(true);
    });
    loop.step(2);
    EXPECT_TRUE(cross->gameObject()->activeSelf());
    EXPECT_EQ(cross->transform()->GetSiblingIndex(), cross->transform()->parent()->childCount() - 1);
    EXPECT_TRUE(cross->targetGraphic->raycastTarget);
    EXPECT_EQ(cross->navigation.mode, ui::Selectable::Navigation::Mode::None);
    EXPECT_EQ(log.count("[OmbrixCloseCross] The cross had Raycast Target off; switched on at run time."), 1);
    EXPECT_EQ(log.count("[OmbrixCloseCross] The cross also has Inspector onClick calls; they still run."), 1);
    // The scene's persistent call is not part of this number, so 1 means that the helper attached
    // its listener exactly once.
    EXPECT_EQ(cross->onClick.runtimeListenerCount(), 1u);

    // Something else moves and hides it: the next frame puts it back.
    cross->transform()->SetSiblingIndex(0);
    cross->gameObject()->SetActive(false);
    loop.step();
    EXPECT_TRUE(cross->gameObject()->activeSelf());
    EXPECT_EQ(cross->transform()->GetSiblingIndex(), cross->transform()->parent()->childCount() - 1);

    cross->onClick.Invoke();
    EXPECT_TRUE(MenuTabHistory::IsCollapsed(menu));
    // One press reaches both listeners: the helper's folds the menu and the scene's adds one to
    // the counter.
    EXPECT_EQ(sceneCalls, 1);
    loop.step(2);
    // Position and visibility are restored in later frames, but the raycast repair must not be
    // logged again as those frames pass.
    EXPECT_EQ(log.count("Raycast Target off"), 1);
}

TEST_F(EditionTest, WithoutAMenuTheCrossWarnsOnceAndDoesNothing) {
    StartSmall(1);
    // Several frames run so that a warning repeated per frame would be counted five times or so
    // and fail the check for exactly one.
    loop.step(5);
    EXPECT_EQ(log.count("[OmbrixCloseCross] No ListSelectionHelper found: the menu close cross does nothing."), 1);
}

TEST_F(EditionTest, AClickOnATileThroughThePortraitCameraPlaysItsTourAndTheMenuAnswersTheMouse) {
    StartEdition();
    // At the fixture's 1/60 s per frame this is half a second of running before a tile is looked
    // for.
    loop.step(30);
    Camera* cam = Camera::main();
    auto* instruments = FindObjectOfType<museum::RizezOvorido::RizezOvoridoInstrumentsController>();
    ASSERT_TRUE(cam && instruments);
    // A point of the upper screen, above the menu, under which a flower or a cube lies.
    museum::RizezOvorido::RizezOvoridoClickTarget* target = nullptr;
    Vector2 at{};
    // Screen y grows upwards, so the search starts near the top of the 1000 pixels and stays above
    // 500, clear of the menu. Both loop conditions test target, so the first hit ends the whole
    // search.
    for (int y = 900; y > 500 && !target; y -= 7)
        for (int x = 100; x < 350 && !target; x += 7) {
            RaycastHit hit;
            // The ray reaches 50 units and passes over layer 2. The point is stored only when the
            // collider hit carries a click target, so target and at are set together.
            if (Physics::Raycast(cam->ScreenPointToRay(Vector2(x, y)), hit, 50, ~(1 << 2)) && hit.collider)
                if ((target = hit.collider->GetComponent<museum::RizezOvorido::RizezOvoridoClickTarget>())) at = {x, y};
        }
    ASSERT_NE(target, nullptr);
    namespace SI = engine::ScriptedInput;
    // Move, press and release are separated by frames, so the input code sees each as a change of
    // its own.
    SI::MouseMove(at);
    loop.step();
    SI::MouseDown(MouseButton::Left);
    loop.step();
    SI::MouseUp(MouseButton::Left);
    // The touch input clicks the tile at the release; its tour lights its path a frame later.
    loop.step(2);
    EXPECT_TRUE(instruments->HasLitPaths());

    // The cross folds the menu under the mouse too.
    auto* menu = FindObjectOfType<ListSelectionHelper>();
    RectTransform* cross = RectTransform::Of(ButtonNamed("ButtonHideMenu"));
    const auto corners = cross->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: x of 400 and 440 gives
    // 420. The result is used as a mouse position without any conversion.
    const Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    SI::MouseMove(middle);
    loop.step();
    SI::MouseDown(MouseButton::Left);
    loop.step();
    SI::MouseUp(MouseButton::Left);
    loop.step();
    // Unlike the tests that use Click, this one goes through the pointer, so it also fails if
    // something covers the cross or it takes no raycasts.
    EXPECT_TRUE(MenuTabHistory::IsCollapsed(menu));
}

// The room's panel is larger on the phone than its page: its groups stand in one column that a
// finger dragged up scrolls, the hidden ones (the hat's while the Penrose tiling shows) leaving
// no gap.
TEST_F(EditionTest, TheMainTabsGroupsStandInOneColumnThatAFingerScrolls) {
    StartEdition();
    loop.step(5);
    GameObject* page = GameObject::Find(museum::RizezOvorido::kTilingsTabName);
    ASSERT_TRUE(page);
    Transform* column = page->transform()->Find("MainScroll/Content");
    ASSERT_TRUE(column);
    GameObject* sound = column->Find("Sound")->gameObject();
    GameObject* perspective = column->Find("Perspective")->gameObject();
    // GetWorldCorners starts at the bottom left and goes clockwise, so index 1 is the top left
    // corner and index 0 the bottom left.
    auto top = [](GameObject* go) { return RectTransform::Of(go)->GetWorldCorners()[1].y; };
    auto bottom = [](GameObject* go) { return RectTransform::Of(go)->GetWorldCorners()[0].y; };
    EXPECT_FALSE(column->Find("HatView")->gameObject()->activeSelf()) << "the hat's group is hidden";
    // The spacing is 16 units on a width of 1000, which at 450 pixels gives 7.2, checked to within
    // one pixel. A hidden group that still held a place between these two would widen the gap well
    // past that.
    EXPECT_NEAR(bottom(perspective) - top(sound), 16 * Screen::width() / 1000.0f, 1) << "one spacing apart";
    const float before = top(sound);
    namespace SI = engine::ScriptedInput;
    // Left of the groups, where no slider takes the drag.
    const Vector2 from{4, 150};
    SI::TouchDown(1, from);
    loop.step();
    for (int i = 1; i <= 6; ++i) {
        // Each position is measured from the starting point, not from the previous one: the finger
        // goes from y 150 by steps of 20 to 270, 120 pixels in all.
        SI::TouchMove(1, from + Vector2(0, 20.0f * i));
        loop.step();
    }
    SI::TouchUp(1);
    loop.step(2);
    // Half of the finger's 120 pixels is enough to pass, which leaves room for movement used up
    // before the drag is recognised.
    EXPECT_GT(top(sound), before + 60) << "the column moved up with the finger";
}
