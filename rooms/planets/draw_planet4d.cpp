/*
 * Draws twelve notes, twelve minor and twelve major triads on a torus map, joined by lines and
 * rows of balls, and turns them together by one angle offset. Start finds the scene objects,
 * builds the balls and lines and draws once at offset zero. Update copies the view flags from the
 * room state, serves a redraw request, starts or advances an animation and writes the offset back.
 * The drawing steps hand their results on through shared arrays: note angles give triad angles,
 * and these give the ends of lines and rows, so redraw has to keep that order.
 */
#include "rooms/planets/draw_planet4d.hpp"

#include <algorithm>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {

// Pads to two digits, as in the names of the scene's children: 7 gives 07 and 11 stays 11.
std::string Two(int i) { return (i < 10 ? "0" : "") + std::to_string(i); }

// The seven cycle lines: three of minor thirds (closed, 5 points), four of major thirds (4).
constexpr const char* kLineNames[7] = {"s0369", "s14710", "s25811", "t048", "tnbBalls9", "t2610", "t3711"};
constexpr int kLineNotes[7][5] = {{0, 3, 6, 9, 0}, {1, 4, 7, 10, 1}, {2, 5, 8, 11, 2}, {0, 4, 8, 0, -1},
                                  {1, 5, 9, 1, -1}, {2, 6, 10, 2, -1}, {3, 7, 11, 3, -1}};

}  // namespace

// The map is built anew on each call, so a changed scaleAlpha or scaleTheta takes effect at the
// next redraw.
Vector3 DrawPlanet4D::QtoXYZ(float alpha, float theta) const {
    TorusMap map;
    map.scaleAlpha = scaleAlpha;
    map.scaleTheta = scaleTheta;
    return museum::QtoXYZ(map, alpha, theta);
}

void DrawPlanet4D::SetSoundMaxDistance(float maxDist) { DrawAny::SetSoundMaxDistance(maxDist); }

// Wraps i into 0 to 11, negative numbers included: -1 gives (-1 + 12) % 12 = 11. A family letter
// other than 'P' or 'L' selects the R lines, and the result is null where no line could be made.
LineRenderer* DrawPlanet4D::chordLine(char family, int i) const {
    const auto& lines = family == 'P' ? pLines_ : family == 'L' ? lLines_ : rLines_;
    return lines[static_cast<std::size_t>(((i % 12) + 12) % 12)];
}

// ---------------------------------------------------------------- start

void DrawPlanet4D::findObjects() {
    std::vector<std::string> missing;
    const struct {
        const char* name;
        bool present;
    } refs[] = {{"allPlanetObjects", static_cast<bool>(allPlanetObjects)}, {"allMinor", static_cast<bool>(allMinor)},
                {"allMajor", static_cast<bool>(allMajor)},             {"myLineRenderer", static_cast<bool>(myLineRenderer)},
                {"myLineRendererP", static_cast<bool>(myLineRendererP)}, {"myLineRendererL", static_cast<bool>(myLineRendererL)},
                {"myLineRendererR", static_cast<bool>(myLineRendererR)}, {"refPBall", static_cast<bool>(refPBall)},
                {"refLBall", static_cast<bool>(refLBall)},             {"refRBall", static_cast<bool>(refRBall)},
                {"refJBall", static_cast<bool>(refJBall)}};
    for (const auto& r : refs)
        if (!r.present) missing.emplace_back(r.name);
    auto find = [&missing](GameObject* parent, const char* parentName, int i) -> GameObject* {
        // A missing parent has already been named by the reference check, so its twelve children
        // are not listed as well.
        if (!parent) return nullptr;
        Transform* t = parent->transform()->Find("P" + Two(i));
        if (!t) missing.push_back(std::string(parentName) + "/P" + Two(i));
        return t ? t->gameObject() : nullptr;
    };
    for (int i = 0; i < 12; ++i) {
        notes_[static_cast<std::size_t>(i)] = find(allPlanetObjects.get(), "allPlanetObjects", i);
        minors_[static_cast<std::size_t>(i)] = find(allMinor.get(), "allMinor", i);
        majors_[static_cast<std::size_t>(i)] = find(allMajor.get(), "allMajor", i);
    }
    if (missing.empty()) return;
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
    Debug::LogError("[DrawPlanet4D] Missing scene references, skipped: " + list + ".");
}

