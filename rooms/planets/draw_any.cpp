/*
 * Draws twelve notes with their minor and major chords at angle pairs that QtoXYZ turns into
 * positions, joins them by lines and rows of balls, and turns the whole pattern towards a
 * requested target. Start makes the scene objects once; later frames only move, show or recolour
 * them. Each frame Update takes in the Pilot flags, steps a playing song and lets animate move
 * Alpha and Theta. While these move, or when Pilot::forceRedraw asks, redraw works out the
 * positions anew. Pilot's static fields carry requests in and the current angles out.
 */
#include "rooms/planets/draw_any.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/audio/audio_source.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/graphic.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any_phases.hpp"
#include "rooms/planets/lmd_songs.hpp"
#include "rooms/planets/lmd_tonnetz_visualizer.hpp"
#include "rooms/planets/song_manager.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }
// C++ keeps the sign of the dividend in %, so negatives are lifted in a second step: -7 gives -7 +
// 12 = 5.
int Mod12(int v) { return ((v % 12) + 12) % 12; }
// Alpha goes by the remainder of 3 and theta by that of 4, so the twelve notes get twelve
// different pairs: note 7 lies at (120, -270). The index must not be negative; callers reduce it
// first.
Vector2 NoteAngle(int i) { return {120.0f * (i % 3), -90.0f * (i % 4)}; }

// The note slot on which each minor chord sits in jqz mode, a mirror that is its own inverse:
// chord 4 has slot 7 and chord 7 has slot 4. Major chords sit one step down instead, chord 4 on
// slot 3 and chord 0 on 11.
constexpr std::array<int, 12> MinorLookup() {
    std::array<int, 12> t{};
    for (int i = 0; i < 12; ++i) t[static_cast<std::size_t>(i)] = 11 - i;
    return t;
}
constexpr std::array<int, 12> MajorLookup() {
    std::array<int, 12> t{};
    for (int i = 0; i < 12; ++i) t[static_cast<std::size_t>(i)] = (i + 11) % 12;
    return t;
}

const char* kPlanetLineNames[7] = {"s0369", "s14710", "s25811", "t048", "tnbBalls9", "t2610", "t3711"};
// Each loop repeats its first note to close the line. The first three step by 3, which keeps
// alpha; the other four step by 4, which keeps theta. The order must match kPlanetLineNames, since
// makeLines and DrawPlanetLines share the index.
const std::vector<int> kPlanetLineNotes[7] = {{0, 3, 6, 9, 0}, {1, 4, 7, 10, 1}, {2, 5, 8, 11, 2}, {0, 4, 8, 0},
                                              {1, 5, 9, 1},    {2, 6, 10, 2},    {3, 7, 11, 3}};

}  // namespace

const std::array<const char*, 12> DrawAny::_noteLabels = {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
const std::array<int, 12> DrawAny::JqzMinorLookup = MinorLookup();
const std::array<int, 12> DrawAny::JqzMajorLookup = MajorLookup();
// Majors are 0 to 11, minors 12 to 23. In row a of the upper half the columns hold 12 plus (0 -
// a), (4 - a) and (9 - a) modulo 12, so row 1 reads 23, 15, 20. The lower half is the same
// relation read back: row 23 has 1 in its first column. DrawChicken reads the upper half; change
// both together.
const int DrawAny::JqzPartnerTable[24][3] = {
    {12, 16, 21}, {23, 15, 20}, {22, 14, 19}, {21, 13, 18}, {20, 12, 17}, {19, 23, 16},
    {18, 22, 15}, {17, 21, 14}, {16, 20, 13}, {15, 19, 12}, {14, 18, 23}, {13, 17, 22},
    {0, 4, 9},    {11, 3, 8},   {10, 2, 7},   {9, 1, 6},    {8, 0, 5},    {7, 11, 4},
    {6, 10, 3},   {5, 9, 2},    {4, 8, 1},    {3, 7, 0},    {2, 6, 11},   {1, 5, 10},
};

// Gives a chord's angle in the unturned pattern, with Alpha and Theta at 0. Its offsets must stay
// equal to those in placeChords, or a song would turn to the wrong spot. Minor 7 is normally
// NoteAngle(7) + (40, 60) = (160, -210); in jqz mode its slot is 4 and it lies at (200, 30).
Vector2 DrawAny::AngleForChord(int chordNr, bool isMinor) {
    const int n = Mod12(chordNr);
    const bool jqz = Pilot::jqzMode();
    const Vector2 pair = isMinor == jqz ? Vector2{80, 30} : Vector2{40, 60};
    const int entry = isMinor ? JqzMinorLookup[static_cast<std::size_t>(n)] : JqzMajorLookup[static_cast<std::size_t>(n)];
    const int idx = jqz ? entry : n;
    const Vector2 angle = NoteAngle(idx) + pair;
    Debug::Log(std::string("[ANGLE_FOR_CHORD] ") + (isMinor ? "minor" : "major") + " nr=" + std::to_string(chordNr) +
               " jqzMode=" + ToString(jqz) + " idx=" + std::to_string(idx) +
               (isMinor ? " JqzMinorLookup=" : " JqzMajorLookup=") + std::to_string(entry) + " angle=(" +
               ToString(angle.x) + "," + ToString(angle.y) + ")");
    return angle;
}

void DrawAny::SetSoundMaxDistance(float maxDist) {
    if (!Tags::Exists("PlanetNote")) return;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("PlanetNote"))
        if (auto* s = go->GetComponent<AudioSource>()) s->maxDistance = maxDist;
}

