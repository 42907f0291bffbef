/*
 * Turns panel clicks and demo steps into a target, Alpha1 and Theta1, and raises fireAnimation;
 * Update then passes the target on through Pilot::SendMove. Everything shared with the drawing
 * travels through Pilot's static fields: Update writes the click and demo flags there and reads
 * the current angles and the moving state back. The display switches write their flags straight to
 * Pilot and set forceRedraw with them. Handlers drop a click while a move is running, they don't
 * queue it.
 */
#include "rooms/others/ent/game_manager_ent.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/ent/draw_ent.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {

// The lattice step of P, L and R from a major chord; a minor chord steps the opposite way.
constexpr float kStep[3][2] = {{40, -30}, {-80, -30}, {40, 60}};
// Indexed by the same op as kStep, so the two tables must keep the same order.
const char* const kOpName[3] = {"P", "L", "R"};

}  // namespace

void GameManagerEnt::Start() {
    Debug::Log("**Game Manager Start**", this);
    if (GameObject* w = whoChanges.get()) whoRend = w->GetComponent<Renderer>();
    ShowWhat(true, true, true, true, false);
    Pilot::timeToGo = timeToGo;
}

// The order matters: a demo step chosen here raises fireAnimation early enough to be sent further
// down in the same frame, and the angles are refreshed before sendMove uses them as the start.
void GameManagerEnt::Update() {
    Pilot::songPlayClicked = songPlayClicked;
    Pilot::demoModeChicken = demoModeChicken;
    Pilot::demoModePlanet = demoModePlanet;
    // Cleared once handed over, so one click shows in Pilot for one frame; the next Update
    // overwrites it with false.
    songPlayClicked = false;

    if (demoModePlanet && !Pilot::isMoving) RandomPlanetMove();
    if (demoModeChicken && !Pilot::isMoving) RandomChickenMove();

    Alpha = Pilot::Alpha;
    Theta = Pilot::Theta;
    isMoving = Pilot::isMoving;
    if (goFast) Pilot::timeToGo = timeToGo / 10;
    // The material is touched only when the state flips, not on every frame.
    if (isMoving != wasMoving) {
        if (whoRend) whoRend->setSharedMaterial(isMoving ? materialOn : materialOff);
        wasMoving = isMoving;
    }
    if (fireAnimation) sendMove();
    FormatTo(Vodavi::debAddTxt[12], "Entangled Fire:{0} Moving:{1} Al:{2:F1} Th:{3:F1}", fireAnimation, isMoving,
             Alpha, Theta);
    if (ui::TextBase* t = tmpTtogo.get()) t->text = ToString(Pilot::timeToGo) + "s";
    if (GameObject* cube = speedCube.get()) cube->transform()->Rotate(Vec3::up, speedCubeSpeed * Time::deltaTime());

    GameObject* tab = theGUI ? theGUI->SelectedTabObject() : nullptr;
    onGuiTab = tab ? tab->name() : std::string();
    if (GameObject* p = TtgoParent.get()) {
        // rfind with position 0 tests for a prefix only. With no tab selected the name is empty,
        // the test fails and the object is hidden.
        const bool shown = onGuiTab.rfind("ItemGT", 0) == 0;
        if (p->activeSelf() != shown) p->SetActive(shown);
    }
    if (GameObject* b = songButtonObject.get(); b && !b->activeSelf()) b->SetActive(true);
}

void GameManagerEnt::sendMove() {
    Pilot::SendMove(Alpha, Theta, Alpha1, Theta1);
    fireAnimation = false;
    goFast = false;
}

// A step of 0 means "go to angle 0", not "stay": from Alpha 120, a d of 60 targets 180 and a d of
// 0 targets 0. The trailing "*" in the debug text marks an accepted click; without it the click
// came during a move.
void GameManagerEnt::AlphaClick(float d) {
    debugText = "A" + ToString(d);
    if (isMoving) return;
    Alpha1 = d == 0 ? 0 : Alpha + d;
    fireAnimation = true;
    debugText = "A" + ToString(d) + "*";
}

void GameManagerEnt::ThetaClick(float d) {
    debugText = "T" + ToString(d);
    if (isMoving) return;
    Theta1 = d == 0 ? 0 : Theta + d;
    fireAnimation = true;
    debugText = "T" + ToString(d) + "*";
}

