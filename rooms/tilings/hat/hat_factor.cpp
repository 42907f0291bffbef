/*
 * Turns the hat's settings into what is seen. A level choice rebuilds at once, while a settings
 * change noticed in Update rebuilds after a short wait; both end in Rebuild, which fits the
 * arrays, recolours the materials, switches the level groups and then hands this controller to the
 * pieces. LateUpdate places the labels separately, through the same projection and level offsets.
 * Materials are held by shared pointer, so the colours found on them are remembered before being
 * overwritten and put back on disable. The active controller, the label font, its flat sign answer
 * and the patch radius are static, shared by every instance.
 */
#include "rooms/tilings/hat/hat_factor.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/font.hpp"
#include "engine/render/material.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/tiles/label_placement.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// Set by the latest controller enabled; a controller being disabled clears it only while it still
// points to itself.
engine::Ref<HatFactor> s_active;

// Unknown means the font has not been asked yet, which a plain bool could not tell from No.
enum class Answer { Unknown, No, Yes };
Answer s_flatGlyph = Answer::Unknown;
std::shared_ptr<engine::Font> s_textFont;
// Zero or less means not computed yet. The value depends on the hexagon geometry alone, so no
// setting has to reset it.
float s_patchRadius = 0;   // the farthest hexagon corner from the origin, once computed

constexpr const char* kBaseColor = "_BaseColor";

// The defaults overwritten by the first entries of `old`.
template <class T>
std::vector<T> Fit(std::vector<T> defaults, const std::vector<T>& old) {
    // The result keeps the length of the defaults: three old entries against five defaults give
    // the three old ones and the last two defaults, while a sixth old entry is dropped.
    for (std::size_t i = 0; i < defaults.size() && i < old.size(); ++i) defaults[i] = old[i];
    return defaults;
}

// A bounds-checked lookup: a negative or too large index gives null instead of undefined
// behaviour. The pointer leads into the vector, so it must not be kept across a resize.
template <class T>
const T* At(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? &v[static_cast<std::size_t>(i)] : nullptr;
}

// A running 64-bit hash that depends on order: the same values added in another order normally
// give another result. It serves to notice a change between frames, so two different settings
// sharing a hash would go unnoticed, which is very unlikely.
class Signature {
public:
    void Add(std::uint32_t v) {
        // Feeds the four bytes, lowest first, each mixed in by XOR and then spread by the
        // multiplication, which wraps in unsigned arithmetic.
        for (int i = 0; i < 4; ++i) {
            h_ ^= (v >> (8 * i)) & 0xffu;
            h_ *= 1099511628211ull;
        }
    }
    // Hashes the exact bits, so the smallest change of a float counts and no rounding tolerance
    // applies.
    void Add(float v) { Add(std::bit_cast<std::uint32_t>(v)); }
    void Add(int v) { Add(static_cast<std::uint32_t>(v)); }
    void Add(bool v) { Add(v ? 1u : 0u); }
    void Add(const engine::Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 1469598103934665603ull;
};

// Guards the colour calls below: an empty slot or a material without this property is skipped.
bool HasBaseColor(const HatFactor::MaterialRef& m) { return m && m->HasProperty(kBaseColor); }

}  // namespace

const std::array<const char*, 5> HatFactor::DefaultLevelFill{"#0B3570", "#0B6B57", "#5A2A83", "#8A3B12", "#6B6B10"};
const std::array<const char*, 5> HatFactor::DefaultLevelContour{"#FF4FE8", "#FFB347", "#3CE63C", "#4FC3F7", "#F02020"};
const std::array<const char*, 4> HatFactor::DefaultInstrumentColors{"#F2C94C", "#4FC3F7", "#FF9A3C", "#B388FF"};

// --- defaults ------------------------------------------------------------------------------

engine::Color HatFactor::ParseHex(const char* hex) {
    // Starts from white, so a text for which the parser assigns nothing comes out white; the
    // parser's result is not looked at.
    engine::Color c = engine::Color::white();
    engine::ParseHtmlColor(hex, c);
    return c;
}

std::vector<engine::Color> HatFactor::DefaultFills() {
    std::vector<engine::Color> out;
    for (const char* hex : DefaultLevelFill) out.push_back(ParseHex(hex));
    return out;
}

std::vector<engine::Color> HatFactor::DefaultContours() {
    std::vector<engine::Color> out;
    for (const char* hex : DefaultLevelContour) out.push_back(ParseHex(hex));
    return out;
}

std::vector<engine::Color> HatFactor::DefaultInstruments() {
    std::vector<engine::Color> out;
    for (const char* hex : DefaultInstrumentColors) out.push_back(ParseHex(hex));
    return out;
}

