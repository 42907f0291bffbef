/*
 * Draws phase objects and families of balls on a surface by adding the current offset (Alpha,
 * Theta) to stored angles and mapping the sum to local places. The static record VodaviPilotPhases
 * carries the flags and requests in, and the offset of an animation back out. Each frame Update
 * copies the flags, serves a redraw request, steps the built-in song, moves the offset and then
 * draws. The song never moves the drawing itself: it writes target angles and an animation request
 * into the record, and motion() takes them up later in the same frame, so songFrame() has to run
 * first. Start must have filled the index-matched lists before the drawing methods are used.
 */
#include "rooms/planets/draw_any_phases.hpp"

#include <cmath>
#include <cstdio>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/light.hpp"
#include "frame/gadgets/gadgets.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/lmd_phases_visualizer.hpp"
#include "rooms/planets/vodavi_pilot_phases.hpp"

namespace museum {

using namespace engine;

namespace {

using PhaseConstant = DrawAnyPhases::PhaseConstant;
// One entry of kFirstSongRows, declared ahead of the include because the table needs the type. The
// time is in seconds from the song's start; the angles are the place on the surface to bring to
// the front, in degrees without offset.
struct SongPhaseRow {
    float time, alpha, theta;
};
#include "rooms/planets/phase_tables.inc"

using VP = VodaviPilotPhases;

// The record's twelve chord-type toggles, in the order of PhaseTags().
std::array<bool*, 12> RecordToggles() {
    // Pointers rather than values, so Update reads what the record holds at that moment. Position
    // is the only link between a toggle and its tag: Update copies entry i to chordOn[i], and
    // UpdatePhasesVisibility applies chordOn[i] to children with tag i, so the two lists must be
    // reordered together.
    return {&VP::SingleOn,      &VP::DiadFPCOn,     &VP::DiadSemiOn,      &VP::DiadThirdOn,
            &VP::TriadMinOn,    &VP::TriadMajOn,    &VP::TriadFourthOn,   &VP::TriadSixNineOn,
            &VP::TriadSixMinOn, &VP::TriadSixMajOn, &VP::TriadMinSevenOn, &VP::TriadSevenOn};
}

// Without a template, plain objects named "Ball" are made instead, so the list still has n entries
// and the angle lists sized from it keep their length. The explicit activation covers a template
// kept inactive in the scene, whose clones would start inactive too.
void MakeBalls(GameObject* tmpl, Transform* parent, int n, std::vector<GameObject*>& out) {
    out.clear();
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        GameObject* b = tmpl ? Instantiate(tmpl, parent) : GameObject::Create("Ball", parent);
        b->SetActive(true);
        out.push_back(b);
    }
}

// Balls and angles are matched by index, so angles must be at least as long as balls. The offset
// is added on the fly and the stored angles stay free of it, which keeps repeated calls from
// accumulating error.
void Place(const DrawAnyPhases& d, std::vector<GameObject*>& balls, const std::vector<Vector2>& angles, float oa, float ot) {
    for (std::size_t i = 0; i < balls.size(); ++i)
        balls[i]->transform()->setLocalPosition(d.QtoXYZ(angles[i].x + oa, angles[i].y + ot));
}

}  // namespace

// The vector is built from kPhaseConstants on the first call and shared by later ones, so the
// returned reference stays valid.
const std::vector<DrawAnyPhases::PhaseConstant>& DrawAnyPhases::PhaseConstants() {
    static const std::vector<PhaseConstant> table(std::begin(kPhaseConstants), std::end(kPhaseConstants));
    return table;
}

const std::array<const char*, 12>& DrawAnyPhases::PhaseTags() {
    static const std::array<const char*, 12> tags{"M_Single",       "M_DiadFPC",     "M_DiadSemi",      "M_DiadThird",
                                                  "M_TriadMin",     "M_TriadMaj",    "M_TriadFourth",   "M_TriadSixNine",
                                                  "M_TriadSixMin",  "M_TriadSixMaj", "M_TriadMinSeven", "M_TriadSeven"};
    return tags;
}

