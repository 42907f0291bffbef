/*
 * Builds the pi room's page of controls and its recap panel and ties both to a GameManagerPI.
 * Buttons call the manager's methods, while the bars, texts and ring are stored in its fields for
 * it to update later. BuildPiControls lays out its button groups with RowFlow and puts the rain
 * and wind box below them; BuildRecapPanel works with fixed positions. Starting values and the
 * wind's range are read from the manager during the build, so they must be set before it.
 */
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

BarRow MakeBarRow(const std::string& name, Transform* parent, float y, float min, float max, float value,
                  const PiControlsLayout& l) {
    BarRow row;
    const float h = l.rowHeight, bw = l.barButtonWidth;
    Label(name + " Caption", parent, 20, y, l.captionWidth, h, name, l.captionSize);
    const float minusX = 20 + l.captionWidth;
    // The row is measured from both ends and the bar takes what is left, 15 clear of each button.
    // With width 800, caption 100, button 40 and value 90, minus is at 120, value at 660, plus at
    // 600, and the bar starts at 175 and is 410 wide.
    const float valueX = l.width - 50 - l.valueWidth, plusX = valueX - 20 - bw;
    const float barX = minusX + bw + 15, barW = plusX - 15 - barX;
    row.minus = MakeButton(name + "Minus", parent, minusX, y + 2, bw, h - 4, "-", l.barButtonSize);
    // 0.27 of the height above and 0.46 for the bar leave 0.27 below, which centres it in the row.
    Slider* s = MakeSlider(name + "Bar", parent, barX, y + h * 0.27f, barW, h * 0.46f);
    // The limits go in before the value, so that the value is placed in its final range.
    s->setMinValue(min);
    s->setMaxValue(max);
    s->SetValueWithoutNotify(value);
    auto* bar = s->gameObject()->AddComponent<SliderProgressBar>();
    bar->slider = s;
    row.bar = bar;
    row.plus = MakeButton(name + "Plus", parent, plusX, y + 2, bw, h - 4, "+", l.barButtonSize);
    row.value = Label(name + " Value", parent, valueX, y, l.valueWidth, h, "", l.captionSize);
    return row;
}

// Lays the rows out from the top of the page: a caption opens a group of buttons, on the same row
// while the whole group fits, else on the next; buttons that do not fit go on below the first.
class RowFlow {
public:
    RowFlow(Transform* page, const PiControlsLayout& l) : page_(page), l_(l) {}
    void Caption(const std::string& name, const std::string& text, float buttonsWidth) {
        // The first test keeps a group too wide for the page from leaving an empty row above it.
        // With width 800, x_ at 500, a caption of 100 and buttons of 250, the end would be 850, so
        // the group moves down.
        if (x_ > 20 && x_ + l_.captionWidth + buttonsWidth > l_.width) NewRow();
        Label(name + " Caption", page_, x_, y_, l_.captionWidth, l_.rowHeight, text, l_.captionSize);
        x_ += l_.captionWidth;
        // Remembers where the first button of the group stands, so that wrapped buttons line up
        // below it and not below the caption.
        groupX_ = x_;
    }
    Button* Add(const std::string& name, const std::string& caption, bool wide = false) {
        const float w = wide ? l_.wideButtonWidth : l_.buttonWidth;
        // A button that is the first in its row is placed even if it is too wide, since wrapping
        // would gain it no room.
        if (x_ > groupX_ && x_ + w > l_.width) {
            NewRow();
            x_ = groupX_;
        }
        Button* b = MakeButton(name, page_, x_, y_, w, l_.rowHeight, caption, l_.buttonSize);
        // x_ ends up past the gap, where the next button or caption begins; the fit test leaves
        // the gap out, so a last button may end right at the page's edge.
        x_ += w + l_.buttonGap;
        return b;
    }
    // The next group of buttons starts on a row of its own.
    void NewRow() {
        y_ += l_.rowStep;
        x_ = 20;
    }
    // The width a group needs on one row, with one gap fewer than there are buttons: three buttons
    // of 120 with gaps of 10 take 380. It expects at least one button.
    float width(int buttons, int wide = 0) const {
        return buttons * l_.buttonWidth + wide * l_.wideButtonWidth + (buttons + wide - 1) * l_.buttonGap;
    }
    float y() const { return y_; }

private:
    Transform* page_;
    // Held by reference, so the layout must outlive the flow.
    const PiControlsLayout& l_;
    float x_ = 20, y_ = 10, groupX_ = 20;
};

}  // namespace

