// What the room shows around the current chord: tiers, filters, figures and labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/render/text_mesh.hpp"
#include "room_fixture.hpp"
#include "rooms/orbifold/chord_interaction.hpp"
#include "rooms/orbifold/orbifold_scale_filter.hpp"
#include "services/autopilot/redundancy_target.hpp"

using namespace museum;
using orbifold_test::Room;
using orbifold_test::RoomOptions;

namespace {

// Exercises the renderer in a complete room: a filter, metric, move or pointer change sets a tier
// for each chord, and the tier decides whether the chord is drawn, while labels follow rules of
// their own. Tier 0 is the current chord, tier 1 its nearest neighbours, tier 2 the other chords
// let through, and tier 4 means hidden. The helpers read the result from the game objects' active
// flags and compare it with the cached tiers, so the two cannot drift apart unnoticed. Expected
// sets are worked out here from the chord data, and the current chord stays drawn whatever the
// filters say.
bool Doubled(const OrbifoldState& s) {
    return LargestPitchClassShare(s.notes.data(), static_cast<int>(s.notes.size())) > 1;
}
// Either figure counts as drawn. Point objects are left out on purpose; ExpectDrawnByTier requires
// them to stay inactive.
bool Drawn(const OrbifoldRenderer& r, int id) {
    return r.NodeObject(id)->activeSelf() || r.PyramidObject(id)->activeSelf();
}
bool LabelShown(const OrbifoldRenderer& r, int id) { return r.Label(id)->gameObject()->activeSelf(); }

std::set<int> BelowTier4(const Room& room) {
    std::set<int> out;
    for (const OrbifoldState& s : room.db->States())
        if (room.renderer->GetCachedTier(s.id) < 4) out.insert(s.id);
    return out;
}
// Turned into a set so that tests do not depend on the order in which the renderer lists the ids.
std::set<int> Visible(const Room& room) {
    auto v = room.renderer->GetVisibleStateIds();
    return {v.begin(), v.end()};
}

// Every chord drawn exactly when it is below tier 4, the rest hidden with no figure at all.
void ExpectDrawnByTier(const Room& room) {
    for (const OrbifoldState& s : room.db->States()) {
        const int tier = room.renderer->GetCachedTier(s.id);
        ASSERT_EQ(Drawn(*room.renderer, s.id), tier < 4) << "chord " << s.id << " tier " << tier;
        ASSERT_FALSE(room.renderer->PointObject(s.id)->activeSelf());
    }
}

// Stands in for the pointer handling. Tests edit the sets directly and then call the matching
// Set...State method, because changing a set does not tell the renderer anything. The set has to
// be changed first, so that the renderer finds the new state if it asks back during the call.
struct FakeInteraction : engine::Component, IChordInteraction {
    std::set<int> hovered, selected, pinned;
    bool IsHovered(int id) const override { return hovered.count(id) > 0; }
    bool IsSelected(int id) const override { return selected.count(id) > 0; }
    bool IsPinned(int id) const override { return pinned.count(id) > 0; }
    std::vector<int> PinnedChords() const override { return {pinned.begin(), pinned.end()}; }
};

}  // namespace

TEST(OrbifoldDisplay, DefaultShowsTheCurrentTetraquarkPyramidsElsewhereAndLabelsAround) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    const int c = room.nav->CurrentStateId;
    // The expectations here and in later tests build on this starting chord, a Maj7.
    ASSERT_EQ(c, room.Id({0, 4, 7, 11}));
    const auto& near = room.db->GetNeighbors(c, DistanceMetric::Manhattan);
    const std::set<int> tier1(near.begin(), near.begin() + 9);  // ranks 0 to 8
    std::set<int> labelled{c};
    labelled.insert(near.begin(), near.begin() + 11);  // twelve labels, the current one included
    for (const OrbifoldState& s : room.db->States()) {
        const int tier = r.GetCachedTier(s.id);
        // Without a filter nothing falls to tier 4: one chord in tier 0, nine in tier 1 and the
        // remaining 1355 in tier 2.
        EXPECT_EQ(tier, s.id == c ? 0 : tier1.count(s.id) ? 1 : 2) << s.id;
        EXPECT_EQ(r.NodeObject(s.id)->activeSelf(), s.id == c) << s.id;
        EXPECT_EQ(r.PyramidObject(s.id)->activeSelf(), s.id != c) << s.id;
        EXPECT_EQ(LabelShown(r, s.id), labelled.count(s.id) > 0) << s.id;
    }
    EXPECT_EQ(r.Label(c)->color, engine::Color::white());
    EXPECT_EQ(r.NodeObject(c)->transform()->childCount(), 4u);

    r.ApplyVisualType(VisualType::OnlyTetraquarks);
    for (const OrbifoldState& s : room.db->States()) {
        ASSERT_TRUE(r.NodeObject(s.id)->activeSelf());
        ASSERT_FALSE(r.PyramidObject(s.id)->activeSelf());
    }
    r.ApplyVisualType(VisualType::OnlyPyramids);
    // Even in the pyramids-only view the current chord keeps its tetraquark.
    EXPECT_TRUE(r.NodeObject(c)->activeSelf());
    EXPECT_FALSE(r.PyramidObject(c)->activeSelf());
    EXPECT_TRUE(r.PyramidObject(near[0])->activeSelf());

    // The other metric ranks by its own list; a move re-tiers around the new chord.
    r.SetMetric(DistanceMetric::OptimalMatching);
    const auto& opt = room.db->GetNeighbors(c, DistanceMetric::OptimalMatching);
    for (int k = 0; k < 12; ++k) EXPECT_EQ(r.GetCachedTier(opt[k]), k <= 8 ? 1 : 2) << k;
    r.SetMetric(DistanceMetric::Manhattan);
    room.nav->TryMove(0, -1);
    room.Settle();
    const int c2 = room.nav->CurrentStateId;
    ASSERT_NE(c2, c);
    EXPECT_EQ(r.GetCachedTier(c2), 0);
    EXPECT_TRUE(r.NodeObject(c2)->activeSelf());
    // The chord just left loses its special role and goes back to a pyramid.
    EXPECT_TRUE(r.PyramidObject(c)->activeSelf());
    EXPECT_TRUE(LabelShown(r, c2));
}

