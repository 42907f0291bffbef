/*
 * Draws planets on two spheres, with lines and circles of balls, as points of a surface with two
 * angles, and moves them by changing the shared offsets Alpha and Theta. Requests come through the
 * static fields of DodovuPilotP4D: Update copies its show flags, lets a playing song post the next
 * move there, starts a waiting move, advances it and writes the angles back. drawPlanets computes
 * the positions that drawLines reads, so it has to run first. Start prepares all this only if
 * checkScene finds the scene complete; otherwise the component switches itself off.
 */
#include "rooms/others/ent/draw_ent.hpp"

#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/ent/ent_song.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

// Sphere A's seven lines, then sphere B's in the same order; drawLines relies on this with the
// index sphere * 7 + l.
const std::array<const char*, 14> DrawEnt::kLineNames = {
    "s0369",  "s14710",  "s25811",  "t048",  "tnbBalls9",  "t2610",  "t3711",
    "s0369E", "s14710E", "s25811E", "t048E", "tnbBalls9E", "t2610E", "t3711E"};

namespace {

// The planets each line joins on sphere A; sphere B's lines add 12.
const std::vector<int> kLinePoints[7] = {{0, 3, 6, 9, 0}, {1, 4, 7, 10, 1}, {2, 5, 8, 11, 2}, {0, 4, 8, 0},
                                         {1, 5, 9, 1},    {2, 6, 10, 2},    {3, 7, 11, 3}};

// Two digits, as in the planets' object names: 7 gives "07".
std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

Vector3 DrawEnt::QtoXYZ(float alphaIn, float thetaIn) const {
    // Degrees to radians. When flipped, the two angles change places, and with them the circles
    // they run on.
    const float a = (isFlipped ? thetaIn : alphaIn) * 0.017453292f;
    const float t = (isFlipped ? alphaIn : thetaIn) * 0.017453292f;
    if (isTorus)   // z takes sin t where x takes cos t: the surface is not a circular torus
        return {std::cos(a) * (bigR + smallR * std::cos(t)), smallR * std::sin(t),
                std::sin(a) * (bigR + smallR * std::sin(t))};
    // The sum of two circles: alpha turns in the x-z plane, theta in the x-y plane, and both
    // cosines add up on x. At 0, 0 the point is (5 * (scaleAlpha + scaleTheta), 0, 0).
    return {5 * (scaleAlpha * std::cos(a) + scaleTheta * std::cos(t)), 5 * scaleTheta * std::sin(t),
            5 * scaleAlpha * std::sin(a)};
}

// 3 and 4 have no common factor, so twelve planets in a row get twelve different pairs. Steps of 3
// keep alpha and steps of 4 keep theta, which is why the lines in kLinePoints follow the circles.
// Planet 5 is at (240, −90); planet 17 has the same base plus the shift, (300, −135).
Vector2 DrawEnt::PlanetAngles(int i) {
    Vector2 p{120.0f * static_cast<float>(i % 3), -90.0f * static_cast<float>(i % 4)};
    if (i >= 12) p += Vector2(60, -45);
    return p;
}

// Needs a comma before and after each number, at the ends of the list as well: ",0,14," lists 14
// but neither 1 nor 4.
bool DrawEnt::Lists(const std::string& lit, int i) { return lit.find("," + std::to_string(i) + ",") != std::string::npos; }

// Also fills planetEntNotes and _planetAudioSources, so it is more than a test. It goes on after a
// miss, so that one warning names all that is absent.
bool DrawEnt::checkScene() {
    std::vector<std::string> missing;
    if (GameObject* all = allPlanetEntObjects.get()) {
        for (int i = 0; i < kPlanets; ++i) {
            Transform* t = all->transform()->Find("P" + Two(i));
            planetEntNotes[static_cast<std::size_t>(i)] = t ? t->gameObject() : nullptr;
            AudioSource* s = t ? t->gameObject()->GetComponent<AudioSource>() : nullptr;
            _planetAudioSources[static_cast<std::size_t>(i)] = s;
            if (!t) missing.push_back("planet P" + Two(i));
            else if (!s) missing.push_back("the sound of P" + Two(i));
        }
    } else {
        missing.push_back("the planets");
    }
    const std::pair<const Ref<GameObject>*, const char*> templates[] = {
        {&myLineRenderer, "the line of sphere A"}, {&myLineRendererE, "the line of sphere B"},
        {&refAxBall, "the alpha ball of sphere A"}, {&refAyBall, "the theta ball of sphere A"},
        {&refBxBall, "the alpha ball of sphere B"}, {&refByBall, "the theta ball of sphere B"}};
    for (const auto& [ref, what] : templates)
        if (!ref->get()) missing.push_back(what);
    // The object may be there without its LineRenderer, which Start uses on the copies without a
    // test.
    if (myLineRenderer && !myLineRenderer->GetComponent<LineRenderer>()) missing.push_back("the line renderer of sphere A");
    if (myLineRendererE && !myLineRendererE->GetComponent<LineRenderer>()) missing.push_back("the line renderer of sphere B");
    if (!dremont) missing.push_back("the track");
    if (!scoreAndSoundPlayer) missing.push_back("the video player");
    if (!scoreSheet) missing.push_back("the score sheet");
    if (missing.empty()) return true;
    std::string list;
    for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
    Debug::LogWarning("[DrawEnt] Missing in the scene: " + list + ". The drawing stays off.", this);
    return false;
}

void DrawEnt::Start() {
    if (!checkScene()) {
        setEnabled(false);
        return;
    }
    ready_ = true;
    scoreSheet->setEnabled(false);
    for (int k = 0; k < 14; ++k) {
        GameObject* go = Instantiate(k < 7 ? myLineRenderer.get() : myLineRendererE.get(), transform());
        go->setName(kLineNames[static_cast<std::size_t>(k)]);
        go->SetActive(true);
        lines[static_cast<std::size_t>(k)] = go->GetComponent<LineRenderer>();
        // No points yet: a line stays invisible until drawLines first runs.
        lines[static_cast<std::size_t>(k)]->setPositionCount(0);
    }
    planetWasOn.fill(true);
    planetIsOn.fill(false);

    aBalls_ = GameObject::Create("A: XYBalls", transform());
    bBalls_ = GameObject::Create("B: XYBalls", transform());
    // At least one ball per circle, as n is a divisor below.
    const int n = std::max(1, nBallsCircle);
    auto copies = [](GameObject* templ, GameObject* parent, int count, std::vector<Transform*>& out) {
        out.clear();
        out.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            GameObject* b = Instantiate(templ, parent->transform());
            b->SetActive(true);
            out.push_back(b->transform());
        }
    };
    // For each sphere, four circles of n balls along alpha and three along theta. The angle lists
    // filled below run parallel to these balls.
    copies(refAxBall.get(), aBalls_, 4 * n, xABalls);
    copies(refAyBall.get(), aBalls_, 3 * n, yABalls);
    copies(refBxBall.get(), bBalls_, 4 * n, xBBalls);
    copies(refByBall.get(), bBalls_, 3 * n, yBBalls);
    xABallAngle.assign(static_cast<std::size_t>(4 * n), {});
    xBBallAngle.assign(static_cast<std::size_t>(4 * n), {});
    yABallAngle.assign(static_cast<std::size_t>(3 * n), {});
    yBBallAngle.assign(static_cast<std::size_t>(3 * n), {});
    for (int k = 0; k < n; ++k) {
        // With n = 36 the balls are 10 degrees apart; k = 2, j = 3 fills index 11 with (20, 270).
        // The fixed angles are those of the planets, 90 and 120 degrees apart and shifted by 45
        // and 60 for sphere B, so the circles cross at the planets.
        const float s = static_cast<float>(k) * 360.0f / static_cast<float>(n);
        for (int j = 0; j < 4; ++j) {
            xABallAngle[static_cast<std::size_t>(4 * k + j)] = {s, 90.0f * j};
            xBBallAngle[static_cast<std::size_t>(4 * k + j)] = {s, 90.0f * j + 45};
        }
        for (int m = 0; m < 3; ++m) {
            yABallAngle[static_cast<std::size_t>(3 * k + m)] = {120.0f * m, s};
            yBBallAngle[static_cast<std::size_t>(3 * k + m)] = {120.0f * m + 60, s};
        }
    }
    xABallXYZ.resize(xABalls.size());
    yABallXYZ.resize(yABalls.size());
    xBBallXYZ.resize(xBBalls.size());
    yBBallXYZ.resize(yBBalls.size());

