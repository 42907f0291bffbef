// The rain and the wind: the spawn interval and the spread they give in the museum and in
// the edition, what the readouts show, the buttons and bars, and the auto storm.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/ui/canvas.hpp"
#include "frame/panels/panel_kit.hpp"
#include "frame/records/vodavi.hpp"
#include "pi_fixture.hpp"
#include "rooms/others/pi/pi_room_stats.hpp"

using namespace engine;
using namespace museum;
using pitest::StageRoom;

namespace {

// What the room reports to the edition's statistics.
struct Reports : IPiRoomStats {
    std::vector<float> rain, wind;
    int digits = 0, ends = 0;
    // Registers itself as the one global recorder, so only one may live at a time. Tests declare
    // it before the room: it then hears what the manager reports during its start, and it is
    // destroyed after the room, which never sees a recorder that is gone.
    Reports() { PiRoomStats::recorder = this; }
    ~Reports() override { PiRoomStats::recorder = nullptr; }
    void RecordDigitPlayed() override { ++digits; }
    void RecordFunnelFull() override { ++ends; }
    void RecordRainValue(float v) override { rain.push_back(v); }
    void RecordWindValue(float v) override { wind.push_back(v); }
};

// The stage with the rain and wind controls as the museum's menu holds them: bars of 0 to
// 200 and 0 to the wind's maximum with labels, value texts, buttons and the status line;
// the rain bar bound to RainSliderChanged.
pitest::StageOptions WithControls(bool edition) {
    pitest::StageOptions o;
    // The stage builder calls this last, when the manager's other fields are set. The edition flag
    // is captured by value because the options outlive this function.
    o.extra = [edition](GameManagerPI& gm, pitest::Stage&) {
        GameObject* cv = ui::CreateUIObject("Controls");
        cv->AddComponent<ui::Canvas>();
        auto bar = [&](const char* name, float max, float value) {
            ui::Slider* s = panelkit::MakeSlider(name, cv->transform(), 0, 0, 200, 20);
            // The range is widened before the value goes in, so that 100 fits, and the value is
            // set silently so that building the stage raises no event.
            s->setMaxValue(max);
            s->SetValueWithoutNotify(value);
            auto* b = s->gameObject()->AddComponent<SliderProgressBar>();
            b->slider = s;
            b->valueText = panelkit::Label(std::string(name) + "Label", cv->transform(), 0, 0, 50, 20, "")->gameObject();
            return b;
        };
        gm.drizzonValueBar = bar("RainBar", 200, 100);
        // The ranges agree with WindMax(): 200 in the edition, 16 in the museum.
        gm.windValueBar = bar("WindBar", edition ? 200 : 16, 8);
        gm.drizzonSliderValueText = panelkit::Label("RainValue", cv->transform(), 0, 0, 50, 20, "");
        gm.windSliderValueText = panelkit::Label("WindValue", cv->transform(), 0, 0, 50, 20, "");
        gm.rainWindStatusText = panelkit::Label("Status", cv->transform(), 0, 0, 300, 20, "");
        gm.rainIncreaseButton = panelkit::MakeButton("RainPlus", cv->transform(), 0, 0, 20, 20, "+");
        gm.rainDecreaseButton = panelkit::MakeButton("RainMinus", cv->transform(), 0, 0, 20, 20, "-");
        gm.windIncreaseButton = panelkit::MakeButton("WindPlus", cv->transform(), 0, 0, 20, 20, "+");
        gm.windDecreaseButton = panelkit::MakeButton("WindMinus", cv->transform(), 0, 0, 20, 20, "-");
        // The capture refers to the component itself, not to the parameter, so it stays valid
        // after this function returns. The wind bar gets no listener here, though the edition's
        // test expects a move of that bar to set the wind.
        gm.drizzonValueBar->slider->onValueChanged.AddListener([&gm](float) { gm.RainSliderChanged(); });
    };
    return o;
}

// Reads the text the bar writes for itself, as distinct from the manager's own value texts.
std::string Label(const Ref<SliderProgressBar>& bar) { return bar->ValueText()->text; }

}  // namespace

