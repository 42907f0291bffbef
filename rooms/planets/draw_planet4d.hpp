#pragma once
// The plain planet drawing of room 7: the twelve notes ("planets"), the twelve minor and twelve
// major triads on the two-circle map, the seven cycle lines of minor and major thirds through
// the notes, the P, L and R lines and ball rows from each minor triad to its three major
// partners, and two J ball rows from each note. It has no display modes, torus, song or
// materials of its own: it shows the view flags of the Zazuze-4Z room state and turns the whole
// drawing by an angle offset that it animates the short way whenever the room state asks
// (`fireAnimation`), writing the current offset back every frame.
//
// Places (degrees; the offset (oa, ot) added): note i at (120 (i mod 3), -90 (i mod 4)); minor
// triad i at note i + (40, 60), major triad i at note i + (80, 30). Ball k of a row of n from F
// to G lies at F + D k / n, D the short signed difference; a J row's even balls go toward minor
// triad (i + 5), its odd ones toward major triad i, each at k / nbBalls of the way.
//
// At rest nothing is placed: the drawing redraws only during an animation and on the room
// state's redraw request. The scene's references are checked once at start: what is missing is
// named in one error and skipped from then on.
#include <array>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/planets/surface_maps.hpp"

namespace museum {

class DrawPlanet4D : public engine::Component {
public:
    // ---- set in the scene
    engine::Ref<engine::GameObject> allPlanetObjects, allMinor, allMajor;   // children "P00".."P11"
    engine::Ref<engine::GameObject> myLineRenderer, myLineRendererP, myLineRendererL, myLineRendererR;
    engine::Ref<engine::GameObject> refPBall, refLBall, refRBall, refJBall;

    float planetScale = 20, minorScale = 50, majorScale = 50;
    int nbBalls = 2;   // per P, L or R row; J rows have twice as many
    float scaleAlpha = 1, scaleTheta = 1;
    float timeToGo = 2;   // seconds; replaced by each request
    bool showPlanets = true, showMinors = true, showMajors = true;
    bool showPLines = true, showLLines = true, showRLines = true;
    bool showPBalls = true, showLBalls = true, showRBalls = true, showJBalls = true;
    bool showPlanetLines = false;

    // ---- working state (angles in degrees, the offset included)
    std::array<engine::Vector2, 12> planetAngle{}, minorAngle{}, majorAngle{};
    std::array<engine::Vector3, 12> planetXYZ{}, minorXYZ{}, majorXYZ{};
    // A family of ball rows: 12 rows, row-major.
    struct BallRows {
        int perRow = 0;
        std::vector<engine::GameObject*> balls;   // none where the template is missing
        std::vector<engine::Vector2> angles;
        std::vector<engine::Vector3> points;
    };
    BallRows pBalls, lBalls, rBalls, jBalls;
    float Alpha0 = 0, Theta0 = 0, Alpha1 = 0, Theta1 = 0, Alpha = 0, Theta = 0, dAlpha = 0, dTheta = 0;
    bool fireAnimation = false, isMoving = false;
    float tInit = 0, tInLoop = 0, ddt = 0;

    engine::Vector3 QtoXYZ(float alpha, float theta) const;
    // Every active object tagged "PlanetNote" hears within maxDist.
    static void SetSoundMaxDistance(float maxDist);
    // Clears the room state's request and redraws.
    void forceRedraw();
    // The eleven view flags from the room state.
    void getGUIParameters();

    // The seven cycle lines, in the order s0369, s14710, s25811, t048, tnbBalls9, t2610, t3711.
    engine::LineRenderer* planetLine(int i) const { return planetLines_[static_cast<std::size_t>(i)]; }
    engine::LineRenderer* chordLine(char family, int i) const;
    engine::GameObject* planetNote(int i) const { return notes_[static_cast<std::size_t>(i)]; }
    engine::GameObject* minorChord(int i) const { return minors_[static_cast<std::size_t>(i)]; }
    engine::GameObject* majorChord(int i) const { return majors_[static_cast<std::size_t>(i)]; }

    void Start() override;
    void Update() override;

private:
    void findObjects();
    void makeRows(BallRows& rows, engine::GameObject* templ, const char* name, int perRow);
    void makeLines();
    void redraw();
    void ApplyScales();
    void DrawPlanetNotes(float alpha, float theta);
    void DrawMinorChords();
    void DrawMajorChords();
    void DrawPlanetLines();
    void DrawPLR();
    void DrawPBalls();
    void DrawLBalls();
    void DrawRBalls();
    void DrawJBalls();
    void DrawChicken();
    void drawRow(BallRows& rows, int row, bool shown, const engine::Vector2& from, const engine::Vector2& to,
                 int ballCount);
    void place(engine::GameObject* go, const engine::Vector3& at);

    std::array<engine::GameObject*, 12> notes_{}, minors_{}, majors_{};
    std::array<engine::LineRenderer*, 7> planetLines_{};
    std::array<engine::LineRenderer*, 12> pLines_{}, lLines_{}, rLines_{};
};

}  // namespace museum
