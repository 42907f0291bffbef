// The compass edition's shell: the narration button through a clip's life, the sky button, the
// title bar and the help tab's links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition_compass_fixture.hpp"
#include "editions/compass/quastel_top_title.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/base/json.hpp"
#include "engine/base/prefs.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/platform/share.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/kit/kit_widgets.hpp"
#include "engine/ui/scroll_rect.hpp"

using namespace quasteltest;

namespace {

std::shared_ptr<AudioClip> ShortClip(float seconds) {
    const int frames = static_cast<int>(seconds * kRate);
    auto clip = AudioClip::Create("Short", frames, 1, kRate);
    std::vector<float> data(static_cast<std::size_t>(frames), 0.25f);
    clip->SetData(data.data(), data.size(), 0);
    return clip;
}

}  // namespace

TEST(QuastelNarration, TheButtonFollowsTheClipThroughPlayPauseResumeAndItsNaturalEnd) {
    Edition e;
    QuastelCompassGUI* gui = Edition::gui();
    AudioSource* source = gui->narration();
    // Replaces the narration with half a second of sound, so that its natural end is reached
    // within a few dozen frames.
    source->clip = ShortClip(0.5f);
    e.press("Narration");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(gui->narrationLabel->text, "‖");
    // With the frame that the first press ran, the clip has played 11 steps, about 0.17 s, when
    // the next press pauses it; the check for more than 0.1 s relies on this.
    e.loop.step(10);
    e.press("Narration");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(gui->narrationLabel->text, "▶");
    const float pausedAt = source->time();
    EXPECT_GT(pausedAt, 0.1f);
    // A paused source also reports that it is not playing. These frames give the panel time to
    // mistake the pause for the end, which would make the next press restart the clip instead of
    // resuming it.
    e.loop.step(20);
    EXPECT_FALSE(gui->narrationEndedNaturally()) << "a pause is not an end";
    EXPECT_FLOAT_EQ(source->time(), pausedAt);
    e.press("Narration");
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GE(source->time(), pausedAt) << "a pause resumes where it stopped";
    EXPECT_EQ(gui->narrationLabel->text, "‖");
    // About twenty frames of sound remain, so the limit of 200 is reached only if the end is never
    // noticed.
    ASSERT_TRUE(e.loop.runUntil([&] { return gui->narrationEndedNaturally(); }, 200));
    EXPECT_EQ(gui->narrationLabel->text, "▶");
    e.press("Narration");
    EXPECT_TRUE(source->isPlaying());
    // The press runs a frame after its click, so the time is already a little above zero; the
    // bound allows for that and still rules out a resume near the end.
    EXPECT_LT(source->time(), 0.1f) << "after its end the clip starts from the beginning";
    EXPECT_FALSE(gui->narrationEndedNaturally());
    EXPECT_EQ(gui->narrationLabel->text, "‖");
}

