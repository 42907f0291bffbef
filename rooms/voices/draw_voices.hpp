#pragma once
// The Voices room's drawing and sounding component. It lays the twelve note balls, or copies
// of them for every ordered pair and triple of pitch classes, out in the model of the current
// family and show mode (line and circle; square lattice, triangle, cylinder and Moebius strip;
// cube, chord lattice in thirteen levels and the sector of a ball), sizes them by the scale,
// spins the model, sounds each voice on its own source (struck again on every beat), joins the
// free voices by lines and writes the voices on a keyboard of labels. It writes back where
// every note, pair and triple is, for the probe.
//
// Copies are made and destroyed only by a reset (at start, on a change of family, on Escape
// and on request); between resets the layouts move and hide the copies they have, and only
// on a change (layout, size, level filter, scale), never in a frame at rest.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/text.hpp"

namespace museum {

class DrawVoices : public engine::Component {
public:
    // Before the probe (MoveProbe::k_Order) and the record's poll.
    static constexpr int k_Order = 10;
    static constexpr int k_PairCount = 144;
    static constexpr int k_TripleCount = 1728;

    // Scene references.
    engine::Ref<engine::Transform> modelRoot, modelRootA, modelRootB, modelRootC;
    engine::Ref<engine::GameObject> allPlanetObjects;
    engine::Ref<engine::GameObject> cubeX, cubeY, cubeZ;
    engine::Ref<engine::GameObject> canvasHelp, canvasPiano, canvasHotkeys;
    engine::Ref<engine::GameObject> varnowCubes;
    engine::Ref<engine::GameObject> probe;
    engine::Ref<engine::Transform> keyboard;
    engine::Ref<engine::ui::TextBase> scaleModeText;
    engine::Ref<engine::GameObject> tipis2D, tipis3D, tipis4D;
    engine::Ref<engine::GameObject> myLineRendererQ;
    std::array<std::shared_ptr<engine::AudioClip>, 12> audioClips{};
    std::shared_ptr<engine::AudioMixerGroup> tracksMixerGroup;

    // Settings.
    int nDim = 3, showMode = 1, scaleMode = 1;
    float planetScale = 20, planetScaleDefault = 20, planetScaleMin = 10, planetScaleMax = 400, planetScaleIncr = 1.01f;
    float spaceRadius = 10, spaceRadiusDefault = 10, spaceRadiusMin = 5, spaceRadiusMax = 20, spaceRadiusIncr = 1.0025f;
    float probeScale = 20, probeScaleDefault = 20, probeScaleMin = 10, probeScaleMax = 400, probeScaleIncr = 1.01f;
    float dInQuark = 0.5f;
    float rotSpeedVodavi = 1;
    engine::Vector3 modelRot{0, 0, 0};
    bool modelRotPaused = false;
    float tempoBPM = 120, dTempo = 0.5f;

    // Working state, readable for panels and tests.
    int oldnDim = 1, oldShowMode = 1, oldScaleMode = 0;
    int mRotX = 0, mRotY = 0, mRotZ = 0;
    engine::Vector3 modelRotIncrement{0, 0, 0};
    bool reset = false;
    bool canAutoPilot = false;

    int executionOrder() const override { return k_Order; }
    void Start() override;
    void Update() override;

    void Reset();
    void RefreshPlanetNotesCache();
    void DrawSingleNotes();
    void DrawDoubleNotes();
    void DrawTripleNotes();
    void ApplyScales();
    void AutoPilot();
    void DrawKeyboard();
    void RotateModel();
    void ScaleGeometry();
    bool isInScale(int note) const;

    void doAllVarnow2D();
    void drawVarnow2D(int i, int j, int x, int y);
    void doAllVarnow3D();
    void drawVarnow3D(int i, int j, int k, float x, float y, int z, bool showIt);
    static bool isInCubeDance(int i, int j, int k);

    // The copies: pairs A[i][j], B[i][j]; triples A, B, C at [i][j][k]; null before a reset
    // of their family.
    engine::GameObject* PairA(int i, int j) const { return Get(_pairA, i * 12 + j); }
    engine::GameObject* PairB(int i, int j) const { return Get(_pairB, i * 12 + j); }
    engine::GameObject* TripleA(int i, int j, int k) const { return Get(_tripA, (i * 12 + j) * 12 + k); }
    engine::GameObject* TripleB(int i, int j, int k) const { return Get(_tripB, (i * 12 + j) * 12 + k); }
    engine::GameObject* TripleC(int i, int j, int k) const { return Get(_tripC, (i * 12 + j) * 12 + k); }
    engine::GameObject* Ball(int pc) const { return _balls[pc]; }
    engine::GameObject* TipiFace(int tipi, int face, int pc) const;
    engine::AudioSource* Track(int v) const { return _tracks[v]; }
    engine::LineRenderer* Line(int l) const { return _lines[l]; }
    engine::ui::TextBase* KeyLabel(int row, int col) const { return _keys[row][col]; }
    // The names of the scene references the start found missing ("" when none).
    const std::string& MissingReferences() const { return _missing; }
    int CloneCount() const;

private:
    static engine::GameObject* Get(const std::vector<engine::GameObject*>& v, int i) {
        return i >= 0 && i < static_cast<int>(v.size()) ? v[i] : nullptr;
    }
    void CheckReferences();
    void FindNotes();
    void MakeCloneTemplates();
    engine::GameObject* MakeClone(int pc, const std::string& name, engine::Transform* parent, float turn);
    void DestroyClones();
    void PlaceTrio(int i, int j, int k, const engine::Vector3& p);
    void RecordTriplePositions();
    void SetFaceScale(int pc, float s);
    void PlayVoices(bool beat);
    void DrawVoiceLines();
    void SetLine(int l, const engine::Vector3& a, const engine::Vector3& b);
    void StepPanel(bool key, int& step, int wrapTo, float divisor, engine::GameObject* panel);
    float FullSize() const { return planetScale * 0.12f / 50 + 0.001f; }

    std::array<engine::GameObject*, 12> _balls{};
    std::array<engine::GameObject*, 12> _templates{};
    engine::GameObject* _templateHolder = nullptr;
    // Faces A, B of the 2-voice tipi, A..C of the 3-voice and A..D of the 4-voice one.
    std::array<std::array<engine::GameObject*, 12>, 9> _faces{};
    std::vector<engine::GameObject*> _pairA, _pairB, _tripA, _tripB, _tripC;
    std::array<engine::AudioSource*, 4> _tracks{};
    std::array<engine::LineRenderer*, 6> _lines{};
    std::array<std::array<engine::ui::TextBase*, 12>, 4> _keys{};
    std::vector<engine::Ref<engine::GameObject>> _planetNotes;
    std::string _missing;
    bool _started = false;
};

}  // namespace museum
