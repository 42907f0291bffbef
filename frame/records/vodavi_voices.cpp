/*
 * Holds the state of the voices display and turns input into changes of it. Keyboard polling and
 * named clicks meet in one table of flags, which other code can read without knowing the source.
 * Clicks and drags also change the model family, scale, volumes and panel steps directly. Note
 * values are moved onto the notes of the current scale by a search around the twelve pitch
 * classes. Awake and Start set the state up for a scene, and Update then polls the keyboard each
 * frame.
 */
#include "frame/records/vodavi_voices.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/application.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/records/vodavi.hpp"

namespace {

using engine::Key;

// The polled flags and their keys, and the click names that set them too.
struct KeyRow {
    // Points at a static flag of VodaviVoices, so writing through a row changes the shared state.
    bool* flag;
    Key key;
    const char* letter;   // the key's name as a click name
    const char* click;    // the control's name, or null
};

const std::array<KeyRow, 29>& PolledRows() {
    // The array size must match the rows: a missing row would leave a null flag pointer that the
    // loops write through. A null name means that no click of that sort raises the flag.
    static const std::array<KeyRow, 29> rows{{
        {&VodaviVoices::keyE, Key::E, "E", "ScP"},
        {&VodaviVoices::keyR, Key::R, "R", "VAP"},
        {&VodaviVoices::keyT, Key::T, "T", "V1P"},
        {&VodaviVoices::keyY, Key::Y, "Y", "V2P"},
        {&VodaviVoices::keyU, Key::U, "U", "V3P"},
        {&VodaviVoices::keyI, Key::I, "I", "V4P"},
        {&VodaviVoices::keyO, Key::O, "O", "Order"},
        {&VodaviVoices::keyS, Key::S, "S", "ScM"},
        {&VodaviVoices::keyD, Key::D, "D", "VAM"},
        {&VodaviVoices::keyF, Key::F, "F", "V1M"},
        {&VodaviVoices::keyG, Key::G, "G", "V2M"},
        {&VodaviVoices::keyH, Key::H, "H", "V3M"},
        {&VodaviVoices::keyJ, Key::J, "J", "V4M"},
        {&VodaviVoices::keyX, Key::X, "X", "ModRReset"},
        {&VodaviVoices::keyC, Key::C, "C", "ModRX+"},
        {&VodaviVoices::keyV, Key::V, "V", "ModRX-"},
        {&VodaviVoices::keyB, Key::B, "B", "ModRY+"},
        {&VodaviVoices::keyN, Key::N, "N", "ModRY-"},
        {&VodaviVoices::key0, Key::Digit0, "0", nullptr},
        {&VodaviVoices::key1, Key::Digit1, "1", nullptr},
        {&VodaviVoices::key2, Key::Digit2, "2", nullptr},
        {&VodaviVoices::key3, Key::Digit3, "3", nullptr},
        {&VodaviVoices::keyEscape, Key::Escape, "Escape", nullptr},
        {&VodaviVoices::keyF1, Key::F1, "F1", nullptr},
        {&VodaviVoices::keyF2, Key::F2, "F2", nullptr},
        {&VodaviVoices::keyF3, Key::F3, "F3", nullptr},
        {&VodaviVoices::keyF4, Key::F4, "F4", nullptr},
        {&VodaviVoices::keyF5, Key::F5, nullptr, nullptr},
        {&VodaviVoices::keySpace, Key::Space, "Space", "ModRStop"},
    }};
    return rows;
}

// The digit at a code-point position of the name; 0 past its end or for any other character.
int DigitAt(const std::string& name, std::size_t index) {
    // Decoded first so that the index counts characters and not UTF-8 bytes.
    const std::u32string points = engine::Str::Decode(name);
    if (index >= points.size()) return 0;
    const char32_t c = points[index];
    return c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : 0;
}

void Toggle(bool& b) { b = !b; }

// A size step counter: 0 when above 0, else 3.
void ShowOrHide(int& step) { step = step > 0 ? 0 : 3; }

}  // namespace

