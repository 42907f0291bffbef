#pragma once
// The Zadara-4D room's state: the manager copies its panel into it every frame, the phase
// drawing polls it, animates and writes the current angles back, and the built-in song
// writes its moves into it. Like the Zazuze-4Z record it locks nothing and raises no event;
// every reader tolerates a one-frame delay, and the values last for the whole run (a visitor
// who comes back finds the model and toggles as they were, except what the components reset
// when they start). Its component in the scene hands over the tick source and clips, sets
// the planet model, and writes the frame time into debug slot 10.
//
// Angles are degrees; the current angles are an offset added to every drawn place, so the
// place (a, t) faces the visitor at an offset of (-a, -t).
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"

namespace museum {

enum class modelChoice { plane = 0, moebius = 1, torus = 2, planet = 3, klein = 4, roman = 5 };

class VodaviPilotPhases : public engine::Component {
public:
    static inline int model = 0;
    static inline bool isFlipped = false, isTilted = false;
    static inline float Alpha0 = 0, Theta0 = 0, Alpha1 = 0, Theta1 = 0;
    static inline bool fireAnimation = false;
    static inline bool forceRedraw = false;
    static inline bool modeFlying = true;
    static inline bool isFlying = true;
    static inline float heading = 0;       // degrees
    static inline float groundSpeed = 0;   // degrees per second
    static inline bool songPlayClicked = false;
    static inline float timeToGo = 0;      // seconds
    static inline float Alpha = 0, Theta = 0;
    static inline bool isMoving = false;
    static inline bool SingleOn = false, DiadFPCOn = false, DiadSemiOn = true, DiadThirdOn = false;
    static inline bool TriadMinOn = false, TriadMajOn = false, TriadFourthOn = false, TriadSixNineOn = false;
    static inline bool TriadSixMinOn = false, TriadSixMajOn = false, TriadMinSevenOn = false, TriadSevenOn = false;
    static inline bool aBallsOn = true, bBallsOn = true, xyBallsOn = true, originOn = true;
    // Kept for the panels of other editions; nobody reads them here.
    static inline bool demoMode = false, getPositionFromGui = false;
    static inline float alphaGui = 0, thetaGui = 0;
    static inline int collNr = 0;
    static inline std::string collTag;
    static inline engine::Ref<engine::AudioSource> audioSource;
    static inline std::shared_ptr<engine::AudioClip> tickHighClip, tickLowClip;

    // Asks for an animation and plays the high or low tick 0.1 s later.
    static void PlayTick(bool high);
    // Every field back to its default (tests open the room several times in one process).
    static void ResetForTests();

    // Set in the scene.
    std::shared_ptr<engine::AudioClip> tickHigh, tickLow;

    void Start() override;
    void Update() override;
};

}  // namespace museum
