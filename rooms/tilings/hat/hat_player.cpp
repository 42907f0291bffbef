/*
 * Turns clicks on the sides and kites of the hat tiling into timed runs of notes, each with a lit
 * side and a moving ball, and shows a label for the piece under the pointer. A click becomes a
 * list of steps, StartPath turns these into notes with start times on the audio clock, and Update
 * then drives every active voice until its end time. Voices live in fixed slots that clicks and
 * the work demo share. OnEnable must have found the HatFactor first, since levels, materials and
 * sizes are read from it.
 */
#include "rooms/tilings/hat/hat_player.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numeric>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderers.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_pieces.hpp"
#include "rooms/tilings/hat/hat_raycast_bridge.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/spatial.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/label_placement.hpp"
#include "rooms/tilings/penrose/tiles/observer_placement.hpp"
#include "rooms/tilings/penrose/tiles/raycast_bridge.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// The enabled player behind Instance(). OnEnable sets it, and OnDisable clears it if it still
// points to that same player.
engine::Ref<HatPlayer> s_instance;

// The paths resource: read once a process.
bool s_pathsTried = false;
// Stays empty when the file is missing or rejected. s_pathsTried tells that case apart from "not
// read yet", so a failed read is not repeated for each note.
std::optional<HatPlayer::PathsFile> s_paths;

constexpr const char* kMissingPaths =
    "[HatPlayer] Resources/RizezOvorido/HatPaths.json is missing: placeholder note durations are used.";
constexpr const char* kNoRows =
    "[HatPlayer] HatPaths.json has no noteSecondsByLevel: placeholder note durations are used.";

const engine::Color kHoverColor{1, 235.0f / 255, 4.0f / 255, 1};