// Gives names only. The twelve clips of each set are still null, so Complete() is false until they
// are filled in.
std::vector<HatClipSet> HatFactor::DefaultShepardSets() {
    std::vector<HatClipSet> sets;
    for (const char* name : {"Harp", "Piano", "Brevan", "Organ (TEMP)"}) {
        HatClipSet set;
        set.name = name;
        sets.push_back(std::move(set));
    }
    return sets;
}

std::vector<float> HatFactor::DefaultStarts() { return {DefaultMovementStart.begin(), DefaultMovementStart.end()}; }
std::vector<float> HatFactor::DefaultEnds() { return {DefaultMovementEnd.begin(), DefaultMovementEnd.end()}; }

// Darkens and lifts a little toward grey, keeping alpha: a channel of 1 becomes 0.43 and one of 0
// becomes 0.08, so even black stays faintly visible.
engine::Color HatFactor::DimOf(const engine::Color& c) {
    return {0.35f * c.r + 0.08f, 0.35f * c.g + 0.08f, 0.35f * c.b + 0.08f, c.a};
}

// Only scales, unlike DimOf, so black stays black and a channel of 1 becomes 0.55.
engine::Color HatFactor::ShapeOf(const engine::Color& c) { return {0.55f * c.r, 0.55f * c.g, 0.55f * c.b, c.a}; }

HatFactor* HatFactor::Active() { return s_active.get(); }

// --- levels --------------------------------------------------------------------------------

void HatFactor::NormalizeLevels() {
    // Brings the selection to exactly five entries with at least one set, then derives
    // currentLevel and allLevels from it. Code that indexes levelVisible relies on this having
    // run, since the field is public and can hold any length.
    if (levelVisible.empty()) levelVisible = {true, false, false, false, false};
    if (levelVisible.size() != 5) {
        std::vector<bool> fitted(5, false);
        for (std::size_t i = 0; i < 5 && i < levelVisible.size(); ++i) fitted[i] = levelVisible[i];
        levelVisible = fitted;
    }
    int top = -1, n = 0;
    for (int i = 0; i < 5; ++i)
        if (levelVisible[static_cast<std::size_t>(i)]) top = i, ++n;
    if (n == 0) {
        levelVisible[0] = true;
        top = 0;
        n = 1;
    }
    // Solo allows one level, and the highest wins: with levels 1 and 3 selected, only 3 stays and
    // currentLevel becomes 3. Without solo both stay, and currentLevel is still 3.
    if (soloMode && n > 1) {
        for (int i = 0; i < 5; ++i) levelVisible[static_cast<std::size_t>(i)] = i == top;
        n = 1;
    }
    currentLevel = top + 1;
    allLevels = !soloMode && n == 5;
}

void HatFactor::SetLevel(int level) {
    // Run first so that the loop below has five entries to write to.
    NormalizeLevels();
    soloMode = true;
    // Out of range levels are clamped here, so 0 selects level 1 and 9 selects level 5;
    // ToggleLevel ignores them instead.
    const int only = std::clamp(level, 1, 5) - 1;
    for (int i = 0; i < 5; ++i) levelVisible[static_cast<std::size_t>(i)] = i == only;
    SelectionChanged();
}

void HatFactor::ToggleLevel(int level) {
    if (level < 1 || level > 5) return;
    NormalizeLevels();
    const std::size_t k = static_cast<std::size_t>(level - 1);
    // In solo a toggle acts as a choice: the level becomes the only one, and toggling the selected
    // level again leaves it selected.
    if (soloMode) {
        for (std::size_t i = 0; i < 5; ++i) levelVisible[i] = i == k;
    } else {
        levelVisible[k] = !levelVisible[k];
        // Turning off the last selected level turns it back on, since the hat must show at least
        // one.
        if (std::none_of(levelVisible.begin(), levelVisible.end(), [](bool b) { return b; })) levelVisible[k] = true;
    }
    SelectionChanged();
}

// Turning solo on reduces the selection to its highest level through NormalizeLevels. Turning it
// off does not bring the others back: that one level stays selected.
void HatFactor::SetSolo(bool on) {
    soloMode = on;
    SelectionChanged();
}

void HatFactor::ToggleSolo() { SetSolo(!soloMode); }

void HatFactor::SelectAll() {
    soloMode = false;
    levelVisible.assign(5, true);
    SelectionChanged();
}

void HatFactor::SetAllLevels(bool on) {
    if (on) {
        SelectAll();
        return;
    }
    // Turning "all" off goes to solo without touching the selection, so after SelectAll it is
    // level 5 that remains.
    soloMode = true;
    SelectionChanged();
}