LineRenderer* DrawAny::chordLine(char family, int i) const {
    const auto& lines = family == 'P' ? pLines_ : family == 'L' ? lLines_ : rLines_;
    return lines[static_cast<std::size_t>(Mod12(i))];
}

int DrawAny::ActiveBallCount() const {
    int n = 0;
    for (const BallGrid& g : grids_)
        for (const Ball& b : g.balls) n += b.active;
    return n;
}

// ---------------------------------------------------------------- start

void DrawAny::Start() {
    findObjects();
    makeLines();
    makeBalls();
    CacheNoteMaterials();
    makeMarkers();
    // Taken while the balls still wear their template's material, so that ActivateVoskMode can put
    // it back when the mode ends.
    if (BallGrid& l = grid(Family::L); !l.balls.empty() && l.balls[0].renderer) matLDefault = l.balls[0].renderer->sharedMaterial();
    if (BallGrid& r = grid(Family::R); !r.balls.empty() && r.balls[0].renderer) matRDefault = r.balls[0].renderer->sharedMaterial();

    Alpha = Theta = 0;
    redraw(false);
    // A clock already at its end means no move is under way, so the first animate rests unless a
    // move is requested.
    tInLoop = timeToGo;
    SetSoundMaxDistance(10);
    Pilot::showPBalls = false;
    Pilot::showLBalls = true;
    Pilot::showRBalls = true;
    Pilot::showJBalls = false;
    voskMode = false;
}

// Looks up the children P00 to P11 of each parent. A missing child is logged and stays null; a
// missing parent leaves its whole table null without a message.
void DrawAny::findObjects() {
    auto find = [](GameObject* parent, int i, const char* what) -> GameObject* {
        if (!parent) return nullptr;
        Transform* t = parent->transform()->Find("P" + Two(i));
        if (!t) Debug::LogWarning(Format("[DrawAny] No {0} object P{1} under '{2}'.", what, Two(i), parent->name()));
        return t ? t->gameObject() : nullptr;
    };
    for (int i = 0; i < 12; ++i) {
        notes_[static_cast<std::size_t>(i)] = find(allPlanetObjects.get(), i, "note");
        minors_[static_cast<std::size_t>(i)] = find(allMinor.get(), i, "minor chord");
        majors_[static_cast<std::size_t>(i)] = find(allMajor.get(), i, "major chord");
    }
}

void DrawAny::makeLines() {
    auto make = [this](GameObject* templ, const std::string& name) -> LineRenderer* {
        if (!templ) return nullptr;
        GameObject* go = Instantiate(templ, transform());
        go->setName(name);
        go->SetActive(true);
        auto* line = go->GetComponent<LineRenderer>();
        if (line) {
            // The points set later are local positions, as for the balls and markers. With no
            // points the line stays invisible until a redraw fills it.
            line->useWorldSpace = false;
            line->setPositionCount(0);
        }
        return line;
    };
    for (int i = 0; i < 7; ++i) planetLines_[static_cast<std::size_t>(i)] = make(myLineRenderer.get(), kPlanetLineNames[i]);
    for (int i = 0; i < 12; ++i) {
        pLines_[static_cast<std::size_t>(i)] = make(myLineRendererP.get(), "PLine" + Two(i));
        lLines_[static_cast<std::size_t>(i)] = make(myLineRendererL.get(), "LLine" + Two(i));
        rLines_[static_cast<std::size_t>(i)] = make(myLineRendererR.get(), "RLine" + Two(i));
    }
}

// Builds the balls in twelve rows per family, all inactive; drawRow and DrawJBalls later only move
// and switch them. J gets twice the balls because DrawJBalls threads two ways through one row. A
// family without a template is left out, and drawing skips a grid whose perRow is 0.
void DrawAny::makeBalls() {
    struct Spec {
        Family family;
        GameObject* templ;
        const char* name;
        int perRow;
    };
    const Spec specs[] = {
        {Family::P, refPBall.get(), "PBalls", nbBalls},       {Family::L, refLBall.get(), "LBalls", nbBalls},
        {Family::R, refRBall.get(), "RBalls", nbBalls},       {Family::J, refJBall.get(), "JBalls", 2 * nbBalls},
        {Family::JqzJ, refJBall.get(), "JqzJBalls", nbBalls}, {Family::JqzQ, refQBall.get(), "JqzQBalls", nbBalls},
        {Family::JqzZ, refZBall.get(), "JqzZBalls", nbBalls}, {Family::T1, refT1Ball.get(), "T1Balls", nbBalls},
        {Family::T2a, refT2aBall.get(), "T2aBalls", nbBalls}, {Family::T2b, refT2bBall.get(), "T2bBalls", nbBalls},
        {Family::T3, refT3Ball.get(), "T3Balls", nbBalls},    {Family::T4, refT4Ball.get(), "T4Balls", nbBalls},
        {Family::T5, refT5Ball.get(), "T5Balls", nbBalls},
    };
    for (const Spec& s : specs) {
        BallGrid& g = grid(s.family);
        if (!s.templ || s.perRow <= 0) continue;
        g.perRow = s.perRow;
        GameObject* parent = GameObject::Create(s.name, transform());
        const std::size_t n = static_cast<std::size_t>(12 * s.perRow);
        g.balls.resize(n);
        g.angles.assign(n, Vector2{0, 0});
        g.points.assign(n, Vector3{0, 0, 0});
        for (int row = 0; row < 12; ++row)
            for (int k = 0; k < s.perRow; ++k) {
                GameObject* go = Instantiate(s.templ, parent->transform());
                go->setName(std::string(s.name) + Two(row) + "_" + std::to_string(k));
                // Object and flag must start out equal: show compares only the flag, so a ball
                // left active here would stay visible while its row is hidden.
                go->SetActive(false);
                Ball& b = g.at(row, k);
                b.go = go;
                b.tr = go->transform();
                b.renderer = go->GetComponent<Renderer>();
                b.active = false;
            }
    }
}