// Bounds-checked lookup that gives null instead of reading outside the vector. Negative indices
// are allowed, so callers can pass a computed index and test the result once.
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// The object and its parents from the root down, "A/B/C".
std::string PathOf(const engine::GameObject* go) {
    if (!go) return "(null)";
    std::string path = go->name();
    for (const engine::Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name() + "/" + path;
    return path;
}

// Find gives the transform of a child, or null. Callers use this to pick up an object that already
// exists under that name before they create one.
engine::GameObject* ChildNamed(engine::Transform* parent, const std::string& name) {
    engine::Transform* t = parent->Find(name);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// --- the paths resource --------------------------------------------------------------------

std::optional<HatPlayer::PathsFile> HatPlayer::ParsePaths(std::string_view text,
                                                          const std::function<void(const std::string&)>& warn) {
    PathsFile file;
    std::string error;
    if (!engine::Json::Overlay(text, file, &error)) {
        warn("[HatPlayer] HatPaths.json could not be read (" + error + "): placeholder note durations are used.");
        warn(kNoRows);
        return std::nullopt;
    }
    if (file.noteSecondsByLevel.empty()) {
        warn(kNoRows);
        return std::nullopt;
    }
    return file;
}

const HatPlayer::PathsFile* HatPlayer::Paths() {
    if (!s_pathsTried) {
        // Set before the load, so a missing or broken file is tried and warned about once and not
        // at every later call.
        s_pathsTried = true;
        const auto warn = [](const std::string& line) { engine::Debug::LogWarning(line); };
        if (const std::optional<std::string> text = engine::Resources::LoadText(PathsResource))
            s_paths = ParsePaths(*text, warn);
        else
            warn(kMissingPaths);
    }
    // Points into s_paths, so the pointer holds until ResetPathsForTests empties it.
    return s_paths ? &*s_paths : nullptr;
}

void HatPlayer::ResetPathsForTests() {
    s_pathsTried = false;
    s_paths.reset();
}

// Length of a side's note before ResolveSound limits it. The order of sources matters: a level 4
// side with a kiteOrder takes its own entry first, then the row of its level by kind, then the
// fixed values.
double HatPlayer::BaseSeconds(const SegmentDef& def) {
    if (const PathsFile* paths = Paths()) {
        // kiteOrder counts from 1, so order 3 reads kiteNoteSeconds[2]. An order of 0 or one
        // beyond the list falls through to the level rows.
        if (def.level == 4 && def.kiteOrder >= 1 && def.kiteOrder <= static_cast<int>(paths->kiteNoteSeconds.size()))
            return paths->kiteNoteSeconds[static_cast<std::size_t>(def.kiteOrder - 1)];
        for (const LevelSeconds& row : paths->noteSecondsByLevel)
            if (row.level == def.level) {
                switch (def.kind) {
                    case SegKind::HalfSide: return row.halfSide;
                    case SegKind::Apothem: return row.apothem;
                    default: return row.side;
                }
            }
    }
    // Reached without a usable file, or when the file has no row for this level: 1.5 s for a level
    // 3 apothem and 1 s for everything else.
    return def.level == 3 && def.kind == SegKind::Apothem ? 1.5 : 1.0;
}

// --- lookups -------------------------------------------------------------------------------

HatPlayer* HatPlayer::Instance() { return s_instance.get(); }

std::string HatPlayer::RomanOf(int level) {
    // Roman is indexed by the level itself, not by level - 1. A level outside 1 to 5 gives "?".
    return level >= 1 && level <= 5 ? Roman[static_cast<std::size_t>(level)] : "?";
}

namespace {
// A level's definitions, taken from the geometry on first use and kept.
template <class T>
const std::vector<T>& Cached(std::array<std::optional<std::vector<T>>, 5>& slots, int level,
                             std::vector<T> (*make)(int)) {
    // Callers get a reference, so a level out of range needs an empty vector that outlives the
    // call.
    static const std::vector<T> none;
    if (level < 1 || level > 5) return none;
    std::optional<std::vector<T>>& slot = slots[static_cast<std::size_t>(level - 1)];
    // Slot 0 holds level 1. The vector is built once and not replaced here, so references and
    // pointers into it, such as those from ElementOfKite, stay usable between calls.
    if (!slot) slot = make(level);
    return *slot;
}
}  // namespace

const std::vector<SegmentDef>& HatPlayer::SegmentDefs(int level) const {
    return Cached(segmentDefs_, level, &HatGeometry::LevelSegments);
}
const std::vector<KiteDef>& HatPlayer::KiteDefs(int level) const {
    return Cached(kiteDefs_, level, &HatGeometry::LevelKites);
}
const std::vector<ElementDef>& HatPlayer::ElementDefs(int level) const {
    return Cached(elementDefs_, level, &HatGeometry::LevelElements);
}

// Looks for the scene object that belongs to a definition. A segIndex counts from 0 and the
// object's order from 1, so index 4 matches order 5. Refs whose object is gone are passed over,
// and null means that no such side exists now.
HatSegment* HatPlayer::FindSegment(int level, int segIndex) const {
    const HatFactor* hat = hat_.get();
    if (!hat) return nullptr;
    for (const engine::Ref<HatSegment>& ref : hat->Segments())
        if (HatSegment* s = ref.get(); s && s->level == level && s->order == segIndex + 1) return s;
    return nullptr;
}

// Kites are matched by hexagon and index within it, because the position in the factor's list need
// not follow the position in KiteDefs.
HatKite* HatPlayer::FindKite(int level, int kiteIndex) {
    const HatFactor* hat = hat_.get();
    const KiteDef* def = At(KiteDefs(level), kiteIndex);
    if (!hat || !def) return nullptr;
    for (const engine::Ref<HatKite>& ref : hat->Kites())
        if (HatKite* k = ref.get(); k && k->level == level && k->hexagon == def->hexagon && k->index == def->index)
            return k;
    return nullptr;
}

// The reverse of FindKite: finds the kite's position in KiteDefs, then the first element whose
// kite list contains that position. Null means that the kite has no definition or belongs to no
// element, and then it neither plays nor gets a label text.
const ElementDef* HatPlayer::ElementOfKite(const HatKite* kite) {
    if (!kite) return nullptr;
    const std::vector<KiteDef>& kites = KiteDefs(kite->level);
    int k = -1;
    for (std::size_t i = 0; i < kites.size(); ++i)
        if (kites[i].hexagon == kite->hexagon && kites[i].index == kite->index) {
            k = static_cast<int>(i);
            break;
        }
    if (k < 0) return nullptr;
    for (const ElementDef& e : ElementDefs(kite->level))
        if (std::find(e.kites.begin(), e.kites.end(), k) != e.kites.end()) return &e;
    return nullptr;
}

std::string HatPlayer::InstrumentName(int instrument0) const {
    const HatFactor* hat = hat_.get();
    if (!hat) return "?";
    const HatClipSet* set = At(hat->shepardSets, instrument0);
    return set ? set->name : "?";
}

int HatPlayer::ActiveVoiceCount() const {
    int n = 0;
    for (const auto& v : voices_) n += v && v->active;
    return n;
}

const HatPlayer::Voice* HatPlayer::VoiceAt(int slot) const {
    return slot >= 0 && slot < VoiceCount ? voices_[static_cast<std::size_t>(slot)].get() : nullptr;
}

// Fills the row for a voice counted from 1 and leaves it untouched when that voice is idle.
bool HatPlayer::TryGetRow(int voice1, std::string& row) const {
    const Voice* v = VoiceAt(voice1 - 1);
    if (!v || !v->active) return false;
    // cur is -1 from StartPath until the first UpdateVoice, so the maximum shows that moment as
    // note 1 and not as note 0.
    row = engine::Format("{0}  {1}  {2}  {3}  {4}/{5}", voice1, InstrumentName(v->instr), RomanOf(v->level),
                         v->elementId, std::max(v->cur + 1, 1), static_cast<int>(v->notes.size()));
    return true;
}

// The key decides what counts as the same warning. ResolveSound puts the instrument into it, so
// each instrument can warn once while its repeats stay quiet.
void HatPlayer::WarnOnce(const std::string& key, const std::string& message) {
    if (warned_.insert(key).second) engine::Debug::LogWarning(message);
}

// --- clicks and hover ----------------------------------------------------------------------

bool HatPlayer::WorkPlaying() {
    if (!workLooked_) {
        workLooked_ = true;
        work_ = engine::FindObjectOfType<RizezOvoridoWorkPlayer>(true);
    }
    const RizezOvoridoWorkPlayer* work = work_.get();
    return work && work->IsPlaying();
}

// A target may hold a side or a kite, and a side wins if both are set. Clicks are dropped while
// the work plays, since Update stops all voices then. An exception is logged here and does not
// reach the code that raised the event.
void HatPlayer::OnClicked(HatClickTarget* target, engine::Vector3 point) {
    HatFactor* hat = hat_.get();
    if (!isActiveAndEnabled() || !hat || !target || !hat->ClickableLevel(target->level) || WorkPlaying()) return;
    try {
        if (HatSegment* side = target->segment.get()) PlaySegment(side);
        else if (HatKite* kite = target->kite.get()) PlayKite(kite, point);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("[HatPlayer] Click failed: ") + e.what());
    }
}

void HatPlayer::OnEntered(HatClickTarget* target, engine::Vector3) {
    HatFactor* hat = hat_.get();
    if (!hat || !target || !hat->ClickableLevel(target->level)) return;
    hoverTarget_ = target;
    // The label is made at the first hover and then reused. A child that already carries the
    // label's name is taken over, with its anchor, alignment and colour set again.
    if (!label_) {
        engine::GameObject* go = ChildNamed(transform(), HoverLabelName);
        if (!go) go = engine::GameObject::Create(HoverLabelName, transform());
        RizezOvoridoLabelPlacement::MakeNeverClickable(go);
        engine::TextMesh* text = go->GetComponent<engine::TextMesh>();
        if (!text) text = go->AddComponent<engine::TextMesh>();
        text->anchor = engine::TextAnchor::MiddleCenter;
        text->alignment = engine::TextAlignment::Center;
        text->color = kHoverColor;
        label_ = go;
        labelText_ = text;
    }
    if (engine::TextMesh* text = labelText_.get()) {
        text->setText(HoverText(target));
        text->fontSize = hat->labelSize * 12;
    }
    label_->SetActive(true);
}

void HatPlayer::OnExited(HatClickTarget* target) {
    // Compares with the current target, because the enter event of the next piece may come before
    // the exit event of the last one. A late exit then leaves the new label visible.
    if (target && hoverTarget_.get() == target) HideHoverLabel();
}

void HatPlayer::HideHoverLabel() {
    hoverTarget_ = nullptr;
    if (engine::GameObject* go = label_.get()) go->SetActive(false);
}

// Sides give the note and the kind of side, kites give the element's name and its number of steps.
// An id of "k3" with 4 steps becomes "Kite 3 — 4 notes". The ids "KITE" and "HAT" are tested
// first, and an id that matches none of the forms is shown as a hexagon.
std::string HatPlayer::HoverText(const HatClickTarget* target) {
    if (!target) return "";
    if (const HatSegment* side = target->segment.get()) {
        const HatFactor* hat = hat_.get();
        const std::optional<std::string> note = hat ? hat->NoteTextOf(*side) : std::nullopt;
        return note.value_or("") + " · " + HatGeometry::SideTypeText(side->kind);
    }
    const ElementDef* e = ElementOfKite(target->kite.get());
    if (!e) return "";
    std::string name;
    if (e->id == "KITE") name = "Large kite";
    else if (e->id == "HAT") name = "Hat";
    else if (!e->id.empty() && e->id[0] == 'k') name = "Kite " + e->id.substr(1);
    else name = "Hexagon " + e->id;
    return engine::Format("{0} — {1} notes", name, static_cast<int>(e->steps.size()));
}

// Called from LateUpdate, so the label keeps its place relative to the camera while it is visible.
// It returns early when the label is hidden or the target is gone.
void HatPlayer::PlaceHoverLabel() {
    engine::GameObject* go = label_.get();
    const HatClickTarget* target = hoverTarget_.get();
    const HatFactor* hat = hat_.get();
    if (!go || !go->activeSelf() || !target || !hat) return;
    engine::Camera* cam = RizezOvoridoObserverPlacement::FindUserCamera(RizezOvoridoObserverPlacement::FindRig());
    if (!cam) {
        // The main camera is looked up when the rig has no user camera, and kept for as long as
        // the reference holds.
        if (!labelCamera_) labelCamera_ = engine::Camera::main();
        cam = labelCamera_.get();
    }
    const float lift = 2 * hat->labelLift * hat->LengthScale();
    engine::Vector3 anchor;
    if (const HatSegment* side = target->segment.get()) {
        engine::Vector3 a, b, toward;
        side->WorldEnds(*hat, a, b, toward);
        // The middle of the side, pushed in the direction that WorldEnds reports. Both the lift
        // and the ends follow the factor's scale, so the label keeps its distance in proportion.
        anchor = (a + b) * 0.5f + engine::Normalized(toward) * lift;
    } else if (const HatKite* kite = target->kite.get()) {
        anchor = kite->WorldCentre(*hat, lift);
    } else {
        return;
    }
    const TilingFactor* settings = hat->tilingFactor.get();
    RizezOvoridoLabelPlacement::Place(go->transform(), anchor, cam, settings ? settings->hatLabelCameraOffset : 1.0f);
}

// --- runs ----------------------------------------------------------------------------------

void HatPlayer::PlaySegment(HatSegment* side) {
    const HatFactor* hat = hat_.get();
    if (!side || !hat) return;
    const int i = side->order - 1;
    if (i < 0 || i >= static_cast<int>(SegmentDefs(side->level).size())) return;
    // A single side is a path of one step, played forwards. The null element means that no kites
    // are lit. currentInstrument counts from 1 and StartPath from 0, so a value of 0 becomes -1
    // and is refused there.
    StartPath(hat->currentInstrument - 1, side->level, engine::Format("side {0}", side->order), {Step{i, false}},
              nullptr);
}

// Plays the whole element that the clicked kite belongs to, not just the kite, starting at the
// side nearest to the click.
void HatPlayer::PlayKite(HatKite* kite, const engine::Vector3& clickPoint) {
    const HatFactor* hat = hat_.get();
    const ElementDef* element = ElementOfKite(kite);
    if (!hat || !element || element->steps.empty()) return;
    const ElementDef e = *element;
    StartPath(hat->currentInstrument - 1, e.level, e.id, RotateToNearest(e, clickPoint), &e);
}

// Keeps the cyclic order and the direction of the steps and changes just where the cycle begins.
// With 5 steps and the nearest side at position 3 the result is 3, 4, 0, 1, 2. Sides without a
// scene object are skipped in the search, and if none is found the path starts at step 0.
std::vector<Step> HatPlayer::RotateToNearest(const ElementDef& element, const engine::Vector3& clickPoint) const {
    const HatFactor* hat = hat_.get();
    const std::size_t count = element.steps.size();
    std::size_t s = 0;
    float best = 0;
    bool found = false;
    for (std::size_t j = 0; j < count && hat; ++j) {
        const HatSegment* side = FindSegment(element.level, element.steps[j].seg);
        if (!side) continue;
        engine::Vector3 a, b, toward;
        side->WorldEnds(*hat, a, b, toward);
        // Squared distances are enough to find the smallest. The strict comparison lets the
        // earlier step win a tie.
        const float d = engine::SqrMagnitude((a + b) * 0.5f - clickPoint);
        if (!found || d < best) {
            best = d;
            s = j;
            found = true;
        }
    }
    std::vector<Step> out;
    out.reserve(count);
    for (std::size_t j = 0; j < count; ++j) out.push_back(element.steps[(s + j) % count]);
    return out;
}

// Gives the first idle slot, or the slot whose run began earliest when all interactive slots are
// busy. The caller must stop that voice before reusing it. On equal start times the lower slot is
// taken.
int HatPlayer::PickSlot() const {
    int oldest = 0;
    double oldestStart = 0;
    for (int i = 0; i < MaxInteractiveVoices; ++i) {
        const Voice* v = voices_[static_cast<std::size_t>(i)].get();
        if (!v || !v->active) return i;
        const double first = v->startAt.empty() ? 0 : v->startAt.front();
        if (i == 0 || first < oldestStart) {
            oldest = i;
            oldestStart = first;
        }
    }
    return oldest;
}

HatPlayer::Voice& HatPlayer::EnsureVoice(int slot) {
    std::unique_ptr<Voice>& v = voices_[static_cast<std::size_t>(slot)];
    if (!v) {
        v = std::make_unique<Voice>();
        v->index = slot;
    }
    return *v;
}

// Fills in clip, pitch and duration of a note. A note without a clip keeps its duration, so the
// path stays in step and is silent at that point.
void HatPlayer::ResolveSound(int instrument, Note& note, const SegmentDef& def) {
    const HatFactor* hat = hat_.get();
    // Brings the pitch class into one octave, also for negative values: -0.5 becomes 11.5.
    double r = note.pc - 12.0 * std::floor(note.pc / 12.0);
    r = std::clamp(r, 0.0, 12.0);
    // The small addition keeps a value just below a whole step from dropping to the step before:
    // 2.99999 counts as 3. A value just below 12 can round up to 12, which the remainder turns
    // into sample 0.
    const double whole = std::floor(r + 0.0001);
    const int k = static_cast<int>(whole) % 12;
    // A sample exists for each whole step, so a half step in between is played from the sample
    // below at the quarter-tone pitch: 3.5 uses sample 3, raised.
    note.pitch = r - whole >= 0.25 ? QuarterTonePitch : 1.0f;

    note.clip = nullptr;
    const HatClipSet* set = hat ? At(hat->shepardSets, instrument) : nullptr;
    if (set)
        if (const auto* clip = At(set->clips, k)) note.clip = *clip;
    if (!note.clip)
        WarnOnce(engine::Format("set {0}", instrument),
                 engine::Format("[HatPlayer] Shepard instrument {0} has no sample for some pitch classes: those notes "
                                "are silent. Run ZELM/RizezOvorido/Hat: Fill Shepard Sets.",
                                instrument + 1));

    note.dur = std::max(static_cast<double>(MinNoteSeconds), BaseSeconds(def));
    if (note.clip) {
        if (note.clip->loadState() == engine::AudioDataLoadState::Unloaded) note.clip->LoadAudioData();
        // A sample shorter than the cut itself would leave no length at all (or a negative
        // one, starting the next note before this one): a note keeps at least 0.01 s.
        const double length = note.clip->length();
        // The length is divided by the pitch because a faster playback uses the sample up sooner.
        // A 2 s sample at pitch 1 allows at most 1.99 s. This limit comes after the lower bound of
        // MinNoteSeconds and can go below it for a very short sample.
        const double limit = std::max(length / note.pitch - 0.01, MinCutSeconds);
        if (note.dur > limit) {
            note.dur = limit;
            WarnOnce(engine::Format("long {0} {1}", instrument, k),
                     engine::Format("[HatPlayer] A note is longer than its sample ({0}, {1:0.##} s): the note is "
                                    "shortened to {2:0.##} s.",
                                    note.clip->name(), length, limit));
        }
    }
}

// Starts a path in a free or stolen voice. Steps without a definition or a scene object are left
// out, so the run may have fewer notes than steps. If none remain, the voice stays idle.
void HatPlayer::StartPath(int instrument, int level, const std::string& elementId, const std::vector<Step>& steps,
                          const ElementDef* element) {
    HatFactor* hat = hat_.get();
    if (instrument < 0 || instrument > 3 || !hat) return;
    Voice& v = EnsureVoice(PickSlot());
    // Must come before v.instr changes: StopVoice recognises the sides and kites it lit by the
    // material of the instrument still stored in the voice.
    if (v.active) StopVoice(v);

    v.instr = instrument;
    v.notes.clear();
    const std::vector<SegmentDef>& defs = SegmentDefs(level);
    for (const Step& step : steps) {
        if (step.seg < 0 || step.seg >= static_cast<int>(defs.size())) continue;
        HatSegment* side = FindSegment(level, step.seg);
        if (!side) continue;
        const SegmentDef& def = defs[static_cast<std::size_t>(step.seg)];
        Note note;
        note.seg = side;
        note.rev = step.rev;
        note.pc = static_cast<float>(def.pc);
        ResolveSound(instrument, note, def);
        v.notes.push_back(std::move(note));
    }
    if (v.notes.empty()) return;

    EnsureVoiceObjects(v);
    v.elementId = elementId;
    v.level = level;
    v.scheduled = 0;
    v.cur = -1;

    // All times of a run are on the audio clock, the one that PlayScheduled and UpdateVoice use,
    // so sound and picture share one time base.
    const double now = engine::AudioSettings::dspTime();
    v.startAt.clear();
    double t = now;
    for (const Note& note : v.notes) {
        // Each note starts where the last one ends. Durations of 1, 1.5 and 1 s give starts at 0,
        // 1 and 2.5 s after now, and endAll at 3.5 s.
        v.startAt.push_back(t);
        t += note.dur;
    }
    v.endAll = t;
    v.srcEnd = {0, 0};
    v.active = true;

    v.litKites.clear();
    if (element)
        for (int k : element->kites)
            if (HatKite* kite = FindKite(level, k)) {
                // The voice remembers the kites it lit, so that StopVoice can restore just these.
                v.litKites.emplace_back(kite);
                kite->overrideMat = hat->InstrumentShapeMaterial(instrument);
                kite->ApplyMaterial(*hat);
            }

    // The first note is already due, so it sounds in this call without waiting for the next
    // Update.
    ScheduleDue(v, now);
    if (engine::GameObject* ball = v.ball.get()) {
        ball->SetActive(true);
        SizeBall(v);
        // At the path's start at once: the frame's update may already have run.
        PlaceBall(v, v.notes.front(), 0);
    }
    engine::Debug::Log(engine::Format("[HatPlayer] voice {0} ({1}) plays {2} {3}: {4} note(s), {5:0.##} s.", v.index + 1,
                                      InstrumentName(instrument), RomanOf(level), elementId,
                                      static_cast<int>(v.notes.size()), v.endAll - now));
}

// Hands each note to the audio system up to ScheduleLead before its start, so its timing does not
// depend on the frame rate. The loop also catches up when several notes came due in one long
// frame.
void HatPlayer::ScheduleDue(Voice& v, double now) {
    const HatFactor* hat = hat_.get();
    while (v.scheduled < static_cast<int>(v.notes.size()) &&
           now >= v.startAt[static_cast<std::size_t>(v.scheduled)] - ScheduleLead) {
        const int i = v.scheduled++;
        const Note& note = v.notes[static_cast<std::size_t>(i)];
        const double start = v.startAt[static_cast<std::size_t>(i)];
        // Notes alternate between two sources, so the next note can be queued while the present
        // one sounds. Note i + 2 takes over the source of note i, which has ended by then as long
        // as note i + 1 lasts at least ScheduleLead.
        const std::size_t k = static_cast<std::size_t>(i % 2);
        v.srcEnd[k] = start + note.dur;
        engine::AudioSource* src = v.src[k].get();
        if (!src) continue;
        src->Stop();
        src->clip = note.clip;
        src->pitch = note.pitch;
        src->loop = false;
        // The fade in UpdateVoice left this source quiet at the end of its last note, so the
        // volume has to be set anew.
        src->volume = hat ? hat->hatVolume : 1.0f;
        if (!note.clip) continue;
        // The first note's start is the moment of the click, so there is nothing to schedule
        // ahead. Later notes wait for their exact time.
        if (i == 0) src->Play();
        else src->PlayScheduled(start);
        src->SetScheduledEndTime(start + note.dur);
    }
}

// Moves the voice's light from one side to the next. A null side just puts out the old one.
void HatPlayer::LightSide(Voice& v, HatSegment* side) {
    const HatFactor* hat = hat_.get();
    const std::shared_ptr<engine::Material> mine = hat ? hat->InstrumentMaterial(v.instr) : nullptr;
    if (HatSegment* old = v.litSeg.get()) {
        // The old side is cleared if it still carries this instrument's material. When a voice
        // with another instrument has lit it since, that light stays.
        if (old->overrideMat == mine) old->overrideMat = nullptr;
        if (hat) old->ApplyMaterial(*hat);
    }
    v.litSeg = side;
    if (side && mine && hat) {
        side->overrideMat = mine;
        side->ApplyMaterial(*hat);
    }
}

// Puts the ball at fraction t of the side, from 0 to 1, with rev for the direction, and returns
// the position. UpdateVoice needs that position for the sound even when there is no ball. If the
// side is gone, the ball's last position is returned, or the origin.
engine::Vector3 HatPlayer::PlaceBall(Voice& v, const Note& note, float t) {
    const HatFactor* hat = hat_.get();
    engine::Transform* ball = v.ballT.get();
    const HatSegment* side = note.seg.get();
    if (!hat || !side) return ball ? ball->position() : engine::Vector3(0, 0, 0);
    engine::Vector3 normal;
    engine::Vector3 position = side->PointAlong(*hat, t, note.rev, normal);
    // Lifts the centre off the side in proportion to the ball. With a ballSize of 0.1 and a length
    // scale of 2 the lift is 0.12, while SizeBall gives an owned ball a scale of 0.2.
    position += engine::Normalized(normal) * (0.6f * hat->ballSize * hat->LengthScale());
    if (ball) {
        ball->setPosition(position);
        SizeBall(v);
    }
    return position;
}

void HatPlayer::UpdateVoice(Voice& v, double now) {
    const HatFactor* hat = hat_.get();
    // Comes first, so that notes are queued before anything else in the frame can return early.
    ScheduleDue(v, now);
    if (now >= v.endAll) {
        StopVoice(v);
        // StopVoice has emptied the note list, so nothing below may run.
        return;
    }
    const int n = static_cast<int>(v.notes.size());
    // Searches on from the current note and may pass several in one slow frame; the skipped sides
    // are then not lit. As cur starts at -1, the first update counts as a change and lights the
    // first side.
    int idx = std::max(v.cur, 0);
    while (idx + 1 < n && now >= v.startAt[static_cast<std::size_t>(idx + 1)]) ++idx;
    if (idx != v.cur) {
        v.cur = idx;
        LightSide(v, v.notes[static_cast<std::size_t>(idx)].seg.get());
    }
    if (v.cur < 0 || v.cur >= n || !hat) return;

    const Note& note = v.notes[static_cast<std::size_t>(v.cur)];
    const double start = v.startAt[static_cast<std::size_t>(v.cur)];
    const float t = note.dur > 0 ? static_cast<float>(std::clamp((now - start) / note.dur, 0.0, 1.0)) : 1.0f;
    const engine::Vector3 position = PlaceBall(v, note, t);
    for (std::size_t k = 0; k < 2; ++k) {
        engine::AudioSource* src = v.src[k].get();
        if (!src) continue;
        if (v.srcEnd[k] > 0) {
            const double left = v.srcEnd[k] - now;
            // Full volume until fadeOutSeconds before the source's end, then a straight fall to 0.
            // With a fade of 0.2 s and 0.05 s left the factor is 0.25. The lower bound on the
            // divisor covers a fade of 0.
            const double g =
                left >= hat->fadeOutSeconds ? 1.0 : std::clamp(left / std::max(hat->fadeOutSeconds, 1e-6f), 0.0, 1.0);
            src->volume = hat->hatVolume * static_cast<float>(g);
        }
        // Both sources follow the ball, so the next note is already in the right place when it
        // begins.
        RizezOvoridoSpatial::Apply(src, position, hat->hatSpatialBlend);
    }
}

// Ends a run and gives back what it took: sound, light and ball. The holder and its sources stay
// for the next run in this slot. The sound and the lights have separate try blocks, so a failure
// in one does not keep the other from being restored.
void HatPlayer::StopVoice(Voice& v) {
    const HatFactor* hat = hat_.get();
    // Cleared first, so a failure further down cannot leave the voice among those that Update
    // drives.
    v.active = false;
    try {
        for (std::size_t k = 0; k < 2; ++k) {
            if (engine::AudioSource* src = v.src[k].get()) src->Stop();
            v.srcEnd[k] = 0;
        }
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string("[HatPlayer] ") + e.what());
    }
    try {
        LightSide(v, nullptr);
        const std::shared_ptr<engine::Material> shape = hat ? hat->InstrumentShapeMaterial(v.instr) : nullptr;
        for (const engine::Ref<HatKite>& ref : v.litKites)
            if (HatKite* kite = ref.get(); kite && kite->overrideMat == shape) {
                kite->overrideMat = nullptr;
                if (hat) kite->ApplyMaterial(*hat);
            }
    } catch (const std::exception& e) {
        engine::Debug::LogException(std::string("[HatPlayer] ") + e.what());
    }
    v.litKites.clear();
    HideBall(v);
    v.notes.clear();
    v.startAt.clear();
    v.scheduled = 0;
    v.cur = -1;
}

