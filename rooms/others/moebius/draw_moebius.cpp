/*
 * Lays out the strip's balls once in Start, then moves the planets and the carrier each frame.
 * Positions are kept as strip coordinates and go through MoebiusPoint to become world points, so
 * the balls, planets and carrier share one geometry. Start must find the planets before placing
 * them, since findPlanets fills both their slots and their coordinates. Whether the visitor is
 * carried is asked of the manager through Riding.
 */
#include "rooms/others/moebius/draw_moebius.hpp"

#include <cmath>
#include <string>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/moebius/gamme_manager_moebius.hpp"

namespace museum {

using namespace engine;

Vector3 MoebiusPoint(double x, double y, double bigR) {
    // The strip repeats itself after 720 degrees: an angle reduced to that period (exactly,
    // by fmod) keeps its full precision however large it has grown.
    const double a = std::fmod(x, 720.0) * M_PI / 180.0;
    // The half angle gives the twist. With bigR 20 and y 4, x = 0 gives (24, 0, 0), x = 180 gives
    // (-20, 4, 0) and x = 360 gives (16, 0, 0), the point that y = -4 has at x = 0.
    const double across = bigR + y * std::cos(a / 2);
    return {static_cast<float>(std::cos(a) * across), static_cast<float>(y * std::sin(a / 2)),
            static_cast<float>(std::sin(a) * across)};
}

// With all four templates set this is 720 + 720 + 360 + 60 * 10 = 2400.
int DrawMoebius::ballCount() const {
    int n = static_cast<int>(pBalls.size() + qBalls.size() + cBalls.size());
    for (const auto& rung : vBalls) n += static_cast<int>(rung.size());
    return n;
}

void DrawMoebius::Start() {
    findPlanets();
    buildLines();
    placePlanets();
}

void DrawMoebius::findPlanets() {
    Transform* parent = allPlanetObjects ? allPlanetObjects->transform() : nullptr;
    for (int k = 0; k < kPlanets; ++k) {
        auto& slot = planetNotes[static_cast<std::size_t>(k)];
        // Twelve planets 60 degrees apart fill the 720 degrees of the edge evenly.
        planetPos[static_cast<std::size_t>(k)] = {kPlanetSpacing * k, kEdgeY};
        const std::string name = std::string("C") + (k < 10 ? "0" : "") + std::to_string(k);
        Transform* child = parent ? parent->Find(name) : nullptr;
        // A planet that isn't found leaves an empty slot; its coordinates are still computed, and
        // placePlanets skips the object.
        slot = child ? child->gameObject() : nullptr;
        if (slot) slot->transform()->setLocalScale(Vector3(planetScale));
    }
}

GameObject* DrawMoebius::ball(const GameObject* original, double x, double y, Transform* parent) const {
    GameObject* b = Instantiate(original, parent);
    // The room's templates are kept inactive, so each copy is switched on here.
    b->SetActive(true);
    b->transform()->setLocalScale(Vector3(ballScale));
    b->transform()->setPosition(xytoXYZ(x, y));
    return b;
}

void DrawMoebius::buildLines() {
    Transform* parent = transform();
    // A missing template leaves its line out.
    auto line = [&](const Ref<GameObject>& original, int count, double y, std::vector<Ref<GameObject>>& into) {
        into.clear();
        if (!original) return;
        into.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) into.emplace_back(ball(original.get(), i, y, parent));
    };
    line(refPBall, kEdgeBalls, kEdgeY, pBalls);
    line(refQBall, kMiddleBalls, kMiddleY, qBalls);
    // At y = 0 the line closes after one turn, so 360 balls keep the spacing of one degree that
    // the other lines reach with 720.
    line(refCBall, kCentreBalls, 0, cBalls);
    vBalls.clear();
    if (!refVBall) return;
    // 60 rungs at 12 degrees span 720 degrees, so rungs i and i + 30 lie at the same place on
    // opposite sides of the centre. Each therefore needs only the distances 0 to 4, and together
    // they cross the whole strip.
    vBalls.resize(kRungs);
    for (int i = 0; i < kRungs; ++i)
        for (int j = 0; j < kRungBalls; ++j)
            // Two balls at each distance (j / 2 rounded down), as the rungs were always laid.
            vBalls[static_cast<std::size_t>(i)].emplace_back(ball(refVBall.get(), kRungStep * i, j / 2, parent));
}

void DrawMoebius::placePlanets() {
    for (int k = 0; k < kPlanets; ++k) {
        const auto i = static_cast<std::size_t>(k);
        planetXYZ[i] = xytoXYZ(planetPos[i].x, planetPos[i].y);
        if (GameObject* p = planetNotes[i].get()) p->transform()->setPosition(planetXYZ[i]);
    }
}

// The warning is given once, as this is asked more than once per frame.
bool DrawMoebius::Riding() {
    if (GammeManagerMoebius* m = gammeManager.get()) return m->OnStrip();
    if (!warnedNoManager_) {
        warnedNoManager_ = true;
        Debug::LogWarning("[DrawMoebius] No GammeManagerMoebius set: the carrier takes nobody along.", this);
    }
    return false;
}

void DrawMoebius::Update() {
    const float dt = Time::deltaTime();
    // The step modulo 360 keeps the sign of the product; the angle itself grows unwrapped.
    onAlpha += std::fmod(static_cast<double>(dt) * speed, 360.0);
    for (int k = 0; k < kPlanets; ++k) planetPos[static_cast<std::size_t>(k)] = {onAlpha + kPlanetSpacing * k, kEdgeY};
    const bool riding = Riding();
    // Read before moveCarrier, so the debug line shows the carrier where the last frame left it.
    const Vector3 carrier = dummyPos ? dummyPos->transform()->position() : xytoXYZ(alphaPlayer, kCarrierY);
    FormatTo(Vodavi::debAddTxt[kDebugLine], "Moebius onStrip:{0} alphaPlayer:{1:F2} dummyPos:{2}", riding, alphaPlayer,
             carrier);
    placePlanets();
    moveCarrier(dt);
}

void DrawMoebius::moveCarrier(float dt) {
    // The carrier advances whether or not anyone rides. At the default speeds, 10 against -20, it
    // closes on the planets at 30 degrees a second and passes one every 2 seconds.
    alphaPlayer += std::fmod(static_cast<double>(dt) * playerSpeed, 360.0);
    const Vector3 carrier = xytoXYZ(alphaPlayer, kCarrierY);
    if (dummyPos) dummyPos->transform()->setPosition(carrier);
    const bool riding = Riding();
    if (CharacterController* cc = playerCC.get()) cc->setEnabled(!riding);
    Transform* space = playerTrackingSpace ? playerTrackingSpace->transform() : nullptr;
    if (!space) return;
    if (riding) space->setPosition(carrier);
    else if (ovrRig) space->setPosition(ovrRig->transform()->position());
}

}  // namespace museum
