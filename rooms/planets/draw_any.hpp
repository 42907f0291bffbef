#pragma once
// The Zazuze-4Z room's drawing: the twelve notes ("planets"), the twelve minor and twelve major
// triads on a surface (the two-circle map, or the torus), the lines and ball families between
// them, shown or hidden by the display mode and view flags of the room state DodovuPilotP4D.
// The whole drawing turns by an angle offset added to every place; a move animates the offset
// from start to target angles when the room state asks, and the current offset goes back to
// the room state every frame. The point at angles (0, 0) faces the visitor, so a chord at
// (a, t) comes to the visitor at the offset (-a, -t).
//
// Every frame: copy the room state's flags, the hexatonic check, a redraw when the room state
// asks for one, the animation. Nothing is placed while the drawing rests. Every drawn object
// lives under this component's object (notes, chords and their parents at its origin; the
// lines and balls it makes itself), so places are in its local frame.
//
// Places (degrees, the offset (oa, ot) added): note i at (120 (i mod 3), -90 (i mod 4)); a
// major third is +120 in alpha, a minor third +90 in theta. Minor chord i at note i + (40, 60),
// the centre of notes i, i+3, i+7; major chord i at note i + (80, 30). In the JQZ mode the
// chords move to the places of their J, Q, Z partners (the lookup tables below).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/surface_maps.hpp"

namespace engine::ui {
class Image;
}

namespace museum {

class DrawAny : public engine::Component {
public:
    // ---- set in the scene
    engine::Ref<engine::GameObject> allPlanetObjects;   // notes "P00".."P11", tagged "PlanetNote"
    engine::Ref<engine::GameObject> allMinor, allMajor;  // chords "P00".."P11" by root
    engine::Ref<engine::GameObject> myLineRenderer, myLineRendererP, myLineRendererL, myLineRendererR;
    engine::Ref<engine::GameObject> refPBall, refLBall, refRBall, refJBall, refQBall, refZBall;
    engine::Ref<engine::GameObject> refT1Ball, refT2aBall, refT2bBall, refT3Ball, refT4Ball, refT5Ball;
    engine::Ref<engine::GameObject> refUserCircle, refPlanetIndicator;
    std::shared_ptr<engine::Material> matNorth, matEast, matSouth, matWest;   // the four hexatonic systems

    float planetScale = 20, minorScale = 50, majorScale = 50;
    int nbBalls = 20;   // balls per row
    float noteGrayLevel = 0.85f;
    bool getParamsFromGui = true;
    float timeToGo = 2;
    bool showPlanets = true, showMinors = true, showMajors = true;
    bool showPLines = true, showLLines = true, showRLines = true;
    bool showPBalls = true, showLBalls = true, showRBalls = true, showJBalls = true;
    bool showPlanetLines = false;
    TorusMap surface;   // isFlipped, isTorus and the radii

    // ---- the static tables
    static const std::array<const char*, 12> _noteLabels;
    static const std::array<int, 12> JqzMinorLookup;   // entry i = 11 - i
    static const std::array<int, 12> JqzMajorLookup;   // entry i = (i + 11) mod 12
    // Rows 0..11 the major chords by root, 12..23 the minor ones; columns J, Q, Z; an entry is a
    // chord number (0..11 major, 12..23 minor): the partners of root x are the chords of the
    // other quality on -x, 4 - x and 9 - x.
    static const int JqzPartnerTable[24][3];

    // The chord's angles without any offset (the JQZ places in that mode). The number is taken
    // modulo 12.
    static engine::Vector2 AngleForChord(int chordNr, bool isMinor);
    engine::Vector3 QtoXYZ(float alpha, float theta) const { return museum::QtoXYZ(surface, alpha, theta); }
    // Every object tagged "PlanetNote" hears within maxDist.
    static void SetSoundMaxDistance(float maxDist);
    // Clears the room state's request, redraws everything and logs the chord map.
    void forceRedraw();

    // ---- working state (angles include the offset)
    std::array<engine::Vector2, 12> planetAngle{}, minorAngle{}, majorAngle{};
    std::array<engine::Vector3, 12> planetXYZ{}, minorXYZ{}, majorXYZ{};
    float Alpha0 = 0, Theta0 = 0, Alpha1 = 0, Theta1 = 0, Alpha = 0, Theta = 0, dAlpha = 0, dTheta = 0;
    bool fireAnimation = false, isMoving = false, _wasMoving = false;
    float tInLoop = 0;
    bool tarvoMode = false, jqzMode = false, voskMode = false;
    bool showT1Balls = false, showT2aBalls = false, showT2bBalls = false, showT3Balls = false, showT4Balls = false,
         showT5Balls = false;
    bool showUserCircle = true, showPlanetIndicator = false;
    bool noteDesatWas = false;
    float appliedGrayLevel = -1;
    std::shared_ptr<engine::Material> matLDefault, matRDefault;
    engine::Ref<engine::GameObject> userCircle, planetIndicator;   // the two markers' instances