void GameManagerEnt::plr(int op) {
    debugText = std::string(kOpName[op]) + " " + ToString(Alpha1);
    if (isMoving) return;
    const float sign = Pilot::collTag == "MinorChord" ? -1.0f : 1.0f;
    // From (0, 0), R on a major chord targets (40, 60) and on a minor chord (-40, -60). The
    // opposite signs make a repeated operation undo itself once the chord has changed kind.
    Alpha1 = Alpha + sign * kStep[op][0];
    Theta1 = Theta + sign * kStep[op][1];
    fireAnimation = true;
    debugText = std::string(kOpName[op]) + "* " + ToString(Alpha1);
}

void GameManagerEnt::P_clicked() { plr(0); }
void GameManagerEnt::L_clicked() { plr(1); }
void GameManagerEnt::R_clicked() { plr(2); }

void GameManagerEnt::RandomPlanetMove() {
    const float r1 = random_.value(), r2 = random_.value();
    if (r1 > 0.5f) AlphaClick(r2 > 0.5f ? 60.0f : -60.0f);
    else ThetaClick(r2 > 0.5f ? 45.0f : -45.0f);
}

void GameManagerEnt::RandomChickenMove() {
    // Range gives 0.6 to 2.99, so k is 0, 1 or 2. Zero, which repeats the last operation, needs a
    // draw below 1 and so comes up least often, about one time in six.
    const int k = static_cast<int>(std::floor(random_.Range(0.6f, 2.99f)));
    const int m = (lastDemoMove + k) % 3;
    lastDemoMove = m;
    plr(m);
}

// Switching either demo clears the other, so these two handlers cannot leave both running.
void GameManagerEnt::DemoClickPlanet() {
    demoModePlanet = !demoModePlanet;
    demoModeChicken = false;
}

void GameManagerEnt::DemoClickChicken() {
    demoModeChicken = !demoModeChicken;
    demoModePlanet = false;
}

// Duration and cube speed change in opposite directions and their product stays 80: a slider value
// of 3 gives 1 second and speed 80, a value of 5 gives 4 seconds and speed 20. Without a slider, 3
// is assumed.
void GameManagerEnt::ttogoBarChanged() {
    debugText = "Ttgo";
    const float v = TtGoBar ? TtGoBar->Value() : 3.0f;
    timeToGo = std::pow(2.0f, v - 3);
    Pilot::timeToGo = timeToGo;
    speedCubeSpeed = 20 * std::pow(2.0f, 5 - v);
    debugText = "Ttgo* " + ToString(timeToGo) + " " + ToString(speedCubeSpeed);
}

// Stopping acts at once on the drawing; starting only sets the flag that the next Update
// publishes.
void GameManagerEnt::SongClicked() {
    if (DrawEnt* d = _drawEnt.get(); d && d->IsSongPlaying()) d->StopSong();
    else songPlayClicked = true;
}

void GameManagerEnt::EntSphereAClicked() {
    Pilot::showSphereA = true;
    Pilot::showSphereB = false;
    Pilot::forceRedraw = true;
}

void GameManagerEnt::EntSphereBClicked() {
    Pilot::showSphereA = false;
    Pilot::showSphereB = true;
    Pilot::forceRedraw = true;
}

void GameManagerEnt::EntSphereABClicked() {
    Pilot::showSphereA = Pilot::showSphereB = true;
    Pilot::forceRedraw = true;
}

void GameManagerEnt::EntCirclesClicked() {
    Pilot::showCircles = !Pilot::showCircles;
    Pilot::forceRedraw = true;
}

void GameManagerEnt::EntLinesClicked() {
    Pilot::showPlanetLines = !Pilot::showPlanetLines;
    Pilot::forceRedraw = true;
}

void GameManagerEnt::ShowWhat(bool sPlanets, bool sPLines, bool sChords, bool sPLR, bool sTrune) {
    Pilot::showPlanets = sPlanets;
    Pilot::showPlanetLines = sPLines;
    Pilot::showMinors = Pilot::showMajors = sChords;
    Pilot::showPBalls = Pilot::showLBalls = sPLR;
    Pilot::showJBalls = sTrune;
    // The R balls give way to the J balls: with sTrune set they stay hidden even when sPLR is
    // true.
    Pilot::showRBalls = sPLR && !sTrune;
    Pilot::forceRedraw = true;
}

}  // namespace museum