void DrawAny::makeMarkers() {
    auto make = [this](GameObject* templ) -> GameObject* {
        if (!templ) return nullptr;
        GameObject* go = Instantiate(templ, transform());
        go->setName(templ->name() + " (runtime)");
        // (0, 0) is where stepSong's target brings a chord or note, so the marker stays put while
        // the pattern moves.
        go->transform()->setLocalPosition(QtoXYZ(0, 0));
        // A marker shows; it never looks, listens or lights.
        std::vector<Transform*> stack{go->transform()};
        // The whole clone is walked, since a camera or light may sit on a child at any depth.
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            GameObject* o = t->gameObject();
            for (Component* c : std::vector<Component*>{o->GetComponent<Camera>(), o->GetComponent<AudioListener>(),
                                                        o->GetComponent<Light>(), o->GetComponentByTypeName("AdditionalCameraData")})
                if (c) Destroy(c);
            for (Transform* child : t->children()) stack.push_back(child);
        }
        go->SetActive(true);
        return go;
    };
    userCircle = make(refUserCircle.get());
    planetIndicator = make(refPlanetIndicator.get());
}

// ---------------------------------------------------------------- every frame

void DrawAny::Update() {
    // The order matters: the mode checks may raise Pilot::forceRedraw, which is served just after
    // them, and stepSong may raise fireAnimation, which animate picks up in the same frame.
    if (getParamsFromGui) getGUIParameters();
    if (Pilot::showVoskMode() != voskMode) {
        voskMode = Pilot::showVoskMode();
        Debug::Log("Vosk Changed to " + ToString(voskMode));
        ActivateVoskMode();
    }
    if (Pilot::forceRedraw) forceRedraw();
    startSong = Pilot::songPlayClicked;
    if (startSong) startSongStepping();
    if (Pilot::songStopClicked) {
        songPlaying = false;
    } else if (songPlaying) {
        // During the song only its own move requests animate the drawing.
        Pilot::fireAnimation = false;
        stepSong();
    }
    animate();
    FormatTo(Vodavi::debAddTxt[4], "DrawAny Al:{0:000} Th:{1:000} → Al:{2:000} Th:{3:000} OnAl:{4:000} OnTh:{5:000}", Alpha0,
             Theta0, Alpha1, Theta1, Alpha, Theta);
    // The pause toggle, late in the frame; the song's clock runs on meanwhile.
    if (Vodavi::joyBClicked) {
        // Pausing only skips stepSong; a move already under way is still finished by animate.
        songPlaying = !songPlaying;
        Vodavi::joyBClicked = false;
    }
}

// Takes its own copy of the song record, stops the playback of the two visualizers and sets the
// clock. The start lies ahead by the delays: begun at 40 s with songDelay 2 and no extra delay,
// songStartTime is 42 and songOnTime begins at -2.
void DrawAny::startSongStepping() {
    Debug::Log("Song started ");
    dtMinus = VodaviSong::dtMinus;
    songPlanetTypes.clear();
    songPlanetNr.clear();
    songTimes.clear();
    songDelay = VodaviSong::songDelay;
    // The record's lists are filled together; a shorter one is not read beyond its end.
    const std::size_t n = std::min({VodaviSong::songPlanetTypes.size(), VodaviSong::songPlanetNr.size(),
                                    VodaviSong::songTimes.size()});
    for (std::size_t i = 0; i < n; ++i) {
        songPlanetTypes.push_back(VodaviSong::songPlanetTypes[i]);
        songPlanetNr.push_back(VodaviSong::songPlanetNr[i]);
        songTimes.push_back(VodaviSong::songTimes[i]);
    }
    if (LmdPlanetVisualizer* v = LmdPlanetVisualizer::Instance) v->StopPlayback();
    if (LmdTonnetzVisualizer* v = LmdTonnetzVisualizer::Instance) v->StopPlayback();
    SongManager::startFromRemote = true;
    startSong = false;
    songPlaying = true;
    songOnIndex = 0;
    Pilot::songPlayClicked = false;
    songStartTime = Time::timeSinceLevelLoad() + songDelay + animationStartDelayMs / 1000;
    Debug::Log("Song started* " + std::to_string(SongManager::onSongNr));
}

