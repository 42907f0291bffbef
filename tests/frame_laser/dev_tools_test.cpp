// The developer helpers: the debug text, the scene switcher of the developer tab, the
// delayed load of a test run and the build labels.
#include <gtest/gtest.h>

#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/test_loop.hpp"
#include "engine/ui/text.hpp"
#include "frame/dev/dev_tools.hpp"
#include "frame/records/vodavi.hpp"

using namespace engine;
using namespace museum;

TEST(DevTools, FrameRateIsRaisedToTensAndBlankLinesAreLeftOut) {
    // 58 frames per second go up to 60 and 61 go up to 70, so the value is raised to the next ten
    // and not rounded to the nearest.
    EXPECT_EQ(DebugTextScript::RoundedFps(1.0f / 58), 60);
    EXPECT_EQ(DebugTextScript::RoundedFps(1.0f / 61), 70);
    EXPECT_EQ(DebugTextScript::RoundedFps(0.0f), 0) << "no frame time: no division by zero";

    TestLoop loop;
    ui::Text* label = nullptr;
    loop.start({{"Hall", [&](Scene&) {
                     GameObject* go = GameObject::Create("Debug");
                     label = go->AddComponent<ui::Text>();
                     go->AddComponent<DebugTextScript>()->debugText = label;
                 }}});
    // The text slots are shared static state, so all of them are emptied before three are filled.
    Vodavi::debAddTxt.fill("");
    Vodavi::debAddTxt[3] = "three";
    Vodavi::debAddTxt[7] = " ";
    Vodavi::debAddTxt[20] = "twenty";
    Vodavi::showDebug = true;
    loop.step();
    const std::string& s = label->text;
    EXPECT_EQ(s.rfind("**DEBUG ** : ->Small Menu to Exit \n\nHall - FPS: 60 - \nTime: 0", 0), 0u) << s;
    // Slot 7 holds a single space and must count as blank: "three" is followed directly by
    // "twenty", with no empty line between them.
    EXPECT_NE(s.find("\n\nthree\ntwenty\nSpeed min 6 < 0 / AccMax3 "), std::string::npos) << s;

    // Switching off needs one more frame, since the component writes its label during the step.
    Vodavi::showDebug = false;
    loop.step();
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(label->enabled()) << "switched off: empty, not hidden";
}

TEST(DevTools, DevTabPreviewsThenLoadsOnTheSecondPress) {
    LogCapture cap;
    TestLoop loop;
    DevTabController* tab = nullptr;
    ui::Text* label = nullptr;
    auto none = [](Scene&) {};
    loop.start({{"Hub", [&](Scene&) {
                     GameObject* go = GameObject::Create("DevTab");
                     label = GameObject::Create("Name", go->transform())->AddComponent<ui::Text>();
                     tab = go->AddComponent<DevTabController>();
                     tab->scnNameText = label;
                 }},
                {"Voices", none},
                {"Tonnetz", none}});
    // The label shows its starting prompt after the first frame, before any scene has been
    // selected.
    loop.step();
    EXPECT_EQ(label->text, "Goto Scene");
    tab->SelectScene(1);
    EXPECT_EQ(label->text, "Voices");
    // Another index replaces the preview and does not count as the second press. Only a repeat of
    // the same index confirms.
    tab->SelectScene(2);
    EXPECT_EQ(label->text, "Tonnetz");
    // A requested load is carried out during a step, so without this one the check for "loads
    // nothing" would prove little.
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0) << "a preview loads nothing";
    EXPECT_TRUE(cap.contains("[DevTabController] SelectScene(2) — preview: Tonnetz"));
    // There are three scenes, 0 to 2, so 9 is out of range and resets the selection to -1.
    // GoToScene then has nothing to load.
    tab->SelectScene(9);
    EXPECT_EQ(label->text, "NoScene");
    EXPECT_EQ(tab->_selectedIndex, -1);
    tab->GoToScene();
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    // The reset made the earlier preview of scene 2 void, so two presses are needed again: the
    // first previews, the second loads.
    tab->SelectScene(2);
    tab->SelectScene(2);
    EXPECT_TRUE(cap.contains("[DevTabController] SelectScene(2) — confirmed, loading"));
    loop.step();
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Tonnetz");
}

TEST(DevTools, DelayedLoadInTheTargetSceneLogsOnceAndStays) {
    LogCapture cap;
    TestLoop loop(0.1f);
    // The last argument starts the loop in scene 1, which is also the target of the delayed load.
    loop.start({{"A", [](Scene&) {}}, {"B", [](Scene&) {
                                           auto* f = GameObject::Create("Force")->AddComponent<ForceGame>();
                                           f->autoLoadScene = true;
                                           f->loadDelay = 0.3f;
                                           f->targetSceneIndex = 1;
                                       }}},
               1);
    // One second is ten frames of 0.1 s, well past the delay of 0.3 s. A load that repeated itself
    // would raise the message count above 1.
    loop.runFor(1.0);
    EXPECT_EQ(cap.count("ForceGame: Loading scene 1"), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    // Nothing may be left waiting, or the scene would be loaded again in the next frame.
    EXPECT_FALSE(SceneManager::loadPending());
}

TEST(DevTools, BuildLabelsShowTheBuildsInfo) {
    TestLoop loop;
    ui::Text *product = nullptr, *date = nullptr;
    loop.start({{"S", [&](Scene&) {
                     auto* b = GameObject::Create("About")->AddComponent<BuildTimeDisplay>();
                     product = GameObject::Create("P")->AddComponent<ui::Text>();
                     date = GameObject::Create("D")->AddComponent<ui::Text>();
                     // The labels are assigned after the component was added, so the texts are
                     // checked only after a frame has run.
                     b->labelProduct = product;
                     b->labelBuildDate = date;
                 }}});
    loop.step();
    EXPECT_EQ(product->text, Application::productName());
    // The rest of the label varies with the build, so just its beginning is compared.
    EXPECT_EQ(date->text.rfind("Build ", 0), 0u) << date->text;
}
