/*
 * Turns the room's buttons, tabs, demos and random walk into view flags and angle moves in the
 * shared room state. Click handlers only set the targets Alpha1 and Theta1 and raise
 * fireAnimation; Update sends the move to the room state once per frame, after the demos and the
 * walk have had their turn. To bring a note or chord to the origin, the target is the negative of
 * its angle. The walk reuses the click handlers, with _randomButtonFired telling its own calls
 * from a visitor's. The last known chord stands in where the room state names no chord.
 */
#include "rooms/planets/game_manager_p4d.hpp"

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/lmd_path_player.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {

constexpr const char* kMajor = "MajorChord";
constexpr const char* kMinor = "MinorChord";
constexpr const char* kNote = "PlanetNote";

// Adding 12 after the first remainder brings negative numbers into range: -1 gives 11, and -12
// gives 0.
int Mod12(int v) { return ((v % 12) + 12) % 12; }
// False for a note's tag and for an empty one, which is how callers notice that a fallback is
// needed.
bool IsChordTag(const std::string& t) { return t == kMajor || t == kMinor; }
// A uniform whole number in [0, n).
int Pick(int n) { return Random::shared().Range(0, n); }

// The step each relative move adds to the targets from a major chord; from a minor chord the
// negated step, so a second press from the chord reached comes back.
constexpr Vector2 kPlrDelta[3] = {{40, -30}, {-80, -30}, {40, 60}};
constexpr const char* kPlrName[3] = {"P", "L", "R"};

}  // namespace

// ---------------------------------------------------------------- start and frame

void GameManagerP4D::Start() {
    Debug::Log("**Game Manager P4D Start**");
    _instance = this;
    if (GameObject* list = listHorizontal.get())
        for (int i = 0; i < list->transform()->childCount(); ++i)
            Debug::Log("card " + list->transform()->GetChild(i)->gameObject()->name());
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The places at offset zero. PlanetClicked negates them, so they must agree with the grid
        // on which the notes are drawn.
        planetAngle[k] = {120.0f * (i % 3), -90.0f * (i % 4)};
        minorAngle[k] = planetAngle[k] + Vector2{40, 60};
        majorAngle[k] = planetAngle[k] + Vector2{80, 30};
    }
    if (GameObject* w = whoChanges.get()) whoChangesRenderer_ = w->GetComponent<Renderer>();
    ShowWhat(true, true, true, true, false);
    if (GameObject* panel = tarvoPanel.get()) panel->SetActive(false);
    ApplyIndicatorToggles();
    Pilot::timeToGo = timeToGo;
    onGuiTab = "ItemInfo";
    GameObject* selected = theGUI ? theGUI->SelectedTabObject() : nullptr;
    if (selected) onGuiTab = selected->name();
    _lastGuiTab = onGuiTab;   // the tab the room opens on is no change of tab
    Debug::Log("selected " + (selected ? selected->name() : std::string("none")));
    setLabel(tmpModeCreatorGui.get(), GetModeCreator(Pilot::currentMode));
}

void GameManagerP4D::setLabel(ui::TextBase* label, const std::string& text) {
    // Written only on a difference, so calling this every frame does not reassign an unchanged
    // text; a missing label is ignored.
    if (label && label->text != text) label->text = text;
}

void GameManagerP4D::OnDestroy() {
    // Only the registered manager clears the pointer, so the late end of an older one does not
    // unregister its successor.
    if (_instance == this) _instance = nullptr;
}

void GameManagerP4D::Update() {
    // The panels of a mode are shown in that mode only.
    if (GameObject* panel = tarvoPanel.get())
        if (panel->activeSelf() != Pilot::tarvoMode()) panel->SetActive(Pilot::tarvoMode());
    for (auto& o : jqzOnlyObjects)
        if (GameObject* go = o.get())
            if (go->activeSelf() != Pilot::jqzMode()) go->SetActive(Pilot::jqzMode());

    // A forced song start: the walk stops and the song control counts as pressed.
    if (Vodavi::forceClickSong) {
        randomWalk = false;
        songPlayClicked = true;
        PlaySongClicked();
    }
    Vodavi::forceClickSong = false;

    // The song clicks are published and then cleared, so a press is seen as true for one Update; a
    // handler that runs after this point is published in the next frame.
    Pilot::songPlayClicked = songPlayClicked;
    Pilot::songLoadClicked = songLoadClicked;
    Pilot::songStopClicked = songStopClicked;
    Pilot::demoModeChicken = demoModeChicken;
    Pilot::demoModePlanet = demoModePlanet;
    songPlayClicked = songLoadClicked = songStopClicked = false;

    // This frame's angles before the demos step from them: a step from the angles of the frame
    // before would start a frame short of the last arrival and drift off the notes' grid.
    Alpha = Pilot::Alpha;
    Theta = Pilot::Theta;
    isMoving = Pilot::isMoving;
    // A fast move takes a tenth of the set time. This has to precede applyMoves, which sends the
    // move and drops goFast.
    if (goFast) Pilot::timeToGo = timeToGo / 10;

    if (demoModePlanet && !Pilot::isMoving) MakeRandomMovePlanet();
    setLabel(demoTextPlanet.get(), demoModePlanet ? "STOP" : "Demo");
    if (demoModeChicken && !Pilot::isMoving) MakeRandomMoveChicken();
    if (isMoving != wasMoving) {
        if (Renderer* r = whoChangesRenderer_.get()) {
            const auto& m = isMoving ? materialOn : materialOff;
            if (m) r->setSharedMaterial(m);
        }
        // wasMoving still holds the state of the frame before, so true here, inside the change
        // test, means that a move has just ended. The tone is that of the step's target, which
        // walkTo has already stored.
        if (wasMoving && randomWalk) EmitWalkTone();   // an arrival during a walk
    }
    wasMoving = isMoving;

    // The walk comes before applyMoves, so a step chosen in this frame is also sent in this frame.
    walkFrame();
    if (fireAnimation) applyMoves();

    FormatTo(Vodavi::debAddTxt[13], "P4D Fire:{0} Moving:{1} Al:{2:F1} Th:{3:F1} Song:{4}", fireAnimation, isMoving, Alpha,
             Theta, Vodavi::songLoadStatus);
    setLabel(tmpTtogo.get(), Format("{0}s", Pilot::timeToGo));
    if (GameObject* cube = speedCube.get()) cube->transform()->Rotate({0, speedCubeSpeed * Time::deltaTime(), 0});

    if (ListSelectionHelper* tabs = theGUI.get())
        if (GameObject* item = tabs->SelectedTabObject()) onGuiTab = item->name();
    // A change of tab ends the walk. The comparison is by the tab object's name, and with no tab
    // selected the old name stays, which counts as no change.
    if (onGuiTab != _lastGuiTab) {
        if (randomWalk) {
            randomWalk = false;
            Debug::Log("[WALK_GATE] tab '" + _lastGuiTab + "' -> '" + onGuiTab + "' : walk stopped");
        }
        _lastGuiTab = onGuiTab;
    }
    if (onGuiTab == "ItemMidiSongs")
        if (LmdPlanetGUI* panel = lmdPlanetGUI.get()) {
            // The panel gets its per-frame call before a pending card click is handed over; the
            // click is then cleared so that it loads one song only.
            panel->OnTabActive();
            if (Vodavi::HorizontalMovieCardClicked) {
                panel->LmdCardClicked();
                Vodavi::HorizontalMovieCardClicked = false;
            }
        }
    if (GameObject* parent = TtgoParent.get()) {
        // rfind with position 0 tests for a prefix, so tabs whose names begin with ItemGT or
        // ItemMidi show the time control.
        const bool songTab = onGuiTab.rfind("ItemGT", 0) == 0 || onGuiTab.rfind("ItemMidi", 0) == 0;
        if (parent->activeSelf() != songTab) parent->SetActive(songTab);
    }
    if (Vodavi::guiOnButton) {
        setLabel(textSongInfo.get(), VodaviSong::lastSongInfo);
        setLabel(textSongStatus.get(), Vodavi::songLoadStatus);
        Vodavi::debAddTxt[13] = VodaviSong::lastSongInfo;
    }
}