// The common end of every selection change. Normalising comes first so that LevelChanged listeners
// read settled values; they are called before the pieces are rebuilt.
void HatFactor::SelectionChanged() {
    NormalizeLevels();
    LevelChanged();
    Rebuild();
}

bool HatFactor::IsLevelSelected(int level) const {
    // Checks the length as well as the range, because this can be asked before NormalizeLevels has
    // fitted the vector.
    return level >= 1 && static_cast<std::size_t>(level) <= levelVisible.size() &&
           levelVisible[static_cast<std::size_t>(level - 1)];
}

bool HatFactor::LevelVisible(int level) const {
    // In solo the levels below the current one are visible too, dimmed: at level 3, levels 1 to 3
    // are visible but only 3 is lit.
    return soloMode ? level >= 1 && level <= currentLevel : IsLevelSelected(level);
}

bool HatFactor::LevelLit(int level) const { return soloMode ? level == currentLevel : IsLevelSelected(level); }

bool HatFactor::ClickableLevel(int level) const { return clicksEnabled && !clicksSuspended && LevelLit(level); }

// Applies the click switches to the collected pieces without rebuilding them, which is enough when
// nothing else has changed.
void HatFactor::RefreshClickable() {
    for (const engine::Ref<HatKite>& k : kites_)
        if (HatKite* kite = k.get()) kite->SetClickable(ClickableLevel(kite->level));
    for (const engine::Ref<HatSegment>& s : segments_)
        if (HatSegment* side = s.get()) side->SetClickable(ClickableLevel(side->level));
}

int HatFactor::LevelMask() const {
    // Bit k - 1 stands for level k, so levels 1 and 3 selected give 1 + 4 = 5.
    int mask = 0;
    for (int k = 1; k <= 5; ++k)
        if (IsLevelSelected(k)) mask |= 1 << (k - 1);
    return mask;
}

// --- placement -----------------------------------------------------------------------------

float HatFactor::SizeFactor() const {
    // The size for the current projection times the common factor. With the defaults a sphere
    // gives 0.8 * 0.4 = 0.32. Each factor is held at 0.01 or more, so a zero or negative setting
    // cannot collapse or flip the hat.
    float s = 1;
    if (const TilingFactor* f = Settings()) {
        switch (f->projectionMode) {
            case ProjectionMode::PlaneVertical: s = hatSizePlaneVertical; break;
            case ProjectionMode::Sphere: s = hatSizeSphere; break;
            case ProjectionMode::Cylinder: s = hatSizeCylinder; break;
            default: s = hatSizePlane; break;
        }
    }
    return std::max(s, 0.01f) * std::max(hatSizeFactor, 0.01f);
}

bool HatFactor::IsCurvedProjection() const {
    const TilingFactor* f = Settings();
    return f && (f->projectionMode == ProjectionMode::Cylinder || f->projectionMode == ProjectionMode::Sphere);
}

float HatFactor::CoveringFit() const {
    // Measured once over the six corners of hexagons 0 to 3, then kept for the process.
    if (s_patchRadius <= 0)
        for (int h = 0; h <= 3; ++h)
            for (int i = 0; i < 6; ++i) {
                const Pt v = HatGeometry::Vertex(h, i);
                s_patchRadius = std::max(s_patchRadius, static_cast<float>(std::hypot(v.x, v.y)));
            }
    // The scale that brings the farthest corner to PatchFlatRadius. With a radius of 2 and
    // hatFlatScale 5 it is 20 / 10 = 2. Since it divides by hatFlatScale, that setting cancels out
    // wherever the fit is used. A denominator near zero or negative gives 1.
    const float denominator = s_patchRadius * hatFlatScale;
    return denominator > 1e-4f ? PatchFlatRadius / denominator : 1.0f;
}

