#pragma once
// The Zadara-4D room's drawing: pitch-class sets (single notes, dyads, triads) placed at the
// phases of their 3rd and 5th Fourier coefficients and mapped onto one of six surfaces, with
// two knot curves and grid circles of marker balls and an origin marker. The whole drawing
// moves by an angle offset: timed animations requested through VodaviPilotPhases, or a
// flight by heading and ground speed. It also plays the room's built-in timed songs, and
// steps aside while the phases visualiser shows a song of the data set.
//
// Every frame the whole drawing is placed (156 phase objects and over a thousand balls, twice
// on an animation frame) from arrays sized at start: nothing is allocated per frame. Chord-type
// visibility changes only on a redraw request.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "rooms/planets/phases_map.hpp"

namespace museum {

class MusicState;

// The timed songs' stepping rule (the phase drawing's and the torus drawing's): the last entry
// from `from` on that is due at song time t, an entry being due `lead` seconds before its time;
// 0 when none is.
inline int LastDueEntry(const std::vector<float>& times, int from, float t, float lead) {
    int next = 0;
    for (int i = from; i < static_cast<int>(times.size()); ++i)
        if (t > times[static_cast<std::size_t>(i)] - lead) next = i;
    return next;
}

class DrawAnyPhases : public engine::Component {
public:
    // The 156 sets: name, chord-type tag and place (units of 180 degrees).
    struct PhaseConstant {
        const char* name;
        const char* tag;
        float x, y;
    };
    static const std::vector<PhaseConstant>& PhaseConstants();
    // The twelve chord-type tags, in the order of the record's toggles.
    static const std::array<const char*, 12>& PhaseTags();

    // ---- set in the scene
    engine::Ref<engine::GameObject> allPhasesObjects, origin;
    engine::Ref<engine::GameObject> refABall, refBBall, refXBall, refYBall;
    int nBallsAB = 120;
    int nBallsCircle = 100;
    PhasesMap surface;   // bigR, smallR, sphereRadius, scaleAlpha, scaleTheta
    float timeToGo = 12;
    // The built-in song's scene objects.
    engine::Ref<engine::AudioSource> dremont;
    engine::Ref<engine::GameObject> Kelvane, ObjectsWhileSongPlaying, userPositionObject;
    std::shared_ptr<engine::Material> skyMatOnSong, skyMatDefault;
    MusicState* _musicState = nullptr;

    // ---- copied from the room state every frame
    int pmodel = 3;
    bool isFlipped = false;
    bool aBallsOn = true, bBallsOn = true, xyBallsOn = true;
    std::array<bool, 12> chordOn{false, false, true, false, false, false, false, false, false, false, false, false};

    // ---- working state
    int nbPhases = 0;
    std::vector<engine::GameObject*> phaseObjectArray;
    std::vector<std::string> phaseName;
    std::vector<engine::Vector2> phaseAngle;
    std::vector<engine::Vector3> phaseXYZ;
    engine::Ref<engine::GameObject> aParent, bParent, xyParent;
    std::vector<engine::GameObject*> aBalls, bBalls, xBalls, yBalls;
    std::vector<engine::Vector2> aAngle, bAngle, xAngle, yAngle;
    float Alpha0 = 0, Theta0 = 0, Alpha1 = 0, Theta1 = 0, Alpha = 0, Theta = 0;
    float dAlpha = 0, dTheta = 0;
    bool fireAnimation = false, isMoving = false;
    float tInit = 0, tInLoop = 0, ddt = 0;

    // ---- song state
    std::vector<float> songTimes, songAlpha, songTheta;
    std::vector<std::string> songObjects;
    float dtMinus = 1;
    float songDelayAfterEnd = 5;
    bool songPlaying = false, startSong = false;
    float songStartTime = 0, songOnTime = 0;
    int songOnIndex = 0;

    engine::Vector3 QtoXYZ(float alpha, float theta) const { return museum::QtoXYZ(surface, alpha, theta); }
    void initPos(const std::string& name, float x, float y);
    void InitPhasesCoordinates();
    void InitBallsCoordinates();
    void ForceRedraw();
    void DrawAll(float oa, float ot);
    void DrawPhases(float oa, float ot);
    void DrawOrigin(float oa, float ot);
    void DrawABalls(float oa, float ot);
    void DrawBBalls(float oa, float ot);
    void DrawXYBalls(float oa, float ot);
    void UpdatePhasesVisibility();

    // The first song (times, angles) and its step; the second (times, phase-object names).
    void LoadSongAsPhases();
    void UpdateSongAsPhases();
    void LoadSongAsObjects();
    void UpdateSongAsObjects();
    void StopSong();
    void ChangeSkyBox(bool onMovie);
    void SetSoundSizes(float soundSize);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void songFrame();
    void motion();
    char originText_[160] = {};
};

}  // namespace museum