// currentLabel is the colour expected for the current chord's label. It is red when the chosen
// types leave that chord out, as with Dom7 alone, and white when they include Maj7.
struct TypeCase {
    std::string name;
    std::set<ChordType> types;
    engine::Color currentLabel;
};
class OrbifoldDisplayTypes : public ::testing::TestWithParam<TypeCase> {};
INSTANTIATE_TEST_SUITE_P(Cases, OrbifoldDisplayTypes,
                         ::testing::Values(TypeCase{"NoFilter", {}, engine::Color::white()},
                                           TypeCase{"Dom7", {ChordType::Dom7}, engine::Color(1, 0, 0, 1)},
                                           TypeCase{"Dom7AndMaj7", {ChordType::Dom7, ChordType::Maj7}, engine::Color::white()}),
                         [](const auto& info) { return info.param.name; });

// An empty type set is still an active filter: the NoFilter case matches no chord, so only the
// current one stays. That gives tiers of 1, 0, 0, 0 and 1364.
TEST_P(OrbifoldDisplayTypes, ChordTypeFilterKeepsTheCurrentChordAndTiersTheNearestMatches) {
    const TypeCase& k = GetParam();
    {
        engine::LogCapture log;
        Room room;
        OrbifoldRenderer& r = *room.renderer;
        const int c = room.nav->CurrentStateId;
        const OrbifoldState& cur = *room.State(c);
        // The log capture is already in place here, since the two summary lines checked below are
        // written in response to this call.
        r.SetActiveFilters(k.types);

        std::vector<std::pair<float, int>> matches;  // worked out here from the coordinates
        for (const OrbifoldState& s : room.db->States())
            if (s.id != c && k.types.count(s.chordType)) {
                float d = 0;
                // The centring offsets are the same for both chords and cancel out, so this is the
                // Manhattan distance between the notes, up to float rounding.
                for (int i = 0; i < 4; ++i) d += std::abs(s.coord4D[i] - cur.coord4D[i]);
                matches.emplace_back(d, s.id);
            }
        std::sort(matches.begin(), matches.end());
        // At most eight matches reach tier 1 under a type filter, against nine neighbours without
        // one.
        const std::size_t t1 = std::min<std::size_t>(8, matches.size());
        EXPECT_TRUE(log.contains(engine::Format("RedispatchAll: filterEnabled=True scaleFilterEnabled=False "
                                                "activeFilters={0} matched={1} stateCache=1365 ncnLabel=8 ncnTetra=30 "
                                                "ncnPyra=120",
                                                k.types.size(), matches.size())))
            << log.messages().back();
        // The tiers always add up to 1365. With 12 matches, for example, they would be 1 + 8 + 4 +
        // 0 + 1352.
        EXPECT_TRUE(log.contains(engine::Format("Tiers: t0=1 t1={0} t2={1} t3=0 t4={2} | tetraGOs=1365 pointGOs=1365",
                                                t1, matches.size() - t1, 1364 - matches.size())));
        EXPECT_EQ(r.GetCachedTier(c), 0);
        EXPECT_TRUE(r.NodeObject(c)->activeSelf());
        EXPECT_EQ(r.Label(c)->color, k.currentLabel);
        // The current chord is not among the matches but counts as active, hence the extra one.
        EXPECT_EQ(r.ActiveChordCount(), static_cast<int>(matches.size()) + 1);
        // Tier 1 holds the nearest matches (a tie at the boundary may fall either way).
        for (std::size_t i = 0; i < matches.size(); ++i) {
            const int tier = r.GetCachedTier(matches[i].second);
            // matches[t1 - 1] is the farthest match that still fits into tier 1. With no matches
            // t1 is 0, but then the loop body never runs and the index is not used.
            if (matches[i].first < matches[t1 - 1].first) EXPECT_EQ(tier, 1);
            else if (matches[i].first > matches[t1 - 1].first) EXPECT_EQ(tier, 2);
            else EXPECT_TRUE(tier == 1 || tier == 2);
        }
        ExpectDrawnByTier(room);
        EXPECT_EQ(Visible(room), BelowTier4(room));

        r.ClearFilter();
        EXPECT_EQ(r.ActiveChordCount(), 1365);
        EXPECT_EQ(r.Label(c)->color, engine::Color::white());
    }
}