// Coordinates come in half turns: (0.5, -0.25) is stored as (90, -45) degrees. The first phase
// with the name takes them; a second one of the same name would keep the (0, 0) given in Start. An
// unknown name is logged and changes nothing.
void DrawAnyPhases::initPos(const std::string& name, float x, float y) {
    for (int i = 0; i < nbPhases; ++i)
        if (phaseName[static_cast<std::size_t>(i)] == name) {
            phaseAngle[static_cast<std::size_t>(i)] = {180 * x, 180 * y};
            return;
        }
    Debug::LogError("--> Phase Not Found " + name);
}

// Needs phaseName and phaseAngle already filled. A child whose name is not in the table stays at
// (0, 0).
void DrawAnyPhases::InitPhasesCoordinates() {
    for (const PhaseConstant& c : kPhaseConstants) initPos(c.name, c.x, c.y);
}

void DrawAnyPhases::InitBallsCoordinates() {
    for (int k = 0; k < nBallsAB; k += 4) {
        // The A line makes five turns in alpha (1800 degrees) while theta makes three (1080), so
        // it closes on itself. The B line is the same with the two angles swapped.
        const float a = 1800.0f / static_cast<float>(nBallsAB) * static_cast<float>(k);
        aAngle[static_cast<std::size_t>(k)] = {a, 0.6f * a};
        bAngle[static_cast<std::size_t>(k)] = {0.6f * a, a};
    }
    // The X balls form four circles along alpha, at theta 0, 90, 180 and 270; the Y balls form six
    // along theta, at alpha 0 to 300 in steps of 60. Balls of the same step i lie together in the
    // list, so the indices reach 4 * nBallsCircle - 1 and 6 * nBallsCircle - 1, the sizes made in
    // Start.
    for (int i = 0; i < nBallsCircle; ++i) {
        const float c = 360.0f * static_cast<float>(i) / static_cast<float>(nBallsCircle);
        for (int j = 0; j < 4; ++j) xAngle[static_cast<std::size_t>(4 * i + j)] = {c, 90.0f * static_cast<float>(j)};
        for (int j = 0; j < 6; ++j) yAngle[static_cast<std::size_t>(6 * i + j)] = {60.0f * static_cast<float>(j), c};
    }
}

void DrawAnyPhases::DrawPhases(float oa, float ot) {
    for (int i = 0; i < nbPhases; ++i) {
        const auto k = static_cast<std::size_t>(i);
        phaseXYZ[k] = QtoXYZ(phaseAngle[k].x + oa, phaseAngle[k].y + ot);
        phaseObjectArray[k]->transform()->setLocalPosition(phaseXYZ[k]);
    }
}

void DrawAnyPhases::DrawOrigin(float oa, float ot) {
    if (!origin) return;
    const Vector3 p = QtoXYZ(oa, ot);
    // Steps of one degree in alpha and in theta approximate the surface's two tangents, which
    // serve as the marker's forward and up directions.
    const Vector3 f = QtoXYZ(oa + 1, ot) - p;
    const Vector3 u = QtoXYZ(oa, ot + 1) - p;
    Transform* t = origin->transform();
    t->setLocalPosition(p);
    // Where a step in alpha hardly moves the point there is no direction to look along, so the
    // marker keeps its former rotation.
    if (SqrMagnitude(f) > 1e-12f) t->setLocalRotation(LookRotation(f, u));
    std::snprintf(originText_, sizeof originText_, "DrawAnyPhases Ori Look Q (%.2f, %.2f, %.2f) / (%.2f, %.2f, %.2f)",
                  static_cast<double>(f.x), static_cast<double>(f.y), static_cast<double>(f.z), static_cast<double>(u.x),
                  static_cast<double>(u.y), static_cast<double>(u.z));
    Vodavi::debAddTxt[5].assign(originText_);
}

// The whole family is switched through its parent. Hidden balls are not moved; they need no
// catching up, since a later draw computes places from the full offset and not from the last
// place.
void DrawAnyPhases::DrawABalls(float oa, float ot) {
    if (aParent) aParent->SetActive(aBallsOn);
    if (aBallsOn) Place(*this, aBalls, aAngle, oa, ot);
}

