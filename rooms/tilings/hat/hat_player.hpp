#pragma once
// Plays the hat by hand. A click on a side plays that side's note; a click on a kite plays the
// closed path of the element the kite belongs to (a hexagon, the large kite, a small kite or
// the hat), one note a side, from the side whose midpoint is nearest to the click, in the
// element's step order. Each run takes one of three interactive voice slots (the fourth serves
// only the work demo's fourth ball; when all three sound, the run that started first is
// stolen), and plays on the audio clock: each note is handed to one of the voice's two sources
// in turn 0.12 s before it starts, with its start and end fixed on the clock, so the sounding
// does not follow the frame rate; only the fade at each note's end, the lit side and the ball
// that walks the sides do. The element's kites are tinted for the run.
//
// A note's sample is the instrument set's sample of its pitch class, raised by a quarter tone
// (rate 1.0293) for the halves; its length comes from the hat paths resource, at least 0.12 s
// and never longer than its sample (and never under 0.01 s, so a note always has a length and
// never starts before the one it follows). A hover label names the side or element under the
// pointer. The player lends its lookups, lights and balls to the work demo; while the Penrose
// recorded work plays, clicks do nothing and every voice stops. Balls are borrowed from the
// Penrose instruments controller's followers when it has one free, else the player's own
// spheres. There is no fallback for an audio clock that stands still: a run then neither
// advances nor ends.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "rooms/tilings/hat/hat_click_target.hpp"
#include "rooms/tilings/hat/hat_geometry.hpp"

namespace engine {
class AudioClip;
class AudioSource;
class Camera;
class GameObject;
class TextMesh;
}  // namespace engine

namespace museum::RizezOvorido {

class HatFactor;
class HatKite;
class HatSegment;
class RizezOvoridoInstrumentsController;
class RizezOvoridoWorkPlayer;

class HatPlayer : public engine::Component {
public:
    static constexpr bool kOnePerObject = true;

    static constexpr float QuarterTonePitch = 1.0293f;
    static constexpr double ScheduleLead = 0.12;
    static constexpr float MinNoteSeconds = 0.12f;
    // The shortest a note is cut to by a short sample.
    static constexpr double MinCutSeconds = 0.01;
    static constexpr int VoiceCount = 4;
    static constexpr int MaxInteractiveVoices = 3;
    static constexpr std::array<const char*, 6> Roman{"-", "I", "II", "III", "IV", "V"};
    static constexpr const char* PathsResource = "RizezOvorido/HatPaths";
    static constexpr const char* HoverLabelName = "HatHoverLabel";

    // --- the hat paths resource ---
    struct LevelSeconds {
        int level = 0;
        float halfSide = 1;
        float apothem = 1;
        float side = 1;
        ZELM_FIELDS(level, halfSide, apothem, side)
    };
    struct PathsFile {
        std::vector<LevelSeconds> noteSecondsByLevel;
        std::vector<float> kiteNoteSeconds;   // level IV, by kiteOrder - 1
        ZELM_FIELDS(noteSecondsByLevel, kiteNoteSeconds)
    };
    // Read on the first need, once a process (with a warning when missing or unusable); none
    // when it gave no rows.
    static const PathsFile* Paths();
    // The file's text read: none when it is not JSON of that shape or has no rows, each reason
    // given to `warn`.
    static std::optional<PathsFile> ParsePaths(std::string_view text, const std::function<void(const std::string&)>& warn);
    // Forgets what was read, so the next need reads again. For tests only.
    static void ResetPathsForTests();

    struct Note {
        engine::Ref<HatSegment> seg;
        bool rev = false;
        float pc = 0;
        std::shared_ptr<engine::AudioClip> clip;   // none: a silent note
        float pitch = 1;
        double dur = 0;
    };

    struct Voice {
        int index = 0;
        int instr = 0;
        engine::Ref<engine::GameObject> holder;
        std::array<engine::Ref<engine::AudioSource>, 2> src{};
        std::array<double, 2> srcEnd{0, 0};
        engine::Ref<engine::GameObject> ball;
        engine::Ref<engine::Transform> ballT;
        bool ownsBall = false;
        engine::Vector3 ballBaseScale{1, 1, 1};
        bool active = false;
        std::vector<Note> notes;
        std::vector<double> startAt;
        double endAll = 0;
        int scheduled = 0;
        int cur = -1;
        int level = 0;
        std::string elementId;
        engine::Ref<HatSegment> litSeg;
        std::vector<engine::Ref<HatKite>> litKites;
    };