TEST(OrbifoldDisplay, RedundancyAndRootFiltersHideChordsAlsoAfterAMove) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    r.SetRedundancyFilter(0);
    // The first round checks the filter as set, the second after a move, when the tiers have been
    // worked out again around another chord. The current id is therefore read anew in each round.
    for (int move = 0; move < 2; ++move) {
        const int c = room.nav->CurrentStateId;
        int shown = 0;
        for (const OrbifoldState& s : room.db->States()) {
            ASSERT_EQ(Drawn(r, s.id), s.id == c || !Doubled(s)) << s.id;
            shown += Drawn(r, s.id);
        }
        EXPECT_EQ(r.ActiveChordCount(), shown);
        EXPECT_EQ(Visible(room), BelowTier4(room));
        room.nav->TryMove(0, +1);  // {1, 4, 7, 11}: no doubled pitch class
        room.Settle();
        ASSERT_FALSE(Doubled(*room.State(room.nav->CurrentStateId)));
    }

    // No roots: only the current chord; a scale and a root together.
    r.SetRootFilter({});
    const int c = room.nav->CurrentStateId;
    for (const OrbifoldState& s : room.db->States()) ASSERT_EQ(Drawn(r, s.id), s.id == c);
    EXPECT_EQ(r.ActiveChordCount(), 1);
    EXPECT_EQ(r.GetVisibleStateIds(), std::vector<int>{c});

    // At 3 the redundancy filter hides nothing, not even four equal notes, so from here on only
    // scale and root decide.
    r.SetRedundancyFilter(3);
    r.SetRootFilter({0, 2, 14});  // 14 is no pitch class
    r.SetScaleFilter(OrbifoldScaleFilter::BuildScaleSet(ScaleType::Diatonic, 0));
    for (const OrbifoldState& s : room.db->States()) {
        const bool inScale = OrbifoldScaleFilter::StateMatchesScale(&s, OrbifoldScaleFilter::BuildScaleSet(ScaleType::Diatonic, 0));
        // The root filter goes by the first, lowest stored note and not by the chord's name:
        // {0,4,7,9} is named A-7 but counts under 0.
        const bool root = s.notes[0] == 0 || s.notes[0] == 2;
        ASSERT_EQ(Drawn(r, s.id), s.id == c || (inScale && root)) << s.id;
    }
    ExpectDrawnByTier(room);
    EXPECT_EQ(Visible(room), BelowTier4(room));
    r.ClearRootFilter();
    r.ClearScaleFilter();
    // The full count shows that both filters are really gone and that neither had replaced the
    // other.
    EXPECT_EQ(r.ActiveChordCount(), 1365);
}

TEST(OrbifoldDisplay, FiltersSetBeforeTheBuildApplyAtTheFirstMoveHandling) {
    RoomOptions o;
    // Runs while the room is being set up. The renderer has to remember the filter until it has
    // figures to apply it to.
    o.extra = [](Room& room) { room.renderer->SetRedundancyFilter(0); };
    Room room(o);
    // Checked first because Drawn reads the figure objects, which exist only once the renderer is
    // built.
    ASSERT_TRUE(room.renderer->IsBuilt());
    for (const OrbifoldState& s : room.db->States())
        ASSERT_EQ(Drawn(*room.renderer, s.id), s.id == room.nav->CurrentStateId || !Doubled(s)) << s.id;
}

