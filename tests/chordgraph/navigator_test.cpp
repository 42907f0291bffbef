// The graph navigator: steps, refusals, tesseract switches and direct moves.
#include <gtest/gtest.h>

#include "graph_fixture.hpp"

using namespace graphtest;

namespace {

// Leaves renderer, follower and database at their defaults, so the walks use the build's data set
// and start at Cdim7 in T1.
RoomOptions Walk(bool projector = true) {
    return {.projector = projector, .lattice = true, .navigator = true, .player = true};
}

}  // namespace

TEST(HyperVoskNavigator, AStepArrivesAfterItsGlideSetsHighlightsSoundsAndAnnouncesOnce) {
    engine::LogCapture log;
    Room room(Walk());
    auto& nav = *room.nav;
    ASSERT_EQ(nav.CurrentNodeId, "Cdim7");
    ASSERT_EQ(nav.CurrentTesseract, "T1");
    EXPECT_EQ(room.nodeChanges, 1) << "the start-up announcement";
    EXPECT_EQ(room.VoiceClip(0), "") << "the start sounds nothing";
    const engine::Vector3 start = nav.Follower()->transform()->position();
    EXPECT_EQ(start, room.renderer->GetNodeGO("Cdim7")->transform()->position());

    nav.TryMove("X+");
    EXPECT_TRUE(log.contains("[Nav] TryMove(X+) OK — moving 'Cdim7' → 'D#m7b5' in T1"));
    EXPECT_TRUE(nav.IsMoving);
    nav.TryMove("Y+");
    EXPECT_TRUE(log.contains("[Nav] TryMove(Y+) blocked — move in progress"));
    // 58 frames are 0.97 seconds and 61 are 1.02, so the two checks stand on either side of the
    // one-second glide without resting on its exact last frame. Until arrival the current chord
    // and the count stay as they were.
    room.loop.step(58);
    EXPECT_TRUE(nav.IsMoving);
    EXPECT_EQ(nav.CurrentNodeId, "Cdim7");
    EXPECT_EQ(room.nodeChanges, 1);
    room.loop.step(3);  // one second of frames
    EXPECT_FALSE(nav.IsMoving);
    EXPECT_EQ(nav.CurrentNodeId, "D#m7b5");
    EXPECT_EQ(room.nodeChanges, 2);
    EXPECT_EQ(room.renderer->HighlightedId(), "D#m7b5");
    // The chord's four pitch classes (3, 6, 9, 1) on the four voices.
    std::multiset<std::string> voices;
    // Gathered as a multiset, since which voice takes which pitch class is left open.
    for (int v = 0; v < 4; ++v) voices.insert(room.VoiceClip(v));
    EXPECT_EQ(voices, (std::multiset<std::string>{"shep1", "shep3", "shep6", "shep9"}));
    EXPECT_EQ(nav.Follower()->transform()->position(), room.renderer->GetNodeGO("D#m7b5")->transform()->position());
}

TEST(HyperVoskNavigator, RefusesStepsWithTheirReasons) {
    engine::LogCapture log;
    Room room(Walk());
    auto& nav = *room.nav;
    nav.TryMove("X-");
    EXPECT_TRUE(log.contains("[Nav] TryMove(X-) blocked — no neighbor in direction 'X-' from 'Cdim7' in T1"));
    nav.TryMove("Q+");
    EXPECT_TRUE(log.contains("[Nav] TryMove(Q+) blocked — no neighbor in direction 'Q+' from 'Cdim7' in T1"));
    // The state is set by hand here, as no step or switch leads to it: Cdim7 has no corner in T2.
    nav.CurrentTesseract = "T2";
    nav.TryMove("X+");
    EXPECT_TRUE(log.contains("[Nav] TryMove(X+) blocked — no membership for tesseract 'T2' on node 'Cdim7'"));
    // T2 is still set, yet the message names the chord: the look-up of the chord comes before that
    // of its membership.
    nav.CurrentNodeId = "Nowhere";
    nav.TryMove("X+");
    EXPECT_TRUE(log.contains("[Nav] TryMove(X+) blocked — currentNodeId='Nowhere' not found in DB"));
    EXPECT_FALSE(nav.IsMoving);
}

TEST(HyperVoskNavigator, WithoutADataSetTheLoadedFlagIsWrittenAsNothing) {
    engine::LogCapture log;
    Room room({.database = false, .renderer = false, .navigator = true});
    // There is no database to ask, so nothing follows the equals sign.
    room.nav->TryMove("X+");
    EXPECT_TRUE(log.contains("[Nav] TryMove(X+) blocked — DB not loaded (IsLoaded=)"));
}