void DrawAny::stepSong() {
    songOnTime = Time::timeSinceLevelLoad() - songStartTime;
    const int count = static_cast<int>(songTimes.size());
    const int next = LastDueEntry(songTimes, songOnIndex, songOnTime, dtMinus);
    // Reaching the last entry ends the song, so that entry only marks the end and is never turned
    // to. With an empty list count - 1 is -1, and index 0 stops here before the lists are read.
    if (next >= count - 1) {
        songPlaying = false;
        Pilot::songStopClicked = true;
        Debug::Log("STOP");
        return;
    }
    // Later entries are handled once, when the index advances to them; entry 0 is let through
    // because songOnIndex starts on it.
    if (next != 0 && songOnIndex >= next) return;
    Pilot::timeToGo = VodaviSong::lerpDuration > 0 ? VodaviSong::lerpDuration : dtMinus;
    const int n = songPlanetNr[static_cast<std::size_t>(next)];
    const std::string& kind = songPlanetTypes[static_cast<std::size_t>(next)];
    Vector2 angle;
    if (kind == "Maj" || kind == "Min") {
        angle = AngleForChord(n, kind == "Min");
        Debug::Log(Format("[SONG_NAV] {0} pNr={1} jqzMode={2} alpha={3} theta={4}", kind, n, Pilot::jqzMode(), angle.x,
                          angle.y));
    } else {
        if (kind != "N") Debug::LogWarning("Unknown Styp " + kind);
        angle = NoteAngle(Mod12(n));
    }
    // The turn is the negated angle, because placeNotes adds it to each note. Minor 7 lies at
    // (160, -210), so the target is (-160, 210): note 7 moves to (-40, -60), and the chord offset
    // (40, 60) brings its chord to (0, 0).
    Pilot::Alpha1 = -angle.x;
    Pilot::Theta1 = -angle.y;
    Pilot::Alpha0 = Alpha;
    Pilot::Theta0 = Theta;
    const auto on = static_cast<std::size_t>(songOnIndex);
    // Compares with the entry being left, so songOnIndex may only advance afterwards. A repeated
    // entry leaves the pattern at rest, except that leaving entry 0 fires in any case.
    if (n != songPlanetNr[on] || kind != songPlanetTypes[on] || songOnIndex == 0) Pilot::fireAnimation = true;
    songOnIndex = next;
}

// Copying the Pilot flags afresh also undoes what redraw and DrawChicken did to the member copies
// earlier. The jqz overrides at the end must therefore follow the copying.
void DrawAny::getGUIParameters() {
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
    showT1Balls = Pilot::showT1Balls;
    showT2aBalls = Pilot::showT2aBalls;
    showT2bBalls = Pilot::showT2bBalls;
    showT3Balls = Pilot::showT3Balls;
    showT4Balls = Pilot::showT4Balls;
    showT5Balls = Pilot::showT5Balls;
    showUserCircle = Pilot::showUserCircle;
    showPlanetIndicator = Pilot::showPlanetIndicator;
    tarvoMode = Pilot::tarvoMode();

    if (Pilot::jqzMode() != jqzMode) {
        Debug::Log("[GUI_PARAMS] jqzMode transition: " + ToString(jqzMode) + " -> " + ToString(Pilot::jqzMode()));
        jqzMode = Pilot::jqzMode();
        Pilot::forceRedraw = true;
    }
    // Two modes want grey notes. Changing between them swaps nothing; while grey lasts, only a
    // changed noteGrayLevel is written again.
    const bool grey = jqzMode || Pilot::currentMode == static_cast<int>(Pilot::DisplayMode::Trune);
    if (grey == noteDesatWas) {
        if (grey && noteGrayLevel != appliedGrayLevel) ApplyNoteDesaturation(true);
    } else {
        Debug::Log("[GUI_PARAMS] note-desat transition: " + ToString(noteDesatWas) + " -> " + ToString(grey) + " (mode=" +
                   Pilot::DisplayModeName(Pilot::currentMode) + ")");
        ApplyNoteDesaturation(grey);
        noteDesatWas = grey;
        Pilot::forceRedraw = true;
    }
    if (jqzMode) {
        showPBalls = showLBalls = showRBalls = showJBalls = false;
        showMinors = showMajors = true;
    }
}

// Gives the L and R rows one of four materials by row % 4, so rows 0, 4 and 8 share matNorth, or
// hands back those kept by Start. A missing material leaves its rows as they are. Switching on
// also sets Pilot's ball flags; switching off leaves them.
void DrawAny::ActivateVoskMode() {
    Debug::Log("VoskMode : " + ToString(voskMode));
    const std::shared_ptr<Material> systems[4] = {matNorth, matEast, matSouth, matWest};
    for (Family f : {Family::L, Family::R}) {
        BallGrid& g = grid(f);
        if (g.perRow == 0) continue;
        const auto& fallback = f == Family::L ? matLDefault : matRDefault;
        for (int row = 0; row < 12; ++row) {
            const auto& m = voskMode ? systems[row % 4] : fallback;
            if (!m) continue;
            for (int k = 0; k < g.perRow; ++k)
                if (Renderer* r = g.at(row, k).renderer) r->setSharedMaterial(m);
        }
    }
    if (voskMode) {
        Pilot::showPBalls = false;
        Pilot::showLBalls = true;
        Pilot::showRBalls = true;
        Pilot::showJBalls = false;
    }
    Pilot::forceRedraw = true;
}