void DrawAnyPhases::DrawBBalls(float oa, float ot) {
    if (bParent) bParent->SetActive(bBallsOn);
    if (bBallsOn) Place(*this, bBalls, bAngle, oa, ot);
}

void DrawAnyPhases::DrawXYBalls(float oa, float ot) {
    auto both = [&](std::vector<GameObject*>& balls, const std::vector<Vector2>& angles) {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            if (!xyBallsOn) {
                balls[i]->SetActive(false);
                continue;
            }
            balls[i]->transform()->setLocalPosition(QtoXYZ(angles[i].x + oa, angles[i].y + ot));
            balls[i]->SetActive(true);
        }
    };
    both(xBalls, xAngle);
    both(yBalls, yAngle);
}

// Places depend only on the stored angles and the offset passed in, so drawing twice in a frame,
// as happens during an animation, gives the same result.
void DrawAnyPhases::DrawAll(float oa, float ot) {
    DrawOrigin(oa, ot);
    DrawPhases(oa, ot);
    DrawABalls(oa, ot);
    DrawBBalls(oa, ot);
    DrawXYBalls(oa, ot);
}

// Applies chordOn to the phase objects. It runs as part of ForceRedraw, so a changed toggle shows
// only once the record asks for a redraw. A child with none of the tags keeps its state.
void DrawAnyPhases::UpdatePhasesVisibility() {
    if (!allPhasesObjects) return;
    const auto& tags = PhaseTags();
    Transform* parent = allPhasesObjects->transform();
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* child = parent->GetChild(i)->gameObject();
        for (std::size_t t = 0; t < tags.size(); ++t)
            if (child->CompareTag(tags[t])) {
                child->SetActive(chordOn[t]);
                break;
            }
    }
}

// Relies on Update having copied this frame's flags first. Clearing the request at the end makes
// one request give one redraw.
void DrawAnyPhases::ForceRedraw() {
    UpdatePhasesVisibility();
    DrawPhases(Alpha, Theta);
    DrawABalls(Alpha, Theta);
    DrawBBalls(Alpha, Theta);
    DrawXYBalls(Alpha, Theta);
    VP::forceRedraw = false;
}

// ---------------------------------------------------------------- lifecycle

void DrawAnyPhases::Start() {
    VP::timeToGo = 4;
    pmodel = static_cast<int>(modelChoice::planet);
    phaseObjectArray.clear();
    phaseName.clear();
    if (allPhasesObjects) {
        // The child order sets the index shared by phaseObjectArray, phaseName, phaseAngle and
        // phaseXYZ.
        Transform* parent = allPhasesObjects->transform();
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* child = parent->GetChild(i)->gameObject();
            phaseObjectArray.push_back(child);
            phaseName.push_back(child->name());
        }
    }
    nbPhases = static_cast<int>(phaseObjectArray.size());
    phaseAngle.assign(phaseObjectArray.size(), Vector2{0, 0});
    phaseXYZ.assign(phaseObjectArray.size(), Vector3{0, 0, 0});
    InitPhasesCoordinates();
    DrawPhases(0, 0);
    DrawOrigin(0, 0);

    aParent = GameObject::Create("ABalls", transform());
    bParent = GameObject::Create("BBalls", transform());
    xyParent = GameObject::Create("XYBalls", transform());
    MakeBalls(refABall.get(), aParent->transform(), nBallsAB, aBalls);
    MakeBalls(refBBall.get(), bParent->transform(), nBallsAB, bBalls);
    MakeBalls(refXBall.get(), xyParent->transform(), 4 * nBallsCircle, xBalls);
    MakeBalls(refYBall.get(), xyParent->transform(), 6 * nBallsCircle, yBalls);
    aParent->SetActive(aBallsOn);
    bParent->SetActive(bBallsOn);
    xyParent->SetActive(xyBallsOn);
    // Sized from the ball lists before InitBallsCoordinates, which writes by index and does not
    // grow them.
    aAngle.assign(aBalls.size(), Vector2{0, 0});
    bAngle.assign(bBalls.size(), Vector2{0, 0});
    xAngle.assign(xBalls.size(), Vector2{0, 0});
    yAngle.assign(yBalls.size(), Vector2{0, 0});
    InitBallsCoordinates();
    DrawABalls(0, 0);
    DrawBBalls(0, 0);
    DrawXYBalls(0, 0);
    LoadSongAsPhases();
}

