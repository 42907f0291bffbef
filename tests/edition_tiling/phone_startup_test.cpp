// The tiling edition's start on a phone: portrait, the quality level by name, the render line,
// the grayed headset-only controls with the "VR Only" label, and the work player's spatial mode.
#include "edition_tiling/edition_tiling_fixture.hpp"

#include "editions/tiling/ombrix_phone_startup.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/rich_text.hpp"
#include "engine/ui/text.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"

using namespace tilingedition;
using museum::RizezOvorido::RizezOvoridoWorkPlayer;
using museum::RizezOvorido::SpatialMode;

namespace {

// The object stays inactive until the quality name is set, because the startup reads the name when
// it starts; added to an active object, it could run with the default.
OmbrixPhoneStartup* PlaceStartup(const std::string& quality) {
    GameObject* go = GameObject::Create("Startup " + quality);
    go->SetActive(false);
    auto* s = go->AddComponent<OmbrixPhoneStartup>();
    s->phoneQualityLevelName = quality;
    go->SetActive(true);
    return s;
}

}  // namespace

TEST_F(EditionTest, QualityNamesInAnyCaseSelectTheirLevelAndAnUnknownOrBlankNameKeepsIt) {
    StartSmall(1);
    struct Case {
        const char* name;
        // The level set before the startup runs, and the level expected after it.
        int from, level;
        bool warned;
    };
    // The known names start from a different level, so a startup that did nothing would fail:
    // "high" must go from 0 to 2. "Ultra" keeps level 1 with a warning, while blank and empty
    // names keep the level silently.
    for (Case c : {Case{"high", 0, 2, false}, Case{"mEdIuM", 2, 1, false}, Case{"LOW", 1, 0, false},
                   Case{"Ultra", 1, 1, true}, Case{"   ", 2, 2, false}, Case{"", 0, 0, false}}) {
        QualitySettings::setQualityLevel(c.from);
        log.clear();
        // The startups of earlier rounds remain in the scene, and the count below also shows that
        // they do not write their line again.
        PlaceStartup(c.name);
        loop.step();
        EXPECT_EQ(QualitySettings::qualityLevel(), c.level) << c.name;
        EXPECT_EQ(log.contains(std::string("[OmbrixPhoneStartup] Quality level '") + c.name +
                               "' does not exist: level kept."),
                  c.warned)
            << c.name;
        // The render line begins with "Quality '" and the warning with "Quality level '", so the
        // warning for "Ultra" does not add to this count.
        EXPECT_EQ(log.count("[OmbrixPhoneStartup] Quality '"), 1) << "the render line, once";
    }
}