void HatPlayer::StopAll() {
    for (auto& v : voices_)
        if (v && v->active) StopVoice(*v);
}

// Stops runs on levels that are no longer lit, and all runs when the factor is gone. Runs on
// levels still lit go on.
void HatPlayer::OnLevelChanged() {
    const HatFactor* hat = hat_.get();
    for (auto& v : voices_)
        if (v && v->active && (!hat || !hat->LevelLit(v->level))) StopVoice(*v);
}

// --- voice objects and balls ---------------------------------------------------------------

RizezOvoridoInstrumentsController* HatPlayer::Instruments() {
    if (!instrumentsLooked_) {
        instrumentsLooked_ = true;
        instruments_ = engine::FindObjectOfType<RizezOvoridoInstrumentsController>(true);
    }
    return instruments_.get();
}

// Makes whatever the voice still lacks, so it can be called before every run. Existing children
// are reused by name. A borrowed follower is given back after each run and has to be claimed
// again, while an owned ball stays with the voice, which then asks for no follower.
void HatPlayer::EnsureVoiceObjects(Voice& v) {
    const HatFactor* hat = hat_.get();
    if (!v.holder) {
        const std::string name = engine::Format("HatVoice{0}", v.index + 1);
        engine::GameObject* holder = ChildNamed(transform(), name);
        if (!holder) holder = engine::GameObject::Create(name, transform());
        v.holder = holder;
        for (int k = 0; k < 2; ++k) {
            const std::string srcName = engine::Format("Src{0}", k);
            engine::GameObject* child = ChildNamed(holder->transform(), srcName);
            if (!child) child = engine::GameObject::Create(srcName, holder->transform());
            engine::AudioSource* src = child->GetComponent<engine::AudioSource>();
            if (!src) src = child->AddComponent<engine::AudioSource>();
            src->playOnAwake = false;
            src->loop = false;
            src->dopplerLevel = 0;
            src->rolloffMode = engine::AudioRolloffMode::Linear;
            src->minDistance = 1;
            src->maxDistance = 60;
            v.src[static_cast<std::size_t>(k)] = src;
        }
    }
    if (!v.ball) {
        if (RizezOvoridoInstrumentsController* instruments = Instruments())
            if (engine::GameObject* follower = instruments->ClaimFollowerForHat(v.index + 1)) {
                // A follower under a hidden parent (the Penrose tiling's root, hidden while the
                // hat is shown) would walk unseen: it goes back, and the player's own ball walks.
                const engine::Transform* parent = follower->transform()->parent();
                if (parent && !parent->gameObject()->activeInHierarchy()) {
                    instruments->ReleaseFollower(follower);
                } else {
                    v.ball = follower;
                    v.ballT = follower->transform();
                    v.ownsBall = false;
                    v.ballBaseScale = instruments->FollowerBaseScale(follower);
                }
            }
    }
    if (!v.ball) {
        const std::string name = engine::Format("HatBall{0}", v.index + 1);
        engine::GameObject* ball = ChildNamed(transform(), name);
        if (!ball) {
            ball = engine::CreatePrimitive(engine::PrimitiveType::Sphere);
            ball->setName(name);
            ball->transform()->SetParent(transform(), false);
            // Without a collider the ball cannot be hit by a ray and so cannot cover the pieces
            // below it.
            if (auto* collider = ball->GetComponent<engine::Collider>()) engine::DestroyImmediate(collider);
            if (auto* r = ball->GetComponent<engine::MeshRenderer>()) {
                r->shadowCastingMode = engine::ShadowCastingMode::Off;
                r->receiveShadows = false;
            }
            ball->SetActive(false);
        }
        v.ball = ball;
        v.ballT = ball->transform();
        v.ownsBall = true;
    }
    // Set again at each run, because the slot may play a different instrument this time. A
    // borrowed follower keeps its own material.
    if (v.ownsBall && hat)
        if (auto mat = hat->InstrumentMaterial(v.instr))
            if (auto* r = v.ball->GetComponent<engine::MeshRenderer>()) r->setSharedMaterial(mat);
}

