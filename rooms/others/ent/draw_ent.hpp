#pragma once
// The Ent room's drawing: the twelve pitch classes twice, as two interleaved 3 × 4 grids of
// planets on one curved surface (sphere A: planets 0 to 11, sphere B: 12 to 23; planet i and
// i + 12 stand for pitch class i), the lines of their minor-third and major-third cycles, the
// rings of small balls along the alpha and theta circles of each grid, and the built-in song
// that moves the lattice and lights planets in time with a recorded track and a score video.
//
// The drawing takes its orders from the room state DodovuPilotP4D (the room's manager writes
// them) and writes back the current offset and whether a move is under way. Angles are
// degrees; the offset (Alpha, Theta) is added to every planet's and ball's own angles and is
// never reduced modulo 360. A major third is 120 degrees of alpha, a minor third 90 of theta.
// Every drawn object lives under this component's object, so places are in its local frame.
//
// What the drawing needs of the scene (planets with their sources, line and ball templates,
// track, video player, score sheet) is checked at start: a missing piece is logged once and
// the component turns itself off.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/base/random.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderers.hpp"
#include "engine/video/video_player.hpp"

namespace museum {

class MusicState;

class DrawEnt : public engine::Component {
public:
    static constexpr int kPlanets = 24;

    // Settings.
    bool isFlipped = false;
    bool isTorus = false;
    float bigR = 20, smallR = 5;
    float scaleAlpha = 1, scaleTheta = 1;
    float planetScale = 0.1f;
    float planetScaleMin = 0.005f;
    float timeToGo = 2;
    int nBallsCircle = 100;
    float dtMinus = 1;
    float songDelay = -1;
    bool showCircles = true, showSphereA = true, showSphereB = true, xyABallsOn = true, xyBBallsOn = true;
    bool showPlanetLines = false;

    // Scene references.
    engine::Ref<engine::GameObject> allPlanetEntObjects;
    engine::Ref<engine::GameObject> myLineRenderer, myLineRendererE;
    engine::Ref<engine::GameObject> refAxBall, refAyBall, refBxBall, refByBall;
    engine::Ref<engine::AudioSource> dremont;
    engine::Ref<engine::VideoPlayer> scoreAndSoundPlayer;
    engine::Ref<engine::MeshRenderer> scoreSheet;
    MusicState* _musicState = nullptr;

    // Run-time state.
    std::array<engine::GameObject*, kPlanets> planetEntNotes{};
    std::array<engine::AudioSource*, kPlanets> _planetAudioSources{};
    std::array<engine::Vector3, kPlanets> planetXYZ{};
    std::array<bool, kPlanets> planetWasOn{}, planetIsOn{};
    float Alpha0 = 0, Theta0 = 0, Alpha1 = 0, Theta1 = 0, Alpha = 0, Theta = 0, dAlpha = 0, dTheta = 0;
    float tInLoop = 0;
    bool fireAnimation = false, isMoving = false;
    // The fourteen lines: sphere A's seven, then sphere B's ("s0369" ... "t3711", "s0369E" ...).
    std::array<engine::LineRenderer*, 14> lines{};
    std::vector<engine::Transform*> xABalls, yABalls, xBBalls, yBBalls;
    std::vector<engine::Vector2> xABallAngle, yABallAngle, xBBallAngle, yBBallAngle;
    std::vector<engine::Vector3> xABallXYZ, yABallXYZ, xBBallXYZ, yBBallXYZ;
    bool songPlaying = false;
    float songStartTime = 0, songOnTime = 0;
    int songOnIndex = 0;
    std::vector<float> songTimes, songAlpha, songTheta;
    std::vector<std::string> songIsOn;

    static const std::array<const char*, 14> kLineNames;

    bool IsSongPlaying() const { return songPlaying; }
    void StopSong();
    engine::Vector3 QtoXYZ(float alphaIn, float thetaIn) const;
    // Planet i's own angles (before the offset).
    static engine::Vector2 PlanetAngles(int i);
    // Whether a lit text lists planet i (",i,").
    static bool Lists(const std::string& lit, int i);
    void loadSong();
    void updateSong();
    void drawPlanets(float alpha, float theta);
    void drawLines();
    void drawBalls(float alpha, float theta);
    // Whether the scene gave every piece the drawing needs (false after a failed start).
    bool ready() const { return ready_; }

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool checkScene();
    void startMove();
    void stepMove();

    bool ready_ = false;
    engine::Random random_;
    engine::GameObject* aBalls_ = nullptr;
    engine::GameObject* bBalls_ = nullptr;
    bool aShown_ = true, bShown_ = true;
};

}  // namespace museum