engine::Vector3 HatFactor::ProjectFlat(double x, double y, engine::Vector3& towardUser) const {
    // Mirroring is done on the flat x before any scaling, so it acts the same way in every
    // projection.
    float fx = hatFlatScale * static_cast<float>(hatMirrorX ? -x : x);
    float fz = hatFlatScale * static_cast<float>(y);
    const TilingFactor* f = Settings();
    // Without tiling settings the hat lies in the horizontal plane at hatFlatScale alone: neither
    // the fit nor SizeFactor applies.
    if (!f) {
        towardUser = engine::Vec3::up;
        return {fx, 0, fz};
    }
    const ProjectionMode mode = f->projectionMode;
    const bool curved = mode == ProjectionMode::Cylinder || mode == ProjectionMode::Sphere;
    // The fit applies to the cylinder and the sphere only; the planes keep the size given by
    // hatFlatScale.
    const float fit = hatCoveringFitsPatch && curved ? CoveringFit() : 1.0f;
    const float size = SizeFactor();
    fx *= fit * size;
    fz *= fit * size;
    switch (mode) {
        // The flat y becomes height here, while in the horizontal plane it becomes depth.
        // towardUser is the direction in which levels and labels are lifted, so it must match the
        // surface of each case.
        case ProjectionMode::PlaneVertical: {
            const float k = RizezOvoridoProjection::PlaneVerticalK(f) * f->planeVerticalScale;
            towardUser = engine::Vec3::back;
            return {k * (f->planeVerticalFlipHandedness ? -fx : fx), k * fz, 0};
        }
        case ProjectionMode::Sphere: return RizezOvoridoProjection::ProjectSphereRaw(fx, fz, 0, 0, *f, towardUser);
        case ProjectionMode::Cylinder: return RizezOvoridoProjection::ProjectCylinderRaw(fx, fz, 0, 0, *f, towardUser);
        default: {
            const float k = RizezOvoridoProjection::PlaneK(f) * f->planeScale;
            towardUser = engine::Vec3::up;
            return {k * fx, 0, k * fz};
        }
    }
}

engine::Vector3 HatFactor::WorldPoint(double x, double y, int level, float extraLift) const {
    engine::Vector3 toward;
    const engine::Vector3 p = ProjectFlat(x, y, toward);
    // The lift is added after projection, along the surface's own direction, so extraLift is not
    // scaled by the hat's sizes.
    return p + toward * (LevelOffset(level) + extraLift);
}

float HatFactor::LevelOffset(int level) const {
    // In solo the lit level sits on the surface and lower ones go behind it: at level 3 with
    // spacing 1 and dimOffset 0.15, level 1 gets -2 * 0.15 = -0.3. Otherwise level 1 is on the
    // surface and level 3 is two spacings in front.
    if (soloMode) return level < currentLevel ? static_cast<float>(level - currentLevel) * dimOffset * levelSpacing : 0;
    return static_cast<float>(level - 1) * levelSpacing;
}

// Scales a length, not a position, so it leaves out hatFlatScale and the covering fit that
// ProjectFlat applies. It is 1 without tiling settings.
float HatFactor::LengthScale() const {
    const TilingFactor* f = Settings();
    if (!f) return 1;
    float s = 1;
    switch (f->projectionMode) {
        case ProjectionMode::PlaneVertical: s = RizezOvoridoProjection::PlaneVerticalK(f) * f->planeVerticalScale; break;
        case ProjectionMode::Sphere: s = f->sphereScale; break;
        case ProjectionMode::Cylinder: s = f->cylinderScale; break;
        default: s = RizezOvoridoProjection::PlaneK(f) * f->planeScale; break;
    }
    return s * SizeFactor();
}

// --- materials and colours -----------------------------------------------------------------

HatFactor::MaterialRef HatFactor::MaterialFor(ColorRole role, bool lit, int level) const {
    // A level's own material wins over the shared one. Every role except HexFill looks in the
    // contour slots, so the outline and kite edge materials are used only where the level's
    // contour slot is empty.
    const int i = std::clamp(level, 1, 5) - 1;
    const std::vector<MaterialRef>& slots =
        role == ColorRole::HexFill ? (lit ? levelFill : levelFillDim) : (lit ? levelContour : levelContourDim);
    if (const MaterialRef* m = At(slots, i); m && *m) return *m;
    switch (role) {
        case ColorRole::HexFill: return lit ? hexFill : hexFillDim;
        case ColorRole::HexOutline: return lit ? hexOutline : hexOutlineDim;
        case ColorRole::KiteEdge: return lit ? kiteEdge : kiteEdgeDim;
        default: return lit ? hatContour : hatContourDim;
    }
}

HatFactor::MaterialRef HatFactor::InstrumentMaterial(int index0) const {
    const MaterialRef* m = At(instrumentMaterials, index0);
    return m ? *m : nullptr;
}

HatFactor::MaterialRef HatFactor::InstrumentShapeMaterial(int index0) const {
    const MaterialRef* m = At(instrumentShapeMaterials, index0);
    // Without a shape material of its own, an instrument falls back to its main material, which
    // may itself be null.
    return m && *m ? *m : InstrumentMaterial(index0);
}

engine::Color HatFactor::InstrumentColor(int index0) const {
    const engine::Color* c = At(instrumentColors, index0);
    return c ? *c : engine::Color::white();
}