// Builds twelve rows in one flat array, where ball k of row r has index r * perRow + k; with
// perRow 2, row 3 holds indices 6 and 7. A negative perRow counts as 0.
void DrawPlanet4D::makeRows(BallRows& rows, GameObject* templ, const char* name, int perRow) {
    rows.perRow = std::max(perRow, 0);
    const std::size_t n = static_cast<std::size_t>(12 * rows.perRow);
    // The arrays get their full length even without a template, because drawRow and DrawJBalls
    // write angles and points whether or not there is a ball to move.
    rows.angles.assign(n, Vector2{0, 0});
    rows.points.assign(n, Vector3{0, 0, 0});
    rows.balls.assign(n, nullptr);
    if (!templ) return;
    GameObject* parent = GameObject::Create(name, transform());
    for (std::size_t k = 0; k < n; ++k) {
        GameObject* b = Instantiate(templ, parent->transform());
        b->setName(std::string(name) + std::to_string(k));
        b->SetActive(true);
        rows.balls[k] = b;
    }
}

void DrawPlanet4D::makeLines() {
    auto make = [this](GameObject* templ, const std::string& name, int points) -> LineRenderer* {
        if (!templ) return nullptr;
        GameObject* go = Instantiate(templ, transform());
        go->setName(name);
        go->SetActive(true);
        auto* line = go->GetComponent<LineRenderer>();
        if (line) {
            // The points come from QtoXYZ, the same coordinates that place hands to setPosition,
            // so the line must not add its own transform to them.
            line->useWorldSpace = true;
            line->setPositionCount(points);
        }
        return line;
    };
    for (int i = 0; i < 7; ++i) planetLines_[static_cast<std::size_t>(i)] = make(myLineRenderer.get(), kLineNames[i], i < 3 ? 5 : 4);
    for (int i = 0; i < 12; ++i) {
        pLines_[static_cast<std::size_t>(i)] = make(myLineRendererP.get(), "PLine" + Two(i), 2);
        lLines_[static_cast<std::size_t>(i)] = make(myLineRendererL.get(), "LLine" + Two(i), 2);
        rLines_[static_cast<std::size_t>(i)] = make(myLineRendererR.get(), "RLine" + Two(i), 2);
    }
}

// Rows have to exist before DrawJBalls and DrawChicken, and lines before DrawPlanetLines and
// DrawPLR, or those steps would find nothing to place.
void DrawPlanet4D::Start() {
    findObjects();
    makeRows(pBalls, refPBall.get(), "PBalls", nbBalls);
    makeRows(lBalls, refLBall.get(), "LBalls", nbBalls);
    makeRows(rBalls, refRBall.get(), "RBalls", nbBalls);
    makeRows(jBalls, refJBall.get(), "JBalls", 2 * nbBalls);
    ApplyScales();
    DrawPlanetNotes(0, 0);
    DrawMinorChords();
    DrawMajorChords();
    makeLines();
    DrawPlanetLines();
    DrawPLR();
    DrawJBalls();
    DrawChicken();
    // Marks the animation as already over, so Update stays at rest until a request sets the clock
    // back to 0.
    tInLoop = timeToGo;
    SetSoundMaxDistance(10);
}

// ---------------------------------------------------------------- drawing

void DrawPlanet4D::place(GameObject* go, const Vector3& at) {
    if (go) go->transform()->setPosition(at);
}

// Turns a size setting into a local scale: 50 gives 50 * 0.12 / 50 + 0.001 = 0.121, and 20 gives
// 0.049. Hidden objects shrink to 0.001. For the notes that is the whole of the hiding, while the
// triads are also deactivated by their own drawing steps.
void DrawPlanet4D::ApplyScales() {
    auto scale = [](const std::array<GameObject*, 12>& objects, float size, bool shown) {
        const float s = shown ? size * 0.12f / 50 + 0.001f : 0.001f;
        for (GameObject* go : objects)
            if (go) go->transform()->setLocalScale(Vector3(s));
    };
    scale(notes_, planetScale, showPlanets);
    scale(minors_, minorScale, showMinors);
    scale(majors_, majorScale, showMajors);
}

// The remainders by 3 and by 4 together differ for all twelve notes, so no two share a place: note
// 7 lies at (120, -270) plus the offset. A step of 4 changes alpha alone, a step of 3 theta alone.
// The triads are placed from planetAngle, so this runs before them.
void DrawPlanet4D::DrawPlanetNotes(float alpha, float theta) {
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        planetAngle[k] = {120.0f * static_cast<float>(i % 3) + alpha, -90.0f * static_cast<float>(i % 4) + theta};
        planetXYZ[k] = QtoXYZ(planetAngle[k].x, planetAngle[k].y);
        place(notes_[k], planetXYZ[k]);
    }
}

// Angles and points are computed even for hidden or missing triads, because the P, L and R lines
// and the ball rows take their ends from them.
void DrawPlanet4D::DrawMinorChords() {
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        minorAngle[k] = planetAngle[k] + Vector2{40, 60};
        minorXYZ[k] = QtoXYZ(minorAngle[k].x, minorAngle[k].y);
        GameObject* go = minors_[k];
        if (!go) continue;
        if (go->activeSelf() != showMinors) go->SetActive(showMinors);
        if (showMinors) place(go, minorXYZ[k]);
    }
}

