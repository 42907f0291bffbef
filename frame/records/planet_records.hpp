#pragma once
// Static records of the planet rooms.
//
// `DodovuPilotP4D` is the Zazuze-4Z room's state: the room manager, the song players and the
// collision watcher write requests and view flags into it; the torus renderer reads them every
// frame, runs the animation and writes the current angles back. Nothing locks and nothing
// raises an event: every reader polls, and every writer tolerates a one-frame delay. The
// record lives for the whole run (its defaults are set once), so a visitor who comes back finds
// the mode and view flags as they were. The frame reads it too (favourites, the song stop of a
// hub visit). Its component in the room's scene hands over the audio source and the two tick
// clips, and writes the frame time into debug slot 9.
//
// Angles are degrees: alpha around the large circle of the surface, theta around the tube. The
// current angles are an offset added to every drawn point, so the point (a, t) faces the
// visitor at an offset of (-a, -t). An animation request is whole once Alpha0, Theta0,
// Alpha1, Theta1 and timeToGo are written before fireAnimation is set.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"

class DodovuPilotP4D : public engine::Component {
public:
    // What the room shows (currentMode).
    enum class DisplayMode { NotesOnly = 0, NotesChords = 1, Chicken = 2, Trune = 3, Varnow = 4, Tarvo = 5, JQZ = 6 };
    // "NotesOnly" ... "JQZ"; the number itself for any other value.
    static std::string DisplayModeName(int mode);

    static inline float Alpha0 = 0, Theta0 = 0;
    static inline float Alpha1 = 0, Theta1 = 0;
    static inline bool fireAnimation = false;
    static inline bool forceRedraw = false;
    static inline float timeToGo = 0;   // seconds (the renderer takes at least 0.1)
    static inline bool demoMode = false;
    static inline bool songPlayClicked = false;
    static inline bool songLoadClicked = false;
    static inline bool songStopClicked = false;
    static inline bool startClicked = false;
    static inline bool demoModePlanet = false, demoModeChicken = false;
    static inline float Alpha = 0, Theta = 0;   // the current offset, written by the renderer
    static inline bool isMoving = false;
    static inline std::string animDstName;
    static inline bool showPlanets = true;
    static inline bool showPlanetLines = false;
    static inline bool showMinors = true, showMajors = true;
    static inline bool showPLines = false, showLLines = false, showRLines = false;
    static inline bool showPBalls = true, showLBalls = true, showRBalls = true;
    static inline bool showJBalls = false;
    static inline int currentMode = 1;
    static inline bool showT1Balls = false, showT2aBalls = false, showT2bBalls = false, showT3Balls = false,
                       showT4Balls = false, showT5Balls = false;
    static inline bool showUserCircle = true;
    static inline bool showPlanetIndicator = false;
    static inline bool getPositionFromGui = false;
    static inline float alphaGui = 0, thetaGui = 0;
    static inline bool showSphereA = true, showSphereB = true, showCircles = true;
    // The note or chord collider the watcher last reported: the number its name ends with, and
    // its tag ("PlanetNote", "MajorChord", "MinorChord"). Readers take the number modulo 12.
    static inline int collNr = 0;
    static inline std::string collTag;
    static inline engine::Ref<engine::AudioSource> audioSource;
    static inline std::shared_ptr<engine::AudioClip> tickHighClip, tickLowClip;

    static bool showVoskMode() { return currentMode == static_cast<int>(DisplayMode::Varnow); }
    static bool tarvoMode() { return currentMode == static_cast<int>(DisplayMode::Tarvo); }
    static bool jqzMode() { return currentMode == static_cast<int>(DisplayMode::JQZ); }

    // Asks for an animation and plays the high or low tick 0.1 s later.
    static void PlayTick(bool high);
    // Asks for a glide from (alpha0, theta0) to (alpha1, theta1): the four angles, then fireAnimation.
    static void SendMove(float alpha0, float theta0, float alpha1, float theta1);
    // The short signed way from one angle to another: in (-180, 180], exactly 180 going up.
    static float ShortAngleDelta(float from, float to);
    // Every field back to its default (tests open the room several times in one process).
    static void ResetForTests();

    // Set in the scene: the two tick clips.
    std::shared_ptr<engine::AudioClip> tickHigh, tickLow;

    void Start() override;
    void Update() override;
};

// Squared distances of the Tonnetz display's fade: transparent before dMin0, fading in up to
// dMin1, fading out after dMax0, transparent after dMax1. Its component in the Tonnetz room
// finds the rig's laser ("Laser") at start.
class VodaviTonnetz : public engine::Component {
public:
    static inline float dMin0 = 10;
    static inline float dMin1 = 60;
    static inline float dMax0 = 200;
    static inline float dMax1 = 300;

    engine::Ref<engine::GameObject> laserPointer;
    void Start() override;
};
