// The renderer's display logic: which chords are shown after a move or a filter change
// (tiers), which figure each shows, and which labels appear, with what size and colour.
#include <algorithm>
#include <cfloat>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/render/text_mesh.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_navigator.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"
#include "rooms/orbifold/orbifold_scale_filter.hpp"
#include "services/autopilot/redundancy_target.hpp"

namespace museum {

using engine::Vector3;

namespace {

// Gives null both when no database exists and while it is still loading, so callers need a single
// check before they read states or neighbours.
const OrbifoldDatabase* LoadedDb() {
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    return db && db->IsLoaded() ? db : nullptr;
}

// C++ keeps the sign of the dividend in %, so -1 % 12 is -1; adding 12 and reducing again gives
// 11, a valid table index.
int Mod12(int v) { return ((v % 12) + 12) % 12; }

const engine::Color k_PinnedHidden{0.5f, 0.5f, 0.5f, 1};


}  // namespace

// The filters of one pass, read once into flat tables.
struct FilterTests {
    // scale points at the renderer's own table instead of holding a copy, so a FilterTests must
    // not outlive the renderer it came from.
    bool scaleOn = false, rootOn = false, typeOn = false;
    const std::array<bool, 12>* scale = nullptr;
    std::array<bool, 12> roots{};
    std::array<bool, kChordTypeCount> types{};