// The playing flag lives in the music state, not in this component, so it would otherwise go on
// reporting a song after the component is gone.
void DrawAnyPhases::OnDestroy() {
    if (_musicState) _musicState->isWavSongPlaying = false;
}

void DrawAnyPhases::Update() {
    if (VodaviPersistent::panic) {
        if (AudioSource* s = dremont.get()) s->Stop();
        if (_musicState) _musicState->isWavSongPlaying = false;
        VodaviPersistent::panic = false;
    }
    pmodel = VP::model;
    isFlipped = VP::isFlipped;
    aBallsOn = VP::aBallsOn;
    bBallsOn = VP::bBallsOn;
    xyBallsOn = VP::xyBallsOn;
    const auto toggles = RecordToggles();
    for (std::size_t i = 0; i < toggles.size(); ++i) chordOn[i] = *toggles[i];
    if (VP::forceRedraw) ForceRedraw();
    songFrame();
    motion();
    DrawAll(Alpha, Theta);
}

// Flight and animation exclude each other: flight returns early, so an animation request waits in
// the record until flight stops. This is why the song switches modeFlying off.
void DrawAnyPhases::motion() {
    if (VP::modeFlying && VP::isFlying) {
        // The offset wraps at 720 degrees after each step: every surface repeats within it, and
        // an offset that grew without bound would lose the precision of its small steps.
        ddt = Time::deltaTime();
        // Ground speed is in degrees per second, and heading 0 runs along alpha, 90 along theta.
        // At speed 30 and heading 90, a frame of 0.02 s adds 0.6 to Theta.
        const float d = VP::groundSpeed * ddt;
        const float h = VP::heading * 3.1415927f / 180;
        Alpha = std::fmod(Alpha + std::cos(h) * d, 720.0f);
        Theta = std::fmod(Theta + std::sin(h) * d, 720.0f);
        return;
    }
    if (VP::fireAnimation) {
        Alpha0 = VP::Alpha0;
        Theta0 = VP::Theta0;
        Alpha1 = VP::Alpha1;
        Theta1 = VP::Theta1;
        timeToGo = VP::timeToGo;
        // The request is taken once; left set, it would restart the move on each frame.
        VP::fireAnimation = false;
        // The short way round: from 350 to 10 the delta is +20, not -340.
        dAlpha = ShortAngleDelta(Alpha0, Alpha1);
        dTheta = ShortAngleDelta(Theta0, Theta1);
        tInit = Time::time();
        tInLoop = 0;
        Debug::Log("Start Animation");
        timeToGo = std::max(timeToGo, 0.1f);
        fireAnimation = true;
    }
    if (fireAnimation) {
        tInLoop += Time::deltaTime();
        isMoving = tInLoop < timeToGo;
        if (isMoving) {
            Alpha = Alpha0 + dAlpha * tInLoop / timeToGo;
            Theta = Theta0 + dTheta * tInLoop / timeToGo;
            DrawAll(Alpha, Theta);
        } else {
            // Lands on the requested angle itself. A move from 350 to 10 runs up towards 370 and
            // then becomes 10, so neither rounding nor whole turns build up over many moves.
            Alpha = Alpha1;
            Theta = Theta1;
            tInLoop = timeToGo + 1;
            VP::fireAnimation = false;
            fireAnimation = false;
        }
        // Also done on the frame that ends the move, so the record receives the final angles
        // together with isMoving false.
        VP::Alpha = Alpha;
        VP::Theta = Theta;
        VP::isMoving = isMoving;
    }
}

// ---------------------------------------------------------------- built-in songs

