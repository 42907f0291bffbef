#pragma once
// Three walks round the Tristan chord (Fm7b5 in T3), each on its own button: the wave, which
// follows a recording step by step at fixed times of it (no chord sounds, the recording is the
// sound); the progression of the six pillar chords, each sounded; and the parsimony walk, which
// joins the pillars by one-voice steps through the diminished seventh and sounds only the
// pillars. Each move is traced in gold on the lattice, a cube on the strip glides to the chord's
// column, and the strip's three rows name the chords. A second press of a walk's button ends it.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/selectable.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/chordgraph/tristan_tables.hpp"

namespace museum {

class TesseractViewPanel;
class EdgeFaceRenderer;
class HyperVoskAutopilot;

class TristanDemo : public engine::Component {
public:
    enum class Mode { None = 0, Wave = 1, Progression = 2, Parsimony = 3 };

    engine::Ref<engine::ui::Button> btnTristanWave, btnTristanProgression, btnTristanParsimony;
    engine::Ref<engine::AudioSource> audioSource;
    std::shared_ptr<engine::AudioClip> tristanClip;
    float pillarStepSeconds = 2;
    float pillarGlideSeconds = 0.7f;
    engine::Ref<engine::GameObject> followerCube;  // only its local x changes
    engine::Ref<engine::GameObject> chordNrParent, chordVarnowParent, chordJazzParent;
    bool asciiFallback = true;
    bool autoFrameTristanAsVarnow = true;
    engine::Ref<TesseractViewPanel> _viewPanel;
    engine::Ref<MyToggle> tglNecklaceFree;
    bool showPathTrace = true;
    engine::Color pathEdgeColor{1, 0.84f, 0, 1};
    bool traceAutopilot = false;
    engine::Ref<EdgeFaceRenderer> _edgeRenderer;
    float edgeGlideDuration = 0.7f;
    float edgeHoldDuration = 0.5f;
    float pillarHoldDuration = 2;

    void PlayWave() { Begin(Mode::Wave); }
    void PlayProgression() { Begin(Mode::Progression); }
    void PlayParsimony() { Begin(Mode::Parsimony); }
    void StopAll();
    void StopDemo();
    void OnNecklaceFreeToggled(bool on);
    void OnNavNodeChanged();
    void TracePath(const std::string& from, const std::string& to, const std::string& tesseract);
    std::string ResolveNodeIdByPcSet(std::span<const int> set, std::string& cache);
    static bool IsSamePcSet(std::span<const int> a, std::span<const int> b);
    void MoveCube(float targetX, float duration);
    void PopulateLabels(const tristan::Row& first, const tristan::Row& jazz);
    std::string G(std::string_view text) const;

    Mode CurrentMode() const { return _mode; }

    TristanDemo() = default;
    TristanDemo(const TristanDemo&) = delete;

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Begin(Mode m);
    void Finish();  // a walk's natural end
    void AutoFrameVarnow();
    TesseractViewPanel* ViewPanel();
    EdgeFaceRenderer* EdgeRenderer();
    HyperVoskAutopilot* Autopilot();
    void SetRow(engine::GameObject* parent, const tristan::Row* labels);
    int SetChildLabel(engine::GameObject* child, const std::string& text);
    engine::Routine Wave();
    engine::Routine Progression();
    engine::Routine Parsimony();
    engine::Routine AnimateCubeX(float target, float duration);

    Mode _mode = Mode::None;
    engine::RoutineHandle _running, _cubeMove;
    std::string _prevAutoNode;
    engine::Ref<HyperVoskAutopilot> _autopilot;
    std::string _dimSevenNodeId, _abSevenNodeId, _gsMinorNodeId;
    bool _subscribed = false;
};

}  // namespace museum