// Called along with each placement, so a change of the tiling's scale reaches a ball that is
// already moving. A follower is scaled from its stored base size, which keeps repeated calls from
// adding up.
void HatPlayer::SizeBall(Voice& v) const {
    const HatFactor* hat = hat_.get();
    engine::Transform* t = v.ballT.get();
    if (!hat || !t) return;
    const float s = hat->LengthScale();
    if (v.ownsBall) t->setLocalScale(engine::Vector3(hat->ballSize * s));
    else t->setLocalScale(v.ballBaseScale * (hat->followerScale * s));
}

// An owned ball is hidden and kept. A follower goes back to its controller, and the references are
// dropped so that the next run claims one afresh.
void HatPlayer::HideBall(Voice& v) {
    engine::GameObject* ball = v.ball.get();
    if (!ball) return;
    if (v.ownsBall) {
        ball->SetActive(false);
        return;
    }
    if (RizezOvoridoInstrumentsController* instruments = Instruments()) instruments->ReleaseFollower(ball);
    else ball->SetActive(false);
    v.ball = nullptr;
    v.ballT = nullptr;
}

// --- the work demo's share -----------------------------------------------------------------

namespace {
// A side or kite lit with the instrument's material, or put back when it still holds it.
template <class Piece>
void DemoLight(Piece* piece, const HatFactor& hat, const std::shared_ptr<engine::Material>& mat, bool on) {
    if (on) {
        if (mat) piece->overrideMat = mat;
    } else if (piece->overrideMat == mat) {
        piece->overrideMat = nullptr;
    }
    piece->ApplyMaterial(hat);
}
}  // namespace