engine::Color HatFactor::Shift(const engine::Color& c) const { return TilingFactor::ShiftHue(c, globalHueShift); }

// Must run before the material is first recoloured; later calls keep the first entry, or an
// already shifted colour would be taken for the original. The weak pointer does not keep an unused
// material alive.
void HatFactor::Remember(const MaterialRef& m) {
    for (const FirstSeen& seen : firstSeen_)
        if (seen.material.lock() == m) return;
    firstSeen_.push_back({m, m->GetColor(kBaseColor)});
}

void HatFactor::ApplyColors() {
    // With no shift to apply and no fields in charge, the materials go back to the colours they
    // had when first seen.
    if (std::fabs(globalHueShift) <= std::numeric_limits<float>::epsilon() && !fieldsDriveMaterialColors) {
        RestoreHue();
        return;
    }
    // Each new colour is computed from the settings field, never from the material's current
    // colour, so repeated calls do not add up the hue shift.
    auto target = [&](const MaterialRef* m, const engine::Color* c, engine::Color (*tint)(const engine::Color&)) {
        if (!m || !HasBaseColor(*m) || !c) return;
        Remember(*m);
        (*m)->SetColor(kBaseColor, Shift(tint ? tint(*c) : *c));
    };
    if (fieldsDriveMaterialColors) {
        for (int i = 0; i < 5; ++i) {
            target(At(levelFill, i), At(levelFillColors, i), nullptr);
            target(At(levelFillDim, i), At(levelFillColors, i), &DimOf);
            target(At(levelContour, i), At(levelContourColors, i), nullptr);
            target(At(levelContourDim, i), At(levelContourColors, i), &DimOf);
        }
        for (int i = 0; i < 4; ++i) target(At(instrumentMaterials, i), At(instrumentColors, i), nullptr);
        for (int i = 0; i < 4; ++i) target(At(instrumentShapeMaterials, i), At(instrumentColors, i), &ShapeOf);
    }
    // These materials have no colour field, so they are shifted from their remembered colour, for
    // the same reason.
    for (const MaterialRef* m : {&hexFill, &hexFillDim, &hexOutline, &hexOutlineDim, &kiteEdge, &kiteEdgeDim,
                                 &hatContour, &hatContourDim}) {
        if (!HasBaseColor(*m)) continue;
        Remember(*m);
        for (const FirstSeen& seen : firstSeen_)
            if (seen.material.lock() == *m) (*m)->SetColor(kBaseColor, Shift(seen.color));
    }
}

void HatFactor::RestoreHue() {
    for (const FirstSeen& seen : firstSeen_)
        if (MaterialRef m = seen.material.lock()) m->SetColor(kBaseColor, seen.color);
    // Emptying the list makes the next ApplyColors read the colours afresh, so edits made to a
    // material in between become its new original.
    firstSeen_.clear();
}

// --- notes, sound and demo -----------------------------------------------------------------

std::optional<std::string> HatFactor::NoteTextOf(const HatSegment& segment) const {
    // An empty label is passed on as no label, so NoteText does not take it for a text to show.
    return NoteTextOf(segment.noteLabel.empty() ? std::nullopt : std::optional<std::string>(segment.noteLabel),
                      segment.pc);
}

std::optional<std::string> HatFactor::NoteTextOf(const std::optional<std::string>& ilvaneLabel, double pc) const {
    return HatGeometry::NoteText(noteNotation, ilvaneLabel, pc, FlatGlyphAvailable());
}

bool HatFactor::FlatGlyphAvailable() {
    if (s_flatGlyph == Answer::Unknown) {
        const std::shared_ptr<engine::Font> font = TextFont() ? TextFont() : engine::Font::Default();
        s_flatGlyph = font && font->HasCharacter(HatGeometry::FlatGlyph) ? Answer::Yes : Answer::No;
        if (s_flatGlyph == Answer::No)
            engine::Debug::Log(
                "[HatFactor] The text font has no flat sign (U+266D): flats are written with a lowercase b (Cb, Bb, Eb).");
    }
    return s_flatGlyph == Answer::Yes;
}

void HatFactor::SetTextFont(std::shared_ptr<engine::Font> font) {
    s_textFont = std::move(font);
    // The answer belonged to the previous font. UpdateLabels asks again and rewrites the labels if
    // the answer differs.
    s_flatGlyph = Answer::Unknown;
}

std::shared_ptr<engine::Font> HatFactor::TextFont() { return s_textFont; }