void DrawAny::forceRedraw() {
    Pilot::forceRedraw = false;
    redraw(true);
}

// Takes a waiting request, advances the clock and moves the angles linearly: from 0 with dAlpha
// 120 and timeToGo 2, Alpha is 30 after 0.5 s. A request during a move replaces it. At rest
// nothing is redrawn, so a changed flag needs Pilot::forceRedraw to become visible.
void DrawAny::animate() {
    if (Pilot::fireAnimation) {
        Alpha0 = Pilot::Alpha0;
        Theta0 = Pilot::Theta0;
        Alpha1 = Pilot::Alpha1;
        Theta1 = Pilot::Theta1;
        timeToGo = Pilot::timeToGo;
        Pilot::fireAnimation = false;
        dAlpha = ShortAngleDelta(Alpha0, Alpha1);
        dTheta = ShortAngleDelta(Theta0, Theta1);
        tInLoop = 0;
        // Keeps the division below away from zero; the shortest request still takes 0.1 s.
        if (timeToGo < 0.1f) timeToGo = 0.1f;
        // Half a turn of theta has two ways: in the generalised Tonnetze the turn goes against
        // the alpha change, so that a diagonal move reads as one.
        if (tarvoMode && std::abs(dTheta) > 179.5f && std::abs(dAlpha) > 0.5f) {
            // An alpha change of 120 turns theta by -180, one of -120 by +180; both end in the
            // same direction.
            dTheta = dAlpha >= 0 ? -180.0f : 180.0f;
            Debug::Log(Format("[TARVO_ROT] 180° theta flip resolved: dAlpha={0:F0} dTheta={1:F0}", dAlpha, dTheta));
        }
    }
    tInLoop += Time::deltaTime();
    const bool moving = tInLoop < timeToGo;
    if (moving) {
        Alpha = Alpha0 + dAlpha * tInLoop / timeToGo;
        Theta = Theta0 + dTheta * tInLoop / timeToGo;
        redraw(false);
    } else if (isMoving) {
        // The last frame of a move draws the target itself, so the chord stops where it faces
        // the visitor (not a frame short of it).
        Alpha = Alpha0 + dAlpha;
        Theta = Theta0 + dTheta;
        redraw(false);
        // The angles just drawn may lie whole turns away from the target, so the target itself is
        // stored, without a visible change.
        Alpha = Alpha1;
        Theta = Theta1;
        Debug::Log(Format("[ARRIVED] {0} Al={1:F1} Th={2:F1}", Pilot::animDstName, Alpha, Theta));
    } else {
        Alpha = Alpha1;
        Theta = Theta1;
    }
    // Parks the clock past the end, so idle frames stay at rest whatever the frame time adds.
    if (!moving) tInLoop = timeToGo + 1;
    _wasMoving = isMoving;
    // Updated only now, because the branch for the last frame of a move needs the previous frame's
    // value.
    isMoving = moving;
    Pilot::Alpha = Alpha;
    Pilot::Theta = Theta;
    Pilot::isMoving = isMoving;
}

// ---------------------------------------------------------------- drawing

void DrawAny::redraw(bool logMap) {
    // Each step reads what earlier ones left: placeNotes fills the note arrays, placeChords
    // derives the chord arrays from them, and lines and balls join those points. Another order
    // would draw some of them with the angles of the previous redraw.
    ApplyScales();
    placeNotes();
    DrawPlanetLines();
    placeChords();
    DrawPLR();
    DrawJBalls();
    // The J rows take the place of the R rows, which must be settled before DrawChicken reads the
    // flags. Only the members change, not Pilot.
    if (showJBalls) {
        showRBalls = false;
        showPBalls = showLBalls = true;
    }
    DrawChicken();
    DrawTarvoEdges();
    DrawIndicators();
    if (logMap) LogChordMap();
}

void DrawAny::ApplyScales() {
    // A planetScale of 50 gives 0.12 + 0.001 = 0.121, doubled to 0.242 when notes show without
    // minors outside tarvo mode. Hidden notes shrink to 0.001 but stay active, whereas placeChords
    // switches hidden chords off.
    float note = showPlanets ? planetScale * 0.12f / 50 + 0.001f : 0.001f;
    if (showPlanets && !showMinors && !tarvoMode) note *= 2;
    const float minor = showMinors ? minorScale * 0.12f / 50 + 0.001f : 0.001f;
    const float major = showMajors ? majorScale * 0.12f / 50 + 0.001f : 0.001f;
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (notes_[k]) notes_[k]->transform()->setLocalScale(Vector3(note));
        if (minors_[k]) minors_[k]->transform()->setLocalScale(Vector3(minor));
        if (majors_[k]) majors_[k]->transform()->setLocalScale(Vector3(major));
    }
}

// Adding one offset to each angle shifts the whole pattern alike. The arrays are filled even where
// a note object is missing, since chords and lines are built on them.
void DrawAny::placeNotes() {
    const Vector2 offset{Alpha, Theta};
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        planetAngle[k] = NoteAngle(i) + offset;
        planetXYZ[k] = QtoXYZ(planetAngle[k].x, planetAngle[k].y);
        if (notes_[k]) notes_[k]->transform()->setLocalPosition(planetXYZ[k]);
    }
}