void HatPlayer::DemoLightSegment(HatSegment* seg, int instrument0, bool on) {
    if (const HatFactor* hat = hat_.get(); seg && hat) DemoLight(seg, *hat, hat->InstrumentMaterial(instrument0), on);
}

void HatPlayer::DemoLightKite(HatKite* kite, int instrument0, bool on) {
    if (const HatFactor* hat = hat_.get(); kite && hat)
        DemoLight(kite, *hat, hat->InstrumentShapeMaterial(instrument0), on);
}

// Lends the ball of the slot with the instrument's number. The voice is not made active, so
// Update, StopAll and PlaceBall do not touch this ball: the caller has to move it and to hide it
// again with show set to false.
engine::Transform* HatPlayer::DemoBall(int instrument0, bool show) {
    if (instrument0 < 0 || instrument0 >= VoiceCount) return nullptr;
    if (!show) {
        if (Voice* v = voices_[static_cast<std::size_t>(instrument0)].get(); v && v->ball) HideBall(*v);
        return nullptr;
    }
    Voice& v = EnsureVoice(instrument0);
    v.instr = instrument0;
    EnsureVoiceObjects(v);
    engine::GameObject* ball = v.ball.get();
    if (!ball) return nullptr;
    ball->SetActive(true);
    SizeBall(v);
    return v.ballT.get();
}