    drawPlanets(0, 0);
    drawBalls(0, 0);
    // Marks the move as finished, so that the first stepMove does not start interpolating.
    tInLoop = timeToGo;
    if (Tags::Exists("EntNote"))
        for (GameObject* go : GameObject::FindGameObjectsWithTag("EntNote"))
            if (auto* s = go->GetComponent<AudioSource>()) s->maxDistance = 10;
    loadSong();
    Pilot::showPlanetLines = true;
    scoreAndSoundPlayer->Stop();
    // Comes after the drawing above, so the lit planets show with the next drawPlanets.
    for (int i = 0; i < kPlanets; ++i)
        if (random_.value() > 0.8f) planetIsOn[static_cast<std::size_t>(i)] = true;
}

// Fills four parallel lists with one entry per song row; updateSong uses one index for all of
// them.
void DrawEnt::loadSong() {
    songTimes.clear();
    songAlpha.clear();
    songTheta.clear();
    songIsOn.clear();
    for (const entsong::Row& r : entsong::SongRows()) {
        songTimes.push_back(static_cast<float>(r.time));
        songAlpha.push_back(static_cast<float>(r.alpha));
        songTheta.push_back(static_cast<float>(r.theta));
        songIsOn.emplace_back(r.lit);
    }
    // Both the lead before a row's time and the length of its move, so that the move ends about
    // when the row is due.
    dtMinus = 1;
    songDelay = 0;
}