TEST(QuastelSky, ThePressesAlternateThePhotoAndTheBlackSkyTheLabelNamingTheNextAndEachIsRecorded) {
    LogCapture log;
    Edition e;
    QuastelSkyToggle* sky = Edition::sky();
    ASSERT_NE(sky, nullptr);
    ASSERT_NE(sky->pyreneSky, nullptr) << "the panorama painted by the build";
    EXPECT_EQ(sky->pyreneSky->mainTexture()->width(), 2048);
    EXPECT_EQ(RenderSettings::skybox(), sky->pyreneSky);
    EXPECT_TRUE(log.contains("[QuastelSkyToggle] Sky → Dedova (rotating)"));
    EXPECT_EQ(sky->toggleLabel->text, "QuorvinSky");
    e.loop.runFor(1);
    // The expected angle comes from the whole clock, 0.4 for each second, and not from the moment
    // the sky was shown. The 0.02 allowed equals 0.05 s, about three frames.
    EXPECT_NEAR(sky->pyreneSky->GetFloat("_Rotation"), Time::time() * 0.4f, 0.02f) << "it turns while shown";
    // Kept from before the press, so the check further down can show that the flag was not already
    // set.
    const std::string pendingBefore = Prefs::GetString(Apk_Analytics::PREF_PENDING_SESSION, "");

    e.press("SkyToggle");
    EXPECT_EQ(RenderSettings::skybox(), sky->quorvinSky);
    EXPECT_EQ(sky->toggleLabel->text, "Dedova");
    EXPECT_TRUE(log.contains("[QuastelSkyToggle] Sky → QuorvinSky (black, static)"));
    // The empty object as default keeps the text parseable when nothing was stored, so a missing
    // record fails on the flag and not on the parsing.
    const auto pending = Json::Parse(Prefs::GetString(Apk_Analytics::PREF_PENDING_SESSION, "{}"));
    ASSERT_TRUE(pending.has_value());
    EXPECT_EQ(pending->value("sky_toggled", false), true) << "the press is recorded at once";
    EXPECT_EQ(pendingBefore.find("\"sky_toggled\":true"), std::string::npos);
    // Compared exactly after half a second: the black sky must not turn at all, while the photo
    // would have moved by 0.2.
    const float still = sky->quorvinSky->GetFloat("_Rotation");
    e.loop.runFor(0.5);
    EXPECT_EQ(sky->quorvinSky->GetFloat("_Rotation"), still);
    e.press("SkyToggle");
    EXPECT_EQ(RenderSettings::skybox(), sky->pyreneSky);
    EXPECT_EQ(sky->toggleLabel->text, "QuorvinSky");
}

TEST(QuastelSky, TheScenesOwnSkyStaysUntilTheFirstPressAndAMissingSkyChangesNothing) {
    LogCapture log;
    TestLoop loop{kDelta};
    QuastelSkyToggle* sky = nullptr;
    auto own = std::make_shared<Material>("Skybox/Procedural");
    loop.start({{"QuastelCompass", [&](Scene&) {
                     // The scene's sky is in place before the component exists, so the component
                     // finds it there when it starts.
                     RenderSettings::setSkybox(own);
                     sky = GameObject::Create("Sky")->AddComponent<QuastelSkyToggle>();
                     sky->startWithSceneSkybox = true;
                     // Only the photo is assigned. The black sky stays null, and it is the one the
                     // first press asks for.
                     sky->pyreneSky = MakeDedovaSky();
                 }}});
    loop.step();
    EXPECT_EQ(RenderSettings::skybox(), own);
    EXPECT_EQ(sky->current(), QuastelSkyToggle::SkyChoice::Scene);
    sky->Toggle();   // to the black sky, which is missing
    EXPECT_EQ(RenderSettings::skybox(), own);
    EXPECT_TRUE(log.contains("[QuastelSkyToggle] quorvinSky not assigned — sky unchanged."));
    // A press that finds no material does not advance the choice, so the next press tries the
    // black sky again instead of going on to the photo.
    EXPECT_EQ(sky->current(), QuastelSkyToggle::SkyChoice::Scene);
    sky->quorvinSky = MakeQuorvinSky();
    sky->Toggle();
    EXPECT_EQ(RenderSettings::skybox(), sky->quorvinSky) << "the first press shows the black sky";
}

TEST(QuastelTitle, WritesItsTwoLinesOrShowsTheLogoInTheirPlace) {
    Edition e;
    auto* title = FindObjectOfType<QuastelTopTitle>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->primaryTitle->text, "Kessamic Virtual Museum");
    EXPECT_EQ(title->subtitle->text, "Quorvin's Compass");
    EXPECT_FALSE(title->logoImage->gameObject()->activeSelf());
    // The swap switches whole objects on and off, so it is read from activeSelf and not from the
    // texts.
    title->SetLogoMode(true);
    EXPECT_TRUE(title->logoImage->gameObject()->activeSelf());
    EXPECT_FALSE(title->primaryTitle->gameObject()->activeSelf());
    EXPECT_FALSE(title->subtitle->gameObject()->activeSelf());
}