void GameManagerP4D::walkFrame() {
    // The tones are stopped once, on the frame after which randomWalk is found switched off,
    // whichever handler cleared it.
    if (_walkWasOn && !randomWalk) {
        if (!walkPathPlayer) walkPathPlayer = FindObjectOfType<LmdPathPlayer>();
        if (LmdPathPlayer* p = walkPathPlayer.get()) p->StopWalkTones();
    }
    _walkWasOn = randomWalk;
    // The dwell timer runs only at rest. A walk step sets a move time of 1 s and the timer
    // restarts at 1, so steps come about two seconds apart. Code that sets the timer to 0 makes
    // the walk step on the next frame at rest.
    if (randomWalk && !isMoving) {
        _randomDwellTimer -= Time::deltaTime();
        if (_randomDwellTimer <= 0) {
            _randomDwellTimer = 1;
            MakeRandomWalkStep();
        }
    }
}

void GameManagerP4D::applyMoves() {
    // Sends the start and the target together. A handler that changed one axis leaves the other at
    // its earlier target, so both always travel in one move.
    Pilot::SendMove(Alpha, Theta, Alpha1, Theta1);
    fireAnimation = false;
    goFast = false;
}

void GameManagerP4D::PlaySongClicked() {
    if (SongManager* songs = songManager.get()) songs->PlayFromStart();
}

// Static, so a song player can report its chord without holding the manager; without a manager the
// report is dropped. The chord then serves as the source for relative moves and for the walk of
// mode 3.
void GameManagerP4D::SetLastChordFromSong(int nr, bool isMinor) {
    if (!_instance) return;
    _instance->_lastKnownChordNr = Mod12(nr);
    _instance->_lastKnownChordTag = isMinor ? kMinor : kMajor;
}

// ---------------------------------------------------------------- modes and view

std::string GameManagerP4D::GetModeCreator(int m) {
    // The constructions' names with a neutral credit line, then the mode's title.
    static const char* const credits[7][2] = {
        {"The twelve notes on a four-dimensional torus: thirds along both circles", "Original Vireze 4Z Notes"},
        {"Notes with the triads between them, after the classic Tonnetz", "Major & Minor Triads on the Hypersphere"},
        {"The dual graph of the Tonnetz, triads joined by P, L and R", "Chicken-wire Dual of the Tonnetz"},
        {"Triads and augmented chords joined by single voice-leading steps", "Triad / Augmented Voice-leading Graph"},
        {"The four hexatonic cycles of P and L", "Hexatonic Regions of Closely Related Triads"},
        {"Notes joined by the intervals chosen, as generalised Tonnetze", "Generalized Tonnetze"},
        {"The involutions J, Q and Z between triads", "J, Q, Z Chord Involutions"},
    };
    if (m < 0 || m > 6) return "";
    return std::string(credits[m][0]) + "\n" + credits[m][1];
}

// Sets the view in one go and asks for a redraw, without which the drawing at rest would not
// change. The R balls appear only without the J balls: plr with j gives P, L and J rows, plr alone
// gives P, L and R rows.
void GameManagerP4D::ShowWhat(bool planets, bool planetLines, bool chords, bool plr, bool j) {
    Pilot::showPlanets = planets;
    Pilot::showPlanetLines = planetLines;
    Pilot::showMinors = Pilot::showMajors = chords;
    Pilot::showPBalls = Pilot::showLBalls = plr;
    Pilot::showJBalls = j;
    Pilot::showRBalls = plr && !j;
    Pilot::forceRedraw = true;
}

