/*
 * Hands the scene's tick source and clips to a shared static record and plays ticks through them.
 * Start must run before a tick can sound, because PlayTick reaches the source and clips only
 * through the static fields.
 */
#include "rooms/planets/vodavi_pilot_phases.hpp"

#include "engine/base/format.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/time.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"

namespace museum {

using namespace engine;

void VodaviPilotPhases::Start() {
    audioSource = GetComponent<AudioSource>();
    tickHighClip = tickHigh;
    tickLowClip = tickLow;
    // The model field is static, so each start of the component selects planet again, whatever was
    // chosen before.
    model = static_cast<int>(modelChoice::planet);
}

void VodaviPilotPhases::Update() { FormatTo(Vodavi::debAddTxt[10], "PhasesPilot dt:{0:F4}", Time::deltaTime()); }

void VodaviPilotPhases::PlayTick(bool high) {
    // Set before the source is looked up, so the animation is requested even when no sound can
    // play.
    fireAnimation = true;
    if (AudioSource* s = audioSource.get()) {
        s->clip = high ? tickHighClip : tickLowClip;
        if (s->clip) s->PlayDelayed(0.1f);
    }
    // This line lasts until the next Update overwrites the same slot.
    FormatTo(Vodavi::debAddTxt[10], "PhasesPilot dt:{0:F4} Tick:{1}", Time::deltaTime(), high);
}

// Also clears the visualizer's active flag, which lives outside this class.
void VodaviPilotPhases::ResetForTests() {
    model = 0;
    isFlipped = isTilted = false;
    Alpha0 = Theta0 = Alpha1 = Theta1 = 0;
    fireAnimation = forceRedraw = false;
    modeFlying = isFlying = true;
    heading = groundSpeed = 0;
    songPlayClicked = false;
    timeToGo = 0;
    Alpha = Theta = 0;
    isMoving = false;
    SingleOn = DiadFPCOn = DiadThirdOn = false;
    DiadSemiOn = true;
    TriadMinOn = TriadMajOn = TriadFourthOn = TriadSixNineOn = false;
    TriadSixMinOn = TriadSixMajOn = TriadMinSevenOn = TriadSevenOn = false;
    aBallsOn = bBallsOn = xyBallsOn = originOn = true;
    demoMode = getPositionFromGui = false;
    alphaGui = thetaGui = 0;
    collNr = 0;
    collTag.clear();
    audioSource = nullptr;
    tickHighClip = tickLowClip = nullptr;
    LmdPhasesVisualizer::IsLmdActive = false;
}

}  // namespace museum
