/*
 * Implements the planet rooms' shared state as static fields that callers write and the renderer
 * polls. An instance in the scene supplies the sound source and clips at start, and the static
 * methods then work without an instance. Requests are made by raising fireAnimation, which nothing
 * here lowers except the test reset.
 */
#include "frame/records/planet_records.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/vodavi.hpp"

using namespace engine;

std::string DodovuPilotP4D::DisplayModeName(int mode) {
    static const char* const names[] = {"NotesOnly", "NotesChords", "Chicken", "Trune", "Varnow", "Tarvo", "JQZ"};
    return mode >= 0 && mode < 7 ? names[mode] : std::to_string(mode);
}

void DodovuPilotP4D::Start() {
    audioSource = GetComponent<AudioSource>();
    // Copied into statics because PlayTick is static and cannot reach an instance's clips.
    tickHighClip = tickHigh;
    tickLowClip = tickLow;
}

void DodovuPilotP4D::Update() { FormatTo(Vodavi::debAddTxt[9], "P4DPilot dt:{0:F4}", Time::deltaTime()); }

void DodovuPilotP4D::PlayTick(bool high) {
    // Raised before the audio check, so the animation is requested even without a source or clip.
    // The angles stay as last written.
    fireAnimation = true;
    if (AudioSource* s = audioSource.get()) {
        s->clip = high ? tickHighClip : tickLowClip;
        if (s->clip) s->PlayDelayed(0.1f);
    }
    FormatTo(Vodavi::debAddTxt[9], "P4DPilot dt:{0:F4} Tick:{1}", Time::deltaTime(), high);
}

void DodovuPilotP4D::SendMove(float alpha0, float theta0, float alpha1, float theta1) {
    Alpha0 = alpha0;
    Theta0 = theta0;
    Alpha1 = alpha1;
    Theta1 = theta1;
    // Set last, once the four angles are in place. timeToGo is not written here, so the caller
    // sets it beforehand.
    fireAnimation = true;
}

float DodovuPilotP4D::ShortAngleDelta(float from, float to) {
    const float d = to - from;
    // Wraps the difference into one turn: from 350 to 10, d is -340, the floor is -1 and r is 20.
    // From 10 to 350, r is 340 and the result -20.
    float r = d - std::floor(d / 360.0f) * 360.0f;
    r = std::clamp(r, 0.0f, 360.0f);
    return r > 180.0f ? r - 360.0f : r;
}

// Repeats the header's initial values by hand, so a changed default must be changed here too.
void DodovuPilotP4D::ResetForTests() {
    Alpha0 = Theta0 = Alpha1 = Theta1 = 0;
    fireAnimation = forceRedraw = false;
    timeToGo = 0;
    demoMode = songPlayClicked = songLoadClicked = songStopClicked = startClicked = false;
    demoModePlanet = demoModeChicken = false;
    Alpha = Theta = 0;
    isMoving = false;
    animDstName.clear();
    showPlanets = true;
    showPlanetLines = false;
    showMinors = showMajors = true;
    showPLines = showLLines = showRLines = false;
    showPBalls = showLBalls = showRBalls = true;
    showJBalls = false;
    currentMode = 1;
    showT1Balls = showT2aBalls = showT2bBalls = showT3Balls = showT4Balls = showT5Balls = false;
    showUserCircle = true;
    showPlanetIndicator = false;
    getPositionFromGui = false;
    alphaGui = thetaGui = 0;
    showSphereA = showSphereB = showCircles = true;
    collNr = 0;
    collTag.clear();
    audioSource = nullptr;
    tickHighClip = tickLowClip = nullptr;
}

void VodaviTonnetz::Start() {
    laserPointer = GameObject::FindIncludingInactive("Laser");
    if (GameObject* laser = laserPointer.get())
        Debug::Log("Laser found: " + laser->name());
    else
        Debug::Log("Laser not found - this is OK");
}