void DrawEnt::Update() {
    showPlanetLines = Pilot::showPlanetLines;
    showCircles = Pilot::showCircles;
    showSphereA = Pilot::showSphereA;
    showSphereB = Pilot::showSphereB;

    if (Pilot::songPlayClicked) {
        Pilot::songPlayClicked = false;
        // In a demo mode startMove would replace the song's lit planets with random ones.
        Pilot::demoModePlanet = Pilot::demoModeChicken = false;
        songPlaying = true;
        songOnIndex = 0;
        songStartTime = Time::timeSinceLevelLoad() + songDelay;
        scoreSheet->setEnabled(true);
        dremont->Play();
        scoreAndSoundPlayer->Play();
        if (_musicState) _musicState->isVideoDrivingAnimation = true;
    }
    if (songPlaying) {
        // Only the song's own moves start while it plays.
        Pilot::fireAnimation = false;
        updateSong();
    }
    // Redraws at the current angles, for changes that come without a move.
    if (Pilot::forceRedraw) {
        Pilot::forceRedraw = false;
        drawPlanets(Alpha, Theta);
        drawLines();
    }
    // Before stepMove, so a new move takes its first step in the same frame.
    if (Pilot::fireAnimation) startMove();
    stepMove();

    Pilot::Alpha = Alpha;
    Pilot::Theta = Theta;
    Pilot::isMoving = isMoving;
    FormatTo(Vodavi::debAddTxt[6], "DrawEnt Al:{0:000} Th:{1:000} \xE2\x86\x92 Al:{2:000} Th:{3:000} SA:{4} SB:{5} Ci:{6}",
             Alpha0, Theta0, Alpha1, Theta1, showSphereA, showSphereB, showCircles);

    xyABallsOn = showSphereA && showCircles;
    xyBBallsOn = showSphereB && showCircles;
    drawBalls(Alpha, Theta);
}

void DrawEnt::LateUpdate() {
    // The click is used up whether or not a song is playing, so an old one cannot stop a later
    // song.
    if (!Vodavi::joyBClicked) return;
    if (songPlaying) StopSong();
    Vodavi::joyBClicked = false;
}