TEST(PiRainWind, RainSetsTheSpawnIntervalAndWindTheSpreadInTheMuseumAndTheEdition) {
    // A stage without controls: the formulas must work with no bar or value text present.
    StageRoom room("settings");
    GameManagerPI& gm = *room.gm;
    struct Rain {
        float rain;
        float editionMin, editionMax, museumMin, museumMax;
    };
    // With x = rain / 200, the edition's interval has its centre at c = 4 - 3.8x and reaches x * c
    // / 2 to either side: rain 100 gives c = 2.1 and 0.525 either way, so 1.575 to 2.625. The
    // museum scales 3.2 and 9.6 by 1 - x, which would give 0 at full rain, so the ends are held at
    // 0.15 and 0.45.
    const Rain rains[] = {
        {0, 4, 4, 3.2f, 9.6f},
        {100, 1.575f, 2.625f, 1.6f, 4.8f},
        {180, 0.319f, 0.841f, 0.32f, 0.96f},
        {200, 0.1f, 0.3f, 0.15f, 0.45f},
        {47.3f, 4 - 3.8f * 0.2365f - 0.2365f * (4 - 3.8f * 0.2365f) / 2, 4 - 3.8f * 0.2365f + 0.2365f * (4 - 3.8f * 0.2365f) / 2,
         3.2f * (1 - 0.2365f), 9.6f * (1 - 0.2365f)},
        {-20, 4, 4, 3.2f, 9.6f},     // held at 0
        {250, 0.1f, 0.3f, 0.15f, 0.45f},   // held at 200
    };
    for (const Rain& r : rains)
        for (bool edition : {false, true}) {
            // Flipping the flag on a running manager lets one room test both sets of rules.
            gm._isApkScene = edition;
            gm.drizzonIntensity = r.rain;
            gm.UpdateRain();
            EXPECT_NEAR(gm.dtSpawnMin, edition ? r.editionMin : r.museumMin, 1e-3f) << r.rain << (edition ? " edition" : "");
            EXPECT_NEAR(gm.dtSpawnMax, edition ? r.editionMax : r.museumMax, 1e-3f) << r.rain << (edition ? " edition" : "");
            // UpdateRain also writes the held value back: -20 becomes 0 and 250 becomes 200.
            EXPECT_GE(gm.drizzonIntensity, 0);
            EXPECT_LE(gm.drizzonIntensity, 200);
        }

    struct Snap {
        float v;
        int edition, museum;
    };
    // Halves go to the even neighbour: of tens in the edition, of ones in the museum.
    const Snap snaps[] = {{25, 20, 25}, {35, 40, 35}, {45, 40, 45}, {47.3f, 50, 47}, {15, 20, 15}, {5, 0, 5},
                          {2.5f, 0, 2},  {3.5f, 0, 4}, {8, 10, 8},   {0, 0, 0},        {200, 200, 200}};
    // 25 is 2.5 tens and goes down to 20, while 35 is 3.5 tens and goes up to 40. Rounding halves
    // upward would give 30 for the first and fail.
    for (const Snap& s : snaps) {
        gm._isApkScene = true;
        EXPECT_EQ(gm.SnapDisplay(s.v), s.edition) << s.v;
        gm._isApkScene = false;
        EXPECT_EQ(gm.SnapDisplay(s.v), s.museum) << s.v;
    }

    struct Wind {
        float wind;
        const char* edition;
        float editionSpread;
        const char* museum;
        float museumSpread;
    };
    // The edition's spread is 0.12 times the wind, held at 24 from wind 200 on. It uses the exact
    // wind, not the one shown: 25 reads "20%" but spreads 3, not 2.4. The museum's spread is the
    // wind itself with no limit here, and neither text is limited, so 300 is shown as it is.
    const Wind winds[] = {{8, "10%", 0.96f, "8", 8}, {25, "20%", 3, "25", 25}, {200, "200%", 24, "200", 200},
                          {300, "300%", 24, "300", 300}, {0, "0%", 0, "0", 0}};
    for (const Wind& w : winds) {
        gm.spawnSpreadXZ = w.wind;
        gm._isApkScene = true;
        EXPECT_EQ(gm.WindDisplay(w.wind), w.edition);
        EXPECT_NEAR(gm.EffectiveSpread(), w.editionSpread, 1e-4f) << w.wind;
        EXPECT_EQ(gm.WindMax(), 200);
        gm._isApkScene = false;
        EXPECT_EQ(gm.WindDisplay(w.wind), w.museum);
        EXPECT_EQ(gm.EffectiveSpread(), w.museumSpread);
        EXPECT_EQ(gm.WindMax(), 16);
    }
}

