/*
 * Moves the twelve notes over the torus in a looping tour that is worked out in advance. Start
 * finds the notes, fills the key frames with MakeSong, places the notes and makes the seven cycle
 * lines. Update then turns the loop time into a pair of key frames, blends them into alNow and
 * thNow, and has placeNotes and DrawPlanetLines follow. The lines read planetXYZ, so the notes
 * must be placed before the lines are drawn.
 */
#include "rooms/planets/planet_show.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/surface_maps.hpp"

namespace museum {

using namespace engine;

namespace {

constexpr const char* kLineNames[7] = {"s0369", "s14710", "s25811", "t048", "t159", "t2610", "t3711"};
// Each row repeats its first note to close the cycle. The -1 only fills up the shorter rows and
// must not be used as an index, so the loops stop at 5 points for the first three rows and 4 for
// the others.
constexpr int kLineNotes[7][5] = {{0, 3, 6, 9, 0}, {1, 4, 7, 10, 1}, {2, 5, 8, 11, 2}, {0, 4, 8, 0, -1},
                                  {1, 5, 9, 1, -1}, {2, 6, 10, 2, -1}, {3, 7, 11, 3, -1}};

// An angle brought into [-180, 180).
float Wrap180(float a) { return a - 360.0f * std::floor((a + 180.0f) / 360.0f); }

}  // namespace

// The mean of a straight line and a cosine ease: 0 gives 0, 0.5 gives 0.5 and 1 gives 1. The speed
// at both ends is half the average, so a move starts and stops softly but not from rest.
float PlanetShow::Ease(float t) { return t / 2 + (1 - std::cos(3.14159265f * t)) / 4; }

void PlanetShow::MakeSong() {
    struct Chain {
        int first, count;
        Vector2 step;
    };
    // Down the minor-third cycle, along the major-third cycle, then both diagonals.
    const Chain chains[4] = {{5, 4, {0, -90}}, {45, 3, {-120, 0}}, {80, 12, {-120, 90}}, {205, 12, {-120, -90}}};
    std::vector<std::pair<int, Vector2>> moves;
    for (const Chain& c : chains)
        for (int m = 0; m < c.count; ++m) moves.emplace_back(c.first + 10 * m, c.step);
    Vector2 at{0, 0};
    std::size_t next = 0;
    for (int n = 0; n < kEntries;) {
        songAlpha[static_cast<std::size_t>(n)] = at.x;
        songTheta[static_cast<std::size_t>(n)] = at.y;
        // Moves are matched by exact entry and a move skips 5 entries, so starts must rise and lie
        // at least 5 apart. A start that is stepped over would block all moves after it.
        if (next < moves.size() && moves[next].first == n) {
            const Vector2 step = moves[next++].second;
            for (int k = 1; k <= 4 && n + k < kEntries; ++k) {
                const float e = Ease(static_cast<float>(k) / 5);
                songAlpha[static_cast<std::size_t>(n + k)] = at.x + step.x * e;
                songTheta[static_cast<std::size_t>(n + k)] = at.y + step.y * e;
            }
            // Only the resting angle is wrapped: -120 - 120 = -240 becomes 120, while the entries
            // just before it run on towards -240. Update therefore takes its differences with
            // ShortAngleDelta; plain subtraction would turn the drawing back almost a full turn.
            at = {Wrap180(at.x + step.x), Wrap180(at.y + step.y)};
            n += 5;
            continue;
        }
        ++n;
    }
}

Vector3 PlanetShow::QtoXYZ(float alpha, float theta) const {
    TorusMap map;
    map.scaleAlpha = sAlpha;
    map.scaleTheta = sTheta;
    // The qualifier is needed because the member function of the same name hides the free one.
    return museum::QtoXYZ(map, alpha, theta);
}

void PlanetShow::SetSoundMaxDistance(float maxDist) {
    for (GameObject* n : planet)
        if (auto* s = n ? n->GetComponent<AudioSource>() : nullptr) s->maxDistance = maxDist;
    if (GameObject* d = dummyPlanet.get())
        if (auto* s = d->GetComponent<AudioSource>()) s->maxDistance = maxDist;
}

void PlanetShow::findObjects() {
    // Missing references are gathered into one log line, and the show goes on without them; later
    // code checks each for null.
    std::string missing;
    auto add = [&missing](const std::string& what) { missing += (missing.empty() ? "" : ", ") + what; };
    for (int i = 0; i < 12; ++i) {
        planet[static_cast<std::size_t>(i)] = GameObject::Find(kNoteNames[static_cast<std::size_t>(i)]);
        if (!planet[static_cast<std::size_t>(i)]) add(std::string("note '") + kNoteNames[static_cast<std::size_t>(i)] + "'");
    }
    if (!dummyPlanet) add("dummyPlanet");
    if (!myLineRenderer) add("myLineRenderer");
    if (!missing.empty()) Debug::LogError("[PlanetShow] Missing scene references, skipped: " + missing + ".");
}

void PlanetShow::AssignObjects() {
    GameObject* templ = myLineRenderer.get();
    for (int l = 0; l < 7; ++l) {
        LineRenderer* line = nullptr;
        if (templ) {
            GameObject* go = Instantiate(templ, transform());
            go->setName(kLineNames[l]);
            go->SetActive(true);
            line = go->GetComponent<LineRenderer>();
            if (line) {
                // planetXYZ holds world positions, so the line must not apply its parent's
                // transform.
                line->useWorldSpace = true;
                line->setPositionCount(l < 3 ? 5 : 4);
            }
        }
        lines_[static_cast<std::size_t>(l)] = line;
    }
    DrawPlanetLines();
}

void PlanetShow::DrawPlanetLines() {
    for (int l = 0; l < 7; ++l) {
        LineRenderer* line = lines_[static_cast<std::size_t>(l)];
        if (!line) continue;
        const int points = l < 3 ? 5 : 4;
        for (int p = 0; p < points; ++p) line->SetPosition(p, planetXYZ[static_cast<std::size_t>(kLineNotes[l][p])]);
    }
}

void PlanetShow::placeNotes() {
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The remainders by 3 and 4 give the twelve notes twelve different places. Note 7 gets 120
        // * 1 and 90 * 3, so (120, 270) before the turn is added. Positions are also worked out
        // for missing notes, which keeps the lines whole.
        planetAngle[k] = {120.0f * static_cast<float>(i % 3) + alNow, 90.0f * static_cast<float>(i % 4) + thNow};
        planetXYZ[k] = QtoXYZ(planetAngle[k].x, planetAngle[k].y);
        if (planet[k]) planet[k]->transform()->setPosition(planetXYZ[k]);
    }
}