void DrawEnt::OnDisable() {
    // Update raises this flag when a song starts; cleared here, it does not stay set while the
    // component is off.
    if (_musicState) _musicState->isVideoDrivingAnimation = false;
}

// Called at the song's end and on a click. The angles are left alone, so a move under way still
// runs to its target.
void DrawEnt::StopSong() {
    if (dremont) dremont->Stop();
    if (scoreAndSoundPlayer) scoreAndSoundPlayer->Stop();
    if (scoreSheet) scoreSheet->setEnabled(false);
    songPlaying = false;
    songOnIndex = 0;
    if (_musicState) _musicState->isVideoDrivingAnimation = false;
}

void DrawEnt::startMove() {
    if (Pilot::demoModeChicken || Pilot::demoModePlanet)
        for (int i = 0; i < kPlanets; ++i) {
            // The old state is saved before the new draw, because drawPlanets fades each planet
            // from one to the other.
            planetWasOn[static_cast<std::size_t>(i)] = planetIsOn[static_cast<std::size_t>(i)];
            planetIsOn[static_cast<std::size_t>(i)] = random_.value() > 0.8f;
        }
    Alpha0 = Pilot::Alpha0;
    Theta0 = Pilot::Theta0;
    Alpha1 = Pilot::Alpha1;
    Theta1 = Pilot::Theta1;
    timeToGo = Pilot::timeToGo;
    Pilot::fireAnimation = false;
    dAlpha = Pilot::ShortAngleDelta(Alpha0, Alpha1);
    dTheta = Pilot::ShortAngleDelta(Theta0, Theta1);
    tInLoop = 0;
    // stepMove and drawPlanets divide by this.
    if (timeToGo < 0.1f) timeToGo = 0.1f;
}

void DrawEnt::stepMove() {
    tInLoop += Time::deltaTime();
    isMoving = tInLoop < timeToGo;
    if (isMoving) {
        // Linear: 0.5 s into a move of 2 s gives 0.25, a quarter of both angle differences.
        const float f = tInLoop / timeToGo;
        Alpha = Alpha0 + dAlpha * f;
        Theta = Theta0 + dTheta * f;
        drawPlanets(Alpha, Theta);
        drawLines();
    } else {
        // The exact target, whatever the last frame's step left over.
        Alpha = Alpha1;
        Theta = Theta1;
        // Keeps the clock just past the end instead of letting it grow, so isMoving stays false
        // until startMove resets it.
        tInLoop = timeToGo + 1;
    }
}

void DrawEnt::updateSong() {
    const int n = static_cast<int>(songTimes.size());
    if (n == 0) return;
    songOnTime = Time::timeSinceLevelLoad() - songStartTime;
    int next = 0;
    // Searches backwards for the latest row that is due, so a slow frame skips rows instead of
    // falling behind. With times 0, 4, 8 and a lead of 1, row 1 is taken once the song time passes
    // 3.
    for (int i = n - 1; i >= songOnIndex; --i)
        if (songOnTime > songTimes[static_cast<std::size_t>(i)] - dtMinus) {
            next = i;
            break;
        }
    // The last row only marks the end: reaching it stops the song, and its angles are not played.
    if (next == n - 1) {
        StopSong();
        Debug::Log("STOP", this);
        return;
    }
    // A later row that is already current has had its move started.
    if (next != 0 && next <= songOnIndex) return;
    Pilot::timeToGo = dtMinus;
    const std::string& was = songIsOn[static_cast<std::size_t>(songOnIndex)];
    const std::string& now = songIsOn[static_cast<std::size_t>(next)];
    for (int i = 0; i < kPlanets; ++i) {
        planetWasOn[static_cast<std::size_t>(i)] = Lists(was, i);
        planetIsOn[static_cast<std::size_t>(i)] = Lists(now, i);
    }
    // Planets are drawn at their own angles plus the offset, so the negated value brings a point
    // whose own angles equal the row's to 0, 0.
    Pilot::Alpha1 = -songAlpha[static_cast<std::size_t>(next)];
    Pilot::Theta1 = -songTheta[static_cast<std::size_t>(next)];
    // Starts from where the drawing is now, so a move cut short does not jump.
    Pilot::Alpha0 = Alpha;
    Pilot::Theta0 = Theta;
    // Picked up by startMove later in the same Update.
    Pilot::fireAnimation = true;
    songOnIndex = next;
}