TEST(PiRainWind, TheMuseumsButtonsStepAndStopAtTheEndsAndTheBarRunsBeforeTheReadout) {
    Reports reports;
    StageRoom room("museum-buttons", false, WithControls(false));
    GameManagerPI& gm = *room.gm;
    EXPECT_TRUE(reports.rain.empty()) << "no readout at the museum's start";
    // One press adds 20 to the starting 100 and moves the bar. The bar's event runs
    // RainSliderChanged, and then the button refreshes the readouts itself, which is why a single
    // press leaves two reports.
    gm.rainIncreaseButton->onClick.Invoke();
    EXPECT_EQ(gm.drizzonIntensity, 120);
    EXPECT_EQ(gm.drizzonValueBar->Value(), 120);
    // The bar's own event ran first and wrote the debug line; both report the rain.
    EXPECT_EQ(Vodavi::debAddTxt[14], "DRIZZON 120");
    EXPECT_EQ(reports.rain, (std::vector<float>{120, 120}));
    EXPECT_EQ(Label(gm.drizzonValueBar), "120%");
    EXPECT_TRUE(gm.drizzonValueBar->externalLabel());
    EXPECT_EQ(gm.drizzonSliderValueText->text, "120%");
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 120%   Wind 8");
    EXPECT_EQ(gm.statusText->text(), "Drizzon 120%");
    // Rain 120 is 0.6 of the full 200, which leaves 0.4 of the longest interval.
    EXPECT_NEAR(gm.dtSpawnMin, 3.2f * 0.4f, 1e-4f);
    // Four presses reach 200 and the other two must change nothing; on the way down ten reach 0
    // and two are spare.
    for (int i = 0; i < 6; ++i) gm.OnRainIncrease();
    EXPECT_EQ(gm.drizzonIntensity, 200);
    for (int i = 0; i < 12; ++i) gm.OnRainDecrease();
    EXPECT_EQ(gm.drizzonIntensity, 0);
    EXPECT_EQ(gm.drizzonValueBar->Value(), 0);
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 0%   Wind 8");

    // The museum's wind bar is only shown: its buttons step by one up to 16.
    gm.windIncreaseButton->onClick.Invoke();
    EXPECT_EQ(gm.spawnSpreadXZ, 9);
    EXPECT_EQ(gm.windValueBar->Value(), 9);
    // A single report, unlike the rain's two: moving the museum's wind bar triggers no handler.
    EXPECT_EQ(reports.wind, (std::vector<float>{9}));
    EXPECT_EQ(Label(gm.windValueBar), "9");
    EXPECT_EQ(gm.windSliderValueText->text, "9");
    // From 9, ten steps would give 19, so the last three meet the limit of 16.
    for (int i = 0; i < 10; ++i) gm.OnWindIncrease();
    EXPECT_EQ(gm.spawnSpreadXZ, 16);
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 0%   Wind 16");
    for (int i = 0; i < 20; ++i) gm.windDecreaseButton->onClick.Invoke();
    EXPECT_EQ(gm.spawnSpreadXZ, 0);
    // A drag of the rain bar sets the rain from its position.
    gm.drizzonValueBar->SetValue(47.3f);
    EXPECT_NEAR(gm.drizzonIntensity, 47.3f, 1e-4f);
    // The rain keeps the exact 47.3, while the report and the status line carry the whole number.
    EXPECT_EQ(reports.rain.back(), 47);
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 47%   Wind 0");
}

TEST(PiRainWind, TheEditionShowsItsFirstReadoutsAndItsWindBarSetsTheWindInTensOfPercent) {
    Reports reports;
    StageRoom room("edition-buttons", true, WithControls(true));
    GameManagerPI& gm = *room.gm;
    // Unlike the museum, the edition refreshes its readouts at the start, so one report of each
    // kind is there before any press.
    EXPECT_EQ(reports.rain, (std::vector<float>{100}));
    EXPECT_EQ(reports.wind, (std::vector<float>{8}));
    EXPECT_EQ(Label(gm.windValueBar), "10%");
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 100%   Wind 10%");
    EXPECT_EQ(gm._rainPctShown, 100);
    // The edition steps by 10, from 8 to 18. The report carries 18 although the label shows 20%.
    gm.OnWindIncrease();
    EXPECT_EQ(gm.spawnSpreadXZ, 18);
    // The bar's handler reported first, then the button.
    EXPECT_EQ(reports.wind, (std::vector<float>{8, 18, 18}));
    EXPECT_EQ(Label(gm.windValueBar), "20%");
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 100%   Wind 20%");
    // 18 plus 250 would be 268; the wind is held at 200, where the spread reaches its largest
    // value, 24.
    for (int i = 0; i < 25; ++i) gm.OnWindIncrease();
    EXPECT_EQ(gm.spawnSpreadXZ, 200);
    EXPECT_EQ(gm.EffectiveSpread(), 24);
    // Moving the bar alone, without a button, must set the wind and refresh its text.
    gm.windValueBar->SetValue(50);
    EXPECT_EQ(gm.spawnSpreadXZ, 50);
    EXPECT_EQ(gm.windSliderValueText->text, "50%");
    gm.OnRainDecrease();
    EXPECT_EQ(gm._rainPctShown, 80);
    EXPECT_EQ(gm.statusText->text(), "Drizzon 80%\nSpawned 0\nWaiting 0\nMissed 0");
}