// Sets the mode's view from a table and undoes what the mode being left had switched on. Leaving
// mode 5 clears its interval flags, toggles and panel, which would otherwise stay in the picture;
// entering mode 6 locks some buttons, and leaving it releases them.
void GameManagerP4D::SetMode(int m) {
    const int old = Pilot::currentMode;
    if (m != 5 && old == 5) {
        Pilot::showT1Balls = Pilot::showT2aBalls = Pilot::showT2bBalls = false;
        Pilot::showT3Balls = Pilot::showT4Balls = Pilot::showT5Balls = false;
        tarvoToggles.fill(false);
        if (GameObject* panel = tarvoPanel.get()) panel->SetActive(false);
    }
    Debug::Log("[MODE] " + Pilot::DisplayModeName(old) + " → " + Pilot::DisplayModeName(m));
    Pilot::currentMode = m;
    setLabel(tmpModeCreatorGui.get(), GetModeCreator(m));
    // planets, planet lines, chords, P/L balls, J balls
    static constexpr bool views[7][5] = {{1, 1, 0, 0, 0}, {1, 1, 1, 0, 0}, {1, 0, 1, 1, 0}, {1, 0, 1, 1, 1},
                                         {1, 0, 1, 1, 0}, {1, 0, 0, 0, 0}, {1, 0, 1, 0, 0}};
    if (m < 0 || m > 6) return;
    const auto& v = views[m];
    ShowWhat(v[0], v[1], v[2], v[3], v[4]);
    if (m == 6) {
        SetJqzOnlyModeSwitchersEnabled(false);
        if (randomWalk) _randomDwellTimer = 0;
        return;
    }
    if (old == 6) SetJqzOnlyModeSwitchersEnabled(true);
    // A walk steps at once by the new mode's rule.
    if (randomWalk) _randomDwellTimer = 0;
}

// Looks for buttons under the mode 6 objects whose click is wired to one of the blocked methods,
// and makes them usable or not. Passing true to the search includes inactive children, which
// matters because Update hides these objects outside mode 6. Buttons wired to other methods are
// left as they are.
void GameManagerP4D::SetJqzOnlyModeSwitchersEnabled(bool enabled) {
    for (auto& o : jqzOnlyObjects) {
        GameObject* go = o.get();
        if (!go) continue;
        for (ui::Button* b : go->GetComponentsInChildren<ui::Button>(true)) {
            bool blocked = false;
            for (int i = 0; i < b->onClick.GetPersistentEventCount(); ++i)
                for (const char* name : _jqzBlockedMethods)
                    if (b->onClick.GetPersistentMethodName(i) == name) blocked = true;
            if (blocked) b->setInteractable(enabled);
        }
    }
}

// Toggles 0 to 5 are the interval balls, 6 the notes and 7 the note lines. The flags are set for
// all eight, while the tinting stops at the number of images the scene supplies.
void GameManagerP4D::ApplyTarvoToggles() {
    bool* flags[6] = {&Pilot::showT1Balls, &Pilot::showT2aBalls, &Pilot::showT2bBalls,
                      &Pilot::showT3Balls, &Pilot::showT4Balls,  &Pilot::showT5Balls};
    for (std::size_t i = 0; i < 6; ++i) *flags[i] = tarvoToggles[i];
    Pilot::showPlanets = tarvoToggles[6];
    Pilot::showPlanetLines = tarvoToggles[7];
    Pilot::forceRedraw = true;
    for (std::size_t i = 0; i < std::min<std::size_t>(8, tarvoToggleImages.size()); ++i)
        if (ui::Image* img = tarvoToggleImages[i].get()) img->color = tarvoToggles[i] ? tarvoActiveColor : tarvoInactiveColor;
    std::string active;
    // Only the six interval labels are joined, so toggles 3 and 4 give two labels with a hyphen
    // between them, and the notes and lines do not appear.
    for (std::size_t i = 0; i < 6; ++i)
        if (tarvoToggles[i]) active += (active.empty() ? "" : "-") + std::string(_tarvoTLabels[i]);
    setLabel(tarvoActiveText.get(), active);
}

void GameManagerP4D::ApplyIndicatorToggles() {
    Pilot::showUserCircle = indicatorToggles[0];
    Pilot::showPlanetIndicator = indicatorToggles[1];
    Pilot::forceRedraw = true;
    for (std::size_t i = 0; i < std::min<std::size_t>(2, indicatorToggleImages.size()); ++i)
        if (ui::Image* img = indicatorToggleImages[i].get())
            img->color = indicatorToggles[i] ? indicatorActiveColor : indicatorInactiveColor;
}

void GameManagerP4D::ModeNotesOnly_Clicked() {
    Vodavi::debAddTxt[13] = "ModeNotesOnly";
    Debug::Log("[BTN] ModeNotesOnly_Clicked");
    SetMode(0);
}

void GameManagerP4D::ModeChords_Clicked() {
    Vodavi::debAddTxt[13] = "ModeChords";
    Debug::Log("[BTN] ModeChords_Clicked");
    SetMode(1);
}

void GameManagerP4D::ModeChicken_Clicked() {
    Vodavi::debAddTxt[13] = "ModeChicken";
    Debug::Log("[BTN] ModeChicken_Clicked");
    SetMode(2);
}

// Walk and demos exclude each other, as both would set targets whenever the drawing is at rest.
// The zero timer makes the first step come without a dwell. The number is wrapped because the walk
// later uses it as a table index.
void GameManagerP4D::startWalk(int nr, const std::string& tag) {
    randomWalk = true;
    demoModePlanet = demoModeChicken = false;
    _randomDwellTimer = 0;
    _walkNr = Mod12(nr);
    _walkTag = tag;
}

void GameManagerP4D::ModeTrune_Clicked() {
    Vodavi::debAddTxt[13] = "ModeTrune";
    Debug::Log("[BTN] ModeTrune_Clicked");
    SetMode(3);
    startWalk(_lastKnownChordNr, _lastKnownChordTag);
}

void GameManagerP4D::ShowTrune_Clicked() {
    Vodavi::debAddTxt[13] = "ShowTrune";
    const bool entering = Pilot::currentMode != 3;
    if (!entering) {
        SetMode(1);
        randomWalk = false;
    } else {
        SetMode(3);
        // The walk starts from what the room state reports, and an empty tag is taken as a major
        // chord. SetMode comes first, so the walk's first step already follows the view of mode 3.
        startWalk(Pilot::collNr, Pilot::collTag.empty() ? kMajor : Pilot::collTag);
    }
    Debug::Log(Format("[TRUNE_MODE] entering={0} planets={1} chords={2} P={3} L={4} R={5} J={6}", entering,
                      Pilot::showPlanets, Pilot::showMinors, Pilot::showPBalls, Pilot::showLBalls, Pilot::showRBalls,
                      Pilot::showJBalls));
}

