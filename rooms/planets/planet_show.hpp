#pragma once
// The self-running planet show of room 9: twelve notes on the two-circle map, turned by a
// built-in loop of 64.8 s that steps the whole Tonnetz of thirds through every transposition:
// four steps down the minor-third cycle, three along the major-third cycle, then twelve along
// each diagonal, each step a one-second eased move followed by a hold. The seven cycle lines
// join the notes. The local x scale of a dummy object (which the visitor's hearing-radius keys
// set) is how far the notes' sounds carry.
//
// The loop is a table of 325 key frames, one each 0.2 s; a frame reads the two around the
// present and goes between them linearly the short way, so an angle that wraps in the table
// still turns smoothly. The show's theta runs +90 (i mod 4): the mirror image of the planet
// drawing's layout. The scene's references are checked once at start: what is missing is
// named in one error and skipped, and the loop runs on without it.
#include <array>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderers.hpp"

namespace museum {

class PlanetShow : public engine::Component {
public:
    static constexpr int kEntries = 325;
    static constexpr float kLoopSeconds = 64.8f;
    static constexpr float kStep = 0.2f;   // seconds between key frames
    // The notes' global names, pitch classes 0 to 11.
    static constexpr std::array<const char*, 12> kNoteNames = {"C", "C#", "D", "Eb", "E", "F",
                                                              "F#", "G", "G#", "A", "Bb", "B"};

    // ---- set in the scene
    engine::Ref<engine::GameObject> dummyPlanet;      // its local x scale: the hearing distance
    engine::Ref<engine::GameObject> myLineRenderer;   // the line template
    float sAlpha = 1, sTheta = 1;
    float soundMaxDist = 10;

    // ---- working state
    std::array<engine::GameObject*, 12> planet{};
    std::array<engine::Vector2, 12> planetAngle{};
    std::array<engine::Vector3, 12> planetXYZ{};
    std::array<float, kEntries> songAlpha{}, songTheta{};
    float tInLoop = 0, dtt = 0;
    int index = 0;
    float ali = 0, ali1 = 0, thi = 0, thi1 = 0, dAlpha = 0, dTheta = 0, alNow = 0, thNow = 0;

    // Fills the key-frame tables.
    void MakeSong();
    engine::Vector3 QtoXYZ(float alpha, float theta) const;
    // The twelve notes' sources and the dummy's hear within maxDist.
    void SetSoundMaxDistance(float maxDist);
    void AssignObjects();
    void DrawPlanetLines();
    // The seven lines: s0369, s14710, s25811, t048, t159, t2610, t3711.
    engine::LineRenderer* line(int i) const { return lines_[static_cast<std::size_t>(i)]; }
    // The easing of a move at its fraction t of 0..1.
    static float Ease(float t);

    void Start() override;
    void Update() override;

private:
    void findObjects();
    void placeNotes();
    std::array<engine::LineRenderer*, 7> lines_{};
};

}  // namespace museum
