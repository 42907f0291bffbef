#include "rooms/others/pi/pi_panel.hpp"

#include <array>
#include <functional>

#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/panels/panel_kit.hpp"
#include "rooms/others/pi/game_manager_pi.hpp"
#include "rooms/others/pi/pi_structure.hpp"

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
    BuildPiControls(AddMenuTab(menu, "Pi", "PiTab")->transform(), gm);
}

void BuildPiControls(Transform* page, GameManagerPI& gm) {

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

    Label("Recap Caption", page, 474, 178, kCaptionW, 44, "Recap", 22);
    gm.btnRecap = MakeButton("Replay", page, 584, 178, 164, 44, "Replay", 18);
    OnClick(MakeButton("RecapPanel", page, 756, 178, 164, 44, "Show / hide", 18), gm,
            [](GameManagerPI& m) { m.OpenRecapPanel(); });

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

namespace {

GameObject* RingBall(const std::string& name, Transform* parent, const Color& colour) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(PrimitiveType::Sphere));
    auto mat = std::make_shared<Material>("Standard");
    mat->setColor(colour);
    go->AddComponent<MeshRenderer>()->setSharedMaterial(std::move(mat));
    return go;
}

// The recap's ring: twelve note balls on a clock face with the path of the melody.
Orbifold::MiniOstrel* BuildRecapRing(Transform* parent, float size) {
    GameObject* holder = GameObject::Create("RecapRingTemplates");
    holder->SetActive(false);
    GameObject* go = CreateUIObject("MiniOstrel", parent);
    RectTransform* r = RectTransform::Of(go);
    r->setAnchors({0.5f, 1}, {0.5f, 1});
    r->setSizeDelta({size, size});
    r->setAnchoredPosition({0, -60 - size / 2});
    auto* ring = go->AddComponent<Orbifold::MiniOstrel>();
    for (int pc = 0; pc < 12; ++pc)
        ring->pitchClassPrefabs[pc] = RingBall("RecapBall_" + std::to_string(pc), holder->transform(), piroom::NoteColor(pc));
    ring->grayBallPrefab = RingBall("RecapGrayBall", holder->transform(), Color(0.35f, 0.35f, 0.35f, 1));
    GameObject* line = GameObject::Create("RecapLine", holder->transform());
    auto* lr = line->AddComponent<LineRenderer>();
    lr->setSharedMaterial(std::make_shared<Material>("Unlit/Color"));
    lr->widthMultiplier = 2.5f;
    lr->setStartColor(Color(1, 1, 1, 0.8f));
    lr->setEndColor(Color(1, 1, 1, 0.8f));
    ring->linePrefab = lr;
    ring->ballScale = 0.1f * size;
    ring->fontSize = 0.8f * size;
    ring->contentDepth = -0.12f * size;
    ring->labelDepthOffset = 1;
    ring->labelRadiusMult = 1.3f;
    ring->fitMargin = 0.62f;
    ring->flashAmplitude = 0.3f;
    return ring;
}

}  // namespace

void BuildRecapPanel(RoomMenu& menu, GameManagerPI& gm) {
    BuildRecapPanel(menu.mainGui->transform()->parent(), gm);
}

void BuildRecapPanel(Transform* container, GameManagerPI& gm) {
    constexpr float w = 520, h = 700;
    // To the right of the menu, its top level with the menu's.
    GameObject* panel = CreateUIObject("PanelRecap", container);
    RectTransform* r = RectTransform::Of(panel);
    r->setAnchors({1, 1}, {1, 1});
    r->setPivot({0, 1});
    r->setSizeDelta({w, h});
    r->setAnchoredPosition({12, 0});
    AddImage(panel, kPanelColour);
    Transform* p = panel->transform();
    Label("Title", p, 20, 10, 480, 44, "Recap: your melody of pi", 24);
    gm.miniOstrel = BuildRecapRing(p, 300);
    gm.recapNoteNameText = Label("NoteName", p, 20, 70, 120, 60, "", 40);
    gm.recapCounterText = Label("Counter", p, 300, 70, 200, 40, "0 / 0 / " + std::to_string(gm.maxDigits), 22,
                                TextAnchor::MiddleRight);
    Text* number = Label("PiNumber", p, 20, 376, w - 40, 176, "3.", 15, TextAnchor::UpperLeft);
    number->horizontalOverflow = HorizontalWrapMode::Wrap;
    gm.recapPiNumberText = number;
    static constexpr std::array<const char*, 5> kButtons = {"Replay", "Fast", "Scale", "Save", "Close"};
    static constexpr std::array<void (GameManagerPI::*)(), 5> kActions = {
        &GameManagerPI::StartReplay, &GameManagerPI::StartReplayFast, &GameManagerPI::RecapClicked,
        &GameManagerPI::SaveReplayWav, &GameManagerPI::HideRecap};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        Button* b = MakeButton(std::string("Recap") + kButtons[i], p, 20 + i * 98.0f, 560, 90, 44, kButtons[i], 18);
        OnClick(b, gm, [fn = kActions[i]](GameManagerPI& m) { (m.*fn)(); });
    }
    Text* status = Label("SaveStatus", p, 20, 612, w - 40, 76, "", 15, TextAnchor::UpperLeft);
    status->horizontalOverflow = HorizontalWrapMode::Wrap;
    gm.saveStatusText = status;
    gm.panelRecap = panel;
}

}  // namespace museum