std::array<std::array<bool, 12>, VodaviVoices::k_ScaleCount> VodaviVoices::DefaultScaleMap() {
    // Each row lists the pitch classes of one scale, in the same order as the names in scaleName.
    // The second row, for example, sets 0, 2, 4, 5, 7, 9 and 11 and leaves the other five false.
    static const std::array<std::vector<int>, k_ScaleCount> members{{
        {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
        {0, 2, 4, 5, 7, 9, 11},
        {0, 2, 4, 7, 9},
        {0, 2, 3, 7, 8},
        {0, 2, 4, 6, 8, 10},
    }};
    std::array<std::array<bool, 12>, k_ScaleCount> map{};
    for (int s = 0; s < k_ScaleCount; ++s)
        for (int pc : members[s]) map[s][pc] = true;
    return map;
}

// Filled during static initialization. This works because the member table is a local static,
// built on the first call.
std::array<std::array<bool, 12>, VodaviVoices::k_ScaleCount> VodaviVoices::scaleMap = VodaviVoices::DefaultScaleMap();

// The tests are independent and not an else chain, so one name may match several of them, and an
// unknown name is only logged.
void VodaviVoices::KeyClicked(const std::string& name) {
    engine::Debug::Log("FVoices Clicked " + name);
    Vodavi::debAddTxt[5] = "FV Click " + name;

    // A flag can be raised by either name, so "E" and "ScP" both set keyE. The next PollKeyboard
    // overwrites it unless keyClicked is set, and this method does not set that.
    for (const KeyRow& row : PolledRows())
        if ((row.letter && name == row.letter) || (row.click && name == row.click)) *row.flag = true;
    if (name == "PlaSReset") keyPlaSR = true;
    if (name == "ModSReset") keyModSR = true;
    if (name == "ProbSReset") keyProbSR = true;

    if (name == "ButtonShowPiano") ShowOrHide(showPiano);
    if (name == "ButtonShowHotKeys") ShowOrHide(showHotKeys);

    // The voice count can be chosen only in family 0; elsewhere it follows from the dimension.
    // "V3On" matches at n = 2 and asks for 3 voices.
    if (nDim == 0) {
        static const std::array<const char*, 4> counts{"V1On", "V2On", "V3On", "V4On"};
        for (int n = 0; n < 4; ++n)
            if (name == counts[n]) setNbVoicesOstrel(n + 1);
    }

    if (name == "ShowScales") Toggle(showScales);
    if (name == "HideScales") showScales = false;

    if (name == "Overlap") Toggle(ostrelOverlap);
    if (name == "Poly") Toggle(ostrelAsPoly);
    if (name == "AutoOrder") Toggle(ostrelAutoOrder);

    // The prefix is ten characters long, so the digits sit at positions 10 and 11: "SetGeoMode31"
    // gives dimension 3 and model 1. A missing digit reads as 0.
    if (engine::Str::Contains(name, "SetGeoMode")) {
        engine::Debug::Log("MouseSetGeoMode " + std::to_string(nDim) + " " + std::to_string(showMode));
        nDim = DigitAt(name, 10);
        showMode = DigitAt(name, 11);
        setGeoModel(nDim, showMode);
    }

    for (int s = 0; s < k_ScaleCount; ++s)
        if (name == "SetScale" + std::to_string(s)) setScale(s);

    if (engine::Str::Contains(name, "Item")) onGuiTabName = name;

    if (name == "CanvasPiano") ++showPiano;
    // Repeated clicks step 3, 4, 5, 6 and then go to 2, so cycling never reaches 0, the hidden
    // step. Only the show button sets that.
    if (showPiano > 6) showPiano = 2;
    if (name == "CanvasHotKeys") ++showHotKeys;
    if (showHotKeys > 6) showHotKeys = 2;

    if (name == "AutoPilot") Toggle(autoPilot);

    for (int n = 0; n <= 5; ++n)
        if (name == "Blm" + std::to_string(n)) Vodavi::backLoopNr = n;
    for (int n = 0; n <= 3; ++n)
        if (name == "Snd" + std::to_string(n)) Vodavi::soundNr = n;

    // Only the first two levels have a control: "cfl00" and "cfl01". applyFilters tells a polling
    // reader that the visibility changed.
    for (int level = 0; level <= 1; ++level)
        if (name == "cfl0" + std::to_string(level)) {
            Toggle(cLevelVisible[level]);
            applyFilters = true;
            engine::Debug::Log("cLevel " + std::to_string(level) + " : " + engine::ToString(cLevelVisible[level]));
        }
}

// The six step flags are assigned and not just raised, so each call clears those of the previous
// name and at most one is true afterwards.
void VodaviVoices::KeyDrag(const std::string& name) {
    engine::Debug::Log("FVoices Drag " + name);
    keyPlaSP = name == "PlaS+";
    keyPlaSM = name == "PlaS-";
    keyModSP = name == "ModS+";
    keyModSM = name == "ModS-";
    keyProbSP = name == "ProbS+";
    keyProbSM = name == "ProbS-";

    // The step is chosen from the speed before the change: 2.0 goes up to about 2.1, and the next
    // step up gives about 3.1. Small speeds thus get fine control while large ones are reached
    // quickly.
    const float step = std::abs(tipiRotSpeed) > 2 ? 1.0f : 0.1f;
    if (name == "TRot+") tipiRotSpeed += step;
    if (name == "TRot-") tipiRotSpeed -= step;
    if (name == "TRot0") tipiRotSpeed = 0;
    tipiRotSpeed = std::clamp(tipiRotSpeed, -500.0f, 500.0f);

    if (name == "VolL+") Vodavi::backLoopVol += 0.01f;
    if (name == "VolL-") Vodavi::backLoopVol -= 0.01f;
    // The limit applies on every drag, whatever its name, so a value set out of range elsewhere is
    // pulled back too.
    Vodavi::backLoopVol = std::clamp(Vodavi::backLoopVol, 0.0f, 1.0f);

    if (name == "VolT+") tracksVolume += 0.01f;
    if (name == "VolT-") tracksVolume -= 0.01f;
    tracksVolume = std::clamp(tracksVolume, 0.0f, 1.0f);
}

void VodaviVoices::setNbVoicesOstrel(int n) {
    nVoices = n;
    nDim = 0;
    engine::Debug::Log("Ostrel is Tipi " + engine::ToString(ostrelTipi));
}

void VodaviVoices::setGeoModel(int dim, int modelNr) {
    engine::Debug::Log("SetGeoModel " + std::to_string(dim) + " " + std::to_string(modelNr));
    // Dimension 7 is family 0 with ostrelTipi on. Both 0 and 7 therefore end with nDim 0 and three
    // voices, and differ only in this flag.
    ostrelTipi = dim == 7;
    if (dim == 7) dim = 0;
    const int oldDim = nDim;
    nDim = dim;
    nVoices = dim == 0 ? 3 : dim;
    showMode = modelNr;
    // Compares after 7 has been folded to 0, against nDim as it was on entry. A change of model
    // number alone asks for no reset.
    if (dim != oldDim) resetWanted = true;
}

void VodaviVoices::setScale(int n) {
    scaleModeVR = n;
    moving = true;
    scaleModeChangedVR = true;
    setAllInScale();
}

// One pass up and one down bring a value onto the scale. In the diatonic scale without overlap
// avoidance, 4 goes to 5 and back to 4, while 6 goes to 7 and then down to 5. All values finish
// the upward pass before any goes down, which matters when the chord voices exclude each other's
// notes.
void VodaviVoices::setAllInScale() {
    int* values[] = {&onSingle,  &onDoublei, &onDoublej,     &onTriplei,     &onTriplej,
                     &onTriplek, &quadChordi[0], &quadChordi[1], &quadChordi[2], &quadChordi[3]};
    for (int* v : values) keepInScale(*v, true);
    for (int* v : values) keepInScale(*v, false);
}

// Moves the value to the nearest accepted pitch class in one direction, leaving its own out of the
// search. A moved value always lies in 0 to 11; with nothing accepted it stays as it was, even
// outside that range.
void VodaviVoices::keepInScale(int& value, bool moveUp) {
    const int mode = std::clamp(scaleMode, 0, k_ScaleCount - 1);
    // A copy, so the notes struck out below are missing for this call only and the shared scale
    // map stays whole.
    std::array<bool, 12> accepted = scaleMap[mode];
    if (ostrelOverlap) {
        // Overlap avoidance only concerns the free voices: in the other families nothing is
        // accepted, and the value stays where it is.
        if (nDim != 0) accepted.fill(false);
        // The count is capped at the four entries of quadChordi. Adding 12 before the second
        // remainder makes negative values wrap, so -1 becomes 11.
        for (int v = 0; v < std::min(nVoices, 4); ++v) accepted[((quadChordi[v] % 12) + 12) % 12] = false;
    }
    const int old = value;
    const int from = ((old % 12) + 12) % 12;
    // Eleven steps visit every other pitch class once. In the whole tone scale, 10 moving up skips
    // 11 and wraps to 0.
    for (int step = 1; step <= 11; ++step) {
        const int p = ((from + (moveUp ? step : -step)) % 12 + 12) % 12;
        if (accepted[p]) {
            value = p;
            break;
        }
    }
    // Every call writes the same debug slot, so after setAllInScale only the last value's move
    // remains visible.
    Vodavi::debAddTxt[4] = "nDim " + std::to_string(nDim) + " Sc " + std::to_string(scaleMode) + " :" +
                           std::to_string(old) + " Up : " + engine::ToString(moveUp) + "=" + std::to_string(value);
}

void VodaviVoices::PollKeyboard() {
    // Computed before the early return, so it stays current on a frame whose poll is skipped.
    varnowSpace = nDim == 3 && showMode == 1;
    // Skips one poll and clears the mark, so flags raised by a click survive this frame instead of
    // being overwritten below.
    if (keyClicked) {
        keyClicked = false;
        return;
    }
    const engine::Keyboard* kb = engine::Keyboard::current();
    // Assigned every time, so a flag lasts until the next poll that is not skipped. Without a
    // keyboard all of them become false.
    for (const KeyRow& row : PolledRows()) *row.flag = kb && kb->wasPressedThisFrame(row.key);
    // Replaces what the table's row just stored, so that the controller button counts as Space
    // too.
    keySpace = (kb && kb->wasPressedThisFrame(Key::Space)) ||
               ZELMInputSystem::ZELMInput::GetDown(ZELMInputSystem::Button::Three);
}

void VodaviVoices::Awake() {
    const std::string platform = engine::Application::platform();
    engine::Debug::Log("Platform : " + platform, this);
    // Every platform other than Android counts as PC.
    pcMode = platform != "Android";
    engine::Debug::Log("PC Mode : " + engine::ToString(pcMode), this);
    quadChordi = {0, 3, 7, 8};
    quadChordPos.assign(4, engine::Vector3(0, 0, 0));
    singlePos.fill(engine::Vector3(0, 0, 0));
    singleRot.fill(engine::QuaternionIdentity());
    for (auto& row : doublePos) row.fill(engine::Vector3(0, 0, 0));
    for (auto& plane : triplePos)
        for (auto& row : plane) row.fill(engine::Vector3(0, 0, 0));
    scaleName = {"Chromatic", "Diatonic", "Pentatonic", "Penta min", "Whole Tone"};
    // Undoes changes made to the map in an earlier scene. scaleMode is not reset here or in Start.
    scaleMap = DefaultScaleMap();
}

void VodaviVoices::Start() {
    pcMode = engine::Application::platform() != "Android";
    nVoices = 3;
    // The same pairing of dimension 0 and three voices that setGeoModel makes.
    nDim = 0;
    showMode = 1;
    ostrelTipi = false;
    cLevelVisible.fill(false);
    cLevelVisible[0] = cLevelVisible[1] = true;
}

void VodaviVoices::Update() { PollKeyboard(); }

// These values differ from those of Start, with nDim 1 and two voices instead of 0 and three, so a
// test that runs Start afterwards gets Start's.
void VodaviVoices::ResetForTests() {
    pcMode = false;
    ostrelTipi = true;
    ostrelAsPoly = false;
    varnowSpace = false;
    cLevelVisible = {true, true};
    applyFilters = false;
    nDim = 1;
    showMode = 1;
    scaleMode = 0;
    scaleModeVR = 0;
    scaleModeChangedVR = false;
    scaleName = {"Chromatic", "Diatonic", "Pentatonic", "Penta min", "Whole Tone"};
    singlePos = {};
    singleRot = {};
    onSingle = 0;
    doublePos = {};
    onDoublei = onDoublej = 0;
    triplePos = {};
    onTriplei = onTriplej = onTriplek = 0;
    nVoices = 2;
    quadChordi = {0, 3, 7, 8};
    quadChordPos.clear();
    moving = modelMoving = false;
    modelRootPos = {0, 0, 0};
    modelRootRot = engine::QuaternionIdentity();
    tipiRotSpeed = 1;
    showHelp = 0;
    showPiano = 3;
    showHotKeys = 4;
    showScales = false;
    scaleMap = DefaultScaleMap();
    ostrelOverlap = ostrelAutoOrder = false;
    onGuiTabName = "ItemInfo";
    modelName = "ModelName";
    resetWanted = keyClicked = autoPilot = false;
    tracksVolume = 0.8f;
    // Clears the flags that have a table row. Those without a key are listed by hand below, so a
    // new one must be added there.
    for (const KeyRow& row : PolledRows()) *row.flag = false;
    keyPlaSP = keyPlaSR = keyPlaSM = keyModSP = keyModSR = keyModSM = keyProbSP = keyProbSR = keyProbSM = false;
    keyVolLP = keyVolLM = keyVolTP = keyVolTM = false;
}