void GameManagerP4D::ModeVosk_Clicked() {
    Vodavi::debAddTxt[13] = "ModeVosk";
    Debug::Log("[BTN] ModeVosk_Clicked");
    if (Pilot::currentMode != 4) SetMode(4);
}

void GameManagerP4D::ModeJQZClicked() {
    Vodavi::debAddTxt[13] = "ModeJQZ";
    Debug::Log("[BTN] ModeJQZClicked");
    if (Pilot::currentMode != 6) SetMode(6);
}

void GameManagerP4D::ShowVosk_Clicked() {
    Vodavi::debAddTxt[13] = "ShowVosk";
    Debug::Log("[BTN] ShowVosk_Clicked");
    // A switch between mode 4 and mode 1: pressing it in mode 4 leads to 1, in any other mode to
    // 4.
    SetMode(Pilot::currentMode == 4 ? 1 : 4);
}

void GameManagerP4D::ModeTonnetze_Clicked() {
    Vodavi::debAddTxt[13] = "ModeTonnetze";
    Debug::Log("[BTN] ModeTonnetze_Clicked");
    SetMode(5);
    if (GameObject* panel = tarvoPanel.get()) panel->SetActive(true);
    // Mode 5 opens with toggles 3, 4 and 6 on: two intervals and the notes. This has to follow
    // SetMode, whose view for the mode knows nothing of the toggles.
    tarvoToggles = {false, false, false, true, true, false, true, false};
    ApplyTarvoToggles();
}

void GameManagerP4D::ExitTonnetze_Clicked() {
    Vodavi::debAddTxt[13] = "ExitTonnetze";
    Debug::Log("[BTN] ExitTonnetze_Clicked");
    SetMode(2);
}

void GameManagerP4D::TarvoToggle_Clicked(int idx) {
    FormatTo(Vodavi::debAddTxt[13], "TarvoToggle {0}", idx);
    if (idx < 0 || idx >= static_cast<int>(tarvoToggles.size())) return;
    const auto k = static_cast<std::size_t>(idx);
    // The count covers all eight toggles, notes and lines included, so the last interval can be
    // switched off as long as one of those two stays on.
    int on = 0;
    for (bool t : tarvoToggles) on += t;
    // At least one toggle stays on: the last one is not switched off.
    if (tarvoToggles[k] && on < 2) {
        Debug::Log(Format("[BTN] TarvoToggle_Clicked idx={0} refused: the last toggle on", idx));
        return;
    }
    tarvoToggles[k] = !tarvoToggles[k];
    Debug::Log(Format("[BTN] TarvoToggle_Clicked idx={0} -> {1}", idx, tarvoToggles[k]));
    ApplyTarvoToggles();
}

void GameManagerP4D::IndicatorToggle_Clicked(int idx) {
    FormatTo(Vodavi::debAddTxt[13], "IndicatorToggle {0}", idx);
    if (idx < 0 || idx >= static_cast<int>(indicatorToggles.size())) return;
    const auto k = static_cast<std::size_t>(idx);
    indicatorToggles[k] = !indicatorToggles[k];
    Debug::Log(Format("[BTN] IndicatorToggle_Clicked idx={0} -> {1}", idx, indicatorToggles[k]));
    ApplyIndicatorToggles();
}

void GameManagerP4D::ShowPlanets_Clicked() {
    Vodavi::debAddTxt[13] = "ShowPlanets";
    Pilot::showPlanets = !Pilot::showPlanets;
    Pilot::forceRedraw = true;
}

void GameManagerP4D::ShowChords_Clicked() {
    Vodavi::debAddTxt[13] = "ShowChords";
    Pilot::showMinors = !Pilot::showMinors;
    // Majors copy the minors' new state and are not flipped themselves, so the two are equal after
    // a press even if they differed before.
    Pilot::showMajors = Pilot::showMinors;
    Pilot::forceRedraw = true;
}

void GameManagerP4D::EntSphereAClicked() {
    Vodavi::debAddTxt[13] = "EntSphereA";
    Pilot::showSphereA = !Pilot::showSphereA;
}

void GameManagerP4D::EntSphereBClicked() {
    Vodavi::debAddTxt[13] = "EntSphereB";
    Pilot::showSphereB = !Pilot::showSphereB;
}

void GameManagerP4D::EntCirclesClicked() {
    Vodavi::debAddTxt[13] = "EntCircles";
    Pilot::showCircles = !Pilot::showCircles;
}

void GameManagerP4D::EntLinesClicked() {
    Vodavi::debAddTxt[13] = "EntLines";
    Pilot::showPlanetLines = !Pilot::showPlanetLines;
}

void GameManagerP4D::EntSphereABClicked() {
    Vodavi::debAddTxt[13] = "EntSphereAB";
    Pilot::showSphereA = Pilot::showSphereB = true;
}

// Steps one axis from the current offset and leaves the other target alone. During a move the
// press is refused unless whileMoving is set, since the offset would be some point on the way and
// the result would miss the grid. goFast is only raised here; applyMoves lowers it.
void GameManagerP4D::angleMove(bool alpha, float step, bool fast, bool whileMoving) {
    if (Pilot::isMoving && !whileMoving) return;
    if (alpha) Alpha1 = Pilot::Alpha + step;
    else Theta1 = Pilot::Theta + step;
    if (fast) goFast = true;
    fireAnimation = true;
}

void GameManagerP4D::alphaP() { Vodavi::debAddTxt[13] = "alphaP"; angleMove(true, 5, true, false); }
void GameManagerP4D::alphaM() { Vodavi::debAddTxt[13] = "alphaM"; angleMove(true, -5, true, false); }
void GameManagerP4D::thetaP() { Vodavi::debAddTxt[13] = "thetaP"; angleMove(false, 5, true, false); }
void GameManagerP4D::thetaM() { Vodavi::debAddTxt[13] = "thetaM"; angleMove(false, -5, true, false); }
// The large steps equal the spacing of the notes. From offset 0, where note 0 is at the origin,
// alpha +120 brings up note 8, which lies at alpha 240, and theta +90 brings up note 9, which lies
// at theta -90.
void GameManagerP4D::alphaPP() { Vodavi::debAddTxt[13] = "alphaPP"; angleMove(true, 120, false, false); }
void GameManagerP4D::alphaMM() { Vodavi::debAddTxt[13] = "alphaMM"; angleMove(true, -120, false, false); }
void GameManagerP4D::thetaPP() { Vodavi::debAddTxt[13] = "thetaPP"; angleMove(false, 90, false, false); }
void GameManagerP4D::thetaMM() { Vodavi::debAddTxt[13] = "thetaMM"; angleMove(false, -90, false, false); }