std::optional<std::string> HatFactor::EnsureMontageLoaded() {
    // No message means nothing was tried: both files are already there, or loading is switched
    // off, here or for the phone scene below.
    if (SingleRecordingMode() || !autoLoadMontageComplet) return std::nullopt;
    const engine::Scene* scene = gameObject()->scene();
    if (scene && scene->name() == PhoneSceneName && !autoLoadMontageOnPhone) return std::nullopt;
    bool recordingLoaded = false, timingLoaded = false;
    // The recording and the timing are each loaded only when missing, so one assigned in the scene
    // is kept. A file that was not found is looked for again on the next call.
    if (!hatMovementRecording) {
        // The whole work is long: it is streamed, so the press that loads it reads only its
        // header, and its opening when it is first played.
        if (const std::optional<std::string> file = engine::Resources::Find(MontageResource, {".ogg", ".flac", ".wav"})) {
            engine::AudioClip::FileOptions options;
            options.preload = false;
            options.forceStreaming = true;
            hatMovementRecording = engine::AudioClip::LoadFromFile(*file, options);
        }
        recordingLoaded = hatMovementRecording != nullptr;
    }
    if (!hatTimingAll) {
        hatTimingAll = engine::Resources::Load<engine::TextAsset>(TimingAllResource);
        timingLoaded = hatTimingAll != nullptr;
    }
    if (hatMovementRecording && hatTimingAll) {
        std::string message = "auto-loaded from Resources:";
        if (recordingLoaded) message += " recording " + hatMovementRecording->name();
        if (timingLoaded) message += " timing " + hatTimingAll->name;
        return message;
    }
    return std::string("auto-load failed (Resources/RizezOvorido/Hat/Chapeau_MontageComplet.mp3: ") +
           (hatMovementRecording ? "found" : "MISSING") + ", Resources/RizezOvorido/Hat/Chapeau_timing.csv: " +
           (hatTimingAll ? "found" : "MISSING") + ") — old per-movement demo used";
}

namespace {
// The configured window of movement m (1 to 5) when it is an interval starting at 0 or later,
// else that movement's default window.
std::pair<float, float> MovementWindow(const std::vector<float>& starts, const std::vector<float>& ends, int m) {
    const float* s = At(starts, m - 1);
    const float* e = At(ends, m - 1);
    // Start and end are accepted or replaced together, so a configured start is never paired with
    // a default end. A window of 10 to 10 is empty and gives way to the default.
    if (s && e && *s >= 0 && *s < *e) return {*s, *e};
    const auto i = static_cast<std::size_t>(m - 1);
    return {HatFactor::DefaultMovementStart[i], HatFactor::DefaultMovementEnd[i]};
}
}  // namespace

float HatFactor::MovementStart(int movement) const {
    // An unknown movement gives 0 here and in MovementEnd, which makes an empty window.
    if (movement < 1 || movement > 5) return 0;
    return MovementWindow(hatMovementStart, hatMovementEnd, movement).first;
}

float HatFactor::MovementEnd(int movement) const {
    if (movement < 1 || movement > 5) return 0;
    return MovementWindow(hatMovementStart, hatMovementEnd, movement).second;
}

// --- pieces --------------------------------------------------------------------------------

void HatFactor::EnsureArrays() {
    // Resizing keeps the first entries and adds null materials, so the fixed index loops elsewhere
    // have their slots.
    for (std::vector<MaterialRef>* v : {&levelFill, &levelFillDim, &levelContour, &levelContourDim}) v->resize(5);
    instrumentMaterials.resize(4);
    instrumentShapeMaterials.resize(4);
    if (levelFillColors.size() != 5) levelFillColors = Fit(DefaultFills(), levelFillColors);
    if (levelContourColors.size() != 5) levelContourColors = Fit(DefaultContours(), levelContourColors);
    if (instrumentColors.size() != 4) instrumentColors = Fit(DefaultInstruments(), instrumentColors);
    // Unlike the colours, a list of the wrong length is replaced whole, along with any clips it
    // held.
    if (shepardSets.size() != 4) shepardSets = DefaultShepardSets();
    hatMovementClips.resize(5);
    if (hatMovementStart.size() != 5) hatMovementStart = Fit(DefaultStarts(), hatMovementStart);
    if (hatMovementEnd.size() != 5) hatMovementEnd = Fit(DefaultEnds(), hatMovementEnd);
    levelGroups.resize(5);
    NormalizeLevels();
}