void DrawAnyPhases::songFrame() {
    // While IsLmdActive is set the click is not read, but a startSong set by other means still
    // starts the audio and the sky below.
    if (!LmdPhasesVisualizer::IsLmdActive) startSong = VP::songPlayClicked;
    if (startSong) {
        VP::modeFlying = false;
        VP::fireAnimation = false;
        songPlaying = true;
        startSong = false;
        songOnIndex = 0;
        songStartTime = Time::timeSinceLevelLoad();
        if (AudioSource* s = dremont.get()) s->Play();
        if (_musicState) _musicState->isWavSongPlaying = true;
        ChangeSkyBox(true);
    }
    if (LmdPhasesVisualizer::IsLmdActive) return;
    if (userPositionObject) userPositionObject->SetActive(songPlaying);
    if (songPlaying) {
        // Cleared before the song step, not after: this drops a request from elsewhere, while the
        // one the song may write next survives until motion() reads it.
        VP::modeFlying = false;
        VP::fireAnimation = false;
        UpdateSongAsPhases();
        // The marker stays at angles (0, 0) without the offset, the point to which the song brings
        // its entries.
        if (userPositionObject) userPositionObject->transform()->setLocalPosition(QtoXYZ(0, 0));
        if (ObjectsWhileSongPlaying) ObjectsWhileSongPlaying->SetActive(true);
        if (Kelvane) Kelvane->SetActive(true);
    } else {
        if (ObjectsWhileSongPlaying) ObjectsWhileSongPlaying->SetActive(false);
        if (Kelvane) Kelvane->SetActive(false);
        VP::modeFlying = true;
    }
}

void DrawAnyPhases::LoadSongAsPhases() {
    dtMinus = 1;
    songTimes.clear();
    songAlpha.clear();
    songTheta.clear();
    for (const SongPhaseRow& r : kFirstSongRows) {
        songTimes.push_back(r.time);
        songAlpha.push_back(r.alpha);
        songTheta.push_back(r.theta);
    }
}

// Steps the song made of angles. The last row only marks the end and is never moved to. With an
// empty table count - 1 is -1, so the same test ends the song before any row is read.
void DrawAnyPhases::UpdateSongAsPhases() {
    songOnTime = Time::timeSinceLevelLoad() - songStartTime;
    const int count = static_cast<int>(songTimes.size());
    const int next = LastDueEntry(songTimes, songOnIndex, songOnTime, dtMinus);
    if (next >= count - 1) {
        songPlaying = false;
        if (_musicState) _musicState->isWavSongPlaying = false;
        ChangeSkyBox(false);
        Debug::Log("STOP");
        return;
    }
    // An entry already handled is left alone. Entry 0 is exempt because songOnIndex also starts at
    // 0, and the comparison alone would bar it.
    if (next != 0 && songOnIndex >= next) return;
    VP::timeToGo = dtMinus;
    // The offset that brings a place to the front is its negative: for (90, -45) it is (-90, 45).
    VP::Alpha1 = -songAlpha[static_cast<std::size_t>(next)];
    VP::Theta1 = -songTheta[static_cast<std::size_t>(next)];
    VP::Alpha0 = Alpha;
    VP::Theta0 = Theta;
    VP::fireAnimation = true;
    songOnIndex = next;
}

// The variant that names phase objects instead of giving angles. Times and names are matched by
// index, 27 of each, so edit them together. It replaces songTimes but not songAlpha and songTheta,
// so it belongs with UpdateSongAsObjects. The name "030610" ending the list three times makes the
// drawing rest there.
void DrawAnyPhases::LoadSongAsObjects() {
    dtMinus = 1.5f;
    songTimes = {0,  1,  7,  12.4f, 19, 25.4f, 31.6f, 38, 41, 44, 50.2f, 53, 56, 59,
                 62, 65, 67.6f, 70, 73, 77, 80, 83, 86, 89, 92, 97, 99};
    songObjects = {"00",     "030710", "071002", "100205", "020509", "020609", "060901", "061001", "100105",
                   "010508", "050800", "050900", "090004", "090104", "010408", "040811", "081103", "080003",
                   "000307", "000407", "040711", "071102", "110206", "110306", "030610", "030610", "030610"};
}