// Unlike the stepping buttons this works during a move too, because the target does not depend on
// the current offset. Theta keeps its last target.
void GameManagerP4D::alphaReset() {
    Vodavi::debAddTxt[13] = "alphaReset";
    Alpha1 = 0;
    goFast = true;
    fireAnimation = true;
}

void GameManagerP4D::thetaReset() {
    Vodavi::debAddTxt[13] = "thetaReset";
    Theta1 = 0;
    goFast = true;
    fireAnimation = true;
}

void GameManagerP4D::Fire_clicked() {
    Vodavi::debAddTxt[13] = "Fire";
    Debug::Log(Format("[BTN] Fire_clicked Al1={0:F1} Th1={1:F1}", Alpha1, Theta1));
    fireAnimation = true;
}

void GameManagerP4D::ttogoBarChanged() {
    SliderProgressBar* bar = TtGoBar.get();
    if (!bar) return;
    const float v = bar->Value();
    // The bar counts quarter seconds, and the cube's turning speed halves with each unit: value 4
    // gives 1 s and 40 degrees per second, value 8 gives 2 s and 2.5 degrees per second.
    timeToGo = v * 0.25f;
    Pilot::timeToGo = timeToGo;
    speedCubeSpeed = 20 * std::pow(2.0f, 5 - v);
    FormatTo(Vodavi::debAddTxt[13], "ttogo {0}", timeToGo);
}

void GameManagerP4D::PlanetHover(int nr) {
    setLabel(tmpHoverNote.get(), planetNamesAll[static_cast<std::size_t>(Mod12(nr))]);
}

void GameManagerP4D::MinChordHover(int nr) {
    setLabel(tmpHoverChord.get(), planetNamesEn[static_cast<std::size_t>(Mod12(nr))] + " Min");
}

void GameManagerP4D::MajChordHover(int nr) {
    setLabel(tmpHoverChord.get(), planetNamesEn[static_cast<std::size_t>(Mod12(nr))] + " Maj");
}

void GameManagerP4D::ResetHover() { setLabel(tmpHoverChord.get(), "Goto"); }

void GameManagerP4D::cardClicked() {
    Vodavi::debAddTxt[13] = "cardClicked";
    Debug::Log("[BTN] cardClicked " + Vodavi::lastButtonName);
    randomWalk = false;
    Vodavi::songLoadStatus = "Loading";
    Vodavi::busyLoading = true;
    setLabel(textSongStatus.get(), Vodavi::songLoadStatus);
    Vodavi::HorizontalMovieCardClicked = true;
    // On the MIDI song tab the card goes to that tab's panel through the flag set above; on other
    // tabs it counts as a press of play and its name becomes the selected model.
    if (onGuiTab != "ItemMidiSongs") {
        songPlayClicked = true;
        _selectedModelName = Vodavi::lastButtonName;
        setLabel(tmpModelName.get(), _selectedModelName);
    }
}

void GameManagerP4D::StopClicked() {
    Vodavi::debAddTxt[13] = "StopClicked";
    songStopClicked = true;
    if (LmdPlanetVisualizer* v = LmdPlanetVisualizer::Instance) v->StopPlayback();
    Debug::Log("Stop Clicked");
}

void GameManagerP4D::SongSelected(const std::string& songName) {
    Debug::LogWarning("Obsolete void");
    Debug::Log("Selected " + songName);
    setLabel(textSongInfo.get(), songName);
}

void GameManagerP4D::OptionBackLoopChanged(int il) { Vodavi::backLoopNr = il; }

void GameManagerP4D::SpeedHover(bool) {}

// ---------------------------------------------------------------- absolute moves

void GameManagerP4D::stopWalkUnlessWalking() {
    // The walk moves through the same click handlers as the visitor, so without this test its
    // first step would end it. MakeRandomWalkStep raises the flag for the length of its call.
    if (!_randomButtonFired) randomWalk = false;
}

std::string GameManagerP4D::chordName(int nr, const std::string& tag) const {
    return planetNamesEn[static_cast<std::size_t>(Mod12(nr))] + (tag == kMinor ? "m" : "");
}

// Brings a note to the origin by taking its negated angle as the target: note 7 lies at (120,
// -270), so the target is (-120, 270). The walk is stopped before the test for a running move, so
// a press ends it even when no move follows. The last known chord stays as it is.
void GameManagerP4D::PlanetClicked(int nr) {
    Debug::Log(Format("[BTN] PlanetClicked nr={0} moving={1}", nr, Pilot::isMoving));
    FormatTo(Vodavi::debAddTxt[13], "PlanetClicked {0}", nr);
    stopWalkUnlessWalking();
    if (Pilot::isMoving) return;
    const Vector2 a = planetAngle[static_cast<std::size_t>(Mod12(nr))];
    Alpha1 = -a.x;
    Theta1 = -a.y;
    fireAnimation = true;
}

void GameManagerP4D::MinChordClicked(int nr) { chordClicked(nr, true); }
void GameManagerP4D::MajChordClicked(int nr) { chordClicked(nr, false); }

// Works as PlanetClicked, with the chord's angle from DrawAny. The chord becomes the last known
// one as soon as the click is accepted, not on arrival; a click refused during a move leaves it
// unchanged. The name for the log is taken before that change, as it needs the old chord.
void GameManagerP4D::chordClicked(int nr, bool minor) {
    Debug::Log(Format("[{0}_CLICK] nr={1} moving={2}", minor ? "MIN" : "MAJ", nr, Pilot::isMoving));
    FormatTo(Vodavi::debAddTxt[13], "{0}ChordClicked {1}", minor ? "Min" : "Maj", nr);
    stopWalkUnlessWalking();
    if (Pilot::isMoving) return;
    const Vector2 a = DrawAny::AngleForChord(nr, minor);
    Alpha1 = -a.x;
    Theta1 = -a.y;
    const std::string tag = minor ? kMinor : kMajor;
    const std::string from = chordName(_lastKnownChordNr, _lastKnownChordTag), to = chordName(nr, tag);
    Debug::Log(Format("[NAV] {0} → {1} Al={2:F1} Th={3:F1}", from, to, Alpha1, Theta1));
    Pilot::animDstName = to;
    _lastKnownChordNr = Mod12(nr);
    _lastKnownChordTag = tag;
    fireAnimation = true;
}