// Normally a chord sits at the mean angle of its three notes. Minor 0 has notes 0, 3 and 7 at (0,
// 0), (0, 90) and (120, 90), up to whole turns, which averages to (40, 60); major 0 has 0, 4 and 7
// and averages to (80, 30). Jqz mode takes the slot from the lookup tables and swaps the offsets.
// Hidden chords get their positions too, because lines and ball rows end there.
void DrawAny::placeChords() {
    auto place = [](GameObject* go, bool shown, const Vector3& p) {
        if (!go) return;
        if (go->activeSelf() != shown) go->SetActive(shown);
        if (shown) go->transform()->setLocalPosition(p);
    };
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        minorAngle[k] = jqzMode ? planetAngle[static_cast<std::size_t>(JqzMinorLookup[k])] + Vector2{80, 30}
                                : planetAngle[k] + Vector2{40, 60};
        minorXYZ[k] = QtoXYZ(minorAngle[k].x, minorAngle[k].y);
        place(minors_[k], showMinors, minorXYZ[k]);
    }
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        majorAngle[k] = jqzMode ? planetAngle[static_cast<std::size_t>(JqzMajorLookup[k])] + Vector2{40, 60}
                                : planetAngle[k] + Vector2{80, 30};
        majorXYZ[k] = QtoXYZ(majorAngle[k].x, majorAngle[k].y);
        place(majors_[k], showMajors, majorXYZ[k]);
    }
}

void DrawAny::DrawPlanetLines() {
    for (int n = 0; n < 7; ++n) {
        LineRenderer* line = planetLines_[static_cast<std::size_t>(n)];
        if (!line) continue;
        if (!showPlanetLines) {
            if (line->positionCount() != 0) line->setPositionCount(0);
            continue;
        }
        const auto& notes = kPlanetLineNotes[n];
        line->setPositionCount(static_cast<int>(notes.size()));
        for (std::size_t p = 0; p < notes.size(); ++p)
            line->SetPosition(static_cast<int>(p), planetXYZ[static_cast<std::size_t>(notes[p])]);
    }
}

// Joins minor i to majors i + 3, i + 8 and i: minor 9 to 0, 5 and 9. DrawChicken lays its rows
// between the same pairs, so change the steps in both. These lines run straight, whereas the balls
// follow the angles.
void DrawAny::DrawPLR() {
    auto draw = [this](LineRenderer* line, bool shown, int minor, int major) {
        if (!line) return;
        if (!shown) {
            if (line->positionCount() != 0) line->setPositionCount(0);
            return;
        }
        line->setPositionCount(2);
        line->SetPosition(0, minorXYZ[static_cast<std::size_t>(minor)]);
        line->SetPosition(1, majorXYZ[static_cast<std::size_t>(major)]);
    };
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        draw(pLines_[k], showPLines, i, (i + 3) % 12);
        draw(lLines_[k], showLLines, i, (i + 8) % 12);
        draw(rLines_[k], showRLines, i, i);
    }
}

// Calls SetActive only on a change, as this runs for the balls of each row in every redraw. The
// flag must mirror the object, so switch balls through here.
void DrawAny::show(Ball& b, bool on) {
    if (b.active == on) return;
    b.active = on;
    b.go->SetActive(on);
}

// Spreads a row evenly in angle. Ball k stands at k / perRow of the way, so the first lies on the
// start and the last one step short of the end: from (40, 60) to (80, 30) with 4 balls, alpha runs
// 40, 50, 60, 70 and theta 60, 52.5, 45, 37.5. A hidden row keeps its old angles and points.
void DrawAny::drawRow(BallGrid& g, int row, bool shown, const Vector2& from, const Vector2& to) {
    if (g.perRow == 0) return;
    if (!shown) {
        for (int k = 0; k < g.perRow; ++k) show(g.at(row, k), false);
        return;
    }
    const Vector2 d{ShortAngleDelta(from.x, to.x), ShortAngleDelta(from.y, to.y)};
    const float n = static_cast<float>(g.perRow);
    for (int k = 0; k < g.perRow; ++k) {
        const std::size_t at = static_cast<std::size_t>(row * g.perRow + k);
        const Vector2 a = from + d * (static_cast<float>(k) / n);
        g.angles[at] = a;
        g.points[at] = QtoXYZ(a.x, a.y);
        Ball& b = g.balls[at];
        show(b, true);
        b.tr->setLocalPosition(g.points[at]);
    }
}

void DrawAny::DrawJBalls() {
    BallGrid& g = grid(Family::J);
    if (g.perRow == 0) return;
    for (int i = 0; i < 12; ++i) {
        if (!showJBalls) {
            for (int k = 0; k < g.perRow; ++k) show(g.at(i, k), false);
            continue;
        }
        // Two interleaved halves, each at k / nbBalls of its way: the even balls towards the minor
        // chord on i + 5 (whose fifth i is), the odd ones towards the major chord on i.
        const Vector2 from = planetAngle[static_cast<std::size_t>(i)];
        const Vector2 toMinor = minorAngle[static_cast<std::size_t>((i + 5) % 12)];
        const Vector2 toMajor = majorAngle[static_cast<std::size_t>(i)];
        const Vector2 dMinor{ShortAngleDelta(from.x, toMinor.x), ShortAngleDelta(from.y, toMinor.y)};
        const Vector2 dMajor{ShortAngleDelta(from.x, toMajor.x), ShortAngleDelta(from.y, toMajor.y)};
        for (int k = 0; k < g.perRow; ++k) {
            const std::size_t at = static_cast<std::size_t>(i * g.perRow + k);
            // The divisor is nbBalls although the row holds twice as many, so the row runs on past
            // its chords. With nbBalls 4 the even balls stand at 0, 0.5, 1 and 1.5 of their way,
            // the odd ones at 0.25, 0.75, 1.25 and 1.75.
            const Vector2 a = from + (k % 2 == 0 ? dMinor : dMajor) * (static_cast<float>(k) / static_cast<float>(nbBalls));
            g.angles[at] = a;
            g.points[at] = QtoXYZ(a.x, a.y);
            Ball& b = g.balls[at];
            show(b, true);
            b.tr->setLocalPosition(g.points[at]);
        }
    }
}