void DrawPlanet4D::DrawMajorChords() {
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        majorAngle[k] = planetAngle[k] + Vector2{80, 30};
        majorXYZ[k] = QtoXYZ(majorAngle[k].x, majorAngle[k].y);
        GameObject* go = majors_[k];
        if (!go) continue;
        if (go->activeSelf() != showMajors) go->SetActive(showMajors);
        if (showMajors) place(go, majorXYZ[k]);
    }
}

// A count of 0 hides a line without deactivating its object. The full count has to be restored
// before the points are set, as a line hidden earlier has no slots for them.
void DrawPlanet4D::DrawPlanetLines() {
    for (int l = 0; l < 7; ++l) {
        LineRenderer* line = planetLines_[static_cast<std::size_t>(l)];
        if (!line) continue;
        const int points = l < 3 ? 5 : 4;
        if (!showPlanetLines) {
            line->setPositionCount(0);
            continue;
        }
        line->setPositionCount(points);
        for (int p = 0; p < points; ++p) line->SetPosition(p, planetXYZ[static_cast<std::size_t>(kLineNotes[l][p])]);
    }
}

// The partner number is added to a minor triad's number to find its major triad: minor 10 is
// joined to major (10 + 3) % 12 = 1 by its P line, to major 6 by its L line and to major 10 by its
// R line. The ball rows repeat these three numbers, so they have to change together.
void DrawPlanet4D::DrawPLR() {
    const struct {
        std::array<LineRenderer*, 12>* lines;
        bool shown;
        int partner;
    } families[3] = {{&pLines_, showPLines, 3}, {&lLines_, showLLines, 8}, {&rLines_, showRLines, 0}};
    for (const auto& f : families)
        for (int i = 0; i < 12; ++i) {
            LineRenderer* line = (*f.lines)[static_cast<std::size_t>(i)];
            if (!line) continue;
            if (!f.shown) {
                line->setPositionCount(0);
                continue;
            }
            line->setPositionCount(2);
            line->SetPosition(0, minorXYZ[static_cast<std::size_t>(i)]);
            line->SetPosition(1, majorXYZ[static_cast<std::size_t>((i + f.partner) % 12)]);
        }
}

// Spreads the balls along the short way round. Dividing by perRow puts ball 0 on the start and
// leaves the end free: with perRow 2 the balls lie at 0 and at half of the way. The caller must
// keep ballCount within perRow, since angles and points are written without a bounds test.
void DrawPlanet4D::drawRow(BallRows& rows, int row, bool shown, const Vector2& from, const Vector2& to, int ballCount) {
    for (int k = 0; k < ballCount; ++k) {
        const auto at = static_cast<std::size_t>(row * rows.perRow + k);
        GameObject* b = at < rows.balls.size() ? rows.balls[at] : nullptr;
        if (!shown) {
            if (b && b->activeSelf()) b->SetActive(false);
            continue;
        }
        const Vector2 d{ShortAngleDelta(from.x, to.x), ShortAngleDelta(from.y, to.y)};
        const Vector2 a = from + d * (static_cast<float>(k) / static_cast<float>(rows.perRow));
        rows.angles[at] = a;
        rows.points[at] = QtoXYZ(a.x, a.y);
        if (b) {
            if (!b->activeSelf()) b->SetActive(true);
            b->transform()->setPosition(rows.points[at]);
        }
    }
}

void DrawPlanet4D::DrawPBalls() {
    for (int i = 0; i < 12; ++i)
        drawRow(pBalls, i, showPBalls, minorAngle[static_cast<std::size_t>(i)], majorAngle[static_cast<std::size_t>((i + 3) % 12)],
                pBalls.perRow);
}

void DrawPlanet4D::DrawLBalls() {
    for (int i = 0; i < 12; ++i)
        drawRow(lBalls, i, showLBalls, minorAngle[static_cast<std::size_t>(i)], majorAngle[static_cast<std::size_t>((i + 8) % 12)],
                lBalls.perRow);
}

void DrawPlanet4D::DrawRBalls() {
    for (int i = 0; i < 12; ++i)
        drawRow(rBalls, i, showRBalls, minorAngle[static_cast<std::size_t>(i)], majorAngle[static_cast<std::size_t>(i)],
                rBalls.perRow);
}

void DrawPlanet4D::DrawChicken() {
    DrawPBalls();
    DrawLBalls();
    DrawRBalls();
}