void DrawEnt::drawPlanets(float alpha, float theta) {
    // The share of the move done, held at 1 once it is over.
    const float f = std::min(tInLoop, timeToGo) / timeToGo;
    for (int i = 0; i < kPlanets; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const Vector2 own = PlanetAngles(i);
        // Computed even if the planet's object is gone, because the lines still use the point.
        planetXYZ[k] = QtoXYZ(own.x + alpha, own.y + theta);
        GameObject* p = planetEntNotes[k];
        if (!p) continue;
        p->transform()->setLocalPosition(planetXYZ[k]);
        const bool was = planetWasOn[k], is = planetIsOn[k];
        // At a share of 0.25 a planet going out has 0.75 of planetScale and one lighting up has
        // 0.25. One that stays unlit keeps planetScaleMin.
        const float size = was && is    ? planetScale
                           : was && !is ? planetScale * (1 - f)
                           : !was && is ? planetScale * f
                                        : planetScaleMin;
        p->transform()->setLocalScale(Vector3(size));
        // Loudness follows size, with 0.5 at full scale; during a song the planets drop to 0.01
        // beneath the track.
        if (AudioSource* s = _planetAudioSources[k]) s->volume = songPlaying ? 0.01f : 0.5f * size / planetScale;
        const bool shown = i < 12 ? showSphereA : showSphereB;
        if (p->activeSelf() != shown) p->SetActive(shown);
    }
}

void DrawEnt::drawLines() {
    for (int sphere = 0; sphere < 2; ++sphere) {
        const bool on = showPlanetLines && (sphere == 0 ? showSphereA : showSphereB);
        for (int l = 0; l < 7; ++l) {
            LineRenderer* line = lines[static_cast<std::size_t>(sphere * 7 + l)];
            if (!line) continue;
            if (!on) {
                // A hidden line is emptied rather than deactivated, and gets its points back on
                // the next call with the flag on.
                line->setPositionCount(0);
                continue;
            }
            // The lists repeat their first planet at the end, which closes the loop: {0, 4, 8, 0}
            // draws three sides.
            const std::vector<int>& pts = kLinePoints[l];
            line->setPositionCount(static_cast<int>(pts.size()));
            for (std::size_t p = 0; p < pts.size(); ++p)
                line->SetPosition(static_cast<int>(p), planetXYZ[static_cast<std::size_t>(pts[p] + 12 * sphere)]);
        }
    }
}

// Angles, balls and positions share one index, and each ball's own angles are shifted by the
// offset as the planets' are.
void DrawEnt::drawBalls(float alpha, float theta) {
    auto place = [&](const std::vector<Transform*>& balls, const std::vector<Vector2>& angles, std::vector<Vector3>& xyz) {
        for (std::size_t k = 0; k < balls.size(); ++k) {
            xyz[k] = QtoXYZ(angles[k].x + alpha, angles[k].y + theta);
            balls[k]->setLocalPosition(xyz[k]);
        }
    };
    // A sphere's rings are hidden through their parent; its balls are placed only while shown.
    if (aBalls_ && aShown_ != xyABallsOn) aBalls_->SetActive(aShown_ = xyABallsOn);
    if (bBalls_ && bShown_ != xyBBallsOn) bBalls_->SetActive(bShown_ = xyBBallsOn);
    // Balls of a hidden sphere keep old positions; the call that shows them again also places
    // them, so these are not seen.
    if (xyABallsOn) {
        place(xABalls, xABallAngle, xABallXYZ);
        place(yABalls, yABallAngle, yABallXYZ);
    }
    if (xyBBallsOn) {
        place(xBBalls, xBBallAngle, xBBallXYZ);
        place(yBBalls, yBBallAngle, yBBallXYZ);
    }
}

}  // namespace museum