void HatFactor::CollectChildren() {
    // Cleared first, so collecting again does not list a piece twice.
    kites_.clear();
    segments_.clear();
    labels_.clear();
    for (HatKite* k : gameObject()->GetComponentsInChildren<HatKite>(true)) kites_.emplace_back(k);
    for (HatSegment* s : gameObject()->GetComponentsInChildren<HatSegment>(true)) segments_.emplace_back(s);
    for (HatLabel* l : gameObject()->GetComponentsInChildren<HatLabel>(true)) labels_.emplace_back(l);
}

void HatFactor::Rebuild() {
    // Order matters: the arrays are fitted before levelGroups is indexed, colours and group
    // visibility are settled before the pieces rebuild, and Rebuilt is raised last, when listeners
    // can read the finished pieces.
    if (destroying_) return;
    EnsureArrays();
    // Collects only while both lists are empty. Pieces added later need a call to CollectChildren
    // or a new enable.
    if (kites_.empty() && segments_.empty()) CollectChildren();
    ApplyColors();
    for (int k = 1; k <= 5; ++k)
        if (engine::Transform* group = levelGroups[static_cast<std::size_t>(k - 1)].get()) {
            const bool visible = LevelVisible(k);
            if (group->gameObject()->activeSelf() != visible) group->gameObject()->SetActive(visible);
        }
    for (const engine::Ref<HatKite>& k : kites_)
        if (HatKite* kite = k.get()) kite->Rebuild(*this);
    for (const engine::Ref<HatSegment>& s : segments_)
        if (HatSegment* side = s.get()) side->Rebuild(*this);
    Rebuilt();
}

void HatFactor::ResetSpacing() {
    levelSpacing = DefaultLevelSpacing;
    // While the slider drives the spacing, Update overwrites levelSpacing every frame, so the
    // slider's value must be reset too: with depthToSpacing 10 it becomes 0.1. The test for a
    // positive factor also avoids dividing by zero.
    if (TilingFactor* f = Settings(); f && useDepthSliderForSpacing && depthToSpacing > 0)
        f->hatDepth = DefaultLevelSpacing / depthToSpacing;
}

// The values added here are the ones whose change makes Update schedule a rebuild; a new setting
// that needs this has to be added too.
std::uint64_t HatFactor::SettingsSignature() const {
    Signature s;
    if (const TilingFactor* f = Settings()) {
        s.Add(static_cast<int>(f->projectionMode));
        s.Add(f->planeSize);
        s.Add(f->planeScale);
        s.Add(f->planeVerticalScale);
        s.Add(f->planeVerticalFlipHandedness);
        s.Add(f->cylinderRadius);
        s.Add(f->cylinderScale);
        s.Add(f->arcDegrees);
        s.Add(f->cylinderFlipHandedness);
        s.Add(f->sphereRadius);
        s.Add(f->sphereScale);
        s.Add(f->maxPolarDegrees);
        s.Add(f->sphereFlipHandedness);
    }
    // Both are needed: the same mask looks different in solo, where lower levels show dimmed.
    s.Add(soloMode);
    s.Add(LevelMask());
    s.Add(levelSpacing);
    s.Add(dimOffset);
    s.Add(curvedSegmentPieceFlatLength);
    s.Add(curvedKiteGrid);
    s.Add(hatFlatScale);
    // The resulting factor is hashed rather than its fields, so changing the sphere's size while a
    // cylinder is shown causes no rebuild.
    s.Add(SizeFactor());
    s.Add(hatCoveringFitsPatch);
    s.Add(segmentClickWidth);
    s.Add(segmentClickThickness);
    s.Add(clicksEnabled);
    s.Add(clicksSuspended);
    s.Add(globalHueShift);
    s.Add(fieldsDriveMaterialColors);
    for (const std::vector<engine::Color>* colors : {&levelFillColors, &levelContourColors, &instrumentColors})
        for (const engine::Color& c : *colors) s.Add(c);
    for (bool on : {showNoteNames, showSegmentTypes, showHexagonNames, showLevelTitle, showOperations}) s.Add(on);
    return s.value();
}

engine::Camera* HatFactor::LabelCamera() {
    // The camera found is kept while its reference holds. If none is found, the search is repeated
    // at the next call.
    if (engine::Camera* cam = labelCamera_.get()) return cam;
    engine::Camera* cam = RizezOvoridoObserverPlacement::FindUserCamera(RizezOvoridoObserverPlacement::FindRig());
    if (!cam) cam = engine::Camera::main();
    labelCamera_ = cam;
    return cam;
}