// ---------------------------------------------------------------- relative moves

void GameManagerP4D::P_clicked() { relativeMove(0); }
void GameManagerP4D::L_clicked() { relativeMove(1); }
void GameManagerP4D::R_clicked() { relativeMove(2); }

// Moves by P, L or R (c is 0, 1 or 2) from the chord the room state reports. In mode 6 the three
// buttons choose a partner from the table instead. Otherwise the source is remembered per button,
// and the move is a fixed step added to the current offset, not a jump to a chord's own angle.
void GameManagerP4D::relativeMove(int c) {
    const std::string x = kPlrName[c];
    Debug::Log(Format("[{0}_CLICK] jqzMode={1} collTag='{2}' collNr={3} Al={4:F1} Th={5:F1} moving={6}", x,
                      Pilot::jqzMode(), Pilot::collTag, Pilot::collNr, Pilot::Alpha, Pilot::Theta, Pilot::isMoving));
    Vodavi::debAddTxt[13] = x + "_clicked";
    // A press of the visitor's stops the walk even when the move itself is refused.
    stopWalkUnlessWalking();
    if (Pilot::isMoving) return;
    if (Pilot::jqzMode()) {
        NavigateJqzPartner(c);
        return;
    }
    int srcNr = Mod12(Pilot::collNr);
    std::string srcTag = Pilot::collTag;
    // The going move does not change the last known chord. If the room state still names no chord
    // at the second press, the same source is found again, and that is what leads to the way back
    // below.
    if (!IsChordTag(srcTag)) {
        srcNr = _lastKnownChordNr;
        srcTag = _lastKnownChordTag;
        Debug::Log(Format("[PLR_NAV] {0} collTag empty — fallback to {1}({2})", x, srcTag, srcNr));
    }
    int* storedNr[3] = {&_pNavSrcNr, &_lNavSrcNr, &_rNavSrcNr};
    std::string* storedTag[3] = {&_pNavSrcTag, &_lNavSrcTag, &_rNavSrcTag};
    const bool minor = srcTag == kMinor;
    if (*storedNr[c] == srcNr && *storedTag[c] == srcTag) {
        // Pressed again from the same source: the transform is an involution, so back there.
        Debug::Log(Format("[PLR] {0} COME-BACK (involution) -> {1}ChordClicked({2})", x, minor ? "Min" : "Maj", srcNr));
        if (minor) MinChordClicked(srcNr);
        else MajChordClicked(srcNr);
        *storedNr[c] = -1;
        storedTag[c]->clear();
        return;
    }
    *storedNr[c] = srcNr;
    *storedTag[c] = srcTag;
    // The step is the source's angle minus the target's. From major 0 at (80, 30), P leads to
    // minor 0 at (40, 60), a step of (40, -30); L leads to minor 4 at (160, 60), a step of (-80,
    // -30); R leads to minor 9 at (40, -30), a step of (40, 60). From a minor chord the signs turn
    // round.
    const Vector2 d = minor ? -kPlrDelta[c] : kPlrDelta[c];
    Alpha1 = Alpha + d.x;
    Theta1 = Theta + d.y;
    fireAnimation = true;
    Debug::Log(Format("[PLR] {0} GO (relative) -> Al1={1:F0} Th1={2:F0} src={3}({4})", x, Alpha1, Theta1, srcTag, srcNr));
}

// Looks up the partner of the current chord in column col and goes there by an absolute chord
// click. A col outside 0 to 2 is clamped, because it indexes the table.
bool GameManagerP4D::NavigateJqzPartner(int col) {
    col = std::clamp(col, 0, 2);
    int srcNr = Mod12(Pilot::collNr);
    std::string srcTag = Pilot::collTag;
    if (!IsChordTag(srcTag)) {
        Debug::Log(Format("[JQZ_NAV] collTag='{0}' empty/unknown — fallback to {1}({2})", srcTag, _lastKnownChordTag,
                          _lastKnownChordNr));
        srcNr = _lastKnownChordNr;
        srcTag = _lastKnownChordTag;
    }
    Debug::Log(Format("[JQZ_NAV] col={0} src={1}({2}) mode={3}", col, srcTag, srcNr,
                      Pilot::DisplayModeName(Pilot::currentMode)));
    const bool major = srcTag == kMajor;
    // Rows 0 to 11 belong to major chords and 12 to 23 to minor ones. The entries use the same
    // numbering, so a major chord's partner is a minor one and needs 12 taken off, while a minor
    // chord's partner can be used directly.
    const int partner = major ? Mod12(DrawAny::JqzPartnerTable[srcNr][col] - 12) : DrawAny::JqzPartnerTable[12 + srcNr][col];
    const std::string partnerTag = major ? kMinor : kMajor;
    // A partner other than the last destination is a new move, and its source is kept. The same
    // partner again means that the reported chord has not changed since the last press.
    if (partner != _jqzNavDstNr || partnerTag != _jqzNavDstTag) {
        _jqzNavSrcNr = srcNr;
        _jqzNavSrcTag = srcTag;
        _jqzNavDstNr = partner;
        _jqzNavDstTag = partnerTag;
        Debug::Log(Format("[GOLDEN] NavigateJqzPartner → {0}ChordClicked({1}) via GOLDEN", major ? "Min" : "Maj", partner));
        if (major) MinChordClicked(partner);
        else MajChordClicked(partner);
        return true;
    }
    // Pressed again from the stale source: back to where the partner move started.
    const int backNr = _jqzNavSrcNr;
    const std::string backTag = _jqzNavSrcTag;
    // The pair is emptied, after its source was copied, so that the next press counts as a new
    // move and not as another way back.
    _jqzNavSrcNr = _jqzNavDstNr = -1;
    _jqzNavSrcTag.clear();
    _jqzNavDstTag.clear();
    if (backTag == kMinor) MinChordClicked(backNr);
    else MajChordClicked(backNr);
    return true;
}