    // The enabled player, or none.
    static HatPlayer* Instance();

    int ActiveVoiceCount() const;
    void StopAll();
    // "{voice}  {instrument}  {level}  {element}  {note}/{notes}" for voice 1 to 4 while it plays.
    bool TryGetRow(int voice1, std::string& row) const;
    static std::string RomanOf(int level);
    HatSegment* FindSegment(int level, int segIndex) const;
    HatKite* FindKite(int level, int kiteIndex);
    void DemoLightSegment(HatSegment* seg, int instrument0, bool on);
    void DemoLightKite(HatKite* kite, int instrument0, bool on);
    engine::Transform* DemoBall(int instrument0, bool show);

    // --- playing ---
    void PlaySegment(HatSegment* side);
    void PlayKite(HatKite* kite, const engine::Vector3& clickPoint);
    std::vector<Step> RotateToNearest(const ElementDef& element, const engine::Vector3& clickPoint) const;
    void StartPath(int instrument, int level, const std::string& elementId, const std::vector<Step>& steps,
                   const ElementDef* element);
    int PickSlot() const;
    void ResolveSound(int instrument, Note& note, const SegmentDef& def);
    static double BaseSeconds(const SegmentDef& def);
    std::string InstrumentName(int instrument0) const;
    std::string HoverText(const HatClickTarget* target);
    const ElementDef* ElementOfKite(const HatKite* kite);

    // Whether the Penrose recorded work plays (its player is looked up once, inactive objects
    // included); a test's player stands in for the work here.
    virtual bool WorkPlaying();

    const Voice* VoiceAt(int slot) const;
    engine::GameObject* HoverLabel() const { return label_.get(); }
    const HatClickTarget* HoverTarget() const { return hoverTarget_.get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

private:
    void OnClicked(HatClickTarget* target, engine::Vector3 point);
    void OnEntered(HatClickTarget* target, engine::Vector3 point);
    void OnExited(HatClickTarget* target);
    void OnLevelChanged();

    Voice& EnsureVoice(int slot);
    void EnsureVoiceObjects(Voice& v);
    void SizeBall(Voice& v) const;
    // Puts the ball at fraction t of the note's side, lifted off the surface; returns that
    // point (the ball's own place when the side is gone).
    engine::Vector3 PlaceBall(Voice& v, const Note& note, float t);
    void HideBall(Voice& v);
    void ScheduleDue(Voice& v, double now);
    void UpdateVoice(Voice& v, double now);
    void StopVoice(Voice& v);
    void LightSide(Voice& v, HatSegment* side);
    void EnsureBridgeAtRuntime();
    void HideHoverLabel();
    void PlaceHoverLabel();
    RizezOvoridoInstrumentsController* Instruments();
    void WarnOnce(const std::string& key, const std::string& message);

    const std::vector<SegmentDef>& SegmentDefs(int level) const;
    const std::vector<KiteDef>& KiteDefs(int level) const;
    const std::vector<ElementDef>& ElementDefs(int level) const;

    engine::Ref<HatFactor> hat_;
    engine::Ref<RizezOvoridoWorkPlayer> work_;
    bool workLooked_ = false;
    std::array<std::unique_ptr<Voice>, VoiceCount> voices_{};
    std::set<std::string> warned_;
    mutable std::array<std::optional<std::vector<SegmentDef>>, 5> segmentDefs_{};
    mutable std::array<std::optional<std::vector<KiteDef>>, 5> kiteDefs_{};
    mutable std::array<std::optional<std::vector<ElementDef>>, 5> elementDefs_{};
    engine::Ref<RizezOvoridoInstrumentsController> instruments_;
    bool instrumentsLooked_ = false;
    engine::Ref<engine::GameObject> label_;
    engine::Ref<engine::TextMesh> labelText_;
    engine::Ref<HatClickTarget> hoverTarget_;
    engine::Ref<engine::Camera> labelCamera_;
};

}  // namespace museum::RizezOvorido
