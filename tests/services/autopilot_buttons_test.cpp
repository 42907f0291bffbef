/*
 * Builds rate buttons, rate labels and redundancy rows in code, presses them inside a test loop
 * and reads the result back from image colours and label text. The rate widgets share one
 * AutopilotManager, so a press in one group has to reach the other groups and the label through
 * its change event. A redundancy row instead reads and writes a target component through
 * IRedundancyTarget and recolours when that target reports a change. The fixture points the
 * persistent data path at a temporary folder before a test body runs, because the rate is stored
 * there as JSON.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/ui/graphic.hpp"
#include "services/autopilot/autopilot_buttons.hpp"
#include "support/temp_folder.hpp"

using namespace engine;
using namespace engine::ui;
using namespace museum;
using Rate = AutopilotManager::AutopilotRate;

namespace {

// The tests compare colours for equality, so these three must stay identical to the colours the
// widgets paint.
const Color k_Active{0.2f, 0.6f, 1.0f, 1.0f};
const Color k_RateInactive{0.7f, 0.7f, 0.7f, 1.0f};
const Color k_RowInactive{0.4f, 0.4f, 0.4f, 1.0f};

// Passing false for withImage gives a button without an Image, to test that widgets cope with one.
// Such a button must not go to ColorOf, which dereferences the Image without a check.
Button* MakeButton(const std::string& name, bool withImage = true) {
    GameObject* go = GameObject::Create(name);
    if (withImage) go->AddComponent<engine::ui::Image>();
    return go->AddComponent<Button>();
}

Color ColorOf(Button* b) { return b->GetComponent<engine::ui::Image>()->color; }

// A room panel holding the redundancy limit, counting its change events.
class Panel : public Component, public IRedundancyTarget {
public:
    // Starts at 2 rather than 4, so that a later reading of 4 proves the row wrote its own
    // starting limit.
    int value = 2;
    int changes = 0;
    Event<> changed;
    int RedundancyMax() const override { return value; }
    // Stores the value before raising the event, so a listener that reads RedundancyMax gets the
    // new limit. Setting an equal value still counts and still notifies.
    void SetRedundancyMax(int v) override {
        value = v;
        ++changes;
        changed.invoke();
    }
    Event<>& OnRedundancyChanged() override { return changed; }
};

struct ButtonsFixture : ::testing::Test {
    TempFolder dir;
    TestLoop loop;
    void SetUp() override { Application::setPersistentDataPath(dir.path.string()); }
};

using RateButtons = ButtonsFixture;
using RedundancyButtons = ButtonsFixture;

struct RateRow {
    RateButtonGroup* group;
    // The fields are not in rate order: loop3 stands third but is rate 3, and bar2 stands last but
    // is rate 2. inOrder sorts them so that the index equals the rate.
    Button *loop1, *bar1, *loop3, *bar2;
    std::vector<Button*> inOrder() const { return {loop1, bar1, bar2, loop3}; }  // rates 0, 1, 2, 3
};

RateRow MakeRateRow(const std::string& prefix) {
    RateRow r{};
    r.loop1 = MakeButton(prefix + "1/loop");
    r.bar1 = MakeButton(prefix + "1/bar");
    r.loop3 = MakeButton(prefix + "3/loop");
    r.bar2 = MakeButton(prefix + "2/bar");
    GameObject* go = GameObject::Create(prefix + "Rates");
    go->SetActive(false);  // fields first, as a scene sets them
    r.group = go->AddComponent<RateButtonGroup>();
    r.group->btnOncePerLoop = r.loop1;
    r.group->btnOncePerBar = r.bar1;
    r.group->btnThreePerLoop = r.loop3;
    r.group->btnTwicePerBar = r.bar2;
    // Activation comes last so that the group wakes with its four buttons already assigned.
    go->SetActive(true);
    return r;
}

// Checks the three unlit buttons as well as the lit one, so two highlights at once also fail. For
// rate 2 the expected colours are inactive, inactive, active, inactive.
void ExpectHighlighted(const RateRow& row, int rate) {
    std::vector<Button*> b = row.inOrder();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ColorOf(b[static_cast<std::size_t>(i)]), i == rate ? k_Active : k_RateInactive) << i;
}

}  // namespace

TEST_F(RateButtons, GroupsAndLabelsShowAndSetTheSharedRate) {
    // Must be written before the row is built, since the manager reads the file when it is
    // created.
    WriteText(dir / "AutopilotSettings.json", R"({"rate": 2})");
    loop.start({{"Room", [](Scene&) {}}});
    RateRow a = MakeRateRow("A ");
    ExpectHighlighted(a, 2);  // TwicePerBar lights btnTwicePerBar, the fourth field

    GameObject* labelGo = GameObject::Create("Label");
    labelGo->SetActive(false);
    auto* text = labelGo->AddComponent<Text>();
    auto* display = labelGo->AddComponent<RateDisplay>();
    display->txtRate = text;
    labelGo->SetActive(true);
    // No rate has changed yet, so the label must have taken its text from the current rate on
    // being enabled.
    EXPECT_EQ(text->text, "2/bar");

    // A second panel (another room's) sets the rate: every enabled group and label follows.
    RateRow b = MakeRateRow("B ");
    // The press sets rate 3 on the shared manager, which saves it and notifies both groups and the
    // label before Press returns. No loop step is needed in between.
    b.loop3->Press();
    EXPECT_EQ(AutopilotManager::Instance()->ActiveRate(), Rate::ThreePerLoop);
    EXPECT_NE(ReadText(dir / "AutopilotSettings.json").find("\"rate\": 3"), std::string::npos);
    ExpectHighlighted(a, 3);
    ExpectHighlighted(b, 3);
    EXPECT_EQ(text->text, "3/loop");
    a.bar1->Press();
    ExpectHighlighted(b, 1);
    EXPECT_EQ(text->text, "1/bar");

    // A disabled group and label stop following.
    a.group->gameObject()->SetActive(false);
    labelGo->SetActive(false);
    b.loop1->Press();
    // The shared rate is now 0, but the disabled group keeps the colours of rate 1, the last one
    // it heard.
    ExpectHighlighted(a, 1);
    EXPECT_EQ(text->text, "1/bar");
    // Enabling reads the current rate again, so the label catches up on the change it missed.
    labelGo->SetActive(true);
    EXPECT_EQ(text->text, "1/loop");
}

TEST_F(RateButtons, DisablingRemovesEveryCodeListenerButKeepsTheScenes) {
    loop.start({{"Room", [](Scene&) {}}});
    RateRow row = MakeRateRow("");
    int other = 0;
    row.bar2->onClick.AddListener([&] { ++other; });  // another component's, added by code
    Panel* scenePanel = GameObject::Create("ScenePanel")->AddComponent<Panel>();
    // Stands for a listener stored in the scene. It passes a fixed 1, so the panel's change count
    // tells how many presses reached it.
    row.bar2->onClick.AddPersistentListener(scenePanel, "SetRedundancyMax", [](Object* o) {
        static_cast<Panel*>(o)->SetRedundancyMax(1);
    });
    row.bar2->Press();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(scenePanel->changes, 1);

    row.group->setEnabled(false);
    // The count includes the test's own lambda, so a zero shows that disabling empties the whole
    // runtime list and not just the group's handler.
    EXPECT_EQ(row.bar2->onClick.runtimeListenerCount(), 0u);
    EXPECT_EQ(row.bar2->onClick.GetPersistentEventCount(), 1);
    row.bar2->Press();
    EXPECT_EQ(other, 1);
    EXPECT_EQ(scenePanel->changes, 2);
    EXPECT_EQ(AutopilotManager::Instance()->ActiveRate(), Rate::TwicePerBar);  // from the first press only

    // Enabled again: one handler per button, not two.
    row.group->setEnabled(true);
    EXPECT_EQ(row.loop1->onClick.runtimeListenerCount(), 1u);
}

// ToLabel is static and needs no manager or loop. The values 4 and -1 lie just outside the range
// on either side and both give a question mark.
TEST(RateLabels, EveryRateAndTheRest) {
    struct Case { int rate; const char* label; };
    for (Case c : {Case{0, "1/loop"}, Case{1, "1/bar"}, Case{2, "2/bar"}, Case{3, "3/loop"}, Case{4, "?"}, Case{-1, "?"}})
        EXPECT_EQ(RateDisplay::ToLabel(static_cast<Rate>(c.rate)), c.label);
}

TEST_F(RateButtons, MissingButtonsAndImagesAreSkipped) {
    loop.start({{"Room", [](Scene&) {}}});
    Button* plain = MakeButton("No image", false);
    GameObject* go = GameObject::Create("Rates");
    go->SetActive(false);
    auto* group = go->AddComponent<RateButtonGroup>();
    group->btnOncePerBar = plain;  // the other three are missing
    go->SetActive(true);
    plain->Press();
    EXPECT_EQ(AutopilotManager::Instance()->ActiveRate(), Rate::OncePerBar);
    // Rate 7 matches no button, three button fields are null and the fourth button has no image.
    // There is nothing to compare here: the call only has to return without crashing.
    group->Refresh(static_cast<Rate>(7));
}

TEST_F(RedundancyButtons, RowStartsWithoutLimitAndFollowsTheTarget) {
    std::vector<Button*> row;
    Panel* panel = nullptr;
    RedundancyFilterButtonGroup* group = nullptr;
    loop.start({{"Room", [&](Scene&) {
        panel = GameObject::Create("Panel")->AddComponent<Panel>();
        // The row is already active while its target and buttons are being filled in, so it can
        // only use them after this callback. That is why the test takes one step before looking.
        group = GameObject::Create("Row")->AddComponent<RedundancyFilterButtonGroup>();
        for (int i = 0; i < 5; ++i) {
            row.push_back(MakeButton("R" + std::to_string(i)));
            group->buttons.push_back(row.back());
        }
        group->target = panel;
    }}});
    loop.step();
    // Returns the index of the lit button if exactly one is lit. Otherwise it returns a value no
    // index can have: -10 for none, -12 for two.
    auto highlighted = [&] {
        int lit = -1, count = 0;
        for (int i = 0; i < 5; ++i)
            if (ColorOf(row[static_cast<std::size_t>(i)]) == k_Active) lit = i, ++count;
            else EXPECT_EQ(ColorOf(row[static_cast<std::size_t>(i)]), k_RowInactive);
        return count == 1 ? lit : -(count + 10);
    };
    EXPECT_EQ(panel->value, 4);  // the scene starts with no limit
    EXPECT_EQ(highlighted(), 4);
    // The press writes 0 to the panel, and the panel's change event then moves the highlight.
    row[0]->Press();
    EXPECT_EQ(panel->value, 0);
    EXPECT_EQ(highlighted(), 0);
    panel->SetRedundancyMax(3);  // the panel's own code, as when chord filters come on
    EXPECT_EQ(highlighted(), 3);
    panel->SetRedundancyMax(9);  // out of the row's range: nothing lit
    EXPECT_EQ(highlighted(), -10);
    row[2]->Press();
    EXPECT_EQ(highlighted(), 2);
}

TEST_F(RedundancyButtons, WithoutAUsableTargetClicksLeaveButtonFourLit) {
    LogCapture cap;
    std::vector<Button*> row;
    loop.start({{"Room", [&](Scene&) {
        auto* notATarget = GameObject::Create("Speaker")->AddComponent<Text>();
        auto* withWrong = GameObject::Create("Row")->AddComponent<RedundancyFilterButtonGroup>();
        auto* withNone = GameObject::Create("Row2")->AddComponent<RedundancyFilterButtonGroup>();
        for (int i = 0; i < 5; ++i) {
            row.push_back(MakeButton("R" + std::to_string(i)));
            withWrong->buttons.push_back(row.back());
        }
        withWrong->target = notATarget;
        // This row has no target and a single button, so it has no button 4 to light. It must stay
        // silent too, as the warning list has to match exactly.
        withNone->buttons.push_back(MakeButton("Lone"));
    }}});
    loop.step();
    EXPECT_EQ(cap.messages(LogType::Warning),
              (std::vector<std::string>{"[RedundancyFilterButtonGroup] Speaker does not implement IRedundancyTarget"}));
    // With no target to hold a limit, a click cannot change it, so the highlight stays on the
    // no-limit button whichever one is pressed.
    for (int click : {0, 3}) {
        row[static_cast<std::size_t>(click)]->Press();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(ColorOf(row[static_cast<std::size_t>(i)]), i == 4 ? k_Active : k_RowInactive);
    }
}