// ---------------------------------------------------------------- the walk and the demos

void GameManagerP4D::RandomMove_Clicked() {
    randomWalk = !randomWalk;
    Debug::Log("[BTN] RandomMove_Clicked -> randomWalk=" + ToString(randomWalk) + " tab='" + onGuiTab + "'");
    if (!randomWalk) return;
    _randomDwellTimer = 0;
    demoModePlanet = demoModeChicken = false;
    // The walk begins at what the room state reports; an empty tag is taken as a note, whereas
    // ShowTrune_Clicked takes it as a major chord.
    _walkNr = Mod12(Pilot::collNr);
    _walkTag = Pilot::collTag.empty() ? kNote : Pilot::collTag;
}

void GameManagerP4D::DemoClickPlanet() {
    demoModePlanet = !demoModePlanet;
    demoModeChicken = false;
    randomWalk = false;
    Debug::Log("[BTN] DemoClickPlanet -> " + ToString(demoModePlanet));
}

void GameManagerP4D::DemoClickChicken() {
    demoModeChicken = !demoModeChicken;
    demoModePlanet = false;
    randomWalk = false;
    Debug::Log("[BTN] DemoClickChicken -> " + ToString(demoModeChicken));
}

void GameManagerP4D::EmitWalkTone() {
    // The player is searched for on first need and then kept. Without one the walk goes on
    // silently.
    if (!walkPathPlayer) walkPathPlayer = FindObjectOfType<LmdPathPlayer>();
    LmdPathPlayer* p = walkPathPlayer.get();
    if (!p) return;
    if (_walkTag == kMajor) p->PlayWalkChord(_walkNr, false);
    else if (_walkTag == kMinor) p->PlayWalkChord(_walkNr, true);
    else p->PlayWalkNote(_walkNr);
}

// Takes one step by the rule of the current mode or view. The flag must be lowered again before
// returning, or later presses by the visitor would no longer stop the walk.
void GameManagerP4D::MakeRandomWalkStep() {
    if (Pilot::isMoving) return;
    _randomButtonFired = true;
    Pilot::timeToGo = 1;
    // The order matters because the views overlap. Modes 2 and 4 switch on the same balls, so the
    // Vosk mode is tested before the P balls; the J balls come with P balls and so precede them;
    // chords are visible in several of these views and are therefore tested near the end.
    if (Pilot::tarvoMode()) RandomMoveTarvo();
    else if (Pilot::jqzMode()) RandomMoveJqz();
    else if (Pilot::showVoskMode()) RandomMoveVarnow();
    else if (Pilot::showJBalls) RandomMoveTrune();
    else if (Pilot::showPBalls) RandomMoveChicken();
    else if (Pilot::showMinors) RandomMoveNotesChords();
    else RandomMoveNotes();
    _randomButtonFired = false;
}

// Moves through the click handlers and then records the place, from which the next step and the
// arrival tone are taken. The number is wrapped first, so callers may pass sums such as 11 + 9,
// which becomes 8.
void GameManagerP4D::walkTo(int nr, const std::string& tag) {
    nr = Mod12(nr);
    if (tag == kMajor) MajChordClicked(nr);
    else if (tag == kMinor) MinChordClicked(nr);
    else PlanetClicked(nr);
    _walkNr = nr;
    _walkTag = tag;
}

// The two tables undo each other: major 0 goes by op 1 to minor 4, and minor 4 by op 1 to major 4
// + 8 = 12, which is 0 again. A note's tag falls into the second branch and is treated like a
// minor chord.
void GameManagerP4D::WalkPLR(int op) {
    const int r = _walkNr;
    if (_walkTag == kMajor) {
        const int to[3] = {r, r + 4, r + 9};
        walkTo(to[op], kMinor);
    } else {
        const int to[3] = {r, r + 8, r + 3};
        walkTo(to[op], kMajor);
    }
}

void GameManagerP4D::RandomMoveNotes() {
    // Three or four semitones up or down, the neighbours along one axis of the grid.
    const int steps[4] = {3, -3, 4, -4};
    walkTo(_walkNr + steps[Pick(4)], kNote);
}

void GameManagerP4D::RandomMoveNotesChords() {
    const int n = _walkNr;
    if (!IsChordTag(_walkTag)) {
        struct Move {
            int nr;
            const char* tag;
        };
        // Four notes a third away, then the six triads that contain n. Major n + 8 has it as its
        // third, as n + 8 + 4 = n + 12, and minor n + 5 as its fifth, as n + 5 + 7 = n + 12. The
        // draw is even, so a chord follows in six cases out of ten.
        const Move moves[10] = {{n + 3, kNote},  {n + 9, kNote},  {n + 4, kNote},  {n + 8, kNote},  {n, kMajor},
                                {n + 8, kMajor}, {n + 5, kMajor}, {n, kMinor},     {n + 9, kMinor}, {n + 5, kMinor}};
        const Move& m = moves[Pick(10)];
        walkTo(m.nr, m.tag);
        return;
    }
    // Half of the draws lead to a neighbouring chord, the other half to one of the chord's own
    // notes: root, third (3 semitones up in minor, 4 in major) or fifth.
    const int k = Pick(6);
    if (k < 3) WalkPLR(k);
    else if (k == 3) walkTo(n, kNote);
    else if (k == 4) walkTo(n + (_walkTag == kMinor ? 3 : 4), kNote);
    else walkTo(n + 7, kNote);
}

void GameManagerP4D::RandomMoveChicken() {
    if (!IsChordTag(_walkTag)) walkTo(_walkNr, kMajor);
    else WalkPLR(Pick(3));
}

void GameManagerP4D::RandomMoveTrune() {
    const int n = _walkNr;
    if (!IsChordTag(_walkTag)) {
        // These are the two chords that the J rows lead to from note n. The way back below is the
        // reverse: minor 5 stands for note (5 + 7) % 12 = 0, and note 0 leads to minor 5 again.
        if (Random::shared().value() < 0.5f) walkTo(n + 5, kMinor);
        else walkTo(n, kMajor);
        return;
    }
    const int k = Pick(3);
    if (k == 1) WalkPLR(0);
    else if (k == 2) WalkPLR(1);
    else walkTo(_walkTag == kMajor ? n : n + 7, kNote);   // the note that stands for the chord
}