    bool Scale(const OrbifoldState& s) const {
        return !scaleOn || OrbifoldScaleFilter::StateMatchesScale(&s, std::span<const bool>(*scale));
    }
    // The first note stands for the root. A chord without notes fails while the root filter is on
    // and passes while it is off.
    bool Root(const OrbifoldState& s) const { return !rootOn || (!s.notes.empty() && roots[Mod12(s.notes[0])]); }
    // Unlike Scale and Root, this ignores its own switch: callers must check typeOn or
    // _filterEnabled first, or an empty type table rejects every chord.
    bool Type(const OrbifoldState& s) const {
        const int t = static_cast<int>(s.chordType);
        return t >= 0 && t < kChordTypeCount && types[t];
    }
};

// ---- look-ups ---------------------------------------------------------------------------

OrbifoldRenderer::Figure* OrbifoldRenderer::FigureOf(int id) {
    // Two-step look-up: _figureOfId maps a chord id to an index in _figures, and a negative index
    // marks a chord that has no figure. The range check also lets callers pass ids that don't
    // exist.
    if (id < 0 || id >= static_cast<int>(_figureOfId.size())) return nullptr;
    const int i = _figureOfId[id];
    return i < 0 ? nullptr : &_figures[i];
}

const OrbifoldRenderer::Figure* OrbifoldRenderer::FigureOf(int id) const {
    return const_cast<OrbifoldRenderer*>(this)->FigureOf(id);
}

bool OrbifoldRenderer::IsHoveredChord(int id) const {
    const IChordInteraction* i = interaction.get();
    return i && i->IsHovered(id);
}
bool OrbifoldRenderer::IsSelectedChord(int id) const {
    const IChordInteraction* i = interaction.get();
    return i && i->IsSelected(id);
}
bool OrbifoldRenderer::IsPinnedChord(int id) const {
    const IChordInteraction* i = interaction.get();
    return i && i->IsPinned(id);
}

// ---- applying what the logic decided ------------------------------------------------------

void OrbifoldRenderer::FlushFigures() {
    for (Figure& f : _figures) FlushFigure(f);
}

// The decision code only writes the fields of Figure; this copies them to the scene objects.
// Several passes can thus overwrite each other's choices before one flush shows the result. Scales
// and colour are written only when they differ.
void OrbifoldRenderer::FlushFigure(Figure& f) {
    auto scaleTo = [](engine::Transform* t, float k) {
        if (t && t->localScale() != Vector3(k)) t->setLocalScale(Vector3(k));
    };
    if (engine::GameObject* node = f.node.get()) {
        node->SetActive(f.nodeOn);
        scaleTo(f.nodeT, f.nodeScale);
    }
    if (engine::GameObject* pyramid = f.pyramid.get()) {
        pyramid->SetActive(f.pyramidOn);
        scaleTo(f.pyramidT, f.pyramidScale);
    }
    if (engine::GameObject* point = f.point.get()) point->SetActive(f.pointOn);
    if (engine::TextMesh* label = f.label.get()) {
        label->gameObject()->SetActive(f.labelOn);
        scaleTo(f.labelT, f.labelScale);
        if (label->color != f.labelColor) label->color = f.labelColor;
    }
}

// ---- move handling and tiers ------------------------------------------------------------

void OrbifoldRenderer::OnNavigatorStateChanged() {
    // The order matters. Lod gives tiers by nearness alone, and Redispatch then replaces them with
    // filtered ones. Labels come after the new auto-label set, since those set during the tier
    // passes used the previous one. LabelOf resets the colour, so the tint follows it, and the
    // flush comes last.
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    if (!nav) return;
    const int c = nav->CurrentStateId;
    Lod(c);
    if (FilterActive()) Redispatch();
    RecomputeAutoLabelSet();
    for (Figure& f : _figures) LabelOf(f);
    TintCurrentLabel(c);
    FlushFigures();
}

// Writes 1-based ranks into _rankOfId for the first ncnLabel + 1 neighbours, so 0 can mean "not
// near". The table is shared scratch space that has to be all zero between passes, so each call
// needs its UnmarkNear.
void OrbifoldRenderer::MarkNear(int c, const OrbifoldDatabase& db) {
    const std::vector<int>& list = db.GetNeighbors(c, _metric);
    const int n = std::min<int>(static_cast<int>(list.size()), ncnLabel + 1);
    for (int i = 0; i < n; ++i)
        if (list[i] >= 0 && list[i] < static_cast<int>(_rankOfId.size())) _rankOfId[list[i]] = i + 1;
    // Remembered so that UnmarkNear clears exactly these entries; _metric must stay the same in
    // between, or it would walk another list.
    _nearMarked = n;
    _nearOf = c;
}

void OrbifoldRenderer::UnmarkNear(const OrbifoldDatabase& db) {
    const std::vector<int>& list = db.GetNeighbors(_nearOf, _metric);
    for (int i = 0; i < _nearMarked && i < static_cast<int>(list.size()); ++i)
        if (list[i] >= 0 && list[i] < static_cast<int>(_rankOfId.size())) _rankOfId[list[i]] = 0;
    _nearMarked = 0;
}

// Valid only between MarkNear and UnmarkNear: it reads the marks instead of asking the database
// for a rank per chord.
int OrbifoldRenderer::NearTier(int id, int c) const {
    if (id == c) return 0;
    return id >= 0 && id < static_cast<int>(_rankOfId.size()) && _rankOfId[id] > 0 ? 1 : 2;
}

void OrbifoldRenderer::Lod(int c) {
    const OrbifoldDatabase* db = LoadedDb();
    if (!_built || !db) return;
    // Set before FigurePass, which compares each figure with it to find the current chord.
    _currentStateId = c;
    MarkNear(c, *db);
    for (const OrbifoldState& s : _stateCache) {
        // A chord without a figure still gets its tier cached, so GetCachedTier answers for it
        // too.
        if (Figure* f = FigureOf(s.id)) SetNodeTierDeferred(*f, NearTier(s.id, c));
        else _nodeTierCache[s.id] = NearTier(s.id, c);
    }
    UnmarkNear(*db);
    UpdateEdges(c);
    FigurePass();
}

// Tiers by nearness only: the filters are not run again here, unlike in RefreshLOD.
void OrbifoldRenderer::ApplyLOD(int currentStateId) {
    Lod(currentStateId);
    FlushFigures();
}

void OrbifoldRenderer::RefreshLOD() {
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    // Without a navigator chord 0 serves as the current one; Redispatch then returns without doing
    // anything.
    Lod(nav ? nav->CurrentStateId : 0);
    if (FilterActive()) Redispatch();
    FlushFigures();
}

void OrbifoldRenderer::SetMetric(DistanceMetric m) {
    // Stored first, because both the marking and the unmarking of neighbours read it during the
    // refresh.
    _metric = m;
    RefreshLOD();
}

int OrbifoldRenderer::GetTier(int nodeId, int currentId, const OrbifoldDatabase* db) const {
    if (nodeId == currentId) return 0;
    if (!db) return 2;
    return db->GetDistanceRank(currentId, nodeId, _metric) <= ncnLabel ? 1 : 2;
}

// Tiers 0 to 2 show the chord and higher ones hide it. Only the node is switched on here;
// FigurePass must follow to swap it for the pyramid where that is the figure to show. LabelOf
// reads _hiddenByFilter, so a filter pass updates that set before calling this.
void OrbifoldRenderer::SetNodeTierDeferred(Figure& f, int tier) {
    _nodeTierCache[f.id] = tier;
    f.nodeOn = tier < 3;
    LabelOf(f);
    f.pyramidOn = false;
    f.pointOn = false;
}

void OrbifoldRenderer::SetNodeTier(int nodeId, int tier) {
    Figure* f = FigureOf(nodeId);
    if (!f) {
        _nodeTierCache[nodeId] = tier;
        return;
    }
    SetNodeTierDeferred(*f, tier);
    FlushFigure(*f);
}

int OrbifoldRenderer::GetCachedTier(int nodeId) const {
    auto it = _nodeTierCache.find(nodeId);
    // An id that never got a tier reports 4, the tier Redispatch gives to filtered-out chords.
    return it == _nodeTierCache.end() ? 4 : it->second;
}

// ---- filters ----------------------------------------------------------------------------

bool OrbifoldRenderer::FilterActive() const {
    // A redundancy limit of 3 or more filters nothing, which matches the early return in
    // PassesRedundancyFilter.
    return _filterEnabled || _bypassNCN || _scaleFilterEnabled || _rootFilterEnabled || _redundancyMax < 3;
}

bool OrbifoldRenderer::PassesRedundancyFilter(const OrbifoldState* s) const {
    if (!s || s->notes.empty() || _redundancyMax > 2) return true;
    // The limit counts notes beyond the first in the largest share: a share of 2 gives 2 - 1 = 1,
    // which passes a limit of 1 but not a limit of 0.
    return LargestPitchClassShare(s->notes.data(), static_cast<int>(s->notes.size())) - 1 <= _redundancyMax;
}

float OrbifoldRenderer::ManhattanDist(std::span<const float> a, std::span<const float> b) {
    // Coordinates of different length can't be compared; the largest float sorts such chords
    // behind the comparable ones.
    if (a.size() != b.size()) return FLT_MAX;
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::abs(a[i] - b[i]);
    return sum;
}

void OrbifoldRenderer::RedispatchAll() {
    Redispatch();
    FlushFigures();
}

// Decides tiers under the filters in one of two ways. With a type filter, chords are ranked by
// distance among the matches only, so the nearest matches get tier 1 however far away they are.
// Without one, nearness comes from the neighbour list and the other filters only hide chords.
// Nothing reaches the scene until a flush.
void OrbifoldRenderer::Redispatch() {
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    // Before the build the setters only store: there is nothing to show or hide yet.
    if (!_built || !db || !nav) return;
    const int c = nav->CurrentStateId;
    // Emptied before any tier is set, because LabelOf consults it while the loops below fill it
    // again.
    _hiddenByFilter.clear();

    const FilterTests t = CurrentTests();

    if (_filterEnabled) {
        const OrbifoldState* cur = db->GetState(c);
        _matched.clear();
        for (const OrbifoldState& s : _stateCache) {
            if (s.id == c) continue;
            if (!t.Scale(s) || !t.Root(s) || !PassesRedundancyFilter(&s) || !t.Type(s)) continue;
            // If the current state is unknown, every match gets the same distance and the order
            // among them is arbitrary.
            const float d = cur ? ManhattanDist(cur->coord4D, s.coord4D) : FLT_MAX;
            _matched.emplace_back(d, s.id);
        }
        std::sort(_matched.begin(), _matched.end(),
                  [](const std::pair<float, int>& a, const std::pair<float, int>& b) { return a.first < b.first; });
        engine::Debug::Log(engine::Format(
            "[OrbifoldRenderer] RedispatchAll: filterEnabled={0} scaleFilterEnabled={1} activeFilters={2} matched={3} "
            "stateCache={4} ncnLabel={5} ncnTetra={6} ncnPyra={7}",
            _filterEnabled, _scaleFilterEnabled, _activeFilters.size(), _matched.size(), _stateCache.size(), ncnLabel,
            ncnTetra, ncnPyra));
        // Borrows _rankOfId for match ranks: the nearest match gets 1, and 0 stays the mark of a
        // chord that didn't match.
        for (std::size_t i = 0; i < _matched.size(); ++i) {
            const int id = _matched[i].second;
            if (id >= 0 && id < static_cast<int>(_rankOfId.size())) _rankOfId[id] = static_cast<int>(i) + 1;
        }
        int counts[5] = {};
        for (Figure& f : _figures) {
            const OrbifoldState& s = _stateCache[f.state];
            int tier = 4;
            // The current chord stays visible at tier 0 even if it fails the filters; it was left
            // out of the matches above.
            if (f.id == c) {
                tier = 0;
            } else if (t.Scale(s)) {
                const int rank = f.id < static_cast<int>(_rankOfId.size()) ? _rankOfId[f.id] : 0;
                // With ncnLabel at 8, the eighth nearest match gets tier 1 and the ninth tier 2.
                if (t.Root(s) && PassesRedundancyFilter(&s) && rank > 0) tier = rank <= ncnLabel ? 1 : 2;
            }
            // Must come before SetNodeTierDeferred, whose label choice depends on this set.
            if (tier == 4) _hiddenByFilter.insert(f.id);
            SetNodeTierDeferred(f, tier);
            ++counts[tier];
        }
        // Zeroes the borrowed entries again; leftovers would look like near neighbours in the next
        // NearTier call.
        for (const auto& [d, id] : _matched)
            if (id >= 0 && id < static_cast<int>(_rankOfId.size())) _rankOfId[id] = 0;
        engine::Debug::Log(engine::Format(
            "[OrbifoldRenderer] Tiers: t0={0} t1={1} t2={2} t3={3} t4={4} | tetraGOs={5} pointGOs={6}", counts[0],
            counts[1], counts[2], counts[3], counts[4], _nodeTetraGOs.size(), _nodePointGOs.size()));
        // Includes the current chord, as the count in the other branch does.
        _activeChordCount = counts[0] + counts[1] + counts[2];
    } else {
        MarkNear(c, *db);
        int shown = 0;
        for (Figure& f : _figures) {
            const OrbifoldState& s = _stateCache[f.state];
            int tier;
            if (f.id == c) tier = 0;
            else if (!t.Scale(s) || !t.Root(s) || !PassesRedundancyFilter(&s)) tier = 4;
            else tier = NearTier(f.id, c);
            if (tier == 4) _hiddenByFilter.insert(f.id);
            else ++shown;
            SetNodeTierDeferred(f, tier);
        }
        UnmarkNear(*db);
        _activeChordCount = shown;
    }

    // Has to follow the tier loops, which reset label colours through LabelOf.
    TintCurrentLabel(c);
    FigurePass();
    if (const IChordInteraction* i = interaction.get())
        for (int id : i->PinnedChords())
            if (Figure* f = FigureOf(id)) LabelOf(*f);
}

void OrbifoldRenderer::SetActiveFilters(const std::set<ChordType>& filters) {
    // The filter counts as on even for an empty set: no type matches then, and only the current
    // chord stays visible.
    _filterEnabled = true;
    _activeFilters = filters;
    RedispatchAll();
}

void OrbifoldRenderer::ClearFilter() {
    _filterEnabled = false;
    _activeFilters.clear();
    RedispatchAll();
}

void OrbifoldRenderer::SetScaleFilter(std::span<const bool> scaleSet) {
    _scaleFilterEnabled = true;
    // Copies exactly 12 entries: missing ones become false and extra ones are ignored, so the
    // stored table always has full size.
    for (std::size_t i = 0; i < 12; ++i) _scaleSet[i] = i < scaleSet.size() && scaleSet[i];
    RedispatchAll();
}

void OrbifoldRenderer::ClearScaleFilter() {
    _scaleFilterEnabled = false;
    RedispatchAll();
}

void OrbifoldRenderer::SetRootFilter(const std::set<int>& roots) {
    _rootFilterEnabled = true;
    _activeRoots = roots;
    RedispatchAll();
}

void OrbifoldRenderer::ClearRootFilter() {
    _rootFilterEnabled = false;
    _activeRoots.clear();
    RedispatchAll();
}

void OrbifoldRenderer::SetRedundancyFilter(int max) {
    _redundancyMax = max;
    if (_built) RedispatchAll();
}

void OrbifoldRenderer::SetBypassNCN(bool bypass) {
    _bypassNCN = bypass;
    RedispatchAll();
}

FilterTests OrbifoldRenderer::CurrentTests() const {
    FilterTests t;
    t.scaleOn = _scaleFilterEnabled;
    t.scale = &_scaleSet;
    t.rootOn = _rootFilterEnabled;
    // Roots outside 0 to 11 are dropped here, not wrapped round, so a root of 12 selects nothing.
    for (int r : _activeRoots)
        if (r >= 0 && r < 12) t.roots[r] = true;
    t.typeOn = _filterEnabled;
    for (ChordType type : _activeFilters) {
        const int k = static_cast<int>(type);
        if (k >= 0 && k < kChordTypeCount) t.types[k] = true;
    }
    return t;
}

// Judges the chord by the filters alone, so the current chord can fail here although
// GetVisibleStateIds lists it. Also false while the database isn't loaded.
bool OrbifoldRenderer::PassesFilters(int stateId) const {
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldState* s = db ? db->GetState(stateId) : nullptr;
    if (!s) return false;
    const FilterTests t = CurrentTests();
    return t.Scale(*s) && t.Root(*s) && PassesRedundancyFilter(s) && (!t.typeOn || t.Type(*s));
}

// Repeats the rules of Redispatch without touching any figure. The ids come in the order of
// _stateCache, not by distance, and out is left empty when there is nothing to read.
void OrbifoldRenderer::GetVisibleStateIds(std::vector<int>& out) const {
    out.clear();
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    if (!_built || _stateCache.empty() || !LoadedDb() || !nav) return;
    const int c = nav->CurrentStateId;
    const FilterTests t = CurrentTests();
    for (const OrbifoldState& s : _stateCache) {
        if (s.id == c || (t.Scale(s) && t.Root(s) && PassesRedundancyFilter(&s) && (!_filterEnabled || t.Type(s))))
            out.push_back(s.id);
    }
}

std::vector<int> OrbifoldRenderer::GetVisibleStateIds() const {
    std::vector<int> out;
    GetVisibleStateIds(out);
    return out;
}

// ---- figures ----------------------------------------------------------------------------

void OrbifoldRenderer::FigurePass() {
    if (!_built) return;
    for (Figure& f : _figures) FigureOfNode(f);
}

// Picks node or pyramid for a chord that is already visible. Either flag counts as visible, so
// switching the visual type back and forth never reveals a filtered-out chord. The current chord
// is exempt and is always drawn as a node.
void OrbifoldRenderer::FigureOfNode(Figure& f) {
    const bool current = f.id == _currentStateId;
    if (!current && !f.nodeOn && !f.pyramidOn) return;  // hidden chords stay hidden
    if (IsSelectedChord(f.id)) {
        f.pyramidOn = false;
        f.nodeOn = true;
        f.nodeScale = 1.5f;
        f.pointOn = false;
        return;
    }
    f.nodeScale = 1;
    const bool tetraquark = current || _visualType == VisualType::OnlyTetraquarks;
    f.nodeOn = tetraquark;
    f.pyramidOn = !tetraquark;
}

void OrbifoldRenderer::ApplyVisualType(VisualType type) {
    _visualType = type;
    ApplyVisualTypeInternal();
}

void OrbifoldRenderer::ApplyVisualTypeInternal() {
    FigurePass();
    FlushFigures();
}

void OrbifoldRenderer::ApplyVisualTypeToNode(int nodeId) {
    if (Figure* f = FigureOf(nodeId)) {
        FigureOfNode(*f);
        FlushFigure(*f);
    }
}

void OrbifoldRenderer::SetSelectionState(int chordId, bool selected) {
    Figure* f = FigureOf(chordId);
    if (!f) return;
    if (selected) {
        f->pyramidOn = true;
        f->pyramidScale = 1.5f;
        f->pointOn = false;
    } else {
        f->pyramidScale = 1;
        // FigureOfNode and LabelOf ask the interaction whether the chord is selected, so their
        // result depends on its selection having changed before this call.
        FigureOfNode(*f);
    }
    LabelOf(*f);
    FlushFigure(*f);
}

// ---- labels -----------------------------------------------------------------------------

void OrbifoldRenderer::LabelOf(Figure& f) {
    if (!f.label) return;
    // Precedence runs from hovered or selected, through pinned, to automatic. The first two show a
    // label even for a filtered-out chord; an automatic label gives way to the filter.
    if ((HoverLabelEnabled && IsHoveredChord(f.id)) || IsSelectedChord(f.id)) {
        f.labelOn = true;
        f.labelScale = 2;
        f.labelColor = engine::Color::white();
    } else if (!IsPinnedChord(f.id)) {
        f.labelOn = _autoLabelSet.contains(f.id) && !_hiddenByFilter.contains(f.id);
        f.labelScale = 1;
        f.labelColor = engine::Color::white();
    } else {
        f.labelOn = true;
        f.labelScale = 1;
        // A pinned chord keeps its label when a filter hides it, greyed to show that state.
        f.labelColor = _hiddenByFilter.contains(f.id) ? k_PinnedHidden : engine::Color::white();
    }
}

void OrbifoldRenderer::TintCurrentLabel(int currentId) {
    Figure* f = FigureOf(currentId);
    if (!f || !f->label) return;
    if (_activeFilters.empty()) {
        f->labelColor = engine::Color::white();
        return;
    }
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldState* s = db ? db->GetState(currentId) : nullptr;
    const float x = s && _activeFilters.count(s->chordType) ? 1.0f : 0.0f;
    // x is 1 for a chord type in the filter, giving white, and 0 otherwise, giving red (1, 0, 0).
    f->labelColor = engine::Color(1, x, x, 1);
}

void OrbifoldRenderer::UpdateCurrentStateLabelColor(int currentId) {
    TintCurrentLabel(currentId);
    if (Figure* f = FigureOf(currentId)) FlushFigure(*f);
}

void OrbifoldRenderer::SetLabelSliderStep(int step) {
    // Clamping keeps any slider value inside the table, so step -1 uses the first entry.
    _autoLabelN = LabelSliderSteps[std::clamp(step, 0, static_cast<int>(LabelSliderSteps.size()) - 1)];
    RecomputeAutoLabelSet();
    RefreshAllNodeLabels();
}

void OrbifoldRenderer::RecomputeAutoLabelSet() {
    _autoLabelSet.clear();
    const OrbifoldDatabase* db = LoadedDb();
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    if (_autoLabelN <= 0 || !db || !nav) return;
    const int c = nav->CurrentStateId;
    _autoLabelSet.insert(c);
    const std::vector<int>& list = db->GetNeighbors(c, _metric);
    // The current chord takes one of the labels: an _autoLabelN of 5 adds the first 4 neighbours.
    // INT_MAX means the whole list.
    const std::size_t n =
        _autoLabelN == INT_MAX ? list.size() : std::min(static_cast<std::size_t>(_autoLabelN - 1), list.size());
    for (std::size_t i = 0; i < n; ++i) _autoLabelSet.insert(list[i]);
}

void OrbifoldRenderer::RefreshAllNodeLabels() {
    for (Figure& f : _figures) LabelOf(f);
    FlushFigures();
}

void OrbifoldRenderer::RefreshNodeLabel(int chordId) {
    if (Figure* f = FigureOf(chordId)) {
        LabelOf(*f);
        FlushFigure(*f);
    }
}

void OrbifoldRenderer::RefreshAllPinnedLabels() {
    const IChordInteraction* i = interaction.get();
    if (!i) return;
    // Goes through the pinned chords only, flushing each one by itself.
    for (int id : i->PinnedChords()) RefreshNodeLabel(id);
}

void OrbifoldRenderer::SetHoverState(int chordId, bool hovered) {
    Figure* f = FigureOf(chordId);
    if (!f || !f->label) return;
    // The argument decides here without asking the interaction. On leaving, LabelOf works out
    // whether the label stays for a selection, a pin or the automatic set.
    if (hovered && HoverLabelEnabled) {
        f->labelOn = true;
        f->labelScale = 2;
    } else {
        LabelOf(*f);
    }
    FlushFigure(*f);
}

void OrbifoldRenderer::SetPinState(int chordId, bool pinned) {
    (void)pinned;  // the pin set is the interaction manager's
    RefreshNodeLabel(chordId);
}

}  // namespace museum