    // ---- the song from the Songs folder, stepped by elapsed time. A start request copies the
    // song record, asks the song player for the audio and, after the start delay, brings each
    // entry ("Maj", "Min" chord or "N" note) before the visitor dtMinus seconds before its
    // time; the last entry only ends the song. The joystick-B flag pauses and resumes it.
    std::vector<std::string> songPlanetTypes;
    std::vector<int> songPlanetNr;
    std::vector<float> songTimes;
    float dtMinus = 0.5f;
    float songDelay = -1;
    float animationStartDelayMs = 1750;
    bool songPlaying = false, startSong = false;
    float songStartTime = 0, songOnTime = 0;
    int songOnIndex = 0;
    // One step of the song at this frame's time (public for the room's tests).
    void stepSong();

    // The ball families, each a grid of 12 rows.
    enum class Family { P, L, R, J, JqzJ, JqzQ, JqzZ, T1, T2a, T2b, T3, T4, T5, Count };
    struct Ball {
        engine::GameObject* go = nullptr;
        engine::Transform* tr = nullptr;
        engine::Renderer* renderer = nullptr;
        bool active = true;
    };
    struct BallGrid {
        int perRow = 0;                       // 0: the family has no template and is left out
        std::vector<Ball> balls;              // row-major, 12 rows
        std::vector<engine::Vector2> angles;  // the same order
        std::vector<engine::Vector3> points;
        Ball& at(int row, int k) { return balls[static_cast<std::size_t>(row * perRow + k)]; }
    };
    BallGrid& grid(Family f) { return grids_[static_cast<int>(f)]; }
    const BallGrid& grid(Family f) const { return grids_[static_cast<int>(f)]; }
    // Balls shown now, of all families.
    int ActiveBallCount() const;
    engine::GameObject* planetNote(int i) const { return notes_[static_cast<std::size_t>(i)]; }
    engine::GameObject* minorChord(int i) const { return minors_[static_cast<std::size_t>(i)]; }
    engine::GameObject* majorChord(int i) const { return majors_[static_cast<std::size_t>(i)]; }
    engine::LineRenderer* planetLine(int i) const { return planetLines_[static_cast<std::size_t>(i)]; }
    engine::LineRenderer* chordLine(char family, int i) const;

    void Start() override;
    void Update() override;

    // The steps of a frame and of a redraw, public for the room's tests.
    void getGUIParameters();
    void ActivateVoskMode();
    void ApplyScales();
    void ApplyNoteDesaturation(bool grey);
    void CacheNoteMaterials();
    void LogChordMap() const;

private:
    struct NoteMaterials {
        std::vector<engine::MeshRenderer*> renderers;
        std::vector<std::vector<std::shared_ptr<engine::Material>>> initial, grey;
        std::vector<engine::SpriteRenderer*> sprites;
        std::vector<engine::Color> spriteColours;
        std::vector<engine::ui::Image*> images;
        std::vector<engine::Color> imageColours;
        std::vector<engine::TextMesh*> labels;
        std::vector<engine::Color> labelColours;
    };

    void findObjects();
    void makeLines();
    void makeBalls();
    void makeMarkers();
    void redraw(bool logMap);
    void placeNotes();
    void placeChords();
    void DrawPlanetLines();
    void DrawPLR();
    void DrawJBalls();
    void DrawChicken();
    void DrawTarvoEdges();
    void DrawIndicators();
    void animate();
    void startSongStepping();
    // Row `row` of a family from F to G; a hidden row's balls are switched off.
    void drawRow(BallGrid& g, int row, bool shown, const engine::Vector2& from, const engine::Vector2& to);
    void show(Ball& b, bool on);

    std::array<engine::GameObject*, 12> notes_{}, minors_{}, majors_{};
    std::array<engine::LineRenderer*, 7> planetLines_{};
    std::array<engine::LineRenderer*, 12> pLines_{}, lLines_{}, rLines_{};
    std::array<BallGrid, static_cast<int>(Family::Count)> grids_{};
    std::array<NoteMaterials, 12> noteMaterials_{};
    int cachedRendererCount = 0;
    bool cached_ = false;
};

// The short signed way from one angle to another (the room state's): in (-180, 180], exactly
// 180 going up.
inline float ShortAngleDelta(float from, float to) { return DodovuPilotP4D::ShortAngleDelta(from, to); }

}  // namespace museum