TEST_F(EditionTest, StartGraysTheHeadsetControlsLabelsFullThreeDAndSetsTheWorkPlayersSpatialMode) {
    // Begins in landscape with a landscape rotation allowed, so portrait and the cleared flag can
    // only be the startup's doing.
    Screen::setAutorotateToLandscapeLeft(true);
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    ui::Button* full3D = nullptr;
    ui::Text* label = nullptr;
    GameObject* panel = nullptr;
    RizezOvoridoWorkPlayer* work = nullptr;
    OmbrixPhoneStartup* startup = nullptr;
    StartSmall(1, [&](Scene&) {
        GameObject* cv = ui::CreateUIObject("Canvas");
        cv->AddComponent<ui::Canvas>();
        full3D = ui::CreateUIObject("Full3D", cv->transform())->AddComponent<ui::Button>();
        GameObject* caption = ui::CreateUIObject("Caption", full3D->transform());
        label = caption->AddComponent<ui::Text>();
        label->text = "Full 3D";
        caption->SetActive(false);   // an inactive label still gets the text
        panel = ui::CreateUIObject("HeadsetPanel", cv->transform());
        ui::CreateUIObject("Slider", panel->transform())->AddComponent<ui::Slider>();
        work = GameObject::Create("Work")->AddComponent<RizezOvoridoWorkPlayer>();
        GameObject* go = GameObject::Create("OmbrixPhoneStartup");
        go->SetActive(false);
        startup = go->AddComponent<OmbrixPhoneStartup>();
        startup->full3DButton = full3D;
        // The null entry stands for an empty slot in the list and must be passed over.
        startup->extraControlsToGray = {panel, nullptr};
        go->SetActive(true);
    });
    loop.step();
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    // Every direction but upright portrait has to be off, or turning the phone could still rotate
    // the screen.
    EXPECT_FALSE(Screen::autorotateToLandscapeLeft());
    EXPECT_FALSE(Screen::autorotateToLandscapeRight());
    EXPECT_FALSE(Screen::autorotateToPortraitUpsideDown());
    EXPECT_TRUE(Screen::autorotateToPortrait());

    EXPECT_EQ(label->text, "VR Only");
    EXPECT_FALSE(full3D->interactable());
    // The scene above adds no CanvasGroup of its own, so finding one here shows that the startup
    // put it there to dim the button and block input.
    auto* group = full3D->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->interactable);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    auto* panelGroup = panel->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(panelGroup, nullptr);
    EXPECT_FLOAT_EQ(panelGroup->alpha, 0.5f);
    // The slider itself is not in the list; it becomes unusable through the group on its parent,
    // which IsInteractable takes into account.
    EXPECT_FALSE(panel->GetComponentInChildren<ui::Slider>()->IsInteractable()) << "children gray with their panel";

    EXPECT_EQ(work->spatialMode, SpatialMode::StereoMix);
    // The expected texts stop at an opening quote, so the names of the pipeline and the skybox may
    // differ without breaking the test.
    EXPECT_EQ(log.count("[OmbrixPhoneStartup] Quality 'High' (level 2), render pipeline '"), 1);
    EXPECT_TRUE(log.contains("screen 450x1000 @ 96 dpi, orientation Portrait, skybox '"));
    // This small scene has no main GUI, so the graying is limited to the button and the panel
    // wired above.
    EXPECT_TRUE(log.contains("[OmbrixPhoneStartup] No RizezOvoridoMainGUI found — only the fields wired here are grayed."));
    EXPECT_FALSE(log.contains("spatial mode not set"));
}

TEST_F(EditionTest, AWiredLabelTakesTheTextAndAMissingWorkPlayerIsOnlyWarned) {
    ui::RichText* rich = nullptr;
    ui::Text* other = nullptr;
    StartSmall(1, [&](Scene&) {
        rich = ui::CreateUIObject("Rich")->AddComponent<ui::RichText>();
        ui::Button* b = ui::CreateUIObject("Full3D")->AddComponent<ui::Button>();
        other = ui::CreateUIObject("Caption", b->transform())->AddComponent<ui::Text>();
        GameObject* go = GameObject::Create("OmbrixPhoneStartup");
        go->SetActive(false);
        auto* s = go->AddComponent<OmbrixPhoneStartup>();
        s->full3DButton = b;
        // With a label wired, the search for a text under the button, which the previous test
        // relies on, must not happen: the caption stays empty.
        s->full3DLabel = rich;
        s->vrOnlyText = "Headset";
        go->SetActive(true);
    });
    loop.step();
    EXPECT_EQ(rich->text, "Headset");
    EXPECT_EQ(other->text, "") << "only the wired label";
    // The missing player costs only a warning; the label above was still set.
    EXPECT_TRUE(log.contains("[OmbrixPhoneStartup] No RizezOvoridoWorkPlayer found — spatial mode not set."));
}

TEST_F(EditionTest, OutsideTheEditionsSceneTheStartupChangesNothing) {
    // Level 1 differs from the level 2 that "High" stands for, so a startup that acted here would
    // be noticed.
    QualitySettings::setQualityLevel(1);
    StartSmall(0, nullptr, [](Scene&) { PlaceStartup("High"); });
    loop.step();
    EXPECT_EQ(QualitySettings::qualityLevel(), 1);
    // Portrait is what the startup would set, so any other orientation shows that it left the
    // screen alone.
    EXPECT_NE(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_FALSE(log.contains("[OmbrixPhoneStartup]"));
}
