// The Penrose and hat pages of the room menu ("Penrose", "Hat"), wired into the room's
// panel: the Penrose page's Display, Interactive, Random, Playing, Loop and Demo panels with
// the tab's one Stop, and the hat page's Display, Instrument Set, Demo and Voices panels.
#include "frame/panels/panel_kit.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/panel/main_gui_panel.hpp"

namespace museum::RizezOvorido {

using namespace engine;
using namespace museum::panelkit;

namespace {

// A column's rows start 10 in and are kRowW wide, so 10 + 465 + 10 fills the 485 of the column.
// The left column starts at x 10 and the right one at 505, which leaves a gap of 10 between them
// (10 + 485 = 495).
constexpr float kColumnW = 485, kRowW = 465;
// The arrays below hold pointers to the panel's Ref fields, so a loop can assign into the fields
// themselves and not into copies.
template <class T>
using W = Ref<T>;

// Height 36 and caption size 17 are fixed here, so buttons of one row line up by y alone. Buttons
// that keep the kit's own caption colour call MakeButton directly.
ui::Button* Light(const std::string& name, Transform* parent, float x, float y, float w, const std::string& caption) {
    ui::Button* b = MakeButton(name, parent, x, y, w, 36, caption, 17);
    DarkCaption(b);
    return b;
}

// A strip behind a mode panel's title, tinted by the panel's mode.
ui::Graphic* TitleBackground(GameObject* group, float w) {
    // The strip is 32 high and the controls of the panels that get one start at y 38 or lower
    // down, so it never reaches under a button.
    GameObject* strip = Placed("TitleBackground", group->transform(), 0, 0, w, 32);
    ui::Image* image = AddImage(strip, Color{0.25f, 0.25f, 0.3f, 1});
    // Taps pass through the strip to the panel's background, which ModePanel makes the target.
    image->raycastTarget = false;
    // Siblings are drawn in order: added last, the strip would cover the group's title and not lie
    // behind it.
    strip->transform()->SetAsFirstSibling();
    return image;
}

// A mode panel's rectangle, whose background takes the taps on its free part: the panel's tap
// test asks which element lies in front under the finger.
ui::RectTransform* ModePanel(GameObject* group) {
    // A group without an image keeps working as a rectangle, but then no background of its own
    // takes the taps.
    if (auto* image = group->GetComponent<ui::Image>()) image->raycastTarget = true;
    return ui::RectTransform::Of(group);
}

// A song button whose caption is a rich text, so the panel writes the song's name into it.
ui::Button* SongButton(const std::string& name, Transform* parent, float x, float y, float w) {
    // Put together by hand because the caption has to be a RichText. The label starts empty, and
    // only its look is set here.
    GameObject* go = Placed(name, parent, x, y, w, 36);
    ui::Image* bg = AddImage(go, kButtonColour);
    auto* b = go->AddComponent<ui::Button>();
    b->targetGraphic = bg;
    GameObject* label = Stretch("Label", go->transform());
    auto* t = label->AddComponent<ui::RichText>();
    t->fontSize = 16;
    t->alignment = TextAnchor::MiddleCenter;
    t->color = kTextColour;
    // The label is stretched over the whole button, so it must let taps through to the background.
    t->raycastTarget = false;
    // A name too wide for the button is drawn smaller rather than broken inside a word.
    t->enableAutoSizing = true;
    // The size may shrink from 16 down to 12. The upper limit is copied from fontSize, so fontSize
    // has to be set before this point.
    t->fontSizeMin = 12;
    t->fontSizeMax = t->fontSize;
    return b;
}

}  // namespace

// Group positions count from the page's top left and control positions from their group's, so a
// panel can be moved by changing its MakeGroup line alone. The function creates controls and
// stores them in gui; it connects no click handlers.
void BuildRizezOvoridoPenroseTab(RoomMenu& menu, RizezOvoridoMainGUI& gui) {
    Transform* page = AddMenuTab(menu, "Penrose", kTilingsPenroseTabName)->transform();

    // Display: the star and path labels, the trail length.
    Transform* display = MakeGroup("Display", page, 10, 6, kColumnW, 186, "Labels")->transform();
    Label("StarsCaption", display, 10, 34, 60, 36, "Stars", 17);
    // The place in the array is also the number on the button, so the order of the fields matters.
    W<ui::Button>* stars[] = {&gui.starButton0, &gui.starButton1, &gui.starButton2,
                              &gui.starButton3, &gui.starButton4, &gui.starButton5};
    // Buttons 40 wide every 44: the sixth starts at 72 + 220 = 292 and ends at 332, 10 before
    // "All".
    for (int i = 0; i < 6; ++i) *stars[i] = Light("StarButton" + std::to_string(i), display, 72 + 44 * i, 34, 40, std::to_string(i));
    gui.starsAllButton = Light("StarsAll", display, 342, 34, 64, "All");
    gui.starsNoneButton = Light("StarsNone", display, 412, 34, 64, "None");
    Label("PathsCaption", display, 10, 80, 60, 36, "Paths", 17);
    // Buttons 62 wide every 68, so D ends at 338, and "All" and "None" stand exactly below those
    // of the star row.
    gui.pathButtonA = Light("PathButtonA", display, 72, 80, 62, "A");
    gui.pathButtonB = Light("PathButtonB", display, 140, 80, 62, "B");
    gui.pathButtonC = Light("PathButtonC", display, 208, 80, 62, "C");
    gui.pathButtonD = Light("PathButtonD", display, 276, 80, 62, "D");
    gui.pathsAllButton = Light("PathsAll", display, 342, 80, 64, "All");
    gui.pathsNoneButton = Light("PathsNone", display, 412, 80, 64, "None");
    // The row is captioned "Trail", but its slider, reset button and value text go into the
    // labelOffset fields.
    const SliderRowParts trail = MakeSliderRow("TrailLength", display, 10, 130, kRowW, "Trail", true);
    gui.labelOffsetSlider = trail.slider;
    gui.labelOffsetResetButton = trail.reset;
    gui.labelOffsetValueText = trail.value;

    // Interactive: the sound set, Sync, Clear.
    GameObject* interactive = MakeGroup("Interactive", page, 10, 200, kColumnW, 86, "Interactive");
    // The rectangle is kept, not the group, because the panel tests taps against it.
    gui.interactivePanel = ModePanel(interactive);
    gui.interactiveTitleBackground = TitleBackground(interactive, kColumnW);
    // Four controls every 116: 10, 126, 242 and 358, the last one 116 wide and ending at 474.
    gui.soundModeIlvaneButton = Light("SoundIlvane", interactive->transform(), 10, 40, 110, "Ilvane");
    gui.soundModeDorvanButton = Light("SoundDorvan", interactive->transform(), 126, 40, 110, "Dorvan");
    gui.syncButton = Light("Sync", interactive->transform(), 242, 40, 110, "Sync");
    gui.clearButton = MakeButton("Clear", interactive->transform(), 358, 40, 116, 36, "Clear", 17);

    // Random: the chain count, its sync mode and Stop.
    GameObject* random = MakeGroup("Random", page, 10, 294, kColumnW, 86, "Random");
    gui.randomPanel = ModePanel(random);
    gui.randomTitleBackground = TitleBackground(random, kColumnW);
    gui.randomMaxMinusButton = MakeButton("RandomMinus", random->transform(), 10, 40, 44, 36, "-", 22);
    // The "0" here and the "Step" below are only starting texts, shown until the fields are
    // written to.
    gui.randomCurrentMaxText = Label("RandomCount", random->transform(), 58, 40, 40, 36, "0", 20, TextAnchor::MiddleCenter);
    gui.randomMaxPlusButton = MakeButton("RandomPlus", random->transform(), 102, 40, 44, 36, "+", 22);
    gui.randomSyncButton = Light("RandomSync", random->transform(), 160, 40, 90, "Sync");
    gui.randomSyncText = Label("RandomSyncText", random->transform(), 256, 40, 90, 36, "Step", 18);
    gui.randomClearButton = MakeButton("RandomStop", random->transform(), 358, 40, 116, 36, "Stop", 17);

    // Parented to the page itself and not to a group, so its y is a page position: Random ends at
    // 294 + 86 = 380, and 10 is left free.
    gui.penroseStopButton = MakeButton("PenroseStop", page, 10, 390, kColumnW, 48, "Stop everything", 22);

    // Playing: six voice rows.
    Transform* playing = MakeGroup("Playing", page, 505, 6, kColumnW, 186, "Playing")->transform();
    W<ui::TextBase>* voices[] = {&gui.voiceText1, &gui.voiceText2, &gui.voiceText3,
                                 &gui.voiceText4, &gui.voiceText5, &gui.voiceText6};
    // Object names count from 1 while the array counts from 0. The sixth row starts at 34 + 120 =
    // 154 and ends at 178, inside the group's 186.
    for (int i = 0; i < 6; ++i)
        *voices[i] = Label("Voice" + std::to_string(i + 1), playing, 10, 34 + 24 * i, kRowW, 24, "", 16);

    // Loop: one button per voice.
    GameObject* loop = MakeGroup("Loop", page, 505, 200, kColumnW, 86, "Loop");
    // This group is stored as an object and gets neither a tap background nor a title strip,
    // unlike the mode panels.
    gui.loopPanel = loop;
    for (int i = 0; i < 6; ++i)
        gui.loopVoiceButtons[i] = Light("Loop" + std::to_string(i + 1), loop->transform(), 10 + 78 * i, 40, 72,
                                        std::to_string(i + 1));

    // Demo: the six slots, the selected slot's names, its time and bar, Stop and Show Path.
    GameObject* demo = MakeGroup("Demo", page, 505, 294, kColumnW, 200, "Demo");
    gui.demoPanel = ModePanel(demo);
    gui.demoTitleBackground = TitleBackground(demo, kColumnW);
    // The same grid as the Loop row above (72 wide every 78, same column), so song n stands under
    // loop button n.
    for (int i = 0; i < 6; ++i)
        gui.songButtons[i] = SongButton("Song" + std::to_string(i + 1), demo->transform(), 10 + 78 * i, 38, 72);
    // The names stay within x 310, which leaves the right part of the line to the right-aligned
    // status text from 320 to 474.
    gui.songArtistText = Label("SongArtist", demo->transform(), 10, 80, 300, 26, "", 17);
    gui.songTitleText = Label("SongTitle", demo->transform(), 10, 106, 300, 26, "", 17);
    gui.workStatusText = Label("WorkStatus", demo->transform(), 320, 80, 154, 26, "", 17, TextAnchor::MiddleRight);
    // The bar is a slider 16 high that ends at y 154, just above the button row at 158. That row
    // ends at 194 in a group of 200.
    gui.workProgressBar = MakeSlider("WorkProgress", demo->transform(), 10, 138, kRowW, 16);
    gui.stopWorkButton = MakeButton("StopWork", demo->transform(), 10, 158, 110, 36, "Stop", 17);
    gui.showPathsButton = Light("ShowPaths", demo->transform(), 364, 158, 110, "Show Path");
}

// Works like the Penrose page: same two columns, controls stored in gui, no handlers connected.
// The hat's controls have fields of their own, so both pages can exist at once.
void BuildRizezOvoridoHatTab(RoomMenu& menu, RizezOvoridoMainGUI& gui) {
    Transform* page = AddMenuTab(menu, "Hat", kTilingsHatTabName)->transform();

    // Display: levels, spacing, text toggles, notation.
    Transform* display = MakeGroup("HatDisplay", page, 10, 6, kColumnW, 300, "Display")->transform();
    W<ui::Button>* levels[] = {&gui.levelButton1, &gui.levelButton2, &gui.levelButton3, &gui.levelButton4,
                               &gui.levelButton5};
    // Used twice, for the level buttons here and for the demo's movements further down, so both
    // need at least five entries.
    const char* numerals[] = {"I", "II", "III", "IV", "V"};
    // The explicit std::string is needed, since two C strings cannot be joined with +. The fifth
    // button starts at 234 and ends at 284, before "Solo" at 300.
    for (int i = 0; i < 5; ++i) *levels[i] = Light(std::string("Level") + numerals[i], display, 10 + 56 * i, 34, 50, numerals[i]);
    gui.levelSoloButton = Light("LevelSolo", display, 300, 34, 80, "Solo");
    gui.allLevelsButton = Light("LevelsAll", display, 386, 34, 88, "ALL");
    const SliderRowParts spacing = MakeSliderRow("HatSpacing", display, 10, 80, kRowW, "Spacing", true);
    gui.hatSpacingSlider = spacing.slider;
    gui.hatSpacingResetButton = spacing.reset;
    gui.hatSpacingValueText = spacing.value;
    // A lone button with no slider of its own, separate from the reset of the spacing row above.
    gui.levelSpacingResetButton = MakeButton("LevelSpacingReset", display, 10, 126, 200, 36, "Stack spacing", 17);
    // Four toggles 86 wide every 92; the fifth is 96 wide so that the row ends at 474 like the
    // others.
    gui.showNoteNamesButton = Light("ShowNotes", display, 10, 172, 86, "Notes");
    gui.showSegmentTypesButton = Light("ShowSegments", display, 102, 172, 86, "Seg.");
    gui.showHexagonNamesButton = Light("ShowHexagons", display, 194, 172, 86, "Hexa");
    gui.showLevelTitleButton = Light("ShowLevelTitle", display, 286, 172, 86, "Lvl");
    gui.showOperationsButton = Light("ShowOperations", display, 378, 172, 96, "Op.");
    Label("NotationCaption", display, 10, 218, 200, 30, "Notation", 17);
    gui.notationIlvaneButton = Light("NotationIlvane", display, 10, 250, 110, "Ilvane");
    gui.notationLatinButton = Light("NotationLatin", display, 126, 250, 110, "Do Re Mi");
    gui.notationStandardButton = Light("NotationStandard", display, 242, 250, 110, "C D E");
    gui.notationPitchClassButton = Light("NotationPitchClass", display, 358, 250, 116, "0 1 2");

    // Instrument Set: the instrument of the next click.
    GameObject* instruments = MakeGroup("HatInstruments", page, 10, 314, kColumnW, 86, "Instrument Set");
    gui.hatInteractivePanel = ModePanel(instruments);
    gui.hatInteractiveTitleBackground = TitleBackground(instruments, kColumnW);
    W<ui::Button>* inst[] = {&gui.hatInstrumentButton1, &gui.hatInstrumentButton2, &gui.hatInstrumentButton3,
                             &gui.hatInstrumentButton4};
    // Buttons 110 wide every 116: the fourth starts at 358 and ends at 468.
    for (int i = 0; i < 4; ++i)
        *inst[i] = Light("HatInstrument" + std::to_string(i + 1), instruments->transform(), 10 + 116 * i, 40, 110,
                         std::to_string(i + 1));

    // Demo: five movements, Stop, names, time and bar.
    GameObject* demo = MakeGroup("HatDemo", page, 505, 6, kColumnW, 200, "Demo");
    gui.hatDemoPanel = ModePanel(demo);
    gui.hatDemoTitleBackground = TitleBackground(demo, kColumnW);
    W<ui::Button>* moves[] = {&gui.hatDemoButton1, &gui.hatDemoButton2, &gui.hatDemoButton3, &gui.hatDemoButton4,
                              &gui.hatDemoButton5};
    // Buttons 58 wide every 64: the fifth ends at 324, which leaves a gap before Stop at 364.
    for (int i = 0; i < 5; ++i)
        *moves[i] = Light(std::string("HatMovement") + numerals[i], demo->transform(), 10 + 64 * i, 38, 58, numerals[i]);
    gui.hatDemoStopButton = MakeButton("HatDemoStop", demo->transform(), 364, 38, 110, 36, "Stop", 17);
    gui.hatDemoArtistText = Label("HatDemoArtist", demo->transform(), 10, 80, 300, 26, "", 17);
    gui.hatDemoTitleText = Label("HatDemoTitle", demo->transform(), 10, 106, 300, 26, "", 17);
    // Starts with a zero time, where the Penrose page's status text starts empty.
    gui.hatDemoStatusText = Label("HatDemoStatus", demo->transform(), 320, 80, 154, 26, "0:00 / 0:00", 17,
                                  TextAnchor::MiddleRight);
    gui.hatDemoProgressBar = MakeSlider("HatDemoProgress", demo->transform(), 10, 140, kRowW, 16);

    // Voices: the hat's four rows.
    Transform* voices = MakeGroup("HatVoices", page, 505, 214, kColumnW, 140, "Voices")->transform();
    W<ui::TextBase>* rows[] = {&gui.hatVoiceText1, &gui.hatVoiceText2, &gui.hatVoiceText3, &gui.hatVoiceText4};
    // The fourth row starts at 34 + 72 = 106 and ends at 130, inside the group's 140.
    for (int i = 0; i < 4; ++i)
        *rows[i] = Label("HatVoice" + std::to_string(i + 1), voices, 10, 34 + 24 * i, kRowW, 24, "", 16);
}

}  // namespace museum::RizezOvorido