// Each row leaves its note in two opposite directions. At offset zero, note 0 lies at (0, 0) and
// minor triad 5 at (280, -30), which is (-80, -30) the short way, while major triad 0 lies at (80,
// 30).
void DrawPlanet4D::DrawJBalls() {
    // A row has 2 * nbBalls balls but the fraction is k / nbBalls, so with nbBalls 2 the balls 0
    // to 3 lie at 0, 0.5, 1 and 1.5 of their way. The bound keeps the divisor above zero.
    const int n = std::max(nbBalls, 1);
    for (int i = 0; i < 12; ++i) {
        const auto note = static_cast<std::size_t>(i);
        for (int k = 0; k < jBalls.perRow; ++k) {
            const auto at = static_cast<std::size_t>(i * jBalls.perRow + k);
            GameObject* b = jBalls.balls[at];
            if (!showJBalls) {
                if (b && b->activeSelf()) b->SetActive(false);
                continue;
            }
            // Even balls toward the minor triad whose fifth is the note, odd ones toward its major triad.
            const Vector2 to = k % 2 == 0 ? minorAngle[static_cast<std::size_t>((i + 5) % 12)] : majorAngle[note];
            const Vector2 from = planetAngle[note];
            const Vector2 d{ShortAngleDelta(from.x, to.x), ShortAngleDelta(from.y, to.y)};
            const Vector2 a = from + d * (static_cast<float>(k) / static_cast<float>(n));
            jBalls.angles[at] = a;
            jBalls.points[at] = QtoXYZ(a.x, a.y);
            if (b) {
                if (!b->activeSelf()) b->SetActive(true);
                b->transform()->setPosition(jBalls.points[at]);
            }
        }
    }
    // J rows come with the P and L rows and without the R rows (until the next frame's copy).
    if (showJBalls) {
        // DrawChicken reads these flags, so it has to run after this method; the other way round
        // the R rows would still be drawn.
        showRBalls = false;
        showPBalls = true;
        showLBalls = true;
    }
}

void DrawPlanet4D::redraw() {
    ApplyScales();
    DrawPlanetNotes(Alpha, Theta);
    DrawPlanetLines();
    DrawMinorChords();
    DrawMajorChords();
    DrawPLR();
    DrawJBalls();
    DrawChicken();
}

// ---------------------------------------------------------------- frames

void DrawPlanet4D::getGUIParameters() {
    // Copying a flag changes nothing on screen by itself; it shows at the next redraw, on request
    // or during an animation.
    showPlanets = Pilot::showPlanets;
    showPlanetLines = Pilot::showPlanetLines;
    showMinors = Pilot::showMinors;
    showMajors = Pilot::showMajors;
    showPLines = Pilot::showPLines;
    showLLines = Pilot::showLLines;
    showRLines = Pilot::showRLines;
    showPBalls = Pilot::showPBalls;
    showLBalls = Pilot::showLBalls;
    showRBalls = Pilot::showRBalls;
    showJBalls = Pilot::showJBalls;
}

void DrawPlanet4D::forceRedraw() {
    Pilot::forceRedraw = false;
    redraw();
}

// A redraw request is served with the offset of the frame before, as Alpha and Theta are stepped
// only further down.
void DrawPlanet4D::Update() {
    getGUIParameters();
    if (Pilot::forceRedraw) forceRedraw();
    if (Pilot::fireAnimation) {
        Alpha0 = Pilot::Alpha0;
        Theta0 = Pilot::Theta0;
        Alpha1 = Pilot::Alpha1;
        Theta1 = Pilot::Theta1;
        // With a time of zero the frame would go straight to the rest branch, which reports the
        // target but draws nothing.
        timeToGo = std::max(Pilot::timeToGo, 0.1f);
        Pilot::fireAnimation = false;
        // The signed short difference lets the offset run past a full turn: from 350 to 10 it
        // climbs by 20 to 370 and does not fall by 340.
        dAlpha = ShortAngleDelta(Alpha0, Alpha1);
        dTheta = ShortAngleDelta(Theta0, Theta1);
        tInit = Time::timeSinceLevelLoad();
        tInLoop = 0;
        Debug::Log("Start Animation");
    }
    ddt = Time::deltaTime();
    tInLoop += ddt;
    isMoving = tInLoop < timeToGo;
    if (isMoving) {
        Alpha = Alpha0 + dAlpha * tInLoop / timeToGo;
        Theta = Theta0 + dTheta * tInLoop / timeToGo;
        redraw();
    } else {
        // At rest the room state reports the target; the drawing keeps its last frame.
        Alpha = Alpha1;
        Theta = Theta1;
        tInLoop = timeToGo + 1;
    }
    Pilot::Alpha = Alpha;
    Pilot::Theta = Theta;
    Pilot::isMoving = isMoving;
    FormatTo(Vodavi::debAddTxt[3], "From Al{0:000} Th{1:000}", Alpha0, Theta0);
    FormatTo(Vodavi::debAddTxt[4], "On   Al{0:000} Th{1:000}", Alpha, Theta);
    FormatTo(Vodavi::debAddTxt[5], "Dest Al{0:000} Th{1:000}", Alpha1, Theta1);
}

}  // namespace museum