void BuildPiPanel(RoomMenu& menu, GameManagerPI& gm) {
    BuildPiControls(AddMenuTab(menu, "Pi", "PiTab")->transform(), gm);
}

// Returns the lower edge of the rain and wind box, measured from the top of the page, so that a
// caller can go on below it.
float BuildPiControls(Transform* page, GameManagerPI& gm, const PiControlsLayout& l) {
    RowFlow rows(page, l);
    // A caption's position is the mode number passed to ModeClicked, so the order must follow the
    // manager's modes. More captions than kModeCount do not compile, but fewer would leave null
    // ones.
    static constexpr std::array<const char*, GameManagerPI::kModeCount> kModes = {
        "7 Diatonic", "12 Chromatic", "10 MinoMajor", "5 Penta Major", "5 Penta Minor"};
    // Asks for the room of one button only; the five modes wrap one by one in Add when the row is
    // full.
    rows.Caption("Mode", "Mode", rows.width(1));
    for (int i = 0; i < GameManagerPI::kModeCount; ++i)
        OnClick(rows.Add("Mode" + std::to_string(i), kModes[i]), gm, [i](GameManagerPI& m) { m.ModeClicked(i); });

    rows.NewRow();
    rows.Caption("Song", "Song", rows.width(3));
    OnClick(rows.Add("Song314", "314 digits"), gm, [](GameManagerPI& m) { m.SetSongSmall(); });
    OnClick(rows.Add("SongAllNight", "All night"), gm, [](GameManagerPI& m) { m.SetSongAllNight(); });
    OnClick(rows.Add("SongInfinite", "Infinite"), gm, [](GameManagerPI& m) { m.SetSongInfinite(); });

    rows.NewRow();
    rows.Caption("Run", "Run", rows.width(1, 1));
    OnClick(rows.Add("NoteNames", "Letters / numbers", true), gm, [](GameManagerPI& m) { m.ToggleNoteNames(); });
    OnClick(rows.Add("Restart", "Restart"), gm, [](GameManagerPI& m) { m.RestartPiSequence(); });

    rows.NewRow();
    rows.Caption("View", "View", rows.width(2));
    OnClick(rows.Add("GoUp", "Up"), gm, [](GameManagerPI& m) { m.goUpClicked(); });
    OnClick(rows.Add("GoDown", "Down"), gm, [](GameManagerPI& m) { m.goDownClicked(); });
    // No new row is forced here, so this group shares the row of the view buttons when caption and
    // both buttons fit.
    rows.Caption("Recap", "Recap", rows.width(2));
    // Handed to the manager through btnRecap and given no click handler here, unlike its
    // neighbours.
    gm.btnRecap = rows.Add("Replay", "Replay");
    OnClick(rows.Add("RecapPanel", "Show / hide"), gm, [](GameManagerPI& m) { m.OpenRecapPanel(); });

    // The rain and wind box: a row each, and the status line.
    const float boxY = rows.y() + l.rowStep + 2;
    const float titleH = l.groupTitleSize + 10;
    // The bar rows start 6 below the title and the status line is the third row, two steps down;
    // the remaining 10 of the 16 are the margin at the bottom.
    const float boxH = titleH + 2 * l.barRowStep + l.rowHeight + 16;
    Transform* weather =
        MakeGroup("RainAndWind", page, 10, boxY, l.width - 20, boxH, "Rain and wind", l.groupTitleSize)->transform();
    BarRow rain = MakeBarRow("Rain", weather, titleH + 6, 0, 200, gm.drizzonIntensity, l);
    // The wind's range depends on the scene: up to 16 in the museum and 200 in the edition, so
    // _isApkScene has to be set by now.
    BarRow wind = MakeBarRow("Wind", weather, titleH + 6 + l.barRowStep, 0, gm.WindMax(), gm.spawnSpreadXZ, l);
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
    gm.rainWindStatusText = Label("RainWindStatus", weather, 20, titleH + 6 + 2 * l.barRowStep, l.width - 60,
                                  l.rowHeight, "", l.captionSize);

    // What the readouts show before the first press.
    rain.value->text = std::to_string(gm.SnapDisplay(gm.drizzonIntensity)) + "%";
    wind.value->text = gm.WindDisplay(gm.spawnSpreadXZ);
    gm.UpdateRainWindStatus();
    return boxY + boxH;
}