void HatFactor::UpdateLabels() {
    if (labels_.empty()) return;
    engine::Camera* cam = LabelCamera();
    const bool flat = FlatGlyphAvailable();
    // Texts are rewritten only when the notation or the flat sign answer changes, and the first
    // time, when nothing has been applied yet.
    const bool refresh = !appliedNotation_ || *appliedNotation_ != noteNotation || appliedFlat_ != flat;
    if (refresh) {
        appliedNotation_ = noteNotation;
        appliedFlat_ = flat;
    }
    const TilingFactor* f = Settings();
    const float cameraOffset = f ? f->hatLabelCameraOffset : 1.0f;
    const float lengthScale = LengthScale();
    for (const engine::Ref<HatLabel>& ref : labels_) {
        HatLabel* label = ref.get();
        if (!label) continue;
        if (refresh) label->RefreshText(noteNotation, flat);
        bool on = false;
        switch (label->kind) {
            case HatLabel::Kind::NoteName: on = showNoteNames; break;
            case HatLabel::Kind::SegmentType: on = showSegmentTypes; break;
            case HatLabel::Kind::HexagonName: on = showHexagonNames; break;
            case HatLabel::Kind::Operation: on = showOperations; break;
            case HatLabel::Kind::LevelTitle: on = showLevelTitle; break;
        }
        // Labels follow the lit levels, not the visible ones, so the dimmed levels of solo mode
        // carry none.
        const bool shown = on && LevelLit(label->level);
        label->SetShown(shown, labelSize);
        if (!shown) continue;
        // The shift is made in flat units before projection, so it follows the surface: 2 steps at
        // 0.16 move the label 0.32 along its (inX, inY) direction.
        const double steps = label->offsetSteps * static_cast<double>(labelOffset);
        engine::Vector3 toward;
        const engine::Vector3 p = ProjectFlat(label->flatX + label->inX * steps, label->flatY + label->inY * steps, toward);
        // Only labelLift grows with the hat's size; the label's own lift and the level offset are
        // added as they are.
        const engine::Vector3 anchor =
            p + toward * (label->extraLift + LevelOffset(label->level) + lengthScale * labelLift);
        RizezOvoridoLabelPlacement::Place(label->transform(), anchor, cam, cameraOffset);
    }
}

// --- lifecycle -----------------------------------------------------------------------------

void HatFactor::OnEnable() {
    s_active = this;
    IHatPlaneViewpoint::Publish(this);
    // Must be settled before Rebuild below, since the projection and the sizes depend on it.
    if (!tilingFactor) tilingFactor = engine::FindObjectOfType<TilingFactor>(true);
    EnsureArrays();
    CollectChildren();
    // Pieces from another data version only cause a warning; they are rebuilt as they are.
    if ((!kites_.empty() || !segments_.empty()) && builtDataVersion != HatGeometry::DataVersion)
        engine::Debug::LogWarning(engine::Format(
            "[HatFactor] The Hat objects were built with data version {0}, this code is version {1}: run ZELM/RizezOvorido/Hat: Build Hat (Level III notes, Level IV sides and the labels changed in Phase 63).",
            builtDataVersion, HatGeometry::DataVersion));
    Rebuild();
}

void HatFactor::OnDisable() {
    // If another hat was enabled in the meantime, it stays the active one, and the same holds for
    // the viewpoint below.
    if (s_active.get() == this) s_active = nullptr;
    if (IHatPlaneViewpoint::Active() == this) IHatPlaneViewpoint::Publish(nullptr);
    RestoreHue();
}

void HatFactor::OnDestroy() {
    // Makes any later Rebuild return at once, so a call during teardown does not touch the pieces.
    destroying_ = true;
    RestoreHue();
}

void HatFactor::Update() {
    TilingFactor* f = Settings();
    if (!f) return;
    // Set before the signature is taken, so a moved slider is noticed in the same frame.
    if (useDepthSliderForSpacing) levelSpacing = f->hatDepth * depthToSpacing;
    const std::uint64_t signature = SettingsSignature();
    const float now = engine::Time::unscaledTime();
    // The first frame only records the signature, since OnEnable has already built the pieces.
    if (!signatureTaken_) {
        signature_ = signature;
        signatureTaken_ = true;
    } else if (signature != signature_) {
        signature_ = signature;
        // Each change moves the deadline: changes at 10.0 and 10.2 s lead to one rebuild, in the
        // first frame from 10.5 s on. Unscaled time keeps this working while the game's time is
        // stopped.
        rebuildAt_ = now + RebuildDebounceSeconds;
    }
    // A negative time means no rebuild is pending; it is reset first, so the rebuild runs once.
    if (rebuildAt_ >= 0 && now >= rebuildAt_) {
        rebuildAt_ = -1;
        Rebuild();
    }
}

void HatFactor::LateUpdate() { UpdateLabels(); }

}  // namespace museum::RizezOvorido