void DrawAny::DrawChicken() {
    if (voskMode) {
        showPBalls = false;
        showLBalls = showRBalls = true;
        showJBalls = false;
    }
    for (int i = 0; i < 12; ++i) {
        const Vector2 minor = minorAngle[static_cast<std::size_t>(i)];
        drawRow(grid(Family::P), i, showPBalls, minor, majorAngle[static_cast<std::size_t>((i + 3) % 12)]);
        drawRow(grid(Family::L), i, showLBalls, minor, majorAngle[static_cast<std::size_t>((i + 8) % 12)]);
        drawRow(grid(Family::R), i, showRBalls, minor, majorAngle[static_cast<std::size_t>(i)]);
    }
    const Family jqz[3] = {Family::JqzJ, Family::JqzQ, Family::JqzZ};
    const char* templates[3] = {"refJBall", "refQBall", "refZBall"};
    for (int col = 0; col < 3; ++col) {
        BallGrid& g = grid(jqz[col]);
        if (g.perRow == 0) continue;
        for (int a = 0; a < 12; ++a) {
            // For major 1, column 0 holds 23, and 23 - 12 is minor 11. In jqz mode both chords sit
            // on slot 0, so column 0 joins the two chords of one slot; columns 1 and 2 reach the
            // slots 8 and 3 further on.
            const int entry = JqzPartnerTable[a][col];
            const int partner = Mod12(entry - 12);
            const Vector2 from = majorAngle[static_cast<std::size_t>(a)];
            const Vector2 to = minorAngle[static_cast<std::size_t>(partner)];
            // Called outside jqz mode as well, since that is what switches these balls off.
            drawRow(g, a, jqzMode, from, to);
            if (jqzMode)
                Debug::Log(Format("[JQZ_BALL] i={0} col={1} partner={2} m={3} Al0={4:F1} Th0={5:F1} Al1={6:F1} Th1={7:F1} {8}",
                                  a, col, entry, entry - 12, from.x, from.y, to.x, to.y, templates[col]));
        }
    }
}

// Joins note i to note i + step, wrapping, so with step 5 note 11 reaches note 4. Step 2 is split
// by parity over two families, each with its own template and flag; the rows of the other parity
// exist in both grids but stay hidden.
void DrawAny::DrawTarvoEdges() {
    struct Edge {
        Family family;
        bool shown;
        int step;
        int parity;   // -1 every row, 0 even rows only, 1 odd rows only
    };
    const Edge edges[] = {{Family::T1, showT1Balls, 1, -1}, {Family::T2a, showT2aBalls, 2, 0}, {Family::T2b, showT2bBalls, 2, 1},
                          {Family::T3, showT3Balls, 3, -1}, {Family::T4, showT4Balls, 4, -1}, {Family::T5, showT5Balls, 5, -1}};
    for (const Edge& e : edges) {
        BallGrid& g = grid(e.family);
        if (g.perRow == 0) continue;
        for (int i = 0; i < 12; ++i) {
            const bool rowShown = e.shown && (e.parity < 0 || i % 2 == e.parity);
            drawRow(g, i, rowShown, planetAngle[static_cast<std::size_t>(i)],
                    planetAngle[static_cast<std::size_t>((i + e.step) % 12)]);
        }
    }
}

void DrawAny::DrawIndicators() {
    if (GameObject* c = userCircle.get(); c && c->activeSelf() != showUserCircle) c->SetActive(showUserCircle);
    if (GameObject* p = planetIndicator.get(); p && p->activeSelf() != showPlanetIndicator) p->SetActive(showPlanetIndicator);
}

// Lists where each chord stands with the current turn included.
void DrawAny::LogChordMap() const {
    std::ostringstream s;
    s << "[CHORD_MAP] mode=" << Pilot::DisplayModeName(Pilot::currentMode) << " P=" << ToString(showPBalls)
      << " L=" << ToString(showLBalls) << " R=" << ToString(showRBalls) << " J=" << ToString(showJBalls)
      << " jqz=" << ToString(jqzMode);
    for (int i = 0; i < 12; ++i) {
        const Vector2 a = majorAngle[static_cast<std::size_t>(i)];
        s << "\n  " << _noteLabels[static_cast<std::size_t>(i)] << " Al=" << ToString(a.x, "F0") << " Th=" << ToString(a.y, "F0");
    }
    for (int i = 0; i < 12; ++i) {
        const Vector2 a = minorAngle[static_cast<std::size_t>(i)];
        s << "\n  " << _noteLabels[static_cast<std::size_t>(i)] << "m Al=" << ToString(a.x, "F0") << " Th=" << ToString(a.y, "F0");
        if (jqzMode) s << " slot=" << JqzMinorLookup[static_cast<std::size_t>(i)];
    }
    Debug::Log(s.str());
}