// --- the bridge check ----------------------------------------------------------------------

void HatPlayer::EnsureBridgeAtRuntime() {
    const std::vector<HatRaycastBridge*> bridges = engine::FindObjectsOfType<HatRaycastBridge>(true);
    for (const HatRaycastBridge* b : bridges)
        if (b->isActiveAndEnabled()) return;
    engine::GameObject* host = nullptr;
    std::string reason;
    for (RizezOvoridoRaycastBridge* b : engine::FindObjectsOfType<RizezOvoridoRaycastBridge>(true))
        if (b->isActiveAndEnabled()) {
            host = b->gameObject();
            reason = "same object as the active RizezOvoridoRaycastBridge";
            break;
        }
    if (!host)
        if (engine::Camera* cam = HatRaycastBridge::UsedCamera()) {
            host = cam->gameObject();
            reason = "the camera in use (no active RizezOvoridoRaycastBridge)";
        }
    if (!host) {
        engine::Debug::LogWarning(
            "[HatPlayer] No working HatRaycastBridge and no active RizezOvoridoRaycastBridge and no active camera: Hat "
            "clicks are off. Run ZELM/RizezOvorido/Hat: Build Hat.");
        return;
    }
    // A disabled bridge on the host is switched on, which avoids a second one on the same object.
    if (HatRaycastBridge* disabled = host->GetComponent<HatRaycastBridge>()) {
        disabled->setEnabled(true);
        engine::Debug::Log("[HatPlayer] HatRaycastBridge on '" + PathOf(host) + "' was disabled: enabled it.");
        return;
    }
    host->AddComponent<HatRaycastBridge>();
    engine::Debug::Log("[HatPlayer] No working HatRaycastBridge: added one at run time to '" + PathOf(host) + "' (" +
                       reason + "). 'Hat: Build Hat' puts it there in the scene.");
}