TEST(QuastelHelpTab, ItsLinksShipEmptyAndOpenNothingUntilTheyAreSet) {
    std::vector<std::string> opened;
    Url::SetRecorder([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    Edition e;
    e.press("TabHelp");
    Apk_HelpTabButtons* help = Edition::help();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->connectUrl.empty() && help->manualUrl.empty() && help->zelmUrl.empty());
    for (const char* b : {"Connect", "Manual", "MuseumSite"}) e.press(b);
    EXPECT_TRUE(opened.empty());
    // Set after the scene has started and the button has been pressed once: the link is read at
    // each press, not fixed when the button is bound.
    help->manualUrl = "https://example.org/manual";
    e.press("Manual");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/manual"});
    // The recorder holds a reference to the local list, so it must be removed before the test
    // returns; a later link would otherwise write to a vector that no longer exists.
    Url::SetRecorder({});
}

TEST(QuastelHelpTab, InTheTilingEditionOpeningTheTabReturnsToPageOneAndTheTopAndQuitGoesToItsDialog) {
    LogCapture log;
    TestLoop loop{kDelta};
    GameObject* tab = nullptr;
    ui::kit::Pagination* pages = nullptr;
    ui::RectTransform* content = nullptr;
    Apk_HelpTabButtons* help = nullptr;
    loop.start({{"OmbrixRizezOvorido", [&](Scene&) {
                     tab = ui::CreateUIObject("HelpTab");
                     // Added while the tab has no children yet, so the pages and the scroll view
                     // have to be looked up later than this call.
                     help = tab->AddComponent<Apk_HelpTabButtons>();
                     GameObject* book = ui::CreateUIObject("Pages", tab->transform());
                     for (int i = 0; i < 3; ++i) ui::CreateUIObject("Page" + std::to_string(i), book->transform());
                     pages = book->AddComponent<ui::kit::Pagination>();
                     pages->target = book->transform();
                     GameObject* view = ui::CreateUIObject("View", tab->transform());
                     auto* scroll = view->AddComponent<ui::ScrollRect>();
                     content = ui::RectTransform::Of(ui::CreateUIObject("Content", view->transform()));
                     scroll->content = content;
                     view->SetActive(false);   // inactive ones count
                 }}});
    loop.step();
    // Pages count from zero, so this is the last of the three. Page and scroll position are both
    // moved away from their start, or the return could not be seen.
    pages->SetCurrentPage(2);
    content->setAnchoredPosition({5, 300});
    // Switching the tab off and on again is what counts as opening it.
    tab->SetActive(false);
    tab->SetActive(true);
    loop.step();
    EXPECT_EQ(pages->currentPage(), 0);
    // Only the vertical offset goes back to 0; the horizontal 5 must survive.
    EXPECT_EQ(content->anchoredPosition(), Vector2(5, 0));
    // The capture covers the whole test, so this has to be checked before the pagination is
    // removed below, which brings the warning.
    EXPECT_FALSE(log.contains("No Pagination found"));
    help->OnQuit();   // the tiling edition's dialog decides; without one nothing happens
    // 200 steps are about 3.1 s, twice the 1.5 s that the compass edition's spin takes without
    // analytics, so a quit started by mistake would have shown by now.
    loop.step(200);
    EXPECT_FALSE(Application::quitRequested());
    EXPECT_FALSE(help->quitSpinning());
    // Destroyed at once and not at the end of the frame, so the next opening already finds no
    // pagination. The page objects stay; only the component goes.
    DestroyImmediate(pages);
    tab->SetActive(false);
    tab->SetActive(true);
    loop.step();
    EXPECT_TRUE(log.contains("[Apk_HelpTabButtons] No Pagination found: the Help tab does not return to page 1."));
}