void DrawAnyPhases::UpdateSongAsObjects() {
    songOnTime = Time::timeSinceLevelLoad() - songStartTime;
    const int count = static_cast<int>(songTimes.size());
    int next = 0;
    // Finds the last due entry, given ascending times. Starting at songOnIndex is enough because
    // song time only moves forward. The final entry is left out: its time only helps to set the
    // end.
    for (int i = songOnIndex; i < count - 1; ++i)
        if (songOnTime > songTimes[static_cast<std::size_t>(i)] - dtMinus) next = i;
    const float endTime = songTimes.empty() ? 0 : songTimes.back() + songDelayAfterEnd;
    if (songOnTime > endTime) {
        songPlaying = false;
        if (_musicState) _musicState->isWavSongPlaying = false;
        Debug::Log("STOP");
        VP::isFlying = false;
        return;
    }
    if (next != 0 && songOnIndex >= next) return;
    // Lead and duration are the same, so a move arrives at its entry's time: the entry at 7 falls
    // due just after 5.5 and takes 1.5 seconds.
    VP::timeToGo = dtMinus;
    const std::string& name = songObjects[static_cast<std::size_t>(next)];
    GameObject* found = nullptr;
    if (allPhasesObjects) {
        Transform* parent = allPhasesObjects->transform();
        for (int i = 0; i < parent->childCount() && !found; ++i)
            if (parent->GetChild(i)->gameObject()->name() == name) found = parent->GetChild(i)->gameObject();
    }
    // A missing object leaves the drawing where it is. The entry still counts as handled, so the
    // song goes on to the next one.
    if (!found) {
        songOnIndex = next;
        return;
    }
    Debug::Log(Format("{0}", songOnTime) + " : on " + found->name());
    // Angles are stored by position in phaseObjectArray, so the object found by name is looked up
    // there.
    int index = 0;
    for (int i = 0; i < nbPhases; ++i)
        if (phaseObjectArray[static_cast<std::size_t>(i)] == found) index = i;
    Debug::Log("Coords found  " + std::to_string(index) + " : " + name);
    VP::Alpha1 = -phaseAngle[static_cast<std::size_t>(index)].x;
    VP::Theta1 = -phaseAngle[static_cast<std::size_t>(index)].y;
    VP::Alpha0 = Alpha;
    VP::Theta0 = Theta;
    songOnIndex = next;
    // A repeated name holds the drawing where it is; the first entry has none before it.
    if (next == 0 || name != songObjects[static_cast<std::size_t>(next - 1)]) VP::fireAnimation = true;
}

// Ends the stepping and the audio but leaves the offset alone, so the drawing stays where the song
// had brought it.
void DrawAnyPhases::StopSong() {
    if (AudioSource* s = dremont.get()) s->Stop();
    songPlaying = false;
    if (_musicState) _musicState->isWavSongPlaying = false;
    ChangeSkyBox(false);
}

void DrawAnyPhases::ChangeSkyBox(bool onMovie) {
    RenderSettings::setSkybox(onMovie ? skyMatOnSong : skyMatDefault);
    // The environment lighting follows the sky by itself: nothing to refresh.
}

// Touches only the first phase's "Ton" child, and returns early if there are no phases, no such
// child or no AudioSource on it. A source without a clip is logged with an empty name.
void DrawAnyPhases::SetSoundSizes(float) {
    Debug::Log("*****");
    if (nbPhases == 0) return;
    Transform* ton = TransformExtensions::FindChildRecursive(phaseObjectArray[0]->transform(), "Ton");
    AudioSource* s = ton ? ton->GetComponent<AudioSource>() : nullptr;
    if (!s) return;
    const std::string clip = s->clip ? s->clip->name() : std::string();
    s->maxDistance = 2;
    Debug::Log("*****  " + clip);
    s->maxDistance = 3.27f;
    Debug::Log("*****  " + clip + " " + Format("{0}", s->maxDistance));
}

}  // namespace museum