// --- lifecycle -----------------------------------------------------------------------------

void HatPlayer::OnEnable() {
    s_instance = this;
    // Has to be set before the LevelChanged subscription below, which goes through it.
    hat_ = GetComponent<HatFactor>();
    HatClickTarget::Clicked.add(this, &HatPlayer::OnClicked);
    HatClickTarget::Entered.add(this, &HatPlayer::OnEntered);
    HatClickTarget::Exited.add(this, &HatPlayer::OnExited);
    if (HatFactor* hat = hat_.get()) hat->LevelChanged.add(this, &HatPlayer::OnLevelChanged);
    EnsureBridgeAtRuntime();
}

void HatPlayer::OnDisable() {
    // The click events are static and outlive this object, so each subscription from OnEnable
    // needs its removal here.
    HatClickTarget::Clicked.remove(this, &HatPlayer::OnClicked);
    HatClickTarget::Entered.remove(this, &HatPlayer::OnEntered);
    HatClickTarget::Exited.remove(this, &HatPlayer::OnExited);
    if (HatFactor* hat = hat_.get()) hat->LevelChanged.remove(this, &HatPlayer::OnLevelChanged);
    StopAll();
    HideHoverLabel();
    // Another player may have been enabled in the meantime, and its entry must stay.
    if (s_instance.get() == this) s_instance = nullptr;
}

