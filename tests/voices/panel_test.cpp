// The Voices room's manager and panel in the room as built.
#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/voices/game_manager_voices.hpp"
#include "voices_fixture.hpp"

using namespace engine;
using namespace museum;
using voicestest::V;

namespace {

// Opens the whole room through the shared fixture and checks that GameManagerVoices keeps its
// panel in line with the record V. The tests change V directly or by click names, or press the
// manager's own buttons, and then read the objects, labels and colours that the manager holds.
// Build has to come first in a test, since gm is null until then, and its edit argument lets a
// test alter the scene.
class VoicesPanel : public voicestest::Room {
protected:
    void Build(SceneBuilder edit = nullptr) {
        Open(AudioOutput::NullStepped, std::move(edit));
        gm = FindObjectOfType<GameManagerVoices>();
        ASSERT_TRUE(gm);
    }
    // Reads the object's own switch, not its parents', and counts a missing reference as not
    // shown.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    GameManagerVoices* gm = nullptr;
};

}  // namespace

TEST_F(VoicesPanel, SectionsAndButtonsFollowTheFamilyAndTheVoiceCount) {
    Build();
    // Only the family is set; the room itself brings nVoices from its earlier value to 2 during
    // the step.
    V::nDim = 2;
    loop.step();
    EXPECT_EQ(V::nVoices, 2);
    EXPECT_TRUE(Shown(gm->button2V));
    EXPECT_FALSE(Shown(gm->button3V));
    EXPECT_FALSE(Shown(gm->button4V));
    EXPECT_TRUE(Shown(gm->panel2D));
    EXPECT_FALSE(Shown(gm->panel3D));

    // The 7 chooses the tipis, which are family 0 with ostrelTipi set, so the tipi sections show
    // in place of the plain ones.
    V::KeyClicked("SetGeoMode71");
    V::KeyClicked("V3On");
    loop.step(2);
    EXPECT_EQ(V::nDim, 0);
    EXPECT_TRUE(V::ostrelTipi);
    EXPECT_EQ(V::nVoices, 3);
    EXPECT_FALSE(Shown(gm->tipi1D));
    EXPECT_FALSE(Shown(gm->tipi2D));
    EXPECT_TRUE(Shown(gm->tipi3D));
    EXPECT_FALSE(Shown(gm->tipi4D));
    EXPECT_TRUE(Shown(gm->tipiGui));
}

TEST_F(VoicesPanel, SettingTheRedundancyLimitToItsOwnValueStillRaisesTheEvent) {
    Build();
    int raised = 0;
    gm->OnRedundancyChanged().add([&] { ++raised; });
    gm->SetRedundancyMax(gm->RedundancyMax());
    EXPECT_EQ(raised, 1);
}

TEST_F(VoicesPanel, AlternateTurnsTheLabelAndTintsOnlyTheNormalColours) {
    Build();
    // A copy, so the click cannot change the colours it is compared with.
    const ui::ColorBlock before = gm->btnSelectionAlternate->colors;
    gm->btnSelectionAlternate->onClick.Invoke();
    loop.step();
    EXPECT_EQ(gm->txtSelectionMode->text, "Alternate");
    EXPECT_EQ(gm->btnSelectionAlternate->colors.normalColor, GameManagerVoices::k_Active);
    EXPECT_EQ(gm->btnSelectionRandom->colors.normalColor, GameManagerVoices::k_Inactive);
    EXPECT_EQ(gm->btnSelectionAlternate->colors.pressedColor, before.pressedColor);
    gm->btnSelectionRandom->onClick.Invoke();
    // No step lies between the click and this check: the label and tint change within Invoke
    // itself.
    EXPECT_EQ(gm->txtSelectionMode->text, "Random");
    EXPECT_EQ(gm->btnSelectionRandom->colors.normalColor, GameManagerVoices::k_Active);
}

TEST_F(VoicesPanel, OnlyOnTheDesktopThePanelFollowsTheTabNameAndShowsTheModel) {
    Build();
    V::KeyClicked("ItemView");
    loop.step();
    ASSERT_TRUE(gm->theGUI->SelectedTabObject());
    EXPECT_EQ(gm->theGUI->SelectedTabObject()->name(), "ItemView");
    EXPECT_EQ(gm->textModel->text, V::modelName);

    // With pcMode off, the tab and the model text must stay as they were although the record
    // changes and two frames pass.
    V::pcMode = false;
    V::KeyClicked("ItemSound");
    V::modelName = "Elsewhere";
    loop.step(2);
    EXPECT_EQ(gm->theGUI->SelectedTabObject()->name(), "ItemView");
    EXPECT_NE(gm->textModel->text, "Elsewhere");
}

TEST_F(VoicesPanel, ASceneWithoutOneSectionLogsOneErrorAndTheRestRefreshes) {
    // Set up before Build, because the missing reference is reported while the room opens.
    LogCapture log;
    Build([](Scene&) {
        if (GameObject* g = GameObject::FindIncludingInactive("Voice3")) DestroyImmediate(g);
    });
    EXPECT_EQ(log.count("[GameManagerVoices] Missing scene references: panel3D"), 1);
    V::nDim = 3;
    loop.step(3);
    EXPECT_TRUE(Shown(gm->panel2D));
    EXPECT_EQ(gm->textScale->text, V::scaleName[V::scaleMode]);
    // Still one error after three more frames, so the missing section is not reported again on
    // each refresh.
    EXPECT_EQ(log.messages(LogType::Error).size(), 1u);
}