namespace {

// Has a mesh and a renderer but no collider, so the ring's balls take no part in the physics. Each
// gets its own material, and so its own colour.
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
    // The templates hang below an inactive holder, so they are not drawn themselves. It is created
    // without a parent and so lies outside the panel's tree.
    holder->SetActive(false);
    GameObject* go = CreateUIObject("MiniOstrel", parent);
    RectTransform* r = RectTransform::Of(go);
    r->setAnchors({0.5f, 1}, {0.5f, 1});
    r->setSizeDelta({size, size});
    // Anchored at the top centre, the ring's middle lies 60 plus half its size down. At size 300
    // that is 210, so it spans 60 to 360 and ends above the digits at 376.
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
    // These measures grow with the ring: at size 300 the ball scale is 30, the font size 240 and
    // the depth -36. The line width above stays fixed.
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
    // Uses the parent of the menu's main panel as the container, which makes the recap a sibling
    // of the menu and not a part of it.
    BuildRecapPanel(menu.mainGui->transform()->parent(), gm);
}

void BuildRecapPanel(Transform* container, GameManagerPI& gm) {
    constexpr float w = 520, h = 700;
    // To the right of the menu, its top level with the menu's.
    GameObject* panel = CreateUIObject("PanelRecap", container);
    RectTransform* r = RectTransform::Of(panel);
    // The panel's top left corner is pinned to the container's top right one, then moved 12 to the
    // right as a gap.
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
    Text* number = Label("PiNumber", p, 20, 376, w - 40, 176, "3.", 20, TextAnchor::UpperLeft);
    // The digits come as one long run, so they have to wrap to stay within the box's width.
    number->horizontalOverflow = HorizontalWrapMode::Wrap;
    gm.recapPiNumberText = number;
    static constexpr std::array<const char*, 5> kButtons = {"Replay", "Fast", "Scale", "Save", "Close"};
    // Paired with kButtons by index, so a new button needs its caption and its action at the same
    // place in both arrays.
    static constexpr std::array<void (GameManagerPI::*)(), 5> kActions = {
        &GameManagerPI::StartReplay, &GameManagerPI::StartReplayFast, &GameManagerPI::RecapClicked,
        &GameManagerPI::SaveReplayWav, &GameManagerPI::HideRecap};
    for (std::size_t i = 0; i < kButtons.size(); ++i) {
        // Buttons 90 wide stand 98 apart: the fifth starts at 412 and ends at 502, inside the
        // panel's 520. A sixth would not fit.
        Button* b = MakeButton(std::string("Recap") + kButtons[i], p, 20 + i * 98.0f, 560, 90, 44, kButtons[i], 20);
        // The member pointer is copied into the handler, so each button keeps its own action after
        // the loop ends.
        OnClick(b, gm, [fn = kActions[i]](GameManagerPI& m) { (m.*fn)(); });
    }
    Text* status = Label("SaveStatus", p, 20, 612, w - 40, 76, "", 20, TextAnchor::UpperLeft);
    status->horizontalOverflow = HorizontalWrapMode::Wrap;
    gm.saveStatusText = status;
    gm.panelRecap = panel;
}

}  // namespace museum