void PlanetShow::Start() {
    findObjects();
    MakeSong();
    alNow = thNow = 0;
    placeNotes();
    AssignObjects();
    tInLoop = 0;
    SetSoundMaxDistance(10);
}

void PlanetShow::Update() {
    GameObject* dummy = dummyPlanet.get();
    if (dummy) {
        // The dummy's x scale serves as the hearing distance of the notes.
        const float size = dummy->transform()->localScale().x;
        if (soundMaxDist != size) SetSoundMaxDistance(size);
    }
    tInLoop += Time::deltaTime();
    if (tInLoop >= kLoopSeconds) tInLoop = 0;
    // In floats tInLoop / 0.2 reaches 324 just below 64.8 s: the last key frame has no next one.
    index = std::clamp(static_cast<int>(std::floor(tInLoop / kStep)), 0, kEntries - 2);
    // Time since the key frame, for the blend below. At 1.1 s with steps of 0.2 s, index is 5 and
    // dtt 0.1, so the angles stand halfway between entries 5 and 6.
    dtt = tInLoop - kStep * static_cast<float>(index);
    ali = songAlpha[static_cast<std::size_t>(index)];
    ali1 = songAlpha[static_cast<std::size_t>(index) + 1];
    thi = songTheta[static_cast<std::size_t>(index)];
    thi1 = songTheta[static_cast<std::size_t>(index) + 1];
    dAlpha = DodovuPilotP4D::ShortAngleDelta(ali, ali1);
    dTheta = DodovuPilotP4D::ShortAngleDelta(thi, thi1);
    alNow = ali + dAlpha * dtt / kStep;
    thNow = thi + dTheta * dtt / kStep;
    placeNotes();
    DrawPlanetLines();
    if (dummy) FormatTo(Vodavi::debAddTxt[2], "Size {0}", dummy->transform()->localScale().x);
    else Vodavi::debAddTxt[2] = "Size -";
    FormatTo(Vodavi::debAddTxt[3], "Now Alpha {0:000}    Theta{1:000}", alNow, thNow);
}

}  // namespace museum