TEST(HyperVoskNavigator, WithoutAProjectorAStepArrivesInTheSameFrame) {
    Room room(Walk(false));
    // Without a projector the move ends inside this call; no frame is stepped before the checks.
    // The count of 2 is the start-up announcement plus the arrival.
    room.nav->TryMove("W+");
    EXPECT_FALSE(room.nav->IsMoving);
    EXPECT_EQ(room.nav->CurrentNodeId, "Cm7b5");
    EXPECT_EQ(room.nodeChanges, 2);
}

TEST(HyperVoskNavigator, SwitchesTesseractOnlyAtAHubToOneOfItsTargetsAndNeverWhileMoving) {
    Room room(Walk());
    auto& nav = *room.nav;
    EXPECT_FALSE(nav.TesseractSwitch("T1")) << "the current tesseract";
    EXPECT_FALSE(nav.TesseractSwitch("T2")) << "not a target of Cdim7";
    nav.TryMove("X+");
    // T3 is a target of Cdim7, which is still the current chord during the glide, so the movement
    // alone causes the refusal.
    EXPECT_FALSE(nav.TesseractSwitch("T3")) << "while moving";
    room.Settle();
    EXPECT_FALSE(nav.TesseractSwitch("T3")) << "not a hub";
    nav.TryMove("X-");
    room.Settle();
    const int before = room.nodeChanges;
    EXPECT_TRUE(nav.CanSwitchToTesseract("T3"));
    // The switch happens at once and in place: same chord, one announcement, and the lattice
    // follows without a frame being stepped.
    EXPECT_TRUE(nav.TesseractSwitch("T3"));
    EXPECT_EQ(nav.CurrentTesseract, "T3");
    EXPECT_EQ(nav.CurrentNodeId, "Cdim7");
    EXPECT_EQ(room.nodeChanges, before + 1);
    EXPECT_EQ(room.lattice->CurrentTesseract(), "T3");
}

TEST(HyperVoskNavigator, DirectMoveIntoAnotherTesseractAnnouncesTwiceAndEndsThere) {
    engine::LogCapture log;
    Room room(Walk());
    auto& nav = *room.nav;
    EXPECT_FALSE(nav.GoToNodeDirect("Nowhere", "T2", 0.5f, true));
    EXPECT_TRUE(log.contains("[Nav] GoToNodeDirect — node 'Nowhere' not found"));
    const int before = room.nodeChanges;
    // E7 is reached in T2, where Cdim7 has no corner, so no edge there joins them; a direct move
    // needs none.
    ASSERT_TRUE(nav.GoToNodeDirect("E7", "T2", 0, true));
    room.loop.step(58);
    EXPECT_TRUE(nav.IsMoving) << "a glide time of 0 takes moveDuration";
    room.loop.step(3);
    EXPECT_FALSE(nav.IsMoving);
    EXPECT_EQ(nav.CurrentNodeId, "E7");
    EXPECT_EQ(nav.CurrentTesseract, "T2");
    // A step within one tesseract adds one announcement; this move also changes the tesseract and
    // adds two.
    EXPECT_EQ(room.nodeChanges, before + 2);
    EXPECT_EQ(nav.Follower()->transform()->position(), nav.NodePosition("E7", "T2"));
}

TEST(HyperVoskNavigator, AStartChordMissingFromTheDataSetFallsBackToTheFirstWithAWarning) {
    engine::LogCapture log;
    // The only chord lies in T2, so the start tesseract gives way as well and comes from the chord
    // found.
    Room room({.dataSet = DataSet({NodeJson("A", {0, 3, 6, 9}, {{"T2", {1, 1, 1, 1}}})}), .navigator = true});
    EXPECT_EQ(room.nav->CurrentNodeId, "A");
    EXPECT_EQ(room.nav->CurrentTesseract, "T2");
    EXPECT_TRUE(log.contains("[HyperVoskNavigator] startNodeId 'Cdim7' not found — defaulting to 'A'"));
}

TEST(HyperVoskNavigator, PreviewsTheNeighbourInEachLabelMode) {
    Room room(Walk());
    using Mode = museum::HyperVoskNavigator::LabelMode;
    EXPECT_EQ(room.nav->GetDestinationPreview("X+", Mode::Simple), "D#m7b5");
    EXPECT_EQ(room.nav->GetDestinationPreview("X+", Mode::ChordName), "D# half-diminished seventh");
    // An empty preview can mean this mode or a missing neighbour, as with X- below, so HasNeighbor
    // is the way to tell them apart.
    EXPECT_EQ(room.nav->GetDestinationPreview("X+", Mode::None), "");
    EXPECT_EQ(room.nav->GetDestinationPreview("X-", Mode::Simple), "");
    EXPECT_TRUE(room.nav->HasNeighbor("X+"));
    EXPECT_FALSE(room.nav->HasNeighbor("X-"));
}