// The roots of one region lie four semitones apart, so the remainder by 4 is enough to find it.
int GameManagerP4D::VarnowRegion(int root) { return _varnowRootMod4ToRegion[static_cast<std::size_t>(Mod12(root) % 4)]; }

int GameManagerP4D::VarnowPairIndex(int v) { return v == 0 ? 0 : v == 8 ? 1 : 2; }

// Gives the chord's place, 0 to 5, in its region's ring: twice the pair index, plus 1 for minor.
// Root 11 in region 1 gives 11 - 3 = 8, pair 1, so the major chord is at 2 and the minor one at 3.
int GameManagerP4D::VarnowPos(int root, bool major) {
    const int g = VarnowRegion(root);
    return 2 * VarnowPairIndex((Mod12(root) - 3 * g + 12) % 12) + (major ? 0 : 1);
}

// The reverse of VarnowRegion and VarnowPos: pos / 2 selects the root's distance from 3 * region,
// and an even pos means major. The two directions have to stay in step, or a walk step would land
// on an unrelated chord.
void GameManagerP4D::VarnowChordAtCell(int region, int pos, int& root, bool& major) {
    root = (3 * region + _varnowPairOffsets[static_cast<std::size_t>(pos / 2)]) % 12;
    major = pos % 2 == 0;
}

void GameManagerP4D::RandomMoveVarnow() {
    if (!IsChordTag(_walkTag)) {
        // From a note, WalkPLR uses its minor table, so this leads to major n + 8 or major n, and
        // both contain the note.
        WalkPLR(Random::shared().Range(0.0f, 1.0f) <= 0.5f ? 1 : 0);
        return;
    }
    int g = VarnowRegion(_walkNr);
    int p = VarnowPos(_walkNr, _walkTag == kMajor);
    // One step back or forward in the ring of six, or to the region before or after with the same
    // place in it. Adding 5 modulo 6, or 3 modulo 4, steps back without going negative.
    switch (Pick(4)) {
        case 0: p = (p + 5) % 6; break;
        case 1: p = (p + 1) % 6; break;
        case 2: g = (g + 3) % 4; break;
        default: g = (g + 1) % 4; break;
    }
    int root = 0;
    bool major = true;
    VarnowChordAtCell(g, p, root, major);
    walkTo(root, major ? kMajor : kMinor);
}

// A major chord's table entry has 12 taken off to give the minor chord's number, as in
// NavigateJqzPartner. From a note the step goes to one of the three major triads that contain it.
void GameManagerP4D::RandomMoveJqz() {
    const int n = _walkNr;
    if (_walkTag == kMajor) {
        walkTo(DrawAny::JqzPartnerTable[n][Pick(3)] - 12, kMinor);
    } else if (_walkTag == kMinor) {
        walkTo(DrawAny::JqzPartnerTable[12 + n][Pick(3)], kMajor);
    } else {
        const int majors[3] = {n, n + 8, n + 5};
        walkTo(majors[Pick(3)], kMajor);
    }
}

// Lists the notes reached by going up an interval that is switched on. The whole tone has two
// switches, one for even and one for odd notes, so with only the first on, note 4 leads to 6 while
// note 5 has no neighbour.
std::vector<int> GameManagerP4D::BuildTarvoNeighbors(int n) {
    n = Mod12(n);
    std::vector<int> out;
    if (Pilot::showT1Balls) out.push_back(Mod12(n + 1));
    if (n % 2 == 0 && Pilot::showT2aBalls) out.push_back(Mod12(n + 2));
    if (n % 2 == 1 && Pilot::showT2bBalls) out.push_back(Mod12(n + 2));
    if (Pilot::showT3Balls) out.push_back(Mod12(n + 3));
    if (Pilot::showT4Balls) out.push_back(Mod12(n + 4));
    if (Pilot::showT5Balls) out.push_back(Mod12(n + 5));
    return out;
}

void GameManagerP4D::RandomMoveTarvo() {
    const std::vector<int> next = BuildTarvoNeighbors(_walkNr);
    if (!next.empty()) {
        walkTo(next[static_cast<std::size_t>(Pick(static_cast<int>(next.size())))], kNote);
        return;
    }
    // A note without neighbours is left for the lowest one that has some. If no interval is on,
    // nothing is found, the place stays, and the walk tries again after the next dwell.
    for (int i = 0; i < 12; ++i)
        if (!BuildTarvoNeighbors(i).empty()) {
            Debug::Log(Format("[TARVO_WALK] node {0} has no neighbor -> jump to candidate {1}", _walkNr, i));
            walkTo(i, kNote);
            return;
        }
}

void GameManagerP4D::AlphaClick(float step) {
    if (Pilot::isMoving) return;
    // A step of 0 means a return to angle 0, not a move of no length.
    Alpha1 = step == 0 ? 0 : Alpha + step;
    fireAnimation = true;
}

void GameManagerP4D::ThetaClick(float step) {
    if (Pilot::isMoving) return;
    Theta1 = step == 0 ? 0 : Theta + step;
    fireAnimation = true;
}

void GameManagerP4D::MakeRandomMovePlanet() {
    Random& r = Random::shared();
    // One grid step along either axis, so a demo that starts on a note arrives on a note.
    if (r.value() < 0.5f) AlphaClick(r.value() < 0.5f ? 120.0f : -120.0f);
    else ThetaClick(r.value() < 0.5f ? 90.0f : -90.0f);
}

void GameManagerP4D::MakeRandomMoveChicken() {
    // Cutting a number from 0.6 to 2.99 down to a whole one gives 0 in about 17 of 100 cases, and
    // 1 or 2 in about 41 each. Since k is added to the last move, the demo seldom repeats a move
    // at once, which from the chord just reached would lead straight back.
    const int k = static_cast<int>(Random::shared().Range(0.6f, 2.99f));
    const int next = (lastDemoMove + k) % 3;
    if (next == 2) R_clicked();
    else if (next == 1) L_clicked();
    else P_clicked();
    lastDemoMove = next;
}

}  // namespace museum