void HatPlayer::OnDestroy() {
    for (auto& v : voices_) {
        if (!v) continue;
        if (engine::GameObject* holder = v->holder.get()) engine::Destroy(holder);
        if (engine::GameObject* ball = v->ball.get()) {
            // An owned ball is destroyed, a borrowed follower returned. The stored controller is
            // used directly, so that no new search of the scene starts during teardown.
            if (v->ownsBall) engine::Destroy(ball);
            else if (RizezOvoridoInstrumentsController* instruments = instruments_.get()) instruments->ReleaseFollower(ball);
        }
        v->ball = nullptr;
        v->ballT = nullptr;
    }
}

void HatPlayer::Update() {
    if (!hat_) return;
    // Checked each frame, so runs already under way stop as soon as the work begins. The demo's
    // balls are not affected, since their voices are not active.
    if (WorkPlaying()) StopAll();
    // Read once, so that all voices are moved to the same moment.
    const double now = engine::AudioSettings::dspTime();
    for (auto& v : voices_) {
        if (!v || !v->active) continue;
        try {
            UpdateVoice(*v, now);
        } catch (const std::exception& e) {
            engine::Debug::LogError(
                engine::Format("[HatPlayer] voice {0} update failed, stopped: {1}", v->index + 1, e.what()));
            // A voice that throws is stopped, so the error is not repeated each frame and the
            // other voices play on.
            StopVoice(*v);
        }
    }
}

void HatPlayer::LateUpdate() { PlaceHoverLabel(); }

}  // namespace museum::RizezOvorido