// ---------------------------------------------------------------- grey notes

void DrawAny::CacheNoteMaterials() {
    // Records each note's original materials and colours together with grey twins. This must
    // happen while the notes still wear their own looks, or grey would be kept as the original.
    // Each entry is emptied first, so a second run adds no doubles.
    cachedRendererCount = 0;
    for (int i = 0; i < 12; ++i) {
        NoteMaterials& m = noteMaterials_[static_cast<std::size_t>(i)];
        m = {};
        GameObject* note = notes_[static_cast<std::size_t>(i)];
        if (!note) {
            Debug::Log(Format("CacheNoteMaterials: planetNotes[{0}] is null", i));
            continue;
        }
        m.renderers = note->GetComponentsInChildren<MeshRenderer>(true);
        Debug::Log(Format("[DrawAny] CacheNoteMaterials: note {0} '{1}' mesh renderers={2}", i, note->name(), m.renderers.size()));
        for (std::size_t r = 0; r < m.renderers.size(); ++r) {
            const auto& shared = m.renderers[r]->sharedMaterials();
            m.initial.push_back(shared);
            std::vector<std::shared_ptr<Material>> grey;
            for (std::size_t k = 0; k < shared.size(); ++k) {
                const auto& mat = shared[k];
                if (!mat) {
                    grey.push_back(mat);
                    continue;
                }
                const bool base = mat->HasProperty("_BaseColor"), colour = mat->HasProperty("_Color"),
                           fog = mat->HasProperty("FogColor");
                Debug::Log(Format("[DrawAny] CacheNoteMaterials: note {0} renderer {1} material {2} '{3}' shader '{4}' "
                                  "_BaseColor={5} _Color={6} FogColor={7}",
                                  i, r, k, mat->name(), mat->shader()->name(), base, colour, fog));
                // Only a material with one of the three colour properties is copied, so that
                // writing grey can't reach the shared original. The others stand in the grey list
                // as themselves and look the same in both states.
                grey.push_back(base || colour || fog ? mat->Copy(" (grey)") : mat);
            }
            m.grey.push_back(std::move(grey));
        }
        for (auto* sr : note->GetComponentsInChildren<SpriteRenderer>(true)) {
            m.sprites.push_back(sr);
            m.spriteColours.push_back(sr->color);
        }
        for (auto* img : note->GetComponentsInChildren<ui::Image>(true)) {
            m.images.push_back(img);
            m.imageColours.push_back(img->color);
        }
        for (auto* label : note->GetComponentsInChildren<TextMesh>(true)) {
            m.labels.push_back(label);
            m.labelColours.push_back(label->color);
        }
        Debug::Log(Format("[DrawAny] CacheNoteMaterials: note {0} sprites={1} images={2} labels={3}", i, m.sprites.size(),
                          m.images.size(), m.labels.size()));
        cachedRendererCount += static_cast<int>(m.renderers.size());
    }
    cached_ = true;
    Debug::Log(Format("[DrawAny] CacheNoteMaterials: {0} mesh renderers cached, grey level {1}", cachedRendererCount,
                      noteGrayLevel));
}

void DrawAny::ApplyNoteDesaturation(bool grey) {
    // A cache without mesh renderers is built again; if there are still none, sprites, images and
    // labels are left alone too.
    if (!cached_ || cachedRendererCount == 0) {
        CacheNoteMaterials();
        if (cachedRendererCount == 0) return;
    }
    const float g = noteGrayLevel;
    for (NoteMaterials& m : noteMaterials_) {
        for (std::size_t r = 0; r < m.renderers.size(); ++r) {
            if (grey) {
                // The level is written into the copies on each call, which is how a changed
                // noteGrayLevel reaches notes that are already grey.
                for (auto& mat : m.grey[r]) {
                    if (!mat) continue;
                    for (const char* prop : {"_BaseColor", "_Color", "FogColor"})
                        if (mat->HasProperty(prop)) mat->SetColor(prop, Color(g, g, g, 1));
                }
                m.renderers[r]->setSharedMaterials(m.grey[r]);
            } else {
                m.renderers[r]->setSharedMaterials(m.initial[r]);
            }
        }
        // Materials get alpha 1, but sprites, images and labels keep their own alpha, so
        // transparent ones stay transparent.
        for (std::size_t k = 0; k < m.sprites.size(); ++k)
            m.sprites[k]->color = grey ? Color(g, g, g, m.spriteColours[k].a) : m.spriteColours[k];
        for (std::size_t k = 0; k < m.images.size(); ++k)
            m.images[k]->color = grey ? Color(g, g, g, m.imageColours[k].a) : m.imageColours[k];
        for (std::size_t k = 0; k < m.labels.size(); ++k)
            m.labels[k]->color = grey ? Color(g, g, g, m.labelColours[k].a) : m.labelColours[k];
    }
    // getGUIParameters compares this with noteGrayLevel to see whether the grey must be written
    // again.
    if (grey) appliedGrayLevel = g;
}

}  // namespace museum