TEST(OrbifoldDisplay, LabelStepsSizeTheAutomaticLabels) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    const int c = room.nav->CurrentStateId;
    struct Case {
        int step;
        int expected;  // labels shown
    };
    // Steps outside the range are clamped: -3 acts like 0 and shows no labels, 99 acts like 6 and
    // shows all 1365.
    for (const Case& k : {Case{0, 0}, Case{1, 1}, Case{2, 4}, Case{5, 48}, Case{6, 1365}, Case{-3, 0}, Case{99, 1365}}) {
        r.SetLabelSliderStep(k.step);
        int shown = 0;
        for (const OrbifoldState& s : room.db->States()) shown += LabelShown(r, s.id);
        EXPECT_EQ(shown, k.expected) << "step " << k.step;
        // The current chord is the first to get a label, so step 1 shows that one alone.
        EXPECT_EQ(LabelShown(r, c), k.expected > 0) << "step " << k.step;
    }
    // A filter hides labels of hidden chords even when they are among the nearest.
    r.SetLabelSliderStep(6);
    r.SetRedundancyFilter(0);
    for (const OrbifoldState& s : room.db->States()) ASSERT_EQ(LabelShown(r, s.id), s.id == c || !Doubled(s));
}

TEST(OrbifoldDisplay, HoverPinAndSelectionShowLabelsAndFigures) {
    Room room;
    OrbifoldRenderer& r = *room.renderer;
    auto* pointer = engine::GameObject::Create("Interaction")->AddComponent<FakeInteraction>();
    r.interaction = pointer;
    const int c = room.nav->CurrentStateId;
    // Doubles pitch class 0, so redundancy setting 0 hides it.
    const int doubled = room.Id({0, 0, 4, 7});
    // Lies 1 + 1 + 1 + 3 = 6 semitones from the current chord and gets no automatic label, so any
    // label it shows later comes from the pointer.
    const int far = room.Id({1, 3, 6, 8});
    ASSERT_FALSE(LabelShown(r, far));

    // Pinned and hidden by a filter: grey; unpinned: gone.
    pointer->pinned = {doubled};
    r.SetPinState(doubled, true);
    r.SetRedundancyFilter(0);
    // A pin keeps the label visible although the filter hides the chord; grey marks that state.
    EXPECT_TRUE(LabelShown(r, doubled));
    EXPECT_EQ(r.Label(doubled)->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    pointer->pinned.clear();
    r.SetPinState(doubled, false);
    EXPECT_FALSE(LabelShown(r, doubled));
    // Lifts the filter again, so that the hover and selection checks run on an unfiltered room.
    r.SetRedundancyFilter(3);

    // Hover enlarges only while hover labels are on.
    pointer->hovered = {far};
    r.HoverLabelEnabled = false;
    r.SetHoverState(far, true);
    // The pointer does report a hover here; the switch alone suppresses the label.
    EXPECT_FALSE(LabelShown(r, far));
    r.HoverLabelEnabled = true;
    // The hover is reported again after the switch is turned on, so the test does not rely on the
    // switch itself refreshing anything.
    r.SetHoverState(far, true);
    EXPECT_TRUE(LabelShown(r, far));
    EXPECT_EQ(r.Label(far)->transform()->localScale(), engine::Vector3(2));
    pointer->hovered.clear();
    r.SetHoverState(far, false);
    EXPECT_FALSE(LabelShown(r, far));
    // The size must be reset even though the label is hidden again, or its next appearance would
    // still be enlarged.
    EXPECT_EQ(r.Label(far)->transform()->localScale(), engine::Vector3(1));

    // Selection: the enlarged pyramid at once, the enlarged tetraquark from the next figure pass.
    pointer->selected = {far};
    r.SetSelectionState(far, true);
    EXPECT_TRUE(r.PyramidObject(far)->activeSelf());
    EXPECT_EQ(r.PyramidObject(far)->transform()->localScale(), engine::Vector3(1.5f));
    EXPECT_TRUE(LabelShown(r, far));
    // Runs the figure pass by hand. Until then the selected chord keeps its pyramid, and only this
    // pass swaps it for the tetraquark.
    r.ApplyVisualTypeInternal();
    EXPECT_FALSE(r.PyramidObject(far)->activeSelf());
    EXPECT_TRUE(r.NodeObject(far)->activeSelf());
    EXPECT_EQ(r.NodeObject(far)->transform()->localScale(), engine::Vector3(1.5f));
    pointer->selected.clear();
    r.SetSelectionState(far, false);
    EXPECT_TRUE(r.PyramidObject(far)->activeSelf());
    EXPECT_FALSE(r.NodeObject(far)->activeSelf());
    EXPECT_EQ(r.PyramidObject(far)->transform()->localScale(), engine::Vector3(1));
    // Both figures return to normal size, including the tetraquark that is now hidden, so a later
    // switch does not show it enlarged.
    EXPECT_EQ(r.NodeObject(far)->transform()->localScale(), engine::Vector3(1));
    EXPECT_FALSE(LabelShown(r, far));
    // Ending the selection removes only the label it had brought up; the current chord keeps its
    // own.
    EXPECT_TRUE(LabelShown(r, c));
}
