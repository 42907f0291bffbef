// The hat tab of the room panel: level toggles, Solo and ALL, the text toggles and the note
// notation, the layer spacing (a second control of the main tab's hat depth), the instrument
// of the next click, the demo's movements with its status, and the hat's four voice rows.
// The hat controller is looked for every 30 frames until found; its rows, while it is
// active, take the place of the Penrose rows.
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"

namespace museum::RizezOvorido {

namespace {
// Frames between object searches: the lookups run only on frame numbers divisible by 30, such as
// 0, 30 and 60, so a missing object does not cost a search on each frame.
constexpr int kHatLookUpFrames = 30;
// Fallback captions: PollHatDemoStatus writes them once, and only into labels that are still
// empty, so text already set on a label wins.
constexpr const char* kHatArtist = "Ilvane Verrand";
constexpr const char* kHatTitle = "Mirvaunt";

// Maps a one-bit code to the address of the controller's own flag, so the caller can flip it in
// place. The codes match the toggle table in WireHatTab and the mask built in PollHat; change all
// three together. Any other value, including a sum such as 3, gives null.
bool* TextFlag(HatFactor& hat, int bit) {
    switch (bit) {
    case 1: return &hat.showNoteNames;
    case 2: return &hat.showSegmentTypes;
    case 4: return &hat.showHexagonNames;
    case 8: return &hat.showLevelTitle;
    case 16: return &hat.showOperations;
    default: return nullptr;
    }
}
}  // namespace

// Levels count from 1 while the array counts from 0, so level 5 reads all[4]. The range test comes
// before the indexing, and a number outside 1 to 5 gives null.
RizezOvoridoMainGUI::Button* RizezOvoridoMainGUI::LevelButton(int level) const {
    const W<Button>* all[] = {&levelButton1, &levelButton2, &levelButton3, &levelButton4, &levelButton5};
    return level >= 1 && level <= 5 ? all[level - 1]->get() : nullptr;
}

RizezOvoridoMainGUI::Button* RizezOvoridoMainGUI::HatInstrumentButton(int n) const {
    const W<Button>* all[] = {&hatInstrumentButton1, &hatInstrumentButton2, &hatInstrumentButton3,
                              &hatInstrumentButton4};
    return n >= 1 && n <= 4 ? all[n - 1]->get() : nullptr;
}

RizezOvoridoMainGUI::Button* RizezOvoridoMainGUI::HatDemoButton(int movement) const {
    const W<Button>* all[] = {&hatDemoButton1, &hatDemoButton2, &hatDemoButton3, &hatDemoButton4, &hatDemoButton5};
    return movement >= 1 && movement <= 5 ? all[movement - 1]->get() : nullptr;
}

// Connects each control to its handler. The handlers change the hat objects and, apart from the
// spacing reset, leave the display to the polling below.
void RizezOvoridoMainGUI::WireHatTab() {
    const auto click = [this](Button* b, auto fn) {
        // A button missing from the layout is skipped. The listener keeps a plain pointer to this
        // panel, so the panel must outlive the button's clicks.
        if (b) b->onClick.AddListener([this, fn] { fn(*this); });
    };
    // The level is captured by value; a reference would dangle once the loop variable is gone.
    for (int l = 1; l <= 5; ++l) click(LevelButton(l), [l](RizezOvoridoMainGUI& g) { g.OnHatLevel(l); });
    click(levelSoloButton.get(), [](RizezOvoridoMainGUI& g) { g.OnHatSolo(); });
    click(allLevelsButton.get(), [](RizezOvoridoMainGUI& g) { g.OnHatAllLevels(); });
    click(levelSpacingResetButton.get(), [](RizezOvoridoMainGUI& g) { g.OnLevelSpacingReset(); });
    const std::pair<Button*, int> toggles[] = {{showNoteNamesButton.get(), 1},
                                               {showSegmentTypesButton.get(), 2},
                                               {showHexagonNamesButton.get(), 4},
                                               {showLevelTitleButton.get(), 8},
                                               {showOperationsButton.get(), 16}};
    // The init-capture makes a real variable out of the structured binding, which a lambda cannot
    // capture by name before C++20.
    for (const auto& [b, bit] : toggles) click(b, [bit = bit](RizezOvoridoMainGUI& g) { g.OnHatTextToggle(bit); });
    const std::pair<Button*, NoteNotation> notations[] = {{notationIlvaneButton.get(), NoteNotation::Ilvane},
                                                          {notationLatinButton.get(), NoteNotation::Latin},
                                                          {notationStandardButton.get(), NoteNotation::Standard},
                                                          {notationPitchClassButton.get(), NoteNotation::PitchClass}};
    for (const auto& [b, n] : notations) click(b, [n = n](RizezOvoridoMainGUI& g) { g.OnHatNotation(n); });
    // The range is set before the listener is added, so a value change caused by the new limits
    // does not reach OnHatDepthChanged from here.
    if (Slider* s = hatSpacingSlider.get()) {
        s->setWholeNumbers(false);
        s->setMinValue(0);
        s->setMaxValue(0.3f);
        s->onValueChanged.AddListener([this](float v) { OnHatDepthChanged(v); });
    }
    click(hatSpacingResetButton.get(), [](RizezOvoridoMainGUI& g) { g.OnHatDepthReset(); });
    for (int n = 1; n <= 4; ++n) click(HatInstrumentButton(n), [n](RizezOvoridoMainGUI& g) { g.OnHatInstrument(n); });
    for (int m = 1; m <= 5; ++m) click(HatDemoButton(m), [m](RizezOvoridoMainGUI& g) { g.OnHatMovement(m); });
    click(hatDemoStopButton.get(), [](RizezOvoridoMainGUI& g) { g.OnHatDemoStop(); });
}

// --- handlers -----------------------------------------------------------------------------------

void RizezOvoridoMainGUI::OnHatLevel(int level) {
    // Only the controller changes here. PollHat compares its state with what was last shown and
    // then moves the highlights, so a change made elsewhere reaches the buttons the same way.
    if (HatFactor* hat = Hat()) hat->ToggleLevel(level);
}

void RizezOvoridoMainGUI::OnHatAllLevels() {
    if (HatFactor* hat = Hat()) hat->SelectAll();
}

void RizezOvoridoMainGUI::OnHatSolo() {
    if (HatFactor* hat = Hat()) hat->ToggleSolo();
}

// Unlike the toggles, this handler refreshes the depth display itself, after the reset, so that it
// shows the new value.
void RizezOvoridoMainGUI::OnLevelSpacingReset() {
    LookUp();
    if (HatFactor* hat = Hat()) hat->ResetSpacing();
    ShowHatDepth();
}

void RizezOvoridoMainGUI::OnHatTextToggle(int bit) {
    HatFactor* hat = Hat();
    if (!hat) return;
    // An unknown code leaves the flags untouched.
    if (bool* flag = TextFlag(*hat, bit)) *flag = !*flag;
}

void RizezOvoridoMainGUI::OnHatNotation(NoteNotation n) {
    if (HatFactor* hat = Hat()) hat->noteNotation = n;
}

void RizezOvoridoMainGUI::OnHatInstrument(int n) {
    if (HatFactor* hat = Hat()) hat->currentInstrument = n;
}

void RizezOvoridoMainGUI::OnHatMovement(int movement) {
    // The search is not held to the 30-frame rhythm here, so a click still works when polling has
    // not found the player yet.
    if (!_hatWork) _hatWork = engine::FindObjectOfType<HatWorkPlayer>(true);
    if (HatWorkPlayer* demo = _hatWork.get()) demo->ClickDemo(movement);
}

void RizezOvoridoMainGUI::OnHatDemoStop() {
    if (!_hatWork) _hatWork = engine::FindObjectOfType<HatWorkPlayer>(true);
    if (HatWorkPlayer* demo = _hatWork.get()) demo->StopDemo();
}

// --- per frame ----------------------------------------------------------------------------------

void RizezOvoridoMainGUI::PollHat() {
    if (!_hat) {
        if (engine::Time::frameCount() % kHatLookUpFrames != 0) return;
        _hat = engine::FindObjectOfType<HatFactor>(true);
        // The two players are kept even when the controller is still missing, so later passes
        // search only for what is absent.
        if (!_hatWork) _hatWork = engine::FindObjectOfType<HatWorkPlayer>(true);
        if (!_hatPlayer) _hatPlayer = engine::FindObjectOfType<HatPlayer>(true);
        if (!_hat) return;
    }
    HatFactor& hat = *_hat;
    // Packs levels, Solo and ALL into one number so that a single comparison covers all seven
    // buttons. Levels 1 and 3 with Solo give 1 + 4 + 32 = 37.
    int levels = 0;
    for (int l = 1; l <= 5; ++l)
        if (hat.IsLevelSelected(l)) levels += 1 << (l - 1);
    if (hat.soloMode) levels += 32;
    if (hat.allLevels) levels += 64;
    if (levels != _lastHatLevelShown) {
        _lastHatLevelShown = levels;
        for (int l = 1; l <= 5; ++l) SetHighlight(LevelButton(l), hat.IsLevelSelected(l));
        SetHighlight(levelSoloButton.get(), hat.soloMode);
        SetHighlight(allLevelsButton.get(), hat.allLevels);
    }
    if (_lastNotation != hat.noteNotation) {
        _lastNotation = hat.noteNotation;
        SetHighlight(notationIlvaneButton.get(), hat.noteNotation == NoteNotation::Ilvane);
        SetHighlight(notationLatinButton.get(), hat.noteNotation == NoteNotation::Latin);
        SetHighlight(notationStandardButton.get(), hat.noteNotation == NoteNotation::Standard);
        SetHighlight(notationPitchClassButton.get(), hat.noteNotation == NoteNotation::PitchClass);
    }
    // Uses the same bit values as TextFlag: note names and the level title together give 1 + 8 =
    // 9.
    const int flags = (hat.showNoteNames ? 1 : 0) + (hat.showSegmentTypes ? 2 : 0) + (hat.showHexagonNames ? 4 : 0) +
                      (hat.showLevelTitle ? 8 : 0) + (hat.showOperations ? 16 : 0);
    if (flags != _lastHatFlags) {
        _lastHatFlags = flags;
        SetHighlight(showNoteNamesButton.get(), hat.showNoteNames);
        SetHighlight(showSegmentTypesButton.get(), hat.showSegmentTypes);
        SetHighlight(showHexagonNamesButton.get(), hat.showHexagonNames);
        SetHighlight(showLevelTitleButton.get(), hat.showLevelTitle);
        SetHighlight(showOperationsButton.get(), hat.showOperations);
    }
    PollHatDemoStatus();
    if (hat.currentInstrument != _lastInstrument) {
        _lastInstrument = hat.currentInstrument;
        for (int n = 1; n <= 4; ++n) SetHighlight(HatInstrumentButton(n), hat.currentInstrument == n);
    }
    const HatWorkPlayer* demo = _hatWork.get();
    // Without a demo player the movement is 0, which matches none of the five buttons, so all of
    // them go dark.
    const int movement = demo ? demo->Movement() : 0;
    if (movement != _lastDemo) {
        _lastDemo = movement;
        for (int m = 1; m <= 5; ++m) SetHighlight(HatDemoButton(m), movement == m);
    }
}

// Sets up the bar and captions on the first call, then updates the bar on any change of ratio but
// the text only when a whole number in it changes.
void RizezOvoridoMainGUI::PollHatDemoStatus() {
    if (!_hatDemoTextsInit) {
        _hatDemoTextsInit = true;
        if (Slider* bar = hatDemoProgressBar.get()) {
            bar->setWholeNumbers(false);
            bar->setMinValue(0);
            bar->setMaxValue(1);
            // The bar only displays progress, so the user cannot drag it.
            bar->setInteractable(false);
        }
        if (IsEmptyText(hatDemoArtistText.get())) SetText(hatDemoArtistText.get(), kHatArtist);
        if (IsEmptyText(hatDemoTitleText.get())) SetText(hatDemoTitleText.get(), kHatTitle);
    }
    if (!hatDemoProgressBar && !hatDemoStatusText) return;
    const HatWorkPlayer* demo = _hatWork.get();
    const bool playing = demo && demo->IsPlaying();
    const double total = playing ? demo->DisplayTotalTime() : 0.0;
    const double current = playing ? demo->DisplayCurrentTime() : 0.0;
    // The test on total avoids a division by zero when nothing plays. At 30 of 120 the ratio is
    // 0.25, and a current time beyond the total is held at 1.
    const float ratio = total > 0 ? engine::Mathf::Clamp(static_cast<float>(current / total), 0.0f, 1.0f) : 0.0f;
    if (Slider* bar = hatDemoProgressBar.get(); bar && bar->value() != ratio) SetProgress(bar, ratio);
    // Rounds down and lifts negative times to 0: 12.9 becomes 12 and -0.4 becomes 0.
    const auto whole = [](double t) { return static_cast<int>(std::floor(std::max(0.0, t))); };
    const std::tuple<bool, int, int> raw{playing, whole(current), whole(total)};
    // Times of 12.1 and 12.9 give the same tuple, so the label is not rebuilt between them. The
    // playing flag keeps a stopped demo distinct from one standing at 0 of 0.
    if (raw == _lastHatDemoRaw) return;
    _lastHatDemoRaw = raw;
    SetText(hatDemoStatusText.get(), WorkStatus(current, total));
}

// True while the hat rows show, so the Penrose rows are not polled.
bool RizezOvoridoMainGUI::PollHatRows() {
    const HatFactor* active = HatFactor::Active();
    if (!active || !active->isActiveAndEnabled()) {
        // Runs once, on the change from hat to Penrose, to set the voice texts up again; later
        // calls just return false.
        if (_showingHatRows) {
            _showingHatRows = false;
            InitializeVoiceTexts();
        }
        return false;
    }
    // On the first pass after the switch the labels may still hold Penrose text, so the cached
    // rows cannot be trusted and all four are written.
    const bool first = !_showingHatRows;
    _showingHatRows = true;
    // PollHat stops searching once it has the controller, so a player that appears later is picked
    // up here.
    if (!_hatWork && engine::Time::frameCount() % kHatLookUpFrames == 0)
        _hatWork = engine::FindObjectOfType<HatWorkPlayer>(true);
    if (!_hatPlayer && engine::Time::frameCount() % kHatLookUpFrames == 0)
        _hatPlayer = engine::FindObjectOfType<HatPlayer>(true);
    for (int v = 1; v <= 4; ++v) {
        std::string row;
        const HatWorkPlayer* demo = _hatWork.get();
        const HatPlayer* player = _hatPlayer.get();
        // The demo's row takes precedence; the hat player is asked only if the demo is absent or
        // has none. When both fail, the row is cleared so that nothing they left in it is shown.
        if (!(demo && demo->TryGetRow(v, row)) && !(player && player->TryGetRow(v, row))) row.clear();
        // A silent voice keeps its number: voice 3 shows "3  ...".
        if (row.empty()) row = engine::Format("{0}  ...", v);
        if (!first && row == _lastHatRows[v - 1]) continue;
        _lastHatRows[v - 1] = row;
        SetText(HatVoiceText(v), row);
    }
    return true;
}

}  // namespace museum::RizezOvorido
