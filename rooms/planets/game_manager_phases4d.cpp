/*
 * Handlers store settings in the manager's fields, and `Update` copies these into the static
 * VodaviPilotPhases record; the start and song clicks also write its flying flag directly. Outside
 * flight, data comes back too: the current angles and the moving flag are read from the record,
 * and a pending move is sent with those angles as its start. Button steps, rose clicks and slopes
 * all end in `UpdateHeading`, which derives the move's target angles from the heading.
 */
#include "rooms/planets/game_manager_phases4d.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/renderers.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_phases_gui.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"

namespace museum {

using namespace engine;
using VP = VodaviPilotPhases;

namespace {
void SetText(const Ref<ui::Text>& t, const std::string& s) {
    if (ui::Text* x = t.get()) x->text = s;
}
}  // namespace

// A name's position is the toggle's index, so this list must keep the order of the tables in
// `toggleField` and `passToVodavi`.
const std::array<const char*, 16>& GameMagagerPhases4D::ToggleNames() {
    static const std::array<const char*, 16> names{
        "ToggleSingle",      "ToggleDiadFPC",      "ToggleDiadSemi",      "ToggleDiadThird",
        "ToggleTriadMin",    "ToggleTriadMaj",     "ToggleTriadFourth",   "ToggleTriadSixNine",
        "ToggleTriadSixMin", "ToggleTriadSixMaj",  "ToggleTriadMinSeven", "ToggleTriadSeven",
        "ToggleABalls",      "ToggleBBalls",       "ToggleXYBalls",       "ToggleOrigin"};
    return names;
}

bool* GameMagagerPhases4D::toggleField(int i) {
    bool* own[16] = {&SingleOn,      &DiadFPCOn,     &DiadSemiOn,      &DiadThirdOn,   &TriadMinOn, &TriadMajOn,
                     &TriadFourthOn, &TriadSixNineOn, &TriadSixMinOn,  &TriadSixMajOn, &TriadMinSevenOn,
                     &TriadSevenOn,  &aBallsOn,      &bBallsOn,        &xyBallsOn,     &originOn};
    return i >= 0 && i < 16 ? own[i] : nullptr;
}

void GameMagagerPhases4D::passToVodavi() {
    VP::model = modelNr;
    VP::isFlipped = isFlipped;
    VP::isTilted = isTilted;
    VP::heading = heading;
    VP::groundSpeed = groundSpeed;
    bool* rec[16] = {&VP::SingleOn,      &VP::DiadFPCOn,      &VP::DiadSemiOn,     &VP::DiadThirdOn,
                     &VP::TriadMinOn,    &VP::TriadMajOn,     &VP::TriadFourthOn,  &VP::TriadSixNineOn,
                     &VP::TriadSixMinOn, &VP::TriadSixMajOn,  &VP::TriadMinSevenOn, &VP::TriadSevenOn,
                     &VP::aBallsOn,      &VP::bBallsOn,       &VP::xyBallsOn,      &VP::originOn};
    // The two tables are matched by position alone, so a flag moved in one must move in the other.
    // `toggleField` gives null outside 0 to 15, which this loop never reaches.
    for (int i = 0; i < 16; ++i) *rec[i] = *toggleField(i);
}

void GameMagagerPhases4D::oneShot(const std::shared_ptr<AudioClip>& clip) {
    if (AudioSource* s = asGui.get(); s && clip) s->PlayOneShot(clip);
}

void GameMagagerPhases4D::PlayTickSound(bool on) { oneShot(on ? acTickHigh : acTickLow); }

void GameMagagerPhases4D::redraw() { forceRedraw = true; }

// ---------------------------------------------------------------- handlers

void GameMagagerPhases4D::StartClicked() {
    flyingMode = !flyingMode;
    VP::isFlying = flyingMode;
    refreshPanel();
    oneShot(flyingMode ? acStart : acStop);
}

void GameMagagerPhases4D::ModelClicked(int selected) {
    modelNr = selected;
    redraw();
    oneShot(acSClick);
    // An index outside the positions, or an unset position, still selects the model but leaves
    // `xrOrigin` where it is.
    if (selected >= 0 && xrOrigin && selected < static_cast<int>(modelViewingPositions.size()))
        if (Transform* at = modelViewingPositions[static_cast<std::size_t>(selected)].get()) {
            xrOrigin->setPosition(at->position());
            xrOrigin->setRotation(at->rotation());
        }
}

void GameMagagerPhases4D::FlipClicked(bool on) {
    isFlipped = on;
    redraw();
    PlayTickSound(on);
}

void GameMagagerPhases4D::TiltClicked(bool on) {
    isTilted = on;
    redraw();
    PlayTickSound(on);
}

void GameMagagerPhases4D::RedrawClicked() {
    redraw();
    oneShot(acSClick);
}

void GameMagagerPhases4D::Toggle(int index, bool on) {
    bool* f = toggleField(index);
    if (!f) return;
    *f = on;
    redraw();
    PlayTickSound(on);
}

void GameMagagerPhases4D::HeadingPDown() {
    // Ends a repeat still running before its handle is overwritten; otherwise a second press
    // without an exit between would leave a repeat that no exit could cancel.
    CancelInvoke(headRepeat_);
    headRepeat_ = InvokeRepeating([this] { HeadIncrease(); }, 0, invokePeriod);
}
void GameMagagerPhases4D::HeadingMDown() {
    CancelInvoke(headRepeat_);
    headRepeat_ = InvokeRepeating([this] { HeadDecrease(); }, 0, invokePeriod);
}
void GameMagagerPhases4D::HeadingPExit() {
    CancelInvoke(headRepeat_);
    headRepeat_ = 0;
    // With the default limit of 5 this is 14, past the reset mark of 10 in `Update`, which then
    // picks the fast period once and clears the count.
    invokeTouch = invokeTouchMax + 9;
}
void GameMagagerPhases4D::HeadingMExit() { HeadingPExit(); }

void GameMagagerPhases4D::HeadIncrease() {
    ++invokeTouch;
    heading = std::fmod(heading + 1, 360.0f);
    UpdateHeading();
    oneShot(acTickHigh);
}
void GameMagagerPhases4D::HeadDecrease() {
    ++invokeTouch;
    // Adding 360 before the remainder keeps the result from going negative: 0 becomes 359. Slopes
    // can set a heading below zero, and that is brought back as well, -90 giving 269.
    heading = std::fmod(heading - 1 + 360, 360.0f);
    UpdateHeading();
    oneShot(acTickLow);
}

void GameMagagerPhases4D::SpeedPDown() {
    CancelInvoke(speedRepeat_);
    speedRepeat_ = InvokeRepeating([this] { SpeedIncrease(); }, 0, invokePeriod);
}
void GameMagagerPhases4D::SpeedMDown() {
    CancelInvoke(speedRepeat_);
    speedRepeat_ = InvokeRepeating([this] { SpeedDecrease(); }, 0, invokePeriod);
}
void GameMagagerPhases4D::SpeedPExit() {
    CancelInvoke(speedRepeat_);
    speedRepeat_ = 0;
    invokeTouch = invokeTouchMax + 999;
}
void GameMagagerPhases4D::SpeedMExit() { SpeedPExit(); }

void GameMagagerPhases4D::SpeedIncrease() {
    ++invokeTouch;
    groundSpeed = std::min(groundSpeed * 1.1f, groundSpeedMax);
    UpdateGroundSpeed();
    oneShot(acTickHigh);
}
void GameMagagerPhases4D::SpeedDecrease() {
    ++invokeTouch;
    // The floor keeps the speed above zero, from which multiplying by 1.1 could never raise it
    // again.
    groundSpeed = std::max(groundSpeed / 1.1f, 0.1f);
    UpdateGroundSpeed();
    if (groundSpeed <= 0.1f) oneShot(acTickLow);
}

void GameMagagerPhases4D::DxP() {
    // Slopes are whole numbers from -5 to 5 that wrap at both ends, so a step up from 5 gives -5.
    dxSlope = dxSlope >= 5 ? -5 : dxSlope + 1;
    UpdateSlope();
    oneShot(acTickHigh);
}
void GameMagagerPhases4D::DxM() {
    dxSlope = dxSlope <= -5 ? 5 : dxSlope - 1;
    UpdateSlope();
    oneShot(acTickLow);
}
void GameMagagerPhases4D::DyP() {
    dySlope = dySlope >= 5 ? -5 : dySlope + 1;
    UpdateSlope();
    oneShot(acTickHigh);
}
void GameMagagerPhases4D::DyM() {
    dySlope = dySlope <= -5 ? 5 : dySlope - 1;
    UpdateSlope();
    oneShot(acTickLow);
}

void GameMagagerPhases4D::RoseClicked(float roseheading) {
    heading = roseheading;
    UpdateHeading();
    oneShot(acSClick);
}

void GameMagagerPhases4D::Move() {
    // Only a request: `Update` carries it out when flight is off, so a move asked for in flight
    // waits until flight stops.
    fireAnimation = true;
    lastOperation = "Move";
}

void GameMagagerPhases4D::DemoClicked() {
    demoOn = !demoOn;
    oneShot(demoOn ? acStart : acStop);
}

void GameMagagerPhases4D::SongClicked() {
    if (onGuiTab == "ItemMidiSongs") return;
    songClicked = true;
    VP::isFlying = false;
}

// ---------------------------------------------------------------- displays

void GameMagagerPhases4D::UpdateHeading() {
    if (compass) compass->setLocalEulerAngles({0, 0, heading});
    SetText(headingText, std::to_string(static_cast<int>(std::floor(heading))) + "°");
    const float h = heading * 3.1415927f / 180;
    // The target lies 360 degrees along the heading, split by cosine and sine. From angles 0 and
    // 0, heading 60 gives 180 and about 311.8. `fmod` keeps the sign, so heading 120 gives -180
    // for the first angle.
    Alpha1 = std::fmod(Alpha + 360 * std::cos(h), 360.0f);
    Theta1 = std::fmod(Theta + 360 * std::sin(h), 360.0f);
}

std::string GameMagagerPhases4D::FormatSpeed(float s) {
    // Figures are rounded down, more coarsely as speed grows: 3.27 shows as 3.2, 12.9 as 12, and
    // above 19 only even numbers appear, 21.7 showing as 20.
    if (s < 6.5f) return Format("{0:F1}", std::floor(10 * s) / 10);
    if (s > 19) return std::to_string(static_cast<int>(2 * std::floor(s / 2)));
    return std::to_string(static_cast<int>(std::floor(s)));
}

void GameMagagerPhases4D::UpdateGroundSpeed() {
    SetText(groundSpeedText, FormatSpeed(groundSpeed) + " °/s");
    if (headingSpeedBar) headingSpeedBar->setLocalScale({10, 10, 30 * groundSpeed / groundSpeedMax});
}

void GameMagagerPhases4D::UpdateSlope() {
    SetText(dxSlopeText, std::to_string(dxSlope));
    SetText(dySlopeText, std::to_string(dySlope));
    // `atan2` finds the quadrant from both signs and needs no special case for a zero dx: dx -1
    // with dy 1 gives 135, dx 0 with dy -1 gives -90.
    heading = std::atan2(static_cast<float>(dySlope), static_cast<float>(dxSlope)) * 180 / 3.1415927f;
    UpdateHeading();
}

void GameMagagerPhases4D::refreshPanel() {
    // With the panel off this also skips `UpdateHeading`, so Alpha1 and Theta1 are not renewed
    // from here.
    if (!Vodavi::guiON) return;
    SetText(startText, flyingMode ? "Stop" : "Start");
    UpdateHeading();
    UpdateGroundSpeed();
}

void GameMagagerPhases4D::applyMoves() {
    VP::Alpha0 = Alpha;
    VP::Theta0 = Theta;
    VP::Alpha1 = Alpha1;
    VP::Theta1 = Theta1;
    // Start and target are in the record before the flag goes up. Clearing the manager's own
    // request below makes one `Move` fire once.
    VP::fireAnimation = true;
    fireAnimation = false;
    goFast = false;
    Debug::Log("GM " + lastOperation);
}

// ---------------------------------------------------------------- lifecycle

void GameMagagerPhases4D::Awake() {
    Debug::Log("GameMagagerPhases4D created");
    passToVodavi();
}

void GameMagagerPhases4D::Start() {
    Debug::Log("GameMagagerPhases4D started");
    if (listHorizontal)
        for (int i = 0; i < listHorizontal->childCount(); ++i) Debug::Log("Song card: " + listHorizontal->GetChild(i)->name());
    // Handed over here and not in `passToVodavi`, so changing the field later does not reach the
    // record by itself.
    VP::timeToGo = timeToGo;
    flyingMode = true;
    VP::isFlying = true;
    UpdateHeading();
    UpdateGroundSpeed();
}

void GameMagagerPhases4D::Update() {
    // Passes a click on for one frame: the next `Update` writes the cleared field over the
    // record's flag.
    VP::songPlayClicked = songClicked;
    songClicked = false;
    passToVodavi();
    if (forceRedraw) VP::forceRedraw = true;
    VP::modeFlying = flyingMode;
    if (flyingMode) {
        SetText(demoText, "STOP");
    } else {
        SetText(demoText, "Demo");
        // Must come before `applyMoves`, which uses these angles as the start of the move.
        Alpha = VP::Alpha;
        Theta = VP::Theta;
        isMoving = VP::isMoving;
        if (isMoving != wasMoving) {
            if (GameObject* w = whoChanges.get())
                if (auto* r = w->GetComponent<MeshRenderer>()) r->setSharedMaterial(isMoving ? materialOn : materialOff);
            wasMoving = isMoving;
        }
        if (fireAnimation) applyMoves();
        SetText(tmpTtogo, Format("{0}", VP::timeToGo) + "s");
    }
    FormatTo(Vodavi::debAddTxt[11], "Phases4D Fire:{0} Flying:{1} Head:{2:F1} Spd:{3:F1} Model:{4}", VP::fireAnimation,
             flyingMode, heading, groundSpeed, modelNr);
    // Cleared first so that no name is left from the last frame when no tab is selected.
    // `SongClicked` also tests it, and so sees the tab as of the latest `Update`.
    onGuiTab.clear();
    if (ListSelectionHelper* tabs = theGUI.get())
        if (GameObject* item = tabs->SelectedTabObject()) onGuiTab = item->name();
    if (onGuiTab == "ItemMidiSongs") {
        if (LmdPhasesGUI* songs = lmdPhasesGUI.get()) {
            songs->OnTabActive();
            if (Vodavi::HorizontalMovieCardClicked) {
                songs->LmdCardClicked();
                // Without this the same click would start the song again in the next frame.
                Vodavi::HorizontalMovieCardClicked = false;
            }
        }
    } else if (onGuiTab == "ItemFly") {
        // Scaling by frame time makes the turn independent of the frame rate: 20 degrees per
        // second over 0.05 s is 1 degree.
        if (speedCube) speedCube->Rotate({0, groundSpeed * Time::deltaTime(), 0});
    }
    refreshPanel();
    invokePeriod = invokeTouch > invokeTouchMax ? invokePeriodFast : invokePeriodSlow;
    if (invokeTouch > invokeTouchMax + 5) invokeTouch = 0;
}

}  // namespace museum
