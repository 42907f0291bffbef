#include "rooms/others/pi/pi_panel.hpp"

#include <array>
#include <functional>

#include "engine/ui/rect_transform.hpp"
#include "frame/panels/panel_kit.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"

namespace museum {

using namespace engine;
using namespace engine::ui;
using namespace museum::panelkit;

namespace {

constexpr float kCaptionW = 110;

// A click that reaches the manager only while it lives.
void OnClick(Button* b, GameManagerPI& gm, std::function<void(GameManagerPI&)> f) {
    b->onClick.AddListener([self = Ref<GameManagerPI>(&gm), f = std::move(f)] {
        if (GameManagerPI* m = self.get()) f(*m);
    });
}

// Caption, minus, bar, plus and value text on one row of the rain and wind box.
struct BarRow {
    Ref<SliderProgressBar> bar;
    Button* minus = nullptr;
    Button* plus = nullptr;
    Text* value = nullptr;
};

BarRow MakeBarRow(const std::string& name, Transform* parent, float y, float min, float max, float value) {
    BarRow row;
    Label(name + " Caption", parent, 20, y, kCaptionW, 44, name, 22);
    row.minus = MakeButton(name + "Minus", parent, 130, y + 2, 50, 40, "-", 26);
    Slider* s = MakeSlider(name + "Bar", parent, 195, y + 12, 520, 20);
    s->setMinValue(min);
    s->setMaxValue(max);
    s->SetValueWithoutNotify(value);
    auto* bar = s->gameObject()->AddComponent<SliderProgressBar>();
    bar->slider = s;
    row.bar = bar;
    row.plus = MakeButton(name + "Plus", parent, 730, y + 2, 50, 40, "+", 26);
    row.value = Label(name + " Value", parent, 800, y, 150, 44, "", 22);
    return row;
}

}  // namespace

void BuildPiPanel(RoomMenu& menu, GameManagerPI& gm) {
    GameObject* pageGo = AddMenuTab(menu, "Pi", "PiTab");
    Transform* page = pageGo->transform();

    Label("Mode Caption", page, 20, 10, kCaptionW, 44, "Mode", 22);
    static constexpr std::array<const char*, GameManagerPI::kModeCount> kModes = {
        "7 Diatonic", "12 Chromatic", "10 MinoMajor", "5 Penta Major", "5 Penta Minor"};
    for (int i = 0; i < GameManagerPI::kModeCount; ++i) {
        Button* b = MakeButton("Mode" + std::to_string(i), page, 130 + i * 172.0f, 10, 164, 44, kModes[i], 18);
        OnClick(b, gm, [i](GameManagerPI& m) { m.ModeClicked(i); });
    }

    Label("Song Caption", page, 20, 66, kCaptionW, 44, "Song", 22);
    OnClick(MakeButton("Song314", page, 130, 66, 164, 44, "314 digits", 18), gm,
            [](GameManagerPI& m) { m.SetSongSmall(); });
    OnClick(MakeButton("SongAllNight", page, 302, 66, 164, 44, "All night", 18), gm,
            [](GameManagerPI& m) { m.SetSongAllNight(); });
    OnClick(MakeButton("SongInfinite", page, 474, 66, 164, 44, "Infinite", 18), gm,
            [](GameManagerPI& m) { m.SetSongInfinite(); });

    Label("Run Caption", page, 20, 122, kCaptionW, 44, "Run", 22);
    OnClick(MakeButton("NoteNames", page, 130, 122, 250, 44, "Letters / numbers", 18), gm,
            [](GameManagerPI& m) { m.ToggleNoteNames(); });
    OnClick(MakeButton("Restart", page, 388, 122, 164, 44, "Restart", 18), gm,
            [](GameManagerPI& m) { m.RestartPiSequence(); });

    Label("View Caption", page, 20, 178, kCaptionW, 44, "View", 22);
    OnClick(MakeButton("GoUp", page, 130, 178, 164, 44, "Up", 18), gm, [](GameManagerPI& m) { m.goUpClicked(); });
    OnClick(MakeButton("GoDown", page, 302, 178, 164, 44, "Down", 18), gm,
            [](GameManagerPI& m) { m.goDownClicked(); });

    Transform* weather = MakeGroup("RainAndWind", page, 10, 236, 980, 190, "Rain and wind")->transform();
    BarRow rain = MakeBarRow("Rain", weather, 36, 0, 200, gm.drizzonIntensity);
    BarRow wind = MakeBarRow("Wind", weather, 88, 0, gm.WindMax(), gm.spawnSpreadXZ);
    gm.drizzonValueBar = rain.bar;
    gm.drizzonSliderValueText = rain.value;
    gm.rainIncreaseButton = rain.plus;
    gm.rainDecreaseButton = rain.minus;
    gm.windValueBar = wind.bar;
    gm.windSliderValueText = wind.value;
    gm.windIncreaseButton = wind.plus;
    gm.windDecreaseButton = wind.minus;
    // The rain bar can be dragged; the wind is set with its buttons.
    rain.bar->slider->onValueChanged.AddListener([self = Ref<GameManagerPI>(&gm)](float) {
        if (GameManagerPI* m = self.get()) m->RainSliderChanged();
    });
    wind.bar->slider->setInteractable(false);
    gm.rainWindStatusText = Label("RainWindStatus", weather, 20, 140, 940, 40, "", 22);

    // What the readouts show before the first press.
    rain.value->text = std::to_string(gm.SnapDisplay(gm.drizzonIntensity)) + "%";
    wind.value->text = gm.WindDisplay(gm.spawnSpreadXZ);
    gm.UpdateRainWindStatus();
}

}  // namespace museum