TEST(PiRainWind, TheMuseumsStormJumpsOnceAndTheEditionsJumpsAgainAfterEachPeriod) {
    Reports reports;
    LogCapture log;
    StageRoom room("storm-museum", false, WithControls(false));
    GameManagerPI& gm = *room.gm;
    // Switching the storm on jumps at once, before any frame is stepped.
    gm.SetAutoStorm(true);
    EXPECT_TRUE(log.contains("[RandomWaves] SetAutoStorm(on=True) isApk=False"));
    EXPECT_EQ(log.count("[RandomWaves] JumpRain -> "), 1);
    EXPECT_EQ(log.count("[RandomWaves] JumpWind -> "), 1);
    EXPECT_GE(gm.drizzonIntensity, 40);
    EXPECT_LE(gm.drizzonIntensity, 180);
    EXPECT_GE(gm.spawnSpreadXZ, 40) << "may lie above the museum's 16 until a button holds it";
    // The storm's wind is at least 40, so this "increase" in fact lowers it: the button path
    // applies the museum's limit of 16.
    gm.OnWindIncrease();
    EXPECT_EQ(gm.spawnSpreadXZ, 16);
    room.loop.runFor(40);
    EXPECT_EQ(log.count("[RandomWaves] JumpRain -> "), 1);
}

TEST(PiRainWind, TheEditionsStormSetsBarsWithoutTheirEventsAndReportsTheSnappedValues) {
    Reports reports;
    LogCapture log;
    pitest::StageOptions o = WithControls(true);
    // Keeps a copy of the function that builds the controls, since the next statement replaces it;
    // the new one calls the copy first and then sets the storm.
    auto controls = o.extra;
    o.extra = [controls](GameManagerPI& gm, pitest::Stage& s) {
        controls(gm, s);
        // Equal ends leave the random draw no choice: every jump goes to 47.3 and the next follows
        // after 2 seconds.
        gm.stormValueMin = gm.stormValueMax = 47.3f;
        gm.stormCycleMin = gm.stormCycleMax = 2;
    };
    StageRoom room("storm-edition", true, o);
    GameManagerPI& gm = *room.gm;
    // Drops what the edition reported at its start (rain 100, wind 8) and blanks the debug line,
    // so that the checks below see the storm's work alone.
    reports.rain.clear();
    reports.wind.clear();
    Vodavi::debAddTxt[14] = "";
    gm.SetAutoStorm(true);
    EXPECT_TRUE(log.contains("[RandomWaves] SetAutoStorm(on=True) isApk=True"));
    EXPECT_TRUE(log.contains("[RandomWaves] JumpRain -> 47% (next in 2s)"));
    EXPECT_TRUE(log.contains("[RandomWaves] JumpWind -> 47 (next in 2s)"));
    EXPECT_EQ(Vodavi::debAddTxt[14], "") << "the bars moved without their events";
    // The one value 47.3 appears in three forms: the bar holds it exactly, the log prints 47, and
    // the labels and reports snap it to 50.
    EXPECT_NEAR(gm.drizzonValueBar->Value(), 47.3f, 1e-4f);
    EXPECT_EQ(Label(gm.drizzonValueBar), "50%");
    EXPECT_EQ(gm.drizzonSliderValueText->text, "50%");
    EXPECT_EQ(Label(gm.windValueBar), "50%");
    EXPECT_EQ(gm._rainPctShown, 50);
    EXPECT_EQ(reports.rain, (std::vector<float>{50}));
    EXPECT_EQ(reports.wind, (std::vector<float>{50}));
    EXPECT_EQ(gm.rainWindStatusText->text, "Rain 50%   Wind 50%");
    // The interval follows the exact rain: its centre is about 3.101, where the snapped 50 would
    // give 3.05.
    const float c = 4 - 3.8f * 0.2365f;
    EXPECT_NEAR((gm.dtSpawnMin + gm.dtSpawnMax) / 2, c, 1e-4f);
    // The extra 0.05 seconds, three frames, carry the run just past the 2-second mark; the next 2
    // seconds then end just past 4.
    room.loop.runFor(2.05);
    EXPECT_EQ(log.count("[RandomWaves] JumpRain -> "), 2);
    EXPECT_EQ(log.count("[RandomWaves] JumpWind -> "), 2);
    room.loop.runFor(2.0);
    EXPECT_EQ(log.count("[RandomWaves] JumpRain -> "), 3);
    gm.SetAutoStorm(false);
    EXPECT_TRUE(log.contains("[RandomWaves] SetAutoStorm(on=False) isApk=True"));
    // Five seconds would hold two more jumps if the storm were still running.
    room.loop.runFor(5);
    EXPECT_EQ(log.count("[RandomWaves] JumpRain -> "), 3);
}
